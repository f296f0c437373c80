// SPDX-License-Identifier: GPL-3.0-or-later
// What the window Main does to print: Print itself, Several Labels' and the
// Preview's Print, and the alignment page, each on Quillet's printer
// (printer_, whose geometry has the printer's own offset in it). What a print
// does once asked for is the session's PrintFlow (flow_); this file asks and
// words what it comes to. The Sheet menu's windows are opened by their
// keepers (preview_, several_, printerWindows_); the rest of what Main does
// is in mainwindow.cpp.

#include "platform/messagestyle.h"
#include "windows/formtexts.h"
#include "windows/mainwindow.h"
#include "windows/severallabels.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace quillet {

void Main::mnupreview_Click() { preview_.open(); }

void Main::previewprint_Click()
{
    if (several_.isOpen()) {
        severalprint_Click(several_.labels());
    } else {
        cmdprint_Click();
    }
}

bool Main::confirmPrint(const QString& question)
{
    showmsg(checklistText());
    return platform_.boxes.show(question, QStringLiteral("Comfirmation"), StyleConfirmPrint) != AnswerNo;
}

bool Main::tell(const PrintFlow::Result& result)
{
    if (result.step == PrintFlow::Step::NoDiskName) {
        showmsg(QStringLiteral("You MUST entrer an name"));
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
    if (tell(flow_.print(labelJob(), labels))) {
        several_.accept();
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
        showmsg(message);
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
    showmsg(checklistText());
    flow_.printAlignmentPage(geometry);
}

void Main::mnulineup_Click() { printerWindows_.openLineUp(); }

void Main::mnuseveral_Click() { several_.open(); }

} // namespace quillet
