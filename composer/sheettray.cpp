#include "composer/sheettray.h"

#include "platform/messagestyle.h"

namespace quillet {

SheetTray::SheetTray(SheetStore& store, MessageBoxes& boxes)
    : store_(store)
    , boxes_(boxes)
{
}

void SheetTray::load()
{
    sheet_ = SheetState::fromText(store_.load());
    emit changed();
}

Label SheetTray::firstFree() const { return sheet_.firstFree().value_or(Label()); }

bool SheetTray::mayPrintOn(Label label)
{
    return !sheet_.isUsed(label)
           || boxes_.show(QStringLiteral("This label was already printed on. Print on it again?"),
                          QStringLiteral("Comfirmation"), StyleConfirmClear)
                  != AnswerNo;
}

std::optional<Label> SheetTray::printedOn(Label label)
{
    sheet_.setUsed(label);
    save();
    if (!sheet_.isFull()) {
        return sheet_.nextFreeAfter(label);
    }
    if (offerNewSheet()) {
        return firstFree();
    }
    return std::nullopt;
}

bool SheetTray::offerNewSheet()
{
    if (boxes_.show(QStringLiteral("Start a new sheet? All nine labels will count as free."),
                    QStringLiteral("Comfirmation"), StyleConfirmClear)
        == AnswerNo) {
        return false;
    }
    sheet_ = SheetState();
    save();
    return true;
}

void SheetTray::save()
{
    store_.save(sheet_.toText());
    emit changed();
}

} // namespace quillet
