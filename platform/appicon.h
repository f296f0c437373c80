#pragma once

#include <QIcon>

namespace quillet {

// The program's icon, at every size it is drawn in.
QIcon appIcon();

} // namespace quillet
