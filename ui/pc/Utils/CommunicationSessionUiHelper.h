#pragma once

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QQuickItem;

namespace Ulm {
namespace Actions {
class CallServicesEnabler;
}
namespace Contacts {
class IContact;
}
namespace Controllers {
class CommunicationSession;
}
namespace MediaEngine {
class Call;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

namespace Actions {
class CommunicationsWindowMenuActions;
}
class CommunicationsWindowManager;
class CommunicationSessionUiData;

// The one source of the texts that the session views show about a session: names, labels,
// titles, call-state texts, avatar sources, the icons and sub-menus of call actions. It also hands
// video items to calls. Methods taking a session answer their empty result for anything that is
// not a session of the core with sub-states, or while the contact store is missing.
class CommunicationSessionUiHelper : public QObject {
    Q_OBJECT
public:
    CommunicationSessionUiHelper(QObject* parent, Ulm::Sessions::SessionManagerBase* session,
                                 QPointer<CommunicationsWindowManager> windowManager,
                                 QPointer<Ulm::Actions::CallServicesEnabler> callServicesEnabler);

    Q_INVOKABLE QString getCommDisplayName(QObject* commsSession) const;
    Q_INVOKABLE QString getCommCallingNumber(QObject* commsSession) const;
    Q_INVOKABLE QStringList getCommCallingNumbers(QObject* commsSession) const;
    Q_INVOKABLE QString getCommContactLabel(QObject* commsSession) const;
    Q_INVOKABLE QString getCommKorvelDisplayName(QObject* commsSession) const;
    Q_INVOKABLE QString getKrwCommDisplayName(QObject* commsSession) const;
    Q_INVOKABLE int getKrwCommContactsCount(QObject* commsSession) const;
    Q_INVOKABLE QString getCommAvatarSource(QObject* commsSession) const;
    Q_INVOKABLE QObject* getCommSessionContact(QObject* commsSession) const;
    // The title of a session's tab or window.
    Q_INVOKABLE QString getFormCommunicationTitle(QObject* commsSession) const;
    Q_INVOKABLE QString getCallStateText(int callState) const;
    Q_INVOKABLE QString getDisplayNameFromJid(const QString& jid) const;
    Q_INVOKABLE QString getContactNameFromUid(const QString& uid) const;
    Q_INVOKABLE QString getAvatarIdFromJid(const QString& jid) const;
    Q_INVOKABLE QString formParticipantList(const QStringList& participantJids) const;
    // Attaches a video item (null detaches) to the call's local or remote video.
    Q_INVOKABLE void setVideoRenderer(bool local, QQuickItem* item, QObject* call, bool forConferoShare);
    Q_INVOKABLE void setVideoRenderer(bool local, QQuickItem* item, QObject* call);
    Q_INVOKABLE bool isSessionInWin(QObject* commsSession) const;
    Q_INVOKABLE Utils::CommunicationSessionUiData* getSessionUiData(
        Ulm::Controllers::CommunicationSession* session) const;

    // Call actions of a session's menus.
    QObject* getCallMenuAction(Actions::CommunicationsWindowMenuActions* menuActions, int actionType) const;
    QString getCallActionIcon(Actions::CommunicationsWindowMenuActions* menuActions, QObject* commsSession,
                              QObject* action) const;
    QList<QObject*> getCallSubMenu(Actions::CommunicationsWindowMenuActions* menuActions, QObject* commsSession,
                                   int actionType) const;

    // First and last name, else either, else the display name; "Voicemail" for the voicemail box.
    QString getContactDisplayName(const Ulm::Contacts::IContact* contact) const;
    // The other participants' names, joined.
    QString getParticipantNames(Ulm::Controllers::CommunicationSession* session) const;
    // Sorted; the first three and "+ N more" when there are more; joined with ", ".
    static QString joinParticipantNames(QStringList names);
    // The number of a SIP URI: the scheme, a "+1" and the host dropped; other texts unchanged.
    static QString uriToPhoneNumber(QString uri);

private:
    Ulm::Controllers::CommunicationSession* readySession(QObject* commsSession) const;

    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<CommunicationsWindowManager> m_WindowManager;
    QPointer<Ulm::Actions::CallServicesEnabler> m_CallServicesEnabler;
};

} // namespace Utils
