// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sheet in the tray of Quillet's printer: which of its labels are
// printed on, kept between runs through the SheetStore (each printer's sheet
// on its own), and the two questions it asks (printing on used labels,
// starting a new sheet). It holds no widget: the window shows the sheet on
// its position buttons and in the Preview each time changed() is emitted,
// and chooses the label it is told to.
//
// Every change is saved before changed() is emitted, and changed() comes
// before any question that follows it, so the sheet a question is about is
// the one on the screen.
//
// Every window of the user's shares the sheet: a label is marked used on what
// the store keeps now, not on this window's copy, so a label another window
// printed on stays used; and what another window keeps is shown as soon as
// the store tells of it.

#include "platform/platform.h"
#include "sheet/labels.h"
#include "sheet/sheetstate.h"

#include <QList>
#include <QObject>
#include <optional>

namespace quillet {

class SheetTray final : public QObject {
    Q_OBJECT
public:
    SheetTray(SheetStore& store, MessageBoxes& boxes);
    ~SheetTray() override;
    SheetTray(const SheetTray&) = delete;
    SheetTray& operator=(const SheetTray&) = delete;

    // The sheet in `printer`'s tray (empty: the default printer's) as it was
    // left, and from now on as any window keeps it; what cannot be read is a
    // new sheet.
    void load(const QString& printer);
    const SheetState& sheet() const { return sheet_; }
    // The label to start on: the first free one, the top left on a full sheet.
    Label firstFree() const;

    // Asks first, once, when any of `labels` is used, naming those that are;
    // true when they may be printed on.
    bool mayPrintOn(const QList<Label>& labels);
    // `labels` were printed on, in one pass. Gives the label to choose next:
    // the next free one after the last of them, or after the ninth, when a
    // new sheet is accepted, its top left; none when the full sheet is kept.
    std::optional<Label> printedOn(const QList<Label>& labels);
    // Asks whether to start a new sheet; true when one was started.
    bool offerNewSheet();

    // The user says `label` is used (spoilt by a jam, used by another
    // program) or free (printed on by mistake): kept as a print would keep it,
    // and no question asked.
    void markUsed(Label label);
    void markFree(Label label);

signals:
    void changed();

private:
    // Keeps `change` of the sheet as the store holds it now.
    void keep(const std::function<SheetState(SheetState kept)>& change);
    // Shows what the store holds, when it is not what is shown.
    void reload();

    SheetStore& store_;
    MessageBoxes& boxes_;
    QString printer_; // whose tray: empty for the default printer's
    SheetState sheet_;
};

} // namespace quillet
