// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegularExpression>
#include <QTest>

namespace quillet::testing {

// Any Qt warning fails the test, except the offscreen platform's notice that
// it cannot pass size hints on to a window system it does not have.
inline void failOnStrayWarnings()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support propagateSizeHints).*")));
}

} // namespace quillet::testing
