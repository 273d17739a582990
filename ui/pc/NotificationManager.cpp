#include "ui/pc/NotificationManager.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

NotificationManager::NotificationManager(QObject* parent)
    : QObject(parent)
{
}

NotificationManager::~NotificationManager()
{
    for (const QPointer<QML::CommunicationNotification>& toast : m_Toasts)
        delete toast.data();
}

QML::CommunicationNotification* NotificationManager::showNotification(Utils::CommunicationSessionUiData* uiData,
                                                                      int type)
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    if (!session)
        return nullptr;
    // One toast per session: the newer news replaces the older toast.
    for (const QPointer<QML::CommunicationNotification>& toast : m_Toasts) {
        if (toast && toast->session() == session)
            toast->close();
    }
    auto* toast = new QML::CommunicationNotification(type, uiData, this);
    connect(toast, &QML::CommunicationNotification::closed, this, [this, toast] { drop(toast); });
    connect(session, &QObject::destroyed, toast, &QML::CommunicationNotification::close);
    connect(uiData, &QObject::destroyed, toast, &QML::CommunicationNotification::close);
    m_Toasts.append(toast);
    restack();
    return toast;
}

QML::CommunicationNotification* NotificationManager::notification(
    const Ulm::Controllers::CommunicationSession* session, int type) const
{
    for (const QPointer<QML::CommunicationNotification>& toast : m_Toasts) {
        if (toast && !toast->isClosed() && toast->session() == session && toast->type() == type)
            return toast;
    }
    return nullptr;
}

void NotificationManager::closeNotification(const Ulm::Controllers::CommunicationSession* session, int type)
{
    if (QML::CommunicationNotification* toast = notification(session, type))
        toast->close();
}

QList<QML::CommunicationNotification*> NotificationManager::notifications() const
{
    QList<QML::CommunicationNotification*> open;
    for (const QPointer<QML::CommunicationNotification>& toast : m_Toasts) {
        if (toast && !toast->isClosed())
            open << toast.data();
    }
    return open;
}

void NotificationManager::removeNotifications()
{
    const QList<QPointer<QML::CommunicationNotification>> toasts = m_Toasts;
    for (const QPointer<QML::CommunicationNotification>& toast : toasts) {
        if (toast)
            toast->close();
    }
}

void NotificationManager::drop(QML::CommunicationNotification* toast)
{
    m_Toasts.removeAll(toast);
    toast->deleteLater();
    restack();
}

void NotificationManager::restack()
{
    m_Toasts.removeAll(nullptr);
    int position = 0;
    for (const QPointer<QML::CommunicationNotification>& toast : m_Toasts)
        toast->setPosition(position++);
    emit notificationsChanged();
}
