// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/quilletprinter.h"

namespace quillet {

QuilletPrinter::QuilletPrinter(PrinterChoice& choice, Printer& printer, PrinterInfo& info, PrinterOffsets& offsets)
    : choice_(choice)
    , printer_(printer)
    , info_(info)
    , offsets_(offsets)
{
}

// chosen_ starts out empty, which stands for the default printer, until this reads the kept
// choice.
void QuilletPrinter::load()
{
    chosen_ = choice_.printer();
    printer_.setDestination(chosen_);
    info_.setDestination(chosen_);
}

bool QuilletPrinter::choose(const QString& printer)
{
    // Kept first, so that another window started now finds it.
    const bool kept = choice_.choose(printer);
    // Choosing the printer already in use is kept again above, yet emits nothing. chosen_ is set
    // before changed(), so a slot that asks chosen() gets the new name.
    if (printer != chosen_) {
        chosen_ = printer;
        printer_.setDestination(chosen_);
        info_.setDestination(chosen_);
        emit changed();
    }
    return kept;
}

bool QuilletPrinter::fallBackFrom(const QString& printer)
{
    // With "office" chosen and reported gone, the choice is emptied. If the user picked "Labels-B"
    // meanwhile, the names differ and that choice stays.
    if (chosen_.isEmpty() || printer != chosen_) {
        return false;
    }
    choose({});
    return true;
}

PrintOutcome QuilletPrinter::print(const QString& title, const QByteArray& document)
{
    const PrintOutcome outcome = printer_.print(title, document);
    // The job is not sent again to the default printer; the outcome still names the printer that
    // was gone.
    if (outcome.status == PrintOutcome::Status::PrinterGone) {
        fallBackFrom(outcome.printer);
    }
    return outcome;
}

PrinterGeometry QuilletPrinter::geometry()
{
    const PrinterGeometry answer = info_.geometry();
    if (answer.unknown != Unknown::PrinterGone) {
        return linedUp(answer);
    }
    if (fallBackFrom(answer.printer)) {
        emit fellBack(answer.printer);
    }
    // Asked again for the printer chosen now: the default, or one chosen
    // while the print server was asked.
    return linedUp(info_.geometry());
}

PrinterGeometry QuilletPrinter::linedUp(PrinterGeometry answer)
{
    // The offset goes by the name in the answer, not by chosen_, which is empty while the default
    // printer is used.
    if (!answer.printer.isEmpty()) {
        answer.offset = offsets_.offset(answer.printer);
    }
    return answer;
}

} // namespace quillet
