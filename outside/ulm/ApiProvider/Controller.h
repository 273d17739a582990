#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QUuid>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Contacts {
class Contacts;
}
namespace ApiProvider {

// The core's connector interface for other programs (add-ins that place calls, open web tabs or
// show the client). The stand-in records the program's calls; a test emits the connector's
// requests and sets whether Initialize succeeds.
class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject* parent = nullptr);

    void InitializeController();
    bool isControllerInitialized() const { return m_ControllerInitialized; }

    // Works for a session; false when the connector cannot run for it.
    bool Initialize(Configuration::Config* config, const QSharedPointer<Contacts::Contacts>& contacts);
    void Uninitialize();
    void Signout() { m_Calls << QStringLiteral("Signout"); }
    // Model 1: the connected programs.
    QAbstractItemModel* getModel(int id);

    // Control surface.
    void setInitializeResult(bool ok) { m_InitializeResult = ok; }
    bool initialized() const { return m_Initialized; }
    QStringList calls() const { return m_Calls; }

signals:
    // A connected program (clientId) asks for a web tab; later requests name the tab by its id.
    void openWebTab(int clientId, const QString& url, const QString& name);
    void updateWebTab(const QUuid& tabId, const QString& url, const QString& name);
    void closeWebTab(const QUuid& tabId);
    void callVoicemail();
    void showClientWindowCommand();
    void createCall(const QString& address);
    void communicationAttempt();
    void createChat(const QString& address);
    void activateSession(int callId);
    void setCommunicationControls(const QString& mode);
    void initiatingCommunication(bool on);

public slots:
    void onWebTabOpened(int clientId, const QUuid& tabId, const QString& url)
    {
        m_Calls << QStringLiteral("onWebTabOpened %1 %2 %3").arg(clientId).arg(tabId.toString(), url);
    }
    void guestJoinLinkReceived(const QString& link) { m_Calls << QStringLiteral("guestJoinLinkReceived ") + link; }
    void setSettingCache() {}

private:
    bool m_ControllerInitialized = false;
    bool m_InitializeResult = true;
    bool m_Initialized = false;
    QAbstractItemModel* m_Model = nullptr;
    QStringList m_Calls;
};

} // namespace ApiProvider
} // namespace Ulm
