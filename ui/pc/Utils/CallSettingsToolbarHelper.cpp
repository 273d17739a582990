// The call-settings helper: construction, the state readers for QML and the tooltip.
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/ToggleAudioDeviceMenuHelper.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

#include <QStringList>

namespace Utils {
namespace {

// These numbers are the keys passed to configValue(), which reads each one as a plain yes or no.
// Remote office, call forwarding, do not disturb and hide number are defined again with the same
// values in the menu source of this class. The two sets must stay equal, or an item created under
// one key would be wired under another.
constexpr int kConfigToolbar = 427;
constexpr int kConfigIncomingOutgoingCalls = 428;
constexpr int kConfigToolbarOther1 = 429;
constexpr int kConfigToolbarOther2 = 430;
constexpr int kConfigRemoteOffice = 431;
constexpr int kConfigCallForwarding = 432;
constexpr int kConfigForwardAlways = 433;
constexpr int kConfigForwardBusy = 434;
constexpr int kConfigForwardNoAnswer = 435;
constexpr int kConfigForwardNotReachable = 436;
constexpr int kConfigDoNotDisturb = 438;
constexpr int kConfigHideNumber = 439;

// Logs a failed precondition on the session manager and gives the default answer.
#define CALL_SETTINGS_REQUIRE_SESSION(value)                                                                    \
    if (!m_SessionManager) {                                                                                    \
        ::Ulm::failedAssertion("m_SessionManager", ::Ulm::FailedAssertion::ReturnValue, Q_FUNC_INFO, __FILE__); \
        return value;                                                                                           \
    } else                                                                                                      \
        static_cast<void>(0)

} // namespace

// Creates each top-level item once, and only when its key is set, so an unconfigured item pointer
// stays null for the helper's life. The order of the addMenuItem() calls gives the order of the
// entries. The connections to the server-side settings are made later, in
// callSettingsHandlerReady().
CallSettingsToolbarHelper::CallSettingsToolbarHelper(Ulm::Sessions::SessionManagerBase* sessionManager,
                                                     Providers::MediaAudioHelper* audioHelper, QObject* parent)
    : QObject(parent)
    , m_SessionEnabler(new AggregationEnabler(this))
    , m_MenuModel(new Menu::MenuModel(this, MenuBar::WindowContext::EAllContexts))
    , m_SessionManager(sessionManager)
    , m_MediaAudioHelper(audioHelper)
{
    // Without a session manager, a configuration and a handler the whole block is skipped. The
    // menu then gets no entries, not even the audio toggle, and m_ToolbarEnabled stays false.
    Ulm::Controllers::CallSettingsHandler* settingsHandler = handler();
    if (sessionManager && sessionManager->getConfiguration() && settingsHandler) {
        const bool incomingOutgoing = configValue(kConfigIncomingOutgoingCalls);
        const bool other1 = configValue(kConfigToolbarOther1);
        const bool remoteOffice = configValue(kConfigRemoteOffice);
        const bool other2 = configValue(kConfigToolbarOther2);
        const bool callForwarding = configValue(kConfigCallForwarding);
        const bool doNotDisturb = configValue(kConfigDoNotDisturb);
        const bool hideNumber = configValue(kConfigHideNumber);
        // Kept as a member because callSettingsHandlerReady() tests it before it decides whether
        // the two page shortcuts are shown.
        m_IncomingCallsEnabled = incomingOutgoing;

        if (audioHelper) {
            auto* toggle = new Providers::ToggleAudioDeviceMenuHelper(false, audioHelper, this);
            m_MenuModel->addMenuItem(toggle->getCreateToggleAudioDeviceMenu());
            m_MenuModel->addSeparator();
        }
        if (doNotDisturb) {
            m_DoNotDisturbItem = createItem(m_MenuModel, true);
            m_DoNotDisturbItem->setShortcut(KeyboardShortcuts::getShortcut(KeyboardShortcuts::sDoNotDisturb));
            // The entry starts hidden because its setting object may not exist yet.
            // connectDoNotDisturb() later passes true for the same sender, this, so both calls
            // must keep using that sender.
            m_DoNotDisturbItem->getAggregator()->setVisibleBySender(false, this);
            m_MenuModel->addMenuItem(m_DoNotDisturbItem);
        }
        // The kinds are collected in a list that buildCallForwardingMenu() walks in this order.
        // With keys 433 and 435 set, the list holds ForwardAlways and ForwardNoAnswer, and the
        // submenu gets at most those two kinds.
        if (callForwarding) {
            if (configValue(kConfigForwardAlways))
                m_CallForwardingTypes << Ulm::Services::CallSettingsObject::ForwardAlways;
            if (configValue(kConfigForwardBusy))
                m_CallForwardingTypes << Ulm::Services::CallSettingsObject::ForwardBusy;
            if (configValue(kConfigForwardNoAnswer))
                m_CallForwardingTypes << Ulm::Services::CallSettingsObject::ForwardNoAnswer;
            if (configValue(kConfigForwardNotReachable))
                m_CallForwardingTypes << Ulm::Services::CallSettingsObject::ForwardNotReachable;
            // Without a single configured kind there is nothing to list, so no item is made and
            // m_CallForwardingItem stays null.
            if (!m_CallForwardingTypes.isEmpty()) {
                m_CallForwardingItem = createItem(m_MenuModel, true);
                m_CallForwardingItem->getAggregator()->setVisibleBySender(false, this);
                m_MenuModel->addMenuItem(m_CallForwardingItem);
            }
        }
        if (remoteOffice) {
            m_RemoteOfficeItem = createItem(m_MenuModel, true);
            m_RemoteOfficeItem->getAggregator()->setVisibleBySender(false, this);
            m_MenuModel->addMenuItem(m_RemoteOfficeItem);
        }
        if (hideNumber) {
            m_HideNumberItem = createItem(m_MenuModel, true);
            m_HideNumberItem->getAggregator()->setVisibleBySender(false, this);
            m_MenuModel->addMenuItem(m_HideNumberItem);
        }
        if (incomingOutgoing) {
            // These two entries open a settings page and mirror no single setting, so they are not
            // checkable.
            m_IncomingCallsItem = createItem(m_MenuModel, false);
            m_OutgoingCallsItem = createItem(m_MenuModel, false);
            ULM_CONNECT(m_IncomingCallsItem.data(), &Menu::MenuItem::triggered, this, [this] {
                emit openCallSettings(Settings::SettingsPageType::IncomingCalls,
                                      Settings::SettingsSectionType::IncomingCalls);
            });
            ULM_CONNECT(m_OutgoingCallsItem.data(), &Menu::MenuItem::triggered, this, [this] {
                emit openCallSettings(Settings::SettingsPageType::OutgoingCalls,
                                      Settings::SettingsSectionType::SupplementaryServicesAndHighlightCall);
            });
            m_MenuModel->addSeparator();
            m_MenuModel->addMenuItem(m_IncomingCallsItem);
            m_MenuModel->addMenuItem(m_OutgoingCallsItem);
        }

        // Key 427 is the master switch, and at least one feature must be on as well. The two
        // "other" keys count only here and add no menu entry. Forwarding counts through its item,
        // not its key: 432 without any of 433 to 436 does not enable the toolbar. The property is
        // CONSTANT for QML, so the value has to be final when construction ends.
        m_ToolbarEnabled = configValue(kConfigToolbar)
                           && (incomingOutgoing || other1 || remoteOffice || other2 || m_CallForwardingItem
                               || doNotDisturb || hideNumber);
        ULM_CONNECT(settingsHandler, &Ulm::Controllers::CallSettingsHandler::servicesReady, this,
                    &CallSettingsToolbarHelper::callSettingsHandlerReady);
        ULM_CONNECT(sessionManager, &Ulm::Sessions::SessionManagerBase::sessionReconnectionChanged, this,
                    &CallSettingsToolbarHelper::cbReconnectionStateChanged);
        // Seeds the switch with the present network state. Later changes arrive through
        // sessionOfflineChanged, which cbReconnectionStateChanged() emits: true disables the
        // aggregated items, false releases them.
        m_SessionEnabler->setEnabledBySender(sessionManager->isNetworkAvailable(), this);
        ULM_CONNECT(this, &CallSettingsToolbarHelper::sessionOfflineChanged, m_SessionEnabler,
                    &AggregationEnabler::setDisabled);
        // A handler that is already ready may have sent servicesReady before the connection above
        // existed, so the slot is run by hand. It must come after the items are created, since it
        // wires them.
        if (settingsHandler->isReady())
            callSettingsHandlerReady();
    }
    // Items are created without text. This call names them even when the handler is not ready yet,
    // and a repeat is cheap because unchanged texts are not set again.
    rebuildMenuItems();
}

// Leaves m_SessionManager, m_SessionEnabler and all item pointers null. handler() and object()
// then return null, configValue() returns false, and toolbarEnabled() stays false.
CallSettingsToolbarHelper::CallSettingsToolbarHelper(Providers::MediaAudioHelper* audioHelper, QObject* parent)
    : QObject(parent)
    , m_MenuModel(new Menu::MenuModel(this, MenuBar::WindowContext::EAllContexts))
    , m_MediaAudioHelper(audioHelper)
    , m_IncomingCallsEnabled(true)
{
    if (audioHelper) {
        auto* toggle = new Providers::ToggleAudioDeviceMenuHelper(false, audioHelper, this);
        m_MenuModel->addMenuItem(toggle->getCreateToggleAudioDeviceMenu());
        m_MenuModel->addSeparator();
    }
}

Ulm::Controllers::CallSettingsHandler* CallSettingsToolbarHelper::handler() const
{
    // m_SessionManager is a QPointer and turns null when the session manager is destroyed, so
    // callers have to expect null at any time, not just in the reduced form.
    return m_SessionManager ? m_SessionManager->getCallSettingsHandler() : nullptr;
}

// Gives null when the session, the handler or the setting of that type is absent. Callers test the
// result before they use it.
Ulm::Services::CallSettingsObject* CallSettingsToolbarHelper::object(Type type) const
{
    Ulm::Controllers::CallSettingsHandler* settingsHandler = handler();
    return settingsHandler ? settingsHandler->getCallSettingsObject(type) : nullptr;
}

// A lost session or a missing configuration reads as false, which callers treat like a feature
// that is switched off.
bool CallSettingsToolbarHelper::configValue(int key) const
{
    Ulm::Configuration::Config* config = m_SessionManager ? m_SessionManager->getConfiguration() : nullptr;
    return config && config->value(key).toBool();
}

bool CallSettingsToolbarHelper::getRemoteOfficeActive() const
{
    // The macro returns from the calling method itself when the session manager is gone. Its
    // trailing else takes the semicolon, so it has to stand as a statement of its own.
    CALL_SETTINGS_REQUIRE_SESSION(false);
    Ulm::Services::CallSettingsObject* remoteOffice = object(Ulm::Services::CallSettingsObject::RemoteOffice);
    return remoteOffice && remoteOffice->getActive();
}

bool CallSettingsToolbarHelper::remoteOfficeNumberEmpty() const
{
    CALL_SETTINGS_REQUIRE_SESSION(false);
    Ulm::Services::CallSettingsObject* remoteOffice = object(Ulm::Services::CallSettingsObject::RemoteOffice);
    // The two missing cases differ: no session gives false above, while a session without a Remote
    // Office object counts as an empty number and gives true.
    return !remoteOffice || remoteOffice->getRemoteOfficeNumber().isEmpty();
}

bool CallSettingsToolbarHelper::getCallForwardingAlwaysActive() const
{
    CALL_SETTINGS_REQUIRE_SESSION(false);
    Ulm::Services::CallSettingsObject* always = object(Ulm::Services::CallSettingsObject::ForwardAlways);
    return always && always->getActive();
}

// Also answers for getKrwDoNotDisturbActive(), so both properties always show the same value.
bool CallSettingsToolbarHelper::getDoNotDisturbActive() const
{
    CALL_SETTINGS_REQUIRE_SESSION(false);
    Ulm::Services::CallSettingsObject* dnd = object(Ulm::Services::CallSettingsObject::DoNotDisturb);
    return dnd && dnd->getActive();
}

bool CallSettingsToolbarHelper::getHideNumberActive() const
{
    CALL_SETTINGS_REQUIRE_SESSION(false);
    Ulm::Services::CallSettingsObject* hide = object(Ulm::Services::CallSettingsObject::HideOwnNumber);
    return hide && hide->getActive();
}

bool CallSettingsToolbarHelper::noAnswerNumberOfRingsAreInvalid() const
{
    // Tested without the macro, so a missing session is answered quietly and nothing is logged.
    if (!m_SessionManager)
        return false;
    Ulm::Services::CallSettingsObject* noAnswer = object(Ulm::Services::CallSettingsObject::ForwardNoAnswer);
    // A ring count of 0 or less is invalid, 1 is the lowest valid one. A missing setting object is
    // not reported as invalid.
    return noAnswer && noAnswer->getNumberOfRings() <= 0;
}

// Touches only the setting object. The check mark and the two change signals follow from
// activeChanged, as connected in connectDoNotDisturb(). Without the object the request is dropped
// silently.
void CallSettingsToolbarHelper::setKrwDoNotDisturbActive(bool active)
{
    if (Ulm::Services::CallSettingsObject* dnd = object(Ulm::Services::CallSettingsObject::DoNotDisturb))
        dnd->setActive(active);
}

void CallSettingsToolbarHelper::cbReconnectionStateChanged(Ulm::Sessions::SessionManagerBase*, bool reconnecting)
{
    // Stored before the signal goes out, because QML reads sessionOffline again as soon as it is
    // notified.
    m_SessionOffline = reconnecting;
    emit sessionOfflineChanged(reconnecting);
}

void CallSettingsToolbarHelper::remoteOfficeClicked()
{
    TESSEL_ASSERT_RETURN(m_SessionManager);
    // The menu entry for this is not checkable, so the new state is derived from the setting
    // object: active becomes inactive and the other way round.
    if (Ulm::Services::CallSettingsObject* remoteOffice = object(Ulm::Services::CallSettingsObject::RemoteOffice))
        remoteOffice->setActive(!remoteOffice->getActive());
}

void CallSettingsToolbarHelper::remoteOfficeConfigureClicked()
{
    // Opens the same page and section as the Incoming Calls entry, but names the item to go to,
    // where that entry leaves the default Invalid.
    emit openCallSettings(Settings::SettingsPageType::IncomingCalls, Settings::SettingsSectionType::IncomingCalls,
                          Settings::SettingsItemTextId::RemoteOffice);
}

void CallSettingsToolbarHelper::callForwardingConfigureClicked()
{
    emit openCallSettings(Settings::SettingsPageType::IncomingCalls, Settings::SettingsSectionType::IncomingCalls,
                          Settings::SettingsItemTextId::CallForwarding);
}

// The lines come in a fixed order. With Do Not Disturb and the hidden number active the result is
// "Do Not Disturb enabled", a line break, then "Block My Caller ID enabled". With nothing active
// it is an empty string.
QString CallSettingsToolbarHelper::getCallSettingsTooltip()
{
    const QString line = tr("%1 enabled");
    QStringList lines;
    if (getDoNotDisturbActive())
        lines << line.arg(tr("Do Not Disturb"));
    // Read from the check marks in the forwarding submenu, not from the setting objects, so the
    // tooltip agrees with what the menu shows.
    if (anyCallForwardingChecked())
        lines << line.arg(tr("Call Forwarding"));
    // An active Remote Office without a number is left out.
    if (getRemoteOfficeActive() && !remoteOfficeNumberEmpty())
        lines << line.arg(tr("Remote Office"));
    if (getHideNumberActive())
        lines << line.arg(tr("Block My Caller ID"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace Utils
