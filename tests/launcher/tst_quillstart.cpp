// Runs the built Quillstart as a process, in a temporary current directory
// beside a stand-in main that records where and how it was started.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "warnings.h"

namespace {

const QString quillstart = QStringLiteral(QUILLSTART_PATH);

// A main that appends its working directory, its argument count and its
// arguments, one a line, to started.log beside itself.
const QByteArray standInMain = R"(#!/bin/sh
{ pwd -P; echo "$#"; for argument in "$@"; do echo "$argument"; done; } >> "$(dirname "$0")/started.log"
)";

// The launcher's environment: the test's own, with a runtime folder of its
// own so that Qt has nothing to warn about.
QProcessEnvironment launcherEnvironment(const QTemporaryDir& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Visible windows of an X display whose name is exactly `name`, as xdotool sees them.
QStringList windowsNamed(const QString& display, const QString& name)
{
    QProcess search;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    search.setProcessEnvironment(environment);
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                  QLatin1Char('^') + name + QLatin1Char('$')});
    search.waitForFinished();
    return QString::fromLocal8Bit(search.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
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
    // The server picks a free display and writes its number on standard output.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("800x600x24")});
    QVERIFY(server.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), 10000);
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine().trimmed());
    const auto stopServer = qScopeGuard([&server] {
        server.terminate();
        server.waitForFinished();
    });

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

    QStringList boxes;
    QTRY_VERIFY_WITH_TIMEOUT(!(boxes = windowsNamed(display, QStringLiteral("Quillstart"))).isEmpty(), 5000);
    QCOMPARE(launcher.state(), QProcess::Running);
    QCOMPARE(windowsNamed(display, QStringLiteral("Initializing Quillet")).size(), 1);

    QProcess answer;
    answer.setProcessEnvironment(environment);
    answer.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--window"), boxes.first(),
                                             QStringLiteral("Return")});
    QVERIFY(answer.waitForFinished());
    QTRY_COMPARE_WITH_TIMEOUT(launcher.state(), QProcess::NotRunning, 2000);
    QCOMPARE(launcher.exitStatus(), QProcess::NormalExit);
    QCOMPARE(launcher.exitCode(), 1);
    QCOMPARE(launcher.readAllStandardError(), QByteArray());
}

QTEST_GUILESS_MAIN(QuillstartTest)
#include "tst_quillstart.moc"
