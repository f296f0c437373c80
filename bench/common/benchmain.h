// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a window benchmark begins, before its application is made: offscreen
// unless the caller chose a platform, its lines written as they are printed
// (a run piped into a log shows its progress), and its counts read from the
// command line. Header only, as paintwatch.h.

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quillet::bench {

inline void startOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
}

// The count given as the program's argument `index`, at least 1; `fallback`
// when there is none.
inline int countArgument(int argc, char** argv, int index, int fallback)
{
    return argc > index ? std::max(1, std::atoi(argv[index])) : fallback;
}

} // namespace quillet::bench
