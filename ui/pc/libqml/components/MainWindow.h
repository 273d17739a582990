#pragma once

#include "outside/ulm/Actions/Action.h"
#include "ui/pc/libqml/window/Window.h"

#include <QPointer>
#include <QString>
#include <QVariant>

namespace Ulm {
class Client;
namespace Actions {
class Provider;
}
} // namespace Ulm
namespace Providers {
class Factory;
class MenuActionProvider;
} // namespace Providers
namespace Utils {
class CommunicationsWindowManager;
namespace Settings {
class SettingsModel;
}
} // namespace Utils

namespace QML {

class ContactMouseOver;

// The window of a signed-in session. This is the part the application's life cycle uses: it is
// made, activated (its page loaded), shown or minimised, wired to the application, and deleted at
// sign-out, quit or session close; its lists and views come with their own code.
class MainWindow : public Window {
    Q_OBJECT
public:
    MainWindow(Ulm::Client* client, Providers::Factory* factory, Providers::MenuActionProvider* menuActionProvider,
               Utils::CommunicationsWindowManager* commsWindowManager, Utils::Settings::SettingsModel* settingsModel,
               bool onTop, QWindow* parent = nullptr);
    ~MainWindow() override;

    // Sets the context properties and loads the page; once, before the window is shown.
    void activate();
    void createBlfWindow(bool create);
    void loadSetupProfileImage();

    Ulm::Actions::Provider* actionsProvider() const { return m_ActionsProvider.data(); }
    ContactMouseOver* contactMouseOver() const { return m_ContactMouseOver.data(); }
    Ulm::Actions::Action::Id defaultCallAction() const { return m_DefaultCallAction; }
    bool isActivated() const { return m_Activated; }
    bool blfWindowCreated() const { return m_BlfWindowCreated; }
    // What the application's connections delivered, for tests.
    QStringList calls() const { return m_Calls; }

    Q_INVOKABLE void showContactMouseOver(QVariant contact);
    Q_INVOKABLE void showChatContactMouseOver(QVariant contact, QString message, QString timestamp,
                                              bool isArchivedConversation = false, bool isVorra = false);
    Q_INVOKABLE void showSpaceMouseOver(QVariant conversation, QString message, QString timestamp,
                                        bool isArchivedConversation = false, bool isConferoSpace = true);
    Q_INVOKABLE void hideContactMouseOver();

signals:
    void openSettingsPage(int page, int section, int item);
    void qeltLinkClicked(QString url);
    void hasGroupsChanged();
    void singleClickModeChanged(bool enabled);
    void mainWindowFocusedChanged(bool focused);
    // The user deactivated this device from the main window: the application signs out.
    void startLogoutForDeviceDeactivation();
    void darkModeChanged();

public slots:
    void onShortcutCallTriggered(QString addr, bool& accepted, bool confirmationRequired);
    void preferencesChanged();
    void onFuriganaSelectedChanged();
    void customHubUrlClicked(QString url);
    void cbSessionClosed();
    void setDefaultCallAction(Ulm::Actions::Action::Id defaultCallAction);
    void onCallParkHandler(QString mdn);

private:
    Ulm::Client* m_Client;
    Providers::Factory* m_Factory;
    QPointer<Ulm::Actions::Provider> m_ActionsProvider;
    QPointer<ContactMouseOver> m_ContactMouseOver;
    Ulm::Actions::Action::Id m_DefaultCallAction = Ulm::Actions::Action::InvalidId;
    bool m_Activated = false;
    bool m_BlfWindowCreated = false;
    QStringList m_Calls;
};

} // namespace QML
