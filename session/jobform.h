// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the windows beside the form read of it: the label job as its controls
// hold it, and the label chosen on its position buttons. The form is Main;
// the Preview's and Several Labels' keepers are given it by reference, so
// they need no more of the window than this.

#include "printing/labelpage.h"
#include "sheet/labels.h"

namespace quillet {

class JobForm {
public:
    virtual LabelJob labelJob() const = 0;
    virtual Label chosenLabel() const = 0;

protected:
    JobForm() = default;
    ~JobForm() = default;
    JobForm(const JobForm&) = default;
    JobForm& operator=(const JobForm&) = default;
};

} // namespace quillet
