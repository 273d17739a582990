#pragma once

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Actions/Source.h"
#include "ui/pc/Providers/MenuActionId.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace Ulm {
namespace Actions {
class ActionsProviderFactory;
class DefaultEmailAppEnabler;
class Provider;
} // namespace Actions
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Providers {

// The application's menu actions, one QAction per MenuActionId from "About" to "Test Call", owned
// by the provider. It gives them their texts, shows and enables them by the configuration of the
// signed-in session, keeps the contact sort actions and their setting, builds the park and sort
// sub-menus of the native menus, and, as an action source of the core, lets the core run its
// actions behind some of them.
class MenuActionProvider : public QObject, public Ulm::Actions::Source {
    Q_OBJECT
public:
    // The source type the core knows the application actions by.
    static constexpr int kSourceType = 10;

    explicit MenuActionProvider(QObject* parent = nullptr);
    ~MenuActionProvider() override;

    // Creates the action of that id, deleting one registered under it before.
    QAction* createAction(int id);
    // The action registered under the id, or null.
    QAction* getAction(MenuActionId::Value id) const;
    // The translated text of the id's action; an id without an action logs "no such action: ".
    QString getActionText(MenuActionId::Value id) const;

    // Stores the session and shows, hides and names the actions by its configuration.
    void applyConfiguration(Ulm::Sessions::SessionManagerBase* manager);
    // Shows the sort actions unless furigana sorting is selected, and renames every action.
    void updateContactSortActions();
    // Replaces the core provider behind the linked actions with a new one of the factory.
    void createActionsProvider(Ulm::Actions::ActionsProviderFactory* factory);

    // The contact sort and display entries, in the given menu or, with a null menu, in a new
    // "Sort Contacts" menu (a parentless one deletes itself when it hides).
    QMenu* getSortContactsMenuItems(QMenu* menu, QMenu* parent) const;
    // The call pull entry and the parked-call retrieval entries (in the prepared sub-menu, or a
    // new "Retrieve Parked Call" sub-menu, when both are visible), then a separator.
    void addRetrieveParkedCallMenuItems(QMenu* menu, QMenu* subMenu) const;

    // Action source: one entry per accepted core action, of source type 10.
    QList<Ulm::Actions::ActionData> getActions() override;
    int getSourceType() const override { return kSourceType; }
    QList<Ulm::Actions::Action::Id> acceptedActions() const { return m_AcceptedActions; }

    virtual void configurationApplied(bool) {}
    // The texts again after a language change.
    virtual void retranslateActions();
    // The native application menus; the desktop form of the provider builds them (a new
    // parentless menu each time), the base builds none.
    virtual QMenu* getActionsMenu(bool) const { return nullptr; }
    virtual QMenu* getFullActionsMenu() const { return nullptr; }

    // The signed-in session of the last configuration (null once it is gone) and the core
    // provider behind the linked actions (null before the first createActionsProvider).
    Ulm::Sessions::SessionManagerBase* session() const;
    Ulm::Actions::Provider* coreProvider() const { return m_ActionsProvider; }

signals:
    void crosslaunchActivationChanged(bool active);

public slots:
    void useConferoMeetingPlatformUrlChanged(const QString& url);
    void useConferoMeetingPlatformChanged();

protected slots:
    void invitationReady(const QString& room, const QString& invitation);
    void enableGuestActions(bool enabled);
    void showCallCenterAction(bool assigned);
    void contactSortByFirstNameTriggered();
    void contactSortByLastNameTriggered();

protected:
    void updateMeetingActions();
    void updateActionTexts();
    void setContactSortOrder(bool lastName);

private:
    bool defaultMailAppSet() const;
    void setVisible(MenuActionId::Value id, bool visible) const;
    void setEnabled(MenuActionId::Value id, bool enabled) const;

    // Guarded, so that an action deleted elsewhere counts as missing.
    QMap<int, QPointer<QAction>> m_Actions;
    QPointer<Ulm::Actions::Provider> m_ActionsProvider;
    QList<Ulm::Actions::Action::Id> m_AcceptedActions;
    QPointer<Ulm::Actions::DefaultEmailAppEnabler> m_EmailEnabler;
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
};

} // namespace Providers
