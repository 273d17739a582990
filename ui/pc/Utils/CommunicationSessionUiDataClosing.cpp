// Closing and quitting a session, and the message windows about it: the confirmation before an
// active call or an own room ends, the dismissal notice, the chat history deletion, the file
// types that may not be sent and the call debug window.
#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateHandler.h"
#include "outside/ulm/Client.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/WindowPlacement.h"
#include "ui/pc/libqml/components/CallDebugWindow.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace Utils {
namespace {

constexpr int kUserSettingConfirmChatHistoryDeletion = 34;
constexpr int kUserSettingConfirmEndingCommunications = 35;
constexpr int kConfigProhibitedExtensions = 215;
constexpr uint kDismissedFromChat = 1;
constexpr uint kDismissedFromShare = 4;
constexpr uint kDismissedFromMeeting = 15;

} // namespace

// False when there is no session. The result goes to openCloseConfirmation as ownsRoom, where it
// only influences the wording of the question.
bool CommunicationSessionUiData::isOwnVorraSession() const
{
    return m_Session && m_Session->isSessionOwner() && m_Session->isVorraSession();
}

// Null while no question is open: openCloseConfirmation creates the box, and both answer handlers
// clear the pointer.
Dialogs::MessageWindow* CommunicationSessionUiData::closeConfirmation() const
{
    return m_ConfirmationDialog.data();
}

Dialogs::MessageWindow* CommunicationSessionUiData::dismissedDialog() const
{
    return m_DismissedDialog.data();
}

QML::CallDebugWindowBase* CommunicationSessionUiData::callDebugWindow() const
{
    return m_CallDebugWindow.data();
}

bool CommunicationSessionUiData::isShowingWindowOnTop() const
{
    QML::Window* window = getWindow();
    return window && window->alwaysOnTop();
}

// The on-top flag for the dialogs built here comes from the session's own window in the Convocat
// edition and from the providers factory otherwise. Without a window or a factory the answer is
// false.
bool CommunicationSessionUiData::isDialogOnTop() const
{
    if (Ulm::Setting::Settings::isConvocatVariant())
        return isShowingWindowOnTop();
    return m_ProvidersFactory ? m_ProvidersFactory->isWindowAlwaysOnTop() : false;
}

// More than a query: when it returns true it has already started the update, so a caller must stop
// there and not go on to quit or close.
bool CommunicationSessionUiData::updateInsteadOfQuit() const
{
    // Only the Convocat edition updates instead of quitting, and only when the core has an update.
    if (!Ulm::Setting::Settings::isConvocatVariant())
        return false;
    // The application's current session is preferred, and the client's is the fallback. If neither
    // exists there is no update handler, and the result is false.
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    Ulm::Sessions::SessionManagerBase* session = app ? app->currentSession() : nullptr;
    if (!session && app && app->client())
        session = app->client()->currentSession();
    Ulm::VersionUpdateControl::VersionUpdateHandler* updates = session ? session->getVersionUpdateHandler() : nullptr;
    if (!updates || !updates->getUpdateAvailable())
        return false;
    updates->checkForUpdate(0, 0, 1);
    return true;
}

// Quits through the menu's quit action, from the event loop rather than from inside the caller, so
// the handler that asked for it returns first.
void CommunicationSessionUiData::triggerQuitLater() const
{
    // The application is the timer's context and the lambda captures nothing, so the quit still
    // happens if this object is destroyed before the timer fires.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        auto* app = qobject_cast<Application*>(QCoreApplication::instance());
        Providers::MenuActionProviderWin* provider = app ? app->menuActionProvider() : nullptr;
        QAction* quit = provider ? provider->getAction(Providers::MenuActionId::ActionQuit) : nullptr;
        if (quit)
            quit->trigger();
        else
            Ulm::checkFailed(false, "quitAction");
    });
}

// Quits at once when nothing needs confirming. Otherwise it only opens the question, and the quit
// follows from onCloseConfirmed if the user accepts.
void CommunicationSessionUiData::quit()
{
    if (canCloseWithoutConfirmation()) {
        if (updateInsteadOfQuit())
            return;
        triggerQuitLater();
        return;
    }
    qCInfo(appUi) << "We have an ongoing call or share, are you sure you wish to quit?";
    openCloseConfirmation(isOwnVorraSession(), true);
}

// Keeps at most one question open. A second request brings the existing box to the front with its
// old text and changes only what accepting will do.
void CommunicationSessionUiData::openCloseConfirmation(bool ownsRoom, bool quitAfter)
{
    if (m_ConfirmationDialog) {
        m_ConfirmationDialog->raise();
        m_ConfirmationDialog->activateWindow();
    } else {
        qCInfo(appUi) << "Querying confirmation!";
        const bool callActive = m_Session && m_Session->callActive();
        const bool group = m_Session && m_Session->isGroup();
        QString text;
        // An active group call in the user's own room warns about the participants. Any other
        // active call, such as a group call in someone else's room, gets the shorter text. With no
        // active call the question is about sharing.
        if (callActive && group && ownsRoom)
            text = tr("Calls for participants may be affected.\nDo you still want to end this communication?");
        else if (callActive)
            text = tr("Closing this tab/window will end your call.");
        else
            text = tr("Sharing for participants may be affected.\nDo you still want to end this communication?");
        // The box starts with Cancel alone, because the label of the accepting button depends on
        // the session and is added further down.
        m_ConfirmationDialog = new Dialogs::MessageWindow(nullptr, tr("Ending Communication"), text, false,
                                                          QStyle::SP_MessageBoxQuestion, QDialogButtonBox::Cancel,
                                                          isDialogOnTop(), false, false, true);
        Dialogs::MessageWindow* box = m_ConfirmationDialog.data();
        // The question opens centred on the window the user asked from (the main window when
        // none of the program's windows has the keyboard), once its buttons are in.
        QWindow* owner = QGuiApplication::focusWindow();
        if (!owner) {
            auto* app = qobject_cast<Application*>(QCoreApplication::instance());
            owner = app ? app->mainWindow() : nullptr;
        }
        // The box is the timer's context, so the lambda is dropped if the box is deleted first.
        // The owner window is held through a QPointer because it may close before the timer fires,
        // in which case centredOn receives null.
        QTimer::singleShot(0, box, [box, owner = QPointer<QWindow>(owner)] {
            box->adjustSize();
            box->move(Utils::centredOn(box->size(), owner.data()));
            box->showAndActivate();
        });
        QString acceptText = tr("End Call");
        // The room test comes before the group test, so a Vorra session that is also a group reads
        // "Leave Room".
        if (m_Session && m_Session->isVorraSession())
            acceptText = tr("Leave Room");
        else if (group)
            acceptText = tr("Leave Group");
        QPushButton* accept = box->ui_message_window_dialog.buttonBox->addButton(acceptText,
                                                                                QDialogButtonBox::AcceptRole);
        accept->setDefault(true);
        accept->setFocus();
        ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this, &CommunicationSessionUiData::onCloseConfirmed);
        ULM_CONNECT(box, &Dialogs::MessageWindow::messageRejected, this, &CommunicationSessionUiData::onCloseRejected);
        // The box is not made a child of this object, so it has to be closed explicitly when this
        // object goes away.
        ULM_CONNECT(this, &QObject::destroyed, box, &QWidget::close);
    }
    // Set for a reused box too, so the latest request wins: if requestClose opened the question
    // with false and quit() follows, the flag becomes true and accepting quits the program.
    m_ConfirmationDialog->m_UserData = quitAfter;
}

void CommunicationSessionUiData::onCloseConfirmed()
{
    qCInfo(appUi) << "Confirmed!";
    // The flag lives in the box, so it must be read before the pointer is cleared below.
    const bool quitAfter = m_ConfirmationDialog ? m_ConfirmationDialog->m_UserData.toBool() : false;
    // This runs inside a signal of the box, so deletion waits for the event loop instead of
    // destroying the sender during its own emission.
    if (m_ConfirmationDialog)
        m_ConfirmationDialog->deleteLater();
    // Cleared at once, so that a new request builds a fresh box instead of raising the one
    // awaiting deletion.
    m_ConfirmationDialog.clear();
    if (updateInsteadOfQuit())
        return;
    if (!quitAfter) {
        if (m_Session)
            m_Session->close();
        return;
    }
    triggerQuitLater();
}

// The session and the program stay as they were; only the box is dropped, so the next request asks
// again.
void CommunicationSessionUiData::onCloseRejected()
{
    if (m_ConfirmationDialog)
        m_ConfirmationDialog->deleteLater();
    m_ConfirmationDialog.clear();
}

// Closes the session without asking. It returns true even without a session, and requestClose
// passes that on as its own result.
bool CommunicationSessionUiData::closeUi()
{
    QPointer<Ulm::Controllers::CommunicationSession> session = m_Session;
    // Disconnected before the close, so that signals the session emits while closing no longer
    // reach this object.
    if (session)
        disconnect(session, nullptr, this, nullptr);
    // The close is tied to the application, not to this object, which may be gone by then. The
    // guarded pointer covers a session destroyed in the meantime.
    QTimer::singleShot(0, QCoreApplication::instance(), [session] {
        if (session)
            session->close();
    });
    return true;
}

// True means the close is under way. False means the question is open, and the session closes
// later from onCloseConfirmed if the user accepts.
bool CommunicationSessionUiData::requestClose()
{
    if (canCloseWithoutConfirmation())
        return closeUi();
    openCloseConfirmation(isOwnVorraSession(), false);
    return false;
}

// Picks the notice by the reason code and shows it in a single reusable dialog. Only the chat
// notice uses byName.
void CommunicationSessionUiData::onDismissed(uint where, const QString& byName)
{
    QString title;
    QString text;
    switch (where) {
    case kDismissedFromChat:
        title = tr("Dismissed from Chat");
        text = tr("You have been dismissed from chat by %1.").arg(byName);
        break;
    case kDismissedFromShare:
        title = tr("Dismissed from Share");
        text = tr("You have been dismissed from share.");
        break;
    case kDismissedFromMeeting: {
        title = tr("Dismissed from Meeting");
        // The room is named after the session's contact: a display name of "Support" gives "in
        // Support's Room". Without a session, contact or name the shorter sentence is used.
        const Ulm::Contacts::ContactPtr contact = m_Session ? m_Session->getContact() : Ulm::Contacts::ContactPtr();
        const QString owner = contact ? contact->getDisplayName() : QString();
        text = owner.isEmpty() ? tr("You have been dismissed from the meeting.")
                               : tr("You have been dismissed from the meeting in %1's Room.").arg(owner);
        break;
    }
    default:
        break;
    }
    // A later dismissal rewrites the existing dialog instead of stacking another: code 4 followed
    // by 15 leaves one window with the meeting text.
    if (!m_DismissedDialog) {
        m_DismissedDialog = new Dialogs::MessageWindow(nullptr, title, text, false, QStyle::SP_MessageBoxInformation,
                                                       QDialogButtonBox::Ok, isDialogOnTop(), false, false, true);
    } else {
        m_DismissedDialog->setWindowTitle(title);
        m_DismissedDialog->setWindowIconText(title);
        m_DismissedDialog->ui_message_window_dialog.messageText->setText(text);
    }
    if (!m_DismissedDialog) {
        Ulm::checkFailed(false, "m_DismissedDialog");
        return;
    }
    if (m_Session)
        m_Session->closeChat();
    // The dialog is the timer's target, so nothing is shown if it is destroyed before the event
    // loop gets here.
    QTimer::singleShot(0, m_DismissedDialog.data(), &Widgets::Window::showAndActivate);
}

void CommunicationSessionUiData::deleteChatHistory()
{
    qCInfo(appUi).noquote() << QStringLiteral("Deleting chat history for communication: ") + title();
    // The setting defaults to true, so the user is asked until a false value is stored. The
    // question does not block: this method returns, and the answer arrives in
    // deleteChatHistoryAccepted.
    if (userSetting(kUserSettingConfirmChatHistoryDeletion, true).toBool()) {
        Dialogs::MessageWindow* box = Dialogs::MessageWindow::showQuestion(
            tr("Confirm Removal"), tr("Are you sure you want to delete the chat history?"), isShowingWindowOnTop(),
            QDialogButtonBox::Yes | QDialogButtonBox::No, true, false);
        ULM_CONNECT(box, &Dialogs::MessageWindow::accepted, this,
                    &CommunicationSessionUiData::deleteChatHistoryAccepted);
        return;
    }
    // Without a question the same handler runs directly, and passing false for dontAskAgain leaves
    // the stored setting alone.
    deleteChatHistoryAccepted(true, false);
}

// Common end of both paths of deleteChatHistory, asked or not. The model's method is called by its
// name as a string, so renaming it there still compiles and shows up only at run time as the
// failed check. The direct connection makes the deletion run before the setting is written.
void CommunicationSessionUiData::deleteChatHistoryAccepted(bool accepted, bool dontAskAgain)
{
    // The chat rows model deletes the stored history of its chat.
    if (accepted && m_MessageModel
        && !QMetaObject::invokeMethod(m_MessageModel, "deleteHistory", Qt::DirectConnection))
        Ulm::checkFailed(false, "deleteHistory");
    if (dontAskAgain)
        writeUserSetting(kUserSettingConfirmChatHistoryDeletion, false);
}

// The configured types are joined into one line, so "exe" and "bat" appear as "exe, bat". Without
// a session manager or config the list is empty and only the heading text is shown.
void CommunicationSessionUiData::showProhibitedExtensionsClicked()
{
    Ulm::Configuration::Config* config = m_SessionManager ? m_SessionManager->config() : nullptr;
    const QStringList types = config ? config->value(kConfigProhibitedExtensions).toStringList() : QStringList();
    Dialogs::MessageWindow::showWarning(tr("File Type Not Allowed"),
                                        tr("Following file types are not allowed\n\n%1")
                                            .arg(types.join(QStringLiteral(", "))),
                                        isShowingWindowOnTop());
}

// Does nothing without a call or for call types 2 and 5. A window that already exists is shown
// again instead of creating a second one.
void CommunicationSessionUiData::showCallDebugInfoWindow()
{
    Ulm::MediaEngine::Call* call = m_Session ? m_Session->getCall() : nullptr;
    if (!call || call->getCallType() == 2 || call->getCallType() == 5)
        return;
    if (m_CallDebugWindow) {
        m_CallDebugWindow->doShowAndActivate(false);
        return;
    }
    QML::CallDebugWindowBase* window = QML::CallDebugWindowBase::CreateInstance(nullptr, call);
    if (!window)
        return;
    // The window is created for this particular call, so it closes when the call closes or when
    // this object is destroyed, whichever comes first.
    ULM_CONNECT(call, &Ulm::MediaEngine::Call::closed, window, &QWindow::close);
    ULM_CONNECT(this, &QObject::destroyed, window, &QWindow::close);
    window->loadAndShow();
    m_CallDebugWindow = window;
}

} // namespace Utils
