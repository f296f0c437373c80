// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File-picking mode: the picker's lists and buttons shown in place of the
// comments, each step of the session's Picker shown in the lists, the mount
// table followed while they show, and Add's rules for the job's entries.

#include "session/jobform.h"
#include "session/picker.h"

#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QWidget;

namespace quillet {

class DirectoryList;
class EntryList;
class FileList;
class Volumes;

class PickerMode {
public:
    struct Controls {
        QComboBox* drives = nullptr;
        DirectoryList* directories = nullptr;
        FileList* files = nullptr;
        EntryList* entries = nullptr;  // the job's, where Add puts a file
        std::vector<QWidget*> own;     // the lists and their buttons, hidden until picking
        std::vector<QWidget*> covered; // the comments, hidden while picking
    };
    // Each notice and refusal goes to `tell`, in a box of its own.
    using Tell = std::function<void(const QString& text)>;
    PickerMode(Picker& picker, Volumes& volumes, const JobForm& form, Tell tell, Controls controls);

    // Shows the lists at `directory`, following the mount table meanwhile.
    void start(const QString& directory);
    // Shows the comments again.
    void finish();
    void chooseVolume(const QString& volume);
    void openDirectory(const QByteArray& directory);
    // The root volume in the drive list and its root in the lists, read once.
    void showRoot();
    // The file selected as the job's next entry, unless the job refuses it.
    void add();

private:
    void show(PickerStep step);

    Picker& picker_;
    Volumes& volumes_;
    const JobForm& form_;
    Tell tell_;
    Controls controls_;
};

} // namespace quillet
