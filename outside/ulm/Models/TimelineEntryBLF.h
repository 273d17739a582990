#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

#include <QVariantList>

namespace Ulm {
namespace Models {

// A monitored user of the busy-lamp list: the number, the user's calls ("dialogs", each with
// callee, displayName and blfState) and the lamp's state (2: an incoming call).
class TimelineEntryBLF : public TimelineEntry
{
    Q_OBJECT
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QVariantList blfDialogs READ blfDialogs NOTIFY blfChanged)
    Q_PROPERTY(int blfState READ blfState NOTIFY blfChanged)
    Q_PROPERTY(QString blfExtensionNumber READ blfExtensionNumber CONSTANT)
    Q_PROPERTY(QString blfUserName READ blfUserName CONSTANT)

public:
    explicit TimelineEntryBLF(QObject* parent = nullptr) : TimelineEntry(BLF, parent) {}

    QString phone() const { return m_Phone; }
    QVariantList blfDialogs() const { return m_Dialogs; }
    int blfState() const { return m_State; }
    QString blfExtensionNumber() const { return m_Extension; }
    QString blfUserName() const { return m_UserName; }

    // Control surface.
    void setMonitoredUser(const QString& phone, const QString& extension, const QString& userName)
    {
        m_Phone = phone;
        m_Extension = extension;
        m_UserName = userName;
    }
    void setBlf(int state, const QVariantList& dialogs)
    {
        m_State = state;
        m_Dialogs = dialogs;
        emit blfChanged();
    }

signals:
    void blfChanged();

private:
    QString m_Phone;
    QVariantList m_Dialogs;
    int m_State = 0;
    QString m_Extension;
    QString m_UserName;
};

} // namespace Models
} // namespace Ulm
