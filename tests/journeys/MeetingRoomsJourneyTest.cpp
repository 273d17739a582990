// The Meetings view lists the user's meeting rooms: the Confero and Zoom rooms and "Add other".
// A room's details are saved in its panel and are there at the next sign-in; a room added
// through "Add other" takes its row and a new "Add other" follows; a deleted room leaves.
#include "tests/journeys/Journey.h"

#include <QQuickItem>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace {

using Journey::Program;

const QString kConfero = QStringLiteral("Orvane Confero");
const QString kZoom = QStringLiteral("Zoom");
const QString kAddOther = QStringLiteral("Add other");

QStringList meetingRows(Program& p)
{
    return p.texts(QStringLiteral("rowName"));
}

bool openMeetings(Program& p)
{
    return p.click(QStringLiteral("tabButtonMeetings"))
        && p.waitFor([&] { return p.view() == QLatin1String("conferenceView"); });
}

// A click on the room's row opens its panel, showing the room's name.
bool openRoom(Program& p, const QString& name)
{
    QQuickItem* row = nullptr;
    if (!p.waitFor([&] { return (row = p.itemWithText(QStringLiteral("rowName"), name)) != nullptr; })
        || !p.click(row))
        return false;
    return p.waitFor([&] {
        const QString shown = p.text(QStringLiteral("meetingName"));
        return p.visible(QStringLiteral("meetingsPanel"))
            && (shown == name || (name == kAddOther && shown == QLatin1String("Other meeting room")));
    });
}

bool fill(Program& p, const char* field, const QString& text)
{
    if (!p.waitFor([&] { return p.visible(QLatin1String(field)); }) || !p.click(QLatin1String(field)))
        return false;
    p.type(text);
    return p.waitFor([&] { return p.text(QLatin1String(field)) == text; });
}

bool save(Program& p)
{
    return p.waitFor([&] {
               QQuickItem* button = p.item(QStringLiteral("actionButton"));
               return button && button->isEnabled() && button->property("text").toString() == QLatin1String("Save");
           })
        && p.click(QStringLiteral("actionButton"))
        && p.waitFor([&] { return p.item(QStringLiteral("actionButton"))->property("text").toString()
                                  == QLatin1String("Start meeting"); });
}

bool shows(Program& p, const QString& text)
{
    return p.waitFor([&] { return p.itemShowing(text) != nullptr; });
}

// Deletes the details of the open room, confirming the question.
bool deleteDetails(Program& p)
{
    QQuickItem* confirm = nullptr;
    return p.click(QStringLiteral("deleteDetails"))
        && p.waitFor([&] { return (confirm = p.itemShowing(QStringLiteral("Confirm"))) != nullptr; })
        && p.click(confirm);
}

TEST(MeetingRoomsJourney, RoomsAreListedAndWhatIsSavedIsThereAtTheNextSignIn)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openMeetings(p));
    ASSERT_TRUE(p.waitFor([&] { return meetingRows(p) == QStringList{kConfero, kZoom, kAddOther}; }))
        << meetingRows(p).join(QLatin1Char('|')).toStdString();
    // Each row shows its service's logo.
    for (const auto& logo : {std::make_pair(kConfero, "orvane-confero-logo"), std::make_pair(kZoom, "zoom-logo"),
                             std::make_pair(kAddOther, "icon-bubble-add-conferencing")}) {
        QQuickItem* image = p.sibling(p.itemWithText(QStringLiteral("rowName"), logo.first), QStringLiteral("avatarImage"));
        ASSERT_NE(image, nullptr) << logo.first.toStdString();
        EXPECT_TRUE(image->isVisible() && image->property("source").toString().contains(QLatin1String(logo.second)))
            << image->property("source").toString().toStdString();
    }

    // The Zoom room gets a greeting and a URL.
    ASSERT_TRUE(openRoom(p, kZoom));
    ASSERT_TRUE(fill(p, "greetingField", QStringLiteral("Stand-up")));
    ASSERT_TRUE(fill(p, "urlField", QStringLiteral("https://zoom.us/j/12345")));
    ASSERT_TRUE(save(p));
    EXPECT_TRUE(shows(p, QStringLiteral("https://zoom.us/j/12345")));

    // A room of another provider through "Add other"; the next free slot's "Add other" follows.
    ASSERT_TRUE(openRoom(p, kAddOther));
    ASSERT_TRUE(fill(p, "providerField", QStringLiteral("Hangout")));
    ASSERT_TRUE(fill(p, "greetingField", QStringLiteral("Board room")));
    ASSERT_TRUE(fill(p, "urlField", QStringLiteral("https://meet.example.com/board")));
    ASSERT_TRUE(save(p));
    EXPECT_TRUE(p.waitFor([&] { return meetingRows(p) == QStringList{kConfero, kZoom, QStringLiteral("Hangout"), kAddOther}; }))
        << meetingRows(p).join(QLatin1Char('|')).toStdString();

    // Signed out and in again, the rooms are read from what the core kept.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    ASSERT_TRUE(openMeetings(p));
    EXPECT_TRUE(p.waitFor([&] { return meetingRows(p) == QStringList{kConfero, kZoom, QStringLiteral("Hangout"), kAddOther}; }))
        << meetingRows(p).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(openRoom(p, kZoom));
    EXPECT_TRUE(shows(p, QStringLiteral("https://zoom.us/j/12345")));
    ASSERT_TRUE(openRoom(p, QStringLiteral("Hangout")));
    EXPECT_TRUE(shows(p, QStringLiteral("https://meet.example.com/board")));

    // The custom room deleted leaves the list (one "Add other" stays), and stays gone.
    ASSERT_TRUE(deleteDetails(p));
    EXPECT_TRUE(p.waitFor([&] { return meetingRows(p) == QStringList{kConfero, kZoom, kAddOther}; }))
        << meetingRows(p).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(openRoom(p, kZoom));
    ASSERT_TRUE(deleteDetails(p));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("urlField")); })) << "the cleared room is edited anew";
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    ASSERT_TRUE(openMeetings(p));
    EXPECT_TRUE(p.waitFor([&] { return meetingRows(p) == QStringList{kConfero, kZoom, kAddOther}; }))
        << meetingRows(p).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(openRoom(p, kZoom));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("urlField")) && p.text(QStringLiteral("urlField")).isEmpty(); }));
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
}

// The time a room's row shows ("<no row>" when the room is not listed).
QString rowTime(Program& p, const QString& name)
{
    QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), name);
    QQuickItem* time = row ? p.sibling(row, QStringLiteral("rowTime")) : nullptr;
    return time ? time->property("text").toString() : QStringLiteral("<no row>");
}

// Whether the open room's panel tab is named so.
bool tabNamed(Program& p, const QString& name)
{
    return p.waitFor([&] { return p.texts(QStringLiteral("communicationTabTitle")).contains(name); });
}

// The panel's tab is named after the room it shows, and follows the next room opened and the name
// a room is given; a room's row shows the room's time, a room added through "Add other" from the
// moment it is saved.
TEST(MeetingRoomsJourney, ThePanelsTabIsNamedAfterItsRoomAndAnAddedRoomShowsItsTime)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(openMeetings(p));
    ASSERT_TRUE(p.waitFor([&] { return meetingRows(p) == QStringList{kConfero, kZoom, kAddOther}; }))
        << meetingRows(p).join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(rowTime(p, kConfero).isEmpty());
    EXPECT_FALSE(rowTime(p, kZoom).isEmpty());
    EXPECT_EQ(rowTime(p, kAddOther), QString()) << "a free slot has no time";

    ASSERT_TRUE(openRoom(p, kConfero));
    EXPECT_TRUE(tabNamed(p, kConfero)) << p.texts(QStringLiteral("communicationTabTitle")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(openRoom(p, kAddOther));
    EXPECT_TRUE(tabNamed(p, kAddOther)) << p.texts(QStringLiteral("communicationTabTitle")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(fill(p, "providerField", QStringLiteral("Hangout")));
    ASSERT_TRUE(fill(p, "greetingField", QStringLiteral("Board room")));
    ASSERT_TRUE(fill(p, "urlField", QStringLiteral("https://meet.example.com/board")));
    ASSERT_TRUE(save(p));
    EXPECT_TRUE(tabNamed(p, QStringLiteral("Hangout")))
        << p.texts(QStringLiteral("communicationTabTitle")).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.waitFor([&] {
        const QString time = rowTime(p, QStringLiteral("Hangout"));
        return !time.isEmpty() && time != QLatin1String("<no row>");
    })) << rowTime(p, QStringLiteral("Hangout")).toStdString();

    // The room goes again: the rooms are as they were.
    ASSERT_TRUE(openRoom(p, QStringLiteral("Hangout")));
    ASSERT_TRUE(deleteDetails(p));
    EXPECT_TRUE(p.waitFor([&] { return meetingRows(p) == QStringList{kConfero, kZoom, kAddOther}; }))
        << meetingRows(p).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
}

} // namespace
