#pragma once

#include "labelpage.h"
#include "platform.h"

namespace quillet {

// The name of the chosen label as the print question gives it: "TOP LEFT",
// "MIDDLE CENTER", "BOTTOM RIGHT" ... Empty for an offset that names no label.
QString labelName(int column, int line);

// Sends the page of `job` to `printer` as one job of its own.
PrintOutcome printLabel(Printer& printer, const LabelJob& job);

} // namespace quillet
