#include "entrylist.h"

namespace quillet {

namespace {

// The C locale names no language; the root collation is what a reader of a
// sorted list expects then, not the code-point order QCollator uses for it.
QLocale collationLocale()
{
    const QLocale locale;
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

} // namespace

EntryList::EntryList(QWidget* parent)
    : QListWidget(parent)
    , collator_(collationLocale())
{
    setSortingEnabled(false); // the order is ours, see addEntry()
    setSelectionMode(QAbstractItemView::SingleSelection);
}

bool EntryList::lessThan(const QString& a, const QString& b) const
{
    const int order = collator_.compare(a, b);
    // Entries the collation holds equal still get one stable order.
    return order != 0 ? order < 0 : a < b;
}

void EntryList::addEntry(const QString& entry)
{
    int row = 0;
    while (row < count() && !lessThan(entry, item(row)->text())) {
        ++row;
    }
    insertItem(row, entry);
}

QStringList EntryList::entries() const
{
    QStringList all;
    all.reserve(count());
    for (int row = 0; row < count(); ++row) {
        all += item(row)->text();
    }
    return all;
}

bool EntryList::contains(const QString& entry) const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text() == entry) {
            return true;
        }
    }
    return false;
}

} // namespace quillet
