// SPDX-License-Identifier: GPL-3.0-or-later
#include "composer/sheettray.h"

#include "platform/messagestyle.h"

namespace quillet {

// Keeps one window's copy of which labels are used, in step with a store that other windows may
// also change. Printing asks mayPrintOn() first and reports through printedOn(), which picks the
// next label. Marks go through keep(), which edits the store's text and then refreshes the copy.
// load() must run before changes made elsewhere are followed.
SheetTray::SheetTray(SheetStore& store, MessageBoxes& boxes)
    : store_(store)
    , boxes_(boxes)
{
}

// The watcher captures this, so it is replaced with an empty one before the object goes.
SheetTray::~SheetTray() { store_.watch({}); }

void SheetTray::load()
{
    sheet_ = SheetState::fromText(store_.load());
    store_.watch([this] { reload(); });
    emit changed();
}

void SheetTray::reload()
{
    const SheetState kept = SheetState::fromText(store_.load());
    if (kept != sheet_) {
        sheet_ = kept;
        emit changed();
    }
}

Label SheetTray::firstFree() const { return sheet_.firstFree().value_or(Label()); }

bool SheetTray::mayPrintOn(Label label)
{
    // Another window may have printed on it since the store last told.
    reload();
    // A free label short-circuits to true without a question; for a used one, only AnswerNo
    // refuses.
    return !sheet_.isUsed(label)
           || boxes_.show(QStringLiteral("The ") + label.questionName()
                              + QStringLiteral(" label was already printed on. Print on it again?"),
                          QStringLiteral("Comfirmation"), StyleConfirmClear)
                  != AnswerNo;
}

std::optional<Label> SheetTray::printedOn(Label label)
{
    keep([label](SheetState kept) {
        kept.setUsed(label);
        return kept;
    });
    // Judged after keep(), so marks from other windows count: if they used eight labels, this
    // ninth fills the sheet.
    if (!sheet_.isFull()) {
        return sheet_.nextFreeAfter(label);
    }
    if (offerNewSheet()) {
        return firstFree();
    }
    return std::nullopt;
}

void SheetTray::markUsed(Label label)
{
    keep([label](SheetState kept) {
        kept.setUsed(label);
        return kept;
    });
}

void SheetTray::markFree(Label label)
{
    keep([label](SheetState kept) {
        kept.setFree(label);
        return kept;
    });
}

bool SheetTray::offerNewSheet()
{
    if (boxes_.show(QStringLiteral("Start a new sheet? All nine labels will count as free."),
                    QStringLiteral("Comfirmation"), StyleConfirmClear)
        == AnswerNo) {
        return false;
    }
    keep([](const SheetState&) { return SheetState(); });
    return true;
}

void SheetTray::keep(const std::function<SheetState(SheetState kept)>& change)
{
    // The change applies to the store's current text, not sheet_, so marks made elsewhere survive.
    const std::optional<QString> kept =
        store_.update([&change](const QString& text) { return change(SheetState::fromText(text)).toText(); });
    // Where nothing can be written, this window still keeps the sheet for as
    // long as it runs.
    sheet_ = kept ? SheetState::fromText(*kept) : change(sheet_);
    emit changed();
}

} // namespace quillet
