#pragma once

#include "outside/ulm/Services/CallSettingsObject.h"
#include "ui/pc/Utils/Settings/SettingsEnums.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Providers {
class MediaAudioHelper;
}
namespace Ulm {
namespace Controllers {
class CallSettingsHandler;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
class AggregationEnabler;
namespace Menu {
class MenuItem;
class MenuModel;
} // namespace Menu

// The call-settings menu of the signed-in user: the audio-device toggle, Do Not Disturb, Call
// Forwarding with its kinds, Remote Office, Block My Caller ID and the shortcuts into the incoming
// and outgoing call settings pages. Each entry mirrors one server-side call setting of the
// session's call-settings handler: its state follows the setting, a click asks the server, and the
// answer comes back through the setting's signals. The whole menu is disabled while the session
// reconnects. The reduced form (no session) holds only the audio-device toggle.
class CallSettingsToolbarHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool sessionOffline READ sessionOffline NOTIFY sessionOfflineChanged)
    Q_PROPERTY(bool toolbarEnabled READ toolbarEnabled CONSTANT)
    Q_PROPERTY(bool remoteOfficeActive READ getRemoteOfficeActive NOTIFY remoteOfficeActiveChanged)
    Q_PROPERTY(bool remoteOfficeNumberEmpty READ remoteOfficeNumberEmpty NOTIFY remoteOfficeNumberChanged)
    Q_PROPERTY(bool callForwardAlwaysActive READ getCallForwardingAlwaysActive NOTIFY
                       callForwardingAlwaysActiveChanged)
    Q_PROPERTY(bool doNotDisturbActive READ getDoNotDisturbActive NOTIFY doNotDisturbActiveChanged)
    Q_PROPERTY(bool hideNumberActive READ getHideNumberActive NOTIFY hideNumberActiveChanged)
    Q_PROPERTY(bool voiceMessagingActive READ getVoiceMessagingActive NOTIFY voiceMessagingActiveChanged)
    Q_PROPERTY(bool noAnswerNumberOfRingsAreInvalid READ noAnswerNumberOfRingsAreInvalid NOTIFY
                       noAnswerNumberOfRingsAreInvalidChanged)
    Q_PROPERTY(Utils::Menu::MenuModel* menuModel READ menuModel CONSTANT)
    Q_PROPERTY(bool krwDoNotDisturbActive READ getKrwDoNotDisturbActive WRITE setKrwDoNotDisturbActive NOTIFY
                       krwDoNotDisturbActiveChanged)

public:
    using Type = Ulm::Services::CallSettingsObject::Type;

    // The full helper of a signed-in session.
    CallSettingsToolbarHelper(Ulm::Sessions::SessionManagerBase* sessionManager,
                              Providers::MediaAudioHelper* audioHelper, QObject* parent = nullptr);
    // The reduced helper of a communications window: the audio-device toggle only.
    CallSettingsToolbarHelper(Providers::MediaAudioHelper* audioHelper, QObject* parent = nullptr);

    Providers::MediaAudioHelper* audioHelper() const { return m_MediaAudioHelper; }
    Menu::MenuModel* menuModel() const { return m_MenuModel; }
    bool sessionOffline() const { return m_SessionOffline; }
    bool toolbarEnabled() const { return m_ToolbarEnabled; }

    // Sets every text again (on a language change).
    void rebuildMenuItems();
    // Appends the helper's items (the same objects) to another menu.
    void addItemsToMenuModel(Menu::MenuModel* model);

    bool getRemoteOfficeActive() const;
    bool remoteOfficeNumberEmpty() const;
    bool getCallForwardingAlwaysActive() const;
    bool getDoNotDisturbActive() const;
    bool getHideNumberActive() const;
    bool getVoiceMessagingActive() const { return false; }
    bool noAnswerNumberOfRingsAreInvalid() const;
    bool getKrwDoNotDisturbActive() const { return getDoNotDisturbActive(); }
    // Asks the server; the state follows when it answers.
    void setKrwDoNotDisturbActive(bool active);

    // The items, for the menu bar and tests; null where not configured.
    Menu::MenuItem* doNotDisturbItem() const { return m_DoNotDisturbItem.data(); }
    Menu::MenuItem* callForwardingItem() const { return m_CallForwardingItem.data(); }
    Menu::MenuItem* remoteOfficeItem() const { return m_RemoteOfficeItem.data(); }
    Menu::MenuItem* hideNumberItem() const { return m_HideNumberItem.data(); }
    Menu::MenuItem* incomingCallsItem() const { return m_IncomingCallsItem.data(); }
    Menu::MenuItem* outgoingCallsItem() const { return m_OutgoingCallsItem.data(); }

    // One line "<setting> enabled" per active setting, joined by line breaks.
    Q_INVOKABLE QString getCallSettingsTooltip();

signals:
    void sessionOfflineChanged(bool reconneting);
    void remoteOfficeActiveChanged(bool active);
    void callForwardingAlwaysActiveChanged(bool active);
    void doNotDisturbActiveChanged(bool active);
    void hideNumberActiveChanged(bool active);
    void openCallSettings(Utils::Settings::SettingsPageType::Value page,
                          Utils::Settings::SettingsSectionType::Value section,
                          Utils::Settings::SettingsItemTextId::Value item = Utils::Settings::SettingsItemTextId::Invalid);
    void voiceMessagingActiveChanged(bool active);
    void noAnswerNumberOfRingsAreInvalidChanged();
    void remoteOfficeNumberChanged(QString value);
    void krwDoNotDisturbActiveChanged(bool active);

public slots:
    void callSettingsHandlerReady();
    void callSettingsObjectReady();
    void cbReconnectionStateChanged(Ulm::Sessions::SessionManagerBase* sessionManager, bool reconnecting);
    void remoteOfficeClicked();
    void remoteOfficeConfigureClicked();
    void callForwardingConfigureClicked();

private:
    Ulm::Controllers::CallSettingsHandler* handler() const;
    Ulm::Services::CallSettingsObject* object(Type type) const;
    bool configValue(int key) const;
    // A new item of the menu's window context, aggregated into the session switch.
    Menu::MenuItem* createItem(Menu::MenuModel* model, bool checkable);
    void connectDoNotDisturb(Ulm::Services::CallSettingsObject* dnd);
    void connectHideNumber(Ulm::Services::CallSettingsObject* hide);
    void buildRemoteOfficeMenu();
    void buildCallForwardingMenu();
    void updateCallForwardingChecked();
    bool anyCallForwardingChecked() const;

    AggregationEnabler* m_SessionEnabler = nullptr;
    Menu::MenuModel* m_MenuModel = nullptr;
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    QPointer<Menu::MenuItem> m_DoNotDisturbItem;
    QPointer<Menu::MenuItem> m_CallForwardingItem;
    QPointer<Menu::MenuItem> m_RemoteOfficeItem;
    QPointer<Menu::MenuItem> m_HideNumberItem;
    QPointer<Menu::MenuItem> m_IncomingCallsItem;
    QPointer<Menu::MenuItem> m_OutgoingCallsItem;
    Providers::MediaAudioHelper* m_MediaAudioHelper = nullptr;
    QList<Type> m_CallForwardingTypes;
    bool m_SessionOffline = false;
    bool m_ToolbarEnabled = false;
    bool m_IncomingCallsEnabled = false;
};

} // namespace Utils
