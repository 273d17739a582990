/*
 * Keeps one menu entry per other session in step with the sessions the controller knows. The
 * constructor creates entries for the sessions already there and then follows the controller's
 * signals, which create, re-check or remove entries. m_MenuItems ties a session to its entry and
 * is where the visibility check finds it. Changes of a session and of the adding-to-conference
 * flag both end in checkMenuItemVisibility, while a trigger goes back to the controller as an
 * action on the own and the other session.
 */
#include "ui/pc/Utils/Menu/TransferConferenceHandler.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Utils/PropertyNotifier.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

namespace Utils {
namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Ulm::Actions::Action;

} // namespace

TransferConferenceHandler::TransferConferenceHandler(Menu::MenuModel* menu, bool isTransfer,
                                                     const QString& conferencingText,
                                                     const CommunicationsWindowManager* commsWindowManager,
                                                     Ulm::Controllers::CommsSessionController* commsSessionCtrl,
                                                     Ulm::Controllers::CommunicationSession* session, QObject* parent)
    : QObject(parent)
    , m_Menu(menu)
    , m_Session(session)
    , m_CommsSessionController(commsSessionCtrl)
    , m_CommsWindowManager(commsWindowManager)
    , m_IsTransfer(isTransfer)
    , m_ConferencingText(conferencingText)
{
    qCInfo(appUi) << this << " session: " << session;
    TESSEL_ASSERT_RETURN(m_Menu);
    TESSEL_ASSERT_RETURN(m_Session);
    TESSEL_ASSERT_RETURN(m_CommsSessionController);
    TESSEL_ASSERT_RETURN(m_CommsWindowManager);
    // A failed assertion above leaves the handler without connections and entries. The own session
    // is connected but gets no entry; onSessionCreated rejects it, hence the test in the loop.
    connectToSession(m_Session);
    for (Session* other : m_CommsSessionController->getSessions())
        if (other != m_Session)
            onSessionCreated(other);
    Ulm::Controllers::CommsSessionController* controller = m_CommsSessionController.data();
    ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::sessionCreated, this,
                [this](Session* sess) { onSessionCreated(sess); });
    ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::sessionRemoved, this,
                &TransferConferenceHandler::onSessionRemoved);
    ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::sessionReady, this,
                &TransferConferenceHandler::onSessionModified);
    ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::sessionModified, this,
                &TransferConferenceHandler::onSessionModified);
    ULM_CONNECT(controller, &Ulm::Controllers::CommsSessionController::addingSessionsToConferenceChanged, this,
                [this, controller] { onSessionAddingToConference(controller->isAddingSessionsToConference()); });
}

TransferConferenceHandler::~TransferConferenceHandler()
{
    qCInfo(appUi) << this;
}

void TransferConferenceHandler::connectToSession(const Ulm::Controllers::CommunicationSession* sess)
{
    ULM_CONNECT(sess, &Session::sessionStateChanged, this, [this](Session* changed) { onSessionModified(changed); });
    // The null makes onSessionModified take the session from sender().
    ULM_CONNECT(sess, &Session::allowedToInviteChanged, this, [this] { onSessionModified(nullptr); });
}

void TransferConferenceHandler::onSessionCreated(Ulm::Controllers::CommunicationSession* sess)
{
    qCInfo(appUi) << "session: " << sess;
    TESSEL_ASSERT_RETURN(sess != m_Session);
    TESSEL_ASSERT_RETURN(sess);
    connectToSession(sess);
    createMenuItem(sess);
}

void TransferConferenceHandler::createMenuItem(Ulm::Controllers::CommunicationSession* session)
{
    TESSEL_ASSERT_RETURN(m_CommsWindowManager);
    TESSEL_ASSERT_RETURN(m_Menu);
    TESSEL_ASSERT_RETURN(session);
    TESSEL_ASSERT_RETURN(!m_MenuItems.contains(session));
    // The menu is the parent, which is what makes MenuModel delete the entry once its row is
    // removed.
    auto* item = new Menu::MenuItem(QString(), m_Menu, m_Menu->windowContext());
    m_MenuItems.insert(session, item);
    if (CommunicationSessionUiData* uiData = m_CommsWindowManager->getUiDataForSession(session)) {
        auto* title = new Ulm::Utils::PropertyNotifier(uiData, "title", QMetaType::QString, item);
        new Ulm::Utils::PropertySetter(item, "text", title);
    }
    // Before the third separator (transfer) or the first (conference); at the end without one.
    const int wanted = m_IsTransfer ? 3 : 1;
    // With separators in rows 1, 2 and 3, a transfer entry gets row 3 and pushes the third
    // separator to row 4, where the next entry then lands: entries keep the order of their
    // creation. Without enough separators row stays -1 and addMenuItem appends.
    int row = -1;
    for (int i = 0, separators = 0; i < m_Menu->count(); ++i) {
        if (m_Menu->getItemAt(i)->isSeparator() && ++separators == wanted) {
            row = i;
            break;
        }
    }
    m_Menu->addMenuItem(item, row);
    // The entry does not keep its session alive, so a trigger after the session has gone finds
    // null and does nothing.
    QPointer<Session> other(session);
    ULM_CONNECT(item, &Menu::MenuItem::triggered, this, [this, other] {
        if (other)
            trigger(other);
    });
    // Works only once the entry is in m_MenuItems, where the check looks it up.
    checkMenuItemVisibility(session);
}

bool TransferConferenceHandler::mergingWith(const Ulm::Controllers::CommunicationSession* other) const
{
    if (!m_Session || !other || !m_CommsSessionController)
        return false;
    // Either session may be the one marked as being added, so the test is made both ways round.
    return (m_Session->isBeingAddedToConference() && m_CommsSessionController->isSessionBeingAddedToConference(other))
           || (other->isBeingAddedToConference()
               && m_CommsSessionController->isSessionBeingAddedToConference(m_Session));
}

void TransferConferenceHandler::trigger(Ulm::Controllers::CommunicationSession* other)
{
    TESSEL_ASSERT_RETURN(m_Session && m_CommsSessionController);
    // A merge under way takes precedence over the kind of menu.
    const Action::Id id = mergingWith(other) ? Action::AddToConference
                                             : (m_IsTransfer ? Action::CallTransferTo : Action::AddParticipantsTo);
    qCDebug(appUi) << "Triggering id: " << int(id);
    m_CommsSessionController->handleActionWithId(id, m_Session, other);
}

void TransferConferenceHandler::checkMenuItemVisibility(Ulm::Controllers::CommunicationSession* sess)
{
    TESSEL_ASSERT_RETURN(m_Session && sess);
    bool allowed = false;
    bool executive = false;
    // Transfer entries disappear altogether while sessions are being added to a conference;
    // conference entries stay for sessions that take part in the same merge. An executive call
    // blocks transfers only, and a session without a call does not count as one.
    if (m_IsTransfer) {
        allowed = m_Session->canTransferWith(sess) && !m_AddingToConference;
        executive = m_Session->getCall() && m_Session->getCall()->isExecutiveCall();
    } else {
        allowed = m_Session->getConferencingOptions(sess, m_ConferencingText) != 0
                  && (!m_AddingToConference || mergingWith(sess));
    }
    Menu::MenuItem* item = m_MenuItems.value(sess);
    if (!item) {
        qCWarning(appUi) << "No menu item found.";
        return;
    }
    item->getAggregator()->setVisibleBySender(allowed && !executive, this);
    qCDebug(appUi).nospace() << item->text() << " : " << allowed << " && " << !executive << " --> "
                             << item->isVisible();
}

void TransferConferenceHandler::onSessionModified(Ulm::Controllers::CommunicationSession* sess)
{
    if (!sess)
        sess = qobject_cast<Session*>(sender());
    if (sess && sess == m_Session) {
        // What is allowed depends on both sessions: a change of the own one concerns every entry,
        // a change of another only the entry of that session.
        const QList<Session*> sessions = m_MenuItems.keys();
        for (Session* other : sessions)
            checkMenuItemVisibility(other);
    } else if (sess) {
        checkMenuItemVisibility(sess);
    }
}

void TransferConferenceHandler::onSessionAddingToConference(bool addToConference)
{
    qCDebug(appUi) << "Entering Utils::TransferConferenceHandler::onSessionAddingToConference";
    if (addToConference != m_AddingToConference && m_CommsSessionController) {
        // The flag has to change before the loop, because checkMenuItemVisibility reads it. An
        // unchanged value causes no pass.
        m_AddingToConference = addToConference;
        for (Session* sess : m_CommsSessionController->getSessions()) {
            if (m_MenuItems.contains(sess))
                checkMenuItemVisibility(sess);
            else
                qCWarning(appUi) << "No menu item found.";
        }
    }
    qCDebug(appUi) << "Leaving Utils::TransferConferenceHandler::onSessionAddingToConference";
}

void TransferConferenceHandler::onSessionRemoved(Ulm::Controllers::CommunicationSession* sess)
{
    qCInfo(appUi) << "session: " << sess;
    if (sess == m_Session) {
        qCCritical(appUlm).noquote() << QString::fromLatin1(Q_FUNC_INFO)
                                                + QStringLiteral(" condition: ( sess != m_Session ) failed");
        // From here on trigger and checkMenuItemVisibility stop at their assertions, and the
        // entries stay where they are.
        m_Session = nullptr;
        return;
    }
    TESSEL_ASSERT_RETURN(m_MenuItems.contains(sess));
    // The session is forgotten before the menu is touched. indexOf gives -1 when the menu no
    // longer holds the entry, and a menu already destroyed reads as null.
    Menu::MenuItem* item = m_MenuItems.take(sess);
    if (m_Menu) {
        const int row = m_Menu->indexOf(item);
        if (row >= 0)
            m_Menu->removeMenuItem(row);
    }
}

} // namespace Utils
