#include "formwait.h"

namespace quillet {

FormWait::FormWait(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Initializing Quillet"));
}

} // namespace quillet
