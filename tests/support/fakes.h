// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fakes of the platform seam: they record what the window asked for and give
// scripted answers.

#include "catalogue/catalogue.h"
#include "platform/directory.h"
#include "platform/messagestyle.h"
#include "platform/platform.h"
#include "printing/printer.h"
#include "sheet/printerinfo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QString>
#include <algorithm>
#include <functional>

namespace quillet::testing {

struct ShownBox {
    QString text;
    QString title;
    int style = 0;
};

// Answers Yes/No boxes from a script (Yes when the script is used up), and OK
// boxes with OK. A hook runs while a box is "open", so tests can look at the
// window then.
class FakeBoxes final : public MessageBoxes {
public:
    int show(const QString& text, const QString& title, int style) override
    {
        shown.append({text, title, style});
        if (whileOpen) {
            whileOpen(shown.last());
        }
        if (MessageStyle::decode(style).buttons != MessageStyle::Buttons::YesNo) {
            return AnswerOk;
        }
        return answers.isEmpty() ? AnswerYes : answers.dequeue();
    }

    QList<ShownBox> shown;
    QQueue<int> answers;
    std::function<void(const ShownBox&)> whileOpen;
};

struct PrintedJob {
    QString title;
    QByteArray document;
    QString destination; // empty for the default
};

class FakePrinter final : public Printer {
public:
    void setDestination(const QString& to) override { destination = to; }
    PrintOutcome print(const QString& title, const QByteArray& document) override
    {
        if (whilePrinting) {
            whilePrinting();
        }
        if (gone.contains(destination) && !destination.isEmpty()) {
            PrintOutcome answer{PrintOutcome::Status::PrinterGone, 0, destination, {}, {}};
            return answer;
        }
        if (outcome.accepted()) {
            jobs.append({title, document, destination});
        }
        return outcome;
    }

    QList<PrintedJob> jobs;
    QString destination; // as last set: empty for the default
    QStringList gone;    // printers no longer there: a print to one reports it
    // What the next print reports: accepted as job 1 on "labels" unless told otherwise.
    PrintOutcome outcome{PrintOutcome::Status::Printed, 1, QStringLiteral("labels"), {}, {}};
    std::function<void()> whilePrinting;
};

// Volumes by mount point; every one is ready unless told otherwise.
class FakeVolumes final : public Volumes {
public:
    QStringList mountPoints() override { return volumes; }
    Readiness probe(const QString& mountPoint) override
    {
        probed.append(mountPoint);
        return readiness.value(mountPoint, Readiness::Ready);
    }
    void watch(std::function<void()> changed) override { watching = std::move(changed); }

    // Changes the mount table to `now` and tells the watcher, if any.
    void remount(const QStringList& now)
    {
        volumes = now;
        if (watching) {
            watching();
        }
    }

    QStringList volumes{QStringLiteral("/")};
    QHash<QString, Readiness> readiness;
    QStringList probed;
    std::function<void()> watching;
};

// Directories by their bytes, each holding what it is given (an errno among
// it, for one that cannot be read); any other is empty. Every reading is
// recorded, so a test can count them.
class FakeDirectories final {
public:
    DirectoryContents read(const QByteArray& directory)
    {
        reads.append(directory);
        return contents.value(directory);
    }

    QHash<QByteArray, DirectoryContents> contents;
    QList<QByteArray> reads;
};

class FakeFirstStart final : public FirstStartFlag {
public:
    explicit FakeFirstStart(bool initially = true)
        : value(initially)
    {
    }
    bool isSet() override { return value; }
    void set(bool v) override { value = v; }

    bool value;
};

// Each printer's sheet by its name; the default printer's is `text`.
class FakeSheetStore final : public SheetStore {
public:
    QString load(const QString& printer) override { return printer.isEmpty() ? text : others.value(printer); }
    std::optional<QString> update(const QString& printer,
                                  const std::function<QString(const QString& kept)>& change) override
    {
        ++saves;
        if (!writable) {
            return std::nullopt;
        }
        QString& kept = printer.isEmpty() ? text : others[printer];
        kept = change(kept);
        return kept;
    }
    void watch(std::function<void()> changed) override { watcher = std::move(changed); }

    // Another window keeps `now` for the default printer, and this store says so.
    void changedElsewhere(const QString& now)
    {
        text = now;
        if (watcher) {
            watcher();
        }
    }

    QString text; // the default printer's: nothing yet, a new sheet
    QHash<QString, QString> others;
    int saves = 0;
    bool writable = true;
    std::function<void()> watcher;
};

// A printer whose geometry is given (another printer's, once one is set, from
// `geometries`; one in `gone` is no longer there); the printers listed are
// `listed`; page offsets set are recorded.
class FakePrinterInfo final : public PrinterInfo {
public:
    void setDestination(const QString& to) override { destination = to; }
    PrinterGeometry geometry() override
    {
        ++asked;
        if (destination.isEmpty()) {
            return defaultPrinter;
        }
        if (gone.contains(destination)) {
            return PrinterGeometry::unknownBecause(Unknown::PrinterGone, destination);
        }
        PrinterGeometry other = geometries.value(destination, defaultPrinter);
        other.printer = destination;
        return other;
    }
    Destinations destinations() override
    {
        ++listings;
        return listed;
    }
    OptionsOutcome setPageOffsets(const QString& printer, std::optional<int> left, std::optional<int> top,
                                  std::optional<int> right) override
    {
        offsets.append({printer, left, top, right});
        if (outcome.status == OptionsOutcome::Status::Saved) {
            defaultPrinter.margins.setLeft(left.value_or(18));
            defaultPrinter.margins.setTop(top.value_or(36));
            defaultPrinter.margins.setRight(right.value_or(18));
        }
        OptionsOutcome answer = outcome;
        answer.printer = printer;
        return answer;
    }

    struct Offsets {
        QString printer;
        std::optional<int> left;
        std::optional<int> top;
        std::optional<int> right;
    };
    // The private PDF printer's: Letter, 0.25 in left, 0.5 in top, 10 cpi, 6 lpi.
    PrinterGeometry defaultPrinter = [] {
        PrinterGeometry letter;
        letter.printer = QStringLiteral("Labels-PDF");
        return letter;
    }();
    QHash<QString, PrinterGeometry> geometries;
    QStringList gone;
    QString destination; // as last set: empty for the default
    Destinations listed{{{QStringLiteral("Labels-PDF"), QStringLiteral("Letter"), true}}, std::nullopt, {}};
    OptionsOutcome outcome;
    QList<Offsets> offsets;
    int asked = 0;
    int listings = 0;
};

// The printer chosen, in a variable; nothing is written when told so.
class FakePrinterChoice final : public PrinterChoice {
public:
    QString printer() override { return kept; }
    bool choose(const QString& printer) override
    {
        ++saves;
        if (writable) {
            kept = printer;
        }
        return writable;
    }

    QString kept;
    bool writable = true;
    int saves = 0;
};

// Each printer's offset, kept in a table; nothing is written when told so.
class FakePrinterOffsets final : public PrinterOffsets {
public:
    QPointF offset(const QString& printer) override { return kept.value(printer); }
    bool setOffset(const QString& printer, std::optional<QPointF> offset) override
    {
        ++saves;
        if (!writable) {
            return false;
        }
        if (offset) {
            kept.insert(printer, *offset);
        } else {
            kept.remove(printer);
        }
        return true;
    }

    QHash<QString, QPointF> kept;
    bool writable = true;
    int saves = 0;
};

// A catalogue in memory. Recording keeps the label at once and answers at
// once with `status`, which every use reports; a label is found by a text
// its disk name, an entry or a comment holds, case aside.
class FakeCatalogue final : public Catalogue {
public:
    void record(const PrintedLabel& label, QObject*, std::function<void(CatalogueStatus)> done) override
    {
        ++recordings;
        if (status.done()) {
            labels.append(label);
            labels.last().id = ++lastId;
        }
        if (done) {
            done(status);
        }
    }
    FoundLabels search(const QString& text, qint64 before, int count) override
    {
        searched.append(text);
        FoundLabels found{{}, status};
        for (auto label = labels.crbegin(); label != labels.crend() && std::ssize(found.labels) < count; ++label) {
            const auto holds = [&text](const QString& field) { return field.contains(text, Qt::CaseInsensitive); };
            if ((before == 0 || label->id < before)
                && (holds(label->diskName) || std::any_of(label->entries.cbegin(), label->entries.cend(), holds)
                    || std::any_of(label->comments.cbegin(), label->comments.cend(), holds))) {
                found.labels.push_back({label->id, label->printedAt, label->diskName, label->label, label->printer,
                                        label->entries, label->comments});
            }
        }
        return found;
    }
    OpenedLabel open(qint64 id) override
    {
        for (const PrintedLabel& label : std::as_const(labels)) {
            if (label.id == id) {
                return {label, status};
            }
        }
        return {std::nullopt, status};
    }
    CatalogueStatus remove(qint64 id) override
    {
        if (status.done()) {
            labels.removeIf([id](const PrintedLabel& label) { return label.id == id; });
        }
        return status;
    }

    QList<PrintedLabel> labels; // kept, oldest first
    CatalogueStatus status;     // what every use reports: done unless told otherwise
    int recordings = 0;
    QStringList searched;
    qint64 lastId = 0;
};

} // namespace quillet::testing
