/*
 * Builds the call settings items one section at a time and supplies their labels and error texts.
 * populateSection first runs initSection, which picks up the session and, for the IncomingCalls
 * section alone, the call settings handler. The do-not-disturb and rejection switches find their
 * services through that handler, so the IncomingCalls section has to be populated before theirs.
 * From then on service signals drive the items: doneChanged sets the waiting state, and
 * errorChanged sets an error id that getErrorText turns into the service's text. The drop-down
 * slots do nothing while m_CallForwardingDropDown is null.
 */
#include "ui/pc/Utils/Settings/PageContentProviders/IncomingCallsHandler.h"

#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Services/CallSettingsObject.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/CallForwardingItem.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

#include <QTimer>

namespace Utils {
namespace Settings {
namespace {

using T = SettingsItemTextId;
using Service = Ulm::Services::CallSettingsObject;

// The sub-session whose state enables the switches.
const int kNetworkSubSession = 2;

} // namespace

IncomingCallsHandler::IncomingCallsHandler(QObject* parent)
    : PageContentProvider(parent)
{
}

IncomingCallsHandler::~IncomingCallsHandler()
{
    // The window is created without a parent, so no Qt parent deletes it. The QPointer is null if
    // it has already gone, and deleting null does nothing.
    delete m_WarningWindow.data();
}

Dialogs::MessageWindow* IncomingCallsHandler::warningWindow() const
{
    return m_WarningWindow.data();
}

void IncomingCallsHandler::setActive(bool active)
{
    PageContentProvider::setActive(active);
}

void IncomingCallsHandler::populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    // Stored ahead of the null check, and initSection runs there too, so a call without a section
    // still picks up the session.
    m_Section = section;
    initSection(section, config);
    if (!section)
        return;
    using S = SettingsSectionType;
    switch (section->getType()) {
    case S::IncomingCallDoNotDisturb:
        addSwitch(Service::DoNotDisturb, T::DoNotDisturb, T::DoNotDisturbError, section, parent);
        break;
    case S::IncomingCallAnonymousCallRejection:
        addSwitch(Service::AnonymousCallRejection, T::AnonymousCallRejection, T::AnonymousCallRejectionError, section,
                  parent);
        break;
    case S::IncomingCallForwardingKorvel:
        section->addItem(new SettingsItem(SettingsItemType::CallForwardingKorvel, this, T::CallForwardingKorvelText,
                                          parent));
        break;
    case S::IncomingCallRespondMessages:
        section->addItem(new SettingsItem(SettingsItemType::RespondMessages, this, T::RespondWithMessagesText, parent));
        break;
    case S::IncomingVoicemailSettingsKorvel:
        section->addItem(new SettingsItem(SettingsItemType::VoicemailSettingsKorvel, this,
                                          T::VoicemailSettingsKorvelText, parent));
        break;
    default:
        // IncomingCalls arrives here, as does a type without a case above; createSection stops the
        // latter with an assertion.
        createSection(m_Section, parent);
        break;
    }
}

// Prepares what the sections share. When the session or its call settings handler is missing it
// returns with the members as they were, and populateSection still goes on to the switch.
void IncomingCallsHandler::initSection(SettingsSection* section, const SettingsConfig& config)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    TESSEL_ASSERT_RETURN(session && session->getCallSettingsHandler());
    // The QPointer is also null after an earlier session was destroyed, so a new session is taken
    // up in that case as well. Populating further sections with the same session leaves the
    // enabler alone.
    if (!m_Session || m_Session.data() != session) {
        m_Session = session;
        // States the expectation that a handler meets one session in its life and so creates one
        // enabler.
        ULM_CHECK(!m_NetworkEnabler);
        m_NetworkEnabler = new SessionStateWatcherEnabler(session, kNetworkSubSession, this);
    }
    // Other sections leave the pointer untouched: they use what the IncomingCalls section stored,
    // or null if it has not been populated yet.
    if (section && section->getType() == SettingsSectionType::IncomingCalls)
        m_CallSettingsHandler = session->getCallSettingsHandler();
}

// Runs to its end once per handler. The flag is set last, so a call that stops at one of the
// assertions does not count and can be repeated.
void IncomingCallsHandler::createSection(SettingsSection* section, QObject*)
{
    // A second run would connect servicesReady again, so it ends here.
    if (!ULM_CHECK(!m_SectionCreated))
        return;
    if (!section || section->getType() != SettingsSectionType::IncomingCalls) {
        TESSEL_ASSERT_RETURN(false);
    }
    TESSEL_ASSERT_RETURN(m_CallSettingsHandler);
    // Services that are ready already may not signal again, so the slot is called directly;
    // otherwise it waits for servicesReady.
    if (m_CallSettingsHandler->isReady())
        callSettingsServicesReady();
    else
        ULM_CONNECT(m_CallSettingsHandler.data(), &Ulm::Controllers::CallSettingsHandler::servicesReady, this,
                    &IncomingCallsHandler::callSettingsServicesReady);
    m_SectionCreated = true;
}

void IncomingCallsHandler::callSettingsServicesReady()
{
    // The section of all call services stays empty: the page drops it.
    TESSEL_ASSERT_RETURN(m_Session);
}

// Looks up the service, then creates, binds and connects the item, and adds it to the section
// last, when its state is complete. Without a call settings handler no switch appears, the same as
// for a service the user lacks.
void IncomingCallsHandler::addSwitch(int type, SettingsItemTextId::Value textId, SettingsItemTextId::Value errorTextId,
                                     SettingsSection* section, QObject* parent)
{
    Service* object =
        m_CallSettingsHandler ? m_CallSettingsHandler->getCallSettingsObject(static_cast<Service::Type>(type)) : nullptr;
    if (!object || !section)
        return; // the user has no such service
    auto* item = new SettingsItem(SettingsItemType::SwitchWithColumn, this, textId, parent);
    // A service still waiting for the server shows its state once it is known.
    bindServiceSwitch(item, object, object->getDone());
    connectCallSettingsSignals(item, object, textId, errorTextId);
    // Lets the item follow the state of the network sub-session; without an enabler the item is
    // added all the same.
    if (m_NetworkEnabler)
        m_NetworkEnabler->connect(item);
    section->addItem(item);
}

// Makes the item mirror its service. The item is the receiver of the lambdas, so they end with it
// and the captured item pointer stays valid whenever they run.
void IncomingCallsHandler::connectCallSettingsSignals(SettingsItem* item, Service* object, SettingsItemTextId::Value,
                                                      SettingsItemTextId::Value errorTextId)
{
    if (!item || !object)
        return;
    ULM_CONNECT(object, &Service::doneChanged, item, [item](bool done) { item->setWaiting(!done); });
    // doneChanged reports changes only, so the present state is copied once by hand: a service
    // that is not done puts the item in waiting at once.
    item->setWaiting(!object->getDone());
    // The item belongs to the parent given to populateSection, not to this handler, and may
    // outlive it. The lambda therefore checks a QPointer instead of using this.
    QPointer<IncomingCallsHandler> handler(this);
    ULM_CONNECT(object, &Service::errorChanged, item, [item, errorTextId, handler](int error, int, const QString&) {
        // -1 means no error; another number, 0 included, counts as one.
        const bool isSet = error != -1;
        // Has to come before the window is shown: getErrorText finds its text through the id set
        // here.
        item->setErrorTextId(isSet ? errorTextId : SettingsItemTextId::NoError);
        if (isSet && handler && !handler->getActive())
            handler->showWarningDialog(handler->getDescriptionText(*item, true), handler->getErrorText(*item, true));
    });
    // Leads nowhere while there is no drop-down, as the slot returns at once.
    ULM_CONNECT(object, &Service::forwardToPhoneNumberChanged, this, &IncomingCallsHandler::callForwardingActiveChanged);
    // An item without its service has nothing to switch. deleteLater puts the deletion off until
    // control is back in the event loop, so the item is not deleted while signals are being
    // delivered.
    ULM_CONNECT(object, &QObject::destroyed, item, &QObject::deleteLater);
}

// Both texts are required; if either is empty the assertion returns before a window is created. A
// new switch that can report errors therefore needs a description as well as an error text.
void IncomingCallsHandler::showWarningDialog(const QString& descriptionText, const QString& errorText)
{
    TESSEL_ASSERT_RETURN(!descriptionText.isEmpty() && !errorText.isEmpty());
    if (!m_WarningWindow) {
        // The server's text is shown as plain text by the window.
        m_WarningWindow = new Dialogs::MessageWindow(nullptr, descriptionText, errorText, false,
                                                     QStyle::SP_MessageBoxWarning, QDialogButtonBox::Ok, false, false,
                                                     false, true);
    }
    QPointer<Dialogs::MessageWindow> window = m_WarningWindow;
    // Shown on the next pass of the event loop, after the error signal has been handled. With the
    // window as context, the call is dropped if the window is deleted before that.
    QTimer::singleShot(0, window.data(), [window] {
        if (!window)
            return;
        window->show();
        // show() leaves a minimized window minimized, so it is restored before being raised.
        if (window->isMinimized())
            window->showNormal();
        window->raise();
        window->activateWindow();
    });
}

// Maps an item's text id and its error id to the same service, so DoNotDisturb and
// DoNotDisturbError both give Service::DoNotDisturb. That lets getErrorText search with nothing
// but an error id.
Service* IncomingCallsHandler::getCallSettingsObjectForTextId(SettingsItemTextId::Value textId) const
{
    if (!m_CallSettingsHandler)
        return nullptr;
    // Invalid never reaches the lookup: each case replaces it and the default returns.
    Service::Type type = Service::Invalid;
    switch (textId) {
    case T::DoNotDisturb:
    case T::DoNotDisturbError:
        type = Service::DoNotDisturb;
        break;
    case T::AnonymousCallRejection:
    case T::AnonymousCallRejectionError:
        type = Service::AnonymousCallRejection;
        break;
    case T::CallForwardingAlways:
    case T::CallForwardingAlwaysError:
        type = Service::ForwardAlways;
        break;
    case T::CallForwardingWhenBusy:
    case T::CallForwardingWhenBusyError:
        type = Service::ForwardBusy;
        break;
    case T::CallForwardingWhenUnanswered:
    case T::CallForwardingWhenUnansweredError:
        type = Service::ForwardNoAnswer;
        break;
    case T::CallForwardingWhenUnreachable:
    case T::CallForwardingWhenUnreachableError:
        type = Service::ForwardNotReachable;
        break;
    case T::RemoteOffice:
    case T::RemoteOfficeNumber:
    case T::RemoteOfficeError:
        type = Service::RemoteOffice;
        break;
    case T::CallWaiting:
    case T::CallWaitingError:
        type = Service::CallWaiting;
        break;
    default:
        // Unknown ids give null quietly, where the text getters call textIdAssertion.
        return nullptr;
    }
    return m_CallSettingsHandler->getCallSettingsObject(type);
}

// Supplies the item labels and also the first text of the warning window, so the ids passed to
// addSwitch must not give an empty text.
QString IncomingCallsHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::DoNotDisturb:
        return tr("Disable notifications on this device");
    case T::AnonymousCallRejection:
        return tr("Block unknown calls");
    case T::CallForwarding:
    case T::CallForwardingKorvelText:
        return tr("Redirect incoming calls");
    case T::CallForwardingAlways:
        return tr("Always");
    case T::CallForwardingWhenBusy:
        return tr("When Busy");
    case T::CallForwardingWhenUnanswered:
        return tr("When No Answer");
    case T::CallForwardingWhenUnreachable:
        return tr("When Not Reachable");
    case T::SimultaneousRing:
        return tr("Simultaneous Ring");
    case T::SimultaneousRingNumbers:
        return tr("Ring Numbers");
    case T::SimultaneousRingHelpText:
        return tr("Ring multiple devices at the same time for incoming calls.");
    case T::SimultaneousRingDontRingWhenOnACall:
        return tr("Do not ring when on a call");
    case T::RemoteOffice:
        return tr("Remote Office");
    case T::RemoteOfficeHelpText:
        return tr("Make calls from a remote phone and have it appear from your business line. In addition any "
                  "incoming calls to your business line will ring on this remote phone.");
    case T::RemoteOfficeNumber:
        return tr("Set number");
    case T::CallWaiting:
        return tr("Call Waiting");
    case T::FerrowAnywhere:
        return tr("Ferrow Anywhere");
    case T::FerrowAnywhereHelpText:
        return tr("Use your selected phones (\u201cLocations\u201d) as an extension of your business phone number and "
                  "dial plan.");
    case T::FerrowAnywhereAlertAllLocationsClickToDial:
        return tr("Alert all enabled locations for Click-to-Dial");
    case T::RespondWithMessagesText:
        return tr("You can decline a call and respond with an auto message. Use these standard reponses or type in "
                  "your own.");
    case T::VoicemailSettingsKorvelText:
        return tr("Auto save voicemail");
    case T::WebpopSwitch:
        return tr("More Information");
    case T::WebpopURL:
        return tr("Enter URL");
    // These ids have no text on purpose and so stay clear of the assertion below.
    case T::None:
    case T::SimultaneousRingDetail:
        return QString();
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

// An id that is not listed simply has no such text; unlike in the other getters this is not
// asserted.
QString IncomingCallsHandler::getInactiveText(const SettingsItem& item)
{
    switch (item.getTextId()) {
    case T::CallForwarding:
        return tr("OFF - Call options not configured");
    case T::SimultaneousRing:
        return tr("OFF - Ring number not selected");
    case T::FerrowAnywhere:
        return tr("OFF - Location not enabled");
    default:
        return QString();
    }
}

// Chosen by the item's error id, not by its text id. Service errors are read from the service at
// the time of the call, the others are fixed texts.
QString IncomingCallsHandler::getErrorText(const SettingsItem& item, bool silent)
{
    const SettingsItemTextId::Value id = item.getErrorTextId();
    switch (id) {
    case T::NoError:
        return QString();
    case T::DoNotDisturbError:
    case T::AnonymousCallRejectionError:
    case T::CallForwardingAlwaysError:
    case T::CallForwardingWhenBusyError:
    case T::CallForwardingWhenUnansweredError:
    case T::CallForwardingWhenUnreachableError:
    case T::RemoteOfficeError:
    case T::CallWaitingError:
        return serviceErrorText(getCallSettingsObjectForTextId(id));
    case T::SimultaneousRingNoNumberError:
        // The feature name is translated by itself and put in for %1, which gives "Phone number is
        // required to activate Simultaneous Ring" in English.
        return tr("Phone number is required to activate %1").arg(tr("Simultaneous Ring"));
    case T::FerrowAnywhereNoActiveLocationError:
        return tr("Location is required to activate %1").arg(tr("Ferrow Anywhere"));
    case T::WebpopError:
        // The second argument tells translators which use of the text is meant; it is not shown.
        return tr("The URL entered is not a valid URL.\nPlease verify the URL with your service provider", "ERROR");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, id);
        return QString();
    }
}

QString IncomingCallsHandler::getText(const SettingsItem& item, bool silent)
{
    if (item.getTextId() == T::RemoteOfficeNumber) {
        Service* remoteOffice = getCallSettingsObjectForTextId(T::RemoteOfficeNumber);
        // Without the service the field is empty rather than an error.
        return remoteOffice ? remoteOffice->getRemoteOfficeNumber() : QString();
    }
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QString();
}

bool IncomingCallsHandler::setText(const SettingsItem& item, const QString& text)
{
    if (item.getTextId() == T::RemoteOfficeNumber) {
        if (Service* remoteOffice = getCallSettingsObjectForTextId(T::RemoteOfficeNumber))
            remoteOffice->setRemoteOfficeNumber(text);
        // True says that the id is an editable one; it is returned even when there is no service
        // to take the number.
        return true;
    }
    textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
    return false;
}

QStringList IncomingCallsHandler::getValues(const SettingsItem& item, bool silent)
{
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QStringList();
}

// ---- The call-forwarding drop-down (no section of this page creates it)

void IncomingCallsHandler::callForwardingSwitchChanged(bool on)
{
    // Switching on fetches the four forwarding services; switching off fetches nothing.
    if (!m_CallForwardingDropDown || !on || !m_CallSettingsHandler)
        return;
    for (Service::Type type : {Service::ForwardAlways, Service::ForwardBusy, Service::ForwardNoAnswer,
                               Service::ForwardNotReachable})
        m_CallSettingsHandler->fetchServiceContent(type);
}

// Works out anew whether the drop-down counts as active: at least one child must be active, have a
// number and show no error. An active child without a number does not count, but another one with
// a number is enough.
void IncomingCallsHandler::callForwardingActiveChanged()
{
    if (!m_CallForwardingDropDown)
        return;
    SettingsItem* dropDown = m_CallForwardingDropDown.data();
    // setActive below may make the drop-down report a change. The slot is disconnected meanwhile,
    // so that a state set by the code does not fetch the services as a user's click would.
    QObject::disconnect(dropDown, &SettingsItem::onChanged, this, &IncomingCallsHandler::callForwardingSwitchChanged);
    bool forwarding = false;
    const QList<SettingsItem*> children = dropDown->childItems();
    // One match settles the result, so the direction of the loop has no effect on it.
    for (int i = children.size() - 1; i >= 0; --i) {
        auto* child = qobject_cast<CallForwardingItem*>(children.at(i));
        if (child && child->isActive() && !child->getForwardToPhoneNumber().isEmpty()
            && child->getErrorTextId() == T::NoError) {
            forwarding = true;
            break;
        }
    }
    dropDown->setActive(forwarding);
    // Has to run on each path after the disconnect, or later clicks would no longer fetch; hence
    // there is no return in between.
    ULM_CONNECT(dropDown, &SettingsItem::onChanged, this, &IncomingCallsHandler::callForwardingSwitchChanged);
}

void IncomingCallsHandler::callForwardingErrorResetClicked()
{
    if (!m_CallForwardingDropDown)
        return;
    // The clicked item tells which service to fetch again, so the slot works only as the receiver
    // of a CallForwardingItem's signal.
    auto* item = qobject_cast<CallForwardingItem*>(sender());
    if (item && item->callSettingsObject() && m_CallSettingsHandler)
        m_CallSettingsHandler->fetchServiceContent(item->callSettingsObject()->getType());
}

void IncomingCallsHandler::callForwardingSwitchChildItemsChanged()
{
    // A drop-down without entries is removed; once it is deleted the QPointer is null and the
    // other slots return early.
    if (m_CallForwardingDropDown && m_CallForwardingDropDown->childItems().isEmpty())
        m_CallForwardingDropDown->deleteLater();
}

} // namespace Settings
} // namespace Utils
