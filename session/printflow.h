// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a print does once the user has said Yes to it, for one label or for
// several in one pass, and for the alignment page. It holds no widget and
// words nothing: the tray asks its own questions, and the window words what
// comes back.
//   the job + its labels -> SheetTray::mayPrintOn() (asks about used ones)
//     -> refused when the job has no disk name
//     -> sendingChanged(true), the page to Quillet's printer, sendingChanged(false)
//     -> sent(): the print server's answer, for the window to tell at once
//     -> once the job was taken: each label kept in the catalogue
//        (CatalogueKeeper), then SheetTray::printedOn(), which marks them
//        used, may offer a new sheet, and names the label to choose next
// The window shows the checklist and asks before it calls print(), and keeps
// Print and Clear out of reach while a job is on its way.

#include "printing/labelpage.h"
#include "printing/printer.h"
#include "session/cataloguekeeper.h"
#include "session/quilletprinter.h"
#include "session/sheettray.h"
#include "sheet/labels.h"
#include "sheet/printergeometry.h"

#include <QList>
#include <QObject>
#include <optional>

namespace quillet {

class PrintFlow final : public QObject {
    Q_OBJECT
public:
    enum class Step {
        Declined,   // the user would not print on a used label again: nothing printed
        NoDiskName, // refused, as a label needs a disk name: nothing printed
        NotTaken,   // the print server did not take the job; sent() said why
        Cancelled,  // the window closed while the job was on its way; nobody to tell
        Taken,      // the print server took the job, and its labels are used now
    };
    struct Result {
        Step step = Step::Declined;
        std::optional<Label> next; // taken: the label to choose now; none when the full sheet is kept
    };

    PrintFlow(QuilletPrinter& printer, SheetTray& tray, CatalogueKeeper& catalogue);

    // Whether a job is on its way: nothing else is printed meanwhile.
    bool isSending() const { return sending_; }

    // `job` on `labels`: one label as a page of its own at its place, several
    // as one page with the text at each of them.
    Result print(const LabelJob& job, const QList<Label>& labels);
    // The alignment page, as it is for `geometry`, where the printer puts the
    // page now.
    Step printAlignmentPage(const PrinterGeometry& geometry);
    // The window closes: a job on its way is cancelled, and what becomes of
    // it is not told.
    void cancel();

signals:
    void sendingChanged(bool sending);
    // What the print server said of the job, before anything follows from it.
    void sent(const PrintOutcome& outcome, Printed what);

private:
    // Sends with sendingChanged() around it; none when cancelled meanwhile.
    std::optional<PrintOutcome> send(const std::function<PrintOutcome()>& print, Printed what);

    QuilletPrinter& printer_;
    SheetTray& tray_;
    CatalogueKeeper& catalogue_;
    bool sending_ = false;
    bool cancelled_ = false;
};

} // namespace quillet
