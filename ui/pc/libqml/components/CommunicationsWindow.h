#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QPointer>

namespace Models {
class TabbedCommunicationsModel;
}
namespace Providers {
class Factory;
}
namespace Ulm {
namespace Controllers {
class CommunicationSession;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
class CommunicationSessionUiData;
class CommunicationSessionUiHelper;
class CommunicationsDragDropHandler;
class CreationUiData;
class TabData;
} // namespace Utils

namespace QML {
class MainWindow;

// A communication session (or a creation tab) shown in a top-level window of its own instead of
// a main-window tab: a session opened in communication-controls mode, or a tab the user
// detached. The window publishes the tab to its QML, keeps its title (held back while an alert
// waits for the user), saves and restores its geometry, and offers the call-debug and mute keys.
class CommunicationsWindow : public Window {
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel* tabbedCommunicationsModel READ tabbedCommunicationsModel CONSTANT)
    Q_PROPERTY(bool isDarkModeEnabled READ isDarkModeEnabled NOTIFY darkModeChanged)
    Q_PROPERTY(QObject* configXml READ configXml CONSTANT)
    Q_PROPERTY(QString productName READ productName CONSTANT)
    // Whether the main window lists active communications (false without a main window).
    Q_PROPERTY(bool hasActiveCommunications READ hasActiveCommunications NOTIFY hasActiveCommunicationsChanged)
    // Changes whenever the main window's contacts change their presence (false without a main window).
    Q_PROPERTY(bool contactPresenceChanged READ contactPresenceChanged NOTIFY contactPresenceUpdated)
public:
    // Exactly one of uiData and creationUiData is given. parent is not used: the window has none.
    CommunicationsWindow(Ulm::Sessions::SessionManagerBase* session, Utils::CommunicationSessionUiData* uiData,
                         Utils::CreationUiData* creationUiData, const Providers::Factory* factory, bool alwaysOnTop,
                         Utils::CommunicationSessionUiHelper* uiHelper, Models::TabbedCommunicationsModel* tabModel,
                         QWindow* parent = nullptr);
    ~CommunicationsWindow() override;

    // The window's place and size in the application settings (x, y, width, height).
    static constexpr int kSettingX = 13;
    static constexpr int kSettingY = 14;
    static constexpr int kSettingWidth = 15;
    static constexpr int kSettingHeight = 16;
    static constexpr int kDefaultWidth = 756;
    static constexpr int kDefaultHeight = 598;

    Utils::CommunicationSessionUiData* getUiData() const;
    Utils::CreationUiData* getCreationUiData() const;
    Utils::CommunicationsDragDropHandler* dragDropHandler() const { return m_DragDropHandler; }
    // The session of the window's UI data; null when there is none or it has gone.
    Ulm::Controllers::CommunicationSession* getSession() const;
    // Loads the root QML and places the window; false when the QML does not load.
    bool Activate();

    QAbstractItemModel* tabbedCommunicationsModel() const;
    bool isDarkModeEnabled() const { return m_DarkModeEnabled; }
    QObject* configXml() const;
    QString productName() const;
    bool hasActiveCommunications() const;
    // Whether a call of the user is with this number, as the main window tells it.
    Q_INVOKABLE bool isActiveOnCallForPhoneNumber(const QString& number) const;
    // The main window while there is one (the session views call its invokables), else this window.
    QObject* rootWindow() override;
    // The contact card's questions about a number and its e-mail link, answered by the main window.
    Q_INVOKABLE bool isPhoneNumberOnCall(const QString& number) const;
    Q_INVOKABLE bool isPhoneNumberVideoCapable(const QString& number) const;
    Q_INVOKABLE bool isPremiumCode(const QString& number) const;
    Q_INVOKABLE void sendEmail(const QString& address) const;
    bool contactPresenceChanged() const;

    // An alert arrived while the window was inactive: title changes wait for the user.
    bool hasPendingAlert() const { return m_PendingAlert; }
    void setPendingAlert(bool pending) { m_PendingAlert = pending; }
    int pendingAlertFlags() const { return m_PendingAlertFlags; }
    // Releases a pending alert as focusing the window does: the held title is shown, and a share
    // that became active meanwhile shows the window maximized.
    void releasePendingAlert();

    void setWindowTitle(const QString& title) override;
    QString windowTitle() const override;
    bool handleClose() override;
    QSize getMinimumWindowSize() const override;
    QString getHelpContext() const override;

    // The geometry as saved in the application settings, with the defaults for a value that is
    // missing or not a number.
    static QRect savedGeometry();

private:
    // The application's main window, or null.
    static QML::MainWindow* mainWindow();

signals:
    void windowVisible(bool visible, const QML::CommunicationsWindow* window);
    void aboutToBeDestroyed();
    void showCallDebugInfoWindow();
    void showCVSessionDebugWindow();
    void darkModeChanged(bool enabled);
    void hasActiveCommunicationsChanged();
    void contactPresenceUpdated();

public slots:
    void setTitle(const QString& title);
    void setDarkModeEnabled(bool enabled);
    void onShareStateChanged(bool shareOngoing);
    void showAndActivate() override;

protected slots:
    void sessionStateChanged(Ulm::Controllers::CommunicationSession* session, uint oldState, uint newState,
                             bool incoming);
    void backgroundActivateWindow();
    void shareActiveInWindow();
    void alertUser(int type);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void connectCommSessionSignals();
    void addWindowShortcuts();
    void requestCapabilities();
    void saveGeometry();

    QPointer<Utils::CommunicationSessionUiData> m_CommsUiData;
    QPointer<Utils::CreationUiData> m_CreationUiData;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<const Providers::Factory> m_Factory;
    QPointer<Models::TabbedCommunicationsModel> m_TabbedCommsModel;
    Utils::CommunicationsDragDropHandler* m_DragDropHandler = nullptr;
    bool m_PendingAlert = false;
    QString m_PendingTitle;
    int m_PendingAlertFlags = 0;
    bool m_DarkModeEnabled = false;
};

} // namespace QML
