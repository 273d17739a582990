#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/libqml/window/Window.h"

#include <QPoint>
#include <QPointer>
#include <QString>

class NotificationManager;

namespace Utils {
class CommunicationSessionUiHelper;
}

namespace QML {

// The toast window of an incoming call, chat, file transfer, waiting guest, meeting-room
// invitation or share: a small frameless window on top that takes the size of its QML. It carries
// what the toast shows (title and text, the text already escaped for rich text) and turns the
// user's answer into the session UI data's accepted or ignored signal. The notification manager
// builds it, keeps it in its model and places it; closing the toast deletes it.
class CommunicationNotification : public Window {
    Q_OBJECT
    Q_PROPERTY(QObject* session READ sessionObject CONSTANT)
    Q_PROPERTY(NotificationType type READ type CONSTANT)
    Q_PROPERTY(QPoint mousePos READ mousePos)
    Q_PROPERTY(QObject* contact READ contactObject NOTIFY guestContactChanged)
    Q_PROPERTY(QObject* uCaaSVorraContact READ uCaaSVorraContactObject CONSTANT)
    Q_PROPERTY(QObject* commsSessionUiHelper READ commsSessionUiHelper CONSTANT)
    Q_PROPERTY(bool isGuest READ isGuest WRITE setIsGuest NOTIFY guestContactChanged)
    Q_PROPERTY(QObject* notificationManager READ notificationManagerObject CONSTANT)
    Q_PROPERTY(bool singleClickMode READ singleClickMode)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int stackIndex READ stackIndex NOTIFY stackIndexChanged)
public:
    enum NotificationType {
        CallNotification = 0,
        ChatNotification = 1,
        FiletransferNotification = 2,
        GuestNotification = 3,
        VorraNotification = 4,
        ShareNotification = 5,
    };
    Q_ENUM(NotificationType)

    CommunicationNotification(Utils::CommunicationSessionUiData* uiData, NotificationType type,
                              Utils::CommunicationSessionUiHelper* helper, NotificationManager* manager,
                              Ulm::Contacts::ContactPtr contact, QWindow* parent = nullptr);
    ~CommunicationNotification() override;

    NotificationType type() const { return m_Type; }
    Utils::CommunicationSessionUiData* uiData() const { return m_UiData.data(); }
    Ulm::Controllers::CommunicationSession* session() const;
    QObject* sessionObject() const { return session(); }
    QPoint mousePos() const;
    // The guest of a guest toast.
    Ulm::Contacts::ContactPtr contact() const { return m_GuestContact; }
    void setContact(Ulm::Contacts::ContactPtr contact) { m_GuestContact = std::move(contact); }
    QObject* contactObject() const { return m_GuestContact.data(); }
    // The room of a meeting-room toast.
    Ulm::Contacts::ContactPtr uCaaSVorraContact() const { return m_RoomContact; }
    QObject* uCaaSVorraContactObject() const { return m_RoomContact.data(); }
    QObject* commsSessionUiHelper() const;
    bool isGuest() const { return m_IsGuest; }
    void setIsGuest(bool guest) { m_IsGuest = guest; }
    QObject* notificationManagerObject() const;
    bool singleClickMode() const;

    QString title() const { return m_Title; }
    void setTitle(const QString& title);
    QString text() const { return m_Text; }
    // Plain text from the peer; shown escaped so that markup in a message stays text.
    void setPlainText(const QString& text);
    // Place in the stack of open toasts, 0 at the bottom; -1 before the first layout.
    int stackIndex() const { return m_StackIndex; }
    void setStackIndex(int index);
    bool isClosed() const { return m_Closed; }

public slots:
    // The user takes the call, chat or invitation; a call toast asks the core to answer the call.
    void accept();
    void ignore();
    // Hides the toast, leaves the manager's model and deletes the window on the next turn.
    void close();

signals:
    void guestContactChanged();
    void uCaaSVorraNotificationAccepted(QObject* contact);
    void chatNotificationAccepted();
    void titleChanged();
    void textChanged();
    void stackIndexChanged();
    void closed();

private:
    QPointer<Utils::CommunicationSessionUiData> m_UiData;
    NotificationType m_Type;
    Ulm::Contacts::ContactPtr m_GuestContact;
    Ulm::Contacts::ContactPtr m_RoomContact;
    QPointer<Utils::CommunicationSessionUiHelper> m_Helper;
    bool m_IsGuest = true;
    QPointer<NotificationManager> m_Manager;
    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
    QString m_Title;
    QString m_Text;
    int m_StackIndex = -1;
    bool m_Closed = false;
};

} // namespace QML

