// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Keeps each label the print server accepted in the catalogue, and tells a
// fault of the catalogue once: the same fault is not told again until the
// catalogue has worked in between.
//   an accepted print -> printed() -> Catalogue::record(), which never makes
//     the window wait -> recorded() once kept
//   any use of the catalogue (the window Printed Labels searches, opens and
//     deletes through catalogue()) -> tell() -> catalogueMessage() in a box

#include "catalogue/catalogue.h"
#include "platform/platform.h"

#include <QObject>
#include <optional>

namespace quillet {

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

} // namespace quillet
