/*
 * Keeps an icon in the notification area and rebuilds its context menu from scratch whenever the
 * added menus change. The constructor fills the menu before attaching it to the icon, and the show
 * and hide signals are passed straight on to the icon.
 */
#include "ui/pc/Tray.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/Checks.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

Tray::Tray(QAction* signOut, QAction* quit, QAction* about, QAction* openApplication, QObject* parent)
    : QObject(parent)
    , m_TrayIcon(new QSystemTrayIcon(this))
    , m_Menu(new QMenu(QStringLiteral("Testing")))
    , m_SignOut(signOut)
    , m_Quit(quit)
    , m_About(about)
    , m_OpenApplication(openApplication)
{
    rebuildMenu();
    m_TrayIcon->setToolTip(QCoreApplication::applicationName());
    m_Menu->setWindowOpacity(0.9);
    m_TrayIcon->setContextMenu(m_Menu);

    ULM_CONNECT(m_TrayIcon, &QSystemTrayIcon::activated, this, &Tray::activated);
    ULM_CONNECT(this, &Tray::show, m_TrayIcon, &QSystemTrayIcon::show);
    ULM_CONNECT(this, &Tray::hide, m_TrayIcon, &QSystemTrayIcon::hide);

    m_TrayIcon->setIcon(QIcon(QStringLiteral(":/app_icon.ico")));
    // Without a notification area the program runs without its icon.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(appUi) << "No system tray available: the program runs without its tray icon";
    m_TrayIcon->show();
}

Tray::~Tray()
{
    // The menu has no parent and setContextMenu takes no ownership, so it must be deleted here;
    // the icon goes as a child of this object.
    delete m_Menu;
}

void Tray::addMenu(QMenu* menu)
{
    m_Menus << QPointer<QMenu>(menu);
    rebuildMenu();
}

void Tray::clearMenus()
{
    m_Menus.clear();
    rebuildMenu();
}

void Tray::rebuildMenu()
{
    // Clearing deletes the separators, which the menu owns, but not the application's actions,
    // which belong elsewhere and are added again below.
    m_Menu->clear();
    for (const QPointer<QMenu>& menu : qAsConst(m_Menus)) {
        // A menu deleted elsewhere reads as null and is skipped together with its separator.
        if (!menu)
            continue;
        m_Menu->addMenu(menu);
        m_Menu->addSeparator();
    }
    if (m_OpenApplication) {
        m_Menu->addAction(m_OpenApplication);
        m_Menu->addSeparator();
    }
    if (m_About) {
        m_Menu->addAction(m_About);
        m_Menu->addSeparator();
    }
    if (m_Quit)
        m_Menu->addAction(m_Quit);
}

void Tray::activated(QSystemTrayIcon::ActivationReason ar)
{
    if (ar == QSystemTrayIcon::DoubleClick && m_OpenApplication)
        m_OpenApplication->trigger();
}
