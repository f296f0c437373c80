// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/safesettings.h"

#include "paths/node.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <utility>

namespace quillet {

namespace {

SettingsPathKind settingsPathKind(const QString& path)
{
    switch (nodeKind(path)) {
    case NodeKind::Missing: return SettingsPathKind::Missing;
    case NodeKind::File: return isWritableFile(path) ? SettingsPathKind::File : SettingsPathKind::ReadOnlyFile;
    case NodeKind::DanglingLink: return SettingsPathKind::DanglingLink;
    case NodeKind::LinkLoop: return SettingsPathKind::LinkLoop;
    case NodeKind::Unreachable: return SettingsPathKind::Unreachable;
    case NodeKind::Fifo:
    case NodeKind::Device:
    case NodeKind::Directory:
    case NodeKind::Socket: break;
    }
    return SettingsPathKind::NotAFile;
}

bool canRead(SettingsPathKind kind) { return kind == SettingsPathKind::File || kind == SettingsPathKind::ReadOnlyFile; }

bool canSave(SettingsPathKind kind) { return kind == SettingsPathKind::Missing || kind == SettingsPathKind::File; }

} // namespace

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

// A removed key is kept among the changes as no value, which reads as a
// key the file does not have.
void SafeSettings::remove(const QString& key) { changed_.insert(key, QVariant()); }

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
        if (change.value().isValid()) {
            settings.setValue(change.key(), change.value());
        } else {
            settings.remove(change.key());
        }
    }
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

} // namespace quillet
