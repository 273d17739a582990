#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

// The program's icon in the desktop's notification area: its context menu holds the menus the
// application adds (at the top), then Open, About and Quit; a double click opens the application.
// Every action and menu is held weakly: one deleted elsewhere drops out at the next rebuild.
class Tray : public QObject {
    Q_OBJECT
public:
    Tray(QAction* signOut, QAction* quit, QAction* about, QAction* openApplication, QObject* parent);
    ~Tray() override;

    // Adds a menu at the end of the menus on top of the context menu.
    void addMenu(QMenu* menu);
    // Removes every added menu.
    void clearMenus();
    void rebuildMenu();

    QSystemTrayIcon* trayIcon() const { return m_TrayIcon; }
    QMenu* menu() const { return m_Menu; }

signals:
    void show();
    void hide();

public slots:
    void activated(QSystemTrayIcon::ActivationReason ar);

private:
    QSystemTrayIcon* m_TrayIcon = nullptr;
    QMenu* m_Menu = nullptr;
    QPointer<QAction> m_SignOut;
    QPointer<QAction> m_Quit;
    QPointer<QAction> m_About;
    QPointer<QAction> m_OpenApplication;
    QList<QPointer<QMenu>> m_Menus;
};
