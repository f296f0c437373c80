#include "appicon.h"

namespace quillet {

QIcon appIcon() { return QIcon(QStringLiteral(":/quillet/icon.png")); }

} // namespace quillet
