#pragma once

#include <QStringList>

namespace quillet {

// Reading a directory for the window's directory and file lists. A directory
// that cannot be read gives an empty list. Hidden entries (a leading dot) are
// left out; names come sorted.
QStringList listSubdirectories(const QString& path);
QStringList listFiles(const QString& path); // regular files only

} // namespace quillet
