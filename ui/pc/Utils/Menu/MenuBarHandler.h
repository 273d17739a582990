#pragma once

#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"

#include <QObject>
#include <QPointer>

namespace Utils {

// The menu bar of one window. For now it keeps its layout and follows the window it belongs to;
// the menus themselves come later.
class MenuBarHandler : public QObject {
    Q_OBJECT
public:
    MenuBarHandler(const MenuBarLayout& layout, QObject* parent = nullptr) : QObject(parent), m_Layout(layout) {}

    const MenuBarLayout& layout() const { return m_Layout; }
    QObject* window() const { return m_Window.data(); }
    void setWindow(QObject* window)
    {
        if (window == m_Window)
            return;
        m_Window = window;
        emit windowChanged(window);
    }
    void createActions(bool) { m_ActionsCreated = true; }
    bool actionsCreated() const { return m_ActionsCreated; }

signals:
    void windowChanged(QObject* window);

private:
    MenuBarLayout m_Layout;
    QPointer<QObject> m_Window;
    bool m_ActionsCreated = false;
};

} // namespace Utils
