// SPDX-License-Identifier: GPL-3.0-or-later
// How long a print server that never answers keeps the user waiting, from
// the answer Yes to the message that it does not answer, against the
// timeout the printer is given (5 seconds, as the program has it).
//
// The window Main over the real QuilletPrinter and CupsPrinter; the server is
// the tests' silent one (tests/cups/silentserver.h), a socket that takes the
// connection and is never read, a new one each round so that connections
// left in its queue never fill it. The window shows its boxes as the
// program does, real message boxes, each answered as soon as it is on the
// screen: the clock starts when the question's Yes is pressed and stops when
// the message that the server does not answer is on the screen. The goal:
// the message within 0.2 seconds of the timeout. Then, untimed for the user
// but timed from the same Yes, the print system's own wait: until the
// printer's thread lets go of the connection (the silent server sees it
// closed), which the window does not wait for but which holds the
// connection and the thread meanwhile.

#include "bench/common/benchmain.h"
#include "bench/common/stats.h"
#include "platform/cupsprinter.h"
#include "platform/qtmessageboxes.h"
#include "tests/cups/silentserver.h"
#include "tests/support/boxanswerer.h"
#include "tests/support/windowfixture.h"
#include "windows/mainwindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using quillet::bench::median;
using quillet::bench::percentile;

constexpr int timeoutMs = 5000;
} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int rounds = quillet::bench::countArgument(argc, argv, 1, 21);

    quillet::CupsPrinter printer(timeoutMs);
    quillet::QtMessageBoxes boxes;
    quillet::testing::WindowFixture fixture;
    quillet::Main& window = fixture.open(printer, boxes);
    boxes.setParent(&window);
    quillet::testing::BoxAnswerer answerer;
    window.show();
    window.ndisk->setText(QStringLiteral("SILENT"));

    std::vector<double> times;
    std::vector<double> letGo;
    for (int round = 0; round < rounds; ++round) {
        const quillet::testing::SilentServerInUse silent;
        if (!silent.listening()) {
            std::fprintf(stderr, "no socket to listen on\n");
            return 1;
        }
        answerer.reset();
        window.cmdprint->click();
        const QString& told = answerer.told;
        if (!told.startsWith(QStringLiteral("The print server does not answer"))) {
            std::fprintf(stderr, "not told that the server does not answer: %s\n", qPrintable(told));
            return 1;
        }
        times.push_back(answerer.toldAfterMs);
        if (!silent.waitUntilClientLetsGo(QDeadlineTimer(30000))) {
            std::fprintf(stderr, "the print system never let go of the connection\n");
            return 1;
        }
        letGo.push_back(static_cast<double>(answerer.sinceYes.nsecsElapsed()) / 1e6);
    }

    const double late = median(times) - timeoutMs;
    std::printf("Yes to \"does not answer\", timeout %d ms, %d rounds: median %.1f ms, p10 %.1f, p90 %.1f\n", timeoutMs,
                rounds, median(times), percentile(times, 0.1), percentile(times, 0.9));
    std::printf("ratio %.3f to the timeout, %+.0f ms (goal within 200 ms of it: %s)\n", median(times) / timeoutMs, late,
                late <= 200.0 ? "met" : "missed");
    std::printf("Yes to the connection let go: median %.1f ms, p10 %.1f, p90 %.1f (%+.0f ms past the timeout)\n",
                median(letGo), percentile(letGo, 0.1), percentile(letGo, 0.9), median(letGo) - timeoutMs);
    return 0;
}
