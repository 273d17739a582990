#pragma once

#include "outside/ulm/LoginHandler.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace Utils {
class LoginUiHelper;
namespace Settings {
class SettingsModel;
}
} // namespace Utils

namespace QML {

// The window every user signs in through: phone number and device name, the PIN from the
// e-mail, then the set-up of the device and profile. The QML calls the core's login handler
// directly; the window follows the login state in its title, stores the version and the
// remember-password choice when a sign-in succeeds and offers the settings while nobody is
// signed in (and, in settings-only mode, after the sign-in).
class LoginWindow : public Window {
    Q_OBJECT
    Q_PROPERTY(bool showHelpLink READ showHelpLink NOTIFY showHelpLinkChanged)
    Q_PROPERTY(bool showPreferencesLink READ showPreferencesLink NOTIFY showPreferencesLinkChanged)
    Q_PROPERTY(bool showPwHelpLink READ showPwHelpLink CONSTANT)
    Q_PROPERTY(bool settingsVisible READ settingsVisible WRITE setSettingsVisible NOTIFY settingsVisibleChanged)
    Q_PROPERTY(bool settingsOnlyMode READ settingsOnlyMode NOTIFY settingsOnlyModeChanged)
    Q_PROPERTY(QObject* settingsModel READ settingsModelObject CONSTANT)
    Q_PROPERTY(QString versionInfo READ versionInfo CONSTANT)
    Q_PROPERTY(QString appTitle READ appTitle NOTIFY appTitleChanged)
    Q_PROPERTY(bool isMacOS READ isMacOS CONSTANT)
public:
    LoginWindow(Ulm::LoginHandler* loginHandler, Utils::Settings::SettingsModel* settingsModel,
                Utils::LoginUiHelper* loginUiHelper, QWindow* parent);
    ~LoginWindow() override;

    // Loads the QML and prepares the sign-in; false when the QML does not load.
    bool activate();
    // Switches, once and for good, to the settings shown after a settings-only sign-in.
    void enableSettingsOnlyMode();
    void setPreferencesAction(QAction* action);
    Ulm::LoginHandler* getLoginHandler() const { return m_LoginHandler; }
    // A carrier dialog drawn by the QML root; the sender and the icon size are not used.
    void showKorvelDialog(int tag, QObject* sender, const QString& title, const QString& text,
                          const QString& confirmButtonText, const QString& cancelButtonText,
                          const QString& iconSourcePath, int iconWidth, int iconHeight);

    bool handleClose() override;
    QSize getMinimumWindowSize() const override;
    QSize getMaximumWindowSize() const override;
    QString getHelpContext() const override;

    bool showHelpLink() const;
    bool showPreferencesLink() const { return !m_PreferencesAction.isNull(); }
    bool showPwHelpLink() const;
    bool settingsVisible() const { return m_SettingsVisible; }
    void setSettingsVisible(bool visible);
    bool settingsOnlyMode() const { return m_SettingsOnlyMode; }
    QObject* settingsModelObject() const;
    QString versionInfo() const;
    QString appTitle() const { return title(); }
    bool isMacOS() const { return false; }

    Q_INVOKABLE QString getTranslatedNameFor(int loginMode);
    Q_INVOKABLE void triggerPreferencesAction();
    Q_INVOKABLE QString getTranslatedStringForIntendedPurpose(QVariant intendedCode);
    Q_INVOKABLE void resizeLoginWindow(bool pivLoginSize);

signals:
    void windowClosed();
    void raiseDialogs();
    void showHelpLinkChanged();
    void showPreferencesLinkChanged();
    void showHelpClicked();
    void settingsVisibleChanged(bool settingsVisible);
    void settingsOnlyModeChanged();
    void appTitleChanged();
    void editAccessCode();

public slots:
    void showPwHelp();
    void showAndInitLoginDialog(bool showingOnSessionClosed);
    void cbActionSignout();
    void preferencesChanged();
    void showSettings();
    void hideSettings();
    void onEditAccessCodeTriggered();
    void showAddressPickerInSetup(QList<QHash<QString, QString>> address);
    void hideDeviceAndProfileSetup();
    void hideDeviceAndProfileSetupProcessing();
    void hideLoadingBar();
    void krwOpenURL(QString url);

protected slots:
    void onLoginStateChanged(Ulm::LoginHandler::LoginState state);
    void onSignin();
    bool onDesktopVisibleChanged(bool desktopVisible) override;

private:
    QSize fixedSize() const;

    bool m_SettingsVisible = false;
    QPointer<QAction> m_PreferencesAction;
    QPointer<Utils::Settings::SettingsModel> m_SettingsModel;
    Ulm::LoginHandler* m_LoginHandler = nullptr;
    Utils::LoginUiHelper* m_LoginUiHelper = nullptr;
    bool m_SettingsOnlyMode = false;
};

} // namespace QML
