#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickImageProvider>

namespace Ulm {
namespace Models {
class Timeline;
}
} // namespace Ulm

namespace Utils {

// The counters on the main window's list buttons (new chats, missed calls, unheard voicemails,
// busy-lamp contacts on a call), kept in step with the core's timeline, and the small red warning
// triangle QML shows as "image://badge/infoBadge" or "image://badge/infoBadgeActive".
class BadgeHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(int badgeCount READ badgeCount NOTIFY badgeCountChanged)
    Q_PROPERTY(int missedChatCount READ missedChatCount NOTIFY missedChatCountChanged)
    Q_PROPERTY(int missedCallCount READ missedCallCount NOTIFY missedCallCountChanged)
    Q_PROPERTY(int voicemailCount READ voicemailCount NOTIFY voiceMailCountChanged)
    Q_PROPERTY(int blfContactOnCallCount READ blfContactOnCallCount NOTIFY blfContactOnCallCountChanged)

public:
    // timelineModel may be null: every count then stays 0. The pictures are always served as
    // pixmaps, whatever type says.
    BadgeHandler(const Ulm::Models::Timeline* timelineModel, QQmlImageProviderBase::ImageType type,
                 QObject* parent = nullptr);
    // Sets every count to 0 and tells the views before the handler goes.
    ~BadgeHandler() override;

    // The timeline followed, or null when none was given or it has gone.
    const Ulm::Models::Timeline* timelineModel() const;
    int badgeCount() const { return m_MissedChats + m_MissedCalls + m_Voicemails + m_BlfOnCall; }
    int missedChatCount() const { return m_MissedChats; }
    int missedCallCount() const { return m_MissedCalls; }
    int voicemailCount() const { return m_Voicemails; }
    int blfContactOnCallCount() const { return m_BlfOnCall; }

    // The main window stores the SIP session's voice-message count here and then emits
    // voiceMailCountChanged and badgeCountChanged itself.
    void setVoicemailCount(int count) { m_Voicemails = count < 0 ? 0 : count; }

    // A new image provider for the QML engine, which owns it; it draws what requestPixmap draws.
    QQuickImageProvider* createImageProvider();
    // The picture of one id at the requested size: the triangle for "infoBadge" and
    // "infoBadgeActive", an unpainted pixmap for any other id.
    static QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize);

signals:
    void badgeCountChanged();
    void missedChatCountChanged();
    void missedCallCountChanged();
    void voiceMailCountChanged();
    void blfContactOnCallCountChanged();

protected slots:
    void onMissedChatCountChanged();
    void onMissedCallCountChanged();
    void onNewVoiceMailCountChanged();
    void onBlfContactOnCallCountChanged();

private:
    // The sending timeline, or null when the sender is none.
    const Ulm::Models::Timeline* senderTimeline() const;

    const Ulm::Models::Timeline* m_Timeline = nullptr;
    QPointer<const QObject> m_TimelineGuard;
    int m_MissedChats = 0;
    int m_MissedCalls = 0;
    int m_Voicemails = 0;
    int m_BlfOnCall = 0;
};

} // namespace Utils
