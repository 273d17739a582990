#pragma once

#include "outside/ulm/Contacts/IGroup.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include <initializer_list>

class QTimer;

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Contacts {
class Contacts;
}
} // namespace Ulm

namespace Utils {
class ActionsHelper;
namespace Menu {
class MenuModel;
}

// The contact groups of a menu: one item per group of the contacts manager (the built-in "My
// Contacts" and "Favorites" aside), named after the group and opening the group's actions. The
// rows follow the groups' order (their q values, smaller first): a new group goes before the first
// group of an equal or greater value, and one reordering pass runs after each burst of changes.
class GroupsHandler : public QObject {
    Q_OBJECT
public:
    GroupsHandler(Menu::MenuModel* menu, QSharedPointer<Ulm::Contacts::Contacts> cm, const Providers::Factory* factory,
                  QObject* parent);
    ~GroupsHandler() override;

    Menu::MenuModel* model() const { return m_Menu.data(); }
    QSharedPointer<Ulm::Contacts::Contacts> contactsManager() const { return m_ContactsManager; }
    const Providers::Factory* factory() const { return m_Factory; }
    // The groups shown, in menu order.
    QList<Ulm::Contacts::IGroup*> groups() const { return m_Groups; }

    // Rebuilds the sub-menu of one group's item.
    void updateActions(Ulm::Contacts::IGroup* group) const;
    // Rebuilds the sub-menus a change at the rows touches (the rows' own and, at an edge, the
    // neighbours'); with removing the rows leave the menu.
    void updateThisAndNeighbourGroups(const std::initializer_list<int>& indexes, bool removing);

protected:
    bool event(QEvent* e) override;

private slots:
    void onGroupAdded(Ulm::Contacts::GroupPtr gPtr);
    void onGroupRemoved(Ulm::Contacts::GroupPtr gPtr);
    void onGroupQChangeTimerTimeout();

private:
    void moveGroup(int from, int to);
    void onGroupDestroyed(QObject* group);

    QPointer<Menu::MenuModel> m_Menu;
    ActionsHelper* m_ActionsHelper = nullptr;
    QList<Ulm::Contacts::IGroup*> m_Groups;
    QTimer* m_GroupQChangeTimer = nullptr;
    QSharedPointer<Ulm::Contacts::Contacts> m_ContactsManager;
    const Providers::Factory* m_Factory = nullptr;
};

} // namespace Utils
