#pragma once

#include "outside/hx2/Core/Logging/CTraceClassScope.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"

#include <QObject>
#include <QPointer>

namespace Utils {

// The menu bar of one window: turns its layout into a live menu model (a store of the items it
// makes) that the window's QML renders, and binds the window's own items to the window.
class MenuBarHandler : public MenuActionStore, public Hx::Core::Logging::CTraceClassScope {
    Q_OBJECT
    Q_PROPERTY(Utils::Menu::MenuModel* menuModel READ menuModel CONSTANT)
    Q_PROPERTY(uint windowContext READ windowContext CONSTANT)
public:
    // The menu bar of a session's window; the parent is the session's UI data.
    MenuBarHandler(const MenuBarLayout& layout, Ulm::Sessions::SessionManagerBase* sessionManager,
                   const Providers::MenuActionProvider* menuActionProvider, const Providers::Factory* factory,
                   const Actions::CommunicationsWindowMenuActions* commsWindowMenuActions,
                   Actions::ParticipantMenuActions* participantActions,
                   const TextFieldActionsHandler* textFieldActionsHandler, QObject* window, QObject* parent);
    // A handler that fills a menu of another one (nested), without session or window.
    MenuBarHandler(const MenuBarLayout& layout, const Providers::MenuActionProvider* menuActionProvider,
                   const TextFieldActionsHandler* textFieldActionsHandler, QObject* parent);

    const MenuBarLayout& layout() const { return m_Layout; }
    Menu::MenuModel* menuModel() const { return m_MenuModel; }
    uint windowContext() const { return m_Layout.getWindowContext(); }
    QObject* window() const { return m_Window.data(); }
    bool actionsCreated() const { return m_ActionsCreated; }
    Menu::MenuModel* getMenuModel() const { return m_MenuModel; }

    // Fills the model, or the handler's own model (made now) when the model is null. Once.
    void createActions(Menu::MenuModel* model);

    // A text shortened for a menu entry: longer than the limit (the maximum less the reserve, but
    // not less than half the maximum) it keeps limit - 1 characters and ends in "...".
    static QString elideText(const QString& text, int maxLength, int reservedLength);

public slots:
    // Binds the window's own items (minimise, zoom, close, tabs, always on top) to the window;
    // a destroyed window is replaced by none.
    void setWindow(QObject* window);

private:
    MenuBarLayout m_Layout;
    Menu::MenuModel* m_MenuModel = nullptr;
    bool m_ActionsCreated = false;
    // The window the items are bound to, as given (the guarded pointer reads null while the
    // window is being destroyed).
    QObject* m_BoundWindow = nullptr;
};

} // namespace Utils
