// Preferences as a user reaches them: from the application menu's Preferences entry, from the
// Settings tab and from a banner's settings link; a settings page shows.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Search/SignalMediator.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

TEST(SettingsJourney, TheSettingsTabShowsTheUserProfilePage)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonSettings")));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("settingsContent")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("korvelSettingsUserProfile")); }));
}

TEST(SettingsJourney, PreferencesFromTheMenuShowASettingsPage)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QAction* preferences =
            p.application()->menuActionProvider()->getAction(Providers::MenuActionId::ActionPreferences);
    ASSERT_NE(preferences, nullptr);
    preferences->trigger();
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("settingsContent")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("korvelSettingsUserProfile")); }));
}

// The demo's carrier offers call forwarding: the page takes a number, the server applies it, and
// the page shows it when it opens again.
TEST(SettingsJourney, CallForwardingIsSetAndTheServerKeepsIt)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const auto openCallSettings = [&] {
        return p.click(QStringLiteral("tabButtonSettings"))
            && p.waitFor([&] { return p.itemWithText(QStringLiteral("pageTitle"), QStringLiteral("Call settings")); }, 60000)
            && p.click(p.itemWithText(QStringLiteral("pageTitle"), QStringLiteral("Call settings")))
            && p.waitFor([&] { return p.visible(QStringLiteral("korvelCallForwarding")); }, 60000);
    };
    ASSERT_TRUE(openCallSettings());
    // The page can be used once the demo's telephony is connected.
    QQuickItem* page = p.item(QStringLiteral("korvelCallForwarding"));
    ASSERT_TRUE(p.waitFor([&] { return page->isEnabled(); }, 60000));
    ASSERT_TRUE(p.click(QStringLiteral("forwardingChoice1")));
    ASSERT_TRUE(p.click(QStringLiteral("forwardingEdit")));
    p.type(QStringLiteral("2145550199"));
    EXPECT_EQ(p.text(QStringLiteral("forwardingNumberField")), QStringLiteral("214.555.0199"));
    ASSERT_TRUE(p.click(QStringLiteral("forwardingSave")));
    // The server answers: the page's spinner goes (it runs while the main window's callForwarding
    // is on), and nothing is left to save.
    EXPECT_TRUE(p.waitFor([&] { return !p.windows().value(0)->property("callForwarding").toBool(); }, 60000));
    EXPECT_FALSE(p.item(QStringLiteral("forwardingSave"))->isEnabled());

    // Opened again, the page shows what the server keeps.
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonMessages")));
    ASSERT_TRUE(openCallSettings());
    EXPECT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("forwardingChoice1"))->property("checked").toBool(); }, 60000));
    EXPECT_EQ(p.text(QStringLiteral("forwardingNumberField")), QStringLiteral("214.555.0199"));

    // Forwarding off again.
    // (The settings view may load the remembered page once more as it opens: the row is clicked
    // until the page shown takes it.)
    ASSERT_TRUE(p.waitFor([&] {
        return p.click(QStringLiteral("forwardingChoice0"))
            && p.item(QStringLiteral("forwardingChoice0"))->property("checked").toBool();
    }, 60000));
    ASSERT_TRUE(p.item(QStringLiteral("forwardingSave"))->isEnabled());
    ASSERT_TRUE(p.click(QStringLiteral("forwardingSave")));
    EXPECT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("forwardingChoice0"))->property("checked").toBool()
                                       && !p.windows().value(0)->property("isForwardAllCalls").toBool(); }, 60000));
}

// The highlighted row of the settings page list.
QString highlightedPage(Program& p)
{
    for (QQuickItem* row : p.items(QStringLiteral("pageRow"))) {
        if (row->isVisible() && row->property("current").toBool())
            return row->property("title").toString();
    }
    return QString();
}

// The item of that name inside the settings page list (the banners it shows over the main window's).
QQuickItem* inPageList(Program& p, const QString& objectName)
{
    QQuickItem* list = p.item(QStringLiteral("korvelPageSelector"));
    for (QQuickItem* each : p.items(objectName)) {
        for (QQuickItem* up = each; up && list; up = up->parentItem()) {
            if (up == list)
                return each;
        }
    }
    return nullptr;
}

// The directory refuses the user's own credentials: the banner says so and links to the settings
// where they are changed. The link opens the Advanced page, from another view and from another
// settings page alike.
TEST(SettingsJourney, TheSettingsLinkOfTheDirectoryBannerOpensTheAdvancedPage)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Ulm::Controllers::Search::SignalMediator* directory = p.application()->currentSession()->initSearchErrorSignals();
    ASSERT_NE(directory, nullptr);
    emit directory->ldapQueryAuthenticationFailed(false);
    // The banner goes with the condition, whatever the journey's end.
    struct Fixed {
        Ulm::Controllers::Search::SignalMediator* directory;
        ~Fixed() { emit directory->ldapQueryAuthenticationFixed(); }
    } fixed{directory};

    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("bannerSettingsLink")); }));
    EXPECT_EQ(p.texts(QStringLiteral("bannerText")), QStringList{QStringLiteral("Corporate Directory (LDAP) Error")});
    ASSERT_TRUE(p.click(QStringLiteral("bannerSettingsLink")));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("settingsContent")); }));
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == QLatin1String("Advanced settings"); }))
            << highlightedPage(p).toStdString();

    // The settings view shows the banners above its page list. On another settings page, the link
    // there moves the list and the content to the Advanced page.
    ASSERT_TRUE(p.waitFor([&] { return inPageList(p, QStringLiteral("bannerSettingsLink")) != nullptr; }));
    QQuickItem* otherRow = nullptr;
    for (QQuickItem* row : p.items(QStringLiteral("pageRow"))) {
        if (row->isVisible() && !row->property("current").toBool()) {
            otherRow = row;
            break;
        }
    }
    ASSERT_NE(otherRow, nullptr);
    const QString other = otherRow->property("title").toString();
    ASSERT_TRUE(p.click(otherRow));
    ASSERT_TRUE(p.waitFor([&] { return highlightedPage(p) == other; }));
    ASSERT_TRUE(p.click(inPageList(p, QStringLiteral("bannerSettingsLink"))));
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == QLatin1String("Advanced settings"); }))
            << highlightedPage(p).toStdString();
    // The condition mended, the banner goes from the settings view too.
    emit directory->ldapQueryAuthenticationFixed();
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("bannerText")).isEmpty(); }));
    // The settings open on the page last shown: the next journey finds the first one again.
    ASSERT_TRUE(p.click(otherRow));
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == other; }));
}

// The main window's call-settings menu has an "Outgoing calls" entry: it opens the settings on that
// page, listed and highlighted.
TEST(SettingsJourney, TheOutgoingCallsEntryOpensItsListedPage)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    auto* helper = qobject_cast<Utils::CallSettingsToolbarHelper*>(p.mainWindow()->callSettingsToolbarHelper());
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return helper->outgoingCallsItem() != nullptr; }));
    helper->outgoingCallsItem()->trigger();
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("settingsContent")); }));
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == QLatin1String("Outgoing Calls"); }))
            << highlightedPage(p).toStdString();
    // The settings open on the page last shown: the next journey finds the first one again.
    QQuickItem* general = nullptr;
    for (QQuickItem* row : p.items(QStringLiteral("pageRow")))
        if (row->isVisible() && row->property("title").toString() == QLatin1String("General"))
            general = row;
    ASSERT_NE(general, nullptr);
    ASSERT_TRUE(p.click(general));
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == QLatin1String("General"); }));
}

// The keys of the settings content walk the pages, the highlight with them; after a click on a page
// of the list they walk on from that page.
TEST(SettingsJourney, UpAndDownWalkThePagesWithTheRowHighlighted)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonSettings")));
    ASSERT_TRUE(p.waitFor([&] { return highlightedPage(p) == QLatin1String("General"); })) << highlightedPage(p).toStdString();
    const QStringList chain{QStringLiteral("General"), QStringLiteral("Audio/Video settings"),
                            QStringLiteral("Call settings"), QStringLiteral("Contact settings"),
                            QStringLiteral("Advanced settings")};
    for (int at = 1; at < chain.size(); ++at) {
        p.press(Qt::Key_Down);
        EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.at(at); })) << highlightedPage(p).toStdString();
    }
    // The end of the chain: Down stays, Up goes back.
    p.press(Qt::Key_Down);
    p.settle();
    EXPECT_EQ(highlightedPage(p), chain.last());
    p.press(Qt::Key_Up);
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.at(3); })) << highlightedPage(p).toStdString();

    // A page chosen in the list: the keys go on from there.
    QQuickItem* general = nullptr;
    for (QQuickItem* row : p.items(QStringLiteral("pageRow"))) {
        if (row->isVisible() && row->property("title").toString() == chain.first())
            general = row;
    }
    ASSERT_TRUE(p.click(general));
    ASSERT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.first(); }));
    p.press(Qt::Key_Down);
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.at(1); })) << highlightedPage(p).toStdString();
    // The settings open on the page last shown: the next journey finds the first one again.
    p.press(Qt::Key_Up);
    EXPECT_TRUE(p.waitFor([&] { return highlightedPage(p) == chain.first(); }));
}

// The drop-down of the Audio/Video page that shows the item of that text id, once it shows.
QQuickItem* mediaDropDown(Program& p, int textId)
{
    QQuickItem* found = nullptr;
    p.waitFor([&] {
        for (QQuickItem* combo : p.items(QStringLiteral("settingsComboBox"))) {
            if (combo->isVisible() && combo->parentItem()
                && combo->parentItem()->property("settingsTextId").toInt() == textId)
                found = combo;
        }
        return found != nullptr;
    });
    return found;
}

bool openAudioVideoPage(Program& p)
{
    const auto row = [&]() -> QQuickItem* {
        for (QQuickItem* each : p.items(QStringLiteral("pageRow"))) {
            if (each->isVisible() && each->property("title").toString() == QLatin1String("Audio/Video settings"))
                return each;
        }
        return nullptr;
    };
    return p.click(QStringLiteral("tabButtonSettings")) && p.waitFor([&] { return row() != nullptr; })
        && p.click(row()) && p.waitFor([&] { return highlightedPage(p) == QLatin1String("Audio/Video settings"); });
}

// The settings file of the signed-in demo user, in the program's data folder.
QString userSettingsFile()
{
    QDirIterator files(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                       {QStringLiteral("user_setting.ini")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (file.contains(QLatin1String("/users/2145557878/")))
            return file;
    }
    return QString();
}

// A ringtone the user picked is kept in the user's settings file: after signing out and in again
// (a new session of the core, which reads its settings from that file, as at the next start) the
// drop-down shows it.
TEST(SettingsJourney, APickedRingtoneIsKeptAcrossANewSession)
{
    constexpr int kRingSignals = 51;
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openAudioVideoPage(p));
    QQuickItem* ringtone = mediaDropDown(p, kRingSignals);
    ASSERT_TRUE(ringtone);
    const QString before = ringtone->property("displayText").toString();
    QObject* item = ringtone->parentItem()->property("settingsItem").value<QObject*>();
    ASSERT_TRUE(item);

    // The user's own WAV file, taken in the file dialog of "Select other...".
    const QString wav = QDir(QDir::homePath()).filePath(QStringLiteral("doorbell.wav"));
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("RIFF") + QByteArray(4, '\0') + QByteArray("WAVEfmt ") + QByteArray(32, '\0'));
    file.close();
    ASSERT_TRUE(QMetaObject::invokeMethod(item, "fileSelected", Q_ARG(QUrl, QUrl::fromLocalFile(wav))));
    ASSERT_TRUE(p.waitFor([&] { return ringtone->property("displayText").toString() == wav; }))
        << ringtone->property("displayText").toString().toStdString();

    // The choice is in the user's settings file at once.
    const QString settingsFile = userSettingsFile();
    ASSERT_FALSE(settingsFile.isEmpty()) << "no settings file of the demo user";
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value(QStringLiteral("UserKey/66")).toString(), wav);

    // Signed out, the session and its settings in memory go; the remembered device signs in again.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    ASSERT_TRUE(openAudioVideoPage(p));
    ringtone = mediaDropDown(p, kRingSignals);
    ASSERT_TRUE(ringtone);
    EXPECT_TRUE(p.waitFor([&] { return ringtone->property("displayText").toString() == wav; }))
        << ringtone->property("displayText").toString().toStdString();

    // The ringtone of before, for the journeys after this one.
    item = ringtone->parentItem()->property("settingsItem").value<QObject*>();
    ASSERT_TRUE(item);
    item->setProperty("value", before);
    EXPECT_TRUE(p.waitFor([&] { return ringtone->property("displayText").toString() == before; }));
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonMessages")));
}

} // namespace
