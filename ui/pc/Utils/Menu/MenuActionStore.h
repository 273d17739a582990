#pragma once

#include "ui/pc/Utils/MenuBar/ActionId.h"

#include <QObject>
#include <QPointer>

namespace Models {
class TabbedCommunicationsModel;
}

namespace Utils {
namespace Menu {
class MenuItem;
}

// The wiring of the menu bar's items to what they do. For now the window menu's tab items: close
// the current tab (enabled while there is a tab), and select the next or the previous tab.
class MenuActionStore : public QObject {
    Q_OBJECT
public:
    explicit MenuActionStore(QObject* parent = nullptr);

    // The tabs the window menu works on.
    void setTabbedCommunicationsModel(Models::TabbedCommunicationsModel* model);
    // Connects one menu-bar item, right after it was made. Items of other ids are left alone.
    void connectMenuItem(MenuBar::ActionId::Value id, Menu::MenuItem* menuItem);

private:
    QPointer<Models::TabbedCommunicationsModel> m_Tabs;
};

} // namespace Utils
