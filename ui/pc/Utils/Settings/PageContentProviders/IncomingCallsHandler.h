#pragma once

#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QPointer>

namespace Dialogs {
class MessageWindow;
}
namespace Ulm {
namespace Controllers {
class CallSettingsHandler;
}
} // namespace Ulm

namespace Utils {
class SessionStateWatcherEnabler;

namespace Settings {

// The call settings page: the do-not-disturb and anonymous-rejection switches bound to the
// server's call services, and the carrier's forwarding, voicemail and reply-text panels. A switch
// change goes to the server at once; the switch waits until the server has answered, shows the
// server's error under it and, when the page is not on screen, in a warning window.
class IncomingCallsHandler : public PageContentProvider {
    Q_OBJECT
public:
    explicit IncomingCallsHandler(QObject* parent);
    ~IncomingCallsHandler() override;

    void setActive(bool active) override;
    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getInactiveText(const SettingsItem& item) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;

    // The warning window of the last server error, while it exists (for tests and the views).
    Dialogs::MessageWindow* warningWindow() const;

private slots:
    void callSettingsServicesReady();
    void callForwardingSwitchChanged(bool on);
    void callForwardingActiveChanged();
    void callForwardingErrorResetClicked();
    void callForwardingSwitchChildItemsChanged();

private:
    void initSection(SettingsSection* section, const SettingsConfig& config);
    void createSection(SettingsSection* section, QObject* parent);
    void addSwitch(int type, SettingsItemTextId::Value textId, SettingsItemTextId::Value errorTextId,
                   SettingsSection* section, QObject* parent);
    void connectCallSettingsSignals(SettingsItem* item, Ulm::Services::CallSettingsObject* object,
                                    SettingsItemTextId::Value textId, SettingsItemTextId::Value errorTextId);
    void showWarningDialog(const QString& descriptionText, const QString& errorText);
    Ulm::Services::CallSettingsObject* getCallSettingsObjectForTextId(SettingsItemTextId::Value textId) const;

    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<SessionStateWatcherEnabler> m_NetworkEnabler;
    QPointer<Ulm::Controllers::CallSettingsHandler> m_CallSettingsHandler;
    QPointer<SettingsItem> m_CallForwardingDropDown;
    QPointer<Dialogs::MessageWindow> m_WarningWindow;
    SettingsSection* m_Section = nullptr;
    bool m_SectionCreated = false;
};

} // namespace Settings
} // namespace Utils
