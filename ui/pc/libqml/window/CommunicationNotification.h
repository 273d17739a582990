#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace QML {

// One toast of an incoming call, chat, file transfer, guest or room invitation. It carries what
// the toast shows (title and text, the text already escaped for rich text) and turns the user's
// answer into the session UI data's accepted or ignored signal. The notification manager owns it
// and keeps it in its model while it is open.
class CommunicationNotification : public QObject {
    Q_OBJECT
    Q_PROPERTY(int type READ type CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool isGuest READ isGuest WRITE setIsGuest NOTIFY guestContactChanged)
    Q_PROPERTY(int position READ position NOTIFY positionChanged)
public:
    enum Type {
        CallNotification = 0,
        ChatNotification = 1,
        FiletransferNotification = 2,
        GuestNotification = 3,
        VorraNotification = 4,
        ShareNotification = 5,
    };
    Q_ENUM(Type)

    CommunicationNotification(int type, Utils::CommunicationSessionUiData* uiData, QObject* parent = nullptr);

    int type() const { return m_Type; }
    Utils::CommunicationSessionUiData* uiData() const { return m_UiData.data(); }
    Ulm::Controllers::CommunicationSession* session() const { return m_Session.data(); }
    QString title() const { return m_Title; }
    void setTitle(const QString& title);
    QString text() const { return m_Text; }
    // Plain text from the peer; shown escaped so that markup in a message stays text.
    void setPlainText(const QString& text);
    bool isGuest() const { return m_IsGuest; }
    void setIsGuest(bool guest) { m_IsGuest = guest; }
    Ulm::Contacts::ContactPtr contact() const { return m_Contact; }
    void setContact(Ulm::Contacts::ContactPtr contact) { m_Contact = std::move(contact); }
    // Place in the stack of open toasts, 0 at the bottom.
    int position() const { return m_Position; }
    void setPosition(int position);
    bool isClosed() const { return m_Closed; }

public slots:
    void accept();
    void ignore();
    // Closes the toast; the manager drops it from its model and deletes it later.
    void close();

signals:
    void titleChanged();
    void textChanged();
    void guestContactChanged();
    void positionChanged();
    void closed();

private:
    int m_Type;
    QPointer<Utils::CommunicationSessionUiData> m_UiData;
    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
    QString m_Title;
    QString m_Text;
    bool m_IsGuest = false;
    Ulm::Contacts::ContactPtr m_Contact;
    int m_Position = 0;
    bool m_Closed = false;
};

} // namespace QML
