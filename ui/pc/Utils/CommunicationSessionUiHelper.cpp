#include "ui/pc/Utils/CommunicationSessionUiHelper.h"

#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "outside/ulm/Utils/SipUriParser.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"

#include <QAction>
#include <QMenu>
#include <QQuickItem>

#include <algorithm>

namespace Utils {

using Ulm::Controllers::CommunicationSession;
using MenuActions = Actions::CommunicationsWindowMenuActions;

namespace {

int participantCount(const CommunicationSession* session)
{
    return session->getParticipants() ? session->getParticipants()->rowCount() : 0;
}

bool isConferenceKind(const Ulm::MediaEngine::Call* call)
{
    return call && (call->getCallType() == 3 || call->getCallType() == 4);
}

// Display name, else first name, else name.
QString shortestKnownName(const Ulm::Contacts::IContact* contact)
{
    if (!contact->getDisplayName().isEmpty())
        return contact->getDisplayName();
    if (!contact->getFirstName().isEmpty())
        return contact->getFirstName();
    return contact->getName();
}

} // namespace

CommunicationSessionUiHelper::CommunicationSessionUiHelper(
    QObject* parent, Ulm::Sessions::SessionManagerBase* session, QPointer<CommunicationsWindowManager> windowManager,
    QPointer<Ulm::Actions::CallServicesEnabler> callServicesEnabler)
    : QObject(parent)
    , m_Session(session)
    , m_WindowManager(std::move(windowManager))
    , m_CallServicesEnabler(std::move(callServicesEnabler))
{
}

CommunicationSession* CommunicationSessionUiHelper::readySession(QObject* commsSession) const
{
    auto* session = qobject_cast<CommunicationSession*>(commsSession);
    if (!session || !m_Session || !m_Session->contactsManager() || session->getState() == 0)
        return nullptr;
    return session;
}

QString CommunicationSessionUiHelper::getContactDisplayName(const Ulm::Contacts::IContact* contact) const
{
    if (!contact)
        return QString();
    const QString first = contact->getFirstName();
    const QString last = contact->getLastName();
    QString name;
    if (!first.isEmpty() && !last.isEmpty())
        name = first + QLatin1Char(' ') + last;
    else if (!first.isEmpty())
        name = first;
    else if (!last.isEmpty())
        name = last;
    else
        name = contact->getDisplayName();
    const QString voicemailName = m_Session ? m_Session->config()->value(157).toString() : QString();
    // An empty name is no match for an unset voicemail name.
    if (!name.isEmpty() && name.compare(voicemailName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Voicemail");
    return name;
}

QString CommunicationSessionUiHelper::joinParticipantNames(QStringList names)
{
    if (names.isEmpty())
        return QString();
    std::sort(names.begin(), names.end());
    if (names.size() > 3) {
        const int dropped = names.size() - 3;
        names = names.mid(0, 3);
        names << tr("+ %1 more").arg(dropped);
    }
    return names.join(tr(", "));
}

QString CommunicationSessionUiHelper::uriToPhoneNumber(QString uri)
{
    if (!uri.contains(QLatin1String("sip:"), Qt::CaseInsensitive))
        return uri;
    uri.remove(QStringLiteral("sip:"), Qt::CaseInsensitive);
    if (uri.startsWith(QLatin1String("+1")))
        uri.remove(QStringLiteral("+1"));
    const int at = uri.indexOf(QLatin1Char('@'));
    if (at >= 0)
        uri.truncate(at);
    return uri;
}

QString CommunicationSessionUiHelper::getParticipantNames(CommunicationSession* session) const
{
    if (!session)
        return QString();
    QStringList names;
    if (!session->getParticipants())
        return QString();
    for (const Ulm::Data::CommsSessionParticipant* participant : session->getParticipants()->participants()) {
        if (!participant || participant->isOwnParticipant() || !participant->getContact())
            continue;
        names << Ulm::Utils::PhoneNumberParser::getFormattedPhoneNumber(shortestKnownName(participant->getContact()));
    }
    return joinParticipantNames(names);
}

QString CommunicationSessionUiHelper::getCommDisplayName(QObject* commsSession) const
{
    CommunicationSession* session = readySession(commsSession);
    if (!session)
        return QString();
    if (session->getContact())
        return getContactDisplayName(session->getContact().data());
    if (isConferenceKind(session->getCall()))
        return QStringLiteral("Conference call (%1)").arg(participantCount(session));
    return QString();
}

QString CommunicationSessionUiHelper::getCommCallingNumber(QObject* commsSession) const
{
    CommunicationSession* session = readySession(commsSession);
    return session && session->getCall() ? session->getCall()->getPhoneNumber() : QString();
}

QStringList CommunicationSessionUiHelper::getCommCallingNumbers(QObject* commsSession) const
{
    CommunicationSession* session = readySession(commsSession);
    if (!session || !session->getCall() || !session->getCall()->isConferenceCall())
        return QStringList();
    return session->getCall()->getParticipantNumbers();
}

QString CommunicationSessionUiHelper::getCommContactLabel(QObject* commsSession) const
{
    CommunicationSession* session = readySession(commsSession);
    if (!session)
        return QString();
    const Ulm::MediaEngine::Call* call = session->getCall();
    const Ulm::Contacts::ContactPtr contact = session->getContact();
    QString label;
    if (contact && call)
        label = contact->getLabelForNumber(call->getPhoneNumber());
    if (call) {
        const SIP::SipUri diversion = call->getDiversionUri();
        if (diversion.isValid()) {
            qCInfo(appUi) << "DiversionHistory Received";
            const QString number = uriToPhoneNumber(diversion.getRequestUriText());
            QString via;
            if (const Ulm::Contacts::ContactPtr diverting =
                    m_Session->contactsManager()->getContactByPhoneNumberKorvel(number, false))
                via = getContactDisplayName(diverting.data());
            if (via.isEmpty() || Ulm::Utils::PhoneNumberParser::isValidPhoneNumber(via))
                via = diversion.getDisplayName();
            if (via.isEmpty())
                via = Ulm::Utils::PhoneNumberParser::getFormattedPhoneNumber(number);
            label = QStringLiteral("Via: ") + via;
        } else {
            qCInfo(appUi) << "DiversionHistory Not found";
        }
    }
    if (!label.isEmpty())
        label[0] = label.at(0).toUpper();
    return label;
}

QString CommunicationSessionUiHelper::getCommKorvelDisplayName(QObject* commsSession) const
{
    CommunicationSession* session = readySession(commsSession);
    if (!session)
        return QString();
    if (const Ulm::Contacts::ContactPtr contact = session->getContact()) {
        const QString first = contact->getFirstName();
        const QString last = contact->getLastName();
        if (!first.isEmpty() && !last.isEmpty())
            return first + QLatin1Char(' ') + last.left(1) + QLatin1Char('.');
        if (!first.isEmpty())
            return first;
        if (!last.isEmpty())
            return last;
        return contact->getDisplayName();
    }
    if (isConferenceKind(session->getCall()))
        return QStringLiteral("Conference call");
    return QString();
}

QString CommunicationSessionUiHelper::getKrwCommDisplayName(QObject* commsSession) const
{
    CommunicationSession* session = readySession(commsSession);
    if (!session)
        return QString();
    const Ulm::MediaEngine::Call* call = session->getCall();
    const Ulm::Contacts::ContactPtr contact = session->getContact();
    if (!contact) {
        if (isConferenceKind(call))
            return QStringLiteral("Conference call (%1)").arg(participantCount(session));
        return QString();
    }
    QString text = getContactDisplayName(contact.data());
    if (!call)
        return text;
    QString number = call->getPhoneNumber();
    const QStringList identities = call->identityUris();
    if (call->isIncoming() && number.size() < 10 && !identities.isEmpty() && !identities.first().isEmpty())
        number = Ulm::Utils::SipUriParser(m_Session->config()).usernameFromUri(identities.first());
    int others = 0;
    for (const Ulm::Contacts::ContactPtr& match :
         m_Session->contactsManager()->getContactsByPhoneNumberKorvel(number, false)) {
        if (!match)
            continue;
        qCDebug(appUi) << "Matching contact display name: " << match->getDisplayName();
        if (match->getDisplayName() == contact->getDisplayName())
            continue;
        if (++others == 1) {
            const QString name = getContactDisplayName(match.data());
            text = text.isEmpty() ? name : QStringLiteral("%1 or %2").arg(text, name);
        } else {
            text += QStringLiteral(" or ...");
            break;
        }
    }
    return text;
}

int CommunicationSessionUiHelper::getKrwCommContactsCount(QObject* commsSession) const
{
    auto* session = qobject_cast<CommunicationSession*>(commsSession);
    if (!session || !session->getCall() || !m_Session || !m_Session->contactsManager())
        return 0;
    const int count =
        m_Session->contactsManager()->getContactsByPhoneNumberKorvel(session->getCall()->getPhoneNumber(), false).size();
    qCDebug(appUi) << "contacts.count() " << count;
    return count;
}

QString CommunicationSessionUiHelper::getCommAvatarSource(QObject* commsSession) const
{
    CommunicationSession* session = readySession(commsSession);
    if (!session || !session->getContact() || session->getContact()->getAvatarText().isEmpty())
        return QString();
    return QStringLiteral("data:image/png;base64,") + session->getContact()->getAvatarText();
}

QObject* CommunicationSessionUiHelper::getCommSessionContact(QObject* commsSession) const
{
    CommunicationSession* session = readySession(commsSession);
    return session ? session->getContact().data() : nullptr;
}

QString CommunicationSessionUiHelper::getFormCommunicationTitle(QObject* commsSession) const
{
    auto* session = qobject_cast<CommunicationSession*>(commsSession);
    if (!session || !m_Session || !m_Session->contactsManager())
        return QString();
    Ulm::Controllers::ChatInterface* chat = session->getChatInterface();
    if ((session->isGroup() && chat) || (!session->isGroup() && chat && chat->isBroadcast())) {
        QString title;
        const QString participants = getParticipantNames(session);
        switch (chat->getChatType()) {
        case 2:
            title = session->getContact() ? tr("Broadcast (%1)").arg(session->getContact()->getName())
                                          : tr("Broadcast");
            break;
        case 3:
            title = participants.isEmpty() ? tr("Broadcast") : tr("Broadcast (%1)").arg(participants);
            break;
        case 4:
            title = participants.isEmpty() ? tr("Chat") : tr("Chat (%1)").arg(participants);
            break;
        default:
            title = chat->getSubject();
            break;
        }
        if (title.isEmpty())
            title = tr("Group");
        if (chat->isOwner())
            title += QLatin1Char(' ') + tr("(Owner)");
        return title;
    }
    if (session->isGroup())
        return tr("Group");

    QString title;
    const Ulm::MediaEngine::Call* call = session->getCall();
    if (call && call->isExecutiveCall() && call->isIncoming())
        title = call->getDisplayNameOrUserName();
    else if (session->getContact())
        title = session->getContact()->getFormattedName();
    // A number (the name of a contact the core knows only by its number) is shown as the program
    // shows numbers everywhere: "214.555.0199"; extensions, codes and names stay as they are.
    if (session->getHasAssociatedFirstCall())
        title = tr("%1: %2").arg(tr("Transfer Call"), Ulm::Utils::PhoneNumberParser::getFormattedPhoneNumber(title));
    if (!title.isEmpty() && m_CallServicesEnabler) {
        if (title == m_CallServicesEnabler->getRetrieveCallParkCode())
            title = tr("Retrieve Parked Call");
        else if (title == m_CallServicesEnabler->getCallPullCode())
            title = tr("Pull Call");
    }
    return Ulm::Utils::PhoneNumberParser::getFormattedPhoneNumber(title);
}

QString CommunicationSessionUiHelper::getCallStateText(int callState) const
{
    switch (callState) {
    case 1:
    case 4:
    case 11:
        return tr("Calling");
    case 2:
    case 12:
        return tr("Incoming Call");
    case 3:
    case 5:
        return tr("In a Call");
    case 7:
    case 8:
    case 9:
    case 10:
        return tr("On Hold");
    case 13:
        return tr("Inactive sca call");
    case 14:
        return tr("Ongoing Remote Call");
    case 15:
        return tr("Ongoing Call");
    case 16:
        return tr("Remote Call on Hold");
    default:
        return tr("Disconnected");
    }
}

QString CommunicationSessionUiHelper::getDisplayNameFromJid(const QString& jid) const
{
    if (!m_Session || !m_Session->contactsManager())
        return QString();
    const Ulm::Contacts::ContactPtr contact = m_Session->contactsManager()->getCreateContact(jid, false, false);
    if (!contact)
        return QString();
    return contact->getDisplayName().isEmpty() ? contact->getName() : contact->getDisplayName();
}

QString CommunicationSessionUiHelper::getContactNameFromUid(const QString& uid) const
{
    if (!m_Session || !m_Session->contactsManager())
        return QString();
    const Ulm::Contacts::ContactPtr contact = m_Session->contactsManager()->getContactByField(38, uid);
    return contact ? contact->getName() : QString();
}

QString CommunicationSessionUiHelper::getAvatarIdFromJid(const QString& jid) const
{
    if (!m_Session || !m_Session->contactsManager())
        return QString();
    const Ulm::Contacts::ContactPtr contact = m_Session->contactsManager()->getCreateContact(jid, false, false);
    if (!contact || !contact->getPresence())
        return QString();
    return contact->getPresence()->avatarId();
}

QString CommunicationSessionUiHelper::formParticipantList(const QStringList& participantJids) const
{
    if (!m_Session || !m_Session->contactsManager())
        return QString();
    QStringList names;
    for (const QString& jid : participantJids) {
        const Ulm::Contacts::ContactPtr contact = m_Session->contactsManager()->getCreateContact(jid, true, false);
        if (!contact)
            continue;
        if (contact->isNotInContactList() && contact->getChatAddress().isEmpty())
            contact->setChatAddress(jid);
        if (contact->getIntId() == 0)
            continue;
        names << shortestKnownName(contact.data());
    }
    return joinParticipantNames(names);
}

void CommunicationSessionUiHelper::setVideoRenderer(bool local, QQuickItem* item, QObject* call, bool forConferoShare)
{
    Q_UNUSED(forConferoShare)
    auto* theCall = qobject_cast<Ulm::MediaEngine::Call*>(call);
    if (!theCall)
        return;
    qCDebug(appUi) << (local ? "local" : "remote") << item;
    QObject* renderer = nullptr;
    if (item && item->inherits("QML::VideoItem"))
        renderer = item->property("renderer").value<QObject*>();
    if (local)
        theCall->setLocalRenderer(renderer);
    else
        theCall->setRemoteRenderer(renderer);
}

void CommunicationSessionUiHelper::setVideoRenderer(bool local, QQuickItem* item, QObject* call)
{
    setVideoRenderer(local, item, call, false);
}

bool CommunicationSessionUiHelper::isSessionInWin(QObject* commsSession) const
{
    auto* session = qobject_cast<CommunicationSession*>(commsSession);
    return session && m_WindowManager && m_WindowManager->findCommsWindow(session);
}

CommunicationSessionUiData* CommunicationSessionUiHelper::getSessionUiData(CommunicationSession* session) const
{
    if (!session || !m_WindowManager)
        return nullptr;
    return m_WindowManager->getUiDataForSession(session);
}

QObject* CommunicationSessionUiHelper::getCallMenuAction(MenuActions* menuActions, int actionType) const
{
    TESSEL_ASSERT_RETURN_VALUE(menuActions, nullptr);
    // Recording is offered through its sub-menu while that exists.
    if (actionType == MenuActions::ActionCallRecordStart && menuActions->getAction(MenuActions::ActionCallRecordSubmenu))
        return nullptr;
    return menuActions->getAction(static_cast<MenuActions::ActionType>(actionType));
}

QString CommunicationSessionUiHelper::getCallActionIcon(MenuActions* menuActions, QObject* commsSession,
                                                        QObject* action) const
{
    if (!menuActions || !action)
        return QString();
    const QString prefix = Providers::BrandedImageProvider::instance()->pathPrefix();
    auto* session = qobject_cast<CommunicationSession*>(commsSession);
    if (action == static_cast<QObject*>(menuActions->getAction(MenuActions::ActionCallRecordStart)) && session
        && session->getCall()) {
        switch (session->getCall()->getCallRecordingState()) {
        case 1:
            return prefix + QStringLiteral("windows/ActiveCommunications/pause_recording.png");
        case 2:
            return prefix + QStringLiteral("windows/ActiveCommunications/resume_recording.png");
        default:
            return prefix + QStringLiteral("windows/ActiveCommunications/record_call.png");
        }
    }
    if (action == static_cast<QObject*>(menuActions->getAction(MenuActions::ActionCallRecordStop)))
        return prefix + QStringLiteral("windows/ActiveCommunications/stop_recording.png");
    return QString();
}

QList<QObject*> CommunicationSessionUiHelper::getCallSubMenu(MenuActions* menuActions, QObject* commsSession,
                                                             int actionType) const
{
    TESSEL_ASSERT_RETURN_VALUE(menuActions, QList<QObject*>());
    QList<QObject*> entries;
    switch (actionType) {
    case MenuActions::ActionTransferCall:
    case MenuActions::ActionAddParticipants: {
        // The entries live with the menu's action (or the helper, when the action is missing).
        QObject* owner = getCallMenuAction(menuActions, actionType);
        const auto type = static_cast<MenuActions::ActionType>(actionType);
        for (QAction* entry : menuActions->createCallTransferOrConferenceActions(
                     qobject_cast<CommunicationSession*>(commsSession), type,
                     owner ? owner : const_cast<CommunicationSessionUiHelper*>(this)))
            entries << entry;
        const auto newType = actionType == MenuActions::ActionTransferCall ? MenuActions::ActionTransferCallNew
                                                                           : MenuActions::ActionAddParticipantsNew;
        if (!entries.isEmpty())
            if (QAction* newAction = menuActions->getAction(newType))
                entries << newAction;
        break;
    }
    case MenuActions::ActionCallRecordSubmenu: {
        QAction* action = menuActions->getAction(MenuActions::ActionCallRecordSubmenu);
        if (action && action->menu()) {
            for (QAction* entry : action->menu()->actions())
                entries << entry;
        }
        break;
    }
    default:
        break;
    }
    return entries;
}

} // namespace Utils
