// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The platform seam: what the window needs from the system, as small abstract
// classes passed by reference into it, so the window runs in tests with fakes
// that record calls and return scripted answers.
//
// Through the seam:
// - message boxes (QtMessageBoxes, over QMessageBox),
// - the printer (CupsPrinter, over libcups; the interface, Printer, lives in
//   printing/ beside the page it prints),
// - the printers the print server offers, where the printer puts text, and
//   the user's page offsets for it (CupsPrinterInfo, over libcups;
//   PrinterInfo lives in sheet/),
// - which printer Quillet prints on, when not the default (SettingsPrinterChoice
//   in usersettings.h, over the user's settings file),
// - where each printer puts the page beyond that, as the user lined it up
//   (SettingsPrinterOffsets in usersettings.h, over the user's settings file),
// - mounted volumes and whether one is ready (StorageVolumes, over the mount
//   table),
// - the first-start flag and the sheet in each printer's tray
//   (SettingsFirstStartFlag, SettingsSheetStore in usersettings.h, over the
//   user's settings file).
// - the catalogue of printed labels (SqliteCatalogue in catalogue/, over a
//   file in the user's data folder).
// Not through the seam, reading the disk for real (tests give them temporary
// folders or a reader of their own): the directories the picker reads
// (directory.h, handed to the Picker) and the disclaimer file.
//
// Nothing here decides or words anything: an adapter reports what happened,
// and the layer above turns it into what the user reads.

#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillet {

class Printer;     // printer.h, beside the label page that it prints
class PrinterInfo; // printerinfo.h, beside the sheet's model that reads it
class Catalogue;   // catalogue/catalogue.h, the catalogue of printed labels

// A modal box for a text, a title and a style number. The style's bits choose
// the buttons (0 OK, 4 Yes and No), the icon (16 critical, 32 question, 48
// exclamation, 64 information), the default button (256: the second) and
// whether the box stays above every window of the program (4096); see
// MessageStyle. Answers 1 for OK, 6 for Yes and 7 for No.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int show(const QString& text, const QString& title, int style) = 0;
};

// Whether the root of a volume can be read now.
enum class Readiness {
    Ready,
    NotReady,   // the device is not there: no medium, I/O error, gone, cut off
    Unreadable, // anything else, such as permission denied
};

// Mounted volumes, each named by its mount point ("/" for the root volume).
class Volumes {
public:
    virtual ~Volumes() = default;
    virtual QStringList mountPoints() = 0;
    virtual Readiness probe(const QString& mountPoint) = 0;
    // Calls `changed` after each change of the mount table (a mount or an
    // unmount), on the caller's event loop, until called with an empty
    // function; a new function replaces the one before. `changed` may call
    // watch() itself.
    virtual void watch(std::function<void()> changed) = 0;
};

// Whether the user has agreed to the disclaimer, kept between runs.
class FirstStartFlag {
public:
    virtual ~FirstStartFlag() = default;
    virtual bool isSet() = 0;
    virtual void set(bool value) = 0;
};

// The sheet in a printer's tray, kept between runs as a short text (see
// SheetState): empty when there is none or it cannot be read. Each printer
// has a sheet of its own, by its name ("name" or "name/instance"); the
// default printer's is the one of the empty name. Every window of the user's
// shares them, so a change is one step of reading, changing and writing that
// no other window's change can come between.
class SheetStore {
public:
    virtual ~SheetStore() = default;
    virtual QString load(const QString& printer) = 0;
    // Keeps `change` of what is kept now for `printer`; what was kept after,
    // or nothing when it could not be written.
    virtual std::optional<QString> update(const QString& printer,
                                          const std::function<QString(const QString& kept)>& change) = 0;
    // Calls `changed` on the caller's event loop soon after what is kept was
    // changed (by another window, too), until called with an empty function.
    virtual void watch(std::function<void()> changed) = 0;
};

// Each printer's own offset: how far it puts the page right and down (in
// points) beyond where its text filter sets it (paper feed, the driver's
// own margins), by the printer's name ("name", or "name/instance" for an
// instance), kept between runs. A printer never lined up has none, (0, 0).
class PrinterOffsets {
public:
    virtual ~PrinterOffsets() = default;
    virtual QPointF offset(const QString& printer) = 0;
    // Keeps `offset` for `printer`, or with none forgets it; false when
    // nothing could be written (what is kept is then as it was).
    virtual bool setOffset(const QString& printer, std::optional<QPointF> offset) = 0;
};

// The printer Quillet prints on, kept between runs: "name" or
// "name/instance"; empty for the print system's default, which is never
// changed from here.
class PrinterChoice {
public:
    virtual ~PrinterChoice() = default;
    virtual QString printer() = 0;
    // Keeps `printer` (empty: the default again); false when nothing could
    // be written.
    virtual bool choose(const QString& printer) = 0;
};

// What the window is given at construction.
struct Platform {
    MessageBoxes& boxes;
    Printer& printer;
    Volumes& volumes;
    FirstStartFlag& firstStart;
    SheetStore& sheet;
    PrinterInfo& printerInfo;
    PrinterOffsets& printerOffsets;
    PrinterChoice& printerChoice;
    QString currentDirectory; // where disc.txt is read and the lists start
    Catalogue& catalogue;     // every label printed (SqliteCatalogue, opened on first use)
};

} // namespace quillet
