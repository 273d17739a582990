#include "ui/pc/libqml/window/CommunicationNotification.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"

namespace QML {

namespace {
constexpr int kMaxToastText = 300;
}

CommunicationNotification::CommunicationNotification(int type, Utils::CommunicationSessionUiData* uiData,
                                                     QObject* parent)
    : QObject(parent), m_Type(type), m_UiData(uiData), m_Session(uiData ? uiData->getSession() : nullptr)
{
}

void CommunicationNotification::setTitle(const QString& title)
{
    if (title == m_Title)
        return;
    m_Title = title;
    emit titleChanged();
}

void CommunicationNotification::setPlainText(const QString& text)
{
    QString shown = text.simplified();
    if (shown.size() > kMaxToastText)
        shown = shown.left(kMaxToastText - 1) + QChar(0x2026);
    shown = shown.toHtmlEscaped();
    if (shown == m_Text)
        return;
    m_Text = shown;
    emit textChanged();
}

void CommunicationNotification::setPosition(int position)
{
    if (position == m_Position)
        return;
    m_Position = position;
    emit positionChanged();
}

void CommunicationNotification::accept()
{
    if (m_Closed)
        return;
    if (m_UiData) {
        if (m_Type == CallNotification)
            emit m_UiData->callNotificationAccepted();
        else
            emit m_UiData->chatNotificationAccepted();
    }
    close();
}

void CommunicationNotification::ignore()
{
    if (m_Closed)
        return;
    if (m_UiData) {
        if (m_Type == CallNotification)
            emit m_UiData->callNotificationIgnored();
        else
            emit m_UiData->chatNotificationIgnored();
    }
    close();
}

void CommunicationNotification::close()
{
    if (m_Closed)
        return;
    m_Closed = true;
    emit closed();
}

} // namespace QML
