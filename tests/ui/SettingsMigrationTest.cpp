#include "ui/pc/Startup/SettingsMigration.h"

#include "tests/support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>

namespace {

using Values = std::map<QString, QVariant>;

struct MigrationCase {
    const char* name;
    Values before;
    Values after; // every key the file holds afterwards
};

TEST(SettingsMigration, RenamesTheThreeKeys)
{
    const MigrationCase cases[] = {
        {"enabled becomes all", {{"security/api_provider_enabled", true}},
         {{"settings/api_provider_allow_connectors", "all"}}},
        {"disabled becomes first-party", {{"security/api_provider_enabled", false}},
         {{"settings/api_provider_allow_connectors", "first-party"}}},
        {"an existing new key is kept, the old one removed",
         {{"security/api_provider_enabled", true}, {"settings/api_provider_allow_connectors", "first-party"}},
         {{"settings/api_provider_allow_connectors", "first-party"}}},
        {"no-confirmations moves as a bool", {{"settings/api_provider_noconfirmations", true}},
         {{"settings/api_connection_no_confirmation", true}}},
        {"accept-by-default moves as a bool", {{"settings/api_provider_confirmations_accept", false}},
         {{"settings/api_connection_accept_by_default", false}}},
        {"text values are read as bools", {{"settings/api_provider_confirmations_accept", "true"}},
         {{"settings/api_connection_accept_by_default", true}}},
        {"unrelated keys stay, nothing is added",
         {{"settings/other", 7}}, {{"settings/other", 7}}},
        {"all three at once",
         {{"security/api_provider_enabled", true},
          {"settings/api_provider_noconfirmations", false},
          {"settings/api_provider_confirmations_accept", true}},
         {{"settings/api_provider_allow_connectors", "all"},
          {"settings/api_connection_no_confirmation", false},
          {"settings/api_connection_accept_by_default", true}}},
    };

    for (const MigrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir folder("tessel-settings");
        const QString dataFolder = QString::fromStdString(folder.str());
        const QString file = QDir(dataFolder).filePath("application_setting.ini");
        {
            QSettings settings(file, QSettings::IniFormat);
            for (const auto& [key, value] : c.before)
                settings.setValue(key, value);
        }

        Startup::migrateApplicationSettings(dataFolder);

        QSettings settings(file, QSettings::IniFormat);
        QStringList expectedKeys;
        for (const auto& [key, value] : c.after) {
            expectedKeys << key;
            // Read back as text: the ini file stores every value as text.
            EXPECT_EQ(settings.value(key).toString(), value.toString()) << key.toStdString();
        }
        QStringList keys = settings.allKeys();
        keys.sort();
        expectedKeys.sort();
        EXPECT_EQ(keys, expectedKeys);
    }
}

TEST(SettingsMigration, MissingFileIsLeftMissing)
{
    TestSupport::TempDir folder("tessel-settings");
    const QString dataFolder = QString::fromStdString(folder.str());
    Startup::migrateApplicationSettings(dataFolder);
    EXPECT_FALSE(QFileInfo::exists(QDir(dataFolder).filePath("application_setting.ini")));
}

} // namespace
