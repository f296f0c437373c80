// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built Quillstart as a process, in a temporary current directory
// beside a stand-in main that records where and how it was started.

#include "tests/support/warnings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString quillstart = QStringLiteral(QUILLSTART_PATH);

// A main that appends its working directory, its argument count and its
// arguments, one a line, to started.log beside itself.
const QByteArray standInMain = R"(#!/bin/sh
{ pwd -P; echo "$#"; for argument in "$@"; do echo "$argument"; done; } >> "$(dirname "$0")/started.log"
)";

// The launcher's environment: the test's own, with a runtime folder of its
// own so that Qt has nothing to warn about, and a session bus address in it
// where no bus listens. On a window system Qt's accessibility bridge looks for
// the session bus; this way it finds none at once, instead of reaching the
// desktop session of whoever runs the tests, or having libdbus try to
// autolaunch a bus, whose failure leaks a buffer that LeakSanitizer reports
// at exit by aborting the launcher.
QProcessEnvironment launcherEnvironment(const QTemporaryDir& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=") + runtime.filePath(QStringLiteral("no-bus")));
    return environment;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QProcessEnvironment displayEnvironment(const QString& display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    return environment;
}

// What xdotool prints on `display`, one entry a line. A run that has not
// ended within a few seconds is stopped and counts as printing nothing.
QStringList xdotool(const QString& display, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(displayEnvironment(display));
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList windowsNamed(const QString& display, const QString& name)
{
    return xdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QLatin1Char('^') + name + QLatin1Char('$')});
}

// The window that has the keyboard focus, as a number like those search prints.
QString focusedWindow(const QString& display)
{
    return xdotool(display, {QStringLiteral("getwindowfocus"), QStringLiteral("-f")}).value(0);
}

// How a process that has ended ended, with what it wrote on standard error.
QString howItEnded(const QProcess& process, const QByteArray& errors)
{
    const QString status = process.exitStatus() == QProcess::NormalExit
                               ? QStringLiteral("exit code %1").arg(process.exitCode())
                               : QStringLiteral("crashed (%1)").arg(process.errorString());
    return status + QStringLiteral("; standard error:\n") + QString::fromLocal8Bit(errors);
}

} // namespace

class QuillstartTest : public QObject {
    Q_OBJECT
private slots:
    void init() { quillet::testing::failOnStrayWarnings(); }
    void startsMainFromCurrentDirectoryAndEnds_data();
    void startsMainFromCurrentDirectoryAndEnds();
    void withoutMainWaitsForTheBoxToBeAnswered();
};

void QuillstartTest::startsMainFromCurrentDirectoryAndEnds_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folder") << QStringLiteral("labels");
    QTest::newRow("space and single quote") << QStringLiteral("Jo's labels");
    QTest::newRow("double quotes and shell signs") << QStringLiteral("\"my\" labels; $HOME `x`");
}

void QuillstartTest::startsMainFromCurrentDirectoryAndEnds()
{
    QFETCH(QString, folder);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString directory = temporary.filePath(folder);
    QVERIFY(QDir().mkpath(directory));
    QFile main(directory + QStringLiteral("/main"));
    QVERIFY(main.open(QIODevice::WriteOnly));
    main.write(standInMain);
    main.close();
    QVERIFY(main.setPermissions(main.permissions() | QFileDevice::ExeOwner));

    // The launcher's own folder holds the real main; it must not be the one started.
    const QTemporaryDir runtime;
    QProcess launcher;
    launcher.setProcessEnvironment(launcherEnvironment(runtime));
    launcher.setWorkingDirectory(directory);
    launcher.start(quillstart, {});
    QVERIFY2(launcher.waitForStarted(), qPrintable(launcher.errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(launcher.state(), QProcess::NotRunning, 1000);
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 0);
    QCOMPARE(launcher.readAllStandardError(), QByteArray());

    // main outlives the launcher; once it has written, it ran once, in the
    // launcher's current directory, with no arguments.
    const QByteArray expected = QFileInfo(directory).canonicalFilePath().toLocal8Bit() + "\n0\n";
    QTRY_COMPARE(readAll(directory + QStringLiteral("/started.log")), expected);
}

void QuillstartTest::withoutMainWaitsForTheBoxToBeAnswered()
{
    // The box must be seen and answered from outside, which needs a window
    // system: a private X server, driven by xdotool.
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        QSKIP("needs Xvfb and xdotool");
    }
    QProcess server;
    // The server picks a free display and writes its number on standard
    // output. Each xdotool run is a client that comes and goes; without
    // -noreset the server resets whenever the last client leaves, and drops a
    // launcher that connects at that moment (Qt then aborts it).
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("800x600x24")});
    QVERIFY(server.waitForStarted());
    const auto stopServer = qScopeGuard([&server] {
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished();
        }
    });
    QTRY_VERIFY2_WITH_TIMEOUT(
        server.canReadLine(),
        qPrintable(QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(server.readAllStandardError())),
        10000);
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());

    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QTemporaryDir runtime;
    QProcess launcher;
    QProcessEnvironment environment = launcherEnvironment(runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    launcher.setProcessEnvironment(environment);
    launcher.setWorkingDirectory(directory.path());
    launcher.start(quillstart, {});
    QVERIFY2(launcher.waitForStarted(), qPrintable(launcher.errorString()));
    const auto stopLauncher = qScopeGuard([&launcher] {
        launcher.kill();
        launcher.waitForFinished();
    });

    // One search that waits for the box itself, so that each check here is
    // cheap and the timeout is time.
    QProcess search;
    search.setProcessEnvironment(displayEnvironment(display));
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--name"), QStringLiteral("^Quillstart$")});
    const auto stopSearch = qScopeGuard([&search] {
        search.kill();
        search.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(search.state() == QProcess::NotRunning || launcher.state() == QProcess::NotRunning, 20000);
    if (launcher.state() == QProcess::NotRunning) {
        QFAIL(qPrintable(QStringLiteral("the launcher ended before its box was answered: ")
                         + howItEnded(launcher, launcher.readAllStandardError())));
    }
    QVERIFY2(search.state() == QProcess::NotRunning, "no visible box named Quillstart within 20 s");
    const QString box = QString::fromLocal8Bit(search.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
    QVERIFY(!box.isEmpty());
    QCOMPARE(windowsNamed(display, QStringLiteral("Initializing Quillet")).size(), 1);

    // A key reaches the box only once it has the focus, which it takes a
    // moment after it is mapped; a key sent before then goes to the window
    // Qt last saw focused, the wait window that the box blocks, and is lost.
    QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(display), box, 5000);
    xdotool(display, {QStringLiteral("key"), QStringLiteral("--window"), box, QStringLiteral("Return")});
    QTRY_VERIFY2_WITH_TIMEOUT(launcher.state() == QProcess::NotRunning,
                              "the launcher still runs 5 s after Return was pressed in its box", 5000);
    const QByteArray errors = launcher.readAllStandardError();
    QVERIFY2(launcher.exitStatus() == QProcess::NormalExit && launcher.exitCode() == 1,
             qPrintable(QStringLiteral("expected exit code 1, got ") + howItEnded(launcher, errors)));
    QCOMPARE(errors, QByteArray());
}

QTEST_GUILESS_MAIN(QuillstartTest)
#include "tst_quillstart.moc"
