// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/labelpage.h"
#include "printing/printer.h"

namespace quillet {

// Sends the page of `job` to `printer` as one job of its own.
PrintOutcome printLabel(Printer& printer, const LabelJob& job);

// Sends one page with the text of `job` at each of `places` (mergedPage())
// as one job, titled as a single label's.
PrintOutcome printLabels(Printer& printer, const LabelJob& job, const QList<LabelPlace>& places);

} // namespace quillet
