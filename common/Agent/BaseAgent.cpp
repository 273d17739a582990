#include "common/Agent/BaseAgent.h"

namespace Korvel::Shared::Agent {

BaseAgent::BaseAgent(Poco::PriorityNotificationQueue* queue)
    : mQueue(queue)
{
}

BaseAgent::~BaseAgent() = default;

void BaseAgent::run()
{
    serveQueue();
    processStop();
}

void BaseAgent::serveQueue()
{
    while (!mStop.load()) {
        // A time-out or a wake-up gives no notification: the loop just looks at the flag again.
        Poco::Notification::Ptr notification(mQueue->waitDequeueNotification(WaitMillis));
        if (!notification)
            continue;
        auto* command = dynamic_cast<BaseCommand*>(notification.get());
        if (command)
            commandDequeued(command);
        if (command && !mStop.load())
            processCommand(command);
        // Leaving the scope drops the reference the queue handed over, processed or not.
    }
}

} // namespace Korvel::Shared::Agent
