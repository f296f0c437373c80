// SPDX-License-Identifier: GPL-3.0-or-later
// What the window Main does with the sheet in the tray: the position buttons
// show which labels are used, and the Sheet menu marks a label by hand,
// starts a new sheet, or chooses the printer whose tray it is. The tray
// itself is SheetTray, Quillet's printer QuilletPrinter; printing is in
// mainprint.cpp, the rest in mainwindow.cpp.

#include "printing/printer.h"
#include "windows/mainwindow.h"

#include <QAction>
#include <QMenu>

namespace quillet {

void Main::tray_Change()
{
    showUsed(Optlabel, tray_.sheet());
    several_.showSheet();
    showMarkItems();
    preview_.follow();
}

void Main::showMarkItems()
{
    // Only the one that applies to the chosen label, and none under the disclaimer.
    const bool used = tray_.sheet().isUsed(chosenLabel());
    const bool reachable = mnusheet->menuAction()->isEnabled();
    mnumarkused->setEnabled(reachable && !used);
    mnumarkfree->setEnabled(reachable && used);
}

void Main::mnumarkused_Click() { tray_.markUsed(chosenLabel()); }

void Main::mnumarkfree_Click() { tray_.markFree(chosenLabel()); }

void Main::mnunewsheet_Click()
{
    if (tray_.offerNewSheet()) {
        chooseLabel(tray_.firstFree());
    }
}

void Main::mnuchooseprinter_Click() { printerWindows_.openChoosePrinter(); }

void Main::printer_Change()
{
    // Another tray, another sheet: its first free label is the one to print on.
    tray_.load(printer_.chosen());
    chooseLabel(tray_.firstFree());
    // Asked after this step is done, not inside it: a question of where the
    // page lands may be what found the printer gone.
    QMetaObject::invokeMethod(&preview_, &JobPreview::askThePrinter, Qt::QueuedConnection);
}

void Main::printer_FallBack(const QString& gone) { showmsg(printerGoneMessage(gone)); }

} // namespace quillet
