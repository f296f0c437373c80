// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariantMap>

namespace quillet {

// What is at the path of a settings file, and so whether it may be read and
// saved. A settings file is read only when it is a regular file, so a FIFO
// there can never block the start; it is saved only where saving replaces
// nothing but a regular file the user could write anyway (or creates a new
// one where nothing is), so a link to a device or a read-only file is never
// turned into a settings file.
enum class SettingsPathKind {
    Missing,      // nothing there yet: no settings; saving creates a regular file
    File,         // a regular file the user may write, or a link to one: read; saved into the target
    ReadOnlyFile, // a regular file that is not to be written, or a link to one: read, never saved
    DanglingLink, // a link to nothing: no settings, nothing saved (no file is made at the far end)
    LinkLoop,     // links that lead round in a circle: no settings, nothing saved
    NotAFile,     // a FIFO, device, socket or directory, or a link to one: never opened
    Unreachable,  // cannot be looked at, such as a folder on the way that cannot be searched
};

// The user's settings file of an application, where QSettings keeps it
// ($XDG_CONFIG_HOME/organisation/application.conf), found without opening
// anything (a QSettings object reads its files as it is made).
QString userSettingsPath(const QString& organisation, const QString& application);

// Settings of one INI file, read at construction when its path is safe to
// read (otherwise there are none) and saved only when its path is safe to
// save to; anything else at the path is left as it is.
class SafeSettings {
public:
    explicit SafeSettings(QString path);

    SettingsPathKind kind() const { return kind_; }
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);
    // Takes `key` out of the file at the next save.
    void remove(const QString& key);
    // Writes the values set since construction, keeping the others of the
    // file. The path is looked at again first, since it may have changed.
    // False when nothing was written.
    bool save();

private:
    QString path_;
    SettingsPathKind kind_;
    QVariantMap read_;
    QVariantMap changed_;
};

} // namespace quillet
