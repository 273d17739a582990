#include "ui/pc/NotificationManager.h"

#include "ui/pc/Providers/ProviderFactory.h"

NotificationManager::NotificationManager(QObject* parent)
    : QObject(parent)
{
}

void NotificationManager::removeNotifications()
{
}
