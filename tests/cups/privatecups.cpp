// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cups/privatecups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtCore/qtestsupport_core.h>
#include <algorithm>
#include <csignal>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quillet::testing {

namespace {

// Mode 0755, for the server's folder and the copied backend. The execute bits let the lp user
// enter the folder. On the backend, cupsd runs a program that the world may read and execute as
// its unprivileged user, and one without those bits as root.
constexpr QFileDevice::Permissions everyoneReads =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions everyoneWrites = everyoneReads | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// Used twice, and both must agree: as the file name of the backend under bin/backend and as the
// scheme of each test queue's device URI, because cupsd picks the backend by that scheme.
const QString backendScheme = QStringLiteral("quillet-jobs");

// Where a system keeps the server's own programs (filters, cups-exec ...).
const QStringList serverBins{QStringLiteral("/usr/lib/cups"), QStringLiteral("/usr/libexec/cups")};

// The one holding this system's programs, beside which the test backend is
// put.
QString systemServerBin()
{
    for (const QString& dir : serverBins) {
        if (QFileInfo::exists(dir + QStringLiteral("/daemon/cups-exec"))) {
            return dir;
        }
    }
    // Empty makes makeFolders() stop with an error before it creates anything.
    return {};
}

// The system's program `relative` of the server ("filter/texttopdf"),
// wherever the system keeps them; empty when it has none.
QString serverProgram(const QString& relative)
{
    for (const QString& dir : serverBins) {
        const QString program = dir + QLatin1Char('/') + relative;
        if (QFileInfo(program).isExecutable()) {
            return program;
        }
    }
    return {};
}

// The backend that reaches a printer by IPP, the one driverless queues use.
const QString ippBackend = QStringLiteral("backend/ipp");

// Looks in PATH first, then in the sbin folders, which an ordinary user's PATH often lacks and
// where cupsd and lpadmin are usually kept. Empty when neither has it.
QString findTool(const QString& name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) {
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    }
    return found;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// A file that cannot be opened and an empty one give the same empty result.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A configuration template of scripts/private-printer/ with the server's
// folder in place of @ROOT@.
QByteArray filledTemplate(const QString& path, const QString& root)
{
    QByteArray text = readFile(path);
    return text.replace("@ROOT@", root.toUtf8());
}

bool answers(const QString& socket)
{
    // A host name that starts with a slash is taken by CUPS as a local socket, so the port 0 has
    // no meaning here. The attempt is given 200 ms, and no request is sent: a connection is answer
    // enough.
    http_t* http =
        httpConnect2(socket.toUtf8().constData(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 200, nullptr);
    if (http == nullptr) {
        return false;
    }
    httpClose(http);
    return true;
}

// A TCP port no one listens on now, for a simulated printer: the one the
// system gives a socket bound to port 0. Another program may take it before
// the printer does; the printer then fails to start, which is told.
int freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the system to choose one, and the address is any local
    // one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    socklen_t length = sizeof address;
    int port = 0;
    // The socket API's own casts between its address types.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        // The port comes in network byte order: 8631 is stored as the bytes 21 B7, which a
        // little-endian machine would read as 46881 without ntohs. When a call above failed, the
        // result stays 0.
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

bool answersOn(int port)
{
    http_t* http = httpConnect2("127.0.0.1", port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 200, nullptr);
    if (http == nullptr) {
        return false;
    }
    httpClose(http);
    return true;
}

// A child of the test that dies with it, as the server does.
std::unique_ptr<QProcess> childProcess(const QString& log)
{
    // Returned not yet started, so that the caller can still set its environment. Both output
    // channels are appended to the one log, which lets several printers, or several starts of the
    // server, share a file that logTail() quotes.
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(log, QIODevice::Append);
    // Runs in the child between fork and exec; the setting outlasts the exec, so the program gets
    // SIGTERM when the thread that started it ends, even by a crash that skips the destructor.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    return process;
}

// Asks first, so that the program can shut down in order, and kills it only after 10 s. The second
// wait collects the killed process before its QProcess may be destroyed.
void end(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

// Asks the library's default server, which is the private one only after start() has set
// CUPS_SERVER. The null name and the 0 mean every queue and every user.
QList<QueuedJob> jobs(int which)
{
    cups_job_t* found = nullptr;
    // A server that cannot be asked gives -1: the loop is then skipped and the list is empty, the
    // same as for no jobs.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &found, nullptr, 0, which);
    QList<QueuedJob> list;
    for (int i = 0; i < count; ++i) {
        list.append({found[i].id, QString::fromUtf8(found[i].dest), QString::fromUtf8(found[i].title),
                     static_cast<int>(found[i].state)});
    }
    // The strings belong to the array freed here; the list holds its own QString copies by now.
    cupsFreeJobs(count, found);
    return list;
}

} // namespace

// Tells the first program missing, or nothing when the test can run. The server is needed by every
// test; the rest is looked for only when its flag is set.
QString missingPrograms(Needs needs)
{
    if (PrivateCups::cupsd().isEmpty()) {
        return QStringLiteral("cupsd is not installed (Debian: cups-daemon cups-client cups-filters)");
    }
    if (needs.testFlag(Need::TextFilter) && serverProgram(QStringLiteral("filter/texttopdf")).isEmpty()) {
        return QStringLiteral("the text filter is not installed (Debian: cups-filters)");
    }
    if (needs.testFlag(Need::PdfReader) && QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        return QStringLiteral("pdftotext is not installed (Debian: poppler-utils)");
    }
    if (needs.testFlag(Need::Driverless)
        && (findTool(QStringLiteral("ippeveprinter")).isEmpty() || serverProgram(ippBackend).isEmpty())) {
        return QStringLiteral("ippeveprinter or the ipp backend is not installed (Debian: cups-ipp-utils cups-daemon)");
    }
    // addDriverlessQueue() starts a private bus before any simulated printer, so this need covers
    // the bus program too.
    if (needs.testFlag(Need::Driverless) && findTool(QStringLiteral("dbus-daemon")).isEmpty()) {
        return QStringLiteral("dbus-daemon is not installed (Debian: dbus-daemon)");
    }
    if (needs.testFlag(Need::Rasteriser) && QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
        return QStringLiteral("pdftoppm is not installed (Debian: poppler-utils)");
    }
    return {};
}

// Runs pdftotext with its output on stdout and picks pages and words out of the text. `read` turns
// true only at the end, so a failed run is told apart from a PDF without words.
PrintedPdf printedWords(const QString& pdf)
{
    PrintedPdf printed;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        printed.error = QStringLiteral("pdftotext -bbox ") + pdf + QStringLiteral(" failed: ") + tool.errorString()
                        + QString::fromLocal8Bit(tool.readAllStandardError());
        return printed;
    }
    // One <page> element for each page, holding its <word> elements.
    static const QRegularExpression element(QStringLiteral(
        R"re(<page |<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    const QString boxes = QString::fromUtf8(tool.readAllStandardOutput());
    for (const QRegularExpressionMatch& found : element.globalMatch(boxes)) {
        // Only the <word> alternative fills the groups, so an empty first one means a <page> tag.
        // Words follow their page's tag, which makes the running count tell whose they are.
        if (found.captured(1).isEmpty()) {
            ++printed.pages;
            continue;
        }
        const QPointF topLeft(found.captured(1).toDouble(), found.captured(2).toDouble());
        const QPointF bottomRight(found.captured(3).toDouble(), found.captured(4).toDouble());
        QString text = found.captured(5);
        // The ampersand must come last: the text &lt; is written as &amp;lt; and undoing &amp;
        // first would leave &lt; for the next step to turn into <.
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // Pages count from 0 here: the first <page> raises the count to 1, and its words get page
        // 0.
        printed.words.append({printed.pages - 1, QRectF(topLeft, bottomRight), text});
    }
    printed.read = true;
    return printed;
}

PrivateCups::PrivateCups()
    // Under /tmp rather than the user's temporary folder: the server's
    // children run as the lp user when the tests run as root, and the socket
    // path must stay short.
    : root_(QStringLiteral("/tmp/quillet-cups-XXXXXX"))
{
}

PrivateCups::~PrivateCups()
{
    // The server first, so that no backend is left talking to a printer gone.
    stop();
    for (Simulated& printer : simulated_) {
        end(*printer.process);
    }
    // After the printers, which were given this bus's address.
    if (bus_) {
        end(*bus_);
    }
}

QString PrivateCups::cupsd() { return findTool(QStringLiteral("cupsd")); }

// Takes effect at the next start that launches a server, when the configuration is written anew; a
// server already running keeps what it read.
void PrivateCups::setDirectives(const QStringList& directives) { directives_ = directives; }

QString PrivateCups::path(const QString& relative) const { return root_.path() + QLatin1Char('/') + relative; }

QString PrivateCups::socketPath() const { return path(QStringLiteral("cups.sock")); }

QString PrivateCups::outFolder() const { return path(QStringLiteral("out")); }

// For job 12 and the suffix txt this is job-12.txt in the out folder.
QString PrivateCups::jobFile(int job, const QString& suffix) const
{
    return outFolder() + QStringLiteral("/job-%1.").arg(job) + suffix;
}

bool PrivateCups::waitForJobFile(int job, const QString& suffix, int timeoutMs) const
{
    const QString file = jobFile(job, suffix);
    return QTest::qWaitFor([&] { return QFile::exists(file); }, timeoutMs);
}

QByteArray PrivateCups::printedText(int job, int timeoutMs) const
{
    if (!waitForJobFile(job, QStringLiteral("txt"), timeoutMs)) {
        // A marker with the expected path rather than an empty result, so that a failed comparison
        // shows what was missing and a job file that is really empty stays distinct.
        return QByteArrayLiteral("(no job file) ") + jobFile(job).toUtf8();
    }
    return readFile(jobFile(job));
}

bool PrivateCups::makeFolders()
{
    const QString serverBin = systemServerBin();
    if (!root_.isValid() || serverBin.isEmpty()) {
        error_ = QStringLiteral("no temporary folder, or no CUPS programs folder");
        return false;
    }
    QDir dir(root_.path());
    // mkpath makes the parents too, so conf/ppd also gives conf. bin/backend has to be a real
    // folder, since the backends are put into it below.
    for (const char* sub : {"conf/ppd", "client", "home", "bin/backend", "spool/tmp", "cache", "state", "log", "out"}) {
        if (!dir.mkpath(QString::fromLatin1(sub))) {
            error_ = QStringLiteral("cannot make ") + path(QString::fromLatin1(sub));
            return false;
        }
    }
    // The lp user must reach the folders, and the backend, running as lp,
    // must write the job files.
    QFile::setPermissions(root_.path(), everyoneReads);
    QFile::setPermissions(outFolder(), everyoneWrites);

    // The server's programs folder: the system's own, with the test backend
    // and the one that reaches driverless printers as its only backends.
    for (const QFileInfo& entry : QDir(serverBin).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Linking this one as well would bring in all the system's backends, and its name is
        // already taken by the folder made above.
        if (entry.fileName() != QStringLiteral("backend")) {
            QFile::link(entry.absoluteFilePath(), path(QStringLiteral("bin/") + entry.fileName()));
        }
    }
    const QString backend = path(QStringLiteral("bin/backend/") + backendScheme);
    // Copied rather than linked, because setting permissions through a link would change the file
    // it points to.
    if (!QFile::copy(QStringLiteral(QUILLET_JOB_BACKEND), backend) || !QFile::setPermissions(backend, everyoneReads)) {
        error_ = QStringLiteral("cannot install the backend in ") + backend;
        return false;
    }
    const QString ipp = serverProgram(ippBackend);
    // Not an error when absent: only driverless queues need it, and missingPrograms() reports it
    // for them.
    if (!ipp.isEmpty()) {
        QFile::link(ipp, path(QStringLiteral("bin/") + ippBackend));
    }
    return true;
}

bool PrivateCups::writeConfiguration()
{
    const QByteArray files = filledTemplate(QStringLiteral(QUILLET_CUPS_FILES_CONF_IN), root_.path());
    QByteArray server = filledTemplate(QStringLiteral(QUILLET_CUPSD_CONF_IN), root_.path());
    for (const QString& line : directives_) {
        server += line.toUtf8() + '\n';
    }
    if (files.isEmpty() || server.isEmpty() || !writeFile(path(QStringLiteral("conf/cups-files.conf")), files)
        || !writeFile(path(QStringLiteral("conf/cupsd.conf")), server)) {
        error_ = QStringLiteral("cannot write the configuration in ") + path(QStringLiteral("conf"));
        return false;
    }
    return true;
}

// Harmless to call again while the server runs. The folders and the environment are set up once,
// the configuration is written at each launch, and success means that the socket answers, not
// merely that the process exists.
bool PrivateCups::start()
{
    if (isRunning()) {
        return true;
    }
    if (!prepared_) {
        if (!makeFolders()) {
            return false;
        }
        // Set before any other CUPS call of the process: the library keeps
        // the client folder it first sees.
        qputenv("CUPS_SERVER", socketPath().toUtf8());
        // These settings reach both the CUPS library in this process and the tools that command()
        // runs, which inherit them. The folder keeps the system's client.conf out, and the new
        // HOME keeps the user's own lpoptions out.
        qputenv("CUPS_SERVERROOT", path(QStringLiteral("client")).toUtf8());
        qputenv("HOME", path(QStringLiteral("home")).toUtf8());
        // Either variable would override the default queue that setDefault() gives the server.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        // Drops a server name set earlier in the process, so that the library turns to
        // CUPS_SERVER.
        cupsSetServer(nullptr);
        prepared_ = true;
    }
    if (!writeConfiguration()) {
        return false;
    }

    // A test that crashes takes its server with it.
    cupsd_ = childProcess(path(QStringLiteral("log/cupsd.out")));
    // With -f the server stays in the foreground, so this QProcess is the server itself and end()
    // can stop it; a server that went to the background would leave only its launcher here.
    cupsd_->start(cupsd(), {QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                            QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf"))});
    // About 0.2 s on a quiet machine; the deadline is for a loaded one.
    const QDeadlineTimer deadline(20000);
    while (cupsd_->state() != QProcess::NotRunning && !deadline.hasExpired()) {
        if (answers(socketPath())) {
            return true;
        }
        QThread::msleep(10);
    }
    error_ = QStringLiteral("cupsd did not start:\n") + logTail();
    // Also clears cupsd_, so that a later start() tries afresh.
    stop();
    return false;
}

// Stops at the first step that fails, with the server left running and error_ telling why. The
// default comes last because lpadmin accepts only a queue that exists.
bool PrivateCups::startWith(const CupsSetUp& setUp)
{
    if (!start()) {
        return false;
    }
    for (const QString& queue : setUp.rawQueues) {
        if (!addRawQueue(queue)) {
            return false;
        }
    }
    for (const QString& queue : setUp.pdfQueues) {
        if (!addPdfQueue(queue)) {
            return false;
        }
    }
    return setUp.defaultQueue.isEmpty() || setDefault(setUp.defaultQueue);
}

// The folders stay, and prepared_ with them, so start() can launch a server again in the same
// place.
void PrivateCups::stop()
{
    if (!cupsd_) {
        return;
    }
    end(*cupsd_);
    cupsd_.reset();
}

bool PrivateCups::isRunning() const { return cupsd_ && cupsd_->state() != QProcess::NotRunning; }

QString PrivateCups::logTail() const
{
    QString tail;
    for (const char* name : {"log/cupsd.out", "log/error_log", "log/printers.out"}) {
        QFile log(path(QString::fromLatin1(name)));
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray text = log.readAll();
            // At most the last 3000 bytes of each log; a shorter one is taken whole, and one that
            // cannot be opened is passed over.
            tail += QString::fromUtf8(text.right(3000));
        }
    }
    return tail;
}

// Needs the environment that start() sets, or lpadmin would talk to another server. Success is a
// normal exit with code 0 within 30 s.
bool PrivateCups::command(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    const QString tool = findTool(program);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // When the tool was not found its bare name is tried, so that the failure to start ends up in
    // error_ with the name in it.
    process.start(tool.isEmpty() ? program : tool, arguments);
    if (process.waitForStarted(10000)) {
        process.write(input);
        // Gives the program the end of its input; one that reads stdin to the end would otherwise
        // wait until the timeout.
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error_ = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: ")
                 + QString::fromUtf8(process.readAll()) + process.errorString() + QLatin1Char('\n') + logTail();
        return false;
    }
    return true;
}

bool PrivateCups::addQueue(const QString& name, const QStringList& driver)
{
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
    // would ask for encryption. The URI is the scheme, a colon and the out folder, which is how
    // the backend is told where to write.
    return command(QStringLiteral("lpadmin"),
                   QStringList{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                               backendScheme + QLatin1Char(':') + outFolder()}
                       + driver);
}

bool PrivateCups::addRawQueue(const QString& name)
{
    return addQueue(name, {QStringLiteral("-m"), QStringLiteral("raw")});
}

bool PrivateCups::addPdfQueue(const QString& name)
{
    return addQueue(name, {QStringLiteral("-P"), QStringLiteral(QUILLET_TEXT_TO_PDF_PPD)});
}

bool PrivateCups::addPdfQueueOn(const QString& name, const QString& paper)
{
    const QString ppd = path(QStringLiteral("papers-") + paper + QStringLiteral(".ppd"));
    QByteArray text = readFile(QStringLiteral(QUILLET_PAPERS_PPD_IN));
    // The paper is also in the file's name, so queues on different papers do not overwrite each
    // other's PPD.
    if (text.isEmpty() || !writeFile(ppd, text.replace("@PAPER@", paper.toUtf8()))) {
        error_ = QStringLiteral("cannot write ") + ppd;
        return false;
    }
    return addQueue(name, {QStringLiteral("-P"), ppd});
}

bool PrivateCups::setDefault(const QString& name)
{
    return command(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

bool PrivateCups::startBus()
{
    // One bus serves all the simulated printers.
    if (bus_ && bus_->state() != QProcess::NotRunning) {
        return true;
    }
    const QString socket = path(QStringLiteral("bus"));
    bus_ = childProcess(path(QStringLiteral("log/printers.out")));
    bus_->start(findTool(QStringLiteral("dbus-daemon")), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                          QStringLiteral("--address=unix:path=") + socket});
    // Ends on either outcome, so a daemon that exits at once does not cost the full 10 s; the
    // second test then tells which it was.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket) || bus_->state() == QProcess::NotRunning; }, 10000)
        || !QFileInfo::exists(socket)) {
        error_ = QStringLiteral("dbus-daemon did not start:\n") + logTail();
        return false;
    }
    return true;
}

bool PrivateCups::addDriverlessQueue(const QString& name, const QString& attributes)
{
    if (!startBus()) {
        return false;
    }
    // A spool for each queue, which lets received() list one printer's documents by reading one
    // folder.
    const QString spool = path(QStringLiteral("printers/") + name);
    if (!QDir().mkpath(spool)) {
        error_ = QStringLiteral("cannot make ") + spool;
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A private session bus stands in for the system bus, and only in the printer's environment,
    // not in the test's.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + path(QStringLiteral("bus")));
    // A port found free may be taken by another test's program before the
    // printer listens on it: then the printer ends at once, and another
    // port is tried.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int port = freePort();
        Simulated printer{name, spool, childProcess(path(QStringLiteral("log/printers.out")))};
        printer.process->setProcessEnvironment(environment);
        // -c /bin/true completes each job at once (its simulated printing
        // takes seconds); -k keeps the documents in the spool; -r off
        // registers nothing.
        printer.process->start(
            findTool(QStringLiteral("ippeveprinter")),
            {QStringLiteral("-a"), QStringLiteral(QUILLET_PRINTER_ATTRIBUTES) + QLatin1Char('/') + attributes,
             QStringLiteral("-c"), QStringLiteral("/bin/true"), QStringLiteral("-d"), spool, QStringLiteral("-k"),
             QStringLiteral("-p"), QString::number(port), QStringLiteral("-r"), QStringLiteral("off"), name});
        const bool up =
            QTest::qWaitFor([&] { return printer.process->state() == QProcess::NotRunning || answersOn(port); }, 20000);
        // An answer alone proves little, since it may come from another program that took the
        // port; the printer's own process must be alive as well.
        if (!up || printer.process->state() == QProcess::NotRunning) {
            error_ = QStringLiteral("ippeveprinter for %1 on port %2 did not start:\n").arg(name).arg(port) + logTail();
            end(*printer.process);
            continue;
        }
        // Kept before lpadmin runs, so that the destructor ends the printer even if adding the
        // queue fails. The everywhere model makes lpadmin ask the printer what it can do, so it
        // must be listening by now.
        simulated_.push_back(std::move(printer));
        return command(QStringLiteral("lpadmin"),
                       {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                        QStringLiteral("ipp://127.0.0.1:%1/ipp/print").arg(port), QStringLiteral("-m"),
                        QStringLiteral("everywhere")});
    }
    // Three ports failed; error_ describes the last.
    return false;
}

// Paths in job order; empty for a queue that has no simulated printer.
QStringList PrivateCups::received(const QString& name) const
{
    const auto printer = std::find_if(simulated_.cbegin(), simulated_.cend(),
                                      [&](const Simulated& simulated) { return simulated.queue == name; });
    QStringList documents;
    if (printer == simulated_.cend()) {
        return documents;
    }
    // ippeveprinter keeps job N's document as N-TITLE.EXT, and the output
    // of its print command beside it as N-TITLE.prn (empty for /bin/true).
    QDirIterator files(printer->spool, QDir::Files);
    while (files.hasNext()) {
        const QString file = files.next();
        if (!file.endsWith(QStringLiteral(".prn"))) {
            documents.append(file);
        }
    }
    // The number before the first hyphen: 10 for 10-label.pdf. Compared as numbers, because as
    // text 10 would sort before 2.
    const auto job = [](const QString& file) {
        return QFileInfo(file).fileName().section(QLatin1Char('-'), 0, 0).toInt();
    };
    std::sort(documents.begin(), documents.end(),
              [&job](const QString& a, const QString& b) { return job(a) < job(b); });
    return documents;
}

bool PrivateCups::waitForCompleted(int job, int timeoutMs) const
{
    int state = 0;
    const bool ended = QTest::qWaitFor(
        [&] {
            // All jobs, since a completed one is no longer among the active.
            const QList<QueuedJob> all = allJobs();
            const auto found =
                std::find_if(all.cbegin(), all.cend(), [job](const QueuedJob& queued) { return queued.id == job; });
            state = found == all.cend() ? 0 : found->state;
            // The IPP states rise from pending (3) through processing (5) to stopped (6), canceled
            // (7), aborted (8) and completed (9). Waiting ends at 6 or above, so a failed job is
            // told without using up the timeout; a job not listed counts as 0 and is waited for.
            return state >= IPP_JSTATE_STOPPED;
        },
        timeoutMs);
    return ended && state == IPP_JSTATE_COMPLETED;
}

QList<QueuedJob> PrivateCups::activeJobs() const { return jobs(CUPS_WHICHJOBS_ACTIVE); }

QList<QueuedJob> PrivateCups::allJobs() const { return jobs(CUPS_WHICHJOBS_ALL); }

} // namespace quillet::testing
