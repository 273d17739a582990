/*
 * Builds the rows of two settings sections and supplies the texts shown in them. populateSection()
 * lets initSection() take the session's objects first, then creates SettingsItem rows that have
 * this handler as their provider. The text methods choose their answer by an item's text id, so a
 * row and its texts are linked by that id alone. Changes travel between a row and its stored
 * setting over signal connections made while the row is built. The flag m_Registered is shared by
 * the registration texts and the button's action, and it is verified again before those rows are
 * created.
 */
#include "ui/pc/Utils/Settings/PageContentProviders/OutgoingCallsHandler.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/RegisterCallProtocol/RegisterCallProtocolHelper.h"
#include "outside/ulm/Services/CallSettingsObject.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

#include <QKeySequence>

namespace Utils {
namespace Settings {
namespace {

using T = SettingsItemTextId;
using Service = Ulm::Services::CallSettingsObject;

constexpr int kNetworkSubSession = 2;
// The prefix tells where a number is looked up: kApplication numbers go through ApplicationKey,
// kUser numbers name user settings, and kConfig numbers are read from the Config object. Each
// number identifies an existing entry, so changing one makes the page read and write a different
// entry.
constexpr int kApplicationRegisterToCall = 75;
constexpr int kApplicationReviewBeforeDialing = 66;
constexpr int kUserHighlightCallEnabled = 59;
constexpr int kUserHighlightCallKeySequence = 60;
constexpr int kConfigHighlightCall = 125;
constexpr int kConfigHighlightCallCarrier = 413;

// The outgoing-call services answer 0 when a request went through.
bool outgoingServiceError(int code)
{
    return code != 0;
}

} // namespace

OutgoingCallsHandler::OutgoingCallsHandler(QObject* parent)
    : PageContentProvider(parent)
{
}

OutgoingCallsHandler::~OutgoingCallsHandler() = default;

// The order matters: populateHighlightCall() falls back to the first entry when no hotkey is
// stored.
QStringList OutgoingCallsHandler::hotkeyChoices()
{
    // Each element is a single int that combines modifier bits with one key code, which
    // QKeySequence takes as one chord.
    const int keys[] = {Qt::CTRL | Qt::SHIFT | Qt::Key_C, Qt::CTRL | Qt::SHIFT | Qt::Key_P,
                        Qt::CTRL | Qt::SHIFT | Qt::Key_R, Qt::CTRL | Qt::SHIFT | Qt::Key_M,
                        Qt::CTRL | Qt::SHIFT | Qt::Key_D, Qt::CTRL | Qt::ALT | Qt::Key_1,
                        Qt::CTRL | Qt::ALT | Qt::Key_6};
    QStringList choices;
    // Portable text does not depend on the platform or the language: the first key gives
    // "Ctrl+Shift+C" everywhere, so a stored choice still matches the list after a language
    // change.
    for (int key : keys)
        choices << QKeySequence(key).toString(QKeySequence::PortableText);
    return choices;
}

// Does its own work only when the page is shown: it asks for fresh server settings, verifies the
// registration and rebuilds the rows that depend on it.
void OutgoingCallsHandler::setActive(bool active)
{
    PageContentProvider::setActive(active);
    m_Active = active;
    if (!active)
        return;
    // The server's settings are fetched again each time the page is shown, while the service
    // connection is usable.
    if (m_CallSettingsHandler && m_NetworkEnabler && m_NetworkEnabler->isSessionEnabled())
        m_CallSettingsHandler->fetchAllServicesContents();
    // The entries live outside this object and can change while the page is hidden, so the
    // remembered answer is renewed here.
    if (m_Registrar)
        m_Registered = m_Registrar->verifyRegistryEntries();
    // The column is null until a RegisterCall section has been populated. Its rows are rebuilt
    // because the label and the button word their texts by m_Registered.
    if (m_RegisterColumn)
        rebuildRegisterToCallItems();
}

// Fills one section according to its type. initSection() has to run first, since
// populateSettings() depends on the handler and the enabler it stores.
void OutgoingCallsHandler::populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent)
{
    if (!section)
        return;
    // A false result covers the missing session, so the cases below use the session pointer
    // without testing it again.
    if (!initSection(section, config))
        return;
    Ulm::Sessions::SessionManagerBase* session = config.session();
    switch (section->getType()) {
    case SettingsSectionType::SupplementaryServicesAndHighlightCall:
        // Some of these calls may add no row: the two services are left out when the user does not
        // have them, and highlight to call is left out when the configuration does not offer it.
        populateSettings(Service::AutomaticCallback, T::AutomaticCallback, T::AutomaticCallbackError, section, parent);
        populateSettings(Service::HideOwnNumber, T::HideNumber, T::HideNumberError, section, parent);
        populateHighlightCall(section, config, parent);
        populateReviewBeforeDialing(section, config, parent);
        break;
    case SettingsSectionType::RegisterCall:
        // Set before the rows are built, because populateRegisterToCallItems() asks the registrar
        // which texts apply.
        m_Registrar = session->getRegisterCallProtocolHelper();
        // The column is a container: its children can be removed and created again while the
        // section keeps the same item.
        m_RegisterColumn = new SettingsItem(SettingsItemType::Column, this, T::None, parent);
        populateRegisterToCallItems();
        section->addItem(m_RegisterColumn.data());
        break;
    default:
        // Only the two section types above are built here, so a further type needs its own case.
        TESSEL_ASSERT_RETURN(false);
    }
}

// Prepares what the rows of a section share. A RegisterCall section gets a watch on its stored
// setting; the other one gets the call settings handler and the enabler that belongs to the
// session.
bool OutgoingCallsHandler::initSection(SettingsSection* section, const SettingsConfig& config)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    if (!(session && session->getCallSettingsHandler()))
        TESSEL_ASSERT_FAILED(session && session->getCallSettingsHandler(), Return);
    if (!session)
        return false;

    if (section->getType() == SettingsSectionType::RegisterCall) {
        const Ulm::Setting::ApplicationKey key(kApplicationRegisterToCall);
        // False is given both as the default of the lookup and as the fallback of the conversion,
        // so an absent entry counts as false.
        const bool stored = storedBool(
            Ulm::Setting::Settings(key.kind(), session->getUserLocalDataDb()).value(key, false, false, false), false);
        auto* registerToCallValue =
            new Ulm::Utils::SettingsValueBool(key, stored, session->getUserLocalDataDb(), this);
        ULM_CONNECT(registerToCallValue, &Ulm::Utils::SettingsValueBool::valueChanged, this,
                    &OutgoingCallsHandler::updateRegisterToCallNeededValue);
    }
    // Populating again with the same handler skips this block, so the rows already connected keep
    // their enabler.
    if (section->getType() == SettingsSectionType::SupplementaryServicesAndHighlightCall
        && session->getCallSettingsHandler() != m_CallSettingsHandler.data()) {
        ULM_CHECK(!m_NetworkEnabler);
        // An enabler belongs to the session it was made with, so the old one goes before its
        // successor is created. On the first pass the pointer is null and the delete does nothing.
        delete m_NetworkEnabler.data();
        m_NetworkEnabler = new SessionStateWatcherEnabler(session, kNetworkSubSession, this);
        m_CallSettingsHandler = session->getCallSettingsHandler();
    }
    return true;
}

// Adds one switch for a service kept on the server. The errorTextId given here must also be known
// to getErrorText() and getCallSettingsObjectForTextId(), which lead from it back to the same
// service, so a new service needs an entry in both.
void OutgoingCallsHandler::populateSettings(int type, SettingsItemTextId::Value textId,
                                            SettingsItemTextId::Value errorTextId, SettingsSection* section,
                                            QObject* parent)
{
    if (!m_CallSettingsHandler)
        return;
    // The callers pass enumerators of Service as int, and the cast turns them back.
    Service* object = m_CallSettingsHandler->getCallSettingsObject(static_cast<Service::Type>(type));
    if (!object)
        return; // the user has no such service
    auto* item = new SettingsItem(SettingsItemType::SwitchWithColumn, this, textId, parent);
    // The function passed last decides which result codes count as failures: 0 gives false, and a
    // code such as 7 gives true.
    bindService(item, object, errorTextId, outgoingServiceError);
    if (m_NetworkEnabler)
        m_NetworkEnabler->connect(item);
    section->addItem(item);
}

// Builds the switch with a help label and the hotkey drop-down below it. Both controls are
// connected to a stored value and to the shortcut controller.
void OutgoingCallsHandler::populateHighlightCall(SettingsSection* section, const SettingsConfig& config,
                                                 QObject* parent)
{
    Ulm::Configuration::Config* configuration = config.config();
    if (!configuration)
        return;
    // Either configuration value is enough: with the first false and the second true the row is
    // still offered.
    const bool offered = configuration->value(kConfigHighlightCall).toBool()
        || configuration->value(kConfigHighlightCallCarrier).toBool();
    if (!offered)
        return;
    Ulm::Sessions::SessionManagerBase* session = config.session();
    Ulm::Data::UserLocalDataDb* userData = session->getUserLocalDataDb();
    Ulm::Setting::Settings userSettings(Ulm::Setting::SettingKey::User, userData);

    auto* hlCallSwitch = new SettingsItem(SettingsItemType::SwitchWithColumn, this, T::HighlightCall, parent);
    const bool enabled =
        storedBool(userSettings.value(Ulm::Setting::UserKey(kUserHighlightCallEnabled), false, false, false), false);
    // Set before the connections below exist, so showing the stored state neither writes the
    // setting nor reaches the shortcut controller.
    hlCallSwitch->setOn(enabled);
    auto* rememberHlCallEnabledValue =
        new Ulm::Utils::SettingsValueBool(kUserHighlightCallEnabled, enabled, userData, this);
    ULM_CONNECT(rememberHlCallEnabledValue, &Ulm::Utils::SettingsValueBool::valueChanged, hlCallSwitch,
                &SettingsItem::setOn);
    // Connected ahead of the shortcut controller: Qt runs directly connected slots in the order of
    // their connection, so the new state is stored before the controller hears of the change.
    ULM_CONNECT(hlCallSwitch, &SettingsItem::onChanged, rememberHlCallEnabledValue,
                &Ulm::Utils::SettingsValueBool::setValue);
    // The core registers the global hotkey anew on every change of the switch or the key.
    ULM_CONNECT(hlCallSwitch, &SettingsItem::onChanged, session->getShortcutDialController(),
                &Ulm::Services::ShortcutDialController::shortcutKeySequenceChanged);

    hlCallSwitch->addChildItem(new SettingsItem(SettingsItemType::Label, this, T::HighlightCallHelpText, hlCallSwitch));

    // The list is a member and may be filled from an earlier call. The test keeps one copy of each
    // choice, so seven entries stay seven after a second pass.
    for (const QString& choice : hotkeyChoices())
        if (!m_HotkeyChoices.contains(choice))
            m_HotkeyChoices << choice;

    m_SetShortcutItem = new SettingsItem(SettingsItemType::DropDown, this, T::HighlightCallKeySequence, hlCallSwitch);
    auto* hlCallSeqValue = new Ulm::Utils::SettingsValueInt(kUserHighlightCallKeySequence, false, session, this);
    ULM_CONNECT(hlCallSeqValue, &Ulm::Utils::SettingsValueInt::valueChanged, m_SetShortcutItem.data(),
                &SettingsItem::setValue);
    ULM_CONNECT(m_SetShortcutItem.data(), &SettingsItem::valueChanged, hlCallSeqValue,
                &Ulm::Utils::SettingsValueInt::setValue);
    ULM_CONNECT(m_SetShortcutItem.data(), &SettingsItem::valueChanged, session->getShortcutDialController(),
                &Ulm::Services::ShortcutDialController::shortcutKeySequenceChanged);

    QString hotkey = userSettings.value(Ulm::Setting::UserKey(kUserHighlightCallKeySequence), QString(), false, false)
                         .toString();
    // With nothing stored the hotkey becomes the first choice, "Ctrl+Shift+C". On an empty list
    // value(0) would give an empty string, where an index access would not be allowed.
    if (hotkey.isEmpty())
        hotkey = m_HotkeyChoices.value(0);
    // Stores the first choice when nothing was stored; a stored key is given back as it is.
    m_SetShortcutItem->setValue(hotkey);

    hlCallSwitch->addChildItem(m_SetShortcutItem.data());
    section->addItem(hlCallSwitch);
}

// This row depends on neither the configuration nor a server service; a session is enough, as it
// provides the database for the setting.
void OutgoingCallsHandler::populateReviewBeforeDialing(SettingsSection* section, const SettingsConfig& config,
                                                       QObject* parent)
{
    Ulm::Sessions::SessionManagerBase* session = config.session();
    if (!session)
        return;
    auto* reviewSwitch = new SettingsItem(SettingsItemType::SwitchWithColumn, this, T::ReviewBeforeDialing, parent);
    // One call joins the row to its setting, with false as the default. The highlight switch makes
    // its connections by hand and has the shortcut controller to notify as well.
    bindSwitch(reviewSwitch, Ulm::Setting::ApplicationKey(kApplicationReviewBeforeDialing), false,
               session->getUserLocalDataDb());
    reviewSwitch->addChildItem(
        new SettingsItem(SettingsItemType::Label, this, T::ReviewBeforeDialingHelpText, reviewSwitch));
    section->addItem(reviewSwitch);
}

// Only appends to the column, so the column must be empty on entry; rebuildRegisterToCallItems()
// sees to that.
void OutgoingCallsHandler::populateRegisterToCallItems()
{
    if (!m_RegisterColumn)
        return;
    // Verified before the rows exist, because getDescriptionText() words both of them by this
    // flag. Without a registrar the flag keeps its last value, which is false at the start.
    if (m_Registrar)
        m_Registered = m_Registrar->verifyRegistryEntries();
    m_RegisterColumn->addChildItem(
        new SettingsItem(SettingsItemType::Label, this, T::RegisterCallHelpText, m_RegisterColumn.data()));
    // The same text id serves both states; the label switches between registering and
    // unregistering by m_Registered.
    auto* button = new SettingsItem(SettingsItemType::Button, this, T::RegisterNow, m_RegisterColumn.data());
    m_RegisterColumn->addChildItem(button);
    ULM_CONNECT(button, &SettingsItem::clicked, this, &OutgoingCallsHandler::registerToCallButtonClicked);
}

// Uses the column without a test, so callers check it first. Removal comes before filling, or the
// label and the button would appear twice.
void OutgoingCallsHandler::rebuildRegisterToCallItems()
{
    m_RegisterColumn->removeAllChildItems();
    populateRegisterToCallItems();
}

// Works as a toggle on the last verified state. The outcome is not assumed: the rebuild asks the
// registrar again, so after a failed attempt the rows show the old state.
void OutgoingCallsHandler::registerToCallButtonClicked()
{
    if (m_Registrar) {
        if (m_Registered)
            m_Registrar->Unregister();
        else
            m_Registrar->repairRegistryEntries();
    }
    // The button's own row goes with the rebuild: it is removed after this click has been handled.
    if (m_RegisterColumn) {
        QPointer<OutgoingCallsHandler> self(this);
        QMetaObject::invokeMethod(
            this,
            [self] {
                // Tested again at the time of the call, since the handler or the column may have
                // been destroyed between the click and this point.
                if (self && self->m_RegisterColumn)
                    self->rebuildRegisterToCallItems();
            },
            Qt::QueuedConnection);
    }
}

// Runs when the watched setting from initSection() changes. It renews the flag only; rows are
// rebuilt by setActive() or after a click.
void OutgoingCallsHandler::updateRegisterToCallNeededValue()
{
    if (m_Registrar)
        m_Registered = m_Registrar->verifyRegistryEntries();
}

// Leads from an error text id back to the service, the reverse of the pairing made in
// populateSection(). Other ids give null.
Service* OutgoingCallsHandler::getCallSettingsObjectForTextId(SettingsItemTextId::Value textId)
{
    TESSEL_ASSERT_RETURN_VALUE(m_CallSettingsHandler, nullptr);
    switch (textId) {
    case T::AutomaticCallbackError:
        return m_CallSettingsHandler->getCallSettingsObject(Service::AutomaticCallback);
    case T::HideNumberError:
        return m_CallSettingsHandler->getCallSettingsObject(Service::HideOwnNumber);
    default:
        return nullptr;
    }
}

QString OutgoingCallsHandler::getDescriptionText(const SettingsItem& item, bool silent)
{
    switch (item.getTextId()) {
    case T::RegisterNow:
        // The label names what a click will do, not the present state: a registered program shows
        // "Unregister", which matches the branch taken in registerToCallButtonClicked().
        return m_Registered ? tr("Unregister") : tr("Register Now");
    case T::AutomaticCallback:
        return tr("Automatic Callback");
    case T::HighlightCall:
        return tr("Highlight to Call");
    case T::HighlightCallHelpText:
        return tr("With a shortcut key, you can automatically call numbers you\u2019ve selected in text on screen. To "
                  "set the shortcut, select the preferred combination from the dropdown below \u201cset hotkey\u201d. "
                  "These will override app keyboard shortcuts, so choose key commands you are not using elsewhere.");
    case T::HighlightCallKeySequence:
        return tr("Set Hotkey");
    case T::HighlightCallServicesLinkText:
        return tr("Open system preferences");
    case T::HideNumber:
        return tr("Block My Caller ID");
    case T::RegisterCallHelpText:
        // The parentheses make arg() apply to whichever sentence was chosen. The name is inserted
        // after translation, so translators get a whole sentence with a placeholder.
        return (m_Registered ? tr("%1 is registered as a calling application.")
                             : tr("%1 is not registered as a calling application."))
            .arg(QStringLiteral("Tessel"));
    case T::ReviewBeforeDialing:
        return tr("Review before Dialing");
    case T::ReviewBeforeDialingHelpText:
        return tr("Calls started from outside applications are not dialed immediately. Instead, the dialpad "
                  "displays the number for editing.");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
        return QString();
    }
}

QString OutgoingCallsHandler::getErrorText(const SettingsItem& item, bool silent)
{
    const SettingsItemTextId::Value id = item.getErrorTextId();
    switch (id) {
    // Having no error is an ordinary state, so it returns an empty text and does not reach the
    // report in the default branch.
    case T::NoError:
        return QString();
    case T::AutomaticCallbackError:
    case T::HideNumberError:
        // The wording comes from the service object itself, so the id serves only to find that
        // object.
        return serviceErrorText(getCallSettingsObjectForTextId(id));
    case T::ErrorSettingKeySequence:
        return tr("Failed to set shortcut, please try another key combination");
    default:
        textIdAssertion(silent, Q_FUNC_INFO, id);
        return QString();
    }
}

QString OutgoingCallsHandler::getText(const SettingsItem& item, bool silent)
{
    if (item.getTextId() == T::HighlightCallKeySequence)
        return m_CurrentHotkey;
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QString();
}

// Keeps the shown hotkey in memory for getText(). The text is not compared with m_HotkeyChoices,
// so a stored key outside the list is accepted as well.
bool OutgoingCallsHandler::setText(const SettingsItem& item, const QString& text)
{
    if (item.getTextId() == T::HighlightCallKeySequence) {
        m_CurrentHotkey = text;
        return true;
    }
    textIdAssertion(false, Q_FUNC_INFO, item.getTextId());
    return false;
}

QStringList OutgoingCallsHandler::getValues(const SettingsItem& item, bool silent)
{
    if (item.getTextId() == T::HighlightCallKeySequence)
        return m_HotkeyChoices;
    textIdAssertion(silent, Q_FUNC_INFO, item.getTextId());
    return QStringList();
}

} // namespace Settings
} // namespace Utils
