// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Printed labels, as the window Main keeps and shows them:
//   an accepted print -> CatalogueKeeper::printed() -> Catalogue::record(),
//     which never makes the window wait; what went wrong is told once
//   Labels > Printed Labels... -> the window PrintedLabels: the search box
//     -> Catalogue::search() a page at a time -> the list, newest first
//   Open -> Catalogue::open() -> openRequested(label): Main puts it in its
//     controls as a user would; Delete -> the question -> Catalogue::remove()
// The window knows nothing of Main: it is given the keeper and the boxes.

#include "catalogue/catalogue.h"
#include "platform/platform.h"

#include <QObject>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quillet {

// Keeps each label the print server accepted in the catalogue, and tells a
// fault of the catalogue once: the same fault is not told again until the
// catalogue has worked in between.
class CatalogueKeeper final : public QObject {
    Q_OBJECT
public:
    CatalogueKeeper(Catalogue& catalogue, MessageBoxes& boxes);

    // `job` was accepted by `printer` for `label` of the sheet, just now.
    void printed(const LabelJob& job, const QString& printer, Label label);
    // Tells what became of a `use`, unless it went well or was told last.
    void tell(const CatalogueStatus& status, CatalogueUse use);

    Catalogue& catalogue() { return catalogue_; }

signals:
    // A label was kept: a list of them looks again.
    void recorded();

private:
    Catalogue& catalogue_;
    MessageBoxes& boxes_;
    std::optional<CatalogueStatus::Kind> told_;
};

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
