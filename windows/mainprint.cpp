// SPDX-License-Identifier: GPL-3.0-or-later
// What the window Main does to print: Print itself, Several Labels, and the
// Sheet menu's Preview, alignment page and Line Up, each on Quillet's printer
// (printer_) and from where it puts the page as it is now
// (linedUpGeometry(): the print server's answer and the printer's own
// offset). The rest of what it does is in mainwindow.cpp.

#include "platform/messagestyle.h"
#include "printing/printcommand.h"
#include "sheet/alignmentpage.h"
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

namespace {

// Whether two answers of the print server place the text alike: the same
// printer, paper, margins, pitch and offset.
bool samePlace(const PrinterGeometry& a, const PrinterGeometry& b)
{
    return a.printer == b.printer && a.unknown == b.unknown && a.paper == b.paper && a.paperName == b.paperName
           && a.margins == b.margins && a.printable == b.printable && a.cpi == b.cpi && a.lpi == b.lpi
           && a.wrap == b.wrap && a.offset == b.offset;
}

} // namespace

PrinterGeometry Main::printerGeometry() { return linedUpGeometry(printer_, platform_.printerOffsets); }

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
    preview_->setPrinterGeometry(printerGeometry());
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
    const LabelJob job = labelJob();
    if (several_ == nullptr) {
        preview_->setPages({chosenPage(chosenLabel(), job)});
        return;
    }
    // Each label checked with its own page; the chosen one first when it is
    // among them, so it stays the one enlarged.
    QList<Label> labels = several_->labels();
    if (const qsizetype at = labels.indexOf(chosenLabel()); at > 0) {
        labels.move(at, 0);
    }
    QList<ChosenPage> pages;
    for (const Label label : std::as_const(labels)) {
        LabelJob there = job;
        there.column = label.pageColumn();
        there.line = label.pageLine();
        pages += chosenPage(label, there);
    }
    if (pages.isEmpty()) {
        pages += chosenPage(chosenLabel(), job);
    }
    preview_->setPages(pages);
}

void Main::previewprint_Click()
{
    if (printing_ || askingForPreview_) {
        return;
    }
    // The Preview's Print prints what the Preview shows: the print server is
    // asked again first, and when the default printer (or where it puts the
    // page) changed since, the Preview shows that instead, and nothing is
    // printed until Print is pressed again. The window goes on meanwhile, so
    // a second press waits for this one.
    askingForPreview_ = true;
    const PrinterGeometry now = printerGeometry();
    askingForPreview_ = false;
    if (preview_ == nullptr) {
        return;
    }
    const std::optional<PrinterGeometry>& shown = preview_->scene().printer;
    if (!shown || !samePlace(*shown, now)) {
        preview_->setPrinterGeometry(now);
        return;
    }
    if (several_ != nullptr) {
        severalprint_Click(several_->labels());
    } else {
        cmdprint_Click();
    }
}

void Main::showChecklist()
{
    msgtext = checklistText();
    showmsg();
}

bool Main::send(const std::function<PrintOutcome()>& print, Printed what)
{
    // While the job is on its way the window goes on drawing and answering,
    // but cannot print again or clear the job.
    cmdreset->hide();
    cmdprint->setEnabled(false);
    mnualign->setEnabled(false);
    printing_ = true;
    const PrintOutcome outcome = print();
    printing_ = false;
    mnualign->setEnabled(true);
    cmdprint->setEnabled(true);
    cmdreset->show();
    if (closing_) {
        return false; // closed while printing: the job was cancelled, nobody to tell
    }
    if (const QString message = printMessage(outcome, what); !message.isEmpty()) {
        msgtext = message;
        showmsg();
    }
    return outcome.accepted();
}

void Main::cmdprint_Click()
{
    // Print is out of reach while a job is on its way, but the Preview's
    // Print and the menu could still come here then.
    if (printing_) {
        return;
    }
    showChecklist();

    const std::optional<Label> onPage = Label::atPage(colpos, linepos);
    const QString question = QStringLiteral("You are about to print on the ")
                             + (onPage ? onPage->questionName() : QString()) + QStringLiteral(" label");
    if (platform_.boxes.show(question, QStringLiteral("Comfirmation"), StyleConfirmPrint) == AnswerNo) {
        return;
    }
    printOn({chosenLabel()}, [this](const LabelJob& job) { return printLabel(printer_, job); });
}

bool Main::printOn(const QList<Label>& labels, const std::function<PrintOutcome(const LabelJob&)>& sendPage)
{
    if (!tray_.mayPrintOn(labels)) {
        return false;
    }
    if (ndisk->text().isEmpty()) {
        msgtext = QStringLiteral("You MUST entrer an name");
        showmsg();
        return false;
    }

    const LabelJob job = labelJob();
    PrintOutcome outcome;
    if (!send([&sendPage, &job, &outcome] { return outcome = sendPage(job); })) {
        return false;
    }
    // Each label of a pass is kept in the catalogue as printed on its own place.
    for (const Label label : labels) {
        catalogue_.printed(job, outcome.printer, label);
    }
    // After the ninth label, when the full sheet is kept, the chosen one stays.
    if (const std::optional<Label> next = tray_.printedOn(labels)) {
        chooseLabel(*next);
    }
    return true;
}

void Main::mnualign_Click()
{
    if (printing_) {
        return;
    }
    // The page says where each mark should sit on the printer as it is now,
    // so the print server is asked first; meanwhile the page cannot be asked
    // for again.
    mnualign->setEnabled(false);
    const PrinterGeometry geometry = printerGeometry();
    mnualign->setEnabled(true);
    showChecklist();
    send([this, &geometry] { return printAlignmentPage(printer_, geometry); }, Printed::AlignmentPage);
}

void Main::mnulineup_Click()
{
    auto* lineUp = new LineUp(printer_, platform_.printerOffsets, platform_.boxes, this);
    lineUp->setAttribute(Qt::WA_DeleteOnClose);
    // The preview, if open, shows where the printer puts the page now.
    connect(lineUp, &LineUp::offsetsChanged, this, [this] {
        if (preview_ != nullptr && preview_->isVisible()) {
            preview_->setPrinterGeometry(printerGeometry());
        }
    });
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

void Main::severalprint_Click(const QList<Label>& labels)
{
    // As Print asks and refuses, in the same order, once for all of them.
    if (printing_ || labels.isEmpty()) {
        return;
    }
    showChecklist();
    if (platform_.boxes.show(severalQuestion(labels), QStringLiteral("Comfirmation"), StyleConfirmPrint) == AnswerNo) {
        return;
    }
    // Every one of them is used now, and the window has done its work.
    if (printOn(labels, [this, &labels](const LabelJob& job) { return printLabels(printer_, job, placesOf(labels)); })
        && several_ != nullptr) {
        several_->accept();
    }
}

} // namespace quillet
