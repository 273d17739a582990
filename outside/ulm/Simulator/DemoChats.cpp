/*
 * Fills a chat from the demo thread with one person, named by id, full name or number.
 * attachDemoThread() walks the contacts until one matches, is held by the session and has a
 * one-to-one thread; the chat is touched only then, its identity before its history.
 */
#include "outside/ulm/Simulator/DemoChats.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Simulator/DemoData.h"

namespace Ulm {
namespace Demo {
namespace {

bool matches(const Person& person, const QString& wanted)
{
    const QString name = (person.firstName + QLatin1Char(' ') + person.lastName).trimmed();
    if (wanted == person.id || wanted.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    const QString digits = Simulator::digitsOf(wanted);
    // Without this, a text with no digits would equal a stored number with no digits, as both
    // reduce to an empty string.
    if (digits.isEmpty())
        return false;
    for (const auto& number : person.numbers)
        if (Simulator::digitsOf(number.second) == digits)
            return true;
    return false;
}

} // namespace

QString attachDemoThread(Sessions::SessionManagerBase* session, Controllers::ChatInterface* chat,
                      const QString& nameOrNumber)
{
    if (!session || !chat || !session->contactsManager())
        return QString();
    const DemoData& data = DemoData::instance();
    for (const Person& person : data.contacts) {
        if (!matches(person, nameOrNumber) || !session->contactsManager()->getContact(person.id))
            continue;
        for (const Chat& thread : data.chats) {
            // The whole list is compared, so a thread with a second participant does not count.
            if (thread.type != Data::Comms::MessageChat || thread.participantIds != QStringList{person.id})
                continue;
            QList<Controllers::ChatInterface::HistoryEntry> history;
            int n = 0;
            for (const ChatMessage& message : thread.messages) {
                // Entry ids count from 1 in the thread's order: "x-1", "x-2" for thread "x". An
                // empty sender marks the user's own message and stays empty.
                history << Controllers::ChatInterface::HistoryEntry{
                    thread.id + QLatin1Char('-') + QString::number(++n),
                    message.senderId.isEmpty() ? QString() : person.address, message.text, message.time};
            }
            const QString number = person.numbers.isEmpty() ? QString() : person.numbers.first().second;
            chat->setIdentity(thread.id, (person.firstName + QLatin1Char(' ') + person.lastName).trimmed(),
                              person.address, number);
            chat->setHistory(history);
            return person.id;
        }
    }
    return QString();
}

} // namespace Demo
} // namespace Ulm
