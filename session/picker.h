// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file picker below the window's three lists: the drive list (the
// mounted volumes, one chosen), the directory list (the chosen directory's
// ancestors and subdirectories) and the file list (its files).
//
// The window tells the picker what happened: it was shown, the mount table
// changed, a drive was chosen, a directory opened, the job was cleared. Each
// step answers with what to show and what to tell the user, and the window
// shows it in this order: the volumes when read again and not the same as
// shown (the root volume first when the mount table lacks it), the notices,
// the chosen drive, then the directory, read once for both of its lists, and
// last why that directory could not be read, when it could not.
//
// A volume is shown at its root when it is ready; otherwise the picker says
// why and falls back to the root volume "/", and with that unreadable too it
// shows no directory at all. Nothing is read before the picker is first
// shown: reading the volumes and a directory (perhaps a big one) would only
// slow the start.

#include "platform/directory.h"
#include "platform/platform.h"
#include "printing/labelpage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace quillet {

// Something the picker tells the user; text() words it.
struct PickerNotice {
    enum class Kind {
        NotReady,            // the volume's device is not there, or has gone
        CannotBeRead,        // the root volume cannot be read: no directory is shown
        AlreadyAdded,        // the entry is in the list already
        ListFull,            // no line of the label is left for another entry
        DirectoryUnreadable, // the directory shown could not be read: its files are not listed
    };
    Kind kind;
    QString volume; // for NotReady and CannotBeRead; the directory for DirectoryUnreadable
    int error = 0;  // for DirectoryUnreadable: the errno of reading it

    QString text() const;
    bool operator==(const PickerNotice&) const = default;
};

// What one step leaves for the window to show, whole in itself.
struct PickerStep {
    std::optional<QStringList> volumes; // read again and changed: the drive list is filled anew
    QList<PickerNotice> notices;        // each in a box of its own
    QString volume;                     // the drive chosen, where the directory's ancestors start
    // Whether both lists show `directory` anew, by its bytes (empty: no
    // directory at all), with `contents` from one reading of it; otherwise
    // they stay as they are.
    bool directoryShown = false;
    QByteArray directory;
    DirectoryContents contents;
    std::optional<PickerNotice> unreadable; // told once the lists show `directory`
};

// Why Add may not add `entry` to `job`; none when it may.
std::optional<PickerNotice> refusalToAdd(const QString& entry, const LabelJob& job);

class Picker {
public:
    using Reader = std::function<DirectoryContents(const QByteArray& directory)>;

    // Reading the directories through `read` (readDirectory() in the program).
    Picker(Volumes& volumes, Reader read);

    // The picker is shown: the first time at `start`, later with the volumes
    // read again, as a disk may have come or gone since.
    PickerStep enter(const QString& start);
    // The mount table changed; a chosen volume that has gone is told as not
    // ready. When the volumes listed are the same, the step shows nothing.
    PickerStep volumesChanged();
    PickerStep chooseVolume(const QString& volume);
    // A directory of the directory list, by its bytes, on the chosen volume.
    PickerStep openDirectory(const QByteArray& directory);
    // The root volume's root, as Clear leaves the lists.
    PickerStep showRoot();

private:
    PickerStep prepare(const QString& start);
    PickerStep finished(PickerStep step) const;
    void readVolumes(PickerStep& step);
    void showPath(const QString& path, PickerStep& step);
    void showVolume(const QString& volume, PickerStep& step);
    void show(const QByteArray& directory, PickerStep& step);

    Volumes& mounted_;
    Reader read_;
    bool prepared_ = false;
    QStringList volumes_;
    QString volume_;
    QByteArray directory_;
};

} // namespace quillet
