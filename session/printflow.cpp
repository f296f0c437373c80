// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/printflow.h"

#include "printing/printcommand.h"
#include "sheet/alignmentpage.h"

namespace quillet {

PrintFlow::PrintFlow(QuilletPrinter& printer, SheetTray& tray, CatalogueKeeper& catalogue)
    : printer_(printer)
    , tray_(tray)
    , catalogue_(catalogue)
{
}

PrintFlow::Result PrintFlow::print(const LabelJob& job, const QList<Label>& labels)
{
    if (labels.isEmpty() || !tray_.mayPrintOn(labels)) {
        return {Step::Declined, std::nullopt};
    }
    if (job.diskName.isEmpty()) {
        return {Step::NoDiskName, std::nullopt};
    }
    const std::optional<PrintOutcome> outcome = send(
        [this, &job, &labels] {
            if (labels.size() == 1) {
                return printLabel(printer_, placedAt(job, labels.first().pagePlace()));
            }
            QList<LabelPlace> places;
            for (const Label label : labels) {
                places += label.pagePlace();
            }
            return printLabels(printer_, job, places);
        },
        Printed::Label);
    if (!outcome) {
        return {Step::Cancelled, std::nullopt};
    }
    if (!outcome->accepted()) {
        return {Step::NotTaken, std::nullopt};
    }
    // Each label of a pass is kept in the catalogue as printed on its own place.
    for (const Label label : labels) {
        catalogue_.printed(job, outcome->printer, label);
    }
    return {Step::Taken, tray_.printedOn(labels)};
}

PrintFlow::Step PrintFlow::printAlignmentPage(const PrinterGeometry& geometry)
{
    const std::optional<PrintOutcome> outcome =
        send([this, &geometry] { return quillet::printAlignmentPage(printer_, geometry); }, Printed::AlignmentPage);
    if (!outcome) {
        return Step::Cancelled;
    }
    return outcome->accepted() ? Step::Taken : Step::NotTaken;
}

void PrintFlow::cancel()
{
    if (sending_) {
        cancelled_ = true;
        printer_.cancel();
    }
}

std::optional<PrintOutcome> PrintFlow::send(const std::function<PrintOutcome()>& print, Printed what)
{
    // While the job is on its way the window goes on drawing and answering;
    // it is told, so that it cannot print again or clear the job meanwhile.
    sending_ = true;
    emit sendingChanged(true);
    const PrintOutcome outcome = print();
    sending_ = false;
    emit sendingChanged(false);
    if (cancelled_) {
        return std::nullopt;
    }
    emit sent(outcome, what);
    return outcome;
}

} // namespace quillet
