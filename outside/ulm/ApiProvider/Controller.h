#pragma once

#include <QObject>
#include <QStandardItemModel>

namespace Ulm {
namespace Configuration {
class Config;
}

namespace ApiProvider {

// The core's connector interface for other programs (add-ins that place calls, open web tabs or
// show the client). The stand-in is a shell: no connector ever connects, its model of connectors
// stays empty, and a test emits the signals.
class Controller : public QObject {
    Q_OBJECT
public:
    explicit Controller(QObject* parent = nullptr);

    void InitializeController();
    bool Initialize(Configuration::Config* config, QObject* contacts);
    // Model 1: the connected add-ins.
    QAbstractItemModel* getModel(int id);
    void Uninitialize();
    void Signout();

    bool isControllerInitialized() const { return m_ControllerInitialized; }
    bool isInitialized() const { return m_Initialized; }
    int signoutCount() const { return m_SignoutCount; }

signals:
    void openWebTab();
    void updateWebTab();
    void closeWebTab();
    void callVoicemail();
    void showClientWindowCommand();
    void createCall();
    void communicationAttempt();
    void createChat();
    void activateSession();
    void setCommunicationControls();
    void initiatingCommunication();

public slots:
    void onWebTabOpened();
    void guestJoinLinkReceived();
    void setSettingCache();

private:
    QStandardItemModel m_Connectors;
    bool m_ControllerInitialized = false;
    bool m_Initialized = false;
    int m_SignoutCount = 0;
};

} // namespace ApiProvider
} // namespace Ulm
