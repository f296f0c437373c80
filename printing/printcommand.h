// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/labelpage.h"
#include "printing/printer.h"

namespace quillet {

// Sends the page of `job` to `printer` as one job of its own.
PrintOutcome printLabel(Printer& printer, const LabelJob& job);

} // namespace quillet
