// What a user changes is there at the next start: a contact made, a favourite starred and the
// Do not disturb switch are kept by the core in the user's data folder and read again when the
// user signs in next (and while Do not disturb is on, no call rings); a damaged contact file is
// set aside and the list starts from the demo's.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Simulator.h"
#include "ui/pc/TesselApplication.h"

#include <QFile>
#include <QStringList>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Journey::Program;

QStringList favourites(Program& p)
{
    QStringList names;
    QQuickItem* list = p.item(QStringLiteral("favoritesView"));
    for (QQuickItem* name : p.items(QStringLiteral("contactName"))) {
        for (QQuickItem* up = name; up && list; up = up->parentItem()) {
            if (up == list) {
                if (name->isVisible())
                    names << name->property("text").toString();
                break;
            }
        }
    }
    return names;
}

QString contactsFile(Program& p)
{
    Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
    return session && !session->getDataPath().isEmpty() ? session->getDataPath() + QStringLiteral("/contacts.json")
                                                        : QString();
}

bool dndShown(Program& p)
{
    QQuickItem* text = p.itemShowing(QStringLiteral("⊘ Do Not Disturb On"));
    return text && text->isVisible();
}

// Settings > Call settings > Do not disturb: the page's first switch.
bool switchDoNotDisturb(Program& p, bool on)
{
    if (!p.click(QStringLiteral("tabButtonSettings"))
        || !p.waitFor([&] { return p.itemWithText(QStringLiteral("pageTitle"), QStringLiteral("Call settings")); })
        || !p.click(p.itemWithText(QStringLiteral("pageTitle"), QStringLiteral("Call settings")))
        || !p.waitFor([&] { return p.visible(QStringLiteral("settingsSwitch")); }))
        return false;
    const bool switched = p.waitFor([&] {
        QQuickItem* dnd = p.item(QStringLiteral("settingsSwitch"));
        if (!dnd || !dnd->isEnabled())
            return false;
        if (dnd->property("checked").toBool() == on && dndShown(p) == on)
            return true;
        if (dnd->property("checked").toBool() != on)
            p.click(dnd);
        return false;
    });
    return p.click(QStringLiteral("tabButtonContacts")) && switched;
}

TEST(KeptDataJourney, ANewContactAFavouriteAndDoNotDisturbAreThereAtTheNextSignIn)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Ben Kato")); }));

    // A new contact with a name and a number.
    ASSERT_TRUE(p.click(QStringLiteral("newContactButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("nameField")); }));
    ASSERT_TRUE(p.click(QStringLiteral("nameField")));
    p.type(QStringLiteral("Quinn Test"));
    ASSERT_TRUE(p.click(QStringLiteral("valueField")));
    p.type(QStringLiteral("2145550177"));
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("saveButton"))->isEnabled(); }));
    ASSERT_TRUE(p.click(QStringLiteral("saveButton")));
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Quinn Test")); }))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();

    // Ben Kato starred.
    QQuickItem* ben = p.itemWithText(QStringLiteral("contactName"), QStringLiteral("Ben Kato"));
    ASSERT_NE(ben, nullptr);
    ASSERT_TRUE(p.click(p.sibling(ben, QStringLiteral("favoriteStar"))));
    ASSERT_TRUE(p.waitFor([&] { return favourites(p).contains(QStringLiteral("Ben Kato")); }));

    // Do not disturb on: the first switch of the call settings (once the telephony is connected).
    ASSERT_TRUE(switchDoNotDisturb(p, true));

    // Signed out, the session and what it holds in memory go; the next sign-in reads what the core kept.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    EXPECT_TRUE(p.waitFor([&] { return dndShown(p); }));
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
    EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Quinn Test")); }))
        << p.texts(QStringLiteral("contactName")).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(p.waitFor([&] { return favourites(p).contains(QStringLiteral("Ben Kato")); }))
        << favourites(p).join(QLatin1Char('|')).toStdString();
    // The other demo contacts are still there.
    EXPECT_TRUE(p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Cleo Marsh")));

    // While it is on, the service takes the user's calls: one from Ann rings nowhere here.
    Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
    ASSERT_NE(session, nullptr);
    const int sessions = session->commsSessionController()->commsList().size();
    EXPECT_EQ(Ulm::Sessions::SessionScript::startCall(session, QStringLiteral("Ann Lee"), true, false), nullptr);
    p.settle();
    EXPECT_FALSE(p.visible(QStringLiteral("callModalIncomingPanel")));
    EXPECT_EQ(session->commsSessionController()->commsList().size(), sessions);

    // Do not disturb off again: the next call rings.
    EXPECT_TRUE(switchDoNotDisturb(p, false));
    Ulm::Controllers::CommunicationSession* call =
            Ulm::Sessions::SessionScript::startCall(session, QStringLiteral("Ann Lee"), true, false);
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("callModalIncomingPanel")); }));
    Ulm::Sessions::SessionScript::end(session, call);
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("callModalIncomingPanel")); }));
}

TEST(KeptDataJourney, ADamagedContactFileIsSetAsideAndTheListStartsAfresh)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const QString file = contactsFile(p);
    ASSERT_FALSE(file.isEmpty());
    ASSERT_TRUE(p.signOut());
    for (const QByteArray& damage : {QByteArray("{\"format\":1,\"contacts\":[{\"id\":"), QByteArray(1000, '\xff')}) {
        QFile::remove(file + QStringLiteral(".damaged"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damage);
        out.close();
        ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
        ASSERT_TRUE(p.click(QStringLiteral("tabButtonContacts")));
        EXPECT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("contactName")).contains(QStringLiteral("Ben Kato")); }));
        EXPECT_TRUE(QFile::exists(file + QStringLiteral(".damaged")));
        QFile aside(file + QStringLiteral(".damaged"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damage);
        // The list is written anew, readable again.
        EXPECT_TRUE(p.waitFor([&] {
            QFile kept(file);
            return kept.open(QIODevice::ReadOnly) && kept.readAll().contains("Ben");
        }));
        ASSERT_TRUE(p.signOut());
    }
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
}

// An availability request the user answered is not asked again at the next sign-in; one left
// unanswered is.
TEST(KeptDataJourney, AnAnsweredAvailabilityRequestIsNotAskedAgain)
{
    Program& p = Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.signOut());
    Ulm::Scenario scenario = Ulm::Simulator::scenario();
    scenario.presenceRequests = 3;
    Ulm::Simulator::setScenario(scenario);
    const std::unique_ptr<void, std::function<void(void*)>> noRequests(&scenario, [](void*) {
        Ulm::Scenario back = Ulm::Simulator::scenario();
        back.presenceRequests = 0;
        Ulm::Simulator::setScenario(back);
    });
    // The names of the requests the dialog shows, and a click on one's answer.
    const auto requester = [](QQuickItem* button) {
        for (QQuickItem* up = button; up; up = up->parentItem())
            if (up->property("contactName").isValid())
                return up->property("contactName").toString();
        return QString();
    };
    const auto asked = [&] {
        QStringList names;
        for (QQuickWindow* window : p.windows())
            if (window->title() == QLatin1String("Availability Request") && window->isVisible())
                for (QQuickItem* button : p.items(QStringLiteral("acceptButton"), window))
                    if (button->isVisible())
                        names << requester(button);
        return names;
    };
    const auto answer = [&](const char* buttonName, const QString& who) {
        for (QQuickWindow* window : p.windows())
            if (window->title() == QLatin1String("Availability Request"))
                for (QQuickItem* button : p.items(QLatin1String(buttonName), window))
                    if (button->isVisible() && requester(button) == who)
                        return p.click(button);
        return false;
    };
    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return asked().size() == 3; })) << asked().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(answer("acceptButton", QStringLiteral("Ada Park")));
    ASSERT_TRUE(answer("declineButton", QStringLiteral("Bo Lind")));
    ASSERT_TRUE(p.waitFor([&] { return asked().size() == 1; })) << asked().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.signOut());

    ASSERT_TRUE(Program::signedIn().ready()) << p.why().toStdString();
    EXPECT_TRUE(p.waitFor([&] { return asked() == QStringList{QStringLiteral("Cyd Moss")}; }))
        << asked().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(answer("declineButton", QStringLiteral("Cyd Moss")));
    EXPECT_TRUE(p.waitFor([&] { return asked().isEmpty(); })) << asked().join(QLatin1Char('|')).toStdString();
}

} // namespace
