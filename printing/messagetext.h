#pragma once

#include <QString>

namespace quillet {

// Messages are composed line by line, joined by a carriage return and a line
// feed; the message boxes show each as one line break.
inline const QString crlf = QStringLiteral("\r\n");

} // namespace quillet
