// The signed-in demo looks finished: the left pane shows pictures with their names, the contacts
// show their presence, the welcome page its logo, and a contact's hover card its action pictures
// and initials. Every picture loads (a "Failed to get image" or "Cannot open" fails the journey
// through the QML fault gate).
#include "tests/journeys/Journey.h"

#include <QQuickItem>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Image.Ready is 1.
bool loaded(QQuickItem* image)
{
    return image && image->property("status").toInt() == 1 && image->property("sourceSize").toSize().width() > 0;
}

TEST(LookJourney, TheLeftPaneShowsPicturesAndNamesThem)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    const QStringList names = {"Messages", "Calls", "Contacts", "Voicemail", "Dialer", "Meetings", "Settings"};
    for (const QString& name : names) {
        QQuickItem* button = program.item("tabButton" + name);
        ASSERT_TRUE(button) << name.toStdString();
        QQuickItem* icon = nullptr;
        for (QQuickItem* child : button->childItems())
            if (child->objectName() == QLatin1String("tabIcon"))
                icon = child;
        ASSERT_TRUE(icon) << name.toStdString();
        EXPECT_TRUE(program.waitFor([&] { return loaded(icon); })) << name.toStdString();
    }
    // Only the view shown is lit.
    ASSERT_TRUE(program.click("tabButtonContacts"));
    EXPECT_TRUE(program.waitFor([&] { return program.view() == QLatin1String("contactsView"); }));
    int lit = 0;
    for (const QString& name : names)
        lit += program.item("tabButton" + name)->property("selected").toBool() ? 1 : 0;
    EXPECT_EQ(lit, 1);
}

TEST(LookJourney, ContactsShowTheirPresenceAndTheWelcomePageItsLogo)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    QQuickItem* logo = program.item("welcomeLogo");
    ASSERT_TRUE(logo);
    EXPECT_TRUE(program.waitFor([&] { return loaded(logo); }));

    ASSERT_TRUE(program.click("tabButtonContacts"));
    // The demo's contacts are available, busy, away, on the phone, ... : each such row shows a
    // picture of its presence.
    EXPECT_TRUE(program.waitFor([&] {
        int shown = 0;
        for (QQuickItem* icon : program.items("presenceIcon"))
            shown += icon->isVisible() && loaded(icon) ? 1 : 0;
        return shown >= 5;
    })) << program.items("presenceIcon").size();
    QStringList presences;
    for (QQuickItem* icon : program.items("presenceIcon"))
        if (icon->isVisible())
            presences << QUrl(icon->property("source").toUrl()).fileName();
    presences.removeDuplicates();
    EXPECT_TRUE(presences.contains("presence_present.png")) << presences.join(' ').toStdString();
    EXPECT_TRUE(presences.contains("presence_busy.png")) << presences.join(' ').toStdString();
    EXPECT_TRUE(presences.contains("presence_away.png")) << presences.join(' ').toStdString();
    // A contact from another source shows the source's picture, not a letter.
    bool sourcePicture = false;
    for (QQuickItem* badge : program.items("sourceBadge"))
        sourcePicture = sourcePicture || (badge->isVisible() && loaded(badge));
    EXPECT_TRUE(sourcePicture);
}

} // namespace
