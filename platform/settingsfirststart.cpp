#include "settingsfirststart.h"

#include "safesettings.h"

namespace quillet {

namespace {
const QString organisation = QStringLiteral("Quillet");
const QString application = QStringLiteral("Quillet");
const QString key = QStringLiteral("disclaimerAgreed");
} // namespace

bool SettingsFirstStartFlag::isSet()
{
    // Any non-empty text converts to a true bool, so the text itself is
    // compared: "no", "off" or 2 are not an agreement.
    const SafeSettings settings(userSettingsPath(organisation, application));
    return settings.value(key).toString() == QLatin1String("true");
}

void SettingsFirstStartFlag::set(bool value)
{
    SafeSettings settings(userSettingsPath(organisation, application));
    settings.setValue(key, value);
    settings.save(); // when nothing could be written there is nothing more to do about it
}

} // namespace quillet
