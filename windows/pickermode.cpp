// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/pickermode.h"

#include "platform/platform.h"
#include "text/text.h"
#include "views/entrylist.h"
#include "views/filelist.h"
#include "views/formcontrols.h"
#include "views/pickerlists.h"

namespace quillet {

// Swaps the window's controls between the comments and the file picker, and passes every
// PickerStep the picker returns through show() into the drive, directory and file lists. start()
// and finish() are a pair: the first fills the lists, sets the volume watch and swaps the
// controls, the second undoes the watch and the swap. Notices from a step and refusals from add()
// both leave through tell_.
PickerMode::PickerMode(Picker& picker, Volumes& volumes, const JobForm& form, Tell tell, Controls controls)
    : picker_(picker)
    , volumes_(volumes)
    , form_(form)
    , tell_(std::move(tell))
    , controls_(std::move(controls))
{
    setShown(controls_.own, false);
}

void PickerMode::start(const QString& directory)
{
    show(picker_.enter(directory));
    // While the picker shows, the drive list follows the mount table.
    volumes_.watch([this] { show(picker_.volumesChanged()); });
    setShown(controls_.own, true);
    setShown(controls_.covered, false);
}

void PickerMode::finish()
{
    // The empty callback replaces the one from start(), which would otherwise go on filling lists
    // that are hidden.
    volumes_.watch({});
    setShown(controls_.covered, true);
    setShown(controls_.own, false);
}

void PickerMode::chooseVolume(const QString& volume) { show(picker_.chooseVolume(volume)); }

void PickerMode::openDirectory(const QByteArray& directory) { show(picker_.openDirectory(directory)); }

void PickerMode::showRoot() { show(picker_.showRoot()); }

void PickerMode::add()
{
    const QString file = controls_.files->selectedFileName();
    if (file.isEmpty()) {
        return;
    }
    const QString entry = entryFor(file);
    // The job is read from the form at each press, so the entry is judged against what the form
    // holds now.
    if (const std::optional<PickerNotice> refusal = refusalToAdd(entry, form_.labelJob())) {
        tell_(refusal->text());
        return;
    }
    controls_.entries->addEntry(entry);
}

void PickerMode::show(PickerStep step)
{
    showPickerStep(std::move(step), controls_.drives, controls_.directories, controls_.files,
                   [this](const PickerNotice& notice) { tell_(notice.text()); });
}

} // namespace quillet
