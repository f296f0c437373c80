// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printcommand.h"

namespace quillet {

namespace {

// The name goes through printable() as on the page, so a control character in it reaches the title
// as "?".
QString jobTitle(const LabelJob& job) { return QStringLiteral("Quillet label ") + printable(job.diskName); }

} // namespace

PrintOutcome printLabel(Printer& printer, const LabelJob& job)
{
    return printer.print(jobTitle(job), labelDocument(labelPage(job)));
}

PrintOutcome printLabels(Printer& printer, const LabelJob& job, const QList<LabelPlace>& places)
{
    // With no places this still calls print(), with an empty document.
    return printer.print(jobTitle(job), labelDocument(mergedPage(job, places)));
}

} // namespace quillet
