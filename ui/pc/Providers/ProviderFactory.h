#pragma once

#include "outside/ulm/Actions/ActionsProviderFactory.h"
#include "outside/ulm/Contacts/Contacts.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QUrl>
#include <QVariant>

namespace Ulm {
namespace Controllers {
class FtController;
}
} // namespace Ulm

namespace Utils {
class AggregationEnabler;
class CommunicationSessionUiHelper;
class CommunicationsWindowManager;
class PresenceHelper;
} // namespace Utils

namespace Providers {

class ConfigXML;
class MediaAudioHelper;
class ProfilePictureHelper;

// The program's action-provider factory of one signed-in session: it connects every provider
// it makes to the actions the program carries out itself, decides the always-on-top rule of the
// session's dialogs, and owns the session's small helpers.
class Factory : public Ulm::Actions::ActionsProviderFactory {
    Q_OBJECT
public:
    Factory(Ulm::Sessions::SessionManagerBase* session, QSharedPointer<Ulm::Contacts::Contacts> contacts,
            Utils::CommunicationsWindowManager* commsWindowManager, Ulm::Controllers::FtController* ftController);
    ~Factory() override;

    Ulm::Actions::Provider* createActionsProvider(QObject* parent, bool flag,
                                                  Ulm::Configuration::Config* config) const override;

    bool isWindowAlwaysOnTop() const;
    MediaAudioHelper* getMediaAudioHelper() const { return m_MediaAudioHelper; }
    Utils::PresenceHelper* getPresenceHelper() const { return m_PresenceHelper; }
    ConfigXML* getConfigXml() const { return m_ConfigXml; }
    ProfilePictureHelper* getProfilePictureHelper() const { return m_ProfilePictureHelper; }
    Utils::AggregationEnabler* getAvailabilityEnabler() const { return m_AvailabilityEnabler; }
    Utils::CommunicationSessionUiHelper* getSessionUiHelper() const { return m_SessionUiHelper; }
    Ulm::Sessions::SessionManagerBase* session() const { return m_Session; }
    // The communications window manager of the session, or null when it is gone.
    Utils::CommunicationsWindowManager* getCommunicationsWindowManager() const;

    // Contacts, groups and the first-run question about the desktop's contacts and calendar.
    void syncContact(Ulm::Contacts::IContact* contact) const;
    void removeContact(Ulm::Contacts::IContact* contact);
    QList<int> getContactIdsFrom(QObject* object) const;
    static QVariant getSenderData(QObject* sender);
    bool isOutlookFirstRunNeeded() const;
    void showOutlookFirstRunDialog();

    // The URL of an open-URL action when it may be handed to the desktop: http and https, and
    // mailto; anything else (file:, smb:, javascript:, no scheme) is refused and logged.
    static bool isOpenableUrl(const QUrl& url);
    // A name shortened for a question: 30 characters, then "...".
    static QString shortenedName(const QString& name);

signals:
    void confirmNewShare();
    void readyToProcessOutlook();
    void outlookFirstRunQueryAccepted();

public slots:
    void cbGroupCommunicationError(int max, bool existingSession);
    void addToGroupTriggered();
    void removeFromGroupTriggered();
    void editGroupTriggered();
    void removeGroupTriggered();
    void removeGroupAccepted();
    void showProfilePhotosTriggered(bool show);
    void onCallSettingsServicesReady();
    void onActionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source& source);
    void onActionConfirmationRequired(Ulm::Actions::Action& rAction, Ulm::Actions::ActionData& actionData,
                                      Ulm::Actions::Source& source);
    void updateAvailabilityMenuEnabled();
    void onContactSynchronized();

private:
    QList<Ulm::Contacts::IContact*> contactsOf(Ulm::Actions::Source& source) const;
    Ulm::Contacts::ContactPtr sharedContact(Ulm::Contacts::IContact* contact) const;
    void changeGroupMembership(bool join);
    // The group a menu item or action names by its data; null when it names none.
    Ulm::Contacts::IGroup* groupOfSender(QObject* sender) const;
    QVariant userSetting(int key, const QVariant& defaultValue) const;
    bool configValue(int key) const;

    ConfigXML* m_ConfigXml = nullptr;
    ProfilePictureHelper* m_ProfilePictureHelper = nullptr;
    MediaAudioHelper* m_MediaAudioHelper = nullptr;
    Utils::AggregationEnabler* m_AvailabilityEnabler = nullptr;
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    Ulm::Controllers::FtController* m_FtController = nullptr;
    Utils::PresenceHelper* m_PresenceHelper = nullptr;
    QPointer<Utils::CommunicationsWindowManager> m_CommsWindowMgr;
    Utils::CommunicationSessionUiHelper* m_SessionUiHelper = nullptr;
};

} // namespace Providers
