#pragma once

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Controllers {
class CommsSessionController;
}
} // namespace Ulm

namespace Utils {
namespace Menu {
class MenuModel;
}
class CommunicationsWindowManager;
class MenuActionStore;

// The open communication sessions as entries of a menu, under the caption of the active
// communications. This is the part the menu bar builds; the entries come with the main window's
// menus.
class CurrentCommunicationsHandler : public QObject {
    Q_OBJECT
public:
    CurrentCommunicationsHandler(MenuActionStore& store, Menu::MenuModel* model,
                                 CommunicationsWindowManager* commsWindowManager,
                                 Ulm::Controllers::CommsSessionController* sessionController, QObject* parent);

    Menu::MenuModel* model() const { return m_Model.data(); }

private:
    MenuActionStore& m_Store;
    QPointer<Menu::MenuModel> m_Model;
    QPointer<CommunicationsWindowManager> m_CommsWindowManager;
    QPointer<Ulm::Controllers::CommsSessionController> m_SessionController;
};

} // namespace Utils
