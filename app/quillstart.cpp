// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/formwait.h"
#include "platform/qtmessageboxes.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The launcher ends when its work is done, not when its window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    quillet::QtMessageBoxes boxes;
    quillet::FormWait formwait(boxes);
    boxes.setParent(&formwait);
    QObject::connect(&formwait, &quillet::FormWait::finished, &app,
                     [](bool started) { QApplication::exit(started ? 0 : 1); });
    formwait.show();
    return QApplication::exec();
}
