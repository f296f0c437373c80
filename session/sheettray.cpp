// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/sheettray.h"

#include "platform/messagestyle.h"
#include "text/text.h"

#include <QStringList>
#include <algorithm>

namespace quillet {

SheetTray::SheetTray(SheetStore& store, MessageBoxes& boxes)
    : store_(store)
    , boxes_(boxes)
{
}

// The watcher set in load() captures this tray, so it is taken back before the tray goes;
// otherwise the store could call reload() on a destroyed object.
SheetTray::~SheetTray() { store_.watch({}); }

void SheetTray::load(const QString& printer)
{
    printer_ = printer;
    sheet_ = SheetState::fromText(store_.load(printer_));
    // The watcher goes through reload(), which reads printer_ when it runs and so asks for the
    // printer loaded last.
    store_.watch([this] { reload(); });
    emit changed();
}

void SheetTray::reload()
{
    const SheetState kept = SheetState::fromText(store_.load(printer_));
    // An unchanged sheet emits nothing, so mayPrintOn() can reload before each print without
    // making the window draw again.
    if (kept != sheet_) {
        sheet_ = kept;
        emit changed();
    }
}

Label SheetTray::firstFree() const { return sheet_.firstFree().value_or(Label()); }

bool SheetTray::mayPrintOn(const QList<Label>& labels)
{
    // Another window may have printed on them since the store last told.
    reload();
    QStringList used;
    for (const Label label : labels) {
        if (sheet_.isUsed(label)) {
            used += label.questionName();
        }
    }
    if (used.isEmpty()) {
        return true;
    }
    const QString question = used.size() == 1
                                 ? QStringLiteral("The ") + used.first()
                                       + QStringLiteral(" label was already printed on. Print on it again?")
                                 : QStringLiteral("The ") + listed(used)
                                       + QStringLiteral(" labels were already printed on. Print on them again?");
    return boxes_.show(question, QStringLiteral("Comfirmation"), StyleConfirmClear) != AnswerNo;
}

std::optional<Label> SheetTray::printedOn(const QList<Label>& labels)
{
    if (labels.isEmpty()) {
        return std::nullopt;
    }
    // All labels of the pass go into one change, so the store is updated and changed() emitted
    // once, not label by label. Capturing the list by reference is enough because keep() runs the
    // change before it returns.
    keep([&labels](SheetState kept) {
        for (const Label label : labels) {
            kept.setUsed(label);
        }
        return kept;
    });
    // keep() has already refreshed sheet_, so this counts the labels just printed as well as those
    // other windows marked.
    if (!sheet_.isFull()) {
        // The labels may come in any order, so the highest index decides: for indexes 4 and 1 the
        // search goes on after 4. The empty list was turned away above, as max_element would then
        // give end(), which must not be dereferenced.
        const Label last =
            *std::max_element(labels.begin(), labels.end(), [](Label a, Label b) { return a.index() < b.index(); });
        return sheet_.nextFreeAfter(last);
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
    // What the store held is dropped, not merged, so marks made by other windows go too.
    keep([](const SheetState&) { return SheetState(); });
    return true;
}

// The change is handed to the store as a function from text to text, so it works on what is stored
// at that moment. It can run a second time, on sheet_, when the store gives nothing back, so it
// should do no more than return the changed sheet.
void SheetTray::keep(const std::function<SheetState(SheetState kept)>& change)
{
    const std::optional<QString> kept =
        store_.update(printer_, [&change](const QString& text) { return change(SheetState::fromText(text)).toText(); });
    // Where nothing can be written, this window still keeps the sheet for as
    // long as it runs.
    sheet_ = kept ? SheetState::fromText(*kept) : change(sheet_);
    emit changed();
}

} // namespace quillet
