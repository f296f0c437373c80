// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/cataloguekeeper.h"

#include "platform/messagestyle.h"

#include <QDateTime>

namespace quillet {

// Records accepted labels in the catalogue and shows its faults in message boxes. The status of a
// recording comes back to a callback, which passes it to tell() and then emits recorded() if it is
// done.
CatalogueKeeper::CatalogueKeeper(Catalogue& catalogue, MessageBoxes& boxes)
    : catalogue_(catalogue)
    , boxes_(boxes)
{
}

void CatalogueKeeper::printed(const LabelJob& job, const QString& printer, Label label)
{
    catalogue_.record(printedLabel(job, printer, label, QDateTime::currentDateTimeUtc()), this,
                      [this](const CatalogueStatus& status) {
                          tell(status, CatalogueUse::Recording);
                          if (status.done()) {
                              emit recorded();
                          }
                      });
}

void CatalogueKeeper::tell(const CatalogueStatus& status, CatalogueUse use)
{
    // A damaged file is set aside and a new one used: the catalogue works.
    if (status.done()) {
        told_.reset();
    } else if (told_ == status.kind) {
        return;
    } else {
        // Only the latest kind is remembered: faults A, A, B, A are told at the first, third and
        // fourth, and a done status in between makes the next fault new again.
        told_ = status.kind;
    }
    if (const QString message = catalogueMessage(status, use); !message.isEmpty()) {
        boxes_.show(message, QStringLiteral("System Message"), StyleMessage);
    }
}

} // namespace quillet
