#include "ui/pc/libqml/components/LoginWindow.h"

#include "outside/hx2/TraceScope.h"
#include "ui/pc/Utils/Checks.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "ui/pc/Application.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/LoginUiHelper.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/WindowManager.h"
#include "ui/pc/libqml/utils/AppTitle.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QDesktopServices>
#include <QQuickItem>

namespace QML {
namespace {

constexpr int kSettingLastSignedInVersion = 88;
constexpr int kSettingRememberPassword = 25;
constexpr int kSettingAutoLogin = 24;

const char* const kRootQml = "qrc:/windows/LoginWindow/KorvelLoginWindow.qml";

Ulm::Setting::ApplicationSettings& appSettings()
{
    return Ulm::Setting::Settings::applicationSettings();
}

// Login states by number, as the core defines them.
bool nobodySignedIn(int state)
{
    return state == 1 || state == 9;
}

bool titleShowsNumber(int state)
{
    return state == 6 || state == 7 || state == 8 || state == 10 || state == 11;
}

} // namespace

LoginWindow::LoginWindow(Ulm::LoginHandler* loginHandler, Utils::Settings::SettingsModel* settingsModel,
                         Utils::LoginUiHelper* loginUiHelper, QWindow*)
    : Window(false, true, false, nullptr)
    , m_SettingsModel(settingsModel)
    , m_LoginHandler(loginHandler)
    , m_LoginUiHelper(loginUiHelper)
{
    setWindowTitle(getAppTitle(QString()));
    setTextFieldActionsHandler(new Utils::TextFieldActionsHandler(this));
    setContextProperty(QStringLiteral("loginHandler"), m_LoginHandler);

    ULM_CONNECT(m_LoginHandler, &Ulm::LoginHandler::loginStateChanged, this, &LoginWindow::onLoginStateChanged);
    ULM_CONNECT(m_LoginHandler, &Ulm::LoginHandler::showLoginUI, this,
                ([this] { Utils::WindowManager::forceRaiseAllWindowsInFront(this); }));
    ULM_CONNECT(this, &QWindow::activeChanged, this, &LoginWindow::onActiveChanged);
    ULM_CONNECT(m_LoginHandler, &Ulm::LoginHandler::showLoginUI, this, &LoginWindow::showAndActivate);
    ULM_CONNECT(m_LoginHandler, &Ulm::LoginHandler::loginDataUpdated, this, &LoginWindow::showAndInitLoginDialog);
    ULM_CONNECT(m_LoginHandler, &Ulm::LoginHandler::signin, this, &LoginWindow::onSignin);
}

LoginWindow::~LoginWindow() = default;

bool LoginWindow::activate()
{
    qCDebug(appUi) << "Loading QML";
    if (!loadQML(QLatin1String(kRootQml), true))
        return false;
    if (m_LoginHandler) {
        const QString lastVersion = appSettings().value(kSettingLastSignedInVersion, QString()).toString();
        m_LoginHandler->updateLoginData(lastVersion.isEmpty());
    }
    Utils::WindowManager::positionWindowToCenter(this);
    return true;
}

QSize LoginWindow::fixedSize() const
{
    return QSize(618, 450);
}

QSize LoginWindow::getMinimumWindowSize() const
{
    return fixedSize();
}

QSize LoginWindow::getMaximumWindowSize() const
{
    return fixedSize();
}

bool LoginWindow::showHelpLink() const
{
    return !Ulm::Setting::Settings::KHelpFileUrl.isEmpty();
}

bool LoginWindow::showPwHelpLink() const
{
    return !Ulm::Setting::Settings::KForgotPasswordUrl.trimmed().isEmpty();
}

void LoginWindow::setSettingsVisible(bool visible)
{
    if (visible == m_SettingsVisible)
        return;
    m_SettingsVisible = visible;
    emit settingsVisibleChanged(visible);
}

QObject* LoginWindow::settingsModelObject() const
{
    return m_SettingsModel.data();
}

QString LoginWindow::versionInfo() const
{
    return tr("%1").arg(QCoreApplication::applicationVersion());
}

void LoginWindow::setPreferencesAction(QAction* action)
{
    m_PreferencesAction = action;
    emit showPreferencesLinkChanged();
}

void LoginWindow::showKorvelDialog(int tag, QObject*, const QString& title, const QString& text,
                                   const QString& confirmButtonText, const QString& cancelButtonText,
                                   const QString& iconSourcePath, int, int)
{
    QObject* root = rootQmlObject();
    if (!root)
        return;
    QMetaObject::invokeMethod(root, "showBackendConfirmation", Q_ARG(QVariant, tag), Q_ARG(QVariant, title),
                              Q_ARG(QVariant, text), Q_ARG(QVariant, confirmButtonText),
                              Q_ARG(QVariant, cancelButtonText), Q_ARG(QVariant, iconSourcePath),
                              Q_ARG(QVariant, 22), Q_ARG(QVariant, 20));
}

void LoginWindow::onLoginStateChanged(Ulm::LoginHandler::LoginState state)
{
    const int number = static_cast<int>(state);
    if (nobodySignedIn(number) && m_SettingsModel) {
        const bool noAuthService = number == 9 && m_LoginHandler && !m_LoginHandler->getAuthServiceAvailable();
        m_SettingsModel->addPage(Utils::Settings::SettingsConfig(), Utils::Settings::SettingsPageType::General,
                                 noAuthService);
    }

    QString suffix;
    if (titleShowsNumber(number)) {
        const QString username = Ulm::Setting::Settings::getLoginUsername();
        if (!username.isEmpty())
            suffix = Ulm::Utils::PhoneNumberParser::getFormattedNumberForHeader(username);
    }
    setWindowTitle(getAppTitle(suffix));
    emit appTitleChanged();

    if (number == 9 || number == 5 || number == 7)
        hideLoadingBar();
}

void LoginWindow::showAndInitLoginDialog(bool showingOnSessionClosed)
{
    showNormal();
    if (!showingOnSessionClosed)
        doShowAndActivate(true);
}

void LoginWindow::onSignin()
{
    appSettings().setValue(kSettingLastSignedInVersion, versionInfo());
    appSettings().setValue(kSettingRememberPassword, m_LoginHandler && m_LoginHandler->getRememberPassword());
}

void LoginWindow::preferencesChanged()
{
    if (!m_LoginHandler || m_LoginHandler->getPassword().isEmpty() || !m_LoginHandler->getRememberPassword())
        return;
    m_LoginHandler->setAutoLogin(appSettings().value(kSettingAutoLogin, false).toBool());
}

void LoginWindow::cbActionSignout()
{
    Hx::TraceScope trace("AppLogger", "QML::LoginWindow::cbActionSignout");
    if (m_LoginHandler)
        m_LoginHandler->setLoginState(12);
    // The sign-in window always shows the light palette.
    if (Style* style = Style::instance(); style && style->m_darkMode) {
        style->m_darkMode = false;
        style->updateDerivedColors(false);
        if (Utils::SharedQmlEngineHelper::getSharedQmlEngine())
            emit style->colorsChanged();
    }
    show();
}

void LoginWindow::showSettings()
{
    const int state = m_LoginHandler ? static_cast<int>(m_LoginHandler->getLoginState()) : 1;
    if (!nobodySignedIn(state) && !m_SettingsOnlyMode) {
        qCCritical(appUi) << "trying to open settings when not logged out";
        return;
    }
    qCInfo(appUi) << "show settings in login window";
    m_SettingsVisible = true;
    emit settingsVisibleChanged(true);
}

void LoginWindow::hideSettings()
{
    qCInfo(appUi) << "hide settings in login window";
    m_SettingsVisible = false;
    emit settingsVisibleChanged(false);
}

bool LoginWindow::handleClose()
{
    if (m_SettingsOnlyMode) {
        hideSettings();
        auto* application = qobject_cast<Application*>(QCoreApplication::instance());
        Providers::MenuActionProvider* provider = application ? application->menuActionProvider() : nullptr;
        if (QAction* quit = provider ? provider->getAction(Providers::MenuActionId::ActionQuit) : nullptr) {
            quit->trigger();
            return false;
        }
    }
    emit windowClosed();
    return true;
}

QString LoginWindow::getHelpContext() const
{
    if (m_SettingsVisible && m_SettingsModel) {
        if (auto* page = qobject_cast<Utils::Settings::SettingsPage*>(m_SettingsModel->activePage())) {
            const QString context = page->getHelpContext();
            if (!context.isEmpty())
                return context;
        }
    }
    return QStringLiteral("loginWindow");
}

bool LoginWindow::onDesktopVisibleChanged(bool desktopVisible)
{
    if (!Window::onDesktopVisibleChanged(desktopVisible))
        return false;
    emit raiseDialogs();
    return true;
}

void LoginWindow::enableSettingsOnlyMode()
{
    if (m_SettingsOnlyMode)
        return;
    m_SettingsOnlyMode = true;
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    Ulm::Sessions::SessionManagerBase* session = application ? application->currentSession() : nullptr;
    if (m_SettingsModel) {
        m_SettingsModel->addPage(Utils::Settings::SettingsConfig(session),
                                 Utils::Settings::SettingsPageType::IncomingCalls, false);
        m_SettingsModel->addPage(Utils::Settings::SettingsConfig(session), Utils::Settings::SettingsPageType::Voicemail,
                                 false);
    }
    if (m_PreferencesAction)
        m_PreferencesAction->trigger();
    emit settingsOnlyModeChanged();
}

void LoginWindow::onEditAccessCodeTriggered()
{
    if (Style* style = Style::instance()) {
        style->loadDefaultColors();
        emit style->logoSourceChanged();
    }
    emit editAccessCode();
}

void LoginWindow::showPwHelp()
{
    const QUrl url = Utils::LoginUiHelper::forgotPasswordUrl();
    qCInfo(appUi).noquote() << QStringLiteral("Opening pw help link: ") + url.toString();
    QDesktopServices::openUrl(url);
}

void LoginWindow::krwOpenURL(QString url)
{
    QDesktopServices::openUrl(QUrl(url));
}

void LoginWindow::triggerPreferencesAction()
{
    if (m_PreferencesAction)
        m_PreferencesAction->trigger();
}

void LoginWindow::showAddressPickerInSetup(QList<QHash<QString, QString>> addresses)
{
    qCDebug(appUi) << " Called showAddressPickerInSetup";
    QObject* root = rootQmlObject();
    if (!root)
        return;
    QVariantList list;
    for (const QHash<QString, QString>& address : addresses) {
        QVariantMap map;
        for (auto it = address.cbegin(); it != address.cend(); ++it)
            map.insert(it.key(), it.value());
        map.insert(QStringLiteral("selected"), false);
        list << map;
    }
    QMetaObject::invokeMethod(root, "showAddressPickerInSetup", Q_ARG(QVariant, QVariant(list)));
}

void LoginWindow::hideDeviceAndProfileSetupProcessing()
{
    if (QObject* root = rootQmlObject())
        QMetaObject::invokeMethod(root, "hideSetupProcessing");
}

void LoginWindow::hideLoadingBar()
{
    if (QObject* root = rootQmlObject())
        QMetaObject::invokeMethod(root, "hideLoading");
}

void LoginWindow::hideDeviceAndProfileSetup()
{
    if (QObject* root = rootQmlObject())
        root->setProperty("setupVisible", false);
}

QString LoginWindow::getTranslatedNameFor(int loginMode)
{
    switch (loginMode) {
    case 0:
        return tr("Corporate ID");
    case 1:
        return tr("Custom IdP 1");
    case 2:
        return tr("Custom IdP 2");
    case 3:
        return tr("Custom IdP 3");
    case 4:
        return tr("Custom IdP 4");
    case 5:
        return tr("Okta");
    case 6:
        return tr("Google");
    case 7:
        return tr("Microsoft");
    case 8:
    case 9:
        return tr("Other");
    default:
        ULM_CHECK(false);
        return QString();
    }
}

QString LoginWindow::getTranslatedStringForIntendedPurpose(QVariant intendedCode)
{
    return intendedCode.toString();
}

void LoginWindow::resizeLoginWindow(bool pivLoginSize)
{
    resize(pivLoginSize ? QSize(280, 688) : QSize(280, 598));
}

} // namespace QML
