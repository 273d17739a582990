#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Controllers {

// Runs the communication sessions (calls, chats) of a signed-in session. The stand-in records
// what reaches its slots.
class CommsSessionController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Places the call of a tel: or callto: link; the stand-in logs and records the address and
    // gives the answer a test set (the scenario's callUrlAnswer, else true).
    bool handleTelAndCalltoUrl(const QString& url);
    static void setTelAndCalltoAnswer(bool answer);
    bool isApiInitiatingCommunication() const { return m_ApiInitiating; }
    QStringList calls() const { return m_Calls; }

signals:
    void callStarting(int callId);
    void groupCommunicationError(int max, bool existingSession);
    // A communication asks to bring the program forward from the background.
    void handleBackgroundActivationChange();
    // Something was dropped on a communication's view (the view's drop reaches it).
    void droppedOnCommunication();
    // The chat in front changed (its address), and chat activity happened.
    void chatChanged(QString jid);
    void chatActivityChanged();

public slots:
    void preferencesChanged(bool) { m_Calls << QStringLiteral("preferencesChanged"); }
    void createCall(const QString& address) { m_Calls << QStringLiteral("createCall ") + address; }
    void createChat(const QString& address) { m_Calls << QStringLiteral("createChat ") + address; }
    void handleActivateSessionOfCall(int callId) { m_Calls << QStringLiteral("activate %1").arg(callId); }
    void setApiCommunicationControls(const QString& mode) { m_Calls << QStringLiteral("controls ") + mode; }
    void setApiInitiatingCommunication(bool on) { m_ApiInitiating = on; }
    void closeLastSessionWithChatOnly() {}

private:
    bool m_ApiInitiating = false;
    QStringList m_Calls;
};

} // namespace Controllers
} // namespace Ulm
