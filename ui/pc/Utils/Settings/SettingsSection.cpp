/*
 * Holds the rows of one settings section, gives QML a read-only view of them, supplies the
 * translated header and directs the focus to a requested row. The rows are kept in two parallel
 * lists that have to change together: one typed, one of plain QObject pointers for recognising a
 * row during its destruction. Adding a row also connects its destroyed signal, so a deleted row
 * drops out of both lists and the views are told through itemsChanged. Activation runs through the
 * activated signal, which serves the views and, when a text id matches, the row found for it.
 */
#include "ui/pc/Utils/Settings/SettingsSection.h"

#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"

#include <QEvent>
#include <QTimer>

namespace Utils {
namespace Settings {

SettingsSection::SettingsSection(SettingsSectionType::Value type, QObject* parent)
    : QObject(parent)
    , CTraceClassScope("AppLogger", QStringLiteral("SettingsSection"))
    , m_Type(type)
{
    Utils::LanguageChangeHelper::Subscribe(this);
}

SettingsSection::~SettingsSection()
{
    // The rows die with the section's QObject part, after this one: they must not call back.
    for (SettingsItem* item : qAsConst(m_Items))
        disconnect(item, nullptr, this, nullptr);
}

QQmlListProperty<SettingsItem> SettingsSection::itemsProperty()
{
    // Only the count and element functions are given, so QML can read the rows but cannot append
    // to or clear the list. The section itself travels as the list's object, which is why both
    // lambdas can cast it back.
    return QQmlListProperty<SettingsItem>(
        this, nullptr,
        [](QQmlListProperty<SettingsItem>* list) { return static_cast<SettingsSection*>(list->object)->m_Items.size(); },
        [](QQmlListProperty<SettingsItem>* list, int index) -> SettingsItem* {
            const auto& items = static_cast<SettingsSection*>(list->object)->m_Items;
            // An index outside the list gives null instead of an assertion in QList::at: with
            // three rows, 0 to 2 return a row, and -1 or 3 return null.
            return index >= 0 && index < items.size() ? items.at(index) : nullptr;
        });
}

QString SettingsSection::getHeader() const
{
    // There is no default case, so compilers that check switches over enumerations can point out a
    // newly added type without a header. The texts are looked up on each call, and so follow the
    // translators installed at that moment.
    switch (m_Type) {
    case SettingsSectionType::Language:
        return tr("Language");
    case SettingsSectionType::Login:
        return tr("Login");
    case SettingsSectionType::UserProfile:
        return QString();
    case SettingsSectionType::CallingWindow:
        return QString();
    case SettingsSectionType::Notifications:
        return tr("Notifications");
    case SettingsSectionType::SpaceNotifications:
        return tr("Space Notifications");
    case SettingsSectionType::Appearance:
        return tr("Appearance");
    case SettingsSectionType::DeviceID:
        return tr("Device ID");
    case SettingsSectionType::Accessibility:
        return tr("Accessibility");
    case SettingsSectionType::SystemPreferences:
        return QString();
    case SettingsSectionType::DownloadLocation:
        return QString();
    // Types that break out of the switch, here and below, end at the check after it together with
    // Invalid. That sets them apart from the types returning an empty string, for which having no
    // title is an expected result.
    case SettingsSectionType::ImportGoogleContacts:
        break;
    case SettingsSectionType::ImportOutlookContacts:
        break;
    case SettingsSectionType::SoftwareUpdate:
        return tr("Software Update");
    case SettingsSectionType::Audio:
        return tr("Audio");
    case SettingsSectionType::Video:
        return tr("Video");
    case SettingsSectionType::TestCall:
        return tr("Test Call");
    case SettingsSectionType::IncomingCalls:
        return QString();
    case SettingsSectionType::IncomingCallFeatures:
        return tr("Incoming call features");
    case SettingsSectionType::IncomingCallDoNotDisturb:
        return tr("Do not disturb");
    case SettingsSectionType::IncomingCallAnonymousCallRejection:
        return tr("Anonymous call rejection");
    case SettingsSectionType::IncomingCallForwarding:
        return tr("Call forwarding");
    case SettingsSectionType::IncomingCallForwardingKorvel:
        return tr("Call forwarding");
    case SettingsSectionType::IncomingCallRespondMessages:
        return tr("Respond with message");
    case SettingsSectionType::IncomingVoicemailSettingsKorvel:
        return tr("Voicemail");
    case SettingsSectionType::OutgoingCalls:
        return QString();
    case SettingsSectionType::SupplementaryServicesAndHighlightCall:
        return QString();
    case SettingsSectionType::RegisterCall:
        return tr("Register to Call");
    case SettingsSectionType::Voicemail:
        return QString();
    case SettingsSectionType::Hub:
        // The views put the hub's name in place of this marker.
        return QStringLiteral("getHubTranslation");
    case SettingsSectionType::Rallin:
        return tr("Rallin");
    case SettingsSectionType::PresenceRules:
        break;
    case SettingsSectionType::Queues:
        return tr("Queues");
    case SettingsSectionType::MeetingMethod:
        return tr("Start meeting in:");
    case SettingsSectionType::PluginIntegrationSettings:
        return tr("Add-in Settings");
    case SettingsSectionType::ExtensionSettings:
        return tr("Integration Settings");
    case SettingsSectionType::ManageExtensions:
        return tr("Manage Integrations");
    case SettingsSectionType::Troubleshoot:
        return tr("Troubleshooting");
    case SettingsSectionType::Proxy:
        return tr("Proxy");
    case SettingsSectionType::Credentials:
        return tr("Credentials");
    case SettingsSectionType::Cookies:
        return tr("Cookies");
    case SettingsSectionType::DeviceLists:
        return tr("De-Activate Devices");
    case SettingsSectionType::E911AddressUpdate:
        return QString();
    case SettingsSectionType::SendLog:
        return tr("Send feedback to Korvel");
    case SettingsSectionType::TundraSettings:
        return tr("Debug Settings");
    case SettingsSectionType::AMRNB:
        return tr("AMR-NB");
    case SettingsSectionType::AMRWB:
        return tr("AMR-WB");
    case SettingsSectionType::AddConferenceAccount:
        break;
    case SettingsSectionType::AddCloudContacts:
        return tr("Add contact from cloud accounts");
    case SettingsSectionType::AddLocalContacts:
        return tr("Import contact");
    case SettingsSectionType::Invalid:
        break;
    }
    ULM_CHECK(false);
    return QString();
}

void SettingsSection::addItem(SettingsItem* item)
{
    TESSEL_ASSERT_RETURN(!m_Items.contains(item));
    // Both lists grow in the same step, so that index i stands for the same row in each.
    // removeItemFromList() finds the index in one list and uses it on the other.
    m_Items.append(item);
    m_ItemObjects.append(item);
    // The lists hold raw pointers and adding a row does not reparent it, so this connection is
    // what keeps a row deleted elsewhere from staying behind as a dangling pointer.
    ULM_CONNECT(item, &QObject::destroyed, this, &SettingsSection::removeItemFromList);
    emit itemsChanged();
}

void SettingsSection::removeItemFromList(QObject* item)
{
    // The row is half destroyed: it is found by its QObject address, kept when it was added.
    for (int i = m_ItemObjects.size() - 1; i >= 0; --i) {
        // Going from the end means a removal does not shift the indexes still to be visited. With
        // rows A, B, C and B destroyed, index 2 does not match, index 1 leaves both lists, and
        // index 0 is still A.
        if (m_ItemObjects.at(i) == item) {
            m_ItemObjects.removeAt(i);
            m_Items.removeAt(i);
        }
    }
    emit itemsChanged();
}

void SettingsSection::setVisible(bool visible)
{
    // Setting the current value again emits nothing, which also stops a binding that writes the
    // property back from looping.
    if (m_Visible == visible)
        return;
    m_Visible = visible;
    emit visibleChanged(visible);
}

void SettingsSection::activate(SettingsItemTextId::Value textId)
{
    // The timer fires from the event loop, never from within this call, so a connection made
    // further down is in place before the signal goes out. With the section as context object, the
    // signal is dropped if the section is destroyed first.
    QTimer::singleShot(10, this, &SettingsSection::activated);
    // With neither of these ids is there a row to look for; the section alone is activated.
    if (textId == SettingsItemTextId::Invalid || textId == SettingsItemTextId::None)
        return;
    // Each row is tested before its nested rows, and those before the next row; the first match
    // ends the search. For rows A (with A1, A2) and B the order is A, A1, A2, B.
    for (SettingsItem* item : qAsConst(m_Items)) {
        if (item->getTextId() == textId) {
            // The queued connection runs the row's activate() in a later pass of the event loop,
            // after directly connected receivers of activated have finished.
            ULM_CONNECT(this, &SettingsSection::activated, item, &SettingsItem::activate, Qt::QueuedConnection);
            return;
        }
        if (activateChildItem(item, textId))
            return;
    }
}

// Searches only below the given row; the row itself is not tested here, as activate() has done
// that already. The nesting has to be free of cycles for the loop to end when nothing matches.
bool SettingsSection::activateChildItem(SettingsItem* item, SettingsItemTextId::Value textId)
{
    // Depth first, without recursion: the rows still to visit, next one last.
    QList<SettingsItem*> pending;
    const QList<SettingsItem*> children = item->childItems();
    // Children go in reversed because takeLast() takes from the end. For children X (with X1) and
    // Y, pending starts as Y, X; X is taken, X1 is added behind Y, and the visits run X, X1, Y.
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        pending.append(*it);
    while (!pending.isEmpty()) {
        SettingsItem* child = pending.takeLast();
        if (child->getTextId() == textId) {
            ULM_CONNECT(this, &SettingsSection::activated, child, &SettingsItem::activate, Qt::QueuedConnection);
            return true;
        }
        const QList<SettingsItem*> grandChildren = child->childItems();
        for (auto it = grandChildren.crbegin(); it != grandChildren.crend(); ++it)
            pending.append(*it);
    }
    // Lets activate() carry on with its next row.
    return false;
}

bool SettingsSection::event(QEvent* event)
{
    // The header is computed on demand, so QML would keep showing the old language without this
    // signal. The event is still passed on to QObject afterwards.
    if (event->type() == QEvent::LanguageChange)
        emit headerChanged(getHeader());
    return QObject::event(event);
}

} // namespace Settings
} // namespace Utils
