#pragma once

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>

namespace Utils {

// The counters on the main window's list buttons (missed calls, unread chats, waiting voicemails,
// busy-lamp contacts on a call) and the small badge pictures QML shows with them, served as
// "image://badge/<id>":
//   triangle/<colour>        a right triangle filling the lower-right half (a corner marker)
//   count/<number>/<colour>  a filled circle with the number (more than 99 reads "99+")
// The colour is a name or "#rrggbb" (percent-encoded "%23rrggbb" works too); the size is the
// requested one, 16 by 16 when none is asked.
class BadgeHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(int missedChatCount READ missedChatCount NOTIFY badgeCountChanged)
    Q_PROPERTY(int missedCallCount READ missedCallCount NOTIFY badgeCountChanged)
    Q_PROPERTY(int voicemailCount READ voicemailCount NOTIFY voiceMailCountChanged)
    Q_PROPERTY(int blfContactOnCallCount READ blfContactOnCallCount NOTIFY badgeCountChanged)

public:
    // timelineModel may be null: the missed-call and chat counters then stay 0. With
    // countOnChange the counters follow the model's changes.
    BadgeHandler(QAbstractItemModel* timelineModel, bool countOnChange, QObject* parent = nullptr);

    QAbstractItemModel* timelineModel() const { return m_Timeline; }
    int missedChatCount() const { return m_MissedChats; }
    int missedCallCount() const { return m_MissedCalls; }
    int voicemailCount() const { return m_Voicemails; }
    int blfContactOnCallCount() const { return m_BlfOnCall; }

    // The window sets the voicemail count from the SIP session and then emits the two signals.
    void setVoicemailCount(int count) { m_Voicemails = count < 0 ? 0 : count; }
    void setBlfContactOnCallCount(int count);

    // A new image provider for the QML engine, which owns it; it draws for this handler while
    // the handler lives.
    QQuickImageProvider* createImageProvider();
    // The picture of one id; a null pixmap for an unknown id.
    static QPixmap badgePixmap(const QString& id, QSize* size, const QSize& requestedSize);

signals:
    void badgeCountChanged();
    void voiceMailCountChanged();

public slots:
    // Counts the timeline's entries with unseen calls and chats again.
    void recount();

private:
    QPointer<QAbstractItemModel> m_Timeline;
    int m_MissedChats = 0;
    int m_MissedCalls = 0;
    int m_Voicemails = 0;
    int m_BlfOnCall = 0;
};

} // namespace Utils
