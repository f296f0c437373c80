// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printcommand.h"

namespace quillet {

PrintOutcome printLabel(Printer& printer, const LabelJob& job)
{
    return printer.print(QStringLiteral("Quillet label ") + printable(job.diskName), labelDocument(labelPage(job)));
}

} // namespace quillet
