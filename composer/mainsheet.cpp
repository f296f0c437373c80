// SPDX-License-Identifier: GPL-3.0-or-later
// What the window Main does with the sheet in the tray: the position buttons
// show which labels are used, and the Sheet menu marks a label by hand or
// starts a new sheet. The tray itself is SheetTray; printing is in
// mainprint.cpp, the rest in mainwindow.cpp.

#include "composer/mainwindow.h"

#include <QAction>
#include <QMenu>

namespace quillet {

void Main::showSheet()
{
    for (const Label label : Label::all()) {
        Optlabel.at(static_cast<std::size_t>(label.button()))->setUsed(tray_.sheet().isUsed(label));
    }
    showMarkItems();
    updatePreview();
}

void Main::showMarkItems()
{
    // Only the one that applies to the chosen label, and none under the disclaimer.
    const bool used = tray_.sheet().isUsed(chosenLabel());
    const bool reachable = mnusheet->menuAction()->isEnabled();
    mnumarkused->setEnabled(reachable && !used);
    mnumarkfree->setEnabled(reachable && used);
}

void Main::setSheetMenuEnabled(bool enabled)
{
    mnusheet->menuAction()->setEnabled(enabled);
    for (QAction* item : mnusheet->actions()) {
        item->setEnabled(enabled);
    }
    if (enabled) {
        showMarkItems();
    }
}

void Main::mnumarkused_Click() { tray_.markUsed(chosenLabel()); }

void Main::mnumarkfree_Click() { tray_.markFree(chosenLabel()); }

void Main::mnunewsheet_Click()
{
    if (tray_.offerNewSheet()) {
        chooseLabel(tray_.firstFree());
    }
}

} // namespace quillet
