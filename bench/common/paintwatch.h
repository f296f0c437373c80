// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of a window share: waiting for a widget to be drawn,
// and timing a piece of work. Header only, for the benchmarks that link Qt's
// widgets (the common library itself links no Qt).

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <functional>

namespace quillet::bench {

// Tells when a widget has been painted. Not the widget's child: a watch on
// the stack may outlive the window it watches.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* watched) { watched->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Runs the event loop until `watch` has seen its widget painted; false when
// it was not within a minute.
inline bool runUntilPainted(const PaintWatch& watch)
{
    const QDeadlineTimer deadline(60000);
    while (!watch.painted) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

inline double milliseconds(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

} // namespace quillet::bench
