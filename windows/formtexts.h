// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's fixed messages, composed line by line as the boxes show them.

#include <QString>

namespace quillet {

// The reminder of how to load the sheet, before anything is printed.
QString checklistText();

// The About box of this `version`.
QString aboutText(const QString& version);

} // namespace quillet
