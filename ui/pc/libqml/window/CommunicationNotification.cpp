#include "ui/pc/libqml/window/CommunicationNotification.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationSessionUiHelper.h"

#include <QCursor>

namespace QML {

namespace {
constexpr int kMaxToastText = 300;
const char* const kQmlFile = "qrc:/windows/Notifications/CommunicationNotification.qml";
} // namespace

CommunicationNotification::CommunicationNotification(Utils::CommunicationSessionUiData* uiData, NotificationType type,
                                                     Utils::CommunicationSessionUiHelper* helper,
                                                     NotificationManager* manager, Ulm::Contacts::ContactPtr contact,
                                                     QWindow* parent)
    : Window(false, false, true, parent)
    , m_UiData(uiData)
    , m_Type(type)
    , m_RoomContact(std::move(contact))
    , m_Helper(helper)
    , m_Manager(manager)
    , m_Session(uiData ? uiData->getSession() : nullptr)
{
    qCInfo(appUi) << "new CommunicationNotification";
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setResizeMode(QQuickView::SizeViewToRootObject);
    setContextProperty(QStringLiteral("commsSessionUiData"), uiData);
    loadQML(QLatin1String(kQmlFile), false);
}

CommunicationNotification::~CommunicationNotification()
{
    // Deleted without a close: the manager drops the toast while it is still whole.
    if (!m_Closed) {
        m_Closed = true;
        emit closed();
    }
}

Ulm::Controllers::CommunicationSession* CommunicationNotification::session() const
{
    return m_UiData ? m_UiData->getSession() : nullptr;
}

QPoint CommunicationNotification::mousePos() const
{
    return mapFromGlobal(QCursor::pos());
}

QObject* CommunicationNotification::commsSessionUiHelper() const
{
    return m_Helper.data();
}

QObject* CommunicationNotification::notificationManagerObject() const
{
    return m_Manager.data();
}

bool CommunicationNotification::singleClickMode() const
{
    return m_Manager && m_Manager->singleClickMode();
}

void CommunicationNotification::setTitle(const QString& title)
{
    if (title == m_Title)
        return;
    m_Title = title;
    setWindowTitle(title);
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

void CommunicationNotification::setStackIndex(int index)
{
    if (index == m_StackIndex)
        return;
    m_StackIndex = index;
    emit stackIndexChanged();
}

void CommunicationNotification::accept()
{
    if (m_Closed)
        return;
    // Whoever hears the answer may close or delete this toast.
    const QPointer<CommunicationNotification> self(this);
    if (m_Type == CallNotification) {
        // The core answers; its call opening tells the session UI data, which closes this toast.
        Ulm::Controllers::CommunicationSession* current = session();
        if (Ulm::MediaEngine::Call* call = current ? current->getCall() : nullptr)
            call->answer();
        if (self && !m_Closed && m_UiData)
            emit m_UiData->callNotificationAccepted();
    } else {
        if (m_Type == VorraNotification)
            emit uCaaSVorraNotificationAccepted(m_RoomContact.data());
        if (self)
            emit chatNotificationAccepted();
        if (self && !m_Closed && m_UiData)
            emit m_UiData->chatNotificationAccepted();
    }
    if (self)
        close();
}

void CommunicationNotification::ignore()
{
    if (m_Closed)
        return;
    const QPointer<CommunicationNotification> self(this);
    if (m_UiData) {
        if (m_Type == CallNotification)
            emit m_UiData->callNotificationIgnored();
        else
            emit m_UiData->chatNotificationIgnored();
    }
    if (self)
        close();
}

void CommunicationNotification::close()
{
    if (m_Closed)
        return;
    m_Closed = true;
    hide();
    emit closed();
    deleteLater();
}

} // namespace QML
