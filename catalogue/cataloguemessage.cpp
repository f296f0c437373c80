// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/catalogue.h"
#include "catalogue/labelstore.h"
#include "text/text.h"

#include <QStringList>

namespace quillet {

// Turns catalogue data into a record to store and into text to show. A print job becomes a
// PrintedLabel, whose id stays 0 until the catalogue gives one. A CatalogueStatus becomes a
// message built from the kind of trouble, its cause where one is worded, and what the user lost by
// it. A list of matches becomes one line. The functions share no state and can be called in any
// order.
PrintedLabel printedLabel(const LabelJob& job, const QString& printer, Label label, const QDateTime& when)
{
    PrintedLabel printed;
    printed.printedAt = when;
    printed.printer = printer;
    printed.label = label;
    printed.diskName = job.diskName;
    printed.entries = job.entries;
    printed.comments = job.comments;
    // The page is built here from the job, so `job` must still be as it was when printed.
    printed.document = labelDocument(labelPage(job));
    return printed;
}

namespace {

// Why, as a clause to follow a colon; empty when nothing is known.
QString causeText(const CatalogueStatus& status)
{
    using Cause = CatalogueStatus::Cause;
    // Without a default, a compiler that checks enum switches can point out a new Cause that has
    // no wording yet.
    switch (status.cause) {
    case Cause::SystemSaid: return status.reason;
    case Cause::FolderNotMade: return QStringLiteral("its folder cannot be made");
    case Cause::FolderNotWritable: return QStringLiteral("its folder cannot be written");
    case Cause::NotAFile: return QStringLiteral("it is not a file that can be read");
    case Cause::NotACatalogue: return QStringLiteral("it is not a catalogue of printed labels");
    case Cause::WalWithoutFile: return QStringLiteral("its WAL was left without it");
    case Cause::NoSqliteDriver: return QStringLiteral("Qt's SQLite driver is not installed (libqt6sql6-sqlite)");
    }
    return {};
}

} // namespace

QString catalogueMessage(const CatalogueStatus& status, CatalogueUse use)
{
    const QString catalogue = QStringLiteral("The catalogue of printed labels (") + status.file + QStringLiteral(")");
    QString lost;
    switch (use) {
    case CatalogueUse::Recording:
        lost = QStringLiteral("The label was printed, but it is not kept in the catalogue.");
        break;
    case CatalogueUse::Reading: lost = QStringLiteral("The printed labels cannot be shown."); break;
    case CatalogueUse::Deleting: lost = QStringLiteral("The label was not deleted."); break;
    }
    // Brings its own colon, so a sentence stays whole either way: NotACatalogue gives " was
    // damaged: it is not a catalogue of printed labels.", an empty reason just " was damaged."
    const auto because = [&status] {
        const QString cause = causeText(status);
        return cause.isEmpty() ? QString() : QStringLiteral(": ") + cause;
    };

    using Kind = CatalogueStatus::Kind;
    switch (status.kind) {
    case Kind::Done: return {};
    // `lost` is left out because the use went ahead on the new file, as done() also reports.
    case Kind::Damaged:
        return catalogue + QStringLiteral(" was damaged") + because() + QStringLiteral(".") + crlf
               + QStringLiteral("It is kept as ") + status.keptAs + QStringLiteral(", and a new catalogue was started")
               + (use == CatalogueUse::Recording ? QStringLiteral(", which keeps this label.") : QStringLiteral("."));
    case Kind::CannotOpen:
        return catalogue + QStringLiteral(" cannot be opened") + because() + QStringLiteral(".") + crlf + lost;
    case Kind::CannotMoveAside:
        return catalogue + QStringLiteral(" is damaged, and it cannot be moved aside") + because() + QStringLiteral(".")
               + crlf + lost;
    // Locked, DiskFull and TooNew say why by themselves, so a cause or reason in the status is not
    // shown for them.
    case Kind::Locked:
        return catalogue + QStringLiteral(" is in use by another program, and did not come free in time.") + crlf
               + lost;
    case Kind::DiskFull: return catalogue + QStringLiteral(" cannot grow: the disk is full.") + crlf + lost;
    case Kind::TooNew:
        return catalogue + QStringLiteral(" was written by a newer Quillet (catalogue version ")
               + QString::number(status.version) + QStringLiteral("; this one knows up to version ")
               + QString::number(LabelStore::schemaVersion) + QStringLiteral("), and is left as it is.") + crlf + lost;
    case Kind::Failed:
        return catalogue + QStringLiteral(" could not be used") + because() + QStringLiteral(".") + crlf + lost;
    }
    return {};
}

QString matchedText(const QList<Matched>& matched)
{
    QStringList parts;
    for (const Matched& match : matched) {
        // The parentheses around the choice are needed: + binds tighter than ?:, so without them
        // an entry would come out as "file " alone.
        parts.append((match.field == Matched::Field::Entry ? QStringLiteral("file ") : QStringLiteral("comment "))
                     + QString::number(match.line) + QStringLiteral(" '") + match.text + QLatin1Char('\''));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace quillet
