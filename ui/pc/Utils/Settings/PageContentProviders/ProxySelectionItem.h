#pragma once

#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"

namespace Utils {
namespace Settings {

// The row that edits the web proxy of the core: none, the system's, or a proxy given here (server
// and port of plain and of secure requests). The values are the core's proxy settings, read and
// written at once; the core reads them when it starts, so a change needs a restart (the row's
// description says so).
class ProxySelectionItem : public SettingsItem {
    Q_OBJECT
    Q_PROPERTY(bool noProxy READ isNoProxy WRITE setNoProxy NOTIFY noProxyChanged)
    Q_PROPERTY(bool systemProxy READ isSystemProxy WRITE setSystemProxy NOTIFY systemProxyChanged)
    Q_PROPERTY(bool clientProxy READ isClientProxy WRITE setClientProxy NOTIFY clientProxyChanged)
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY serverChanged)
    Q_PROPERTY(QString port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(QString secureServer READ secureServer WRITE setSecureServer NOTIFY secureServerChanged)
    Q_PROPERTY(QString securePort READ securePort WRITE setSecurePort NOTIFY securePortChanged)

public:
    enum Mode : int { NoProxy = 0, SystemProxy = 1, ClientProxy = 2 };

    ProxySelectionItem(PageContentProvider* provider, QObject* parent);
    ~ProxySelectionItem() override;

    int mode() const { return m_Mode; }
    bool isNoProxy() const { return m_Mode == NoProxy; }
    bool isSystemProxy() const { return m_Mode == SystemProxy; }
    bool isClientProxy() const { return m_Mode == ClientProxy; }
    QString server() const;
    QString port() const;
    QString secureServer() const;
    QString securePort() const;

public slots:
    // true stores the mode; false does nothing (the view's radio buttons are exclusive, the one
    // checked writes true).
    void setNoProxy(bool on);
    void setSystemProxy(bool on);
    void setClientProxy(bool on);
    void setServer(const QString& server);
    void setPort(const QString& port);
    void setSecureServer(const QString& server);
    void setSecurePort(const QString& port);

signals:
    void noProxyChanged(bool noProxy);
    void systemProxyChanged(bool systemProxy);
    void clientProxyChanged(bool clientProxy);
    void serverChanged(const QString& server);
    void portChanged(const QString& port);
    void secureServerChanged(const QString& secureServer);
    void securePortChanged(const QString& securePort);

private:
    void setMode(Mode mode);
    QString text(int key) const;
    QString store(int key, const QString& text);

    int m_Mode = NoProxy;
    Ulm::Setting::Settings m_Settings;
};

} // namespace Settings
} // namespace Utils
