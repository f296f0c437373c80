// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/usersettings.h"
#include "tests/support/warnings.h"
#include "tests/support/windowfixture.h"
#include "views/entrylist.h"
#include "windows/disclaimer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringEncoder>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::testing;

namespace {

// Checks the disclaimer from file to window. readDisclaimer turns disc.txt into a DisclaimerRead
// with a text or a failure, disclaimerBoxText words it, and the window shows it in txtdisc until
// it is agreed to. The tests take the reader alone, then the wording alone, then the whole window
// over fakes, and last the real settings flag. In the window tests the first-start flag must be
// set to false before the window opens, and clicking cmdagre is what sets it. The helpers here
// make the files and byte strings that the tables need.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Makes count lines of one repeated letter, a to z and round again, so a missing or misplaced line
// shows in a comparison: lines(2, 3, "\n") is "aaa\nbbb\n".
QByteArray lines(int count, int length, const QByteArray& ending)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        bytes += QByteArray(length, static_cast<char>('a' + i % 26)) + ending;
    }
    return bytes;
}

// The system's words for an error vary with platform and locale, so the expected text is asked of
// the system and not written out.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A text in UTF-16 of the given byte order, byte-order mark first.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding)
{
    // encode() gives a lazy result that still needs its encoder; turning it into bytes within this
    // expression does the work while the temporary encoder is alive.
    return QStringEncoder(encoding, QStringConverter::Flag::WriteBom).encode(text);
}

} // namespace

// Lets the enum be a column of a test table, stored by addColumn and taken out by QFETCH. The
// macro has to stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(quillet::DisclaimerRead::Failure)

class DisclaimerTest : public QObject {
    Q_OBJECT
private slots:
    void init() { failOnStrayWarnings(); }
    void readsTheFile_data();
    void readsTheFile();
    void readReportsWhatHappened_data();
    void readReportsWhatHappened();
    void failureIsWorded_data();
    void failureIsWorded();
    void unreadableFileSaysWhy_data();
    void unreadableFileSaysWhy();
    void agreeingLeavesAnOddSettingsFileAlone_data();
    void agreeingLeavesAnOddSettingsFileAlone();
    void firstStartShowsTheDisclaimer();
    void agreementIsKeptAcrossStarts();
    void nothingUnderTheSheetMenuBeforeIAgree();
};

void DisclaimerTest::readsTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");

    // Whatever ends a line in the file, the text shown ends each of its lines with CR LF.
    QTest::newRow("three lines") << QByteArray("one\ntwo\nthree\n") << QStringLiteral("one\r\ntwo\r\nthree\r\n");
    // The break is added even when the file's last line has none.
    QTest::newRow("last line without a line feed") << QByteArray("one\ntwo") << QStringLiteral("one\r\ntwo\r\n");
    QTest::newRow("CR LF endings") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one\r\ntwo\r\n");
    // An empty file is read successfully and gives an empty text; it is not a failure.
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("empty lines are lines") << QByteArray("\n\nx\n") << QStringLiteral("\r\n\r\nx\r\n");
    QTest::newRow("UTF-8") << QByteArray("Zo\xc3\xab \xe2\x82\xac\n") << QStringLiteral("Zoë €\r\n");
    QTest::newRow("byte-order mark dropped") << QByteArray("\xef\xbb\xbfHi\n") << QStringLiteral("Hi\r\n");
    // 0xEB followed by a space cannot be UTF-8, so the bytes are read as Windows-1252, where 0x80
    // is the euro sign and 0x93 and 0x94 are the curly quotes.
    QTest::newRow("Windows-1252") << QByteArray("Zo\xeb \x80 \x93quoted\x94\r\n")
                                  << QStringLiteral("Zoë € “quoted”\r\n");
    // The last character before the first break takes two UTF-16 units, and the two lines end
    // differently, so both decoding and line splitting are tried on two-byte text.
    QTest::newRow("UTF-16 LE with a byte-order mark")
        << utf16(QStringLiteral("Zoë € \U0001F4BE\r\ntwo\n"), QStringConverter::Utf16LE)
        << QStringLiteral("Zoë € \U0001F4BE\r\ntwo\r\n");
    QTest::newRow("UTF-16 BE with a byte-order mark")
        << utf16(QStringLiteral("Zoë € \U0001F4BE\r\ntwo\n"), QStringConverter::Utf16BE)
        << QStringLiteral("Zoë € \U0001F4BE\r\ntwo\r\n");

    // Each line takes 101 characters with its line break; a 298th would pass 30000.
    const QString line297 = [] {
        QString text;
        const QByteArray all = lines(297, 99, "\n");
        // Splitting after the last line feed leaves an empty piece at the end, which the check
        // below skips so that it adds no extra line.
        for (const QByteArray& line : all.split('\n')) {
            if (!line.isEmpty()) {
                text += QString::fromLatin1(line) + QStringLiteral("\r\n");
            }
        }
        return text;
    }();
    // 297 lines of 101 characters make 29,997; one more would make 30,098. The lines beyond are
    // dropped whole, not cut.
    QTest::newRow("400 lines of 99, LF: 297 shown") << lines(400, 99, "\n") << line297;
    // The same text from a file one byte longer per line: the limit goes by what is shown, not by
    // the size of the file.
    QTest::newRow("400 lines of 99, CRLF: 297 shown") << lines(400, 99, "\r\n") << line297;

    // The limit counts the line breaks shown: a line of 29,998 and its CR LF
    // are 30,000 exactly, one more is over and shows nothing.
    QTest::newRow("exactly 30,000 characters shown")
        << lines(1, 29998, "\n") << QString(29998, QLatin1Char('a')) + QStringLiteral("\r\n");
    QTest::newRow("one over 30,000 shows nothing") << lines(1, 29999, "\n") << QString();

    // Reading stops at the first line that does not fit; a shorter one after it is not tried.
    QByteArray stops = lines(1, 29990, "\n") + lines(1, 20, "\n") + QByteArray("ab\n");
    // The first line takes 29,992 with its CR LF. The second needs 22 more, which makes 30,014 and
    // is over. The third would bring the total to just 29,996 but must not appear, since the text
    // would then have a gap.
    QTest::newRow("stops at the first line that does not fit")
        << stops << QString(29990, QLatin1Char('a')) + QStringLiteral("\r\n");

    // Lengths count characters: 9,999 three-character lines of "ééé" fit (5 with CR LF).
    QByteArray accented;
    // Each line is five characters with its CR LF, so 6,000 of them are 30,000 exactly and the
    // 6,001st is left out. Counted in bytes a line would be eight, and reading would stop after
    // 3,750.
    for (int i = 0; i < 6001; ++i) {
        accented += "\xc3\xa9\xc3\xa9\xc3\xa9\n";
    }
    QString accentedText;
    for (int i = 0; i < 6000; ++i) {
        accentedText += QStringLiteral("ééé\r\n");
    }
    QTest::newRow("lengths in characters, not bytes") << accented << accentedText;
}

void DisclaimerTest::readsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("disc.txt"));
    write(path, file);
    const DisclaimerRead result = readDisclaimer(path);
    QCOMPARE(result.failure, DisclaimerRead::Failure::None);
    // A successful read is shown as it is, with nothing added by the wording.
    QCOMPARE(disclaimerBoxText(result), result.text);
    const QString& read = result.text;
    // Sizes are compared first, so that a text of the wrong length fails with two numbers before
    // two strings of up to 30,000 characters are compared.
    QCOMPARE(read.size(), text.size());
    QCOMPARE(read, text);
    QVERIFY(read.size() <= disclaimerLimit);
}

// What the reader finds, from the file system.
void DisclaimerTest::readReportsWhatHappened_data()
{
    using Failure = DisclaimerRead::Failure;
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << Failure::Missing << systemReason(ENOENT);
    // Following the link ends in the same error as a missing file, so the two count as one
    // failure.
    QTest::newRow("a link to nothing") << "dangling link" << Failure::Missing << systemReason(ENOENT);
    QTest::newRow("a directory") << "directory" << Failure::NotAFile << QString();
    // Opening a FIFO to read waits until someone opens it to write, so a reader that opened it
    // first would hang the test. Its kind has to be found without opening, and as no system call
    // failed the reason is empty.
    QTest::newRow("a FIFO is never opened") << "fifo" << Failure::NotAFile << QString();
    // Kept apart from a missing file because the name does exist; the link just cannot be
    // followed.
    QTest::newRow("a link loop: its own cause") << "link loop" << Failure::LinkLoop << systemReason(ELOOP);
    QTest::newRow("no permission to read") << "unreadable" << Failure::CannotOpen << systemReason(EACCES);
}

void DisclaimerTest::readReportsWhatHappened()
{
    QFETCH(QString, kind);
    QFETCH(DisclaimerRead::Failure, failure);
    QFETCH(QString, reason);
    QTemporaryDir directory;
    const QString path = directory.filePath(QStringLiteral("disc.txt"));
    const QString other = directory.filePath(QStringLiteral("other"));
    // The row named "missing" matches no branch here, which leaves the path without a file.
    if (kind == QLatin1String("dangling link")) {
        // Nothing is created at other, so the link points nowhere.
        QVERIFY(QFile::link(other, path));
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("link loop")) {
        // Two links that point at each other: following either one goes round until the system
        // gives up.
        QVERIFY(QFile::link(other, path));
        QVERIFY(QFile::link(path, other));
    } else if (kind == QLatin1String("unreadable")) {
        // Root may read a file whatever its permissions, so the expected failure could not occur.
        if (geteuid() == 0) {
            QSKIP("permissions do not bind root");
        }
        write(path, "Terms.\n");
        // Write permission alone is left, after the contents are in: the file exists and is a
        // regular one, so the failure has to come from opening it.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
    }
    const DisclaimerRead read = readDisclaimer(path);
    QCOMPARE(read.failure, failure);
    // The path comes back unchanged, because the wording of a failure names it.
    QCOMPARE(read.path, path);
    QCOMPARE(read.reason, reason);
    // A failed read carries no text, so nothing partial can pass for the disclaimer.
    QVERIFY(read.text.isEmpty());
}

// How each failure is worded, with no file system.
void DisclaimerTest::failureIsWorded_data()
{
    using Failure = DisclaimerRead::Failure;
    QTest::addColumn<DisclaimerRead>("read");
    QTest::addColumn<QString>("shown");
    // An invented path that is not opened: each row builds its DisclaimerRead by hand, so the
    // wording can be checked for errors that are hard to bring about, such as a failed read.
    const QString path = QStringLiteral("/home/ann/disks/disc.txt");
    // Ends each failure text. The folder named in it is the path without its file name.
    const QString advice =
        QStringLiteral("\r\n\r\nQuillet looks for its disc.txt in the current folder, /home/ann/disks. "
                       "Please reinstall Quillet, or start Quillet from the folder that holds its "
                       "disc.txt.\r\n");
    const QString start = QStringLiteral("The disclaimer could not be read from /home/ann/disks/disc.txt: ");
    QTest::newRow("read: the text as it is")
        << DisclaimerRead{Failure::None, QStringLiteral("Terms.\r\n"), path, {}} << QStringLiteral("Terms.\r\n");
    // Missing has words of its own, so the system's reason given here does not appear in the text.
    QTest::newRow("missing: says where it was looked for")
        << DisclaimerRead{Failure::Missing, {}, path, QStringLiteral("No such file or directory")}
        << start + QStringLiteral("the file does not exist.") + advice;
    // There is no system reason for this failure; the wording supplies the whole explanation.
    QTest::newRow("not a regular file") << DisclaimerRead{Failure::NotAFile, {}, path, {}}
                                        << start + QStringLiteral("it is not a regular file.") + advice;
    // From here on the system's reason is used as it stands, with a full stop added.
    QTest::newRow("link loop: the system's reason")
        << DisclaimerRead{Failure::LinkLoop, {}, path, QStringLiteral("Too many levels of symbolic links")}
        << start + QStringLiteral("Too many levels of symbolic links.") + advice;
    QTest::newRow("cannot open: the system's reason")
        << DisclaimerRead{Failure::CannotOpen, {}, path, QStringLiteral("Permission denied")}
        << start + QStringLiteral("Permission denied.") + advice;
    QTest::newRow("read error: the system's reason")
        << DisclaimerRead{Failure::ReadError, {}, path, QStringLiteral("Input/output error")}
        << start + QStringLiteral("Input/output error.") + advice;
}

void DisclaimerTest::failureIsWorded()
{
    QFETCH(DisclaimerRead, read);
    QFETCH(QString, shown);
    QCOMPARE(disclaimerBoxText(read), shown);
}

// The same failures seen through the window, to show that the reader's result reaches the text
// box. Here the text is searched for its parts, as the full wording is checked above.
void DisclaimerTest::unreadableFileSaysWhy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "the file does not exist";
    QTest::newRow("a directory named disc.txt") << "directory"
                                                << "it is not a regular file";
    // The system's own words for this one, since the window passes them on.
    QTest::newRow("a link loop") << "link loop" << systemReason(ELOOP);
}

void DisclaimerTest::unreadableFileSaysWhy()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    WindowFixture fixture;
    const QString path = fixture.directory.filePath(QStringLiteral("disc.txt"));
    // For "missing" neither branch runs, and the fixture's fresh directory has no disc.txt.
    if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("link loop")) {
        // A link to itself is the shortest loop.
        QVERIFY(QFile::link(path, path));
    }
    // Set before open(), so that the window starts under the disclaimer; the fixture's default is
    // already agreed.
    fixture.firstStart.value = false;
    Main& window = fixture.open();
    window.show();
    const QString text = window.txtdisc->toPlainText();
    QVERIFY2(text.contains(path), qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("the current folder, ") + fixture.directory.path()), qPrintable(text));
    // Both buttons still work.
    QVERIFY(window.cmdagre->isVisible());
    // Agreeing has to work even when the text could not be read, or the program could not be used
    // past this point.
    window.cmdagre->click();
    QVERIFY(window.cmdprint->isVisible());
    QVERIFY(fixture.firstStart.value);
}

void DisclaimerTest::firstStartShowsTheDisclaimer()
{
    WindowFixture fixture;
    write(fixture.directory.filePath(QStringLiteral("disc.txt")), "Use at your own risk.\nReally.\n");
    fixture.firstStart.value = false;
    Main& window = fixture.open();
    window.show();
    // The text box gives its lines back joined by a single line feed, whatever breaks it was
    // given, so no CR is expected here although the reader makes CR LF.
    QCOMPARE(window.txtdisc->toPlainText(), QStringLiteral("Use at your own risk.\nReally.\n"));
    QVERIFY(window.txtdisc->isVisible());
    QCOMPARE(window.txtdisc->font().pointSizeF(), 9.6);
    QVERIFY(window.txtdisc->font().bold());
    QVERIFY(window.cmdagre->isVisible());
    QVERIFY(window.Cmdnoagre->isVisible());
    // The label controls stay out of sight while the disclaimer is up; three of them stand for the
    // rest.
    QVERIFY(!window.cmdprint->isVisible());
    QVERIFY(!window.files->isVisible());
    QVERIFY(!window.Optlabel.at(0)->isVisible());
    // The flag is set by agreeing, not by being shown.
    QVERIFY(!fixture.firstStart.value);
    QCOMPARE(window.txtver->text(), QStringLiteral("V " QUILLET_VERSION));
}

// Under the disclaimer the Sheet menu and each of its items are disabled, so
// neither a click, a mnemonic nor an accessibility client's action prints or
// writes anything; I Agree brings them back.
void DisclaimerTest::nothingUnderTheSheetMenuBeforeIAgree()
{
    WindowFixture fixture;
    write(fixture.directory.filePath(QStringLiteral("disc.txt")), "Terms.\n");
    fixture.firstStart.value = false;
    Main& window = fixture.open();
    window.show();
    // The menu's own action being disabled does not disable the actions inside it, which can be
    // triggered without opening the menu, so both are checked.
    QVERIFY(!window.mnusheet->menuAction()->isEnabled());
    for (QAction* item : window.mnusheet->actions()) {
        QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
        item->trigger(); // a disabled action does nothing when triggered
    }
    // Each fake records a different effect: pages printed, printer offsets, boxes shown and sheets
    // saved. All must still be empty after every item was triggered.
    QVERIFY(fixture.printer.jobs.isEmpty());
    QVERIFY(fixture.printerInfo.offsets.isEmpty());
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(fixture.sheet.saves, 0);

    window.cmdagre->click();
    QVERIFY(window.mnusheet->menuAction()->isEnabled());
    // Named one by one, because not all items come back enabled: the two marks depend on the label
    // that is chosen.
    for (QAction* item : {window.mnupreview, window.mnualign, window.mnulineup, window.mnunewsheet}) {
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    }
    // Of the two marks, the one that applies to the chosen (free) label.
    QVERIFY(window.mnumarkused->isEnabled());
    QVERIFY(!window.mnumarkfree->isEnabled());
}

void DisclaimerTest::agreementIsKeptAcrossStarts()
{
    WindowFixture fixture;
    write(fixture.directory.filePath(QStringLiteral("disc.txt")), "Terms.\n");
    // The fake flag belongs to the fixture and outlives its windows, so it plays the part of the
    // stored setting from one open() to the next.
    fixture.firstStart.value = false;

    // Closed unanswered: the next start asks again.
    fixture.open().show();
    QVERIFY(fixture.window->close());
    QVERIFY(!fixture.firstStart.value);
    // The new window is not shown yet, so isVisible would be false in any case; isVisibleTo tells
    // whether the box would appear with its window. open() replaces the fixture's window, and
    // since C++17 it runs before the argument is evaluated, so get() gives the new one.
    QVERIFY(fixture.open().txtdisc->isVisibleTo(fixture.window.get()));

    // Not agreed: the program ends and the next start asks again.
    fixture.window->show();
    // Refusing closes the window but leaves the object with the fixture, so it can still be
    // examined.
    fixture.window->Cmdnoagre->click();
    QVERIFY(!fixture.window->isVisible());
    QVERIFY(!fixture.firstStart.value);
    QVERIFY(fixture.open().txtdisc->isVisibleTo(fixture.window.get()));

    // Agreed: the label controls come back, and the next start goes straight to them.
    fixture.window->show();
    fixture.window->cmdagre->click();
    QVERIFY(fixture.window->cmdprint->isVisible());
    QVERIFY(!fixture.window->txtdisc->isVisible());
    QVERIFY(fixture.firstStart.value);
    // open() destroys the previous window, so from here on the new one must be used.
    Main& next = fixture.open();
    next.show();
    QVERIFY(!next.txtdisc->isVisible());
    QVERIFY(next.cmdprint->isVisible());
}

// The real flag with what is at the settings path not a plain file: the
// window still comes up at once with the disclaimer, and "I Agree" leaves
// the path as it was.
void DisclaimerTest::agreeingLeavesAnOddSettingsFileAlone_data()
{
    // device chooses between a device node and a FIFO; throughLink puts the node beside the
    // settings path and a link to it at the path.
    QTest::addColumn<bool>("device");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("a FIFO") << false << false;
    QTest::newRow("a device node") << true << false;
    QTest::newRow("a link to a device node") << true << true;
}

void DisclaimerTest::agreeingLeavesAnOddSettingsFileAlone()
{
    QFETCH(bool, device);
    QFETCH(bool, throughLink);
    QTemporaryDir config;
    // Moves the user's configuration to a temporary folder before the real flag is made, so the
    // test does not touch the settings of whoever runs it.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QVERIFY(QDir(config.path()).mkdir(QStringLiteral("Quillet")));
    const QString path = config.filePath(QStringLiteral("Quillet/Quillet.conf"));
    // node is where the special file is made, and path is where the settings are looked for. They
    // differ only in the row with a link.
    const QString node = throughLink ? config.filePath(QStringLiteral("null")) : path;
    const QByteArray name = QFile::encodeName(node);
    const int made = device ? mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) : mkfifo(name.constData(), 0666);
    // Making a device node needs a privilege that ordinary users lack, so the test is skipped for
    // them. errno means something only after a failure, hence the check of made first; any other
    // error fails at the next comparison.
    if (made != 0 && errno == EPERM) {
        QSKIP("making a device node takes root");
    }
    QCOMPARE(made, 0);
    if (throughLink) {
        QVERIFY(QFile::link(node, path));
    }

    WindowFixture fixture;
    write(fixture.directory.filePath(QStringLiteral("disc.txt")), "Terms.\n");
    SettingsFirstStartFlag flag;
    // Built by hand, because the fixture's open() passes its own fake flag; everything else still
    // comes from the fixture.
    Main window(Platform{fixture.boxes, fixture.printer, fixture.volumes, flag, fixture.sheet, fixture.printerInfo,
                         fixture.printerOffsets, fixture.printerChoice, fixture.directory.path(), fixture.catalogue});
    window.show();
    // The flag cannot be read from a FIFO or a device, so it counts as not agreed. Getting this
    // far also shows that starting did not wait on the FIFO.
    QVERIFY(window.txtdisc->isVisible());
    window.cmdagre->click();
    // The agreement holds for this run, even though it cannot be stored.
    QVERIFY(window.cmdprint->isVisible());

    struct stat after {};
    // lstat looks at the path itself and does not follow a link, so it tells whether the link is
    // still there. Saving by putting a new file in its place would have left a plain file.
    QCOMPARE(lstat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(S_ISLNK(after.st_mode), throughLink);
    // stat is given the node's own name, to see that it is still of its kind, and for a device
    // that its number is the same as when it was made.
    QCOMPARE(stat(name.constData(), &after), 0);
    QVERIFY(device ? S_ISCHR(after.st_mode) && after.st_rdev == makedev(1, 3) : S_ISFIFO(after.st_mode));
    QVERIFY(!flag.isSet()); // so the next start asks again
}

QTEST_MAIN(DisclaimerTest)
#include "tst_disclaimer.moc"
