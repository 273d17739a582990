#pragma once

#include <QHash>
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
class MenuItem;
class MenuModel;
} // namespace Menu
class CommunicationsWindowManager;

// The other communication sessions of the user as items of the transfer-to (transfer) or
// conference-with (conference) menu of one session: each item carries the other session's title
// and, when triggered, asks the core to transfer the call to it, to add it as participant, or to
// merge both while a conference is being formed. An item is visible only while the core allows it.
class TransferConferenceHandler : public QObject {
    Q_OBJECT
public:
    TransferConferenceHandler(Menu::MenuModel* menu, bool isTransfer, const QString& conferencingText,
                              const CommunicationsWindowManager* commsWindowManager,
                              Ulm::Controllers::CommsSessionController* commsSessionCtrl,
                              Ulm::Controllers::CommunicationSession* session, QObject* parent);
    ~TransferConferenceHandler() override;

    Menu::MenuModel* model() const { return m_Menu.data(); }
    bool isTransfer() const { return m_IsTransfer; }
    QString ownIdentity() const { return m_ConferencingText; }
    Ulm::Controllers::CommunicationSession* session() const { return m_Session.data(); }
    // The item of another session, or null.
    Menu::MenuItem* menuItem(Ulm::Controllers::CommunicationSession* session) const
    {
        return m_MenuItems.value(session);
    }

    void createMenuItem(Ulm::Controllers::CommunicationSession* session);
    void checkMenuItemVisibility(Ulm::Controllers::CommunicationSession* sess);
    void connectToSession(const Ulm::Controllers::CommunicationSession* sess);

private slots:
    void onSessionCreated(Ulm::Controllers::CommunicationSession* sess);
    void onSessionRemoved(Ulm::Controllers::CommunicationSession* sess);
    void onSessionModified(Ulm::Controllers::CommunicationSession* sess);
    void onSessionAddingToConference(bool addToConference);

private:
    // Both sessions take part in a merge under way.
    bool mergingWith(const Ulm::Controllers::CommunicationSession* other) const;
    void trigger(Ulm::Controllers::CommunicationSession* other);

    QHash<Ulm::Controllers::CommunicationSession*, Menu::MenuItem*> m_MenuItems;
    QPointer<Menu::MenuModel> m_Menu;
    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
    QPointer<Ulm::Controllers::CommsSessionController> m_CommsSessionController;
    QPointer<const CommunicationsWindowManager> m_CommsWindowManager;
    bool m_IsTransfer;
    QString m_ConferencingText;
    bool m_AddingToConference = false;
};

} // namespace Utils
