// The menu side of the call-settings helper: the items follow the handler's setting objects once
// the handler has its services, and carry the texts.
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"

#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/UniqueConnect.h"

namespace Utils {
namespace {

using Object = Ulm::Services::CallSettingsObject;

// The first two keys both serve the visibility of the Outgoing Calls entry. The other four repeat
// values from the source with the constructor and must match them, since the items wired here were
// created under those keys.
constexpr int kConfigIncomingCallsDefault = 125;
constexpr int kConfigOutgoingCallsDefault = 413;
constexpr int kConfigRemoteOffice = 431;
constexpr int kConfigCallForwarding = 432;
constexpr int kConfigDoNotDisturb = 438;
constexpr int kConfigHideNumber = 439;
// Name of the dynamic property that holds the setting type on each forwarding item.
// callSettingsObjectReady() and rebuildMenuItems() find and name the items by it.
constexpr char kIdProperty[] = "id";

// One existing setting object of a listed type is enough to show the matching page entry. The
// lists do not overlap: 9 and 12 belong to outgoing calls, the rest of 1 to 12 to incoming calls.
const QList<Object::Type> kIncomingTypes{
        Object::Type(1), Object::Type(2), Object::Type(3),  Object::Type(4),  Object::Type(5),
        Object::Type(6), Object::Type(7), Object::Type(8), Object::Type(10), Object::Type(11)};
const QList<Object::Type> kOutgoingTypes{Object::Type(9), Object::Type(12)};

// Decides whether a submenu has something worth showing. A null model counts as empty.
bool hasPlainItem(const Menu::MenuModel* model)
{
    return model && !model->getItemsState(true).isEmpty;
}

// Accepts null, so callers can pass items that were never configured. Comparing first keeps
// repeated rebuilds from setting the same text again.
void setTextIfChanged(Menu::MenuItem* item, const QString& text)
{
    if (item && item->text() != text)
        item->setText(text);
}

} // namespace

// The item comes back without text and is not yet in the model: the caller adds it, and
// rebuildMenuItems() names it. The model is read for its window context and must not be null.
Menu::MenuItem* CallSettingsToolbarHelper::createItem(Menu::MenuModel* model, bool checkable)
{
    auto* item = new Menu::MenuItem(QString(), model, model->windowContext());
    item->setIsCheckable(checkable);
    // The switch is null in the reduced form. Where it exists, the item is enabled and disabled
    // together with the session.
    if (m_SessionEnabler)
        m_SessionEnabler->aggregate(item->getAggregator());
    return item;
}

// Takes the items present at the time of the call, so entries added to m_MenuModel later do not
// appear in the other menu. The target must not be m_MenuModel itself, because its count is read
// anew on each pass.
void CallSettingsToolbarHelper::addItemsToMenuModel(Menu::MenuModel* model)
{
    TESSEL_ASSERT_RETURN(model);
    for (int i = 0; i < m_MenuModel->count(); ++i)
        model->addMenuItem(m_MenuModel->getItemAt(i), -1);
}

// The setting objects outlive a services round, so their connections to the helper and to the
// top-level items are unique: a repeated servicesReady must not make one click ask the server twice.
void CallSettingsToolbarHelper::connectDoNotDisturb(Object* dnd)
{
    // The caller has already checked that both the setting object and the item exist.
    Menu::MenuItem* item = m_DoNotDisturbItem.data();
    // Two properties read the same state, so one change of the setting has to notify both.
    ULM_UNIQUE_CONNECT(dnd, &Object::activeChanged, this, &CallSettingsToolbarHelper::krwDoNotDisturbActiveChanged);
    ULM_UNIQUE_CONNECT(dnd, &Object::activeChanged, this, &CallSettingsToolbarHelper::doNotDisturbActiveChanged);
    ULM_UNIQUE_CONNECT(dnd, &Object::activeChanged, item, &Menu::MenuItem::setIsChecked);
    // A click goes to the setting, and the setting's activeChanged brings the check mark back to
    // the item. The item therefore ends up showing the state of the setting, not merely the click.
    ULM_UNIQUE_CONNECT(item, &Menu::MenuItem::triggered, dnd, &Object::setActive);
    // activeChanged reports only later changes, so the present state is copied once by hand. After
    // that the entry, hidden since construction, can be shown.
    item->setIsChecked(dnd->getActive());
    item->getAggregator()->setVisibleBySender(true, this);
}

// Wired like Do Not Disturb, with a single change signal. Here too the caller ensures that the
// setting and the item are not null.
void CallSettingsToolbarHelper::connectHideNumber(Object* hide)
{
    Menu::MenuItem* item = m_HideNumberItem.data();
    ULM_UNIQUE_CONNECT(hide, &Object::activeChanged, this, &CallSettingsToolbarHelper::hideNumberActiveChanged);
    ULM_UNIQUE_CONNECT(hide, &Object::activeChanged, item, &Menu::MenuItem::setIsChecked);
    ULM_UNIQUE_CONNECT(item, &Menu::MenuItem::triggered, hide, &Object::setActive);
    item->setIsChecked(hide->getActive());
    item->getAggregator()->setVisibleBySender(true, this);
}

// Runs on each servicesReady, and once from the constructor if the handler was ready by then. The
// top-level items are kept and only wired, while the submenu entries are created anew on each run.
void CallSettingsToolbarHelper::callSettingsHandlerReady()
{
    Ulm::Controllers::CallSettingsHandler* settingsHandler = handler();
    TESSEL_ASSERT_RETURN(settingsHandler);

    Object* dnd = settingsHandler->getCallSettingsObject(Object::DoNotDisturb);
    if (configValue(kConfigDoNotDisturb) && dnd && m_DoNotDisturbItem)
        connectDoNotDisturb(dnd);

    if (configValue(kConfigRemoteOffice)) {
        // The constructor creates this item under the same key, so a set key normally means that
        // the item exists.
        TESSEL_ASSERT_RETURN(m_RemoteOfficeItem);
        buildRemoteOfficeMenu();
    }
    if (configValue(kConfigCallForwarding)) {
        TESSEL_ASSERT_RETURN(m_CallForwardingItem);
        buildCallForwardingMenu();
    }

    Object* hide = settingsHandler->getCallSettingsObject(Object::HideOwnNumber);
    if (configValue(kConfigHideNumber) && hide && m_HideNumberItem)
        connectHideNumber(hide);

    // Each entry is shown when at least one setting of its list exists. Outgoing calls has a
    // second way in through keys 125 and 413. With only a type 9 object and neither key set,
    // incoming is hidden and outgoing shown; with key 413 set, outgoing is shown without any
    // object.
    if (m_IncomingCallsEnabled && m_IncomingCallsItem && m_OutgoingCallsItem) {
        bool incoming = false;
        for (Object::Type type : kIncomingTypes)
            incoming = incoming || settingsHandler->getCallSettingsObject(type);
        bool outgoing = configValue(kConfigIncomingCallsDefault) || configValue(kConfigOutgoingCallsDefault);
        for (Object::Type type : kOutgoingTypes)
            outgoing = outgoing || settingsHandler->getCallSettingsObject(type);
        m_IncomingCallsItem->getAggregator()->setVisibleBySender(incoming, this);
        m_OutgoingCallsItem->getAggregator()->setVisibleBySender(outgoing, this);
    }
    // Comes last because the submenu entries created above still have no text.
    rebuildMenuItems();
}

// The order toggle, separator, Configure is a contract: callSettingsObjectReady() takes the first
// entry as the toggle, and rebuildMenuItems() names the first and the last by position.
void CallSettingsToolbarHelper::buildRemoteOfficeMenu()
{
    Menu::MenuModel* subMenu = m_RemoteOfficeItem->getCreateMenuModel(true);
    if (Object* remoteOffice = object(Object::RemoteOffice)) {
        // Not checkable, because the toggle shows its state by its text, Enable or Disable. The
        // check mark sits on the parent entry.
        Menu::MenuItem* toggle = createItem(subMenu, false);
        // The setting object survives into the next run, so its connections to the helper are
        // unique. The entries are new each time, so a plain connection is enough for them.
        ULM_UNIQUE_CONNECT(remoteOffice, &Object::doneChanged, this, &CallSettingsToolbarHelper::callSettingsObjectReady);
        ULM_UNIQUE_CONNECT(remoteOffice, &Object::activeChanged, this,
                           &CallSettingsToolbarHelper::remoteOfficeActiveChanged);
        ULM_UNIQUE_CONNECT(remoteOffice, &Object::remoteOfficeNumberChanged, this,
                           &CallSettingsToolbarHelper::remoteOfficeNumberChanged);
        ULM_CONNECT(toggle, &Menu::MenuItem::triggered, this, &CallSettingsToolbarHelper::remoteOfficeClicked);
        subMenu->addMenuItem(toggle);
        subMenu->addSeparator();
        Menu::MenuItem* configure = createItem(subMenu, false);
        ULM_CONNECT(configure, &Menu::MenuItem::triggered, this,
                    &CallSettingsToolbarHelper::remoteOfficeConfigureClicked);
        subMenu->addMenuItem(configure);
        // The toggle is only of use with a number to forward to.
        toggle->getAggregator()->setEnabledBySender(!remoteOffice->getRemoteOfficeNumber().isEmpty(), this);
        m_RemoteOfficeItem->setIsChecked(remoteOffice->getActive());
    }
    // Without a Remote Office object nothing is added above, and an empty submenu hides the whole
    // entry.
    m_RemoteOfficeItem->getAggregator()->setVisibleBySender(hasPlainItem(subMenu), this);
}

void CallSettingsToolbarHelper::buildCallForwardingMenu()
{
    Menu::MenuModel* subMenu = m_CallForwardingItem->getCreateMenuModel(true);
    // Kinds without a setting object are skipped. If Always, Busy and No Answer are configured but
    // Busy has no object, the submenu gets Always, No Answer, a separator and Configure.
    for (Object::Type type : qAsConst(m_CallForwardingTypes)) {
        Object* forwarding = object(type);
        if (!forwarding)
            continue;
        Menu::MenuItem* item = createItem(subMenu, true);
        item->getAggregator()->setEnabledBySender(false, this);
        item->setProperty(kIdProperty, int(type));
        ULM_UNIQUE_CONNECT(forwarding, &Object::doneChanged, this, &CallSettingsToolbarHelper::callSettingsObjectReady);
        // A plain connection suffices although the setting object lives on, because the item at
        // the other end is new in this run.
        ULM_CONNECT(forwarding, &Object::activeChanged, item, &Menu::MenuItem::setIsChecked);
        ULM_CONNECT(item, &Menu::MenuItem::triggered, forwarding, &Object::setActive);
        // Connected before the check mark is set below, so the parent entry also follows the
        // initial state.
        ULM_CONNECT(item, &Menu::MenuItem::isCheckedChanged, this, &CallSettingsToolbarHelper::updateCallForwardingChecked);
        item->setIsChecked(forwarding->getActive());
        // A kind can be switched only when it has a number to forward to. This replaces the
        // disabled start value given above for the same sender.
        item->getAggregator()->setEnabledBySender(!forwarding->getForwardToPhoneNumber().isEmpty(), this);
        if (type == Object::ForwardAlways)
            ULM_UNIQUE_CONNECT(forwarding, &Object::activeChanged, this,
                               &CallSettingsToolbarHelper::callForwardingAlwaysActiveChanged);
        if (forwarding->getType() == Object::ForwardNoAnswer)
            ULM_UNIQUE_CONNECT(forwarding, &Object::numberOfRingsChanged, this,
                               &CallSettingsToolbarHelper::noAnswerNumberOfRingsAreInvalidChanged);
        subMenu->addMenuItem(item);
    }
    // Configure is added only when there is a kind to configure. It must remain the last entry,
    // since rebuildMenuItems() names the last one by position.
    if (hasPlainItem(subMenu)) {
        subMenu->addSeparator();
        Menu::MenuItem* configure = createItem(subMenu, false);
        ULM_CONNECT(configure, &Menu::MenuItem::triggered, this,
                    &CallSettingsToolbarHelper::callForwardingConfigureClicked);
        subMenu->addMenuItem(configure);
    }
    // Called directly as well, because no isCheckedChanged arrives when the submenu is empty or no
    // kind is active, and the parent mark still has to be right.
    updateCallForwardingChecked();
    m_CallForwardingItem->getAggregator()->setVisibleBySender(hasPlainItem(subMenu), this);
}

// Looks at the check marks of the entries. Without a forwarding item or its submenu the answer is
// false.
bool CallSettingsToolbarHelper::anyCallForwardingChecked() const
{
    Menu::MenuModel* subMenu = m_CallForwardingItem ? m_CallForwardingItem->menuModel() : nullptr;
    if (!subMenu)
        return false;
    for (int i = 0; i < subMenu->count(); ++i)
        if (subMenu->getItemAt(i)->isChecked())
            return true;
    return false;
}

void CallSettingsToolbarHelper::updateCallForwardingChecked()
{
    // The parent is checked while at least one kind is: if Busy goes off and Always stays on, the
    // mark remains.
    if (m_CallForwardingItem)
        m_CallForwardingItem->setIsChecked(anyCallForwardingChecked());
}

void CallSettingsToolbarHelper::callSettingsObjectReady()
{
    // Works only as a slot, because sender() is null on a direct call and the method then returns
    // without effect.
    auto* settingsObject = qobject_cast<Object*>(sender());
    if (!settingsObject)
        return;
    // Forwarding is recognised below as a range, so the result depends on the order of the type
    // values. Types that match neither branch are ignored.
    const int type = settingsObject->getType();
    if (type == Object::RemoteOffice) {
        Menu::MenuModel* subMenu = m_RemoteOfficeItem ? m_RemoteOfficeItem->menuModel() : nullptr;
        const bool hasItems = subMenu && subMenu->count() > 0;
        TESSEL_ASSERT_RETURN(hasItems);
        Menu::MenuItem* first = subMenu->getItemAt(0);
        setTextIfChanged(first, settingsObject->getActive() ? tr("Disable") : tr("Enable"));
        // The number may have changed along with the state, so the enabled state is worked out
        // again.
        first->getAggregator()->setEnabledBySender(!settingsObject->getRemoteOfficeNumber().isEmpty(), this);
        m_RemoteOfficeItem->setIsChecked(getRemoteOfficeActive());
    } else if (type >= Object::ForwardAlways && type <= Object::ForwardNoAnswer) {
        if (!m_CallForwardingItem)
            return;
        Menu::MenuModel* subMenu = m_CallForwardingItem->getCreateMenuModel();
        for (int i = 0; i < subMenu->count(); ++i) {
            Menu::MenuItem* item = subMenu->getItemAt(i);
            const QVariant id = item->property(kIdProperty);
            // The separator and Configure carry no id. Validity is tested first because an invalid
            // QVariant converts to 0 and could pass for a type.
            if (!id.isValid() || id.toInt() != type)
                continue;
            item->setIsChecked(settingsObject->getActive());
            item->getAggregator()->setEnabledBySender(!settingsObject->getForwardToPhoneNumber().isEmpty(), this);
            // The constructor lists each kind at most once, so the first match is the only one.
            break;
        }
        updateCallForwardingChecked();
    }
}

// Finds submenu entries by position or by id, since the helper keeps no pointers to them. It can
// be repeated at any time, and entries that were not configured are passed over as null.
void CallSettingsToolbarHelper::rebuildMenuItems()
{
    setTextIfChanged(m_DoNotDisturbItem, tr("Do Not Disturb"));
    if (m_RemoteOfficeItem) {
        setTextIfChanged(m_RemoteOfficeItem, tr("Remote Office"));
        Menu::MenuModel* subMenu = m_RemoteOfficeItem->getCreateMenuModel();
        // With toggle, separator and Configure the count is 3, so positions 0 and 2 get texts. An
        // empty submenu is left alone.
        if (subMenu->count() > 0) {
            setTextIfChanged(subMenu->getItemAt(0), getRemoteOfficeActive() ? tr("Disable") : tr("Enable"));
            setTextIfChanged(subMenu->getItemAt(subMenu->count() - 1), tr("Configure"));
        }
    }
    if (m_CallForwardingItem) {
        setTextIfChanged(m_CallForwardingItem, tr("Call Forwarding"));
        Menu::MenuModel* subMenu = m_CallForwardingItem->getCreateMenuModel();
        // The last entry is Configure and is named after the loop. With Always, Busy, separator
        // and Configure, last is 3 and the loop covers 0 to 2. An empty submenu gives -1, which
        // skips both the loop and the final text.
        const int last = subMenu->count() - 1;
        for (int i = 0; i < last; ++i) {
            Menu::MenuItem* item = subMenu->getItemAt(i);
            QString text;
            switch (item->property(kIdProperty).toInt()) {
            case Object::ForwardAlways:
                text = tr("Call Forward Always");
                break;
            case Object::ForwardBusy:
                text = tr("Call Forward Busy");
                break;
            case Object::ForwardNotReachable:
                text = tr("Call Forward Not Reachable");
                break;
            case Object::ForwardNoAnswer:
                text = tr("Call Forward No Answer");
                break;
            default:
                break;
            }
            // A separator has no id and so no text, and is left as it is. Another entry without a
            // known type is removed. deleteLater() waits for the event loop, so the positions hold
            // while this loop runs.
            if (!text.isEmpty())
                setTextIfChanged(item, text);
            else if (!item->isSeparator())
                item->deleteLater();
        }
        if (last >= 0)
            setTextIfChanged(subMenu->getItemAt(last), tr("Configure"));
    }
    setTextIfChanged(m_HideNumberItem, tr("Block My Caller ID"));
    setTextIfChanged(m_IncomingCallsItem, tr("Incoming Calls"));
    setTextIfChanged(m_OutgoingCallsItem, tr("Outgoing Calls"));
}

} // namespace Utils
