#pragma once

#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QPointer>
#include <QStringList>

namespace Ulm {
namespace Controllers {
class CallSettingsHandler;
}
namespace RegisterCallProtocol {
class RegisterCallProtocolHelper;
}
} // namespace Ulm

namespace Utils {
class SessionStateWatcherEnabler;

namespace Settings {

// The Outgoing calls page: the server's automatic-callback and hide-number services, highlight to
// call (a switch and the choice of its global hotkey), review before dialling, and whether this
// program handles the desktop's calling links, with a button that registers or unregisters it.
class OutgoingCallsHandler : public PageContentProvider {
    Q_OBJECT
public:
    explicit OutgoingCallsHandler(QObject* parent);
    ~OutgoingCallsHandler() override;

    void setActive(bool active) override;
    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;

    // The hotkeys offered for highlight to call, in Qt's portable key-sequence text.
    static QStringList hotkeyChoices();

private slots:
    void registerToCallButtonClicked();
    void updateRegisterToCallNeededValue();

private:
    bool initSection(SettingsSection* section, const SettingsConfig& config);
    void populateSettings(int type, SettingsItemTextId::Value textId, SettingsItemTextId::Value errorTextId,
                          SettingsSection* section, QObject* parent);
    void populateHighlightCall(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void populateReviewBeforeDialing(SettingsSection* section, const SettingsConfig& config, QObject* parent);
    void populateRegisterToCallItems();
    void rebuildRegisterToCallItems();
    Ulm::Services::CallSettingsObject* getCallSettingsObjectForTextId(SettingsItemTextId::Value textId);

    bool m_Active = false;
    QPointer<SessionStateWatcherEnabler> m_NetworkEnabler;
    QPointer<Ulm::Controllers::CallSettingsHandler> m_CallSettingsHandler;
    QString m_CurrentHotkey;
    QStringList m_HotkeyChoices;
    QPointer<SettingsItem> m_SetShortcutItem;
    QPointer<Ulm::RegisterCallProtocol::RegisterCallProtocolHelper> m_Registrar;
    bool m_Registered = false;
    QPointer<SettingsItem> m_RegisterColumn;
};

} // namespace Settings
} // namespace Utils
