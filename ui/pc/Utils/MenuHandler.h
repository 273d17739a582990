#pragma once

#include "ui/pc/Utils/Menu/MenuModel.h"

#include <QMenu>
#include <QObject>
#include <QPoint>

namespace Providers {
class Factory;
class MenuActionProvider;
} // namespace Providers
namespace Ulm {
namespace Actions {
class ActionData;
class Source;
class SourceComposite;
}
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Controllers {
class CommunicationSession;
}
} // namespace Ulm

namespace Utils {

class CommunicationsWindowManager;
class TextFieldActionsHandler;

// The main window's context menus and menu-bar actions. This is the part the main window's
// construction uses; the menus fill it.
class MenuHandler : public QObject {
    Q_OBJECT
public:
    MenuHandler(Ulm::Sessions::SessionManagerBase* session, Providers::Factory* factory,
                Providers::MenuActionProvider* menuActions, Ulm::Configuration::Config* config, QObject* contactSource,
                QObject* activeCommsSource, QObject* unused, CommunicationsWindowManager* windowManager,
                QObject* parent = nullptr)
        : QObject(parent), m_MenuActions(menuActions), m_WindowManager(windowManager)
    {
        Q_UNUSED(session)
        Q_UNUSED(factory)
        Q_UNUSED(config)
        Q_UNUSED(contactSource)
        Q_UNUSED(activeCommsSource)
        Q_UNUSED(unused)
    }

    void setAlwaysOnTopChecked(bool checked) { m_AlwaysOnTopChecked = checked; }
    bool alwaysOnTopChecked() const { return m_AlwaysOnTopChecked; }
    TextFieldActionsHandler* getTextFieldActionsHandler() const { return nullptr; }
    // The communications-window action of that type for the session (its mute, hold, ... action),
    // or null when the session has no UI data or no such action.
    Q_INVOKABLE QObject* getCommsWindowAction(Ulm::Controllers::CommunicationSession* sess, int actionId) const;

signals:
    void aboutToOpenMenu();
    void openMenu(QMenu* menu, QPoint pos, bool deleteOnClose, Utils::Menu::MenuModel* menuModel);
    void commActionTriggered(Ulm::Actions::ActionData& actionData);
    void menuActionTriggered(Ulm::Actions::ActionData& actionData, Ulm::Actions::Source& source);
    void startVorra();
    void crossLaunchRoom();
    void changeAvatarTriggered();
    void clearAvatarTriggered();
    void newChatTriggered();
    void newSpaceTriggered();
    void newContactTriggered();
    void addGroupTriggered();
    void addContactsToGroup(int groupId);
    void removeContactsFromGroup(int groupId);
    void removeContactsTriggered();
    void clearMissedCallsAndVoiceMails();
    void clearMissedChats();
    void clearMissedCalls();
    void clearUnreadVoiceMails();
    void deleteVoiceMails();
    void alwaysOnTopTriggered();
    void showPreferences();

private:
    Providers::MenuActionProvider* m_MenuActions;
    CommunicationsWindowManager* m_WindowManager;
    bool m_AlwaysOnTopChecked = false;
};

} // namespace Utils
