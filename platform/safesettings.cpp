#include "platform/safesettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quillet {

namespace {

// Root may write any file, so the mode decides too: a file without a write
// bit is one its owner meant to keep as it is.
bool writable(const QByteArray& path, mode_t mode)
{
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

SettingsPathKind settingsPathKind(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat link {};
    if (lstat(name.constData(), &link) != 0) {
        return errno == ENOENT ? SettingsPathKind::Missing : SettingsPathKind::Unreachable;
    }
    struct stat target {};
    if (stat(name.constData(), &target) != 0) {
        if (errno == ELOOP) {
            return SettingsPathKind::LinkLoop;
        }
        return errno == ENOENT ? SettingsPathKind::DanglingLink : SettingsPathKind::Unreachable;
    }
    if (!S_ISREG(target.st_mode)) {
        return SettingsPathKind::NotAFile;
    }
    return writable(name, target.st_mode) ? SettingsPathKind::File : SettingsPathKind::ReadOnlyFile;
}

bool canRead(SettingsPathKind kind) { return kind == SettingsPathKind::File || kind == SettingsPathKind::ReadOnlyFile; }

bool canSave(SettingsPathKind kind) { return kind == SettingsPathKind::Missing || kind == SettingsPathKind::File; }

QString userSettingsPath(const QString& organisation, const QString& application)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + organisation
           + QLatin1Char('/') + application + QStringLiteral(".conf");
}

SafeSettings::SafeSettings(QString path)
    : path_(std::move(path))
    , kind_(settingsPathKind(path_))
{
    if (!canRead(kind_)) {
        return;
    }
    const QSettings settings(path_, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        read_.insert(key, settings.value(key));
    }
}

QVariant SafeSettings::value(const QString& key) const
{
    const auto changed = changed_.constFind(key);
    return changed != changed_.cend() ? *changed : read_.value(key);
}

void SafeSettings::setValue(const QString& key, const QVariant& value) { changed_.insert(key, value); }

bool SafeSettings::save()
{
    kind_ = settingsPathKind(path_);
    if (!canSave(kind_)) {
        return false;
    }
    // QSettings saves through a new file renamed over the old one. Naming
    // the target itself keeps a link a link, and writes the file whose kind
    // was checked, not whatever the link may lead to by then.
    const QString target = kind_ == SettingsPathKind::File ? QFileInfo(path_).canonicalFilePath() : path_;
    QSettings settings(target, QSettings::IniFormat);
    // A file the user may write in a folder they may not is written in place.
    settings.setAtomicSyncRequired(false);
    for (auto change = changed_.cbegin(); change != changed_.cend(); ++change) {
        settings.setValue(change.key(), change.value());
    }
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

} // namespace quillet
