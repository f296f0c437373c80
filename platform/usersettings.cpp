#include "platform/usersettings.h"

#include "platform/safesettings.h"

namespace quillet {

namespace {
const QString organisation = QStringLiteral("Quillet");
const QString application = QStringLiteral("Quillet");
const QString key = QStringLiteral("disclaimerAgreed");
const QString sheetKey = QStringLiteral("sheet");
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

QString SettingsSheetStore::load()
{
    const SafeSettings settings(userSettingsPath(organisation, application));
    const QVariant value = settings.value(sheetKey);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void SettingsSheetStore::save(const QString& text)
{
    SafeSettings settings(userSettingsPath(organisation, application));
    settings.setValue(sheetKey, text);
    settings.save();
}

} // namespace quillet
