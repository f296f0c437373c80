// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/pickerlists.h"

#include "views/directorylist.h"
#include "views/filelist.h"

#include <QComboBox>
#include <QFile>
#include <QSignalBlocker>

namespace quillet {

void showPickerStep(PickerStep step, QComboBox* drives, DirectoryList* directories, FileList* files,
                    const std::function<void(const PickerNotice& notice)>& tell)
{
    // Block, select, show: the drive list is written with its signal
    // blocked, so choosing a drive does not run again; the directory list
    // signals only what the user opens. What there is to tell comes once the
    // drive list has what is mounted, before a fall-back shows.
    if (step.volumes) {
        const QSignalBlocker block(drives);
        drives->clear();
        drives->addItems(*step.volumes);
    }
    for (const PickerNotice& notice : std::as_const(step.notices)) {
        tell(notice);
    }
    {
        const QSignalBlocker block(drives);
        drives->setCurrentIndex(drives->findText(step.volume));
    }
    if (!step.directoryShown) {
        return;
    }
    // One reading, split between the two lists, by the directory's bytes,
    // so a name that is not UTF-8 shows the directory it names.
    directories->showDirectory(step.directory, QFile::encodeName(step.volume), step.contents.subdirectories);
    files->showFiles(step.directory, std::move(step.contents.files));
    if (step.unreadable) {
        tell(*step.unreadable);
    }
    if (files->count() > 0) {
        files->select(0);
    }
}

} // namespace quillet
