// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A line of a window that tells something (a verdict, the printer, what Save
// will do) keeps its accessible name ("Fit", "Printer") and carries its whole
// text as its accessible description, so a screen reader reads the line in
// full and hears it change. A description breaks its lines with a line feed
// alone.

#include <QString>

class QLabel;

namespace quillet {

// Shows `text` in `line` and in its accessible description; a change is
// announced to accessibility clients.
void showReadOut(QLabel* line, const QString& text);

} // namespace quillet
