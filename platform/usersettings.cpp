// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/usersettings.h"

#include "platform/safesettings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QThread>
#include <cmath>

namespace quillet {

namespace {
const QString organisation = QStringLiteral("Quillet");
const QString application = QStringLiteral("Quillet");
const QString agreedKey = QStringLiteral("disclaimerAgreed");
const QString sheetKey = QStringLiteral("sheet");
const QString printerKey = QStringLiteral("printer");

// A printer's key in a family of keys (`printers`, `instances`): a key is
// removed with every key below it, and an instance's would lie below its
// printer's, so instances keep a group of their own.
QString keyFor(const QString& printer, const QString& printers, const QString& instances)
{
    return (printer.contains(QLatin1Char('/')) ? instances : printers) + QLatin1Char('/') + printer;
}

QString textIn(const SafeSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}
} // namespace

bool SettingsFirstStartFlag::isSet()
{
    // Any non-empty text converts to a true bool, so the text itself is
    // compared: "no", "off" or 2 are not an agreement.
    const SafeSettings settings(userSettingsPath(organisation, application));
    return settings.value(agreedKey).toString() == QLatin1String("true");
}

void SettingsFirstStartFlag::set(bool value)
{
    SafeSettings settings(userSettingsPath(organisation, application));
    settings.setValue(agreedKey, value);
    settings.save(); // when nothing could be written there is nothing more to do about it
}

namespace {

// The default printer's sheet keeps the key it had before there were others.
QString sheetKeyOf(const QString& printer)
{
    return printer.isEmpty() ? sheetKey
                             : keyFor(printer, QStringLiteral("printerSheets"), QStringLiteral("instanceSheets"));
}

// How long a window waits for others to finish their change of the sheet
// (each takes some tens of milliseconds, a synced write among them), and how
// old a lock must be to count as left behind by a window that died.
constexpr int lockWaitMs = 5000;
constexpr int staleLockMs = 10000;

// QLockFile's own wait sleeps ever longer between tries (up to seconds), so a
// lock let go of after a few milliseconds would be noticed far too late.
bool takeLock(QLockFile& lock)
{
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || waited.hasExpired(lockWaitMs)) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

} // namespace

SettingsSheetStore::SettingsSheetStore() = default;
SettingsSheetStore::~SettingsSheetStore() = default;

QString SettingsSheetStore::load(const QString& printer)
{
    return textIn(SafeSettings(userSettingsPath(organisation, application)), sheetKeyOf(printer));
}

std::optional<QString> SettingsSheetStore::update(const QString& printer,
                                                  const std::function<QString(const QString& kept)>& change)
{
    const QString path = userSettingsPath(organisation, application);
    // The lock lies beside the settings file, in the folder that saving
    // makes anyway, under a name of its own: QSettings takes "<file>.lock"
    // while it saves. A lock file that cannot be made (a folder that cannot
    // be written) still lets the change be tried: SafeSettings decides.
    const QFileInfo file(path);
    QDir().mkpath(file.absolutePath());
    QLockFile lock(file.absolutePath() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral(".sheet.lock"));
    lock.setStaleLockTime(staleLockMs);
    const bool locked = takeLock(lock);
    if (!locked && lock.error() == QLockFile::LockFailedError) {
        return std::nullopt; // another window is still at it: writing now would undo its change
    }
    SafeSettings settings(path);
    const QString key = sheetKeyOf(printer);
    const QString text = change(textIn(settings, key));
    settings.setValue(key, text);
    const bool saved = settings.save();
    if (locked) {
        lock.unlock();
    }
    return saved ? std::optional(text) : std::nullopt;
}

void SettingsSheetStore::watch(std::function<void()> changed)
{
    watcher_.reset();
    if (!changed) {
        return;
    }
    // The settings file is replaced whole when saved, which ends a watch on
    // the file itself: its folder is watched, and the file again each time.
    const QString path = userSettingsPath(organisation, application);
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    watcher_ = std::make_unique<QFileSystemWatcher>();
    watcher_->addPath(folder);
    if (QFileInfo::exists(path)) {
        watcher_->addPath(path);
    }
    const auto rewatch = [this, path, changed = std::move(changed)] {
        if (!watcher_->files().contains(path) && QFileInfo::exists(path)) {
            watcher_->addPath(path);
        }
        changed();
    };
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, watcher_.get(), rewatch);
    QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged, watcher_.get(), rewatch);
}

namespace {

QString offsetKey(const QString& printer)
{
    return keyFor(printer, QStringLiteral("printerOffsets"), QStringLiteral("instanceOffsets"));
}

} // namespace

QPointF SettingsPrinterOffsets::offset(const QString& printer)
{
    const SafeSettings settings(userSettingsPath(organisation, application));
    const QVariant value = settings.value(offsetKey(printer));
    if (printer.isEmpty() || value.typeId() != QMetaType::QString) {
        return {};
    }
    const QStringList parts = value.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool right = false;
    bool down = false;
    const QPointF offset =
        parts.size() == 2 ? QPointF(parts.at(0).toDouble(&right), parts.at(1).toDouble(&down)) : QPointF();
    return right && down && std::isfinite(offset.x()) && std::isfinite(offset.y()) ? offset : QPointF();
}

bool SettingsPrinterOffsets::setOffset(const QString& printer, std::optional<QPointF> offset)
{
    if (printer.isEmpty()) {
        return false;
    }
    SafeSettings settings(userSettingsPath(organisation, application));
    if (offset) {
        settings.setValue(offsetKey(printer), QStringLiteral("%1 %2").arg(QString::number(offset->x(), 'g', 10),
                                                                          QString::number(offset->y(), 'g', 10)));
    } else {
        settings.remove(offsetKey(printer));
    }
    return settings.save();
}

QString SettingsPrinterChoice::printer()
{
    return textIn(SafeSettings(userSettingsPath(organisation, application)), printerKey).trimmed();
}

bool SettingsPrinterChoice::choose(const QString& printer)
{
    SafeSettings settings(userSettingsPath(organisation, application));
    if (printer.isEmpty()) {
        settings.remove(printerKey);
    } else {
        settings.setValue(printerKey, printer);
    }
    return settings.save();
}

} // namespace quillet
