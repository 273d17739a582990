#include "ui/pc/libqml/window/FullScreenVideoWindow.h"

#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "ui/pc/Utils/Checks.h"

#include <QDir>
#include <QTimer>

namespace QML {

using Ulm::Models::TimelineEntryVoiceMail;

FullScreenVideoWindow::FullScreenVideoWindow() : Window(true, false, true, nullptr)
{
    setResizeMode(QQuickView::SizeRootObjectToView);
    loadQML(QStringLiteral("qrc:/windows/MainWindow/History/VoiceMailFullScreenVideo.qml"), true);
}

QUrl FullScreenVideoWindow::mediaSourceOf(const QString& mediaPath)
{
    // Only a local file: a bare name would otherwise be taken for a web address.
    if (mediaPath.isEmpty() || !QDir::isAbsolutePath(mediaPath))
        return QUrl();
    return QUrl::fromLocalFile(mediaPath);
}

QUrl FullScreenVideoWindow::mediaSource() const
{
    return m_Entry ? mediaSourceOf(m_Entry->getMediaPath()) : QUrl();
}

qlonglong FullScreenVideoWindow::mediaPosition() const
{
    return m_Entry ? m_Entry->getMediaPosition() : 0;
}

void FullScreenVideoWindow::setVoiceMailEntry(TimelineEntryVoiceMail* entry)
{
    if (entry == m_Entry)
        return;
    if (m_Entry)
        disconnect(m_Entry.data(), nullptr, this, nullptr);
    m_Entry = entry;
    if (m_Entry) {
        ULM_CONNECT(m_Entry, &Ulm::Models::TimelineEntryVoiceMail::mediaPathChanged, this,
                    &FullScreenVideoWindow::entryMediaPathChanged);
        ULM_CONNECT(m_Entry, &Ulm::Models::TimelineEntryVoiceMail::mediaPositionChanged, this,
                    &FullScreenVideoWindow::mediaPositionChanged);
    }
    emit mediaSourceChanged(mediaSource());
    emit mediaPositionChanged(mediaPosition());
}

void FullScreenVideoWindow::enterFullScreen(bool continuePlayback)
{
    emit mediaSourceChanged(mediaSource());
    emit mediaPositionChanged(mediaPosition());
    showFullScreen();
    // The player loads the source first.
    if (continuePlayback)
        QTimer::singleShot(50, Qt::CoarseTimer, this, &FullScreenVideoWindow::playMedia);
}

void FullScreenVideoWindow::exitFullScreenAndHide(bool continuePlayback, bool mediaAtEnd)
{
    emit exitFullScreen(continuePlayback, mediaAtEnd);
    hide();
}

void FullScreenVideoWindow::setMediaPosition(qlonglong position)
{
    if (m_Entry)
        m_Entry->setMediaPosition(position);
}

void FullScreenVideoWindow::entryMediaPathChanged()
{
    emit mediaSourceChanged(mediaSource());
}

} // namespace QML
