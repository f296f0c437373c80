#pragma once

#include <QCollator>
#include <QListWidget>

namespace quillet {

// The list of entries, kept sorted by itself as a person reads a sorted list:
// by the user's locale, case and accents weighing less than the letters.
class EntryList final : public QListWidget {
    Q_OBJECT
public:
    explicit EntryList(QWidget* parent);

    void addEntry(const QString& entry);
    QStringList entries() const;
    bool contains(const QString& entry) const; // exactly, case included

    // Orders two entries as the list does.
    bool lessThan(const QString& a, const QString& b) const;

private:
    QCollator collator_;
};

} // namespace quillet
