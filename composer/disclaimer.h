#pragma once

#include <QString>

namespace quillet {

inline constexpr int disclaimerLimit = 30000; // characters shown at most

// The disclaimer text of the file at `path`: each line followed by CR LF, in
// order, stopping at the first line that would take the text past the limit.
// A line ends at a line feed; a carriage return before it is not part of it.
// The file is UTF-8, or Windows-1252 when it is not valid UTF-8. A file that
// cannot be read gives a text that says so, naming the path and the reason.
QString readDisclaimer(const QString& path);

} // namespace quillet
