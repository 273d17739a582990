#pragma once

#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>

class QAbstractItemModel;

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Controllers {
class CommunicationSession;
}
namespace Data {
class CommsSessionParticipant;
}
} // namespace Ulm

namespace Utils {

class ContactActionsHandler;
class MenuActionStore;

namespace Actions {
class ParticipantMenuActions;
}
namespace Menu {
class MenuItem;
class MenuModel;
} // namespace Menu

// The participants of a session in its menu bar: one sub-menu per participant row, named after
// the participant and holding the contact and participant entries for it, each with a store and a
// contact actions handler of its own. It follows the participants model: rows inserted, moved,
// removed and reset, and shows the entries only while the session is a group session.
//
// Every row of the model has an entry in m_Stores, also a row without a participant or without a
// contact (a placeholder store without a menu item), so that the n-th store stays the n-th row's.
class CommsParticipantsHandler : public QObject {
    Q_OBJECT
public:
    // The participant object of a row.
    static constexpr int kParticipantRole = 334;
    // Participant names are cut to this many characters.
    static constexpr int kMaxNameLength = 60;

    CommsParticipantsHandler(Menu::MenuModel* menuModel, QAbstractItemModel* participantsModel,
                             QSharedPointer<Ulm::Contacts::Contacts> contacts, const Providers::Factory* factory,
                             Actions::ParticipantMenuActions* participantMenuActions,
                             Ulm::Controllers::CommunicationSession* session, QObject* parent);
    ~CommsParticipantsHandler() override;

    // The contact actions handler of the participant's item, or null.
    ContactActionsHandler* handlerForParticipant(int participantId) const;
    // The participant's menu item, or null.
    Menu::MenuItem* itemForParticipant(int participantId) const;
    int storeCount() const { return m_Stores.size(); }

signals:
    void languageChanged();

public slots:
    void onRowsInserted(QModelIndex parent, int start, int end);
    void onRowsRemoved(QModelIndex parent, int start, int end);
    void onModelReset();
    void onStoreDestroyed(QObject* storeObject);

protected:
    bool event(QEvent* event) override;

private:
    int moveItemWithId(int participantId, int toIndex);
    void addItem(Ulm::Data::CommsSessionParticipant* participant, int index);
    void setTextAndVisibility(Menu::MenuItem* item, Ulm::Data::CommsSessionParticipant* participant) const;
    // The menu-model row of the item of the store at that index, -1 when out of range or when the
    // store has no item.
    int rowForStoreIndex(int index) const;
    // Where an item for the store at that index goes: the row of the next item that follows it,
    // -1 (at the end) when none does.
    int insertRowForStoreIndex(int index) const;
    // Puts the item of the store at that index into its place among the others.
    void placeItem(int index);
    int participantIdOf(MenuActionStore* store) const;
    // A store with no item for a row without a participant or contact; the id may be invalid.
    void insertPlaceholder(int index, const QVariant& participantId);
    void insertStore(int index, MenuActionStore* store);
    void removeStoreAt(int index);

    MenuBarLayout m_Layout;
    QPointer<Menu::MenuModel> m_MenuModel;
    QPointer<QAbstractItemModel> m_ParticipantsModel;
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    const Providers::Factory* m_ProvidersFactory;
    Actions::ParticipantMenuActions* m_ParticipantMenuActions;
    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
    QList<MenuActionStore*> m_Stores;
    QHash<MenuActionStore*, Menu::MenuItem*> m_StoreToMenu;
    QHash<MenuActionStore*, ContactActionsHandler*> m_Handlers;
    QSet<MenuActionStore*> m_Placeholders;
    // The store of each store object, so that a dying one is found without a cast.
    QHash<const QObject*, MenuActionStore*> m_StoreObjects;
    bool m_Inert = false;
};

} // namespace Utils
