// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/formwait.h"

#include "look/appicon.h"
#include "look/form.h"
#include "platform/messagestyle.h"
#include "text/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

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

enum class SpawnStep { enterDirectory, execute };

struct SpawnResult {
    int error = 0; // errno, 0 once main runs
    SpawnStep step = SpawnStep::execute;
};

// Starts `program` with no arguments in `directory`, in a session of its own
// and with every signal at its default action and none blocked, as a
// program started from a desktop would be. posix_spawn() runs the child on
// a copy of nothing but the stack (vfork semantics), where fork() would copy
// the page tables of a whole Qt process before the exec threw them away; no
// shell is involved, so the path and the directory need no escaping.
//
// The child is not waited for: the launcher ends at once, and main is then
// the init process's (or a subreaper's) to collect.
SpawnResult spawnDetached(const QString& program, const QString& directory)
{
    const QByteArray path = QFile::encodeName(program);
    const QByteArray folder = QFile::encodeName(directory);
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    sigset_t all;
    sigset_t none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    char* const argv[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    SpawnResult result;
    result.error = posix_spawn(&pid, path.constData(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn() gives one errno for the change of directory and the exec
    // alike; a directory that cannot be entered tells which it was.
    if (result.error != 0 && ::access(folder.constData(), X_OK) != 0) {
        result.step = SpawnStep::enterDirectory;
    }
    return result;
}

// The account QProcess gives of the same failure, word for word, so that the
// message reads as it always has.
QString spawnErrorString(const SpawnResult& result)
{
    const QString call =
        result.step == SpawnStep::enterDirectory ? QStringLiteral("chdir: ") : QStringLiteral("execv: ");
    return call + qt_error_string(result.error);
}

} // namespace

StartOutcome startMain(const QString& directory)
{
    // Absolute, since the child enters `directory` before it starts the file.
    const QString program = QDir(directory).absoluteFilePath(QStringLiteral("main"));
    const SpawnResult spawned = spawnDetached(program, directory);
    if (spawned.error == 0) {
        return {true, program, 0, {}};
    }
    return {false, program, fileError(program), spawnErrorString(spawned)};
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
