// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/jobpreview.h"

#include "sheet/sheetscene.h"
#include "windows/preview.h"
#include "windows/severalkeeper.h"

namespace quillet {

JobPreview::JobPreview(QWidget* window, QuilletPrinter& printer, const SheetTray& tray, const PrintFlow& flow,
                       const JobForm& form, const SeveralLabelsKeeper& several)
    : window_(window)
    , printer_(printer)
    , tray_(tray)
    , flow_(flow)
    , form_(form)
    , several_(several)
{
}

void JobPreview::open()
{
    if (preview_ == nullptr) {
        preview_ = new Preview(window_);
        connect(preview_, &Preview::printRequested, this, &JobPreview::checkPrint);
    }
    // The job is given before the window shows, so that its first layout
    // is of the lines it opens with, not of the empty scene it was built on.
    giveTheJob();
    preview_->show();
    preview_->activateWindow();
    // Asked anew each time it opens: the printer or its options may have
    // changed. The window goes on while the print server answers.
    preview_->setPrinterGeometry(printer_.geometry());
}

void JobPreview::follow()
{
    if (preview_ != nullptr && !preview_->isHidden()) {
        giveTheJob();
    }
}

void JobPreview::giveTheJob()
{
    preview_->setUsed(tray_.sheet());
    preview_->setPages(chosenPages(several_.labels(), form_.chosenLabel(), form_.labelJob()));
}

void JobPreview::askThePrinter()
{
    if (preview_ != nullptr && preview_->isVisible()) {
        preview_->setPrinterGeometry(printer_.geometry());
    }
}

void JobPreview::checkPrint()
{
    if (flow_.isSending() || askingForPreview_) {
        return;
    }
    // The Preview's Print prints what the Preview shows: the print server is
    // asked again first, and when Quillet's printer (or where it puts the
    // page) changed since, the Preview shows that instead, and nothing is
    // printed until Print is pressed again. The window goes on meanwhile, so
    // a second press waits for this one.
    askingForPreview_ = true;
    const PrinterGeometry now = printer_.geometry();
    askingForPreview_ = false;
    if (preview_ == nullptr) {
        return;
    }
    if (const std::optional<PrinterGeometry>& shown = preview_->scene().printer; !shown || *shown != now) {
        preview_->setPrinterGeometry(now);
        return;
    }
    emit printConfirmed();
}

} // namespace quillet
