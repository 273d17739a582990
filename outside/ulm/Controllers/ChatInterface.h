#pragma once

#include <QObject>
#include <QStringList>

namespace Ulm {
namespace Controllers {

// The chat of a communication session in the stand-in core: its kind and the yes/no queries the
// program asks of it. Messages are not carried; a test or the session script sets the answers.
class ChatInterface : public QObject {
    Q_OBJECT
public:
    explicit ChatInterface(int chatType = 0, QObject* parent = nullptr) : QObject(parent), m_ChatType(chatType) {}

    // Controllers::ChatType::Type: 0 one-to-one, 1 group, 2 room, 3 SMS.
    int getChatType() const { return m_ChatType; }
    bool isMultiUserChat() const { return m_MultiUser; }
    // A room of the kind that also withholds the room-configuration action.
    bool isPersistentRoom() const { return m_PersistentRoom; }
    // The user's own meeting room.
    bool isOwnVorraRoom() const { return m_OwnVorraRoom; }
    bool isBroadcast() const { return m_Broadcast; }
    // Whether the chat can send now.
    bool getChatState() const { return m_ChatState; }
    // Whether the chat's window is the one in front (the program clears it for a new session).
    void setChatWindowActive(bool active)
    {
        m_WindowActive = active;
        m_Calls << QStringLiteral("setChatWindowActive %1").arg(active);
    }
    bool isChatWindowActive() const { return m_WindowActive; }
    // The text of the newest message, and whether a file transfer came after it.
    QString getText() const { return m_Text; }
    bool isLastFileTransferNewer() const { return m_FileTransferNewer; }
    // Sending: the core queues the message or file; the stand-in records it.
    void sendMessage(const QString& text)
    {
        m_Calls << QStringLiteral("sendMessage ") + text;
        emit messageSent(text);
    }
    void sendFile(const QString& path)
    {
        m_Calls << QStringLiteral("sendFile ") + path;
        emit fileSent(path);
    }

    // Control surface.
    void setChatType(int type) { m_ChatType = type; }
    void setMultiUserChat(bool on) { m_MultiUser = on; }
    void setPersistentRoom(bool on) { m_PersistentRoom = on; }
    void setOwnVorraRoom(bool on) { m_OwnVorraRoom = on; }
    void setBroadcast(bool on) { m_Broadcast = on; }
    void setChatState(bool on) { m_ChatState = on; }
    // A message arrives: its text, or a file transfer newer than the last text.
    void receive(const QString& text, bool fileTransfer = false)
    {
        m_Text = text;
        m_FileTransferNewer = fileTransfer;
        emit messageReceived();
    }
    QStringList calls() const { return m_Calls; }

signals:
    void messageReceived();
    void messageSent(const QString& text);
    // Where the core sends through the messaging library: the sent message's id and its state
    // (1 sending, 2 sent, 3 failed; an empty id when the library refused the message).
    void messageStateChanged(const QString& messageId, int state);
    void fileSent(const QString& path);
    void closed();

private:
    int m_ChatType;
    QString m_Text;
    bool m_FileTransferNewer = false;
    bool m_MultiUser = false;
    bool m_PersistentRoom = false;
    bool m_OwnVorraRoom = false;
    bool m_Broadcast = false;
    bool m_ChatState = true;
    bool m_WindowActive = true;
    QStringList m_Calls;
};

} // namespace Controllers

namespace Communications {
// The core names the same chat interface in its communications namespace.
using ChatInterface = Controllers::ChatInterface;
} // namespace Communications
} // namespace Ulm
