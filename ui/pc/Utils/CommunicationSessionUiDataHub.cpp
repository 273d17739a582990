// The hub page's document of a session: who takes part (the user, the remote contact or the
// group's participants) and what goes on (chat, call, share), kept as one map and handed to the
// page as JSON text. The document holds addresses and numbers: it is never written to the log.
#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/Jid.h"
#include "outside/ulm/Utils/JsonBuilder.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/UniqueConnect.h"

namespace Utils {
namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Ulm::Contacts::IContact;
using Ulm::Utils::JsonBuilder;

constexpr int kUserSettingHubVisible = 62;
constexpr int kContactCardModeNewContact = 2;
const QString kUser = QStringLiteral("user_profile");
const QString kBuddy = QStringLiteral("buddy_profile");

// "first,last" when both names are set, else the display name.
QString userName(const IContact* contact)
{
    if (!contact)
        return QString();
    const QString first = contact->getFirstName();
    const QString last = contact->getLastName();
    if (!first.isEmpty() && !last.isEmpty())
        return QStringLiteral("%1,%2").arg(first, last);
    return contact->getDisplayName();
}

QString firstTypedNumber(const IContact* contact)
{
    const QList<QPair<int, QString>> entries = contact ? contact->getTypedEntries() : QList<QPair<int, QString>>();
    return entries.isEmpty() ? QString() : entries.first().second;
}

// The chat address, else the user id, else the e-mail address, else the first typed number.
QString contextId(const IContact* contact)
{
    if (!contact)
        return QString();
    for (const QString& candidate : {contact->getChatAddress(), contact->getFeUserId(), contact->getEmailAddress()})
        if (!candidate.isEmpty())
            return candidate;
    return firstTypedNumber(contact);
}

// The key of a typed number of the given kind, with the side's prefix ("user" or "remote").
QString phoneKey(const QString& side, int kind)
{
    switch (kind) {
    case IContact::WorkPhone:
        return side + QStringLiteral("_phone_work");
    case IContact::MobilePhone:
        return side + QStringLiteral("_phone_mobile");
    case IContact::HomePhone:
        return side + QStringLiteral("_phone_personal");
    default:
        return QString();
    }
}

QStringList path(const QString& group, const QString& key)
{
    return group.isEmpty() ? QStringList{key} : QStringList{group, key};
}

void setTypedNumbers(JsonBuilder& builder, const QString& group, const QString& side, const IContact* contact)
{
    if (!contact)
        return;
    for (const auto& entry : contact->getTypedEntries()) {
        const QString key = phoneKey(side, entry.first);
        if (!key.isEmpty())
            builder.set(path(group, key), entry.second);
    }
}

// The phone part: nested under user_profile and buddy_profile, or flat at the top level.
void setPhonePart(JsonBuilder& builder, bool nested, const IContact* own, const IContact* remote)
{
    const QString userGroup = nested ? kUser : QString();
    const QString buddyGroup = nested ? kBuddy : QString();
    const QString ownFirst = firstTypedNumber(own);
    if (!ownFirst.isEmpty())
        builder.set(path(userGroup, QStringLiteral("user_Number")), ownFirst);
    setTypedNumbers(builder, userGroup, QStringLiteral("user"), own);
    builder.set(path(userGroup, QStringLiteral("user_sip")), own ? own->getSipAddress() : QString());
    setTypedNumbers(builder, buddyGroup, QStringLiteral("remote"), remote);
    builder.set(path(buddyGroup, QStringLiteral("remote_sip")), remote ? remote->getSipAddress() : QString());
}

void setAddress(JsonBuilder& builder, const QString& group, const QString& addressKey, const IContact* contact,
                bool withState)
{
    const auto value = [contact](QString (IContact::*read)() const) {
        return contact ? (contact->*read)() : QString();
    };
    builder.set({group, addressKey, QStringLiteral("street")}, value(&IContact::getAddressStreet));
    builder.set({group, addressKey, QStringLiteral("city")}, value(&IContact::getAddressCity));
    builder.set({group, addressKey, QStringLiteral("state")}, withState ? value(&IContact::getAddressState) : QString());
    builder.set({group, addressKey, QStringLiteral("country")}, value(&IContact::getAddressCountry));
    builder.set({group, addressKey, QStringLiteral("postal")}, value(&IContact::getAddressPostalCode));
}

void setChatPart(JsonBuilder& builder, uint oldState, uint newState, const IContact* own, const IContact* remote)
{
    if (!((oldState | newState) & Session::Chat)) {
        builder.set(QStringLiteral("type"), QString());
        return;
    }
    builder.set(QStringLiteral("type"), QStringLiteral("chat"));
    builder.set(QStringLiteral("subtype"), QString());
    builder.set(QStringLiteral("feId"), own->getFeUserId());
    builder.set(QStringLiteral("contextId"), contextId(remote));
    builder.set({kUser, QStringLiteral("jid")}, own->getChatAddress());
    builder.set({kUser, QStringLiteral("name")}, userName(own));
    builder.set({kUser, QStringLiteral("email")}, own->getEmailAddress());
    builder.set({kBuddy, QStringLiteral("jid")}, remote ? remote->getChatAddress() : QString());
    builder.set({kBuddy, QStringLiteral("name")}, userName(remote));
    builder.set({kBuddy, QStringLiteral("email")}, remote ? remote->getEmailAddress() : QString());
    setPhonePart(builder, true, own, remote);
}

QString callSubtype(uint oldState, uint newState, const Ulm::MediaEngine::Call* call)
{
    const bool wasCall = oldState & Session::Call;
    const bool isCall = newState & Session::Call;
    const QString byDirection =
            call && call->isIncoming() ? QStringLiteral("callIncoming") : QStringLiteral("callOutgoing");
    if (wasCall && !isCall)
        return QStringLiteral("callEnded");
    if (isCall && !wasCall)
        return byDirection;
    switch (call ? call->getState() : 0) {
    case 7:
    case 8:
    case 9:
        return QStringLiteral("callHold");
    case 10:
        return QStringLiteral("callUnHold");
    default:
        return byDirection;
    }
}

void setCallPart(JsonBuilder& builder, uint oldState, uint newState, const Session& session, const IContact* own,
                 const IContact* remote)
{
    if (!((oldState | newState) & Session::Call)) {
        builder.set(QStringLiteral("remote_Number"), QString());
        builder.set(QStringLiteral("callerId"), QString());
        return;
    }
    const Ulm::MediaEngine::Call* call = session.getCall();
    builder.set(QStringLiteral("type"), QStringLiteral("call"));
    builder.set(QStringLiteral("feId"), own->getFeUserId());
    builder.set(QStringLiteral("subtype"), callSubtype(oldState, newState, call));
    if (!session.isChatActive())
        setPhonePart(builder, false, own, remote);
    builder.set(QStringLiteral("remote_Number"), call ? call->getPhoneNumber() : QString());
    builder.set(QStringLiteral("callerId"), call ? call->getCallerId() : QString());
}

void setSharePart(JsonBuilder& builder, uint state, const IContact* own, const IContact* remote)
{
    if (!(state & Session::Share)) {
        for (const char* key : {"userJid", "userName", "srcId", "srcName", "shareRoomId"})
            builder.set(QString::fromLatin1(key), QString());
        return;
    }
    builder.set(QStringLiteral("type"), QStringLiteral("share"));
    builder.set(QStringLiteral("feId"), own->getFeUserId());
    builder.set(QStringLiteral("subtype"), QStringLiteral("shareStarted"));
    builder.set(QStringLiteral("userJid"), own->getChatAddress());
    builder.set(QStringLiteral("userName"), userName(own));
    builder.set(QStringLiteral("srcId"), remote ? remote->getChatAddress() : QString());
    builder.set(QStringLiteral("srcName"), userName(remote));
}

} // namespace

Ulm::Contacts::IContact* CommunicationSessionUiData::hubOwnContact() const
{
    if (!m_SessionManager || !m_SessionManager->contactsManager())
        return nullptr;
    return m_SessionManager->contactsManager()->getOwnContact();
}

void CommunicationSessionUiData::initializeHubJson(bool notify)
{
    if (!m_HubJsonRoot.isEmpty()) {
        if (notify)
            emit contextualJsonChanged();
        return;
    }
    qCInfo(appUi) << "Initializing hub json for " << this;
    if (!m_HubSignalsConnected) {
        m_HubSignalsConnected = true;
        const auto refresh = [this] { hubJsonModified(m_HubVisible); };
        if (m_Session)
            ULM_CONNECT(m_Session.data(), &Session::contactChanged, this, refresh);
        if (IContact* own = hubOwnContact())
            ULM_CONNECT(own, &IContact::modified, this, refresh);
    }
    const bool group = m_Session && (m_Session->isGroup() || m_Session->isVorraSession());
    if (group) {
        m_HubJsonRoot.insert(QStringLiteral("type"), m_Session->isVorraSession() ? QStringLiteral("vorra")
                                                                                : QStringLiteral("groupChat"));
    } else {
        JsonBuilder builder(&m_HubJsonRoot);
        builder.set(QStringLiteral("type"), QStringLiteral("gadget"));
        builder.set(QStringLiteral("subtype"), QStringLiteral("expanded"));
        builder.set({kBuddy, QStringLiteral("phone")}, QString());
        builder.set({kBuddy, QStringLiteral("avatar")}, QString());
        setAddress(builder, kBuddy, QStringLiteral("address"), nullptr, true);
        builder.set({kUser, QStringLiteral("name")}, QString());
        builder.set({kUser, QStringLiteral("phone")}, QString());
        builder.set({kUser, QStringLiteral("avatar")}, QString());
        setAddress(builder, kUser, QStringLiteral("address"), nullptr, true);
    }
    hubJsonModified(false);
}

void CommunicationSessionUiData::hubJsonModified(bool reload)
{
    qCDebug(appUi) << "Entering Utils::CommunicationSessionUiData::hubJsonModified";
    TESSEL_ASSERT_RETURN(m_Session);
    if (m_Session->getState() == 0 && contactCardMode() == kContactCardModeNewContact)
        return;
    const bool group = m_Session->isGroup() || m_Session->isVorraSession();
    IContact* remote = m_Session->getContact().data();
    if (!group && !remote) {
        sessionChangedHubJsonNotNeeded();
        return;
    }
    ULM_CHECK(!m_HubJsonRoot.isEmpty());
    IContact* own = hubOwnContact();
    TESSEL_ASSERT_RETURN(own);

    JsonBuilder builder(&m_HubJsonRoot);
    builder.set(QStringLiteral("feId"), own->getFeUserId());
    builder.set({kUser, QStringLiteral("email")}, own->getEmailAddress());
    builder.set({kUser, QStringLiteral("jid")}, own->getChatAddress());
    if (!group) {
        const uint state = m_Session->getState();
        builder.set(QStringLiteral("contextId"), contextId(remote));
        builder.set({kBuddy, QStringLiteral("jid")}, remote->getChatAddress());
        builder.set({kBuddy, QStringLiteral("name")}, remote->getDisplayName());
        builder.set({kBuddy, QStringLiteral("phone")}, remote->getPhoneNumber());
        builder.set({kBuddy, QStringLiteral("email")}, remote->getEmailAddress());
        setChatPart(builder, state, state, own, remote);
        setCallPart(builder, state, state, *m_Session, own, remote);
        setSharePart(builder, state, own, remote);
    } else {
        builder.set(QStringLiteral("contextId"), getHubGroupContextId());
        builder.set(QStringLiteral("type"), m_Session->isVorraSession() ? QStringLiteral("vorra")
                                                                       : QStringLiteral("groupChat"));
        builder.set({kUser, QStringLiteral("name")}, userName(own));
        const QString subtype = m_HubJsonRoot.value(QStringLiteral("subtype")).toString();
        const bool hasSubtype = m_HubJsonRoot.contains(QStringLiteral("subtype"));
        builder.set(QStringLiteral("subtype"), hasSubtype && (subtype == QLatin1String("initial")
                                                              || subtype == QLatin1String("update"))
                                                       ? QStringLiteral("update")
                                                       : QStringLiteral("initial"));
        qCInfo(appUi) << "Json modified.";
        updateJsonForParticipants(builder, own);
    }
    if (reload)
        emit reloadComponent();
    else if (builder.hasChanges())
        emit contextualJsonChanged();
}

void CommunicationSessionUiData::updateJsonForParticipants(Ulm::Utils::JsonBuilder& builder, IContact* own)
{
    Ulm::Models::CommsSessionParticipants* model = m_Session ? m_Session->getParticipants() : nullptr;
    const Ulm::MediaEngine::Call* call = m_Session ? m_Session->getCall() : nullptr;
    QVariantList entries;
    if (model) {
        for (Ulm::Data::CommsSessionParticipant* participant : model->participants()) {
            IContact* contact = participant ? participant->getContact() : nullptr;
            if (!contact || contact == own || contact->isOwnContact())
                continue;
            const int role = participant->getCallParticipantRole();
            const bool inCall = call && (role == 2 || role == 3);
            qCInfo(appUi).nospace() << "Call role: " << role << "; call: " << call;
            qCInfo(appUi) << (inCall ? "Ongoing call and in role." : "No call or in role.");
            QVariantMap entry;
            JsonBuilder entryBuilder(&entry);
            entryBuilder.set(QStringLiteral("contextId"), contextId(contact));
            entryBuilder.set(QStringLiteral("feId"), own->getFeUserId());
            entryBuilder.set(QStringLiteral("contextFeId"), contact->getFeUserId());
            entryBuilder.set({kBuddy, QStringLiteral("jid")}, contact->getChatAddress());
            entryBuilder.set({kBuddy, QStringLiteral("name")}, userName(contact));
            entryBuilder.set({kBuddy, QStringLiteral("email")}, contact->getEmailAddress());
            for (int kind : {int(IContact::MobilePhone), int(IContact::WorkPhone), int(IContact::HomePhone)})
                entryBuilder.set({kBuddy, phoneKey(QStringLiteral("remote"), kind)}, QString());
            setTypedNumbers(entryBuilder, kBuddy, QStringLiteral("remote"), contact);
            const QString callNumber = inCall ? call->getPhoneNumber() : QString();
            entryBuilder.set({kBuddy, QStringLiteral("phone")}, callNumber);
            entryBuilder.set({kBuddy, QStringLiteral("remote_Number")}, callNumber);
            entryBuilder.set({kBuddy, QStringLiteral("remote_sip")}, contact->getSipAddress());
            entryBuilder.set({kBuddy, QStringLiteral("avatar")}, QString());
            setAddress(entryBuilder, kBuddy, QStringLiteral("addr"), contact, false);
            entries << entry;
        }
    }
    builder.set(QStringLiteral("participants"), entries);
    if (model && m_HubJsonRoot.value(QStringLiteral("subtype")).toString() == QLatin1String("initial"))
        ULM_UNIQUE_CONNECT(model, &Ulm::Models::CommsSessionParticipants::participantsCountChanged, this,
                           &CommunicationSessionUiData::handleParticipantsChanged);
}

void CommunicationSessionUiData::handleParticipantsChanged()
{
    qCDebug(appUi) << "Entering Utils::CommunicationSessionUiData::handleParticipantsChanged";
    if (m_Session && m_Session->isGroup()) {
        qCDebug(appUi) << "Handling participant change, no reload.";
        hubJsonModified(false);
    }
}

bool CommunicationSessionUiData::updateJsonFromSessionStateChanged(Ulm::Controllers::CommunicationSession* session,
                                                                   uint oldState, uint newState)
{
    if (!session || !session->getContact() || (newState & Session::GroupChat) || session->isVorraSession()
        || isBridgeSession()) {
        sessionChangedHubJsonNotNeeded();
        return false;
    }
    // Without a document the hub was never opened: a state change starts none.
    if (m_HubJsonRoot.isEmpty())
        return false;
    IContact* own = hubOwnContact();
    TESSEL_ASSERT_RETURN_VALUE(own, false);
    IContact* remote = session->getContact().data();
    JsonBuilder builder(&m_HubJsonRoot);
    setChatPart(builder, oldState, newState, own, remote);
    setCallPart(builder, oldState, newState, *session, own, remote);
    return builder.hasChanges();
}

void CommunicationSessionUiData::sessionChangedHubJsonNotNeeded()
{
    qCInfo(appUi) << "releasing hub json root for " << this;
    m_HubJsonRoot.clear();
    setHubEnabled(false);
}

QString CommunicationSessionUiData::getHubGroupContextId() const
{
    Ulm::Controllers::ChatInterface* chat = m_Session ? m_Session->getChatInterface() : nullptr;
    if (m_Session && m_Session->isGroup() && chat) {
        QString id = chat->chatId();
        if (id.contains(QLatin1Char('@')))
            id = Ulm::jidToUser(id);
        qCDebug(appUi) << "Use w/out domain: " << id;
        return id;
    }
    qCWarning(appUi) << "No context id available.";
    return QString();
}

void CommunicationSessionUiData::setHubEnabled(bool enabled)
{
    qCDebug(appUi) << "Entering Utils::CommunicationSessionUiData::setHubEnabled";
    if (enabled == m_HubEnabled || (enabled && !m_Session))
        return;
    qCDebug(appUi) << "Handling change for hub enabled state: " << enabled;
    m_HubEnabled = enabled;
    emit hubEnabledChanged(enabled);
    // The user's choice (setting 62) is read, never written here.
    setHubVisible(enabled && userSetting(kUserSettingHubVisible, true).toBool(), false);
}

QString CommunicationSessionUiData::contextualJson() const
{
    if (!m_Session || (!m_Session->getContact() && !m_Session->isGroup()))
        return QString();
    // The document itself holds addresses and numbers: only its size goes to the log.
    const QString json = JsonBuilder::toString(m_HubJsonRoot, false);
    qCInfo(appUi).noquote() << QStringLiteral("Returning JSON for Hub webview: ") + QString::number(json.size())
                                       + QStringLiteral(" characters");
    return json;
}

} // namespace Utils
