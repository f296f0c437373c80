// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the window's real message boxes as a user pressing at once would,
// for the tests and benchmarks that show them: each box is answered once it
// is on the screen and drawn (what drawing it keeps is counted too), a
// question with Yes and any other box with its default button, and its text
// noted. It looks while a box's own event loop runs, so a box is answered
// from inside the call that shows it. For the benchmarks that time from the
// question's Yes, the clock starts then, and the first box after Yes is noted
// with the time it took to come.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWindow>

namespace quillet::testing {

class BoxAnswerer final : public QObject {
public:
    BoxAnswerer()
    {
        look_.setInterval(1);
        connect(&look_, &QTimer::timeout, this, &BoxAnswerer::answerOpenBox);
        look_.start();
    }

    // Forgets every answer, for the next Print.
    void reset()
    {
        answered.clear();
        sinceYes.invalidate();
        told.clear();
        toldAfterMs = 0.0;
    }

    QStringList answered;   // every box's text since the last reset, in turn
    QElapsedTimer sinceYes; // valid once Yes was pressed
    QString told;           // the first box after Yes
    double toldAfterMs = 0.0;

private:
    void answerOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == last_ || box->defaultButton() == nullptr || box->windowHandle() == nullptr
            || !box->windowHandle()->isExposed()) {
            return;
        }
        last_ = box;
        answered.append(box->text());
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            sinceYes.start();
            yes->click();
            return;
        }
        if (sinceYes.isValid() && told.isEmpty()) {
            toldAfterMs = static_cast<double>(sinceYes.nsecsElapsed()) / 1e6;
            told = box->text();
        }
        box->defaultButton()->click();
    }

    QTimer look_;
    QPointer<QMessageBox> last_;
};

} // namespace quillet::testing
