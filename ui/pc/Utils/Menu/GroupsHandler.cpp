/*
 * Keeps a menu with one row per contact group, ordered by the groups' q value, each row with a
 * sub-menu of that group's actions. Row i of the menu belongs to entry i of m_Groups, and
 * additions, removals and moves have to change both. Changed q values start a timer whose timeout
 * sorts the rows again, and whatever alters a row's position also rebuilds the actions of the rows
 * affected.
 */
#include "ui/pc/Utils/Menu/GroupsHandler.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/PropertyNotifier.h"
#include "ui/pc/Utils/ActionsHelper.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Menu/MenuAdapter.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"

#include <QAction>
#include <QMenu>
#include <QEvent>
#include <QSet>
#include <QTimer>

namespace Utils {
namespace {

using Ulm::Contacts::IGroup;

bool isBuiltIn(const IGroup* group)
{
    return group->getId() == IGroup::FavoritesGroupId || group->getId() == IGroup::MyContactsGroupId;
}

} // namespace

GroupsHandler::GroupsHandler(Menu::MenuModel* menu, QSharedPointer<Ulm::Contacts::Contacts> cm,
                             const Providers::Factory* factory, QObject* parent)
    : QObject(parent)
    , m_Menu(menu)
    , m_ActionsHelper(new ActionsHelper(cm, const_cast<Providers::Factory*>(factory)))
    , m_GroupQChangeTimer(new QTimer(this))
    , m_ContactsManager(cm)
    , m_Factory(factory)
{
    qCInfo(appUi) << this;
    TESSEL_ASSERT_RETURN(m_Menu);
    TESSEL_ASSERT_RETURN(cm);
    Ulm::Contacts::Contacts* contacts = cm.data();
    // The store names its groups by id; the group of a removed id is still in this list.
    ULM_CONNECT(contacts, &Ulm::Contacts::Contacts::groupAdded, this,
                [this, contacts](int id) { onGroupAdded(contacts->getGroup(id)); });
    ULM_CONNECT(contacts, &Ulm::Contacts::Contacts::groupRemoved, this, [this](int id) {
        // Returns right after the call, because onGroupRemoved changes the list being walked. If
        // the id is not found, as for a built-in group, which never gets a row, the null group is
        // reported and nothing is removed.
        for (IGroup* group : qAsConst(m_Groups))
            if (group->getId() == id)
                return onGroupRemoved(group);
        onGroupRemoved(nullptr);
    });
    // No interval is set, so the timer fires once control is back in the event loop. Starting it
    // again while it runs just restarts it, so a burst of changed values costs one sort.
    m_GroupQChangeTimer->setSingleShot(true);
    ULM_CONNECT(m_GroupQChangeTimer, &QTimer::timeout, this, &GroupsHandler::onGroupQChangeTimerTimeout);
    for (IGroup* group : contacts->groupList(true))
        onGroupAdded(group);
}

GroupsHandler::~GroupsHandler()
{
    qCInfo(appUi) << this;
    delete m_ActionsHelper;
}

void GroupsHandler::onGroupAdded(Ulm::Contacts::GroupPtr gPtr)
{
    TESSEL_ASSERT_RETURN(gPtr);
    TESSEL_ASSERT_RETURN(m_Menu);
    IGroup* group = gPtr.data();
    // Skipping known groups keeps one row per group when a group is announced twice.
    if (isBuiltIn(group) || m_Groups.contains(group))
        return;
    ULM_CONNECT(group, &IGroup::qValueChanged, m_GroupQChangeTimer, static_cast<void (QTimer::*)()>(&QTimer::start));
    // A group the store deletes without announcing it leaves its row with it.
    ULM_CONNECT(group, &QObject::destroyed, this, &GroupsHandler::onGroupDestroyed);
    // Finds the first row whose value is not smaller. With 10, 20 and 30 present, a new 20 goes to
    // row 1, ahead of its equal.
    int row = 0;
    while (row < m_Groups.size() && m_Groups.at(row)->getQValue() < group->getQValue())
        ++row;
    m_Groups.insert(row, group);
    auto* item = new Menu::MenuItem(QString(), m_Menu, m_Menu->windowContext());
    m_Menu->addMenuItem(item, row);
    auto* name = new Ulm::Utils::PropertyNotifier(group, "name", QMetaType::QString, item);
    new Ulm::Utils::PropertySetter(item, "text", name);
    updateThisAndNeighbourGroups({row}, false);
    qCDebug(appUi).nospace() << "added ( " << group << " ) with name: " << group->getName();
}

void GroupsHandler::onGroupRemoved(Ulm::Contacts::GroupPtr gPtr)
{
    IGroup* group = gPtr.data();
    TESSEL_ASSERT_RETURN(group);
    qCDebug(appUi).nospace() << "removed ( " << group << " ) with name: " << group->getName();
    disconnect(group, nullptr, this, nullptr);
    // The timer is a receiver of its own, so disconnecting this handler does not cover it.
    disconnect(group, nullptr, m_GroupQChangeTimer, nullptr);
    // The group leaves m_Groups only afterwards, since this call still looks up rows by their
    // index in that list.
    updateThisAndNeighbourGroups({m_Groups.indexOf(group)}, true);
    m_Groups.removeAll(group);
}

void GroupsHandler::onGroupDestroyed(QObject* group)
{
    // Compared by address only: the group is gone.
    for (int row = m_Groups.size() - 1; row >= 0; --row) {
        // Going up to QObject needs nothing from the destroyed IGroup part.
        if (static_cast<QObject*>(m_Groups.at(row)) != group)
            continue;
        m_Groups.removeAt(row);
        if (m_Menu && row < m_Menu->count())
            m_Menu->removeMenuItem(row);
    }
}

void GroupsHandler::updateThisAndNeighbourGroups(const std::initializer_list<int>& indexes, bool removing)
{
    // A set, so that a group reached through two indexes is rebuilt once.
    QSet<IGroup*> rebuild;
    const int last = m_Groups.size() - 1;
    for (int index : indexes) {
        TESSEL_ASSERT_CONTINUE(index != -1);
        if (index < 0 || index > last)
            continue;
        if (!removing)
            rebuild.insert(m_Groups.at(index));
        // Next to an end row sits the group that has just gained or lost that end. Moving row 0 of
        // A, B, C, D to row 3 gives B, C, D, A: index 0 rebuilds B and C, index 3 rebuilds A and
        // D. An index in the middle rebuilds its own row alone.
        if (index == 0 || index == last) {
            if (index - 1 >= 0)
                rebuild.insert(m_Groups.at(index - 1));
            if (index + 1 <= last)
                rebuild.insert(m_Groups.at(index + 1));
        }
    }
    for (IGroup* group : qAsConst(rebuild))
        updateActions(group);
    // Rows go last: updateActions takes the menu row from the index in m_Groups, so the two must
    // still match while it runs.
    if (removing && m_Menu) {
        for (int index : indexes)
            m_Menu->removeMenuItem(index);
    }
}

void GroupsHandler::updateActions(Ulm::Contacts::IGroup* group) const
{
    const int row = m_Groups.indexOf(group);
    Menu::MenuItem* menuItem = m_Menu && row >= 0 ? m_Menu->getItemAt(row) : nullptr;
    TESSEL_ASSERT_RETURN(menuItem);
    if (!menuItem->menuModel())
        menuItem->setMenuModel(new Menu::MenuModel(menuItem, menuItem->windowContext()));
    Menu::MenuModel* menuModel = menuItem->menuModel();
    TESSEL_ASSERT_RETURN(menuModel);
    // The sub-menu's model is reused, so the old actions are cleared before new ones are appended.
    menuModel->clear();
    TESSEL_ASSERT_RETURN(m_ActionsHelper);
    for (QAction* action : m_ActionsHelper->createGroupActions(group, nullptr, false)) {
        auto* item = new Menu::MenuItem(QString(), menuModel, menuModel->windowContext());
        // The item becomes the owner of the action, which is thus deleted together with its row.
        action->setParent(item);
        new Menu::MenuItemAdapter(item, action);
        menuModel->addMenuItem(item);
    }
}

void GroupsHandler::moveGroup(int from, int to)
{
    m_Groups.move(from, to);
    if (m_Menu)
        m_Menu->moveItem(from, to);
    // Runs after both lists have moved, so the indexes refer to the new order.
    updateThisAndNeighbourGroups({from, to}, false);
}

void GroupsHandler::onGroupQChangeTimerTimeout()
{
    TESSEL_ASSERT_RETURN(m_Menu);
    ULM_CHECK(m_Groups.count() == m_Menu->rowCount());
    qCDebug(appUi).nospace() << "groups: " << m_Groups.count() << " / " << m_Menu->rowCount();
    if (m_Groups.isEmpty())
        return;
    // Puts the greatest value at the end first, then sorts by selecting the smallest remaining one
    // for each position. Values 10, 30, 20 need one move, row 1 to row 2, and the second loop then
    // finds nothing to do. Rows in place are not touched, which spares rebuilding their sub-menus.
    int greatest = 0;
    for (int row = 1; row < m_Groups.size(); ++row)
        if (m_Groups.at(row)->getQValue() > m_Groups.at(greatest)->getQValue())
            greatest = row;
    if (greatest != m_Groups.size() - 1)
        moveGroup(greatest, m_Groups.size() - 1);
    for (int position = 0; position < m_Groups.size(); ++position) {
        int smallest = position;
        for (int row = position + 1; row < m_Groups.size(); ++row)
            if (m_Groups.at(row)->getQValue() < m_Groups.at(smallest)->getQValue())
                smallest = row;
        if (smallest != position)
            moveGroup(smallest, position);
    }
}

bool GroupsHandler::event(QEvent* e)
{
    // Rebuilds the action sub-menus only; the row texts are group names and need no translation.
    if (e->type() == QEvent::LanguageChange)
        for (IGroup* group : qAsConst(m_Groups))
            updateActions(group);
    return QObject::event(e);
}

} // namespace Utils
