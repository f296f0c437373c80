// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picker's three lists (drives, directories, files) as one step of the
// session's Picker leaves them, in its order: the volumes, what there is to
// tell, the chosen drive, then the directory in both lists, and why it could
// not be read.

#include "session/picker.h"

#include <functional>

class QComboBox;

namespace quillet {

class DirectoryList;
class FileList;

void showPickerStep(PickerStep step, QComboBox* drives, DirectoryList* directories, FileList* files,
                    const std::function<void(const PickerNotice& notice)>& tell);

} // namespace quillet
