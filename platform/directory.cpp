#include "directory.h"

#include <QDir>

namespace quillet {

QStringList listSubdirectories(const QString& path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList listFiles(const QString& path)
{
    return QDir(path).entryList(QDir::Files, QDir::Name);
}

} // namespace quillet
