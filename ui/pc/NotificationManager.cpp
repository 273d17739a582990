#include "ui/pc/NotificationManager.h"

NotificationManager::NotificationManager(QObject* parent)
    : QObject(parent)
{
}

void NotificationManager::removeNotifications()
{
}
