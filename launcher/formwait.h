// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The launcher's wait window. It shows "Please Wait"; one tick of Timer later
// it starts main from the current directory (not the launcher's own folder),
// detached and without a shell, and then closes and reports finished(). When
// main cannot be started, a message box names the path and the reason first.
// startMain() does the starting on its own, so it can be tested without the
// window.

#include "platform/platform.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

namespace quillet {

// What became of starting main.
struct StartOutcome {
    bool started = false;
    QString program;      // the path that was started
    int fileError = 0;    // when not started: the errno that the file at that path shows, or 0
    QString processError; // when not started: the failing call and its reason, as QProcess words them
};

// Starts `directory`/main detached, with `directory` as its working directory
// and no arguments.
StartOutcome startMain(const QString& directory);

// The message the user is shown when main was not started.
QString startFailureMessage(const StartOutcome& outcome);

class FormWait final : public QWidget {
    Q_OBJECT
public:
    explicit FormWait(MessageBoxes& boxes, QWidget* parent = nullptr);

    void Timer_Timer();

signals:
    // The launcher's work is over: main was started, or the user has answered
    // the box that says why it was not.
    void finished(bool started);

private:
    MessageBoxes& boxes_;

    // Controls keep the form's names; tests and accessibility clients find them by objectName.
    QLabel* Label1 = nullptr;
    QTimer* Timer = nullptr;
};

} // namespace quillet
