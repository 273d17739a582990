#pragma once

#include <QObject>

namespace Providers {
class Factory;
class MenuActionProvider;
} // namespace Providers
namespace Ulm {
namespace Actions {
class SourceComposite;
}
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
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

private:
    Providers::MenuActionProvider* m_MenuActions;
    CommunicationsWindowManager* m_WindowManager;
    bool m_AlwaysOnTopChecked = false;
};

} // namespace Utils
