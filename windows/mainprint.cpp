// SPDX-License-Identifier: GPL-3.0-or-later
// What the window Main does to print: Print itself, Several Labels, and the
// Sheet menu's Preview, alignment page and Line Up, each on Quillet's printer
// (printer_, whose geometry has the printer's own offset in it). What a print
// does once asked for is the session's PrintFlow (flow_); this file asks,
// words what it comes to, and shows the other windows. The rest of what Main
// does is in mainwindow.cpp.

#include "platform/messagestyle.h"
#include "sheet/sheetscene.h"
#include "windows/formtexts.h"
#include "windows/lineup.h"
#include "windows/mainwindow.h"
#include "windows/preview.h"
#include "windows/severallabels.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace quillet {

void Main::mnupreview_Click()
{
    if (preview_ == nullptr) {
        preview_ = new Preview(this);
        connect(preview_, &Preview::printRequested, this, &Main::previewprint_Click);
    }
    // The job is given before the window shows, so that its first layout
    // is of the lines it opens with, not of the empty scene it was built on.
    givePreviewTheJob();
    preview_->show();
    preview_->activateWindow();
    // Asked anew each time it opens: the printer or its options may have
    // changed. The window goes on while the print server answers.
    preview_->setPrinterGeometry(printer_.geometry());
}

void Main::updatePreview()
{
    if (preview_ != nullptr && !preview_->isHidden()) {
        givePreviewTheJob();
    }
}

void Main::givePreviewTheJob()
{
    preview_->setUsed(tray_.sheet());
    preview_->setPages(
        chosenPages(several_ != nullptr ? several_->labels() : QList<Label>{}, chosenLabel(), labelJob()));
}

void Main::askPreviewThePrinter()
{
    if (preview_ != nullptr && preview_->isVisible()) {
        preview_->setPrinterGeometry(printer_.geometry());
    }
}

void Main::previewprint_Click()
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
    if (several_ != nullptr) {
        severalprint_Click(several_->labels());
    } else {
        cmdprint_Click();
    }
}

bool Main::confirmPrint(const QString& question)
{
    msgtext = checklistText();
    showmsg();
    return platform_.boxes.show(question, QStringLiteral("Comfirmation"), StyleConfirmPrint) != AnswerNo;
}

bool Main::tell(const PrintFlow::Result& result)
{
    if (result.step == PrintFlow::Step::NoDiskName) {
        msgtext = QStringLiteral("You MUST entrer an name");
        showmsg();
    }
    if (result.next) {
        chooseLabel(*result.next);
    }
    return result.step == PrintFlow::Step::Taken;
}

void Main::cmdprint_Click()
{
    // Print is out of reach while a job is on its way, but the Preview's
    // Print and the menu could still come here then.
    if (flow_.isSending()) {
        return;
    }
    const std::optional<Label> onPage = Label::atPage(colpos, linepos);
    if (confirmPrint(QStringLiteral("You are about to print on the ") + (onPage ? onPage->questionName() : QString())
                     + QStringLiteral(" label"))) {
        tell(flow_.print(labelJob(), {chosenLabel()}));
    }
}

void Main::severalprint_Click(const QList<Label>& labels)
{
    // As Print asks and refuses, in the same order, once for all of them.
    if (flow_.isSending() || labels.isEmpty() || !confirmPrint(severalQuestion(labels))) {
        return;
    }
    // Every one of them is used now, and the window has done its work.
    if (tell(flow_.print(labelJob(), labels)) && several_ != nullptr) {
        several_->accept();
    }
}

void Main::flow_Sending(bool sending)
{
    // While the job is on its way the window goes on drawing and answering,
    // but cannot print again or clear the job.
    cmdreset->setHidden(sending);
    cmdprint->setEnabled(!sending);
    mnualign->setEnabled(!sending);
}

void Main::flow_Sent(const PrintOutcome& outcome, Printed what)
{
    if (const QString message = printMessage(outcome, what); !message.isEmpty()) {
        msgtext = message;
        showmsg();
    }
}

void Main::mnualign_Click()
{
    if (flow_.isSending()) {
        return;
    }
    // The page says where each mark should sit on the printer as it is now,
    // so the print server is asked first; meanwhile the page cannot be asked
    // for again.
    mnualign->setEnabled(false);
    const PrinterGeometry geometry = printer_.geometry();
    mnualign->setEnabled(true);
    msgtext = checklistText();
    showmsg();
    flow_.printAlignmentPage(geometry);
}

void Main::mnulineup_Click()
{
    auto* lineUp = new LineUp(printer_, platform_.printerOffsets, platform_.boxes, this);
    lineUp->setAttribute(Qt::WA_DeleteOnClose);
    // The preview, if open, shows where the printer puts the page now.
    connect(lineUp, &LineUp::offsetsChanged, this, &Main::askPreviewThePrinter);
    lineUp->open();
}

void Main::mnuseveral_Click()
{
    several_ = new SeveralLabels(tray_.sheet(), chosenLabel(), this);
    several_->setAttribute(Qt::WA_DeleteOnClose);
    // The Preview, if open, draws every label checked, and the label alone
    // again once the window closes.
    connect(several_, &SeveralLabels::labelsChanged, this, &Main::updatePreview);
    connect(several_, &SeveralLabels::printRequested, this, &Main::severalprint_Click);
    connect(several_, &QDialog::finished, this, [this] {
        several_ = nullptr;
        updatePreview();
    });
    several_->open();
    updatePreview();
}

} // namespace quillet
