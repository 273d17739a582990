#pragma once

#include "outside/ulm/Actions/Action.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>

class QMenu;

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Actions {
class Provider;
class Source;
} // namespace Actions
namespace Contacts {
class Contacts;
class IContact;
} // namespace Contacts
} // namespace Ulm

namespace Utils {

class MenuActionStore;

namespace Menu {
class MenuItem;
}

// Binds the contact entries of a menu to the core's actions for one source at a time: a contact,
// a participant of a session, or a history entry. Each entry triggers the core action of its id,
// follows its enabled state, lists its sub-actions (one per number) as a sub-menu and is shown
// only while such an action exists. It also fills "Add to Group" and "Remove from Group" with the
// user's contact groups, and keeps all of it current when the source, its actions, the groups or
// the language change.
class ContactActionsHandler : public QObject {
    Q_OBJECT
public:
    // What kind of source the contacts came from: a chat history entry is kind 3.
    enum Context : int { NoContext = 0, ChatHistoryContext = 3 };
    Q_ENUM(Context)
    using ContactList = QList<const Ulm::Contacts::IContact*>;
    using SourceContext = QPair<ContactList, Context>;

    ContactActionsHandler(const MenuActionStore& store, const MenuBarLayout& layout,
                          QSharedPointer<Ulm::Contacts::Contacts> contactsManager,
                          const Providers::Factory* providersFactory, QObject* parent);
    ~ContactActionsHandler() override;

    static ContactActionsHandler* create(const MenuActionStore& store, const MenuBarLayout& layout,
                                         QSharedPointer<Ulm::Contacts::Contacts> contactsManager,
                                         const Providers::Factory* providersFactory, QObject* source,
                                         QObject* parent);

    // The action sources behind the provider (those of a contact composite, else its one source).
    QList<Ulm::Actions::Source*> getSources() const;
    SourceContext getContext(Ulm::Actions::Source* source) const;
    // Binds one entry to the core action of the id; whether it is bound.
    // Binds an entry to the core action: its enabled state, its sub-menu and (unless another owner
    // acts on the entry) its trigger.
    bool connectMenuItem(Menu::MenuItem* menuItem, Ulm::Actions::Action::Id id, bool connectTrigger = true);

    Ulm::Actions::Provider* actionsProvider() const { return m_ActionsProvider.data(); }
    ContactList contacts() const { return m_Contacts; }

public slots:
    virtual void setUpMenuItems(bool groupsOnly);
    void onSourceChanged(QObject* source);
    void onActionsChanged();
    void onGroupsModified();
    void onContactDestroyed(QObject* contact);

protected:
    virtual bool handleContext(const SourceContext& context);
    bool event(QEvent* event) override;

private:
    bool isOwnCard(const Ulm::Contacts::IContact* contact) const;
    bool isListedContact(const Ulm::Contacts::IContact* contact) const;
    void connectSourceActions(Ulm::Actions::Source* source, bool connecting);
    void fillGroupMenus(Menu::MenuItem* addItem, Menu::MenuItem* removeItem);
    void forgetContact(int index);

    const MenuActionStore* m_ActionStore;
    MenuBarLayout m_Layout;
    QSharedPointer<Ulm::Contacts::Contacts> m_ContactsManager;
    const Providers::Factory* m_ProvidersFactory;
    QPointer<Ulm::Actions::Provider> m_OwnActionsProvider;
    QPointer<Ulm::Actions::Provider> m_ActionsProvider;
    ContactList m_Contacts;
    // The QObject of each contact of m_Contacts, at the same index: a destroyed contact is found
    // by it without a cast of the dying object.
    QList<const QObject*> m_ContactObjects;
    // The native menus behind the group sub-menus. Besides going after their model (deferred), they
    // go with the handler, so that none outlives the menus that use it when no event loop runs.
    QList<QPointer<QMenu>> m_GroupMenus;
};

} // namespace Utils
