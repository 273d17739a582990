/*
 * Turns events of the sign-in core into dialogs and carries the user's answer back. Proxy requests
 * from the login handler and from a session proxy factory meet in one blocking prompt, whose
 * answer goes both into the caller's authenticator and out as a signal. The failure messages do
 * not block: their buttons act later through connected signals. The login handler may be null, and
 * the slots that use it check for that. The open proxy prompt, held in m_ProxyCredsDialog, is the
 * state that successive requests share.
 */
#include "ui/pc/Utils/LoginUiHelper.h"

#include "ui/pc/Utils/Checks.h"
#include "outside/ulm/IdPListModel.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/NetworkProxy/SessionProxyFactory.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Dialogs/SimpleCredentialsDialog.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QUrlQuery>

namespace Utils {
namespace {

constexpr int kSettingLanguage = 54;

bool windowsOnTop()
{
    // The cast gives null when there is no application object or it is of another class, and the
    // answer is then false.
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    return application && application->isWindowAlwaysOnTop();
}

} // namespace

LoginUiHelper::LoginUiHelper(Ulm::LoginHandler* loginHandler, QObject* parent)
    : QObject(parent)
    , m_LoginHandler(loginHandler)
{
    // Without a login handler the object still works for proxy prompts, which can come through
    // connectSessionProxyFactory() as well.
    if (!m_LoginHandler)
        return;
    ULM_CONNECT(m_LoginHandler, &Ulm::LoginHandler::oylDiscoverFailed, this, &LoginUiHelper::onOylDiscoverFailed);
    ULM_CONNECT(m_LoginHandler, &Ulm::LoginHandler::requestProxyCredentials, this,
                &LoginUiHelper::onRequestProxyCredentials);
}

LoginUiHelper::~LoginUiHelper()
{
    // The guarded pointer is null once the dialog has been destroyed, and deleting null does
    // nothing.
    delete m_ProxyCredsDialog.data();
}

void LoginUiHelper::connectSessionProxyFactory(Ulm::NetworkProxy::SessionProxyFactory* proxyFactory)
{
    // The two connections form a loop: the factory's request opens the prompt, and the emitted
    // answer goes to its setCredentials(). The signal is not tied to one request, so an answer to
    // a prompt from the login handler reaches the connected factory too.
    ULM_CONNECT(proxyFactory, &Ulm::NetworkProxy::SessionProxyFactory::proxyAuthenticationRequired, this,
                &LoginUiHelper::onRequestProxyCredentials);
    ULM_CONNECT(this, &LoginUiHelper::proxyAuthenticationProvided, proxyFactory,
                &Ulm::NetworkProxy::SessionProxyFactory::setCredentials);
}

QUrl LoginUiHelper::forgotPasswordUrl()
{
    // fromUserInput() also accepts an address typed without a scheme. An empty setting gives an
    // empty URL, which skips the language step and is returned as it is.
    QUrl url = QUrl::fromUserInput(Ulm::Setting::Settings::KForgotPasswordUrl.trimmed());
    const QString language =
            Ulm::Setting::Settings::applicationSettings().value(kSettingLanguage).toString();
    if (!url.isEmpty() && !language.isEmpty()) {
        QUrlQuery query(url);
        // Old values are removed first so that the parameter appears once: with the language "fr",
        // the query "a=1&lang=en" becomes "a=1&lang=fr".
        query.removeAllQueryItems(QStringLiteral("lang"));
        query.addQueryItem(QStringLiteral("lang"), language);
        url.setQuery(query);
    }
    return url;
}

void LoginUiHelper::onRequestProxyCredentials(const QNetworkProxy& proxy, QAuthenticator* authenticator)
{
    if (m_ProxyCredsDialog) {
        // One prompt at a time: a second request only brings it forward, and gets nothing.
        m_ProxyCredsDialog->showAndActivate();
        return;
    }

    auto* dialog = new Dialogs::SimpleCredentialsDialog(
            tr("Proxy Authentication"),
            tr("Proxy authentication required for server: %1:%2").arg(proxy.hostName()).arg(proxy.port()),
            QString(), QString(), nullptr);
    // Stored before exec() starts, because its nested event loop can deliver another request, and
    // that one must find this prompt.
    m_ProxyCredsDialog = dialog;
    ULM_CONNECT(this, &LoginUiHelper::sessionClosed, dialog, &Dialogs::SimpleCredentialsDialog::onAbortExecution);

    // The answer is taken only while this request waits for it, and only from OK: Cancel or a
    // closed window provides nothing, so the request fails instead of going on with empty
    // credentials.
    bool answered = false;
    QString username;
    QString password;
    QDialog* contents = dialog->contents();
    const QMetaObject::Connection answer = connect(
            dialog, &Dialogs::SimpleCredentialsDialog::credentialsProvided, this,
            [&answered, &username, &password, contents](const QString& user, const QString& pass) {
                // The signal alone does not prove that OK was pressed, so the result is read at
                // the moment the signal arrives. This needs the result to be set before the signal
                // is emitted.
                if (contents->result() != QDialog::Accepted)
                    return;
                answered = true;
                username = user;
                password = pass;
            });

    dialog->show();
    // Blocks in a nested event loop until the prompt ends. The caller expects the authenticator to
    // be filled when the slot returns, and the locals captured by reference stay alive meanwhile.
    const int result = contents->exec();
    // The lambda refers to locals of this call, so the connection must not outlast it.
    disconnect(answer);

    if (result != QDialog::Accepted) {
        // Aborted (the session closed) or cancelled: a prompt still open has nobody to answer.
        if (m_ProxyCredsDialog)
            m_ProxyCredsDialog->close();
        return;
    }
    if (!answered)
        return;
    // The authenticator is optional; without one the answer travels by the signal alone. The
    // signal names the proxy by host, without its port.
    if (authenticator) {
        authenticator->setUser(username);
        authenticator->setPassword(password);
    }
    emit proxyAuthenticationProvided(username, password, proxy.hostName());
}

void LoginUiHelper::onOylDiscoverFailed(bool isCodeIncorrect)
{
    const QString title = isCodeIncorrect ? tr("Incorrect Access Code") : tr("Server Error");
    const QString text = isCodeIncorrect ? tr("Incorrect access code. Please try again.")
                                         : tr("Error occurred while connecting to server.\nPlease try again later.");
    // Only a branded access code offers Retry and Exit. Otherwise, and also without a login
    // handler, the user gets a plain warning with OK.
    if (m_LoginHandler && m_LoginHandler->accessCodeBranded()) {
        auto* box = Dialogs::MessageWindow::showQuestion(title, text, true, QDialogButtonBox::NoButton, false, false);
        QPushButton* retry = box->ui_message_window_dialog.buttonBox->addButton(tr("Retry"),
                                                                                QDialogButtonBox::AcceptRole);
        retry->setDefault(false);
        retry->setAutoDefault(false);
        QPushButton* exit = box->ui_message_window_dialog.buttonBox->addButton(tr("Exit"),
                                                                               QDialogButtonBox::RejectRole);
        exit->setDefault(false);
        exit->setAutoDefault(false);
        // The box can stay open longer than the handler lives. The guarded copy then turns null
        // and a late click does nothing.
        QPointer<Ulm::LoginHandler> handler = m_LoginHandler;
        ULM_CONNECT(retry, &QPushButton::clicked, this, ([handler] {
                        if (handler)
                            handler->startOylDiscovery(false);
                    }));
        ULM_CONNECT(exit, &QPushButton::clicked, this, ([handler] {
                        if (handler)
                            handler->exitClient();
                    }));
        return;
    }
    Dialogs::MessageWindow::showWarning(title, text, true, QDialogButtonBox::Ok);
}

void LoginUiHelper::onAuthorizationFailed()
{
    // Without a login handler the general text is used, as for a sign-in that did not use a
    // long-lived token.
    const QString text = m_LoginHandler && m_LoginHandler->authenticatedByLongLivedToken()
            ? tr("Your session has expired. Sign in again to continue.")
            : tr("You have been signed out. Either your login information has changed or there was a server "
                 "error. Sign in again or contact your service provider if the problem persists.");
    auto* box = new Dialogs::MessageWindow(
            nullptr, tr("Signed Out", "ERROR TITLE for GENERIC ERROR when user's password or login token has expired."),
            text, true, QStyle::SP_MessageBoxInformation, QDialogButtonBox::Ok, windowsOnTop(), false, false, false);
    // Shown from the event loop, after the current call chain has returned. With the box as
    // context, the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, box, &Widgets::Window::showAndActivate);
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this, &LoginUiHelper::onSessionExpired);
    // The box is created without a parent, so it has to be told to close when this helper goes.
    ULM_CONNECT(this, &QObject::destroyed, box, &QWidget::close);
}

void LoginUiHelper::onSessionExpired()
{
    // The state is read when the user accepts the message, not when it was shown. In a state other
    // than 9, accepting just dismisses it.
    if (!m_LoginHandler || m_LoginHandler->getLoginState() != 9)
        return;
    if (Ulm::IdPListModel* model = m_LoginHandler->getIdPListModel())
        model->openSelectedUrl();
}

QString LoginUiHelper::getIntendedPurposeString(QVariant intendedPurpose)
{
    // A variant that is invalid or cannot be converted to text gives an empty string.
    return intendedPurpose.toString();
}

} // namespace Utils
