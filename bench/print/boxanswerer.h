// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Answers the window's real message boxes as a user pressing at once would,
// for the print benchmarks that time from the question's Yes: each box is
// answered as soon as it is on the screen, a question with Yes (the clock
// starts then) and any other box with its default button, the first of them
// after Yes noted with the time it took to come.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace quillet::bench {

class BoxAnswerer final : public QObject {
public:
    BoxAnswerer()
    {
        look_.setInterval(1);
        connect(&look_, &QTimer::timeout, this, &BoxAnswerer::answerOpenBox);
        look_.start();
    }

    // Forgets the last answer, for the next Print.
    void reset()
    {
        sinceYes.invalidate();
        told.clear();
        toldAfterMs = 0.0;
    }

    QElapsedTimer sinceYes; // valid once Yes was pressed
    QString told;           // the first box after Yes
    double toldAfterMs = 0.0;

private:
    void answerOpenBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box == last_ || box->windowHandle() == nullptr || !box->windowHandle()->isExposed()) {
            return;
        }
        last_ = box;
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

} // namespace quillet::bench
