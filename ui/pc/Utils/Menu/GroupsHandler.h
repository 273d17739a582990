#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Contacts {
class Contacts;
}
} // namespace Ulm

namespace Utils {
namespace Menu {
class MenuModel;
}

// The contact groups of a menu: one entry per group of the contacts manager, kept in order and up
// to date. This is the part the menu bar builds; the entries come with the group menus.
class GroupsHandler : public QObject {
    Q_OBJECT
public:
    GroupsHandler(Menu::MenuModel* model, QSharedPointer<Ulm::Contacts::Contacts> contactsManager,
                  const Providers::Factory* factory, QObject* parent);

    Menu::MenuModel* model() const { return m_Model.data(); }
    QSharedPointer<Ulm::Contacts::Contacts> contactsManager() const { return m_ContactsManager; }
    const Providers::Factory* factory() const { return m_Factory; }

private:
    QPointer<Menu::MenuModel> m_Model;
    QSharedPointer<Ulm::Contacts::Contacts> m_ContactsManager;
    const Providers::Factory* m_Factory = nullptr;
};

} // namespace Utils
