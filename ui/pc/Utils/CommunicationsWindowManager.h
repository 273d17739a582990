#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm
namespace QML {
class Window;
}

namespace Utils {

class CommunicationSessionUiData;

// Keeps the communication windows (calls, chats, web and settings tabs) of a signed-in session.
// This is the part the session life cycle uses; the windows themselves come with their own code.
class CommunicationsWindowManager : public QObject {
    Q_OBJECT
public:
    CommunicationsWindowManager(Ulm::Sessions::SessionManagerBase* session, QObject* parent = nullptr);
    ~CommunicationsWindowManager() override;

    bool Initialize(QObject* providersFactory);
    bool isInitialized() const { return m_Initialized; }

    // The open communication windows, in the order they opened.
    QList<QML::Window*> communicationWindows() const;
    void addCommunicationWindow(QML::Window* window);

    CommunicationSessionUiData* getUiDataForCallId(int callId) const;
    QList<CommunicationSessionUiData*> getAllUiData() const;
    // Takes the window-side state of a communication (owned by the manager).
    void addUiData(CommunicationSessionUiData* data);
    // Brings the controls of the call forward; activate false leaves the focus where it is. False
    // when the manager has no window for the call.
    bool ensureCommunicationControlsAreVisible(int callId, bool activate);
    void setMainWindowFocused(bool focused) { m_MainWindowFocused = focused; }
    // Opens a creation tab (new message, space, contact or group) with the participants and text.
    void createUiDataForCreationUi(int mode, const QStringList& participants, const QString& text)
    {
        m_Calls << QStringLiteral("createUiDataForCreationUi %1 %2 %3").arg(mode).arg(participants.join(',')).arg(text);
    }

    // What reached the manager, for tests.
    QStringList calls() const { return m_Calls; }

signals:
    void webTabOpened(const QString& id);
    void openPreferences();

public slots:
    void onOpenWebTab(const QString& id, const QString& url);
    void onUpdateWebTab(const QString& id, const QString& url);
    void onCloseWebTab(const QString& id);
    void checkVoiceMails();
    // The contacts' sort field changed: the open windows sort their lists again.
    void primarySortFieldChanged() { m_Calls << QStringLiteral("primarySortFieldChanged"); }

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QList<QPointer<QML::Window>> m_Windows;
    QList<QPointer<CommunicationSessionUiData>> m_UiData;
    bool m_Initialized = false;
    bool m_MainWindowFocused = false;
    QStringList m_Calls;
};

} // namespace Utils
