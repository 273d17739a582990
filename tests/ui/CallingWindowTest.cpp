// The calling window of a signed-in main window, offscreen: an incoming call shows it, and the
// user answers, holds, transfers and ends calls there with its own buttons.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QAction>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Ulm::Controllers::CommunicationSession;
using Ulm::MediaEngine::Call;

const QString kDash = QStringLiteral(" \u2013 ");

// A signed-in main window, shown, with its calling window.
struct CallingWindow : UiTest::SessionWindow {
    CallingWindow()
    {
        registerQmlTypes();
        windows->Initialize(session, factory.get());
        activate();
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get(), 30000);
        dialer = qobject_cast<QQuickWindow*>(window->rootObject()->property("dialerWindow").value<QObject*>());
        contacts = session->contactsManager().data();
    }
    QQuickItem* item(const char* name) const
    {
        const QString wanted = QLatin1String(name);
        QList<QQuickItem*> queue{dialer->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem* next = queue.takeFirst();
            if (next->objectName() == wanted)
                return next;
            queue << next->childItems();
        }
        return nullptr;
    }
    // A left click in the middle of the named item of the calling window; false when it is
    // missing, hidden or disabled.
    bool click(const char* name) const
    {
        QQuickItem* target = item(name);
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        dialer->grabWindow();
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(dialer, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
    QString title() const { return item("callModalTitle")->property("text").toString(); }
    // A call of the core with the party's number, in the given state, listed in the model.
    CommunicationSession* addCall(const QString& name, const QString& number, int state)
    {
        auto contact = contacts->putContact(QString::number(++ids), name, QStringLiteral("sip:") + number + "@x");
        CommunicationSession* session =
            this->session->commsSessionController()->startSession(contact, CommunicationSession::Call, state == 2);
        auto* call = new Call(ids);
        call->setPhoneNumber(number);
        call->setState(state);
        session->setCallObject(call);
        window->activeCommsModel()->addSession(session);
        QCoreApplication::processEvents();
        return session;
    }

    QQuickWindow* dialer = nullptr;
    Ulm::Contacts::Contacts* contacts = nullptr;
    bool exposed = false;
    int ids = 100;
};

TEST(CallingWindow, AnIncomingCallIsAnsweredHeldAndEndedInTheCallingWindow)
{
    CallingWindow t;
    ASSERT_TRUE(t.activated);
    ASSERT_TRUE(t.exposed);
    ASSERT_NE(t.dialer, nullptr);
    EXPECT_FALSE(t.dialer->isVisible());
    QObject* owner = t.window->rootObject()->property("callModalOwnerWindow").value<QObject*>();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->property("callWindow").value<QObject*>(), t.dialer);

    CommunicationSession* ringing = t.addCall(QStringLiteral("Alice"), QStringLiteral("2145550100"), 2);
    EXPECT_TRUE(t.dialer->isVisible()) << "a call shows the calling window";
    EXPECT_TRUE(t.dialer->flags() & Qt::WindowStaysOnTopHint) << "on top while a call rings";
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Incoming call"));
    EXPECT_FALSE(t.item("callModalCloseButton")->isVisible());
    Utils::CommunicationSessionUiData* uiData = t.windows->getUiDataForSession(ringing);
    ASSERT_NE(uiData, nullptr);
    QSignalSpy accepted(uiData, &Utils::CommunicationSessionUiData::callNotificationAccepted);
    ASSERT_TRUE(t.click("answerVoice"));
    EXPECT_EQ(ringing->getCall()->operations(), QStringList{"acceptAudioOnly"});
    EXPECT_EQ(accepted.count(), 1) << "the call's toast and ringer learn that it was answered";

    // The core connects the call: it takes line 1 with its controls.
    ringing->getCall()->setState(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(t.item("callModalLines")->isVisible());
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Call with Alice"));
    EXPECT_EQ(t.dialer->height(), 256);

    // Hold is the session's hold action of the menu handler.
    QAction hold;
    int holds = 0;
    QObject::connect(&hold, &QAction::triggered, [&holds] { ++holds; });
    uiData->menuActions()->setAction(4, &hold);
    EXPECT_EQ(t.window->menuHandler()->getCommsWindowAction(ringing, 4), &hold);
    EXPECT_EQ(t.window->menuHandler()->getCommsWindowAction(ringing, 3), nullptr);
    ringing->getCall()->setState(7);
    QCoreApplication::processEvents();
    ASSERT_TRUE(t.click("lineHold"));
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Alice on hold"));
    EXPECT_FALSE(t.window->canShowOnHoldInfo()) << "resuming records that the hint was seen";

    ringing->getCall()->setState(3);
    QCoreApplication::processEvents();
    ASSERT_TRUE(t.click("lineEndCall"));
    EXPECT_EQ(ringing->getCall()->operations(), (QStringList{"acceptAudioOnly", "close"}));
    t.window->activeCommsModel()->removeSession(ringing);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.title(), QStringLiteral("No calls"));
    EXPECT_EQ(t.warnings, QStringList()) << t.warnings.join('\n').toStdString();
}

TEST(CallingWindow, ACallIsTransferredDirectlyToATypedNumber)
{
    CallingWindow t;
    ASSERT_TRUE(t.activated);
    CommunicationSession* talking = t.addCall(QStringLiteral("Bob"), QStringLiteral("2145550101"), 3);
    Ulm::Models::ActiveCommsModel* model = t.window->activeCommsModel();
    ASSERT_TRUE(t.dialer->isVisible());
    ASSERT_TRUE(t.click("lineTransfer"));
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Transferring Bob to..."));
    QQuickItem* field = t.item("callModalDialField");
    ASSERT_NE(field, nullptr);
    for (const char* typed : {"911", "12"}) {
        field->setProperty("text", QString::fromLatin1(typed));
        ASSERT_TRUE(t.click("callModalCallButton"));
        EXPECT_FALSE(t.item("callTransferPanel")->isVisible()) << typed;
    }
    field->setProperty("text", QStringLiteral("2145550199"));
    ASSERT_TRUE(t.click("callModalCallButton"));
    ASSERT_TRUE(t.item("callTransferPanel")->isVisible());
    EXPECT_EQ(t.dialer->height(), 223);
    ASSERT_TRUE(t.click("directTransfer"));
    ASSERT_EQ(model->requests().size(), 1);
    EXPECT_TRUE(model->requests().first().startsWith(QStringLiteral("transferCallWithNumber 0 ")))
        << model->requests().first().toStdString();
    EXPECT_TRUE(model->requests().first().endsWith(QStringLiteral(" 2145550199")));
    // The core hands the call over: it leaves the list, the completed view stays until closed.
    model->removeSession(talking);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.title(), QStringLiteral("Transfer complete"));
    EXPECT_EQ(t.dialer->height(), 134);
    ASSERT_TRUE(t.click("transferClose"));
    EXPECT_FALSE(t.item("callTransferPanel")->isVisible());
    EXPECT_EQ(t.title(), QStringLiteral("No calls"));
    EXPECT_EQ(t.warnings, QStringList()) << t.warnings.join('\n').toStdString();
}

TEST(CallingWindow, ARemoteCallIsRetrievedAndTheParkedCallPickedUp)
{
    CallingWindow t;
    ASSERT_TRUE(t.activated);
    CommunicationSession* remote = t.addCall(QStringLiteral("Cy"), QStringLiteral("2145550102"), 16);
    Ulm::Models::ActiveCommsModel* model = t.window->activeCommsModel();
    EXPECT_EQ(t.title(), QStringLiteral("1") + kDash + QStringLiteral("Cy on shared device"));
    ASSERT_TRUE(t.click("retrieveOrBargeButton"));
    remote->getCall()->setState(14);
    QCoreApplication::processEvents();
    ASSERT_TRUE(t.click("retrieveOrBargeButton"));
    EXPECT_EQ(model->requests(), (QStringList{"retrieveCall 0", "bargeCall 0"}));

    t.window->onCallParkHandler(QStringLiteral("2145550177"));
    QCoreApplication::processEvents();
    EXPECT_EQ(t.dialer->height(), 256 + 120);
    t.window->contactActionsProvider()->clearTriggers();
    ASSERT_TRUE(t.click("pickUpParkedCall"));
    QCoreApplication::processEvents();
    QStringList called;
    for (const Ulm::Actions::Provider::Trigger& trigger : t.window->contactActionsProvider()->triggers())
        if (auto* contact = dynamic_cast<Ulm::Contacts::IContact*>(trigger.source))
            called << contact->getPropertyValue(90).toStringList().value(0);
    EXPECT_EQ(called, QStringList{"**88"});
    model->removeSession(remote);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.warnings, QStringList());
}

} // namespace
