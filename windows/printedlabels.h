// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Printed labels, as the window Main shows them (the session's
// CatalogueKeeper keeps them, and tells what went wrong once):
//   Labels > Printed Labels... -> the window PrintedLabels: the search box
//     -> Catalogue::search() a page at a time -> the list, newest first
//   Open -> Catalogue::open() -> openRequested(label): Main puts it in its
//     controls as a user would; Delete -> the question -> Catalogue::remove()
// The window knows nothing of Main: it is given the keeper and the boxes.

#include "catalogue/catalogue.h"
#include "platform/platform.h"
#include "session/cataloguekeeper.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quillet {

class EntryList;
class FoundList;

// Puts `label` into the controls that hold a job, as a user would: the disk
// name typed, each entry added to the sorted list, each comment typed.
void putInControls(const PrintedLabel& label, QLineEdit* diskName, EntryList* entries,
                   const std::array<QLineEdit*, printLines>& comments);

// The window "Printed Labels". Object names are its members' names without
// the underscore.
class PrintedLabels final : public QWidget {
    Q_OBJECT
public:
    // Labels at a time the list asks the catalogue for, as it scrolls: two
    // screenfuls.
    static constexpr int pageSize = 50;

    PrintedLabels(CatalogueKeeper& keeper, MessageBoxes& boxes, QWidget* parent);

    // Shows the window with the labels the catalogue holds now.
    void showLabels();

signals:
    // The user chose to open `label`: its disk name, entries and comments
    // belong in the main window.
    void openRequested(const PrintedLabel& label);

private:
    // Searches anew for what is typed, keeping the chosen label chosen if it
    // is still found.
    void search();
    void openChosen();
    void deleteChosen();
    std::optional<FoundLabel> chosen() const;
    void choose(int row);
    void showChoice();

    CatalogueKeeper& keeper_;
    MessageBoxes& boxes_;
    FoundList* found_ = nullptr;

    QLineEdit* searchBox_ = nullptr;
    QTableView* list_ = nullptr;
    QLabel* emptyText_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

} // namespace quillet
