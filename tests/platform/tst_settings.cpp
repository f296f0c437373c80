#include "settingsfirststart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace quillet;

// The flag lives in the configuration folder named by XDG_CONFIG_HOME, which
// each test points at a temporary folder before anything reads it.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Quillet"));
        QCoreApplication::setApplicationName(QStringLiteral("Quillet"));
    }

    void flagPersistsAcrossInstances()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QVERIFY(!SettingsFirstStartFlag().isSet());
        SettingsFirstStartFlag().set(true);
        QVERIFY(SettingsFirstStartFlag().isSet());
        QVERIFY(QFile::exists(config.filePath(QStringLiteral("Quillet/Quillet.conf"))));
        SettingsFirstStartFlag().set(false);
        QVERIFY(!SettingsFirstStartFlag().isSet());
    }

    void readOnlyFolderLeavesFlagUnset()
    {
        if (geteuid() == 0) {
            QSKIP("permissions do not bind root");
        }
        QTemporaryDir config;
        QVERIFY(QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::ExeOwner));
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        SettingsFirstStartFlag().set(true); // must not crash or throw
        QVERIFY(!SettingsFirstStartFlag().isSet());
        QFile::setPermissions(config.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
