// The application's notices: a forced sign-out, lost encrypted data, a configuration error and
// the core's session errors.
#include "ui/pc/Application.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Dialogs/MessageWindow.h"

#include <QMetaEnum>
#include <QTimer>

void Application::showForcedLogoutDialog(bool isFromFerrow)
{
    // The second branch passes a key instead of a sentence. tr() returns its source text unchanged
    // when no installed translator has an entry, so the wording the user reads has to come from
    // the translation file.
    const QString text = isFromFerrow
            ? tr("You have been signed out due to signing in from another %1 client.")
                      .arg(QCoreApplication::applicationName())
            : tr("expiredUserError", "DO NOT TRANSLATE");
    auto* box = new Dialogs::MessageWindow(nullptr, tr("Forced Logout"), text, true, QStyle::SP_MessageBoxInformation,
                                           QDialogButtonBox::Ok, isWindowAlwaysOnTop(), false, false, true);
    // The zero timer shows the box from the event loop, after the handler that reported the
    // sign-out has returned. Because the box is the timer's context object, the call is dropped if
    // the box is destroyed first.
    QTimer::singleShot(0, box, &Widgets::Window::showAndActivate);
}

void Application::onKeyGenerationError(Ulm::Utils::KeyStorage::KeyType type)
{
    // Stays empty for a key type without a case below, and then no box appears. The second
    // argument of tr() is part of the lookup key, so editing it detaches the text from its
    // translation.
    QString text;
    switch (type) {
    case Ulm::Utils::KeyStorage::ExtensionConfiguration:
        text = tr("Extension configuration data lost, please go to Options to re-configure.",
                  "ERROR DESCRIPTION Extension configuration data lost, please go to Options to re-configure.");
        break;
    case Ulm::Utils::KeyStorage::ChatHistory:
        text = tr("Chat history lost, due to \"key storage\" corruption.",
                  "ERROR DESCRIPTION Chat history lost, due to \"key storage\" corruption.");
        break;
    case Ulm::Utils::KeyStorage::SavedOptions:
        text = tr("Saved options lost, please re-configure.", "ERROR DESCRIPTION Saved options lost, please re-configure.");
        break;
    }
    if (text.isEmpty())
        return;
    Dialogs::MessageWindow::showWarning(QCoreApplication::applicationName(), text, isWindowAlwaysOnTop());
}

void Application::showConfigurationError()
{
    Dialogs::MessageWindow::showWarning(
            tr("Login Failed", "ERROR TITLE for Configuration error, please contact your service provider."),
            tr("Configuration error, please contact your service provider.",
               "ERROR DESCRIPTION Configuration error, please contact your service provider."),
            isWindowAlwaysOnTop());
}

void Application::cbSessionError(Ulm::Sessions::SessionManagerBase* session,
                                 Ulm::Sessions::SessionManagerBase::State state,
                                 Ulm::Sessions::SessionManagerBase::Error error)
{
    // While a session is current, errors of other sessions are ignored. Before cbSessionOpened
    // stores one and after cbSessionClosed clears it, m_CurrentSession is null and errors from any
    // session are logged.
    if (m_CurrentSession && session != m_CurrentSession)
        return;
    const QMetaEnum states = QMetaEnum::fromType<Ulm::Sessions::SessionManagerBase::State>();
    const QMetaEnum errors = QMetaEnum::fromType<Ulm::Sessions::SessionManagerBase::Error>();
    // The + binds tighter than <<, so label and name are joined first. valueToKey() returns null
    // for a value the enum does not declare, which leaves just the label, as in "state: ".
    qCCritical(appUi).noquote() << QStringLiteral("state: ") + QLatin1String(states.valueToKey(state))
            << QStringLiteral("error: ") + QLatin1String(errors.valueToKey(error));
}

void Application::handleDromeetUrl(const QUrl& url)
{
    qCCritical(appUi).noquote() << QStringLiteral("dromeet urls can be opened only with Convocat application: ")
                    + url.toString();
}
