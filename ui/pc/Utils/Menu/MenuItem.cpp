#include "ui/pc/Utils/Menu/MenuItem.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

namespace Utils {
namespace Menu {

MenuItem::MenuItem(const QString& text, QObject* parent, qint64 windowContext)
    : QObject(parent)
    , m_Text(text)
    , m_WindowContext(static_cast<quint32>(windowContext))
    , m_VisibilityContext(static_cast<quint32>(windowContext))
{
    ULM_CONNECT(this, &MenuItem::deferredTrigger, this, &MenuItem::trigger, Qt::QueuedConnection);
}

void MenuItem::setText(const QString& text)
{
    if (m_Text == text)
        return;
    m_Text = text;
    emit textChanged();
}

void MenuItem::setIconSource(const QString& source)
{
    if (m_IconSource == source)
        return;
    m_IconSource = source;
    emit iconSourceChanged();
}

void MenuItem::setIsEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    emit isEnabledChanged();
}

void MenuItem::setIsVisible(bool visible)
{
    if (m_Visible == visible)
        return;
    m_Visible = visible;
    emit isVisibleChanged();
}

void MenuItem::setIsCheckable(bool checkable)
{
    if (m_Checkable == checkable)
        return;
    m_Checkable = checkable;
    emit isCheckableChanged();
}

void MenuItem::setIsChecked(bool checked)
{
    if (m_Checked == checked)
        return;
    m_Checked = checked;
    emit isCheckedChanged();
}

void MenuItem::setShortcut(const QString& shortcut)
{
    if (m_Shortcut == shortcut)
        return;
    m_Shortcut = shortcut;
    emit shortcutChanged();
}

void MenuItem::setItemType(ItemType::Value type)
{
    if (m_ItemType == type)
        return;
    m_ItemType = type;
    emit itemTypeChanged(type);
}

QObject* MenuItem::menuModelObject() const
{
    return m_MenuModel.data();
}

void MenuItem::setMenuModel(MenuModel* model)
{
    if (m_MenuModel == model)
        return;
    m_MenuModel = model;
    emit menuModelChanged();
}

void MenuItem::setVisibilityContext(quint32 context)
{
    if (m_VisibilityContext == context)
        return;
    m_VisibilityContext = context;
    emit visibilityContextChanged();
}

void MenuItem::trigger()
{
    if (m_Enabled)
        emit triggered();
}

} // namespace Menu
} // namespace Utils
