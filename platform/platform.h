#pragma once

// The platform seam: what the window needs from the system, as small abstract
// classes passed by reference into it, so the window runs in tests with fakes
// that record calls and return scripted answers.
//
// Through the seam:
// - message boxes (QtMessageBoxes, over QMessageBox),
// - the printer (CupsPrinter, over libcups; the interface, Printer, lives in
//   printing/ beside the page it prints),
// - where the printer puts text, and the user's page offsets for it
//   (CupsPrinterInfo, over libcups; PrinterInfo lives in sheet/),
// - mounted volumes and whether one is ready (StorageVolumes, over the mount
//   table),
// - the first-start flag and the sheet in the tray (SettingsFirstStartFlag,
//   SettingsSheetStore in usersettings.h, over the user's settings file),
// - the catalogue of printed labels (SqliteCatalogue in catalogue/, over a
//   file in the user's data folder).
// Not through the seam, reading the disk for real (tests give them temporary
// folders or a reader of their own): the directories the picker reads
// (directory.h, handed to the Picker) and the disclaimer file.
//
// Nothing here decides or words anything: an adapter reports what happened,
// and the layer above turns it into what the user reads.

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

// The sheet in the tray, kept between runs as a short text (see SheetState):
// empty when there is none or it cannot be read. Every window of the user's
// shares it, so a change is one step of reading, changing and writing that
// no other window's change can come between.
class SheetStore {
public:
    virtual ~SheetStore() = default;
    virtual QString load() = 0;
    // Keeps `change` of what is kept now; what was kept after, or nothing
    // when it could not be written.
    virtual std::optional<QString> update(const std::function<QString(const QString& kept)>& change) = 0;
    // Calls `changed` on the caller's event loop soon after what is kept was
    // changed (by another window, too), until called with an empty function.
    virtual void watch(std::function<void()> changed) = 0;
};

// What the window is given at construction.
struct Platform {
    MessageBoxes& boxes;
    Printer& printer;
    Volumes& volumes;
    FirstStartFlag& firstStart;
    SheetStore& sheet;
    PrinterInfo& printerInfo;
    QString currentDirectory; // where disc.txt is read and the lists start
    Catalogue& catalogue;     // every label printed (SqliteCatalogue, opened on first use)
};

} // namespace quillet
