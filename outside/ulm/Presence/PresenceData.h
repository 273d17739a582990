#pragma once

#include <QDateTime>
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
    // The advanced presence of the user's own contact: a state with an end, where unanswered calls
    // go meanwhile and how the user is alerted. The stand-in keeps what was published.
    Q_PROPERTY(int internalPresence READ internalPresence NOTIFY advancedChanged)
    Q_PROPERTY(QDateTime expirationTime READ expirationTime NOTIFY advancedChanged)
    Q_PROPERTY(bool fetching READ fetching NOTIFY advancedChanged)
    Q_PROPERTY(QString transferNumber READ getTransferNumber NOTIFY advancedChanged)
    Q_PROPERTY(bool alertMeFirstEnabled READ alertMeFirstEnabled NOTIFY advancedChanged)
    Q_PROPERTY(bool alertMeFirst READ alertMeFirst NOTIFY advancedChanged)
    Q_PROPERTY(bool silentAlert READ silentAlert NOTIFY advancedChanged)
    Q_PROPERTY(int numberOfRingsForAlerting READ numberOfRingsForAlerting NOTIFY advancedChanged)
    Q_PROPERTY(int numberOfRingsForAlertingRangeMin READ numberOfRingsForAlertingRangeMin NOTIFY advancedChanged)
    Q_PROPERTY(int numberOfRingsForAlertingRangeMax READ numberOfRingsForAlertingRangeMax NOTIFY advancedChanged)
public:
    // Advanced (custom) states; 0 is none.
    enum AdvancedState { NoAdvancedState = 0, Unavailable = 1, OutOfOffice = 2, Vacation = 3, BusinessTrip = 4,
                         GoneForDay = 5, Training = 6, Lunch = 7, Meeting = 8, TemporarilyOut = 9 };
    Q_ENUM(AdvancedState)

    explicit PresenceData(const QString& avatarId = QString(), QObject* parent = nullptr)
        : QObject(parent), m_AvatarId(avatarId)
    {
    }

    QString avatarId() const { return m_AvatarId; }
    QString getAvatarId() const { return m_AvatarId; }
    int state() const { return m_State; }
    // Whether the presence service reaches the contact (for the own contact: the user is signed
    // in to it); true unless a test sets it.
    bool online() const { return m_Online; }
    void setOnline(bool online)
    {
        m_Online = online;
        emit changed();
    }
    QString note() const { return m_Note; }
    // The contact's picture; null when the contact has none.
    QPixmap getAvatar() const { return m_Avatar; }

    // Removes the picture (the core tells the service); counted for tests.
    void clearAvatar()
    {
        m_Avatar = QPixmap();
        ++m_ClearAvatarCount;
        emit changed();
    }
    int clearAvatarCount() const { return m_ClearAvatarCount; }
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

    int internalPresence() const { return m_InternalPresence; }
    QDateTime expirationTime() const { return m_ExpirationTime; }
    bool fetching() const { return m_Fetching; }
    QString getTransferNumber() const { return m_TransferNumber; }
    bool alertMeFirstEnabled() const { return m_AlertMeFirstEnabled; }
    bool alertMeFirst() const { return m_AlertMeFirst; }
    bool silentAlert() const { return m_SilentAlert; }
    int numberOfRingsForAlerting() const { return m_Rings; }
    int numberOfRingsForAlertingRangeMin() const { return m_RingsMin; }
    int numberOfRingsForAlertingRangeMax() const { return m_RingsMax; }
    // Asks the service for the current advanced presence; the stand-in answers at once.
    Q_INVOKABLE void fetchAdvancedPresence() { ++m_FetchCount; }
    int fetchCount() const { return m_FetchCount; }

    // Control surface and what the program publishes (the stand-in records each publication).
    struct Publication {
        int state = 0;
        QDateTime until;
        QString transferNumber;
        bool ringReminder = false;
        bool alertMeFirst = false;
        int numberOfRings = 0;
    };
    void publishAdvancedPresence(const Publication& publication)
    {
        m_Publications << publication;
        m_InternalPresence = publication.state;
        m_ExpirationTime = publication.until;
        m_SilentAlert = publication.ringReminder;
        m_AlertMeFirst = publication.alertMeFirst;
        if (publication.numberOfRings > 0)
            m_Rings = publication.numberOfRings;
        setTransferNumber(publication.transferNumber);
        emit advancedChanged();
    }
    QList<Publication> publications() const { return m_Publications; }
    void setTransferNumber(const QString& number)
    {
        if (number == m_TransferNumber)
            return;
        m_TransferNumber = number;
        emit transferNumberChanged(number);
        emit advancedChanged();
    }
    void setAlerting(bool alertMeFirstEnabled, int ringsMin, int ringsMax)
    {
        m_AlertMeFirstEnabled = alertMeFirstEnabled;
        m_RingsMin = ringsMin;
        m_RingsMax = ringsMax;
        emit advancedChanged();
    }

signals:
    void changed();
    void advancedChanged();
    void transferNumberChanged(QString number);

private:
    QString m_AvatarId;
    QPixmap m_Avatar;
    int m_State = 0;
    bool m_Online = true;
    QString m_Note;
    int m_InternalPresence = 0;
    QDateTime m_ExpirationTime;
    bool m_Fetching = false;
    QString m_TransferNumber;
    bool m_AlertMeFirstEnabled = false;
    bool m_AlertMeFirst = false;
    bool m_SilentAlert = false;
    int m_Rings = 3;
    int m_RingsMin = 1;
    int m_RingsMax = 5;
    int m_FetchCount = 0;
    int m_ClearAvatarCount = 0;
    QList<Publication> m_Publications;

    // ---- A contact card copies a contact's presence into the new contact it makes.
public:
    void setInternalPresence(int state)
    {
        if (state == m_InternalPresence)
            return;
        m_InternalPresence = state;
        emit advancedChanged();
    }
};

} // namespace Presence
} // namespace Ulm
