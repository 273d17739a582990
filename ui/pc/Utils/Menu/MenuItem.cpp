/*
 * Holds the state of one menu entry and announces each change of it by signal. Enabled and visible
 * arrive from the item's enabler, while text, icon, shortcut and check state are set directly. The
 * kind of entry is not stored but derived from the sub-menu flag, the separator flag and the
 * layout type, so code that changes one of these notes the kind beforehand and passes it to
 * notifyTypeChange. Attaching a sub-menu also lets its voter act on the item's enabler, to a
 * degree set by the item's appearance.
 */
#include "ui/pc/Utils/Menu/MenuItem.h"

#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"

namespace Utils {
namespace Menu {

MenuItem::MenuItem(const QString& text, QObject* parent, MenuBar::WindowContext::Value windowContext)
    : QObject(parent)
    , m_WindowContext(windowContext)
    , m_Text(text)
{
    // The item is neither an action nor a menu: the enabler drives nothing by itself.
    m_Aggregator = new AggregationEnabler(this);
    ULM_CONNECT(m_Aggregator, &AggregationEnabler::visible, this, &MenuItem::setIsVisible);
    ULM_CONNECT(m_Aggregator, &AggregationEnabler::enabled, this, &MenuItem::setIsEnabled);
    // Queued, so trigger() runs only after control is back in the event loop; if the item is
    // deleted before that, Qt discards the pending call.
    ULM_CONNECT(this, &MenuItem::deferredTrigger, this, &MenuItem::trigger, Qt::QueuedConnection);
}

MenuItem::~MenuItem()
{
    // Models drop the item and stores forget it while it is still whole.
    emit aboutToBeDestroyed();
    // The enabler's signals must not reach the setters once the item's members start to go.
    disconnect(m_Aggregator, nullptr, this, nullptr);
}

MenuItem* MenuItem::fromLayoutItem(const MenuBarLayout::Item& item, MenuModel* model)
{
    static const QList<MenuBar::ItemType::Value> unallowedTypes{MenuBar::ItemType::EActionGroup,
                                                                MenuBar::ItemType::ELayout, MenuBar::ItemType::EInvalid};
    TESSEL_ASSERT_RETURN_VALUE(!unallowedTypes.contains(item.getType()), nullptr);
    auto* menuItem = new MenuItem(QString(), model,
                                  model ? model->windowContext() : MenuBar::WindowContext::EAllContexts);
    menuItem->m_Type = item.getType();
    menuItem->m_ItemId = static_cast<uint>(item.getId());
    menuItem->m_VisibilityContext = item.getVisibilityContext();
    menuItem->m_Context = item.getContext();
    menuItem->setShortcut(KeyboardShortcuts::getShortcut(item.getShortcut()));
    menuItem->setIsSeparator(item.getType() == MenuBar::ItemType::ESeparator);
    // The appearance must be settled before setMenuModel below, which reads it to decide what the
    // sub-menu may vote on: nothing for EUntouched, enabled alone for EEnabled, enabled and
    // visible for EVisible. The range test relies on the order of the MenuId values.
    const int id = item.getId();
    if (id >= MenuBar::MenuId::EFileOrAppName && id <= MenuBar::MenuId::EContact)
        menuItem->m_Appearance = Appearance::EUntouched;
    else if (id == MenuBar::MenuId::EGroups || id == MenuBar::MenuId::ESharing || id == MenuBar::MenuId::EAddToGroup
             || id == MenuBar::MenuId::ERemoveFromGroup)
        menuItem->m_Appearance = Appearance::EEnabled;
    else
        menuItem->m_Appearance = Appearance::EVisible;
    if (item.getType() == MenuBar::ItemType::EMenu && !menuItem->menuModel())
        menuItem->setMenuModel(new MenuModel(menuItem, menuItem->windowContext()));
    else if (item.getType() == MenuBar::ItemType::EText)
        menuItem->m_Aggregator->setEnabledBySender(false, menuItem);
    return menuItem;
}

// The order of the tests is the precedence: a sub-menu wins over a separator, and a separator over
// a label. The flag is tested instead of the pointer because setMenuModel switches the flag first.
int MenuItem::itemType() const
{
    if (m_HasMenuModel)
        return ItemType::EMenu;
    if (m_IsSeparator)
        return ItemType::ESeparator;
    if (m_Type == MenuBar::ItemType::EText)
        return ItemType::ELabel;
    return ItemType::EPlain;
}

QKeySequence MenuItem::getShortcut(bool ownShortcut) const
{
    static const QKeySequence none;
    if (!ownShortcut && itemType() == ItemType::EMenu)
        return none;
    return m_Shortcut;
}

QString MenuItem::shortcutText() const
{
    // Portable text does not depend on the user's language, for example "Ctrl+S".
    return getShortcut().toString(QKeySequence::PortableText);
}

void MenuItem::notifyTypeChange(int typeBefore)
{
    const int typeNow = itemType();
    if (typeNow == typeBefore)
        return;
    emit itemTypeChanged(typeNow);
    // The effective shortcut depends on the kind, so a stored one is announced again. A plain item
    // with Ctrl+N that gains a sub-menu reports an empty sequence, and reports Ctrl+N again when
    // the sub-menu goes.
    if (!m_Shortcut.isEmpty()) {
        emit shortcutChanged(getShortcut());
        emit shortcutTextChanged(shortcutText());
    }
}

// The separator flag is separate from the layout type: passing ESeparator here does not make
// itemType() report a separator, which takes setIsSeparator as well.
void MenuItem::setLayoutItem(MenuBar::ItemType::Value type, uint itemId)
{
    const int typeBefore = itemType();
    m_Type = type;
    m_ItemId = itemId;
    notifyTypeChange(typeBefore);
}

void MenuItem::setText(const QString& text)
{
    // An equal value is dropped without a signal, here and in the other setters, so a two-way
    // binding that writes back what it received comes to rest.
    if (m_Text == text)
        return;
    m_Text = text;
    emit textChanged(m_Text);
}

void MenuItem::setIconSource(const QString& iconSource)
{
    if (m_IconSource == iconSource)
        return;
    m_IconSource = iconSource;
    emit iconSourceChanged(m_IconSource);
}

void MenuItem::setIsSeparator(bool isSeparator)
{
    if (m_IsSeparator == isSeparator)
        return;
    const int typeBefore = itemType();
    m_IsSeparator = isSeparator;
    emit isSeparatorChanged(m_IsSeparator);
    // On an item with a sub-menu the kind stays EMenu, so only isSeparatorChanged is sent.
    notifyTypeChange(typeBefore);
}

void MenuItem::setIsCheckable(bool isCheckable)
{
    if (m_IsCheckable == isCheckable)
        return;
    m_IsCheckable = isCheckable;
    emit isCheckableChanged(m_IsCheckable);
}

void MenuItem::setIsChecked(bool isChecked)
{
    if (m_IsChecked == isChecked)
        return;
    m_IsChecked = isChecked;
    emit isCheckedChanged(m_IsChecked);
}

void MenuItem::setIsEnabled(bool isEnabled)
{
    if (m_IsEnabled == isEnabled)
        return;
    m_IsEnabled = isEnabled;
    emit isEnabledChanged(m_IsEnabled);
}

void MenuItem::setIsVisible(bool isVisible)
{
    if (m_IsVisible == isVisible)
        return;
    m_IsVisible = isVisible;
    emit isVisibleChanged(m_IsVisible);
}

void MenuItem::setShortcut(const QKeySequence& sequence)
{
    if (m_Shortcut == sequence)
        return;
    m_Shortcut = sequence;
    // Labels, separators and sub-menus keep a shortcut silently: they show none.
    if (itemType() == ItemType::EPlain) {
        emit shortcutChanged(getShortcut());
        emit shortcutTextChanged(shortcutText());
    }
}

void MenuItem::trigger()
{
    // The check state flips before triggered goes out, so receivers get the new state: an
    // unchecked checkable item sends triggered(true). An item that is not checkable passes its
    // state on unchanged.
    if (m_IsCheckable) {
        m_IsChecked = !m_IsChecked;
        emit isCheckedChanged(m_IsChecked);
    }
    emit triggered(m_IsChecked);
}

MenuModel* MenuItem::getCreateMenuModel(bool force)
{
    if (!m_MenuModel || force)
        setMenuModel(new MenuModel(this, m_WindowContext));
    return m_MenuModel;
}

void MenuItem::setMenuModel(MenuModel* model)
{
    if (model == m_MenuModel)
        return;
    // The kind changes first: during itemTypeChanged and menuModelAboutToChange, itemType()
    // already gives the new kind while menuModel() still returns the old model. Swapping one model
    // for another leaves the kind alone and skips this step.
    if (m_HasMenuModel != (model != nullptr)) {
        const int typeBefore = itemType();
        m_HasMenuModel = model != nullptr;
        notifyTypeChange(typeBefore);
    }
    MenuModel* old = m_MenuModel;
    emit menuModelAboutToChange(old, model);
    if (old) {
        disconnect(old, &QObject::destroyed, this, &MenuItem::onMenuModelDestroyed);
        // The old sub-menu loses its say over this item. It is deleted only if the item is its
        // parent, and then from the event loop, so receivers of the signal above can still finish
        // with it.
        old->getVoter()->removeAggregator(m_Aggregator);
        if (old->parent() == this)
            old->deleteLater();
    }
    m_MenuModel = model;
    if (m_MenuModel) {
        // A sub-menu deleted by its owner leaves the item a plain entry, not a dangling one.
        ULM_CONNECT(m_MenuModel, &QObject::destroyed, this, &MenuItem::onMenuModelDestroyed);
        AggregationEnabler* ae = m_Aggregator;
        if (ULM_CHECK(ae)) {
            // The appearance is read only at this point; changing it later does not alter the vote
            // of a model already attached.
            VoteInstructions instructions;
            instructions.enabled = m_Appearance != Appearance::EUntouched;
            instructions.visible = m_Appearance == Appearance::EVisible;
            m_MenuModel->getVoter()->addAggregator(ae, instructions);
        }
    }
    emit menuModelChanged(m_MenuModel);
}

void MenuItem::onMenuModelDestroyed(QObject* model)
{
    // By now only the QObject part of the model is left, so its address is compared and nothing is
    // called on it, its voter included. menuModelAboutToChange is not sent on this path.
    if (model != m_MenuModel)
        return;
    const int typeBefore = itemType();
    m_MenuModel = nullptr;
    m_HasMenuModel = false;
    notifyTypeChange(typeBefore);
    emit menuModelChanged(nullptr);
}

AggregationVoter* MenuItem::getCreateVoter(QObject* context)
{
    TESSEL_ASSERT_RETURN_VALUE(context, nullptr);
    if (AggregationVoter* voter = m_Voters.value(context))
        return voter;
    auto* voter = new AggregationVoter(m_Aggregator);
    // Such a voter speaks on both states whatever the appearance, unlike the voter of a sub-menu.
    VoteInstructions both;
    both.enabled = true;
    both.visible = true;
    voter->addAggregator(m_Aggregator, both);
    m_Voters.insert(context, voter);
    return voter;
}

} // namespace Menu
} // namespace Utils
