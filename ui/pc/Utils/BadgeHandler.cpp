/*
 * Keeps four counters in step with a timeline and draws the warning triangle for QML. Each change
 * signal of the timeline leads to a slot that rereads one count from the sender, stores it and
 * emits that count's own signal followed by the one for the sum. The drawing is separate and
 * static: the image provider passes its requests to requestPixmap, which uses no handler state.
 */
#include "ui/pc/Utils/BadgeHandler.h"

#include "outside/ulm/Models/Timeline.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QPainter>
#include <QPainterPath>

namespace Utils {
namespace {

// The largest side drawn; a larger request is scaled from it.
const int kMaxSide = 512;

class BadgeImageProvider : public QQuickImageProvider {
public:
    BadgeImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Pixmap)
    {
    }
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override
    {
        return BadgeHandler::requestPixmap(id, size, requestedSize);
    }
};

QColor symbolicRed()
{
    // The style's colour is used only when a style instance exists and knows a valid colour;
    // otherwise the fixed red below stands in, so the triangle can be drawn without a style.
    if (QML::Style::hasInstance()) {
        const QColor colour = QML::Style::instance()->getColor(QStringLiteral("SymbolicRed"));
        if (colour.isValid())
            return colour;
    }
    return QColor(QStringLiteral("#FF5C4A"));
}

} // namespace

BadgeHandler::BadgeHandler(const Ulm::Models::Timeline* timelineModel, QQmlImageProviderBase::ImageType,
                           QObject* parent)
    : QObject(parent)
    , m_Timeline(timelineModel)
    , m_TimelineGuard(timelineModel)
{
    if (m_Timeline) {
        using Ulm::Models::Timeline;
        ULM_CONNECT(m_Timeline, &Timeline::newChatsCountChanged, this, &BadgeHandler::onMissedChatCountChanged);
        ULM_CONNECT(m_Timeline, &Timeline::newCallsCountChanged, this, &BadgeHandler::onMissedCallCountChanged);
        ULM_CONNECT(m_Timeline, &Timeline::newVoiceMailsCountChanged, this,
                    &BadgeHandler::onNewVoiceMailCountChanged);
        ULM_CONNECT(m_Timeline, &Timeline::blfContactOnCallCountChanged, this,
                    &BadgeHandler::onBlfContactOnCallCountChanged);
        // The signals report only later changes, so the counts the timeline already holds are read
        // once here.
        m_MissedChats = m_Timeline->newChatsCount();
        m_MissedCalls = m_Timeline->newCallsCount();
        m_BlfOnCall = m_Timeline->blfContactOnCallCount();
        m_Voicemails = m_Timeline->unreadVoiceMailsCount();
    }
    emit badgeCountChanged();
}

BadgeHandler::~BadgeHandler()
{
    // Zeroed before the signal, so a slot reading badgeCount() during destruction gets 0.
    m_MissedChats = 0;
    m_MissedCalls = 0;
    m_Voicemails = 0;
    m_BlfOnCall = 0;
    emit badgeCountChanged();
}

const Ulm::Models::Timeline* BadgeHandler::timelineModel() const
{
    // m_Timeline is a plain pointer that is not reset when the timeline is destroyed; the guard
    // is, and so decides whether the pointer may be handed out.
    return m_TimelineGuard ? m_Timeline : nullptr;
}

const Ulm::Models::Timeline* BadgeHandler::senderTimeline() const
{
    // Null when a slot is called directly instead of through a signal; the count slots then change
    // nothing.
    return qobject_cast<const Ulm::Models::Timeline*>(sender());
}

void BadgeHandler::onMissedChatCountChanged()
{
    const Ulm::Models::Timeline* timeline = senderTimeline();
    if (!timeline)
        return;
    // Stored before both signals, because QML rereads the properties when they arrive.
    m_MissedChats = timeline->newChatsCount();
    emit missedChatCountChanged();
    emit badgeCountChanged();
}

void BadgeHandler::onMissedCallCountChanged()
{
    const Ulm::Models::Timeline* timeline = senderTimeline();
    if (!timeline)
        return;
    m_MissedCalls = timeline->newCallsCount();
    emit missedCallCountChanged();
    emit badgeCountChanged();
}

void BadgeHandler::onNewVoiceMailCountChanged()
{
    const Ulm::Models::Timeline* timeline = senderTimeline();
    if (!timeline)
        return;
    const int count = timeline->unreadVoiceMailsCount();
    // Compared with the stored count, which setVoicemailCount() may also have written; an equal
    // value is not announced again.
    if (count == m_Voicemails)
        return;
    m_Voicemails = count;
    emit voiceMailCountChanged();
    emit badgeCountChanged();
}

void BadgeHandler::onBlfContactOnCallCountChanged()
{
    const Ulm::Models::Timeline* timeline = senderTimeline();
    if (!timeline)
        return;
    m_BlfOnCall = timeline->blfContactOnCallCount();
    emit blfContactOnCallCountChanged();
    emit badgeCountChanged();
}

QQuickImageProvider* BadgeHandler::createImageProvider()
{
    return new BadgeImageProvider;
}

QPixmap BadgeHandler::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    // A request without a size draws the triangle at its usual 12 by 12.
    const int width = requestedSize.width() > 0 ? qMin(requestedSize.width(), kMaxSide) : 12;
    // Each side is limited on its own: a request of 24 by 0 gives a 24 by 12 pixmap.
    const int height = requestedSize.height() > 0 ? qMin(requestedSize.height(), kMaxSide) : 12;
    QPixmap pixmap(width, height);
    // A new pixmap has undefined content, so it is cleared first; an unknown id returns it in this
    // transparent state.
    pixmap.fill(Qt::transparent);
    if (id == QLatin1String("infoBadge") || id == QLatin1String("infoBadgeActive")) {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // At 12 by 12 the tip lies at (6, 2) and the base runs from (0, 12) to (12, 12).
        path.moveTo(width / 2.0, height / 6.0);
        path.lineTo(0, height);
        path.lineTo(width, height);
        path.closeSubpath();
        const QColor red = symbolicRed();
        painter.setPen(QPen(red, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(red);
        painter.drawPath(path);
    }
    // Applies only when both requested sides are positive and differ from what was drawn: 1024 by
    // 1024 is drawn at 512 by 512 and then enlarged.
    if (requestedSize.width() >= 0 && requestedSize.height() >= 0 && !requestedSize.isEmpty() &&
        requestedSize != pixmap.size())
        pixmap = pixmap.scaled(requestedSize, Qt::KeepAspectRatio, Qt::FastTransformation);
    // Reported after scaling, so it matches the returned pixmap.
    if (size)
        *size = pixmap.size();
    return pixmap;
}

} // namespace Utils
