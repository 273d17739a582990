/*
 * Couples an item to a separate full-screen window through two signal connections, one for each
 * direction. The entry is kept in the window alone, so both sides see the same one.
 */
#include "ui/pc/libqml/items/FullScreenVideo.h"

#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/libqml/window/FullScreenVideoWindow.h"

namespace QML {

FullScreenVideo::FullScreenVideo(QQuickItem* parent) : QQuickItem(parent), m_Window(new FullScreenVideoWindow())
{
    ULM_CONNECT(this, &FullScreenVideo::enterFullScreen, m_Window, &FullScreenVideoWindow::enterFullScreen);
    ULM_CONNECT(m_Window, &FullScreenVideoWindow::exitFullScreen, this, &FullScreenVideo::exitFullScreen);
}

FullScreenVideo::~FullScreenVideo()
{
    // The window has no parent to delete it; if it is already gone, the pointer is null and the
    // delete does nothing.
    delete m_Window.data();
}

QObject* FullScreenVideo::entry() const
{
    return m_Window ? m_Window->voiceMailEntry() : nullptr;
}

void FullScreenVideo::setEntry(QObject* value)
{
    auto* entry = qobject_cast<Ulm::Models::TimelineEntryVoiceMail*>(value);
    if (!m_Window || entry == m_Window->voiceMailEntry())
        return;
    m_Window->setVoiceMailEntry(entry);
    emit entryChanged(entry);
}

} // namespace QML
