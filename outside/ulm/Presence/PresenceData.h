#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

namespace Ulm {
namespace Presence {

// A contact's presence as the core holds it: state, note and picture. Tests and the demo data set
// the picture through setAvatar.
class PresenceData : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString avatarId READ avatarId NOTIFY changed)
    Q_PROPERTY(int state READ state NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
public:
    explicit PresenceData(const QString& avatarId = QString(), QObject* parent = nullptr)
        : QObject(parent), m_AvatarId(avatarId)
    {
    }

    QString avatarId() const { return m_AvatarId; }
    int state() const { return m_State; }
    QString note() const { return m_Note; }
    // The contact's picture; null when the contact has none.
    QPixmap getAvatar() const { return m_Avatar; }

    void setAvatar(const QPixmap& avatar)
    {
        m_Avatar = avatar;
        emit changed();
    }
    void setState(int state, const QString& note)
    {
        m_State = state;
        m_Note = note;
        emit changed();
    }

signals:
    void changed();

private:
    QString m_AvatarId;
    QPixmap m_Avatar;
    int m_State = 0;
    QString m_Note;
};

} // namespace Presence
} // namespace Ulm
