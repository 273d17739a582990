#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace Controllers {
class CommsSessionController;
class CommunicationSession;
} // namespace Controllers
} // namespace Ulm

namespace Utils {
namespace Menu {
class MenuModel;
}
class CommunicationsWindowManager;

// The other open communications as targets of a menu: transfer the session's call to one of them
// (transfer) or merge it with them (conference). This is the part the menu bar builds; the
// entries come with the transfer and conference menus.
class TransferConferenceHandler : public QObject {
    Q_OBJECT
public:
    TransferConferenceHandler(Menu::MenuModel* model, bool transfer, const QString& ownIdentity,
                              CommunicationsWindowManager* commsWindowManager,
                              Ulm::Controllers::CommsSessionController* sessionController,
                              Ulm::Controllers::CommunicationSession* session, QObject* parent);

    Menu::MenuModel* model() const { return m_Model.data(); }
    bool isTransfer() const { return m_Transfer; }
    QString ownIdentity() const { return m_OwnIdentity; }
    Ulm::Controllers::CommunicationSession* session() const { return m_Session.data(); }

private:
    QPointer<Menu::MenuModel> m_Model;
    bool m_Transfer;
    QString m_OwnIdentity;
    QPointer<CommunicationsWindowManager> m_CommsWindowManager;
    QPointer<Ulm::Controllers::CommsSessionController> m_SessionController;
    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
};

} // namespace Utils
