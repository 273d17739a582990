#pragma once

#include <QString>

namespace Ulm {
namespace Controllers {
class ChatInterface;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Demo {

// The demo data's one-to-one thread with a contact of the session (found by id, name or number):
// the chat takes the thread's id, the contact's name, address and number, and the thread's
// messages as its history. Gives the contact's id; empty (and nothing changes) when the session
// holds no such contact or the contact has no thread.
QString attachDemoThread(Sessions::SessionManagerBase* session, Controllers::ChatInterface* chat,
                      const QString& nameOrNumber);

} // namespace Demo
} // namespace Ulm
