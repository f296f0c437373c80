// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safesettings.h"
#include "platform/usersettings.h"
#include "tests/support/warnings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <grp.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace quillet;

namespace {

// What a test puts at the settings path before the program starts.
enum class Thing {
    // Only the folder exists and the path itself is free. Like each value here, this one has a
    // case in make() and a row in unusualSettingsPaths_data(); a new value needs both.
    Nothing,
    File,
    ReadOnlyFile,
    Fifo,
    Device,
    Directory,
    Socket,
    DanglingLink,
    LinkLoop,
    LinkToFile,
    LinkToReadOnlyFile,
    LinkToDevice,
    LinkToFifo,
};

// Serves as both user id and group id below, as a plain number, so that nothing has to be looked
// up in the user database.
constexpr uid_t nobody = 65534;

// Holds a key other than the agreement, so a save that rewrote the file without what it already
// kept would show up in the text compared.
const QByteArray writableContent = "[General]\nsheet=kept\n";
// Holds an explicit refusal: had the file been replaced after "I Agree", the text would read true
// and the comparison would fail.
const QByteArray readOnlyContent = "[General]\ndisclaimerAgreed=false\n";

// The folder and file names repeat the organization and application names set in initTestCase(),
// and must change together with them. The temporary folder starts empty, so a test that puts
// something here has to make "Quillet" first.
QString settingsPath(const QTemporaryDir& config) { return config.filePath(QStringLiteral("Quillet/Quillet.conf")); }

// Creates or truncates the file but makes no folders. A short write counts as failure. With
// `readOnly` all write bits are dropped, which is what describeNode() looks at to call a file
// read-only.
bool writeFile(const QString& path, const QByteArray& bytes, bool readOnly)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return false;
    }
    // Closing writes out what QFile still buffers, before the mode changes.
    file.close();
    return !readOnly || file.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
}

// Binding is what creates the node on disk, so no listening or connection is needed. If no socket
// could be had, the bind on -1 fails as well and the result is false.
bool makeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equality is refused too, because the path needs room for its closing zero, which the zeroed
    // `address` supplies. With a field of 108 bytes, a name of 107 bytes fits and one of 108 does
    // not.
    if (static_cast<size_t>(name.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::copy(name.cbegin(), name.cend(), address.sun_path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socket); // the socket file stays
    return bound;
}

// Makes `thing` at `path`; the targets of links lie beside it.
bool make(Thing thing, const QString& path)
{
    const QString folder = QFileInfo(path).path();
    const QByteArray name = QFile::encodeName(path);
    const QString target = folder + QStringLiteral("/target");
    const auto linkTo = [&](const QString& to) { return QFile::link(to, path); };
    // Creating a device node takes privileges. The caller tells that case from a real failure by
    // the errno mknod() leaves behind, so nothing that could change errno belongs after this call.
    const auto device = [](const QString& at) {
        return mknod(QFile::encodeName(at).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    };
    switch (thing) {
    case Thing::Nothing: return true;
    case Thing::File: return writeFile(path, writableContent, false);
    case Thing::ReadOnlyFile: return writeFile(path, readOnlyContent, true);
    case Thing::Fifo: return mkfifo(name.constData(), 0666) == 0;
    case Thing::Device: return device(path);
    case Thing::Directory: return QDir().mkdir(path);
    case Thing::Socket: return makeSocket(path);
    case Thing::DanglingLink: return linkTo(folder + QStringLiteral("/nowhere"));
    // The first link is made while `path` does not exist yet, which a symbolic link allows: target
    // points to path, then path points to target.
    case Thing::LinkLoop: return QFile::link(path, target) && linkTo(target);
    case Thing::LinkToFile: return writeFile(target, writableContent, false) && linkTo(target);
    case Thing::LinkToReadOnlyFile: return writeFile(target, readOnlyContent, true) && linkTo(target);
    // The device comes first, so when it cannot be made no link is attempted and errno is still
    // that of mknod().
    case Thing::LinkToDevice: return device(target) && linkTo(target);
    case Thing::LinkToFifo: return mkfifo(QFile::encodeName(target).constData(), 0666) == 0 && linkTo(target);
    }
    // Reached only by a value outside the enum, since each enumerator returns from the switch.
    return false;
}

// `node` is the status of what is to be described, while `path` may be a link leading to it;
// opening `path` then reads the target. The result is compared as text with the onDisk column, so
// the wording here and in the rows must match.
QString describeNode(const QString& path, const struct stat& node)
{
    // FIFOs are answered from the status alone: opening one for reading would block until a writer
    // came.
    if (S_ISFIFO(node.st_mode)) {
        return QStringLiteral("FIFO");
    }
    if (S_ISCHR(node.st_mode)) {
        return QStringLiteral("character device %1,%2").arg(major(node.st_rdev)).arg(minor(node.st_rdev));
    }
    if (S_ISDIR(node.st_mode)) {
        return QStringLiteral("directory");
    }
    if (S_ISSOCK(node.st_mode)) {
        return QStringLiteral("socket");
    }
    QFile file(path);
    // The type is tested before the open, so nothing but a regular file is ever opened here. A
    // regular file that cannot be read gets the same answer.
    if (!S_ISREG(node.st_mode) || !file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("something else");
    }
    // Goes by the mode bits and not by trying to write, since root can write whatever they say.
    // Mode 0444 gives read-only; a single write bit for anyone gives a plain file.
    const bool readOnly = (node.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    // The whole content is part of the description, so one comparison covers the kind of file, its
    // mode and every byte in it.
    return (readOnly ? QStringLiteral("read-only file: ") : QStringLiteral("file: "))
           + QString::fromUtf8(file.readAll());
}

// What is on disk at `path`, following one level of link.
QString describe(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The keyword `struct` is needed because stat is also the name of the function called below.
    struct stat node {};
    // lstat() looks at the link itself, so a dangling link is not mistaken for an empty path.
    if (lstat(name.constData(), &node) != 0) {
        return QStringLiteral("nothing");
    }
    if (!S_ISLNK(node.st_mode)) {
        return describeNode(path, node);
    }
    // This call follows the link and overwrites `node` with the target's status. Its failure is
    // what separates a loop, reported as ELOOP, from a link whose end is not there.
    if (stat(name.constData(), &node) != 0) {
        return errno == ELOOP ? QStringLiteral("link loop") : QStringLiteral("link to nothing");
    }
    return QStringLiteral("link to ") + describeNode(path, node);
}

// What one start sees, then the "I Agree" and the next start.
struct Outcome {
    // Taken before anything is written, so a path that was free counts as Missing even though the
    // file exists by the end.
    SettingsPathKind kind;
    bool agreedAtStart;
    bool agreedNextStart;
};

// Uses a new object for each step, as separate starts of the program would. The order matters:
// classify, read, agree, read again. `path` serves only the classification; the flag finds its
// file through XDG_CONFIG_HOME, so both must name the same folder.
Outcome agreeOnce(const QString& path)
{
    const SettingsPathKind kind = SafeSettings(path).kind();
    const bool atStart = SettingsFirstStartFlag().isSet();
    SettingsFirstStartFlag().set(true);
    return {kind, atStart, SettingsFirstStartFlag().isSet()};
}

// The same as user `nobody`, in a child process; the folder is handed over
// to that user first. Empty when the privileges could not be dropped.
std::optional<Outcome> agreeOnceAsNobody(const QString& folder, const QString& path)
{
    // The System filter brings in FIFOs, sockets, device nodes and broken links, which would
    // otherwise be passed over and stay root's.
    QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    // The iterator lists only what is inside the folder, so the folder itself is added by hand;
    // without it the other user could not create anything there.
    QStringList all{folder};
    while (entries.hasNext()) {
        all << entries.next();
    }
    for (const QString& entry : all) {
        // lchown() changes a link itself and not its target, so dangling and looping links can be
        // handed over too. It fails without privileges, and the test is then skipped.
        if (lchown(QFile::encodeName(entry).constData(), nobody, nobody) != 0) {
            return std::nullopt;
        }
    }
    // Giving up root cannot be undone within a process, so a child does it and the parent stays
    // able to inspect and remove the folder.
    const pid_t child = fork();
    if (child == 0) {
        // The user id goes last: once it is changed, the process may no longer change its groups.
        // Clearing the supplementary groups keeps root's from granting access.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
            // Leaves at once, without exit handlers or the rest of the test run, which would
            // otherwise be carried out and reported a second time in the child.
            _exit(255);
        }
        const Outcome outcome = agreeOnce(path);
        // An exit status carries eight bits: the kind in the low four, then one bit for each
        // answer. Not agreed at the start but agreed afterwards is kind + 32. The highest code is
        // 15 + 16 + 32 = 63, so it never meets the 255 above. A kind numbered 16 or more would
        // spill into the first answer.
        _exit(static_cast<int>(outcome.kind) | (outcome.agreedAtStart ? 16 : 0) | (outcome.agreedNextStart ? 32 : 0));
    }
    int status = 0;
    // A failed fork is tested first, because waitpid(-1) would wait for any child at all.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) {
        return std::nullopt;
    }
    const int code = WEXITSTATUS(status);
    // Undoes the packing: 33 gives the kind numbered 1, not agreed at the start (33 & 16 is 0),
    // agreed at the next (33 & 32 is 32).
    return Outcome{static_cast<SettingsPathKind>(code & 15), (code & 16) != 0, (code & 32) != 0};
}

// A run as the current user always yields an outcome, so an empty result can only come from the
// change of user.
std::optional<Outcome> agreeOnceAs(bool asNobody, const QString& folder, const QString& path)
{
    return asNobody ? agreeOnceAsNobody(folder, path) : std::optional<Outcome>(agreeOnce(path));
}

} // namespace

// Lets QtTest carry the type through a data column and QFETCH. The macro specializes a template
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Thing)
Q_DECLARE_METATYPE(quillet::SettingsPathKind)

// The flag lives in the configuration folder named by XDG_CONFIG_HOME, which
// each test points at a temporary folder before anything reads it.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once, before the other tests. No test has set XDG_CONFIG_HOME yet, so both
    // sides of the comparison use whatever folder the environment gives; only file names are
    // compared.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quillet"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillet"));
        // The file is found where earlier versions kept it through QSettings.
        QCOMPARE(userSettingsPath(QStringLiteral("Quillet"), QStringLiteral("Quillet")),
                 QSettings(QStringLiteral("Quillet"), QStringLiteral("Quillet")).fileName());
    }

    // QtTest calls this before each test function and again before each row of a data-driven one.
    void init() { testing::failOnStrayWarnings(); }

    void flagPersistsAcrossInstances()
    {
        QTemporaryDir config;
        // Set before the first flag object exists. The "Quillet" folder is deliberately not made
        // here, so saving the flag has to create it.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QVERIFY(!SettingsFirstStartFlag().isSet());
        SettingsFirstStartFlag().set(true);
        QVERIFY(SettingsFirstStartFlag().isSet());
        QVERIFY(QFile::exists(config.filePath(QStringLiteral("Quillet/Quillet.conf"))));
        SettingsFirstStartFlag().set(false);
        QVERIFY(!SettingsFirstStartFlag().isSet());
    }

    void readOnlyFolderLeavesFlagUnset()
    {
        // Permissions do not bind root: as root, this runs as an unprivileged user.
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Without the write bit, the "Quillet" folder cannot be created inside. The bits are the
        // owner's, and still bind after the folder is handed to the other user.
        QVERIFY(QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::ExeOwner));
        const std::optional<Outcome> outcome = agreeOnceAs(geteuid() == 0, config.path(), settingsPath(config));
        // Put back before any check can return early, so that the temporary folder can be cleaned
        // up whatever the outcome.
        QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!outcome) {
            QSKIP("could not run as an unprivileged user");
        }
        QVERIFY(!outcome->agreedNextStart); // and nothing crashed or threw
        QCOMPARE(describe(settingsPath(config)), QStringLiteral("nothing"));
    }

    void onlyTrueIsAnAgreement_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        // QVariant's own conversion to bool takes any text as true except an empty one, "0" and
        // "false", so this row and several below would come out as agreement if the flag relied on
        // it.
        QTest::newRow("no") << QByteArray("no") << false;
        QTest::newRow("off") << QByteArray("off") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("1") << QByteArray("1") << false;
        QTest::newRow("TRUE in capitals") << QByteArray("TRUE") << false;
        // The escape ends at `y`, which is no hex digit, so the value is an x, a control byte and
        // a y.
        QTest::newRow("garbage") << QByteArray("x\x01y") << false;
        // Leaves the key in the file with nothing after the equals sign, which is different from a
        // file without the key.
        QTest::newRow("empty") << QByteArray() << false;
    }

    void onlyTrueIsAnAgreement()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, agreed);
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QVERIFY(QDir(config.path()).mkdir(QStringLiteral("Quillet")));
        // Written as raw bytes and not through QSettings, so the value reaches the reader without
        // being quoted or normalized.
        QVERIFY(writeFile(settingsPath(config), "[General]\ndisclaimerAgreed=" + value + "\n", false));
        QCOMPARE(SettingsFirstStartFlag().isSet(), agreed);
    }

    // Each row: what is at the settings path; how it is classified; whether
    // the user sees the disclaimer at the start and, after "I Agree", at the
    // next start; and what is on disk afterwards. As root, each row runs once
    // as root and once as an unprivileged user.
    void unusualSettingsPaths_data()
    {
        // The rows stream their values in the order of these columns, and the names must match
        // those fetched in unusualSettingsPaths().
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<SettingsPathKind>("kind");
        QTest::addColumn<bool>("disclaimerAtStart");
        QTest::addColumn<bool>("disclaimerNextStart");
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<bool>("asNobody");

        const QString agreed = QStringLiteral("[General]\ndisclaimerAgreed=true\n");
        // Compared byte for byte, so the order of the keys counts: the new one stands before the
        // one that was kept.
        const QString agreedAndKept = QStringLiteral("[General]\ndisclaimerAgreed=true\nsheet=kept\n");
        const QString unchanged = QString::fromUtf8(readOnlyContent);
        const auto M = SettingsPathKind::Missing;
        const auto F = SettingsPathKind::File;
        const auto R = SettingsPathKind::ReadOnlyFile;
        const auto N = SettingsPathKind::NotAFile;
        // Only root can hand the folder over and change user, so any other user gets just the
        // direct run.
        const QList<bool> users = geteuid() == 0 ? QList<bool>{false, true} : QList<bool>{false};
        for (const bool asNobody : users) {
            // The return type is spelled out because plain deduction would drop the reference, and
            // the values must be streamed into the row QtTest holds. The suffix keeps the names of
            // the two runs apart.
            const auto row = [asNobody](const char* name) -> QTestData& {
                return QTest::newRow(
                    qPrintable(QString::fromLatin1(name) + (asNobody ? QStringLiteral(" (as nobody)") : QString())));
            };
            // clang-format off
            row("first start: a new file") << Thing::Nothing << M << true << false << "file: " + agreed << asNobody;
            row("a regular file: updated, other keys kept") << Thing::File << F << true << false << "file: " + agreedAndKept << asNobody;
            // Expected of root as well, whom the mode bits alone would not stop from writing.
            row("a read-only file: read, not replaced") << Thing::ReadOnlyFile << R << true << true << "read-only file: " + unchanged << asNobody;
            row("a FIFO: never opened") << Thing::Fifo << N << true << true << "FIFO" << asNobody;
            row("a device node: left as it is") << Thing::Device << N << true << true << "character device 1,3" << asNobody;
            row("a directory") << Thing::Directory << N << true << true << "directory" << asNobody;
            row("a socket") << Thing::Socket << N << true << true << "socket" << asNobody;
            // An ordinary open for writing would follow the link and create "nowhere"; the link
            // must still lead to nothing afterwards.
            row("a dangling link: no file made at its end") << Thing::DanglingLink << SettingsPathKind::DanglingLink << true << true << "link to nothing" << asNobody;
            row("a link loop") << Thing::LinkLoop << SettingsPathKind::LinkLoop << true << true << "link loop" << asNobody;
            // Saving by renaming a new file over the path would turn the link into a regular file,
            // and the "link to" in front would then be missing.
            row("a link to a file: target updated, link kept") << Thing::LinkToFile << F << true << false << "link to file: " + agreedAndKept << asNobody;
            row("a link to a read-only file: not replaced") << Thing::LinkToReadOnlyFile << R << true << true << "link to read-only file: " + unchanged << asNobody;
            row("a link to a device node: left as it is") << Thing::LinkToDevice << N << true << true << "link to character device 1,3" << asNobody;
            row("a link to a FIFO: never opened") << Thing::LinkToFifo << N << true << true << "link to FIFO" << asNobody;
            // clang-format on
        }
    }

    void unusualSettingsPaths()
    {
        QFETCH(Thing, thing);
        QFETCH(SettingsPathKind, kind);
        QFETCH(bool, disclaimerAtStart);
        QFETCH(bool, disclaimerNextStart);
        QFETCH(QString, onDisk);
        QFETCH(bool, asNobody);
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString path = settingsPath(config);
        QVERIFY(QDir(config.path()).mkdir(QStringLiteral("Quillet")));
        if (!make(thing, path)) {
            // Only a refused permission for a device row is excused. Any other failure means the
            // row was not set up and must not pass unnoticed.
            if ((thing == Thing::Device || thing == Thing::LinkToDevice) && errno == EPERM) {
                QSKIP("making a device node takes root");
            }
            QFAIL("could not make what the row puts at the settings path");
        }

        const std::optional<Outcome> outcome = agreeOnceAs(asNobody, config.path(), path);
        if (!outcome) {
            QSKIP("could not run as an unprivileged user");
        }
        QCOMPARE(outcome->kind, kind);
        // Negated because the columns say whether the disclaimer is shown, while the outcome says
        // whether the flag was set.
        QCOMPARE(!outcome->agreedAtStart, disclaimerAtStart);
        QCOMPARE(!outcome->agreedNextStart, disclaimerNextStart);
        // Looks at the disk from the parent, after the child has ended, so what is described is
        // the final state.
        QCOMPARE(describe(path), onDisk);
    }

    // Each printer's offset is kept by its name, an instance's apart from its
    // printer's, beside what else the file keeps; none is (0, 0), and a
    // printer forgotten has none again.
    void printerOffsetsAreKeptByPrinter()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Puts another key in the file first; the check near the end makes sure that saving and
        // removing offsets left it alone.
        SettingsFirstStartFlag().set(true);
        QCOMPARE(SettingsPrinterOffsets().offset(QStringLiteral("Labels-PDF")), QPointF());
        QVERIFY(SettingsPrinterOffsets().setOffset(QStringLiteral("Labels-PDF"), QPointF(8.5039, -5.6693)));
        QVERIFY(SettingsPrinterOffsets().setOffset(QStringLiteral("Labels-PDF/draft"), QPointF(-1.5, 0)));
        QCOMPARE(SettingsPrinterOffsets().offset(QStringLiteral("Labels-PDF")), QPointF(8.5039, -5.6693));
        QCOMPARE(SettingsPrinterOffsets().offset(QStringLiteral("Labels-PDF/draft")), QPointF(-1.5, 0));
        QCOMPARE(SettingsPrinterOffsets().offset(QStringLiteral("Other")), QPointF());
        // An empty optional removes the entry, which is not the same as storing (0, 0): the file
        // is checked below for having no such key.
        QVERIFY(SettingsPrinterOffsets().setOffset(QStringLiteral("Labels-PDF"), std::nullopt));
        QCOMPARE(SettingsPrinterOffsets().offset(QStringLiteral("Labels-PDF")), QPointF());
        QCOMPARE(SettingsPrinterOffsets().offset(QStringLiteral("Labels-PDF/draft")), QPointF(-1.5, 0));
        QVERIFY(SettingsFirstStartFlag().isSet());
        // Reads the file directly, to pin down how it is laid out: a name with a slash goes under
        // instanceOffsets, as x and y with a space between.
        const QSettings file(settingsPath(config), QSettings::IniFormat);
        QVERIFY(!file.contains(QStringLiteral("printerOffsets/Labels-PDF")));
        QCOMPARE(file.value(QStringLiteral("instanceOffsets/Labels-PDF/draft")).toString(), QStringLiteral("-1.5 0"));
    }

    // What does not read as two numbers is no offset; a file that must not
    // be written keeps what it had, and says so.
    void printerOffsetsNotReadOrNotWritten()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QVERIFY(QDir(config.path()).mkdir(QStringLiteral("Quillet")));
        // Each bad entry fails in its own way: no numbers, too few, too many, a number that is not
        // finite, and a comma, which makes QSettings read a list instead of a string.
        QVERIFY(writeFile(settingsPath(config),
                          "[printerOffsets]\nwords=right down\none=1.5\nthree=1 2 3\ninfinite=inf 0\nlist=1, 2\n"
                          "kept=2 3\n",
                          true));
        for (const char* printer : {"words", "one", "three", "infinite", "list"}) {
            QCOMPARE(SettingsPrinterOffsets().offset(QString::fromLatin1(printer)), QPointF());
        }
        QCOMPARE(SettingsPrinterOffsets().offset(QStringLiteral("kept")), QPointF(2, 3));
        QVERIFY(!SettingsPrinterOffsets().setOffset(QStringLiteral("kept"), QPointF(4, 5)));
        // Forgetting an offset is a write too, so it has to be refused just like changing one.
        QVERIFY(!SettingsPrinterOffsets().setOffset(QStringLiteral("kept"), std::nullopt));
        QCOMPARE(SettingsPrinterOffsets().offset(QStringLiteral("kept")), QPointF(2, 3));
    }

    // Two windows share the sheet: each change is made on what the other
    // kept, and each hears of the other's within a second.
    void twoWindowsShareOneSheet()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        SettingsSheetStore first;
        SettingsSheetStore second;
        int firstHeard = 0;
        int secondHeard = 0;
        first.watch([&firstHeard] { ++firstHeard; });
        second.watch([&secondHeard] { ++secondHeard; });
        // Builds a change that marks one label in whatever text was kept, starting from nine zeros
        // if that is not nine characters long. use(8) turns "100000000" into "100000001", so a
        // change made on stale text would lose the other window's mark.
        const auto use = [](int label) {
            return [label](const QString& kept) {
                QString text = kept.size() == 9 ? kept : QStringLiteral("000000000");
                text[label] = QLatin1Char('1');
                return text;
            };
        };

        QCOMPARE(first.update({}, use(0)), QStringLiteral("100000000"));
        // Runs the event loop while it waits, so that notices can be delivered; a plain sleep
        // would not do that.
        QTRY_VERIFY_WITH_TIMEOUT(secondHeard > 0, 1000);
        QCOMPARE(second.load({}), QStringLiteral("100000000"));
        // Cleared so that notices counted before the second window's change do not satisfy the
        // wait below.
        firstHeard = 0;
        QCOMPARE(second.update({}, use(8)), QStringLiteral("100000001"));
        QTRY_VERIFY_WITH_TIMEOUT(firstHeard > 0, 1000);
        QCOMPARE(first.load({}), QStringLiteral("100000001"));

        // Still heard after the file was replaced by a save, and not after
        // the watch ends.
        firstHeard = 0;
        QVERIFY(second.update({}, use(4)));
        QTRY_VERIFY_WITH_TIMEOUT(firstHeard > 0, 1000);
        first.watch({});
        firstHeard = 0;
        QVERIFY(second.update({}, use(5)));
        // Silence has no event to wait for, so the loop runs for a fixed time in which a late
        // notice could still arrive.
        QTest::qWait(200);
        QCOMPARE(firstHeard, 0);
    }

    // Changes made at the same moment are made one after the other, so none
    // is lost.
    void changesAtOnceAreAllKept()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        std::vector<std::thread> windows;
        for (int label = 0; label < 9; ++label) {
            // `label` is captured by value, since the loop counter moves on while the threads run.
            // Each thread has its own store, so the changes must be kept apart between instances
            // and not merely within one.
            windows.emplace_back([label] {
                SettingsSheetStore store;
                store.update({}, [label](const QString& kept) {
                    QString text = kept.size() == 9 ? kept : QStringLiteral("000000000");
                    // Long enough for every other change to start meanwhile.
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    // Marks the text that was read before the pause. If the changes overlapped,
                    // several threads would start from the same text and the last save would wipe
                    // out the others' marks.
                    text[label] = QLatin1Char('1');
                    return text;
                });
            });
        }
        for (std::thread& window : windows) {
            // All threads must end before the result is read and the temporary folder goes away;
            // destroying a thread that was not joined would end the program.
            window.join();
        }
        QCOMPARE(SettingsSheetStore().load({}), QStringLiteral("111111111"));
    }

    // Each printer's tray holds a sheet of its own; the default printer's is
    // the one a settings file from before there were several keeps.
    void eachPrinterKeepsItsOwnSheet()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QVERIFY(QDir(config.path()).mkdir(QStringLiteral("Quillet")));
        QVERIFY(writeFile(settingsPath(config), "[General]\nsheet=110000000\n", false));
        SettingsSheetStore store;
        QCOMPARE(store.load({}), QStringLiteral("110000000"));
        // A printer without a sheet gets an empty text, not the default printer's sheet.
        QCOMPARE(store.load(QStringLiteral("Labels-B")), QString());

        // Ignores what was kept and puts in a fixed text, unlike the marking change in the window
        // tests. Keeping the bare pointer is enough because only string literals are passed.
        const auto set = [](const char* text) { return [text](const QString&) { return QString::fromLatin1(text); }; };
        QCOMPARE(store.update(QStringLiteral("Labels-B"), set("000000001")), QStringLiteral("000000001"));
        // The part after the slash makes this a separate tray: the loads below expect its sheet
        // and that of "Labels-B" to stay different.
        QCOMPARE(store.update(QStringLiteral("Labels-B/wide"), set("000000011")), QStringLiteral("000000011"));
        QCOMPARE(store.load({}), QStringLiteral("110000000"));
        QCOMPARE(store.load(QStringLiteral("Labels-B")), QStringLiteral("000000001"));
        QCOMPARE(store.load(QStringLiteral("Labels-B/wide")), QStringLiteral("000000011"));
        const QSettings file(settingsPath(config), QSettings::IniFormat);
        // The default printer's sheet must still be under the plain key, untouched by the two
        // updates for other printers.
        QCOMPARE(file.value(QStringLiteral("sheet")).toString(), QStringLiteral("110000000"));
    }

    // The printer Quillet prints on: none until one is chosen, and none again
    // once the default is.
    void printerChoiceIsKept()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QCOMPARE(SettingsPrinterChoice().printer(), QString());
        QVERIFY(SettingsPrinterChoice().choose(QStringLiteral("Labels-B/wide")));
        QCOMPARE(SettingsPrinterChoice().printer(), QStringLiteral("Labels-B/wide"));
        // An empty name stands for the default printer and clears the earlier choice, so the next
        // object reads no printer again.
        QVERIFY(SettingsPrinterChoice().choose({}));
        QCOMPARE(SettingsPrinterChoice().printer(), QString());
    }
};

// Starts a QCoreApplication without a GUI, so no display is needed, while the event loop the watch
// tests wait on is still there.
QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
