#pragma once

#include "outside/ulm/Actions/Action.h"
#include "ui/pc/Utils/MenuContext.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class QAction;
class QMenu;

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Actions {
class ActionData;
class Provider;
class Source;
} // namespace Actions
namespace Contacts {
class Contacts;
class IContact;
class IGroup;
} // namespace Contacts
namespace Controllers {
class CommsSessionController;
class CommunicationSession;
} // namespace Controllers
} // namespace Ulm

namespace Utils {

// Turns the core's actions of a provider into QActions and QMenus for the popup menus: which
// actions appear in which menu, the program's texts, sub-menus for sub-actions (one entry per
// number), and the edit, remove and reorder entries of a contact group. Every QAction is linked
// to its core action, so that triggering it runs the action.
class ActionsHelper : public QObject {
    Q_OBJECT
public:
    ActionsHelper(QSharedPointer<Ulm::Contacts::Contacts> contacts, Providers::Factory* factory);
    ActionsHelper(QSharedPointer<Ulm::Contacts::Contacts> contacts,
                  Ulm::Controllers::CommsSessionController* controller, Providers::Factory* factory);

    // A new action for the core action, or null when it must not appear in this menu.
    QAction* createAction(const Ulm::Actions::Action& action, const Ulm::Actions::Provider& provider,
                          QObject* parent, MenuContexts context, bool noDisabledActions);
    void createSubActions(QAction* parentAction, const Ulm::Actions::Action& action,
                          const Ulm::Actions::Provider& provider);
    QList<QAction*> createGroupActions(const Ulm::Contacts::IGroup* group, QObject* parent, bool withName);
    // New parentless menus owned by the caller.
    QMenu* createActionsMenu(const Ulm::Actions::Provider* provider, QAction* extraAction, MenuContexts context,
                             bool noDisabledActions, int* groupStart);
    QMenu* createGroupMenu(const Ulm::Actions::Provider* provider);

    static QString getActionText(Ulm::Actions::Action::Id id, const Ulm::Actions::Provider* provider,
                                 bool commsMenu);
    static QString getSubActionText(const Ulm::Actions::ActionData& subAction, Ulm::Contacts::IContact* contact,
                                    bool withMnemonic);
    static Ulm::Controllers::CommunicationSession* getProviderSession(const Ulm::Actions::Provider* provider);
    static bool isSessionActive(Ulm::Actions::Action::Id id, Ulm::Controllers::CommunicationSession* session);
    static bool hasActiveAudioOnlyCall(const Ulm::Actions::Provider* provider);
    bool isInActiveCall(Ulm::Actions::Action::Id id, QObject* source) const;
    // The same for a source that is not a QObject (a composite of sources).
    bool isInActiveCall(Ulm::Actions::Action::Id id, Ulm::Actions::Source* source) const;

private:
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    QPointer<Ulm::Controllers::CommsSessionController> m_CommsSessionController;
    QPointer<Providers::Factory> m_ProvidersFactory;
};

} // namespace Utils
