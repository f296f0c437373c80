// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/formwait.h"

#include "look/appicon.h"
#include "look/form.h"
#include "platform/messagestyle.h"
#include "text/text.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <cerrno>

namespace quillet {

namespace {

// What the file at `program` shows about why it could not be started: the
// errno that fits what is found there, 0 when it explains nothing (a bad
// interpreter line, for one). It is looked at only after the start has
// failed, so what is reported is what was found then.
int fileError(const QString& program)
{
    const QFileInfo file(program);
    if (!file.exists()) {
        return ENOENT;
    }
    if (file.isDir()) {
        return EISDIR;
    }
    if (!file.isExecutable()) {
        return EACCES;
    }
    return 0;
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
        return {true, program, 0, {}};
    }
    return {false, program, fileError(program), process.errorString()};
}

QString startFailureMessage(const StartOutcome& outcome)
{
    // The system's reason first; QProcess's own account follows unless it only
    // repeats it, and stands alone when the file explains nothing.
    QString why = outcome.processError;
    if (outcome.fileError != 0) {
        const QString reason = qt_error_string(outcome.fileError);
        const QString detail = outcome.fileError == EACCES ? QStringLiteral(": the file is not executable") : QString();
        why = outcome.processError.contains(reason)
                  ? reason + detail
                  : reason + detail + crlf + QStringLiteral("(") + outcome.processError + QStringLiteral(")");
    }
    return QStringLiteral("Could not start ") + outcome.program + crlf + crlf + why + crlf + crlf
           + QStringLiteral("Quillstart starts main from the current folder: start it from the "
                            "folder that holds main.");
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
        boxes_.show(startFailureMessage(outcome), QStringLiteral("Quillstart"), StyleLauncherError);
    }
    close();
    emit finished(outcome.started);
}

} // namespace quillet
