// The small windows of a signed-in session: the availability request window over the core's
// model of pending requests (which may remove answered rows at once, later or never), the shared
// tooltip, and the contact card.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/Models/PresenceRequestsModel.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/PresenceRequestDialog.h"
#include "ui/pc/libqml/items/ToolTip.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QExposeEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ulm::Models::PresenceRequestsModel;

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Requests {
    explicit Requests(PresenceRequestsModel::Removal removal)
    {
        model.setRemoval(removal);
        for (const char* name : {"Ann", "Bo", "Cy"}) {
            auto contact = QSharedPointer<Ulm::Contacts::Contact>::create(QLatin1String(name));
            contact->setNames(QString(), QString(), QString(), QLatin1String(name));
            contacts << contact;
        }
    }
    void addAll()
    {
        for (const auto& contact : contacts)
            model.addRequest(contact);
    }
    PresenceRequestsModel model;
    QList<QSharedPointer<Ulm::Contacts::Contact>> contacts;
};

TEST(SessionWindows, AvailabilityWindowGrowsShrinksAndHidesWithItsRequests)
{
    registerQmlTypes();
    Requests requests(PresenceRequestsModel::Removal::Immediately);
    QML::PresenceRequestDialog dialog(nullptr, &requests.model, false);
    EXPECT_EQ(dialog.title(), "Availability Request");
    EXPECT_FALSE(dialog.isVisible());

    // The window's QML, read for the first request, gives the rows' height.
    requests.addAll();
    settle();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.itemHeight(), 50);
    EXPECT_EQ(dialog.heightExtraSpacing(), 36);
    EXPECT_EQ(dialog.height(), 3 * 50 + 36);

    // Accept: the temporary flag goes, the request completes, the presence is subscribed.
    QMetaObject::invokeMethod(&dialog, "add", Q_ARG(QObject*, requests.contacts[0].data()));
    settle();
    EXPECT_FALSE(requests.contacts[0]->isTemporary());
    EXPECT_EQ(requests.contacts[0]->acceptCalls(), 1);
    EXPECT_TRUE(requests.contacts[0]->isSubscribed());
    EXPECT_EQ(dialog.height(), 136);
    EXPECT_TRUE(dialog.isVisible());

    // Decline ends the subscription; the last answer hides the window.
    QMetaObject::invokeMethod(&dialog, "decline", Q_ARG(QObject*, requests.contacts[1].data()));
    QMetaObject::invokeMethod(&dialog, "decline", Q_ARG(QObject*, requests.contacts[2].data()));
    settle();
    EXPECT_EQ(requests.contacts[2]->unsubscribeCalls(), 1);
    EXPECT_EQ(requests.model.rowCount(), 0);
    EXPECT_FALSE(dialog.isVisible());

    // A row whose object is no contact: the answers do nothing.
    QObject stranger;
    QMetaObject::invokeMethod(&dialog, "add", Q_ARG(QObject*, &stranger));
    QMetaObject::invokeMethod(&dialog, "decline", Q_ARG(QObject*, nullptr));
}

// A window manager that maps the window at the size of an earlier request (rows arrived while it
// was being shown): once exposed, the window asks for its rows' height again.
TEST(SessionWindows, AvailabilityWindowTakesItsRowsHeightBackAfterTheWindowManagerMappedItSmaller)
{
    registerQmlTypes();
    Requests requests(PresenceRequestsModel::Removal::Immediately);
    QML::PresenceRequestDialog dialog(nullptr, &requests.model, false);
    requests.addAll();
    settle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ASSERT_EQ(dialog.height(), 3 * 50 + 36);

    dialog.resize(dialog.width(), 50 + 36);
    QExposeEvent expose(QRegion(QRect(QPoint(), dialog.size())));
    QCoreApplication::sendEvent(&dialog, &expose);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.height() == 3 * 50 + 36; }, 5000)) << dialog.height();
}

TEST(SessionWindows, ClosingSettlesEachPendingRequestOnceWhateverTheCoreDoesWithTheRows)
{
    registerQmlTypes();
    struct Case {
        const char* name;
        PresenceRequestsModel::Removal removal;
        int rowsLeft;
    };
    const Case cases[] = {
        {"rows removed at once", PresenceRequestsModel::Removal::Immediately, 0},
        {"rows removed later", PresenceRequestsModel::Removal::Later, 0},
        {"rows never removed", PresenceRequestsModel::Removal::Never, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Requests requests(c.removal);
        QML::PresenceRequestDialog dialog(nullptr, &requests.model, false);
        requests.addAll();
        settle();
        ASSERT_TRUE(dialog.isVisible());

        QElapsedTimer timer;
        timer.start();
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        settle();
        // The window stays hidden while the core works through the rows (or keeps them).
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(requests.model.rowCount(), c.rowsLeft);
        for (const auto& contact : requests.contacts)
            EXPECT_TRUE(contact->getPropertyValue(2).toBool()) << contact->getId().toStdString();

        // A new request shows the window again; the kept rows are not settled a second time.
        auto late = QSharedPointer<Ulm::Contacts::Contact>::create(QStringLiteral("Di"));
        requests.model.addRequest(late);
        settle();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.height(), (c.rowsLeft + 1) * 50 + 36);
    }
}

TEST(SessionWindows, ClosingStopsAtARowThatIsNoContact)
{
    registerQmlTypes();
    Requests requests(PresenceRequestsModel::Removal::Never);
    QObject stranger;
    requests.model.addForeignRow(&stranger);
    requests.model.addRequest(requests.contacts[0]);
    QML::PresenceRequestDialog dialog(nullptr, &requests.model, false);
    dialog.showAndActivate();
    settle();
    UiTest::LogCapture log;
    dialog.close();
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "false failed"));
    EXPECT_FALSE(requests.contacts[0]->getPropertyValue(2).toBool());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SessionWindows, TooltipShowsAfterItsDelayForATimeThatFollowsTheText)
{
    registerQmlTypes();
    QML::QmlToolTip first;
    QML::QmlToolTip second;
    ASSERT_NE(first.view(), nullptr);
    EXPECT_EQ(first.view(), second.view()) << "one view for every tooltip";
    QML::ToolTipView* view = first.view();

    first.showToolTip(QStringLiteral("Call"), 50, 0);
    EXPECT_EQ(view->text(), "Call");
    EXPECT_TRUE(first.isShowPending());
    QElapsedTimer timer;
    timer.start();
    while (!view->isVisible() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(first.hideTimerInterval(), 10000);

    // Text length decides the time unless a display time is given.
    EXPECT_EQ(first.displayTimeFor(150), 12000);
    first.showToolTip(QString(150, QLatin1Char('x')), 500, 3000);
    EXPECT_EQ(first.displayTimeFor(150), 3000);

    // An empty text hides the tooltip and starts nothing; any item hides it for all.
    second.showToolTip(QString());
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(second.isShowPending());
    first.showToolTip(QStringLiteral("Again"));
    second.hideToolTip();
    EXPECT_FALSE(view->isVisible());

    UiTest::LogCapture log;
    {
        QML::ToolTipView another;
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "!m_Instance failed"));
    }
    EXPECT_EQ(QML::ToolTipView::m_Instance.data(), view);
}

TEST(SessionWindows, TooltipAndCardStayOnTheScreenOfThePointer)
{
    const QRect screen(0, 0, 1000, 800);
    struct Case {
        const char* name;
        QPoint pointer;
        QPoint tooltip;
        QPoint card;
    };
    // Tooltip 100 x 20; card 252 x 200.
    const Case cases[] = {
        {"middle", {500, 400}, {2, 21}, {16, -100}},
        {"right edge", {950, 400}, {-102, 21}, {-268, -100}},
        {"bottom edge", {500, 790}, {2, -41}, {16, -200}},
        {"narrow room on the left too", {200, 400}, {2, 21}, {16, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QML::QmlToolTip::placement(c.pointer, screen, QSize(100, 20)), c.tooltip);
        EXPECT_EQ(QML::ContactMouseOver::placement(c.pointer, screen, QSize(252, 200)), c.card);
    }
    // A card too wide for either side keeps 16 pixels from the left edge.
    EXPECT_EQ(QML::ContactMouseOver::placement({100, 400}, QRect(0, 0, 300, 800), QSize(252, 200)), QPoint(-84, -100));
}

TEST(SessionWindows, ContactCardShowsContactsParticipantsAndConversations)
{
    registerQmlTypes();
    {
        UiTest::LogCapture log;
        QML::ContactMouseOver withoutFactory(nullptr);
        EXPECT_FALSE(withoutFactory.activate());
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_Factory failed. Returning from failed assertion"));
    }

    Ulm::Sessions::SessionManagerBase session;
    Utils::CommunicationsWindowManager windows(&session);
    Providers::Factory factory(&session, session.contactsManager(), &windows, nullptr);
    QML::ContactMouseOver card(&factory);
    ASSERT_TRUE(card.activate());
    ASSERT_NE(card.provider(), nullptr);
    EXPECT_EQ(card.provider()->acceptedActions(),
              (QList<Ulm::Actions::Action::Id>{Ulm::Actions::Action::Chat, Ulm::Actions::Action::AudioCall,
                                               Ulm::Actions::Action::OtherDeviceCall, Ulm::Actions::Action::VideoCall,
                                               Ulm::Actions::Action::JoinRoom, Ulm::Actions::Action::ViewProfile}));

    Ulm::Contacts::Contact ann(QStringLiteral("ann"));
    QSignalSpy contactChanged(&card, &QML::ContactMouseOver::contactChanged);
    QSignalSpy messageChanged(&card, &QML::ContactMouseOver::chatMessageChanged);
    card.setContact(&ann, false, QStringLiteral("hi"), QStringLiteral("10:00"), false, false);
    EXPECT_TRUE(card.isVisible());
    EXPECT_TRUE(card.isHidePending());
    EXPECT_EQ(card.contact(), &ann);
    EXPECT_EQ(card.provider()->actionSource(), &ann);
    EXPECT_EQ(contactChanged.count(), 1);
    EXPECT_EQ(messageChanged.count(), 1);

    // The same contact again: only message, flags, place and timer.
    card.setContact(&ann, false, QStringLiteral("hi"), QStringLiteral("10:00"), false, false);
    EXPECT_EQ(contactChanged.count(), 1);
    EXPECT_EQ(messageChanged.count(), 1);

    // A participant shows its contact, every time anew.
    Ulm::Data::CommsSessionParticipant participant(&ann);
    card.setContact(&participant, true, QString(), QString(), false, false);
    EXPECT_EQ(card.contact(), &ann);
    EXPECT_EQ(contactChanged.count(), 2);

    // A conversation clears the contact and the actions' source.
    QObject conversation;
    card.setConversation(&conversation, QString(), QString(), true, false);
    EXPECT_EQ(card.contact(), nullptr);
    EXPECT_EQ(card.conversation(), &conversation);
    EXPECT_EQ(card.provider()->actionSource(), nullptr);
    EXPECT_TRUE(card.isArchivedConversation());
    EXPECT_FALSE(card.isConferoSpace());

    QSignalSpy defaultChanged(&card, &QML::ContactMouseOver::defaultCallActionIdChanged);
    card.setDefaultCallActionId(Ulm::Actions::Action::VideoCall);
    card.setDefaultCallActionId(Ulm::Actions::Action::VideoCall);
    EXPECT_EQ(defaultChanged.count(), 1);

    // The card refuses to close.
    card.close();
    settle();
    EXPECT_TRUE(card.isVisible());
}

} // namespace
