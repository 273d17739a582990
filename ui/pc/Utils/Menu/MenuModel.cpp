/*
 * Holds a flat list of menu entries and derives the voter's state and the visibility of separators
 * from it. Adding, removing and clearing emit countChanged, which leads back into onCheckItems and
 * renews the votes at once; a visibility change of an entry goes there too. Separators are
 * evaluated later, through a timer that further changes restart. Triggers run upwards: an entry or
 * a connected sub-model reports here, and triggered carries the entry that was hit.
 */
#include "ui/pc/Utils/Menu/MenuModel.h"

#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/UniqueConnect.h"

#include <QTimer>

namespace Utils {
namespace Menu {

namespace {
const int kSeparatorUpdateDelayMs = 5;
}

MenuModel::MenuModel(QObject* parent, MenuBar::WindowContext::Value windowContext)
    : QAbstractListModel(parent)
    , m_WindowContext(windowContext)
{
    // QML calls getItemAt and receives triggered(item) before any type registration may have run.
    static const int pointerTypes[] = {qRegisterMetaType<Utils::Menu::MenuItem*>("Utils::Menu::MenuItem*"),
                                       qRegisterMetaType<Utils::Menu::MenuModel*>("Utils::Menu::MenuModel*")};
    Q_UNUSED(pointerTypes);
    m_Voter = new AggregationVoter(this);
    m_DelayedSeparatorUpdateTimer = new QTimer(this);
    ULM_CONNECT(this, &MenuModel::countChanged, this, &MenuModel::onCheckItems);
    // An empty model votes the entry that opens it disabled and hidden.
    onCheckItems(false);
    ULM_CONNECT(m_DelayedSeparatorUpdateTimer, &QTimer::timeout, this, &MenuModel::updateSeparatorVisibility);
    // Starting a running QTimer restarts it, so a burst of insertions leads to one pass over the
    // separators after the last of them.
    m_DelayedSeparatorUpdateTimer->setSingleShot(true);
    m_DelayedSeparatorUpdateTimer->setInterval(kSeparatorUpdateDelayMs);
}

MenuModel::~MenuModel()
{
    // The entries this model owns are deleted after its own part has gone, and while they go they
    // still tell of changes (a sub-menu that goes takes its votes from other entries): nothing of
    // that may reach this model any more.
    for (MenuItem* item : qAsConst(m_Items)) {
        disconnect(item, nullptr, this, nullptr);
        if (MenuModel* subMenu = item->menuModel())
            disconnect(subMenu, nullptr, this, nullptr);
    }
}

MenuItem* MenuModel::getItemAt(int index) const
{
    if (index < 0 || index >= m_Items.size())
        return nullptr;
    return m_Items.at(index);
}

MenuItem* MenuModel::createMenuItem(const QString& text)
{
    return new MenuItem(text, this, m_WindowContext);
}

MenuItem* MenuModel::addMenuItem(MenuItem* item, int row)
{
    TESSEL_ASSERT_RETURN_VALUE(item, nullptr);
    if (row < 0 || row > m_Items.size())
        row = m_Items.size();

    ULM_UNIQUE_CONNECT(item, &MenuItem::aboutToBeDestroyed, this, &MenuModel::onMenuItemDestroyed);
    // A separator must be marked as such before it gets here. updateSeparatorVisibility itself
    // votes on separators, so listening to their visibility would start the timer again from its
    // own result.
    if (!item->isSeparator()) {
        if (item->menuModel())
            connectMenuModel(item->menuModel());
        ULM_UNIQUE_CONNECT(item, &MenuItem::triggered, this, &MenuModel::onMenuItemTriggered);
        ULM_UNIQUE_CONNECT(item, &MenuItem::isVisibleChanged, this, &MenuModel::onItemVisibleChanged);
        ULM_UNIQUE_CONNECT(item, &MenuItem::isEnabledChanged, this, &MenuModel::onCheckItems);
    }

    beginInsertRows(QModelIndex(), row, row);
    m_Items.insert(row, item);
    endInsertRows();
    emit countChanged(m_Items.size());
    m_DelayedSeparatorUpdateTimer->start();
    return item;
}

MenuItem* MenuModel::addSeparator()
{
    MenuItem* item = createMenuItem(QString());
    item->setIsSeparator(true);
    return addMenuItem(item);
}

void MenuModel::release(MenuItem* item, bool disconnecting)
{
    // Cutting the connections first keeps the later destruction from reaching onMenuItemDestroyed.
    // deleteLater lets an entry be removed while one of its own signals is still being delivered.
    if (disconnecting)
        disconnect(item, nullptr, this, nullptr);
    if (item->parent() == this)
        item->deleteLater();
}

void MenuModel::removeRow(int row, bool disconnecting)
{
    beginRemoveRows(QModelIndex(), row, row);
    // The same entry can stand in several rows. While another row still holds it, its connections
    // and the object itself must stay, so release waits for the last row.
    MenuItem* item = m_Items.takeAt(row);
    // An item that dies takes its rows with it: nothing more to do with it.
    if (disconnecting && !m_Items.contains(item))
        release(item, true);
    endRemoveRows();
    emit countChanged(m_Items.size());
    m_DelayedSeparatorUpdateTimer->start();
}

void MenuModel::removeMenuItem(int index)
{
    TESSEL_ASSERT_RETURN(index >= 0 && index < rowCount());
    removeRow(index, true);
}

void MenuModel::onMenuItemDestroyed()
{
    auto* item = static_cast<MenuItem*>(sender());
    // An entry in rows 1 and 4 loses row 4 first, then row 1. removeRow gets false because the
    // object is already going and must not be released again.
    for (int row = m_Items.lastIndexOf(item); row >= 0; row = m_Items.lastIndexOf(item))
        removeRow(row, false);
}

void MenuModel::clear()
{
    beginResetModel();
    while (!m_Items.isEmpty()) {
        MenuItem* item = m_Items.takeFirst();
        if (!m_Items.contains(item))
            release(item, true);
    }
    endResetModel();
    // The votes turn to disabled and hidden through this signal; with no separators left there is
    // nothing for the timer to do.
    emit countChanged(0);
}

void MenuModel::moveItem(int fromIndex, int toIndex)
{
    TESSEL_ASSERT_RETURN(fromIndex >= 0 && fromIndex < rowCount());
    TESSEL_ASSERT_RETURN(toIndex >= 0 && toIndex < rowCount());
    if (fromIndex == toIndex)
        return;
    // Qt's move signals name the row before which the item lands.
    const int destination = toIndex > fromIndex ? toIndex + 1 : toIndex;
    // Moving row 1 to 3 gives destination 4, moving 3 to 1 gives 1. For a move from 1 to 2, Qt
    // would refuse destination 2 as no move at all. QList::move below takes the final index
    // instead.
    if (!beginMoveRows(QModelIndex(), fromIndex, fromIndex, QModelIndex(), destination))
        return;
    m_Items.move(fromIndex, toIndex);
    endMoveRows();
    m_DelayedSeparatorUpdateTimer->start();
}

MenuModel::ItemsState MenuModel::getItemsState(bool stopAtFirstPlainItem) const
{
    ItemsState state;
    for (MenuItem* item : m_Items) {
        if (item->getLayoutItemType() == MenuBar::ItemType::EText || item->isSeparator()) {
            state.hasSeparatorOrLabel = true;
            continue;
        }
        state.isEmpty = false;
        // The pass ends before the enabled and visible flags are looked at, so in this mode they
        // stay false, and hasSeparatorOrLabel covers only what stands before the first entry.
        if (stopAtFirstPlainItem)
            break;
        // A hidden entry does not count as enabled. One visible but disabled entry plus one
        // enabled but hidden entry give visible true and enabled false.
        if (item->isEnabled() && item->isVisible())
            state.hasEnabledItem = true;
        if (item->isVisible())
            state.hasVisibleItem = true;
        if (state.hasEnabledItem && state.hasVisibleItem)
            break;
    }
    return state;
}

void MenuModel::onCheckItems(bool)
{
    const ItemsState state = getItemsState(false);
    m_Voter->setEnabled(state.hasEnabledItem);
    m_Voter->setVisible(state.hasVisibleItem);
}

void MenuModel::onItemVisibleChanged(bool)
{
    onCheckItems(false);
    m_DelayedSeparatorUpdateTimer->start();
}

void MenuModel::updateSeparatorVisibility()
{
    QList<MenuItem*> shown;
    bool separatorMet = false;
    for (MenuItem* item : qAsConst(m_Items)) {
        TESSEL_ASSERT_CONTINUE(item);
        if (item->isSeparator()) {
            // Separators are collected whatever their present visibility; otherwise one voted
            // hidden could never come back.
            shown << item;
            separatorMet = true;
        } else if (item->isVisible()) {
            shown << item;
        }
    }
    if (!separatorMet)
        return;
    for (int n = 0; n < shown.size(); ++n) {
        MenuItem* separator = shown.at(n);
        if (!separator->isSeparator())
            continue;
        bool entryFollows = false;
        for (int k = n + 1; k < shown.size() && !entryFollows; ++k)
            entryFollows = !shown.at(k)->isSeparator();
        // The first separator of a run wins. For A, S1, S2, a hidden entry, S3, B the list is A,
        // S1, S2, S3, B: only S1 is voted visible, as S2 and S3 follow another separator. Without
        // B no entry follows and S1 goes too.
        const bool vote = n > 0 && !shown.at(n - 1)->isSeparator() && entryFollows;
        separator->getAggregator()->setVisibleBySender(vote, this);
    }
}

void MenuModel::connectMenuModel(MenuModel* model)
{
    if (model)
        ULM_UNIQUE_CONNECT(model, &MenuModel::triggered, this, &MenuModel::onMenuMenuItemTriggered);
}

void MenuModel::onMenuItemTriggered(bool)
{
    onMenuMenuItemTriggered(qobject_cast<MenuItem*>(sender()));
}

void MenuModel::onMenuMenuItemTriggered(MenuItem* menuItem)
{
    TESSEL_ASSERT_RETURN(menuItem);
    // The entry is passed on unchanged through each level, so a listener at the top model gets the
    // entry hit, not the one that opens the sub-menu.
    emit triggered(menuItem);
}

void MenuModel::onMenuItemTypeChanged()
{
    auto* menuItem = qobject_cast<MenuItem*>(sender());
    TESSEL_ASSERT_RETURN(menuItem);
    connectMenuModel(menuItem->menuModel());
    for (int row = 0; row < m_Items.size(); ++row)
        if (m_Items.at(row) == menuItem)
            emit dataChanged(index(row), index(row));
}

int MenuModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Items.size();
}

QVariant MenuModel::data(const QModelIndex& modelIndex, int role) const
{
    const int index = modelIndex.row();
    TESSEL_ASSERT_RETURN_VALUE(index >= 0 && index < rowCount(), QVariant());
    if (role != MenuItemRole)
        return QVariant();
    return QVariant::fromValue(m_Items.at(index));
}

QHash<int, QByteArray> MenuModel::roleNames() const
{
    return {{MenuItemRole, "menuItem"}};
}

} // namespace Menu
} // namespace Utils
