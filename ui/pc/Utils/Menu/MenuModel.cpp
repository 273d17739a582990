#include "ui/pc/Utils/Menu/MenuModel.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Menu/MenuItem.h"

#include <QAction>
#include <QMenu>

namespace Utils {
namespace Menu {

MenuModel::MenuModel(QObject* parent, qint64 windowContext)
    : QAbstractListModel(parent)
    , m_WindowContext(windowContext)
{
}

MenuItem* MenuModel::addMenuItem(MenuItem* item, int row)
{
    if (row < 0 || row > m_Items.size())
        row = m_Items.size();
    beginInsertRows(QModelIndex(), row, row);
    m_Items.insert(row, item);
    endInsertRows();
    emit countChanged(m_Items.size());
    return item;
}

void MenuModel::removeMenuItem(int row)
{
    if (row < 0 || row >= m_Items.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_Items.removeAt(row);
    endRemoveRows();
    emit countChanged(m_Items.size());
}

void MenuModel::clear()
{
    beginResetModel();
    m_Items.clear();
    endResetModel();
    emit countChanged(0);
}

QObject* MenuModel::getItemAt(int index) const
{
    return itemAt(index);
}

MenuItem* MenuModel::itemAt(int index) const
{
    if (index < 0 || index >= m_Items.size())
        return nullptr;
    return m_Items.at(index).data();
}

MenuModel::ItemsState MenuModel::getItemsState(bool stopAtFirst) const
{
    ItemsState state;
    for (const QPointer<MenuItem>& item : m_Items) {
        if (!item)
            continue;
        const bool plain = item->itemType() != ItemType::ESeparator && item->itemType() != ItemType::ELabel;
        if (!plain)
            state.someSeparatorOrLabel = true;
        if (item->isVisible()) {
            state.someVisible = true;
            if (item->isEnabled())
                state.someVisibleAndEnabled = true;
        }
        if (plain) {
            state.noPlainItem = false;
            if (stopAtFirst)
                break;
        }
    }
    return state;
}

MenuModel* MenuModel::createModelFromQMenu(const QMenu* menu, QObject* parent)
{
    TESSEL_ASSERT_RETURN_VALUE(menu, nullptr);
    auto* model = new MenuModel(parent);
    for (QAction* action : menu->actions()) {
        auto* item = new MenuItem(action->text(), model);
        if (action->isSeparator())
            item->setItemType(ItemType::ESeparator);
        item->setIsEnabled(action->isEnabled());
        item->setIsVisible(action->isVisible());
        item->setIsCheckable(action->isCheckable());
        item->setIsChecked(action->isChecked());
        item->setShortcut(action->shortcut().toString(QKeySequence::NativeText));
        ULM_CONNECT(item, &MenuItem::triggered, action, &QAction::trigger);
        model->addMenuItem(item);
    }
    return model;
}

int MenuModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Items.size();
}

QVariant MenuModel::data(const QModelIndex& index, int role) const
{
    if (role != MenuItemRole || !index.isValid())
        return QVariant();
    return QVariant::fromValue<QObject*>(itemAt(index.row()));
}

QHash<int, QByteArray> MenuModel::roleNames() const
{
    return {{MenuItemRole, "menuItem"}};
}

} // namespace Menu
} // namespace Utils
