#include "settingsfirststart.h"

#include <QSettings>

namespace quillet {

namespace {
const QString organisation = QStringLiteral("Quillet");
const QString application = QStringLiteral("Quillet");
const QString key = QStringLiteral("disclaimerAgreed");
} // namespace

bool SettingsFirstStartFlag::isSet()
{
    const QSettings settings(organisation, application);
    return settings.value(key, false).toBool();
}

void SettingsFirstStartFlag::set(bool value)
{
    QSettings settings(organisation, application);
    settings.setValue(key, value);
    settings.sync(); // a write error shows in status(); there is nothing more to do about it
}

} // namespace quillet
