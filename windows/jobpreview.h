// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Preview as the main window opens it: built when first opened, given
// the job before it shows, and while it shows following the job, the sheet
// and Quillet's printer. Its Print prints what it shows: the print server is
// asked again first, and only when the page lands where the Preview shows it
// does the window print.
//   open() -> the job, the sheet and the several labels -> chosenPages() -> the Preview
//   open(), askThePrinter() -> QuilletPrinter::geometry() -> the Preview
//   its Print -> the geometry asked again -> the same: printConfirmed(); changed: shown

#include "session/jobform.h"
#include "session/printflow.h"
#include "session/quilletprinter.h"
#include "session/sheettray.h"

#include <QObject>

class QWidget;

namespace quillet {

class Preview;
class SeveralLabelsKeeper;

class JobPreview final : public QObject {
    Q_OBJECT
public:
    JobPreview(QWidget* window, QuilletPrinter& printer, const SheetTray& tray, const PrintFlow& flow,
               const JobForm& form, const SeveralLabelsKeeper& several);

    void open();
    // While it shows: the job and the sheet as they are now.
    void follow();
    // While it shows: where the printer puts the page now.
    void askThePrinter();

signals:
    // The Preview's Print, for the page it shows.
    void printConfirmed();

private:
    void giveTheJob();
    void checkPrint();

    QWidget* window_;
    QuilletPrinter& printer_;
    const SheetTray& tray_;
    const PrintFlow& flow_;
    const JobForm& form_;
    const SeveralLabelsKeeper& several_;
    Preview* preview_ = nullptr;    // built when first opened
    bool askingForPreview_ = false; // the Preview's Print waits for the print server's answer
};

} // namespace quillet
