// SPDX-License-Identifier: GPL-3.0-or-later
// The user's printer options file through our own writer: one destination's
// options changed, every other byte kept, and the file replaced whole or left
// alone, over real files, links, FIFOs and devices in a temporary folder.

#include "platform/optionsfile.h"
#include "tests/support/warnings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillet;

// Tests the edit and the save apart, then together. withOptions() and optionsIn() work on bytes in
// memory, so their cases are plain text in and out; replaceOptionsFile() takes finished bytes,
// touches the disk and answers with a status, plus kind and path where the target is not a file.
// The last test joins both in a child process that keeps rewriting one file until it is killed,
// while the parent checks what is left. The declaration here lets a list of changes be a test data
// column, and has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<quillet::OptionChange>)

namespace {

// Holds no line for plain "labels", only for its instance, and hides page-left=3 inside a quoted
// value where a simple text search would find it. The closing line break lets rows append a line
// of their own.
const QByteArray others = "# my printers\n"
                          "Dest office duplex=two-sided-long-edge\n"
                          "Dest gone-now cpi=12\n"
                          "Default labels/mine page-left=9 job-sheets=\"page-left=3 none\"\n";

// A change with a value sets the option, even to "0"; one holding nullopt removes it.
OptionChange setTo(const char* name, const char* value) { return {name, QByteArray(value)}; }
OptionChange removed(const char* name) { return {name, std::nullopt}; }

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that can't be opened apart from an empty one, and equals no content
    // that the tests expect.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class OptionsFileTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }

    void changesOneDestinationsLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QList<OptionChange>>("changes");
        QTest::addColumn<QByteArray>("after");

        // A set option leaves its old place and goes to the end, in the order of the changes:
        // cpi=10 is dropped, wrap and lpi stay, then page-left=20 and cpi=12 follow.
        QTest::newRow("set on a line keeps its other options in order")
            << QByteArray("Dest labels cpi=10 wrap=false lpi=6\n") << QStringLiteral("labels")
            << QList{setTo("page-left", "20"), setTo("cpi", "12")}
            << QByteArray("Dest labels wrap=false lpi=6 page-left=20 cpi=12\n");
        // The three blanks after the name survive, so even the changed line is not laid out
        // afresh.
        QTest::newRow("every other line, comments and unknown printers kept byte for byte")
            << (others + "Dest labels   cpi=10\n") << QStringLiteral("labels") << QList{setTo("page-top", "4")}
            << (others + "Dest labels   cpi=10 page-top=4\n");
        // Here page-left=9 goes and page-left=30 is appended, while the page-left=3 inside
        // job-sheets stays. Removing the absent page-top has no effect, and the line for plain
        // "labels" is not touched.
        QTest::newRow("an instance is its own destination")
            << (others + "Dest labels cpi=10\n") << QStringLiteral("labels/mine")
            << QList{setTo("page-left", "30"), removed("page-top")}
            << QByteArray("# my printers\n"
                          "Dest office duplex=two-sided-long-edge\n"
                          "Dest gone-now cpi=12\n"
                          "Default labels/mine job-sheets=\"page-left=3 none\" page-left=30\n"
                          "Dest labels cpi=10\n");
        // The keyword and the name keep the spelling found in the file, not the one asked for.
        QTest::newRow("names match without regard to case, as libcups matches them")
            << QByteArray("dest LABELS page-top=5\n") << QStringLiteral("labels") << QList{setTo("page-top", "6")}
            << QByteArray("dest LABELS page-top=6\n");
        // Later lines win when the file is read, so a value set on the first line could be
        // overridden by the last. Taking page-left=1 out of the first leaves one value in the
        // file.
        QTest::newRow("set on the last of two lines, removed from the first")
            << QByteArray("Dest labels page-left=1 cpi=10\nDest office\nDest labels lpi=6\n")
            << QStringLiteral("labels") << QList{setTo("page-left", "2")}
            << QByteArray("Dest labels cpi=10\nDest office\nDest labels lpi=6 page-left=2\n");
        // Only the set option reaches the new line; the removal of page-right leaves no trace
        // there.
        QTest::newRow("a destination without a line gets one at the end")
            << others << QStringLiteral("labels") << QList{setTo("page-left", "18"), removed("page-right")}
            << (others + "Dest labels page-left=18\n");
        // Without the added break the two lines would run together as "cpi=12Dest labels".
        QTest::newRow("a file without a last line break gets the new line after it")
            << QByteArray("Dest office cpi=12") << QStringLiteral("labels") << QList{setTo("page-top", "0")}
            << QByteArray("Dest office cpi=12\nDest labels page-top=0\n");
        QTest::newRow("an empty file gets one line")
            << QByteArray() << QStringLiteral("labels") << QList{setTo("page-top", "0")}
            << QByteArray("Dest labels page-top=0\n");
        QTest::newRow("removing from a destination without a line changes nothing")
            << others << QStringLiteral("labels") << QList{removed("page-left"), removed("page-top")} << others;
        QTest::newRow("a removal keeps the line, the default with it")
            << QByteArray("Default labels page-left=9 page-top=3\n") << QStringLiteral("labels")
            << QList{removed("page-left"), removed("page-top"), removed("page-right")}
            << QByteArray("Default labels\n");
        // Single quotes and braces both enclose a value, and the line comes back with its own
        // quoting rather than a uniform one.
        QTest::newRow("an option inside a quoted value is not an option")
            << QByteArray("Dest labels job-sheets='page-left=3 x' note={a=b page-top=1}\n") << QStringLiteral("labels")
            << QList{removed("page-left"), removed("page-top")}
            << QByteArray("Dest labels job-sheets='page-left=3 x' note={a=b page-top=1}\n");
        // The value a "b" is wrapped in double quotes because of its blank, and its inner quotes
        // get a backslash each, so the file holds note="a \"b\"".
        QTest::newRow("a value with blanks is quoted")
            << QByteArray() << QStringLiteral("labels") << QList{setTo("note", "a \"b\"")}
            << QByteArray("Dest labels note=\"a \\\"b\\\"\"\n");
    }
    void changesOneDestinationsLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, destination);
        QFETCH(QList<OptionChange>, changes);
        QFETCH(QByteArray, after);
        QCOMPARE(withOptions(before, destination, changes), after);
    }

    void readsAsLibcupsReads()
    {
        const QByteArray file = others + "Dest labels page-left=1 note='a b'\nDest labels page-left=2\n";
        // Both lines for the destination are merged: page-left is 1 and then 2, so 2 remains,
        // while note comes from the first line alone, without its quotes. Asking for "Labels" also
        // covers the match regardless of case.
        const QMap<QByteArray, QByteArray> labels = optionsIn(file, QStringLiteral("Labels"));
        QCOMPARE(labels.value("page-left"), QByteArray("2"));
        QCOMPARE(labels.value("note"), QByteArray("a b"));
        QCOMPARE(optionsIn(file, QStringLiteral("labels/mine")).value("job-sheets"), QByteArray("page-left=3 none"));
    }

    void replacesAWholeFileOrNothing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral(".cups/lpoptions"));

        // Missing, with its folder: both made, the folder private.
        QCOMPARE(replaceOptionsFile(path, "Dest a\n").status, OptionsFileWrite::Status::Written);
        QCOMPARE(readAll(path), QByteArray("Dest a\n"));
        // Qt gives each class of user one hex digit, so this mask covers every group and other
        // permission.
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral(".cups"))).permissions() & 0x0077, 0);

        // A file is replaced, its mode kept.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QCOMPARE(replaceOptionsFile(path, "Dest b\n").status, OptionsFileWrite::Status::Written);
        QCOMPARE(readAll(path), QByteArray("Dest b\n"));
        // Qt reports the User flags for whoever runs the test, here the owner, so they appear
        // beside the Owner flags although only mode 0640 was set.
        QCOMPARE(QFileInfo(path).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);

        // A link to a regular file: written through, still a link.
        const QString real = dir.filePath(QStringLiteral("real-options"));
        QVERIFY(writeFile(real, "Dest c\n"));
        const QString linked = dir.filePath(QStringLiteral("linked"));
        QVERIFY(QFile::link(real, linked));
        QCOMPARE(replaceOptionsFile(linked, "Dest d\n").status, OptionsFileWrite::Status::Written);
        // A rename onto the link's own path would turn it into a regular file and leave the old
        // text in real-options; these two checks catch that.
        QVERIFY(QFileInfo(linked).isSymLink());
        QCOMPARE(readAll(real), QByteArray("Dest d\n"));

        // A read-only file is kept as it is.
        QVERIFY(QFile::setPermissions(real, QFile::ReadOwner));
        // Renaming over a file needs write access to its folder, not to the file, so mode 0400
        // alone would not stop a replacement.
        QCOMPARE(replaceOptionsFile(linked, "Dest e\n").status, OptionsFileWrite::Status::ReadOnly);
        QCOMPARE(readAll(real), QByteArray("Dest d\n"));
    }

    void leavesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<NodeKind>("kind");
        QTest::newRow("a FIFO, which would block whoever opens it") << QStringLiteral("fifo") << NodeKind::Fifo;
        // The kind is that of the link's target, not of the link.
        QTest::newRow("a link to a device") << QStringLiteral("device") << NodeKind::Device;
        QTest::newRow("a directory") << QStringLiteral("directory") << NodeKind::Directory;
        QTest::newRow("a dangling link") << QStringLiteral("dangling") << NodeKind::DanglingLink;
        QTest::newRow("a link loop") << QStringLiteral("loop") << NodeKind::LinkLoop;
    }
    void leavesWhatIsNotAFile()
    {
        QFETCH(QString, make);
        QFETCH(NodeKind, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lpoptions"));
        const QByteArray name = QFile::encodeName(path);
        if (make == QLatin1String("fifo")) {
            QCOMPARE(mkfifo(name.constData(), 0600), 0);
        } else if (make == QLatin1String("device")) {
            // Creating a device node needs privileges; linking to an existing one does not.
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else if (make == QLatin1String("directory")) {
            QVERIFY(QDir().mkdir(path));
        } else if (make == QLatin1String("dangling")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), path));
        } else {
            // A link to itself can never be resolved.
            QVERIFY(QFile::link(path, path));
        }
        // Confirms that the setup made the intended node before the save is tried; the same check
        // afterwards shows that it was not replaced.
        QCOMPARE(nodeKind(path), kind);
        const OptionsFileWrite outcome = replaceOptionsFile(path, "Dest a\n");
        QCOMPARE(outcome.status, OptionsFileWrite::Status::NotAFile);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.path, path);
        QCOMPARE(nodeKind(path), kind);
        // Matters for the dangling link: a save written through it would have created the target.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("nowhere"))));
    }

    // A save killed at any moment, 50 times over, leaves a long file exactly
    // as it was or exactly as it was to be: never cut short, never mixed.
    void killedSaveLeavesTheFileOldOrNew()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral(".cups/lpoptions"));
        QByteArray others;
        // Gives about 800 KB, so that a save takes long enough for a kill to land inside it.
        for (int i = 0; i < 20000; ++i) {
            others += "Dest printer-" + QByteArray::number(i) + " cpi=12 lpi=6 media=A4\n";
        }
        const QByteArray before = others + "Dest labels page-left=10\n";
        // The child's edits must switch exactly between these two texts. Both have the same
        // length, 10 against 20, so only a full comparison tells them apart.
        const QByteArray after = withOptions(before, QStringLiteral("labels"), {setTo("page-left", "20")});
        QCOMPARE(replaceOptionsFile(path, before).status, OptionsFileWrite::Status::Written);

        // The version a round ends on depends on when the kill lands, so both are counted over all
        // rounds.
        int seenBefore = 0;
        int seenAfter = 0;
        for (int round = 0; round < 50; ++round) {
            int saved[2];
            QCOMPARE(::pipe(saved), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                // Saves, reading the file each time, the one and then the
                // other, until killed; says when the first save is done.
                ::close(saved[0]);
                // The loop has no exit, so the child never runs on into the parent's checks or the
                // next round; only the signal ends it.
                for (bool first = true;; first = false) {
                    // Each pass flips the file: finding page-left=10 it saves 20, and finding 20
                    // it saves 10.
                    const bool isBefore = readAll(path) == before;
                    replaceOptionsFile(path, withOptions(isBefore ? before : after, QStringLiteral("labels"),
                                                         {setTo("page-left", isBefore ? "20" : "10")}));
                    if (first) {
                        // One byte, sent once. The result is kept only because some C libraries
                        // warn when that of write() is ignored.
                        [[maybe_unused]] const ssize_t told = ::write(saved[1], "s", 1);
                    }
                }
            }
            ::close(saved[1]);
            // The read waits for the child's byte, so the kill can't come before the first save is
            // over. With the parent's own write end closed, a child that died early would end the
            // wait too. The random pause of under 30 ms then moves the kill to a different point
            // each round.
            char done = 0;
            [[maybe_unused]] const ssize_t heard = ::read(saved[0], &done, 1);
            ::close(saved[0]);
            ::usleep(QRandomGenerator::global()->bounded(30000u));
            ::kill(child, SIGKILL);
            // Waiting makes sure that the child is gone before the file is read; kill() only sends
            // the signal.
            int status = 0;
            ::waitpid(child, &status, 0);
            QVERIFY(WIFSIGNALED(status));

            const QByteArray now = readAll(path);
            // The message gives the size alone, which shows a shortened file without printing its
            // whole content.
            QVERIFY2(now == before || now == after,
                     qPrintable(QStringLiteral("round %1: %2 bytes").arg(round).arg(now.size())));
            (now == before ? seenBefore : seenAfter) += 1;
        }
        // Killed while saving, not before or after it.
        QVERIFY2(seenBefore > 0 && seenAfter > 0, qPrintable(QStringLiteral("%1, %2").arg(seenBefore).arg(seenAfter)));
    }
};

// Runs without a display, as only a core application is created.
QTEST_GUILESS_MAIN(OptionsFileTest)
#include "tst_optionsfile.moc"
