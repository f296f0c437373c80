// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's view of CUPS against a CUPS server of the test's own: the
// default printer's geometry from its PPD with the user's options on top,
// each reason nothing can be told, and the user's page offsets written to
// their lpoptions with every other line kept byte for byte, or the file left
// as it was; an options file that is not a file told at once, and no call
// waiting past its deadline or the program's end.

#include "platform/cupsprinterinfo.h"
#include "platform/optionsfile.h"
#include "sheet/lineupplan.h"
#include "sheet/sheetlayout.h"
#include "tests/cups/privatecups.h"
#include "tests/cups/silentserver.h"
#include "tests/support/warnings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::testing;

namespace {

// This name is a prefix of the other queue's, "labels" against "labels-pdf", so a lookup in
// lpoptions that matched only the start of a name would mix up their lines.
const QString rawQueue = QStringLiteral("labels");
const QString pdfQueue = QStringLiteral("labels-pdf");

// The test PPD's pages (scripts/private-printer/text-to-pdf.ppd): the
// default Letter and an A4 with margins of its own.
const QSizeF letter(612, 792);
// QMarginsF takes left, top, right, bottom, in points here: 18 is a quarter inch at the left and
// right, 36 half an inch at the top and bottom.
const QMarginsF letterMargins(18, 36, 18, 36);
// 210 × 297 mm in points, rounded: 210 / 25.4 × 72 is 595.2756. A size worked out from millimetres
// differs from this in the third decimal, hence near() below.
const QSizeF a4(595.28, 841.89);
// Each margin differs from the Letter page's, so a geometry that paired one page's size with the
// other page's margins would fail.
const QMarginsF a4Margins(20, 40, 20, 30);

using Options = QMap<QString, QString>;

// Worked out at each call and not kept in a constant, because a constant would be set before
// initTestCase has started the private server and checked that the home folder is under
// /tmp/quillet-cups-.
QString lpoptionsPath() { return QDir::homePath() + QStringLiteral("/.cups/lpoptions"); }

// The server root's, which libcups reads before the user's.
QString serverLpoptionsPath() { return qEnvironmentVariable("CUPS_SERVERROOT") + QStringLiteral("/lpoptions"); }

// Whatever a test left at the path, a folder included.
void removeWhateverIsAt(const QString& path)
{
    // isDir() follows links, so a link to a folder would pass for one and the files at its far end
    // would be deleted. The isSymLink() test sends it to the other branch, which removes the link
    // alone.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
        QDir(path).removeRecursively();
    } else {
        // Unlinks the name itself, which also suits a FIFO, a link to /dev/null, a link loop and a
        // link to nothing. With nothing at the path it returns false, and cleanup() goes on.
        QFile::remove(path);
    }
}

// A file that cannot be opened yields a marker and not an empty array, so a comparison with
// expected bytes fails visibly and a missing file is not taken for an empty one.
QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(unreadable)");
}

// Replaces the whole file and makes its folder if needed. The file is closed on return, so the
// content is in place before the next lpoptions command or libcups call reads it.
bool writeLpoptions(const QByteArray& content)
{
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.cups"));
    QFile file(lpoptionsPath());
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The options `lpoptions -p` shows for a destination: the server's and the
// user's, as a job to it carries them.
Options shownOptions(const QString& destination)
{
    QProcess tool;
    tool.start(QStringLiteral("lpoptions"), {QStringLiteral("-p"), destination});
    tool.waitForFinished(30000);
    // A name, an equals sign, then either a quoted value or a run up to the next space or line
    // end. The quoted form comes first, or note='a b' would be cut to 'a at its space; as it is,
    // the value keeps its quotes. "cpi=12 page-top=18" gives cpi as 12 and page-top as 18.
    static const QRegularExpression option(QStringLiteral("([^ =]+)=('[^']*'|[^ \\n]*)"));
    Options options;
    for (const QRegularExpressionMatch& found : option.globalMatch(QString::fromUtf8(tool.readAllStandardOutput()))) {
        options.insert(found.captured(1), found.captured(2));
    }
    return options;
}

// The "Default" lines of the user's lpoptions file.
QStringList defaultLines()
{
    QStringList lines;
    for (const QString& line : QString::fromUtf8(fileContent(lpoptionsPath())).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Default "))) {
            // The second field alone: "Default labels/narrow cpi=17" gives "labels/narrow",
            // without the options behind it. One entry per such line, so a second default written
            // into the file would show up in the comparison.
            lines += line.section(QLatin1Char(' '), 1, 1);
        }
    }
    return lines;
}

// A twentieth of a point of slack, enough for a size converted from millimetres or rounded to two
// decimals, yet far below the whole points by which the expected papers and margins differ.
bool near(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) < 0.05 && std::abs(a.height() - b.height()) < 0.05;
}

bool near(QMarginsF a, QMarginsF b)
{
    return std::abs(a.left() - b.left()) < 0.05 && std::abs(a.top() - b.top()) < 0.05
           && std::abs(a.right() - b.right()) < 0.05 && std::abs(a.bottom() - b.bottom()) < 0.05;
}

// One line for a failure message, so that a failed check shows the whole geometry and not just the
// value that differed. The reason is printed as its enum number. arg() reads two-digit markers, so
// %10 is the tenth and not %1 with a zero behind it.
QString describe(const PrinterGeometry& geometry)
{
    return QStringLiteral("%1: %2 × %3, margins %4 %5 %6 %7, %8 cpi %9 lpi%10")
        .arg(geometry.printer)
        .arg(geometry.paper.width())
        .arg(geometry.paper.height())
        .arg(geometry.margins.left())
        .arg(geometry.margins.top())
        .arg(geometry.margins.right())
        .arg(geometry.margins.bottom())
        .arg(geometry.cpi)
        .arg(geometry.lpi)
        .arg(geometry.unknown ? QStringLiteral(" (unknown %1)").arg(static_cast<int>(*geometry.unknown)) : QString());
}

// Makes this thread, and the threads it starts, the nobody user while it
// lives, when the test runs as root: Linux keeps a thread's credentials of
// its own, a new thread copies its creator's, and the raw system calls
// (unlike the C library's) change only the calling thread's. The saved ids
// stay root's, to come back. As any other user it changes nothing.
class Unprivileged {
public:
    // usable() stays false on each early return but the first, so a caller can tell a switch that
    // failed from one that was not needed.
    Unprivileged()
    {
        // Any user but root is already held to the file's permissions, so there is nothing to
        // switch and nothing for the destructor to undo.
        if (::getuid() != 0) {
            usable_ = true;
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        // The group goes first: once the effective user is no longer root, the thread may not take
        // on a group it does not already hold. The third id, the saved one, stays 0, which is what
        // permits the way back.
        if (nobody == nullptr || ::syscall(SYS_setresgid, nobody->pw_gid, nobody->pw_gid, 0) != 0) {
            return;
        }
        // Without the user the group alone is no use, so the group is put back and the object
        // stays unusable. The thread is then as it was before, and switched_ remains false.
        if (::syscall(SYS_setresuid, nobody->pw_uid, nobody->pw_uid, 0) != 0) {
            ::syscall(SYS_setresgid, 0, 0, 0);
            return;
        }
        switched_ = true;
        usable_ = true;
    }
    ~Unprivileged()
    {
        // Undone in reverse, user before group. Setting the user to 0 is allowed because the saved
        // id was left at 0. Without a switch the thread's ids are left alone.
        if (switched_) {
            ::syscall(SYS_setresuid, 0, 0, 0);
            ::syscall(SYS_setresgid, 0, 0, 0);
        }
    }
    // A copy's destructor would give root back while the first object still counts on being
    // nobody, so neither copying nor assigning is allowed.
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    bool usable() const { return usable_; }

private:
    // True when the thread is held to file permissions, whether it was so from the start or was
    // switched here.
    bool usable_ = false;
    // True only after both ids were changed; it alone decides whether the destructor has anything
    // to restore.
    bool switched_ = false;
};

// No file of this process may grow past `bytes` while it lives, as on a
// full disk: a write past it fails (and raises no signal).
class FileSizeLimit {
public:
    // Only the soft limit is lowered and the hard one is passed on unchanged, since a process
    // without privileges may raise its soft limit again only as far as the hard one.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        // By default this signal ends the process. Ignored, the write fails with EFBIG instead,
        // whose text "File too large" is what the disk-full row expects in the message.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes before the signal's old handling comes back, so there is no moment in which a
    // long write could still raise a signal that ends the test.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limit and the signal handling found at the start, held for the destructor; both belong
    // to the whole process, so the worker threads of a call are under the limit too.
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

// The rows carry these values and the test bodies act on them, because Qt Test fills a whole table
// before init() runs for its first row. Trouble made in a _data function would come too early and
// would not be made again for each row.
enum class Setup { RawDefault, DefaultDeleted, EveryPrinterDeleted, LpoptionsDefaultGone, ServerDown };
enum class Fault { PrinterGone, ServerDown, ReadOnlyFile, UnreadableFile, DiskFull };
enum class Thing { Fifo, Directory, LinkToDevice, LinkLoop, DanglingLink };

// Makes `thing` at `path`, its folder first.
bool make(Thing thing, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    switch (thing) {
    // Opening a FIFO for reading waits until someone opens it for writing, and no one does here,
    // so a plain open of this path would hang.
    case Thing::Fifo: return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Thing::Directory: return QDir().mkdir(path);
    case Thing::LinkToDevice: return QFile::link(QStringLiteral("/dev/null"), path);
    // The link names itself as its target, so following it never arrives and the system gives up
    // with an error.
    case Thing::LinkLoop: return QFile::link(path, path);
    // The target's name is the path with ".nowhere" added; the test looks for that name afterwards
    // to prove that nothing was written through the link.
    case Thing::DanglingLink: return QFile::link(path + QStringLiteral(".nowhere"), path);
    }
    // Not reached with the enumerators above. There is no default case, so a compiler that checks
    // enum switches can point out a new Thing that has none.
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Thing)
Q_DECLARE_METATYPE(quillet::NodeKind)
Q_DECLARE_METATYPE(quillet::Unknown)
Q_DECLARE_METATYPE(quillet::OptionsOutcome::Status)

class CupsPrinterInfoTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these by name: initTestCase runs once, init and cleanup run around each row of
    // each test, and a slot ending in _data fills the table for its namesake.
    void initTestCase();
    void init();
    void cleanup();

    void pdfQueueIsThePpdsLetter();
    void userOptionsWin_data();
    void userOptionsWin();
    void cannotTellSaysWhy_data();
    void cannotTellSaysWhy();
    void silentServerIsToldWhileTheCallerGoesOn();
    void savedOffsetsMoveTheGeometryAndResetRemovesThem();
    void savingKeepsEveryOtherOptionAndTheUsersDefault_data();
    void savingKeepsEveryOtherOptionAndTheUsersDefault();
    void faultLeavesTheFileAsItWas_data();
    void faultLeavesTheFileAsItWas();
    void otherLinesSurviveSaveAndResetByteForByte();
    void defaultInstanceIsTheOneLinedUp();
    void optionsFileThatIsNotAFileIsToldAtOnce_data();
    void optionsFileThatIsNotAFileIsToldAtOnce();
    void quittingEndsAHangingCallAtOnce();
    void destinationsAreListedWithTheirPaper();
    void destinationSetIsTheOneTold();

private:
    // Declared before info, so it is constructed first and destroyed last: the server object
    // outlives the one that asks it.
    PrivateCups cups;
    // Shared by the tests that do not need a timeout of their own. A destination set in it
    // outlasts the test, as neither init() nor cleanup() clears it.
    CupsPrinterInfo info;
};

void CupsPrinterInfoTest::initTestCase()
{
    // Every test adds the queues again (init): one may have deleted them.
    QUILLET_START_PRIVATE_CUPS(cups);
    // The test's own home folder, never the user's.
    QVERIFY2(QDir::homePath().startsWith(QStringLiteral("/tmp/quillet-cups-")), qPrintable(QDir::homePath()));
}

// Runs before each row, not just each test: the row "no printer at all" deletes both queues and "a
// raw queue" moves the server's default, and the row that follows counts on finding labels-pdf as
// the default again.
void CupsPrinterInfoTest::init()
{
    failOnStrayWarnings();
    QUILLET_START_PRIVATE_CUPS(cups, .rawQueues = {rawQueue}, .pdfQueues = {pdfQueue}, .defaultQueue = pdfQueue);
}

// Whatever a test broke, the next one finds the server running with both
// queues and no lpoptions.
void CupsPrinterInfoTest::cleanup()
{
    // Deleting a name needs write permission on its folder, not on the file, so the read-only and
    // the unreadable lpoptions of the fault rows go as well.
    removeWhateverIsAt(lpoptionsPath());
    removeWhateverIsAt(serverLpoptionsPath());
    // Takes back the access for others that the permission rows give, so the folder is the owner's
    // alone again.
    QFile::setPermissions(QDir::homePath() + QStringLiteral("/.cups"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!cups.isRunning()) {
        cups.start();
    }
}

void CupsPrinterInfoTest::destinationsAreListedWithTheirPaper()
{
    const QString a4Queue = QStringLiteral("labels-a4");
    QVERIFY2(cups.addPdfQueueOn(a4Queue, QStringLiteral("A4")), qPrintable(cups.error()));
    // An instance is no queue of the server's: it exists only as a line in an options file, which
    // this command writes.
    QVERIFY(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-p"), a4Queue + QStringLiteral("/wide"),
                                                       QStringLiteral("-o"), QStringLiteral("cpi=12")}));
    const Destinations listed = info.destinations();
    QVERIFY(!listed.unknown);
    // Each as "name paper default".
    const auto find = [&listed](const QString& name) {
        const auto found = std::find_if(listed.list.begin(), listed.list.end(),
                                        [&name](const Destination& destination) { return destination.name == name; });
        return found == listed.list.end()
                   ? QStringLiteral("(not listed)")
                   : QStringLiteral("%1 %2 %3").arg(found->name, found->paper).arg(found->isDefault);
    };
    QCOMPARE(find(pdfQueue), pdfQueue + QStringLiteral(" Letter 1"));
    QCOMPARE(find(a4Queue), a4Queue + QStringLiteral(" A4 0"));
    // The instance sets only cpi, so its paper is that of its queue.
    QCOMPARE(find(a4Queue + QStringLiteral("/wide")), a4Queue + QStringLiteral("/wide A4 0"));
    // Only its presence is checked, not its paper or flag: the space after the name is enough to
    // tell the entry from "(not listed)".
    QVERIFY(find(rawQueue).startsWith(rawQueue + QLatin1Char(' ')));
    // init() does not name this queue, so each of the two tests that add it also deletes it.
    QVERIFY(cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), a4Queue}));

    cups.stop();
    QCOMPARE(info.destinations().unknown, Unknown::NoServer);
}

// Set, a queue or an instance is the one whose geometry is told; once gone,
// that it is gone; with none set, the default again.
void CupsPrinterInfoTest::destinationSetIsTheOneTold()
{
    const QString a4Queue = QStringLiteral("labels-a4");
    QVERIFY2(cups.addPdfQueueOn(a4Queue, QStringLiteral("A4")), qPrintable(cups.error()));
    QVERIFY(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-p"), a4Queue + QStringLiteral("/wide"),
                                                       QStringLiteral("-o"), QStringLiteral("cpi=12")}));
    info.setDestination(a4Queue + QStringLiteral("/wide"));
    const PrinterGeometry wide = info.geometry();
    QVERIFY2(!wide.unknown, qPrintable(describe(wide)));
    QCOMPARE(wide.printer, a4Queue + QStringLiteral("/wide"));
    // The queue takes Letter, the sheet's paper, which its jobs ask for.
    QCOMPARE(wide.paperName, QStringLiteral("Letter"));
    QCOMPARE(wide.paperOrigin.ownPaper, QStringLiteral("A4"));
    QCOMPARE(wide.cpi, 12.0);

    QVERIFY(cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), a4Queue}));
    const PrinterGeometry gone = info.geometry();
    QCOMPARE(gone.unknown, Unknown::PrinterGone);
    QCOMPARE(gone.printer, a4Queue + QStringLiteral("/wide"));

    info.setDestination({});
    QCOMPARE(info.geometry().printer, pdfQueue);
}

void CupsPrinterInfoTest::pdfQueueIsThePpdsLetter()
{
    const PrinterGeometry geometry = info.geometry();
    QVERIFY2(!geometry.unknown, qPrintable(describe(geometry)));
    QCOMPARE(geometry.printer, pdfQueue);
    QCOMPARE(geometry.paper, letter);
    QCOMPARE(geometry.margins, letterMargins);
    QCOMPARE(geometry.cpi, 10.0);
    QCOMPARE(geometry.lpi, 6.0);
    QVERIFY(geometry.wrap);
    // The sentence shows points as inches: 18 / 72 is 0.25 and 36 / 72 is 0.5.
    QCOMPARE(
        printerLine(geometry),
        QStringLiteral("labels-pdf · Letter · margins 0.25 in left, 0.5 in top · 10 characters, 6 lines per inch"));
}

void CupsPrinterInfoTest::userOptionsWin_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<double>("cpi");
    QTest::addColumn<double>("lpi");
    // Only the second margin changes, from the PPD's 36 to 18; left, right and bottom stay the
    // page's own.
    QTest::newRow("page-top=18 a quarter inch below the edge")
        << QStringList{QStringLiteral("page-top=18")} << letter << QMarginsF(18, 18, 18, 36) << 10.0 << 6.0;
    QTest::newRow("page-left, cpi and lpi of the user's")
        << QStringList{QStringLiteral("page-left=36"), QStringLiteral("cpi=12"), QStringLiteral("lpi=8")} << letter
        << QMarginsF(36, 36, 18, 36) << 12.0 << 8.0;
    QTest::newRow("media=A4 with the A4 page's own margins")
        << QStringList{QStringLiteral("media=A4")} << a4 << a4Margins << 10.0 << 6.0;
    QTest::newRow("media by its PWG name")
        << QStringList{QStringLiteral("media=iso_a4_210x297mm")} << a4 << a4Margins << 10.0 << 6.0;
    // The media option may hold several names with commas between them; the size has to be found
    // although "Tray1" is not one.
    QTest::newRow("media naming a tray too")
        << QStringList{QStringLiteral("media=A4,Tray1")} << a4 << a4Margins << 10.0 << 6.0;
    // Settles the order of the two steps: the paper is chosen first, with its margins 20, 40, 20,
    // 30, and the user's page-top then replaces the 40. The other way round, the A4 page's 40
    // would win.
    QTest::newRow("page-top over the A4 margin")
        << QStringList{QStringLiteral("media=A4"), QStringLiteral("page-top=18")} << a4 << QMarginsF(20, 18, 20, 30)
        << 10.0 << 6.0;
    QTest::newRow("a media the printer lacks leaves its Letter")
        << QStringList{QStringLiteral("media=Legal")} << letter << letterMargins << 10.0 << 6.0;
    QTest::newRow("a media of no known size leaves its Letter")
        << QStringList{QStringLiteral("media=Napkin")} << letter << letterMargins << 10.0 << 6.0;
}

void CupsPrinterInfoTest::userOptionsWin()
{
    QFETCH(QStringList, options);
    QFETCH(QSizeF, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(double, cpi);
    QFETCH(double, lpi);
    QStringList arguments{QStringLiteral("-p"), pdfQueue};
    // Each option gets its own -o, all in one command: the second row becomes -p labels-pdf -o
    // page-left=36 -o cpi=12 -o lpi=8.
    for (const QString& option : options) {
        arguments << QStringLiteral("-o") << option;
    }
    QVERIFY2(cups.command(QStringLiteral("lpoptions"), arguments), qPrintable(cups.error()));

    const PrinterGeometry geometry = info.geometry();
    QVERIFY2(!geometry.unknown, qPrintable(describe(geometry)));
    QVERIFY2(near(geometry.paper, paper), qPrintable(describe(geometry)));
    QVERIFY2(near(geometry.margins, margins), qPrintable(describe(geometry)));
    QCOMPARE(geometry.cpi, cpi);
    QCOMPARE(geometry.lpi, lpi);
}

void CupsPrinterInfoTest::cannotTellSaysWhy_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Unknown>("unknown");
    QTest::addColumn<QString>("printer");
    // The one row with a printer name: a raw queue is found and merely has no page description to
    // tell of, while in the other rows there is no printer to name.
    QTest::newRow("a raw queue") << Setup::RawDefault << Unknown::RawQueue << rawQueue;
    QTest::newRow("the default printer deleted") << Setup::DefaultDeleted << Unknown::NoDefaultPrinter << QString();
    QTest::newRow("no printer at all") << Setup::EveryPrinterDeleted << Unknown::NoPrinter << QString();
    QTest::newRow("lpoptions naming a deleted default")
        << Setup::LpoptionsDefaultGone << Unknown::NoDefaultPrinter << QString();
    QTest::newRow("no server running") << Setup::ServerDown << Unknown::NoServer << QString();
}

void CupsPrinterInfoTest::cannotTellSaysWhy()
{
    QFETCH(Setup, setup);
    QFETCH(Unknown, unknown);
    QFETCH(QString, printer);
    const auto remove = [this](const QString& queue) {
        return cups.command(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
    };
    const QString gone = QStringLiteral("gone");
    switch (setup) {
    case Setup::RawDefault: QVERIFY(cups.setDefault(rawQueue)); break;
    case Setup::DefaultDeleted: QVERIFY2(remove(pdfQueue), qPrintable(cups.error())); break;
    case Setup::EveryPrinterDeleted: QVERIFY2(remove(pdfQueue) && remove(rawQueue), qPrintable(cups.error())); break;
    // The order matters: lpoptions -d accepts only a destination that exists, so the queue is
    // added, made the user's default and then deleted, which leaves the Default line pointing at
    // nothing. The server's own default is still labels-pdf, yet the expected answer is that there
    // is no default, not that queue.
    case Setup::LpoptionsDefaultGone:
        QVERIFY2(cups.addRawQueue(gone), qPrintable(cups.error()));
        QVERIFY(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-d"), gone}));
        QVERIFY(remove(gone));
        break;
    case Setup::ServerDown: cups.stop(); break;
    }

    const PrinterGeometry geometry = info.geometry();
    QVERIFY2(geometry.unknown == unknown, qPrintable(describe(geometry)));
    QCOMPARE(geometry.printer, printer);
}

// A server that takes the connection and never answers: both calls give up
// after the timeout and say so, and the caller's event loop runs meanwhile.
void CupsPrinterInfoTest::silentServerIsToldWhileTheCallerGoesOn()
{
    const SilentServerInUse silent;
    QVERIFY(silent.listening());
    int ticks = 0;
    QTimer ticking;
    // A tick is delivered only when this thread's event loop runs, and nothing here runs it but
    // the calls under test, so the count shows whether they kept it going while they waited.
    connect(&ticking, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticking.start(50);
    CupsPrinterInfo impatient(1000);
    QElapsedTimer clock;
    clock.start();
    const PrinterGeometry geometry = impatient.geometry();
    const OptionsOutcome saved = impatient.setPageOffsets(pdfQueue, 18, 18, std::nullopt);
    const Destinations listed = impatient.destinations();
    const qint64 took = clock.elapsed();

    QVERIFY2(geometry.unknown == Unknown::ServerNotAnswering, qPrintable(describe(geometry)));
    QCOMPARE(listed.unknown, Unknown::ServerNotAnswering);
    QCOMPARE(saved.status, OptionsOutcome::Status::NoServer);
    // Nothing the print system said: no "The print system said: Success".
    QCOMPARE(saved.reason, QString());
    QVERIFY2(!offsetsMessage(saved).contains(QStringLiteral("said")), qPrintable(offsetsMessage(saved)));
    QVERIFY(!QFile::exists(lpoptionsPath()));
    // Three calls of about one second each, with room for a slow machine; the bound catches a call
    // that waits without end or for a much longer timeout.
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks))); // about 40 in two seconds, more in three
}

void CupsPrinterInfoTest::savedOffsetsMoveTheGeometryAndResetRemovesThem()
{
    OptionsOutcome outcome = info.setPageOffsets(pdfQueue, 36, 18, 12);
    QCOMPARE(outcome.status, OptionsOutcome::Status::Saved);
    QCOMPARE(outcome.printer, pdfQueue);
    Options shown = shownOptions(pdfQueue);
    QCOMPARE(shown.value(QStringLiteral("page-left")), QStringLiteral("36"));
    QCOMPARE(shown.value(QStringLiteral("page-top")), QStringLiteral("18"));
    QCOMPARE(shown.value(QStringLiteral("page-right")), QStringLiteral("12"));
    // The saved left, top and right replace the PPD's 18, 36 and 18; the bottom stays at 36, as no
    // offset is given for it.
    QCOMPARE(info.geometry().margins, QMarginsF(36, 18, 12, 36));

    // Only the top one moved back: the left stays.
    outcome = info.setPageOffsets(pdfQueue, 36, std::nullopt, std::nullopt);
    QCOMPARE(outcome.status, OptionsOutcome::Status::Saved);
    // A missing value removes the saved option and does not leave it as it was: the top goes from
    // 18 back to the PPD's 36 and the right from 12 back to 18. The left was passed again as 36,
    // and so it stays.
    QCOMPARE(info.geometry().margins, QMarginsF(36, 36, 18, 36));

    outcome = info.setPageOffsets(pdfQueue, std::nullopt, std::nullopt, std::nullopt);
    QCOMPARE(outcome.status, OptionsOutcome::Status::Saved);
    shown = shownOptions(pdfQueue);
    QVERIFY(!shown.contains(QStringLiteral("page-left")));
    QVERIFY(!shown.contains(QStringLiteral("page-top")));
    QVERIFY(!shown.contains(QStringLiteral("page-right")));
    QCOMPARE(info.geometry().margins, letterMargins);
}

void CupsPrinterInfoTest::savingKeepsEveryOtherOptionAndTheUsersDefault_data()
{
    QTest::addColumn<QByteArray>("lpoptions");
    QTest::addColumn<QByteArray>("lpdest");
    QTest::addColumn<QStringList>("defaults");
    // Three destinations whose names start alike: a queue, an instance of it, and the queue that
    // is saved to. Their cpi values tell a line that was kept from one that was merged with its
    // neighbour.
    const QByteArray options = "Dest labels cpi=12 wrap=false\n"
                               "Dest labels/narrow cpi=17\n"
                               "Dest labels-pdf cpi=12 media=Letter\n";
    // The lpoptions command would write the default that LPDEST names in as
    // the user's own.
    QTest::newRow("no default of the user's") << options << QByteArray() << QStringList();
    QTest::newRow("no default of the user's, LPDEST naming one") << options << rawQueue.toUtf8() << QStringList();
    QTest::newRow("the user's default, LPDEST naming another")
        << options + "Default labels\n"
        << pdfQueue.toUtf8() << QStringList{QStringLiteral("labels")};
}

void CupsPrinterInfoTest::savingKeepsEveryOtherOptionAndTheUsersDefault()
{
    QFETCH(QByteArray, lpoptions);
    QFETCH(QByteArray, lpdest);
    QFETCH(QStringList, defaults);
    QVERIFY(writeLpoptions(lpoptions));

    if (!lpdest.isEmpty()) {
        qputenv("LPDEST", lpdest);
    }
    const OptionsOutcome saved = info.setPageOffsets(pdfQueue, std::nullopt, 18, std::nullopt);
    // Cleared before the first check, because a failing check returns at once and would leave the
    // variable to the tests after it. The lpoptions commands below would inherit it too.
    qunsetenv("LPDEST");
    QCOMPARE(saved.status, OptionsOutcome::Status::Saved);
    Options pdf = shownOptions(pdfQueue);
    QCOMPARE(pdf.value(QStringLiteral("page-top")), QStringLiteral("18"));
    QVERIFY(!pdf.contains(QStringLiteral("page-left")));
    QCOMPARE(pdf.value(QStringLiteral("cpi")), QStringLiteral("12"));
    QCOMPARE(pdf.value(QStringLiteral("media")), QStringLiteral("Letter"));
    const Options raw = shownOptions(rawQueue);
    QCOMPARE(raw.value(QStringLiteral("cpi")), QStringLiteral("12"));
    QCOMPARE(raw.value(QStringLiteral("wrap")), QStringLiteral("false"));
    // The saved offset must not spill over to the queue whose name begins like the one saved to.
    QVERIFY(!raw.contains(QStringLiteral("page-top")));
    QCOMPARE(shownOptions(rawQueue + QStringLiteral("/narrow")).value(QStringLiteral("cpi")), QStringLiteral("17"));
    QCOMPARE(defaultLines(), defaults);

    // The reset rewrites the file a second time, so the other options and the default lines are
    // checked again after it.
    QCOMPARE(info.setPageOffsets(pdfQueue, std::nullopt, std::nullopt, std::nullopt).status,
             OptionsOutcome::Status::Saved);
    pdf = shownOptions(pdfQueue);
    QVERIFY(!pdf.contains(QStringLiteral("page-top")));
    QCOMPARE(pdf.value(QStringLiteral("cpi")), QStringLiteral("12"));
    QCOMPARE(pdf.value(QStringLiteral("media")), QStringLiteral("Letter"));
    QCOMPARE(defaultLines(), defaults);
}

void CupsPrinterInfoTest::faultLeavesTheFileAsItWas_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<OptionsOutcome::Status>("status");
    QTest::addColumn<QString>("reason");
    QTest::newRow("the printer gone") << Fault::PrinterGone << OptionsOutcome::Status::PrinterGone << QString();
    QTest::newRow("no server running") << Fault::ServerDown << OptionsOutcome::Status::NoServer << QString();
    QTest::newRow("a read-only file") << Fault::ReadOnlyFile << OptionsOutcome::Status::ReadOnly
                                      << QStringLiteral("lpoptions is read-only.");
    // Saving has to read the old lines first to keep them, so a file that cannot be read is
    // refused and not replaced by one holding the new option alone.
    QTest::newRow("an unreadable file") << Fault::UnreadableFile << OptionsOutcome::Status::NotWritable
                                        << QStringLiteral("lpoptions: Permission denied");
    QTest::newRow("the disk full on the way")
        << Fault::DiskFull << OptionsOutcome::Status::NotWritable << QStringLiteral("lpoptions: File too large");
}

void CupsPrinterInfoTest::faultLeavesTheFileAsItWas()
{
    QFETCH(Fault, fault);
    QFETCH(OptionsOutcome::Status, status);
    QFETCH(QString, reason);
    const QByteArray before = "Dest labels-pdf cpi=12\n";
    QVERIFY(writeLpoptions(before));
    QString printer = pdfQueue;
    // Optional, so that the limit starts only in the disk-full row, and only after the old file
    // has been written in full.
    std::optional<FileSizeLimit> limit;
    switch (fault) {
    case Fault::PrinterGone: printer = QStringLiteral("gone"); break;
    case Fault::ServerDown: cups.stop(); break;
    case Fault::ReadOnlyFile:
    case Fault::UnreadableFile:
        // Others get read and search rights on the folder so that the nobody user can reach the
        // file inside; the refusal then comes from the file's own permissions, which are set next.
        QVERIFY(QFile::setPermissions(QDir::homePath() + QStringLiteral("/.cups"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther));
        QVERIFY(QFile::setPermissions(lpoptionsPath(), fault == Fault::ReadOnlyFile
                                                           ? QFileDevice::ReadOwner | QFileDevice::ReadOther
                                                           : QFileDevice::WriteOwner));
        break;
    case Fault::DiskFull:
        // The new file, with page-top in it, is longer than the old.
        limit.emplace(static_cast<rlim_t>(before.size()));
        break;
    }

    OptionsOutcome outcome;
    {
        // A file its owner cannot write, root writes: as root, the saving
        // runs as nobody.
        std::optional<Unprivileged> unprivileged;
        if (fault == Fault::ReadOnlyFile || fault == Fault::UnreadableFile) {
            unprivileged.emplace();
            if (!unprivileged->usable()) {
                QSKIP("cannot run as the nobody user");
            }
        }
        // Made inside the block, so that root's ids are back before the checks: these change the
        // file's permissions and read it, which the nobody user could not do.
        outcome = info.setPageOffsets(printer, std::nullopt, 18, std::nullopt);
    }
    // Lifted before the checks, since the limit holds for every file of the process, a log the
    // test writes its results to included.
    limit.reset();

    QCOMPARE(outcome.status, status);
    // The outcome names the file that failed; the sheet's model words it.
    QCOMPARE(outcome.file, reason.isEmpty() ? QString() : lpoptionsPath());
    const QString message = offsetsMessage(outcome);
    // With an empty reason contains() is true of any message, so the rows without one check only
    // the status, the file name and the bytes.
    QVERIFY2(message.contains(reason), qPrintable(message));
    // The unreadable row leaves the file without read permission even for its owner; without this
    // step fileContent() would return its marker and not the bytes to compare.
    QFile::setPermissions(lpoptionsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(fileContent(lpoptionsPath()), before);
}

// Lines of printers the server does not list, comments, the Default line and
// odd spacing: Save changes the one destination's line, and Reset puts every
// byte back.
void CupsPrinterInfoTest::otherLinesSurviveSaveAndResetByteForByte()
{
    const QByteArray others = "# kept by hand\n"
                              "Dest office-laser   duplex=two-sided-long-edge\n"
                              "Default labels/narrow cpi=17\n"
                              "\n"
                              "Dest gone-since-last-year cpi=12 note='a b'\n";
    // The changed line sits between kept ones, and the last line has no line break: a writer that
    // put the destination's line at the end, or ended the file with a break, would fail the
    // comparison.
    const QByteArray before = others + "Dest labels-pdf cpi=12 media=Letter\n" + "# the end, no line break";
    QVERIFY(writeLpoptions(before));

    QCOMPARE(info.setPageOffsets(pdfQueue, 30, 20, 6).status, OptionsOutcome::Status::Saved);
    // The new options go behind those already on the line, in the order left, top, right, and the
    // line stays in its place.
    QCOMPARE(fileContent(lpoptionsPath()),
             others + "Dest labels-pdf cpi=12 media=Letter page-left=30 page-top=20 page-right=6\n"
                 + "# the end, no line break");
    QCOMPARE(shownOptions(pdfQueue).value(QStringLiteral("page-left")), QStringLiteral("30"));

    QCOMPARE(info.setPageOffsets(pdfQueue, std::nullopt, std::nullopt, std::nullopt).status,
             OptionsOutcome::Status::Saved);
    QCOMPARE(fileContent(lpoptionsPath()), before);
}

// An instance made the default is the printer lined up: its name, its line,
// and its margins read back.
void CupsPrinterInfoTest::defaultInstanceIsTheOneLinedUp()
{
    QVERIFY(writeLpoptions("Dest labels-pdf cpi=10\n"
                           "Default labels-pdf/mine cpi=12\n"));
    const QString instance = pdfQueue + QStringLiteral("/mine");
    const PrinterGeometry shown = info.geometry();
    QCOMPARE(shown.printer, instance);
    QCOMPARE(shown.cpi, 12.0);

    QCOMPARE(info.setPageOffsets(instance, 30, 20, 6).status, OptionsOutcome::Status::Saved);
    // The queue's line as it was; the instance's Default line, the one
    // libcups reads for it, carries the offsets.
    QCOMPARE(fileContent(lpoptionsPath()), QByteArray("Dest labels-pdf cpi=10\n"
                                                      "Default labels-pdf/mine cpi=12 page-left=30 page-top=20 "
                                                      "page-right=6\n"));

    const PrinterGeometry lined = info.geometry();
    QCOMPARE(lined.printer, instance);
    QCOMPARE(lined.margins, QMarginsF(30, 20, 6, 36));
}

void CupsPrinterInfoTest::optionsFileThatIsNotAFileIsToldAtOnce_data()
{
    QTest::addColumn<Thing>("thing");
    QTest::addColumn<bool>("serverRoot"); // the server root's file, else the user's
    QTest::addColumn<NodeKind>("what");
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("blocksReading");
    QTest::newRow("a FIFO at the user's file, which would block libcups")
        << Thing::Fifo << false << NodeKind::Fifo << QStringLiteral("a FIFO") << true;
    QTest::newRow("a FIFO at the server root's file")
        << Thing::Fifo << true << NodeKind::Fifo << QStringLiteral("a FIFO") << true;
    QTest::newRow("a directory at the user's file")
        << Thing::Directory << false << NodeKind::Directory << QStringLiteral("a directory") << true;
    QTest::newRow("a link to a device at the server root's file")
        << Thing::LinkToDevice << true << NodeKind::Device << QStringLiteral("a device") << true;
    QTest::newRow("a link loop at the user's file")
        << Thing::LinkLoop << false << NodeKind::LinkLoop << QStringLiteral("a loop of links") << true;
    // libcups reads a link to nothing as no options; only writing through it
    // is refused, so that no file is made at its far end.
    QTest::newRow("a link to nothing at the user's file: read as none, not written")
        << Thing::DanglingLink << false << NodeKind::DanglingLink << QStringLiteral("a link to nothing") << false;
}

void CupsPrinterInfoTest::optionsFileThatIsNotAFileIsToldAtOnce()
{
    QFETCH(Thing, thing);
    QFETCH(bool, serverRoot);
    QFETCH(NodeKind, what);
    QFETCH(QString, words);
    QFETCH(bool, blocksReading);
    const QString path = serverRoot ? serverLpoptionsPath() : lpoptionsPath();
    QVERIFY(make(thing, path));
    const NodeKind there = nodeKind(path);
    const QString told = QStringLiteral("our printer options file ") + path + QStringLiteral(" is ") + words
                         + QStringLiteral(", not a file. Quillet cannot read it; remove it or make it a file");

    // Long timeouts: only an answer that never reaches libcups comes at once.
    CupsPrinterInfo patient(60000);
    QElapsedTimer clock;
    clock.start();
    const PrinterGeometry geometry = patient.geometry();
    const Destinations listed = patient.destinations();
    const OptionsOutcome saved = patient.setPageOffsets(pdfQueue, 30, 20, 6);
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));

    if (blocksReading) {
        QCOMPARE(listed.unknown, Unknown::OptionsNotAFile);
        QCOMPARE(listed.optionsFile.path, path);
        QVERIFY2(geometry.unknown == Unknown::OptionsNotAFile, qPrintable(describe(geometry)));
        QCOMPARE(geometry.optionsFile.path, path);
        QCOMPARE(geometry.optionsFile.kind, what);
        SheetFit fit;
        fit.unknown = geometry.unknown;
        QVERIFY2(fitSentence(fit, geometry).contains(told), qPrintable(fitSentence(fit, geometry)));
        QVERIFY2(lineUpGuide(geometry).contains(told), qPrintable(lineUpGuide(geometry)));
    } else {
        QVERIFY2(!geometry.unknown, qPrintable(describe(geometry)));
    }
    QCOMPARE(saved.status, OptionsOutcome::Status::OptionsNotAFile);
    QCOMPARE(saved.file, path);
    QCOMPARE(saved.kind, what);
    QVERIFY2(offsetsMessage(saved).contains(told), qPrintable(offsetsMessage(saved)));
    // Nothing was changed, nor made at the far end of a link.
    QCOMPARE(nodeKind(path), there);
    QVERIFY(!QFile::exists(path + QStringLiteral(".nowhere")));
}

// Told to quit while a call waits on a server that never answers, with a
// timeout of a minute: the call returns within a second, the save having
// written nothing.
void CupsPrinterInfoTest::quittingEndsAHangingCallAtOnce()
{
    PrinterGeometry geometry;
    OptionsOutcome saved;
    // Starts below zero, so a time that was never measured fails the check for at least 0 and does
    // not pass for an instant return.
    qint64 geometryAfter = -1;
    qint64 saveAfter = -1;
    {
        const SilentServerInUse silent;
        QVERIFY(silent.listening());
        CupsPrinterInfo patient(60000);
        geometryAfter = msFromQuitToReturn([&] { geometry = patient.geometry(); });
        // The same object as before, so this also shows that a call ended by quitting leaves it
        // able to take the next one.
        saveAfter = msFromQuitToReturn([&] { saved = patient.setPageOffsets(pdfQueue, 30, 20, 6); });
    }
    QVERIFY2(geometryAfter >= 0 && geometryAfter < 1000, qPrintable(QString::number(geometryAfter)));
    QVERIFY2(geometry.unknown == Unknown::ServerNotAnswering, qPrintable(describe(geometry)));
    QVERIFY2(saveAfter >= 0 && saveAfter < 1000, qPrintable(QString::number(saveAfter)));
    QCOMPARE(saved.status, OptionsOutcome::Status::NoServer);
    QVERIFY(!QFile::exists(lpoptionsPath()));
}

// Runs the tests with a QCoreApplication, so no display is needed while the timers and the
// quitting still have an event loop. The .moc file is included below because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CupsPrinterInfoTest)
#include "tst_cupsprinterinfo.moc"
