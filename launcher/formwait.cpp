#include "formwait.h"

#include "appicon.h"
#include "form.h"
#include "messagestyle.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <cerrno>

namespace quillet {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Why `program` could not be started, in the system's words. The file is
// looked at only after the start has failed, so what is reported is what was
// found then. QProcess's own account follows unless it only repeats the
// reason, and stands alone when the file explains nothing (a bad interpreter
// line, for one).
QString reasonNotStarted(const QString& program, const QString& processError)
{
    const QFileInfo file(program);
    int error = 0;
    QString detail;
    if (!file.exists()) {
        error = ENOENT;
    } else if (file.isDir()) {
        error = EISDIR;
    } else if (!file.isExecutable()) {
        error = EACCES;
        detail = QStringLiteral(": the file is not executable");
    }
    if (error == 0) {
        return processError;
    }
    const QString reason = qt_error_string(error);
    if (processError.contains(reason)) {
        return reason + detail;
    }
    return reason + detail + crlf + QStringLiteral("(") + processError + QStringLiteral(")");
}

} // namespace

StartOutcome startMain(const QString& directory)
{
    const QString program = QDir(directory).filePath(QStringLiteral("main"));
    // No shell is involved: the path and the directory are handed over as they
    // are, so spaces and quotes in them need no escaping.
    QProcess process;
    process.setProgram(program);
    process.setArguments({});
    process.setWorkingDirectory(directory);
    if (process.startDetached()) {
        return {true, {}};
    }
    return {false, QStringLiteral("Could not start ") + program + crlf + crlf
                       + reasonNotStarted(program, process.errorString()) + crlf + crlf
                       + QStringLiteral("Quillstart starts main from the current folder: start it from the "
                                        "folder that holds main.")};
}

FormWait::FormWait(MessageBoxes& boxes, QWidget* parent)
    : QWidget(parent)
    , boxes_(boxes)
{
    // Enabled as the window loads, first, so the tick counts from the load
    // and not from the end of building the window; the handler disables it
    // on its first tick.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &FormWait::Timer_Timer);
    Timer->start();

    setObjectName(QStringLiteral("formwait"));
    setWindowTitle(QStringLiteral("Initializing Quillet"));
    setWindowIcon(appIcon());
    // Only the caption: no minimize, maximize or close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    move(px(3684), px(3036));
    // The form's size is taken as the client area, so the label fits below the
    // caption that the window manager adds.
    setFixedSize(px(3312), px(684));

    Label1 = new QLabel(QStringLiteral("Please Wait"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(formFont(18));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(px(600), px(120), px(2052), px(432));
    // The label sizes itself to its caption, keeping its left and top.
    Label1->resize(Label1->sizeHint());
}

void FormWait::Timer_Timer()
{
    // Disabled first, so the tick runs once even when starting main, or the
    // box that says why it failed, takes longer than an interval.
    Timer->stop();
    const StartOutcome outcome = startMain(QDir::currentPath());
    if (!outcome.started) {
        boxes_.show(outcome.message, QStringLiteral("Quillstart"), StyleLauncherError);
    }
    close();
    emit finished(outcome.started);
}

} // namespace quillet
