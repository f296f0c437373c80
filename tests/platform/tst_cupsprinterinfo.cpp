// The sheet's view of CUPS against a CUPS server of the test's own: the
// default printer's geometry from its PPD with the user's options on top,
// each reason nothing can be told, and the user's page offsets written to
// their lpoptions with every other option kept, or the file left as it was.

#include "platform/cupsprinterinfo.h"
#include "sheet/lineupplan.h"
#include "sheet/sheetlayout.h"
#include "tests/cups/privatecups.h"
#include "tests/cups/silentserver.h"
#include "tests/support/warnings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace quillet;
using namespace quillet::testing;

namespace {

const QString rawQueue = QStringLiteral("labels");
const QString pdfQueue = QStringLiteral("labels-pdf");

// The test PPD's pages (scripts/private-printer/text-to-pdf.ppd): the
// default Letter and an A4 with margins of its own.
const QSizeF letter(612, 792);
const QMarginsF letterMargins(18, 36, 18, 36);
const QSizeF a4(595.28, 841.89);
const QMarginsF a4Margins(20, 40, 20, 30);

using Options = QMap<QString, QString>;

QString lpoptionsPath() { return QDir::homePath() + QStringLiteral("/.cups/lpoptions"); }

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("(unreadable)");
}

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
            lines += line.section(QLatin1Char(' '), 1, 1);
        }
    }
    return lines;
}

bool near(QSizeF a, QSizeF b)
{
    return std::abs(a.width() - b.width()) < 0.05 && std::abs(a.height() - b.height()) < 0.05;
}

bool near(QMarginsF a, QMarginsF b)
{
    return std::abs(a.left() - b.left()) < 0.05 && std::abs(a.top() - b.top()) < 0.05
           && std::abs(a.right() - b.right()) < 0.05 && std::abs(a.bottom() - b.bottom()) < 0.05;
}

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
    Unprivileged()
    {
        if (::getuid() != 0) {
            usable_ = true;
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr || ::syscall(SYS_setresgid, nobody->pw_gid, nobody->pw_gid, 0) != 0) {
            return;
        }
        if (::syscall(SYS_setresuid, nobody->pw_uid, nobody->pw_uid, 0) != 0) {
            ::syscall(SYS_setresgid, 0, 0, 0);
            return;
        }
        switched_ = true;
        usable_ = true;
    }
    ~Unprivileged()
    {
        if (switched_) {
            ::syscall(SYS_setresuid, 0, 0, 0);
            ::syscall(SYS_setresgid, 0, 0, 0);
        }
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;
    bool usable() const { return usable_; }

private:
    bool usable_ = false;
    bool switched_ = false;
};

// No file of this process may grow past `bytes` while it lives, as on a
// full disk: a write past it fails (and raises no signal).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

enum class Setup { RawDefault, DefaultDeleted, EveryPrinterDeleted, LpoptionsDefaultGone, ServerDown };
enum class Fault { PrinterGone, ServerDown, ReadOnlyFile, UnreadableFile, DiskFull };

} // namespace

Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(quillet::Unknown)
Q_DECLARE_METATYPE(quillet::OptionsOutcome::Status)

class CupsPrinterInfoTest : public QObject {
    Q_OBJECT
private slots:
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

private:
    PrivateCups cups;
    CupsPrinterInfo info;
};

void CupsPrinterInfoTest::initTestCase()
{
    // Every test adds the queues again (init): one may have deleted them.
    QUILLET_START_PRIVATE_CUPS(cups);
    // The test's own home folder, never the user's.
    QVERIFY2(QDir::homePath().startsWith(QStringLiteral("/tmp/quillet-cups-")), qPrintable(QDir::homePath()));
}

void CupsPrinterInfoTest::init()
{
    failOnStrayWarnings();
    QUILLET_START_PRIVATE_CUPS(cups, .rawQueues = {rawQueue}, .pdfQueues = {pdfQueue}, .defaultQueue = pdfQueue);
}

// Whatever a test broke, the next one finds the server running with both
// queues and no lpoptions.
void CupsPrinterInfoTest::cleanup()
{
    QFile::remove(lpoptionsPath());
    QFile::setPermissions(QDir::homePath() + QStringLiteral("/.cups"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!cups.isRunning()) {
        cups.start();
    }
}

void CupsPrinterInfoTest::pdfQueueIsThePpdsLetter()
{
    const PrinterGeometry geometry = info.defaultGeometry();
    QVERIFY2(!geometry.unknown, qPrintable(describe(geometry)));
    QCOMPARE(geometry.printer, pdfQueue);
    QCOMPARE(geometry.paper, letter);
    QCOMPARE(geometry.margins, letterMargins);
    QCOMPARE(geometry.cpi, 10.0);
    QCOMPARE(geometry.lpi, 6.0);
    QVERIFY(geometry.wrap);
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
    QTest::newRow("page-top=18 a quarter inch below the edge")
        << QStringList{QStringLiteral("page-top=18")} << letter << QMarginsF(18, 18, 18, 36) << 10.0 << 6.0;
    QTest::newRow("page-left, cpi and lpi of the user's")
        << QStringList{QStringLiteral("page-left=36"), QStringLiteral("cpi=12"), QStringLiteral("lpi=8")} << letter
        << QMarginsF(36, 36, 18, 36) << 12.0 << 8.0;
    QTest::newRow("media=A4 with the A4 page's own margins")
        << QStringList{QStringLiteral("media=A4")} << a4 << a4Margins << 10.0 << 6.0;
    QTest::newRow("media by its PWG name")
        << QStringList{QStringLiteral("media=iso_a4_210x297mm")} << a4 << a4Margins << 10.0 << 6.0;
    QTest::newRow("media naming a tray too")
        << QStringList{QStringLiteral("media=A4,Tray1")} << a4 << a4Margins << 10.0 << 6.0;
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
    for (const QString& option : options) {
        arguments << QStringLiteral("-o") << option;
    }
    QVERIFY2(cups.command(QStringLiteral("lpoptions"), arguments), qPrintable(cups.error()));

    const PrinterGeometry geometry = info.defaultGeometry();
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
    case Setup::LpoptionsDefaultGone:
        QVERIFY2(cups.addRawQueue(gone), qPrintable(cups.error()));
        QVERIFY(cups.command(QStringLiteral("lpoptions"), {QStringLiteral("-d"), gone}));
        QVERIFY(remove(gone));
        break;
    case Setup::ServerDown: cups.stop(); break;
    }

    const PrinterGeometry geometry = info.defaultGeometry();
    QVERIFY2(geometry.unknown == unknown, qPrintable(describe(geometry)));
    QCOMPARE(geometry.printer, printer);
}

// A server that takes the connection and never answers: both calls give up
// after the timeout and say so, and the caller's event loop runs meanwhile.
void CupsPrinterInfoTest::silentServerIsToldWhileTheCallerGoesOn()
{
    const auto [listener, server] = listenSilently();
    QVERIFY(listener >= 0);
    const QByteArray privateServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", server);

    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticking.start(50);
    CupsPrinterInfo impatient(1000);
    QElapsedTimer clock;
    clock.start();
    const PrinterGeometry geometry = impatient.defaultGeometry();
    const OptionsOutcome saved = impatient.setPageOffsets(pdfQueue, 18, 18, std::nullopt);
    const qint64 took = clock.elapsed();
    qputenv("CUPS_SERVER", privateServer);
    ::close(listener);

    QVERIFY2(geometry.unknown == Unknown::ServerNotAnswering, qPrintable(describe(geometry)));
    QCOMPARE(saved.status, OptionsOutcome::Status::NoServer);
    QVERIFY(!QFile::exists(lpoptionsPath()));
    QVERIFY2(took < 10000, qPrintable(QString::number(took)));
    QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks))); // about 40 in two seconds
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
    QCOMPARE(info.defaultGeometry().margins, QMarginsF(36, 18, 12, 36));

    // Only the top one moved back: the left stays.
    outcome = info.setPageOffsets(pdfQueue, 36, std::nullopt, std::nullopt);
    QCOMPARE(outcome.status, OptionsOutcome::Status::Saved);
    QCOMPARE(info.defaultGeometry().margins, QMarginsF(36, 36, 18, 36));

    outcome = info.setPageOffsets(pdfQueue, std::nullopt, std::nullopt, std::nullopt);
    QCOMPARE(outcome.status, OptionsOutcome::Status::Saved);
    shown = shownOptions(pdfQueue);
    QVERIFY(!shown.contains(QStringLiteral("page-left")));
    QVERIFY(!shown.contains(QStringLiteral("page-top")));
    QVERIFY(!shown.contains(QStringLiteral("page-right")));
    QCOMPARE(info.defaultGeometry().margins, letterMargins);
}

void CupsPrinterInfoTest::savingKeepsEveryOtherOptionAndTheUsersDefault_data()
{
    QTest::addColumn<QByteArray>("lpoptions");
    QTest::addColumn<QByteArray>("lpdest");
    QTest::addColumn<QStringList>("defaults");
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
    QVERIFY(!raw.contains(QStringLiteral("page-top")));
    QCOMPARE(shownOptions(rawQueue + QStringLiteral("/narrow")).value(QStringLiteral("cpi")), QStringLiteral("17"));
    QCOMPARE(defaultLines(), defaults);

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
    QTest::newRow("a read-only file") << Fault::ReadOnlyFile << OptionsOutcome::Status::NotWritable
                                      << QStringLiteral("lpoptions: Permission denied");
    QTest::newRow("an unreadable file") << Fault::UnreadableFile << OptionsOutcome::Status::NotWritable
                                        << QStringLiteral("lpoptions: Permission denied");
    QTest::newRow("the disk full on the way") << Fault::DiskFull << OptionsOutcome::Status::NotWrittenInFull
                                              << QStringLiteral("lpoptions was not written in full; it is as it was "
                                                                "before.");
}

void CupsPrinterInfoTest::faultLeavesTheFileAsItWas()
{
    QFETCH(Fault, fault);
    QFETCH(OptionsOutcome::Status, status);
    QFETCH(QString, reason);
    const QByteArray before = "Dest labels-pdf cpi=12\n";
    QVERIFY(writeLpoptions(before));
    QString printer = pdfQueue;
    std::optional<FileSizeLimit> limit;
    switch (fault) {
    case Fault::PrinterGone: printer = QStringLiteral("gone"); break;
    case Fault::ServerDown: cups.stop(); break;
    case Fault::ReadOnlyFile:
    case Fault::UnreadableFile:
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
        outcome = info.setPageOffsets(printer, std::nullopt, 18, std::nullopt);
    }
    limit.reset();

    QCOMPARE(outcome.status, status);
    // The outcome names the file that failed; the sheet's model words it.
    QCOMPARE(outcome.file, reason.isEmpty() ? QString() : lpoptionsPath());
    const QString message = offsetsMessage(outcome);
    QVERIFY2(message.contains(reason), qPrintable(message));
    QFile::setPermissions(lpoptionsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(fileContent(lpoptionsPath()), before);
}

QTEST_GUILESS_MAIN(CupsPrinterInfoTest)
#include "tst_cupsprinterinfo.moc"
