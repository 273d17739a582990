#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

namespace QML {
class Window;
}

namespace Utils {

class CommsUIDefs {
    Q_GADGET
public:
    // How a tab's content is shown now.
    enum UiShowMode { NoUiShown = 0, ShownInWindow = 1, ShownInTab = 2 };
    Q_ENUM(UiShowMode)
    // The layout a communication's view shows.
    enum CommsUIState {
        CommsInit = 0,
        CommsNone = 1,
        CommsChat = 2,
        CommsAudioCall = 3,
        CommsRemoteVideo = 4,
        CommsLocalVideo = 5,
        CommsShare = 6
    };
    Q_ENUM(CommsUIState)
    // What the information pane beside a communication shows.
    enum InfoPaneView { None = 0, VCard = 1, RoomInfo = 2, EditSpace = 3, Files = 4 };
    Q_ENUM(InfoPaneView)
};

// What every tab of the communications area carries: an id, a title (a custom one wins over the
// default), whether it is the current tab, how it is shown, and the window showing it.
class TabData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(bool isActiveTab READ isActiveTab WRITE setIsActiveTab NOTIFY isActiveTabChanged)
    Q_PROPERTY(Utils::CommsUIDefs::UiShowMode uiShowMode READ uiShowMode WRITE setUiShowMode NOTIFY uiShowModeChanged)
    Q_PROPERTY(QString iconPath READ iconPath NOTIFY iconPathChanged)
public:
    explicit TabData(QObject* parent = nullptr);
    ~TabData() override;

    QString id() const { return m_Id.toString(); }
    // The custom title when set, else the default title.
    QString title() const { return m_CustomTitle.isEmpty() ? m_Title : m_CustomTitle; }
    void setTitle(const QString& title);
    void setCustomTitle(const QString& title);
    bool isActiveTab() const { return m_IsActiveTab; }
    void setIsActiveTab(bool active);
    CommsUIDefs::UiShowMode uiShowMode() const { return m_UiShowMode; }
    void setUiShowMode(CommsUIDefs::UiShowMode mode);
    QML::Window* getWindow() const;

    virtual QString iconPath() const { return QString(); }
    virtual void connectWindowSpecificSignals(QML::Window* window, bool connect);
    virtual bool disconnectWindowSpecificSignals();
    // The user closes the tab from its close button: by default as closeUi(); a session may ask
    // the user first.
    Q_INVOKABLE virtual bool requestClose() { return closeUi(); }

signals:
    void isActiveTabChanged(bool active);
    void uiShowModeChanged();
    void closeTab();
    void closeWindow();
    void titleChanged(QString title);
    void uiShowChanged(bool shown);
    void detachTab();
    void iconPathChanged();

public slots:
    // Asks the content to close: the base emits closeTab().
    virtual bool closeUi();

private:
    void changeTitle(QString& stored, const QString& title);

    QUuid m_Id;
    QString m_Title;
    QString m_CustomTitle;
    bool m_IsActiveTab = false;
    CommsUIDefs::UiShowMode m_UiShowMode = CommsUIDefs::NoUiShown;
    QPointer<QML::Window> m_Window;
};

// A web page shown as a tab.
class WebTabData : public TabData {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
public:
    explicit WebTabData(const QString& url, QObject* parent = nullptr);
    QString url() const { return m_Url; }
    void setUrl(const QString& url);

signals:
    void urlChanged(QString url);

private:
    QString m_Url;
};

// The settings shown as a tab: it closes only through closeSettings().
class SettingsTabData : public TabData {
    Q_OBJECT
public:
    using TabData::TabData;

public slots:
    bool closeUi() override { return false; }
    bool closeSettings();
};

} // namespace Utils
