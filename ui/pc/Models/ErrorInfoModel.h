#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Ulm {
namespace Actions {
class Provider;
}
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Models {

// The error banners of the main window.
class ErrorInfoModel : public QAbstractListModel {
    Q_OBJECT
public:
    ErrorInfoModel(Ulm::Sessions::SessionManagerBase* session, QObject* owner, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_Session(session)
    {
        Q_UNUSED(owner)
    }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 0; }
    QVariant data(const QModelIndex&, int) const override { return QVariant(); }
    // The banner links: "Learn more" and "[X]" of a row.
    Q_INVOKABLE void showExtendedInfo(int row) { emit extendedInfoRequested(row); }
    Q_INVOKABLE void infoIgnored(int row) { emit infoIgnoredRequested(row); }

signals:
    void errorCountChanged();
    // A banner's link asks for a settings page (page, section, item).
    void settingsActivated(int page, int section, int item);
    void extendedInfoRequested(int row);
    void infoIgnoredRequested(int row);

public slots:
    // Conditions the banners report; the banners themselves come with the model's own code.
    void allowedToStartNewCommsSessionChanged(bool allowed) { m_AllowedToStart = allowed; }
    void ldapQueryAuthenticationFailed() { m_LdapFailed = true; }
    void ldapQueryAuthenticationFixed() { m_LdapFailed = false; }
    void outlookFeatureChanged() { ++m_OutlookChanges; }

public:
    bool allowedToStartNewCommsSession() const { return m_AllowedToStart; }
    bool ldapAuthenticationFailed() const { return m_LdapFailed; }
    int outlookFeatureChanges() const { return m_OutlookChanges; }

private:
    Ulm::Sessions::SessionManagerBase* m_Session;
    bool m_AllowedToStart = true;
    bool m_LdapFailed = false;
    int m_OutlookChanges = 0;
};

} // namespace Models
