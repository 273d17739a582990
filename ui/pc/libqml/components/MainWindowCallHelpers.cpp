// The main window's small call helpers: questions the views ask about a number, calls that an
// outside program asks for (shortcut dialling), the confirmation of a call, call park, the
// return to a minimised or background window after calls started from outside, the personal
// room, executive calls, and the reactions to the SIP sub-session.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/KrwProvision/krw_util.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/ActiveCommsModel.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/DefaultCallActionProvider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Menu/MenuItem.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSignalMapper>

#include <limits>

namespace QML {
namespace {

// MainWindowCalls.cpp declares the same value for its own temporary contacts. Both files store a
// number under it, so the two constants must change together.
constexpr int kTemporaryNumberKey = 90;
constexpr qint64 kDayMs = 86400000;
// contactSyncDelay() answers this as long as no finished synchronisation is recorded.
constexpr qint64 kFirstSyncDelayMs = 5000;
constexpr qint64 kOverdueSyncDelayMs = 1000;
constexpr int kSipSubSession = 0;
constexpr int kSubSessionConnected = 3;
constexpr int kTransferToSelfDialog = 2;
// Serves as the dialog's id and as the value of m_PendingDialogTag while the dialog waits for its
// answer. As 0 there means that nothing is pending, the id must not be 0.
constexpr int kParkedCallMaxLinesDialog = 22;
constexpr int kDialogIconWidth = 22;
constexpr int kDialogIconHeight = 20;

// The shortcut's address as it is dialled: a SIP address as it came, anything else reduced to
// its digits and the characters "+", "*", "#" and ",", in their order.
QString callableShortcutAddress(const QString& address)
{
    // The prefix counts only at the start and in lower case. Such an address must skip the filter
    // below, which would strip its letters, dots and "@".
    if (address.startsWith(QLatin1String("sip:")))
        return address;
    QString kept;
    for (const QChar c : address) {
        // "+1 (555) 010-0199" becomes "+15550100199". The explicit range keeps ASCII digits only,
        // where QChar::isDigit() would also let digits of other scripts through.
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('*')
            || c == QLatin1Char('#') || c == QLatin1Char(','))
            kept += c;
    }
    // Text without one dialable character, such as "call me", ends up empty here, and
    // onShortcutCallTriggered() takes that as its sign to refuse the address.
    return kept;
}

// A question box with the standard Cancel button, Cancel focused, and an accept-role button of
// the given text that is not the default.
Dialogs::MessageWindow* questionBox(const QString& title, const QString& text, const QString& acceptText,
                                    QPushButton** acceptButton)
{
    // Cancel is the only standard button asked for. The accept button is added by hand further
    // down, because its text differs per question, and goes back through acceptButton so that a
    // caller can connect to its click.
    Dialogs::MessageWindow* box =
            Dialogs::MessageWindow::showQuestion(title, text, false, QDialogButtonBox::Cancel, false, false);
    QDialogButtonBox* buttons = box->ui_message_window_dialog.buttonBox;
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setFocus();
    QPushButton* accept = buttons->addButton(acceptText, QDialogButtonBox::AcceptRole);
    // Enter answers Cancel: the box would otherwise make the accept button its default.
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setDefault(true);
    accept->setDefault(false);
    // In a dialog an auto-default button becomes the default as soon as it gets the focus. With
    // this off, Enter still goes to Cancel after the user has tabbed to the accept button.
    accept->setAutoDefault(false);
    *acceptButton = accept;
    return box;
}

} // namespace

// ---- Questions about numbers ----

bool MainWindow::isPhoneNumberOnCall(QString number)
{
    qCDebug(appUi).noquote() << "isPhoneNumberOnCall: " + number;
    // Without a session or its contacts object the answer is false, which a caller cannot tell
    // from "not in a call".
    Ulm::Contacts::ContactsImpl* contacts = m_Session ? m_Session->contactsImpl() : nullptr;
    return contacts && contacts->isPhoneNumberAlreadyInCall(number);
}

bool MainWindow::isPhoneNumberVideoCapable(QString number)
{
    Ulm::Contacts::ContactsImpl* contacts = m_Session ? m_Session->contactsImpl() : nullptr;
    const bool capable = contacts && contacts->isPhoneNumberVideoCapable(number);
    qCDebug(appUi).noquote() << "isPhoneNumber: " + number + " VideoCapable: " + (capable ? "true" : "false");
    return capable;
}

// Only passes the request on. There is no return value, and without a SIP session the request is
// dropped silently.
void MainWindow::requestCapabilityForPhone(QString number)
{
    qCDebug(appUi) << "requestCapabilityForPhone";
    if (Ulm::Sessions::TundraSipSession* sip = m_Session ? m_Session->sipSession() : nullptr)
        sip->requestCapabilityForPhone(number);
}

// Resolves the contact's number by property key and index and compares it with the login name. An
// object that is no contact, null included, gives false.
bool MainWindow::isLoggedInUserPhoneNumber(QObject* selectedContact, QVariant contactPropertyKey,
                                           QVariant contactPropertyKeyIndex)
{
    auto* contact = qobject_cast<Ulm::Contacts::IContact*>(selectedContact);
    if (!contact)
        return false;
    const QString user = Ulm::Setting::Settings::getLoginUsername();
    // A QVariant that does not convert to a number gives 0 here, so an undefined key or index from
    // QML asks for property 0 or entry 0.
    QString number = contact->getPropertyText(contactPropertyKey.toInt(), contactPropertyKeyIndex.toInt());
    qCDebug(appUi).noquote() << "Matching phone number as per property key and index: " + number;
    // An empty property is no mismatch yet: the contact's default number is compared in its place.
    if (number.isEmpty())
        number = contact->defaultPhoneNumber();
    return Ulm::KrwProvision::krw_util::compareString(user, number, true);
}

QString MainWindow::getFormattedPhoneNumberForDisplay(QString number)
{
    const QString formatted = Ulm::Utils::PhoneNumberParser::getFormattedPhoneNumber(number);
    qCInfo(appUi).noquote() << "Current Number: " + number + " Formatted Number: " + formatted;
    return formatted;
}

// ---- Shortcut dialling and call confirmation ----

void MainWindow::onShortcutCallTriggered(QString addr, bool& accepted, bool confirmationRequired)
{
    // Everything after this line uses the reduced address: the emptiness check, the text of the
    // question and the call itself. The user therefore confirms exactly what will be dialled.
    const QString callable = callableShortcutAddress(addr);
    if (callable.isEmpty()) {
        // The caller keeps its own answer: nothing is called.
        qCWarning(appUi).noquote() << "Not callable address: " + addr;
        return;
    }
    if (!confirmationRequired) {
        // The call starts from the event loop, after the caller has its answer. The slot is looked
        // up by name at run time, so renaming it or changing its parameter still compiles, but
        // then queued is false and accepted stays untouched.
        const bool queued = QMetaObject::invokeMethod(this, "onShortcutCallTriggeredDelayed", Qt::QueuedConnection,
                                                      Q_ARG(QString, callable));
        ::Ulm::checkFailed(queued, "QMetaObject::invokeMethod(this, \"onShortcutCallTriggeredDelayed\", "
                                   "Qt::QueuedConnection, Q_ARG(QString, callable))");
        if (queued)
            accepted = true;
        return;
    }
    QPushButton* call = nullptr;
    Dialogs::MessageWindow* box =
            questionBox(tr("Confirm your call"), tr("Do you want to call %1").arg(callable), tr("Call"), &call);
    Q_UNUSED(box)
    auto* mapper = new QSignalMapper(call);
    // The mapper is a child of the button and goes away with it. It ties the address to this one
    // button, so a click delivers the address of its own question even when several questions are
    // open.
    mapper->setMapping(call, callable);
    ULM_CONNECT(call, &QPushButton::clicked, mapper, qOverload<>(&QSignalMapper::map));
    ULM_CONNECT(mapper, &QSignalMapper::mappedString, this, &MainWindow::onShortcutCallTriggeredDelayed);
    // Here accepted means that the question was put to the user. The call itself still depends on
    // the answer, and Cancel does not take the value back.
    accepted = true;
}

void MainWindow::onShortcutCallTriggeredDelayed(QString addr)
{
    qCInfo(appUi).noquote() << "shortcutCallTriggered to address: " + addr;
    // From here a shortcut call is the same as a typed number: callEnteredNumber() looks for a
    // contact that holds it and otherwise makes a temporary one.
    krwCallEnteredNumber(addr);
}

void MainWindow::showCallConfirmationDialog(const Ulm::Actions::Action* action)
{
    // At most one confirmation exists at a time. Deleting the old box at once, not later, also
    // cuts its connections, so its accept button can no longer trigger the earlier action.
    // Deleting null does nothing.
    delete m_CallConfirmationDialog.data();

    Ulm::Actions::Source* source = m_StatusBarActionsProvider ? m_StatusBarActionsProvider->actionSource() : nullptr;
    // The source may be the contact itself or a composite with a contact among its parts, hence
    // the two attempts. A null source fails both casts and ends in the return below.
    Ulm::Contacts::IContact* contact = dynamic_cast<Ulm::Contacts::IContact*>(source);
    if (!contact) {
        if (auto* composite = dynamic_cast<Ulm::Actions::SourceComposite*>(source)) {
            for (Ulm::Actions::Source* part : composite->getSources()) {
                if (part && part->getSourceType() == Ulm::Actions::Source::ContactSource) {
                    contact = dynamic_cast<Ulm::Contacts::IContact*>(part);
                    // The first part of contact type decides, and later contacts in the composite
                    // are not looked at.
                    break;
                }
            }
        }
    }
    // The action is not triggered either: handleDefaultAction() calls this method in place of the
    // trigger, so without a contact no call starts.
    if (!contact)
        return;
    // The contact interface here has one name, its display name.
    const QString name = contact->getDisplayName();

    QPushButton* callNow = nullptr;
    m_CallConfirmationDialog = questionBox(tr("Call (%1)").arg(name), tr("This user is configured to accept calls only."),
                                           tr("Call Now"), &callNow);
    // The connections below need a non-const receiver, and trigger() is called on the action when
    // the user accepts.
    auto* callAction = const_cast<Ulm::Actions::Action*>(action);
    if (callAction)
        ULM_CONNECT(m_CallConfirmationDialog.data(), &Dialogs::MessageWindow::messageAccepted, callAction,
                    qOverload<>(&Ulm::Actions::Action::trigger));
    else
        ::Ulm::nullReceiver("(action)");
    if (callAction) {
        // The question lives no longer than the state it was asked in: a change of the action's
        // enabled state takes it away unanswered. deleteLater waits for the event loop, so the box
        // is not destroyed in the middle of a signal.
        ULM_CONNECT(callAction, &Ulm::Actions::Action::enabledChanged, m_CallConfirmationDialog.data(),
                    &QObject::deleteLater);
        // Without the action the accept button would have nothing left to trigger, so the box goes
        // too.
        ULM_CONNECT(callAction, &QObject::destroyed, m_CallConfirmationDialog.data(), &QObject::deleteLater);
    }
}

// ---- Call park ----

void MainWindow::krwInitiateCallPark()
{
    // The code takes the path of a typed number, as in the two methods below: callEnteredNumber()
    // searches the contacts for it and, when none holds it, places the call through a temporary
    // contact.
    krwCallEnteredNumber(QStringLiteral("**25"));
}

void MainWindow::krwInitiateGroupCallPark()
{
    krwCallEnteredNumber(QStringLiteral("**58"));
}

void MainWindow::krwInitiateParkedCall()
{
    krwCallEnteredNumber(QStringLiteral("**88"));
}

void MainWindow::onCallParkHandler(QString mdn)
{
    qCInfo(appUi).noquote() << "onCallParkHandler: " + mdn;
    m_CallParkMdn = mdn;
    // An empty number means that no parked call is available. The number and this flag are set
    // before the signals, because bindings read both again while the signals are delivered.
    m_IsCallParkAvailable = !mdn.isEmpty();
    // The temporary contact of an earlier parked number goes.
    if (m_CallParkContactMdn != mdn) {
        // Contact and number form a pair and are cleared together. When the same number is
        // reported again both stay, and the views keep the same contact object.
        m_CallParkContact.reset();
        m_CallParkContactMdn.clear();
    }
    emit callParkContactChanged();
    emit callParkAvailabilityChanged();
}

QObject* MainWindow::getCallParkContact() const
{
    // Looks in three places, in this order: a stored contact that holds the number, the temporary
    // contact cached for it, and a newly created one.
    if (m_CallParkMdn.isEmpty())
        return nullptr;
    QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    if (!contacts)
        return nullptr;
    // The stored contacts are asked on every read, before the cache, so a contact saved while the
    // call is parked replaces the temporary one at the next read.
    if (Ulm::Contacts::ContactPtr found = contacts->getContactByPhoneNumberKorvel(m_CallParkMdn, false)) {
        // Bindings read this often: the parked number stays out of the log.
        qCDebug(appUi).noquote() << "Contact found for Call Park " + found->getId();
        return found.data();
    }
    // Bindings read this often: one temporary contact per parked number.
    if (m_CallParkContact && m_CallParkContactMdn == m_CallParkMdn)
        return m_CallParkContact.data();
    Ulm::Contacts::ContactPtr temporary = contacts->createAndAddTemporaryContact();
    if (!temporary)
        return nullptr;
    qCInfo(appUi).noquote() << "Contact created for Call Park " + temporary->getId();
    temporary->setPropertyValue(kTemporaryNumberKey, QStringList(m_CallParkMdn));
    // Without this pair every binding read would add one more temporary contact to the contacts
    // store. onCallParkHandler() drops the pair when the number changes.
    m_CallParkContact = temporary;
    m_CallParkContactMdn = m_CallParkMdn;
    return temporary.data();
}

void MainWindow::showRetrieveParkedCallMaxLineReached()
{
    qCInfo(appUi) << "showRetrieveParkedCallMaxLineReached";
    // While this dialog waits for its answer, repeated reports of the same limit open no second
    // one.
    if (m_PendingDialogTag == kParkedCallMaxLinesDialog)
        return;
    m_PendingDialogTag = kParkedCallMaxLinesDialog;
    using namespace Ulm::KrwDialog;
    const QMap<DialogKey, QString> info = getKrwDialogInfo(kParkedCallMaxLinesDialog, QString());
    // Comparing the count before and after tells whether the dialog appeared. With one dialog open
    // before and still one after, nothing was shown and the tag returns to 0; with two after, the
    // tag stays.
    const int open = openDialogCount();
    showKorvelDialog(kParkedCallMaxLinesDialog, this, info.value(Title), info.value(Text), info.value(ConfirmButton),
                     info.value(CancelButton), info.value(Icon), kDialogIconWidth, kDialogIconHeight);
    // A dialog that never showed is never answered: it must not block the next one.
    if (openDialogCount() == open)
        m_PendingDialogTag = 0;
}

// ---- Auto-minimise around calls started from outside ----

bool MainWindow::windowMinimizedOrHidden() const
{
    // Both tests are needed, since Qt reports a minimised window as visible. The state is a set of
    // flags: a window minimised while maximised carries both, so a comparison with == would miss
    // it.
    return (windowStates() & Qt::WindowMinimized) || !isVisible();
}

void MainWindow::handleAboutToAnswerCall()
{
    if (!m_Session || !m_Session->isSfbWindowingModelEnabled())
        return;
    // The flag is only raised here, not lowered. If a second call is answered while the window
    // shows, the decision from the first one stands until activeCallsCountChanged() acts on it.
    if (windowMinimizedOrHidden())
        m_GoToBackground = true;
    qCDebug(appUi).noquote() << QStringLiteral("Needs to go to background: %1").arg(m_GoToBackground);
}

void MainWindow::handleAboutToMakeLyncCall(QString jid, bool& canSucceed)
{
    // The two windowing models keep separate plans: this one sets m_GoToBackground and later
    // closes the window, the other sets m_NeedsToMinimize with a jid and later minimises it.
    if (m_Session && m_Session->isSfbWindowingModelEnabled()) {
        if (windowMinimizedOrHidden())
            m_GoToBackground = true;
        qCDebug(appUi).noquote() << QStringLiteral("Needs to go to background: %1").arg(m_GoToBackground);
        auto* application = qobject_cast<Application*>(QCoreApplication::instance());
        Providers::DefaultCallActionProvider* calls = application ? application->defaultCallProvider() : nullptr;
        if (calls) {
            Ulm::Actions::Provider* provider = calls->provider();
            Ulm::Actions::Action* action = provider ? provider->getActionById(calls->defaultCallAction()) : nullptr;
            // Success means that the default call action exists and is enabled right now. When no
            // default call provider is found, canSucceed keeps the value the caller passed in.
            canSucceed = action && action->isEnabled();
        }
        // The call cannot start by itself, so the window comes to the front.
        if (!canSucceed) {
            qCWarning(appUi) << "Default call action NOT enabled.";
            doShowAndActivate(true);
        }
        return;
    }
    // Only a minimised window counts here, not a hidden one. The jid is recorded in either case
    // and replaces that of an earlier call.
    if (windowStates() & Qt::WindowMinimized)
        m_NeedsToMinimize = true;
    m_AutoMinimizeJid = jid;
    canSucceed = true;
    qCDebug(appUi).noquote() << QStringLiteral("Needs to minimize: %1").arg(m_NeedsToMinimize);
}

void MainWindow::disableAutoMinimize()
{
    // The plan to go to the background belongs to the other model, so m_GoToBackground is not
    // touched by this method.
    if (m_Session && m_Session->isSfbWindowingModelEnabled())
        return;
    qCDebug(appUi) << "Disabling auto minimize";
    m_NeedsToMinimize = false;
    m_AutoMinimizeJid.clear();
}

void MainWindow::handleChatChangedActivityToDisableMinimize(QString jid)
{
    // Activity in the chat of the call itself keeps the plan to minimise. Activity under another
    // jid drops it, so the window is not minimised later.
    if (jid != m_AutoMinimizeJid)
        disableAutoMinimize();
}

void MainWindow::onHandleCallAddedToDisableMinimize(QString jid)
{
    // Unlike disableAutoMinimize(), this leaves m_AutoMinimizeJid in place and lowers only the
    // flag.
    if (jid == m_AutoMinimizeJid && !(m_Session && m_Session->isSfbWindowingModelEnabled()))
        m_NeedsToMinimize = false;
}

void MainWindow::windowAlwaysOnTopChanged(bool onTop)
{
    if (onTop)
        disableAutoMinimize();
}

void MainWindow::windowFullScreenChanged()
{
    // Entering full screen drops the plan for good: leaving it again does not bring the plan back.
    if (windowStates() & Qt::WindowFullScreen)
        disableAutoMinimize();
}

void MainWindow::activeCallsCountChanged()
{
    Hx::TraceScope trace("AppLogger", "QML::MainWindow::activeCallsCountChanged");
    if (!m_NeedsToMinimize && !m_GoToBackground)
        return;
    // sender() is set only while a signal is being delivered, so this method must stay connected
    // to the model's signal. A direct call finds no model and returns.
    auto* model = qobject_cast<Ulm::Models::ActiveCommsModel*>(sender());
    if (!model || model->rowCount() > 0)
        return;
    if (m_GoToBackground) {
        qCInfo(appUi) << "Go to background after actions.";
        // Lowered before the sessions and the window are closed: a change of the call count that
        // either of them causes must not enter this branch again.
        m_GoToBackground = false;
        if (Ulm::Controllers::CommsSessionController* controller =
                    m_Session ? m_Session->commsSessionController() : nullptr)
            controller->closeAllSessions();
        // The program's own close sends the window back: it never quits the program.
        m_ClosingToBackground = true;
        // close() delivers the close event before it returns, so the flag is up for exactly that
        // event. It is lowered after a refused close as well, otherwise the user's next close
        // would count as the program's own.
        const bool closed = close();
        m_ClosingToBackground = false;
        if (closed)
            qCDebug(appUi) << "Closed window after calls";
        else
            qCDebug(appUi) << "Failed to close window after calls";
        return;
    }
    qCInfo(appUi) << "Minimize after actions.";
    // Clears the plan before minimising, so a later change of the call count does not minimise a
    // window the user has opened again.
    disableAutoMinimize();
    showMinimized();
}

// ---- The personal room, executive calls, transfers to oneself ----

void MainWindow::vorraReady()
{
    qCInfo(appUi) << "Vorra initialized";
    m_VorraReady = true;
    emit vorraReadyChanged();
}

void MainWindow::callAsExecutiveMenuTriggered(Utils::Menu::MenuItem* item)
{
    TESSEL_ASSERT_RETURN(m_Session);
    if (!item)
        return;
    bool isNumber = false;
    const int id = item->data().toInt(&isNumber);
    if (!isNumber)
        return;
    qCCritical(appUi).noquote() << QStringLiteral("no contact found with id: %1").arg(id);
}

void MainWindow::handleCallTransferToSelf()
{
    using namespace Ulm::KrwDialog;
    const QMap<DialogKey, QString> info = getKrwDialogInfo(kTransferToSelfDialog, QString());
    showKorvelDialog(kTransferToSelfDialog, this, info.value(Title), info.value(Text), info.value(ConfirmButton),
                     info.value(CancelButton), info.value(Icon), kDialogIconWidth, kDialogIconHeight);
}

// ---- The SIP sub-session and the daily contact synchronisation ----

void MainWindow::setLastContactSync(bool done, const QDateTime& when)
{
    // Only records the values. A timer that is already running keeps its delay, and the new values
    // count from the next time the SIP sub-session connects.
    m_ContactSyncDone = done;
    m_LastContactSync = when;
}

// Depends on its three arguments alone. With a last sync 20 hours ago, since is 72000000 and the
// result 14400000, so the sync follows in 4 hours.
qint64 MainWindow::contactSyncDelay(bool done, const QDateTime& last, const QDateTime& now)
{
    if (!done)
        return kFirstSyncDelayMs;
    // A time that cannot be read counts as long past: the sync is due.
    if (!last.isValid() || !now.isValid())
        return kOverdueSyncDelayMs;
    const qint64 since = last.msecsTo(now);
    if (since >= kDayMs)
        return kOverdueSyncDelayMs;
    // A last sync in the future: a day from that time, but no more than a timer holds.
    const qint64 delay = kDayMs - since;
    // A last sync 30 days ahead makes since -2592000000 and delay 2678400000, more than an int
    // holds. The limit of 2147483647, about 24.8 days, keeps the int conversion in
    // subSessionStateChanged() from overflowing.
    return qMin<qint64>(delay, std::numeric_limits<int>::max());
}

void MainWindow::subSessionStateChanged(Ulm::Sessions::SessionManagerBase*,
                                        const Ulm::Sessions::SubSession* subSession,
                                        Ulm::Sessions::SubSession::State state)
{
    if (!subSession || int(subSession->type()) != kSipSubSession)
        return;
    // Every state other than connected counts as not connected, including those on the way to a
    // connection.
    if (int(state) == kSubSessionConnected) {
        m_IsSipSessionConnected = true;
        // contactSyncClock, when set, replaces the system time, so the delay can be worked out for
        // a chosen moment.
        const QDateTime now = contactSyncClock ? contactSyncClock() : QDateTime::currentDateTimeUtc();
        const qint64 delay = contactSyncDelay(m_ContactSyncDone, m_LastContactSync, now);
        // Hours and remaining minutes: 14460000 ms is logged as 4 and 1. The fixed first delay is
        // not logged.
        if (m_ContactSyncDone)
            qCInfo(appUi).noquote() << QStringLiteral("Will sync contacts in %1 %2")
                                               .arg(delay / 3600000)
                                               .arg((delay / 60000) % 60);
        // Starting a running timer restarts it, so a reconnect replaces the planned sync and does
        // not add a second one. Losing the connection does not stop the timer.
        m_TesselContactImportTimer.start(int(delay));
    } else {
        m_IsSipSessionConnected = false;
    }
    emit sipSessionStatusChanged();
}

} // namespace QML
