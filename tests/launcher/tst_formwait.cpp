// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/formwait.h"
#include "platform/messagestyle.h"
#include "platform/qtmessageboxes.h"
#include "tests/support/fakes.h"
#include "tests/support/warnings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <unistd.h>

using namespace quillet;

// Tests the waiting window and the start of main behind it. Some tests call startMain directly on
// a prepared folder; others let the window's timer do it and watch the box that reports a failure.
// The window looks for main in the current directory, so those tests change it, and it is
// process-wide state that each must hand back.
class FormWaitTest : public QObject {
    Q_OBJECT
private slots:
    void init() { testing::failOnStrayWarnings(); }
    // Runs after a failed test too. Otherwise the next one could start in a temporary folder that
    // has already been removed.
    void cleanup() { QDir::setCurrent(startDirectory_); }

    void windowShowsOnlyCaptionAndLabel();
    void mainStartedInItsDirectoryInASessionOfItsOwn();
    void mainNotStarted_data();
    void mainNotStarted();
    void tickWithoutMainShowsBoxOnceThenFinishes();
    void realBoxShowsMarkupInTheFolderNameAsItIs();

private:
    // Taken when the test object is made, before any test has changed directory.
    const QString startDirectory_ = QDir::currentPath();
};

void FormWaitTest::windowShowsOnlyCaptionAndLabel()
{
    testing::FakeBoxes boxes;
    FormWait formwait(boxes);
    QCOMPARE(formwait.objectName(), QStringLiteral("formwait"));
    QCOMPARE(formwait.windowTitle(), QStringLiteral("Initializing Quillet"));
    const Qt::WindowFlags flags = formwait.windowFlags();
    // With this hint Qt adds no title bar parts by itself, so only those named by other flags are
    // asked for.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    // The icon has a drawing for every size the desktop asks for.
    const QList<QSize> iconSizes{{16, 16}, {32, 32}, {48, 48}, {64, 64}};
    QCOMPARE(formwait.windowIcon().availableSizes(), iconSizes);
    QCOMPARE(formwait.size(), QSize(221, 46));

    auto* label = formwait.findChild<QLabel*>(QStringLiteral("Label1"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Please Wait"));
    QCOMPARE(label->font().pointSize(), 18);
    QVERIFY(label->font().bold());
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    // Sized to its caption, from the form's left and top, and whole inside the window.
    QCOMPARE(label->pos(), QPoint(40, 8));
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY(formwait.rect().contains(label->geometry()));

    auto* timer = formwait.findChild<QTimer*>(QStringLiteral("Timer"));
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 100);
    // The window is never shown here, so the timer has to run from construction on. No event loop
    // runs either, so no tick comes to start anything.
    QVERIFY(timer->isActive());
}

void FormWaitTest::mainStartedInItsDirectoryInASessionOfItsOwn()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // The space, quotes and dollar sign would be altered if the path went through a shell
    // unquoted.
    const QString directory = temporary.filePath(QStringLiteral("it's a \"folder\" $HOME"));
    QVERIFY(QDir().mkpath(directory));
    // The stand-in notes its folder, its argument count, its session (field 6
    // of its stat) and whether it ignores SIGPIPE (bit 13 of its ignored set).
    QFile main(directory + QStringLiteral("/main"));
    QVERIFY(main.open(QIODevice::WriteOnly));
    // Signal 13 is bit 12 counted from zero, so a mask of 0x1000 shifted right by 12 gives 1. The
    // notes go to a temporary name and are then renamed, so the log is complete as soon as it
    // exists. Both names are relative, so the log lands in the folder main was started in.
    main.write(R"(#!/bin/sh
count=$#
ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)
{ pwd -P; echo "$count"; cut -d' ' -f6 /proc/$$/stat; echo $(( (0x$ignored >> 12) & 1 )); } > started.tmp
mv started.tmp started.log
)");
    // Closed before the start, because Linux can refuse to execute a file that is still open for
    // writing.
    main.close();
    QVERIFY(main.setPermissions(main.permissions() | QFileDevice::ExeOwner));

    // What the launcher ignores, main need not.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // An ignored signal stays ignored across exec, so main would inherit this unless startMain
    // resets it. The old handler is put back before any check can leave the function.
    const StartOutcome outcome = startMain(directory);
    std::signal(SIGPIPE, previous);
    QVERIFY(outcome.started);
    QCOMPARE(outcome.program, directory + QStringLiteral("/main"));

    const QString log = directory + QStringLiteral("/started.log");
    // A successful start doesn't mean the script has got this far, so the log is waited for.
    QTRY_VERIFY(QFile::exists(log));
    QFile written(log);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().split('\n');
    // Four lines that each end in a newline split into five parts, the last one empty.
    QCOMPARE(lines.size(), 5);
    // pwd -P resolves symbolic links, so the expected path has to be canonical as well.
    QCOMPARE(lines.at(0), QFileInfo(directory).canonicalFilePath().toLocal8Bit());
    QCOMPARE(lines.at(1), QByteArray("0"));
    // Not in the launcher's session, so closing the terminal it was started
    // from does not end main.
    QVERIFY(lines.at(2).toLong() != long{getsid(0)});
    QCOMPARE(lines.at(3), QByteArray("0"));

    // A folder named relative to the current one is the same folder, though
    // main is started after the child has entered it.
    written.close();
    // A log left from the first start would satisfy the wait below at once.
    QVERIFY(QFile::remove(log));
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(temporary.path()));
    const StartOutcome relative = startMain(QDir(temporary.path()).relativeFilePath(directory));
    // Put back before the outcome is checked, so a failure there doesn't leave the directory
    // changed.
    QVERIFY(QDir::setCurrent(current));
    QVERIFY(relative.started);
    QTRY_VERIFY(QFile::exists(log));
}

// An empty setUp means that the folder exists with nothing in it. The reason is what the user's
// message must contain, the account what the start itself reported, and the two can differ.
void FormWaitTest::mainNotStarted_data()
{
    QTest::addColumn<QString>("setUp"); // what stands at <directory>/main
    QTest::addColumn<QString>("reason");
    // The failing call and the system's reason, worded as QProcess words them.
    QTest::addColumn<QString>("account");

    const QString cannotExecute = QStringLiteral("execv: ") + qt_error_string(EACCES);
    QTest::newRow("no main at all") << QString() << qt_error_string(ENOENT)
                                    << QStringLiteral("execv: ") + qt_error_string(ENOENT);
    QTest::newRow("main not executable") << QStringLiteral("file") << qt_error_string(EACCES) << cannotExecute;
    // execv refuses a directory with EACCES, the same as a file without execute permission. The
    // message has to tell them apart and say that it is a directory.
    QTest::newRow("main is a directory") << QStringLiteral("directory") << qt_error_string(EISDIR) << cannotExecute;
    // Fails one step earlier than the rows above, on entering the folder, so the account names
    // chdir and not execv.
    QTest::newRow("no such folder") << QStringLiteral("no folder") << qt_error_string(ENOENT)
                                    << QStringLiteral("chdir: ") + qt_error_string(ENOENT);
}

void FormWaitTest::mainNotStarted()
{
    QFETCH(QString, setUp);
    QFETCH(QString, reason);
    QFETCH(QString, account);

    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString directory = temporary.filePath(QStringLiteral("it's a \"folder\""));
    if (setUp != QLatin1String("no folder")) {
        QVERIFY(QDir().mkpath(directory));
    }
    const QString program = directory + QStringLiteral("/main");
    if (setUp == QLatin1String("file")) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // With no execute bit for anyone, execv refuses the file even to root.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    } else if (setUp == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(program));
    }

    const StartOutcome outcome = startMain(directory);
    QVERIFY(!outcome.started);
    QCOMPARE(outcome.processError, account);
    const QString message = startFailureMessage(outcome);
    // Only the path and the reason are required, so the wording around them may change.
    QVERIFY2(message.contains(program), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
}

void FormWaitTest::tickWithoutMainShowsBoxOnceThenFinishes()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // An empty folder as current directory makes the start on the first tick fail.
    QVERIFY(QDir::setCurrent(temporary.path()));

    testing::FakeBoxes boxes;
    FormWait formwait(boxes);
    auto* timer = formwait.findChild<QTimer*>(QStringLiteral("Timer"));
    QVERIFY(timer);
    // Both begin as the opposite of what is expected, so the checks below also fail if the hook
    // never runs.
    bool visibleWhileOpen = false;
    bool timerActiveWhileOpen = true;
    boxes.whileOpen = [&](const testing::ShownBox&) {
        visibleWhileOpen = formwait.isVisible();
        timerActiveWhileOpen = timer->isActive();
    };
    QSignalSpy finished(&formwait, &FormWait::finished);
    formwait.show();

    QTRY_COMPARE(finished.count(), 1);
    // The signal's argument tells whether main was started, so it is false here.
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.first().style, int(StyleLauncherError));
    QVERIFY(boxes.shown.first().text.contains(QDir::currentPath() + QStringLiteral("/main")));
    // The box is shown over the wait window, with the timer already off, so
    // a slow answer cannot bring a second tick.
    QVERIFY(visibleWhileOpen);
    QVERIFY(!timerActiveWhileOpen);
    // By the time finished has been emitted, the window must be hidden as well.
    QVERIFY(!formwait.isVisible());
}

void FormWaitTest::realBoxShowsMarkupInTheFolderNameAsItIs()
{
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    // As rich text this name would lose its tags and show &lt; as a plain less-than sign, so the
    // user would read a folder that doesn't exist.
    const QString directory = temporary.filePath(QStringLiteral("x<b>BOLD<i>y&lt;z"));
    QVERIFY(QDir().mkpath(directory));
    QVERIFY(QDir::setCurrent(directory));

    QtMessageBoxes boxes;
    FormWait formwait(boxes);
    boxes.setParent(&formwait);
    // The box comes up on the tick; once it does, it is read and answered.
    QString text;
    // Starts as something other than the expected PlainText, so a box without a readable label
    // fails the test.
    Qt::TextFormat format = Qt::AutoText;
    // The modal box holds up the window's own tick until it is answered. This timer still fires in
    // the box's event loop and answers it from there.
    QTimer watch;
    watch.setInterval(10);
    connect(&watch, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Nothing modal is up yet, or it is no message box; the next tick looks again.
        if (box == nullptr) {
            return;
        }
        // Stopped before the click, so that the box is read and answered once.
        watch.stop();
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            // A message box can also hold a label for its icon, which has no text and must not
            // replace the message.
            if (!label->text().isEmpty()) {
                text = label->text();
                format = label->textFormat();
            }
        }
        // Needs a box with a default button. The click closes it, which lets the window go on to
        // emit finished.
        box->defaultButton()->click();
    });
    watch.start();
    QSignalSpy finished(&formwait, &FormWait::finished);
    formwait.show();

    QTRY_COMPARE(finished.count(), 1);
    QVERIFY2(text.contains(QDir::currentPath() + QStringLiteral("/main")), qPrintable(text));
    // The entity must still be spelled out, neither decoded nor escaped a second time.
    QVERIFY(text.contains(QStringLiteral("x<b>BOLD<i>y&lt;z/main")));
    QCOMPARE(format, Qt::PlainText);
}

// The windows and the message box are widgets, so the tests need a full QApplication.
QTEST_MAIN(FormWaitTest)
#include "tst_formwait.moc"
