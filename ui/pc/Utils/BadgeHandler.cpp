#include "ui/pc/Utils/BadgeHandler.h"

#include "outside/ulm/Models/TimelineEntry.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace Utils {
namespace {

const int kTimelineEntryRole = 350;
const int kDefaultSide = 16;
const int kMaxSide = 512;

class BadgeImageProvider : public QQuickImageProvider {
public:
    BadgeImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Pixmap)
    {
    }
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override
    {
        return BadgeHandler::badgePixmap(id, size, requestedSize);
    }
};

QColor colourOf(const QString& text)
{
    const QString name = QUrl::fromPercentEncoding(text.toUtf8());
    return QColor::isValidColor(name) ? QColor(name) : QColor();
}

} // namespace

BadgeHandler::BadgeHandler(QAbstractItemModel* timelineModel, bool countOnChange, QObject* parent)
    : QObject(parent)
    , m_Timeline(timelineModel)
{
    if (m_Timeline && countOnChange) {
        connect(m_Timeline, &QAbstractItemModel::rowsInserted, this, &BadgeHandler::recount);
        connect(m_Timeline, &QAbstractItemModel::rowsRemoved, this, &BadgeHandler::recount);
        connect(m_Timeline, &QAbstractItemModel::dataChanged, this, &BadgeHandler::recount);
        connect(m_Timeline, &QAbstractItemModel::modelReset, this, &BadgeHandler::recount);
    }
    recount();
}

void BadgeHandler::recount()
{
    int calls = 0;
    int chats = 0;
    if (m_Timeline) {
        const int rows = m_Timeline->rowCount();
        for (int row = 0; row < rows; ++row) {
            auto* entry = qobject_cast<Ulm::Models::TimelineEntry*>(
                m_Timeline->index(row, 0).data(kTimelineEntryRole).value<QObject*>());
            if (!entry || !entry->hasNewComms())
                continue;
            if (entry->getType() == Ulm::Models::TimelineEntry::Call)
                ++calls;
            else if (entry->getType() == Ulm::Models::TimelineEntry::Chat)
                ++chats;
        }
    }
    if (calls == m_MissedCalls && chats == m_MissedChats)
        return;
    m_MissedCalls = calls;
    m_MissedChats = chats;
    emit badgeCountChanged();
}

void BadgeHandler::setBlfContactOnCallCount(int count)
{
    count = count < 0 ? 0 : count;
    if (count == m_BlfOnCall)
        return;
    m_BlfOnCall = count;
    emit badgeCountChanged();
}

QQuickImageProvider* BadgeHandler::createImageProvider()
{
    return new BadgeImageProvider;
}

QPixmap BadgeHandler::badgePixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    const int width = requestedSize.width() > 0 ? qMin(requestedSize.width(), kMaxSide) : kDefaultSide;
    const int height = requestedSize.height() > 0 ? qMin(requestedSize.height(), kMaxSide) : kDefaultSide;
    QPixmap pixmap;
    if (parts.size() == 2 && parts.at(0) == QLatin1String("triangle")) {
        const QColor colour = colourOf(parts.at(1));
        if (!colour.isValid())
            return QPixmap();
        pixmap = QPixmap(width, height);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QPainterPath path;
        path.moveTo(width, 0);
        path.lineTo(width, height);
        path.lineTo(0, height);
        path.closeSubpath();
        painter.fillPath(path, colour);
    } else if (parts.size() == 3 && parts.at(0) == QLatin1String("count")) {
        bool ok = false;
        const int count = parts.at(1).toInt(&ok);
        const QColor colour = colourOf(parts.at(2));
        if (!ok || count < 0 || !colour.isValid())
            return QPixmap();
        pixmap = QPixmap(width, height);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(0, 0, width, height));
        painter.setPen(colour.lightness() > 150 ? Qt::black : Qt::white);
        QFont font = painter.font();
        font.setPixelSize(qMax(1, height * 2 / 3));
        painter.setFont(font);
        painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter,
                         count > 99 ? QStringLiteral("99+") : QString::number(count));
    } else {
        return QPixmap();
    }
    if (size)
        *size = pixmap.size();
    return pixmap;
}

} // namespace Utils
