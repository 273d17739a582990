/*
 * Turns the demo data's calls, chats and voicemails into history entries and returns them as one
 * list, newest first. Calls are always converted, while chats and voicemails each depend on a
 * flag. Entries are linked to stored contacts by contact id when a store is given, and chats find
 * their numbers through the demo data's people. The entries are created without a parent, so
 * whoever receives the list has to take them over, as the timeline's addEntries does.
 */
#include "outside/ulm/Models/TimelineDemo.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Models/TimelineEntryCall.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Simulator/DemoData.h"

#include <QDir>

#include <algorithm>
#include <QStandardPaths>

namespace Ulm {
namespace Models {

namespace {

void matchContact(TimelineEntry& entry, Contacts::Contacts* store, const QString& contactId)
{
    if (store && !contactId.isEmpty())
        entry.setContact(store->getContact(contactId).data());
}

// An unknown contact, or one without numbers, gives an empty string.
QString firstNumber(const Demo::DemoData& data, const QString& contactId)
{
    const Demo::Person* person = data.contact(contactId);
    return person && !person->numbers.isEmpty() ? person->numbers.first().second : QString();
}

} // namespace

QString TimelineDemo::voicemailFolder()
{
    // The runtime location can be empty on some systems, so the cache location stands in. Only the
    // path is built here; the folder is not created.
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return QDir(base).filePath(QStringLiteral("vtmp"));
}

QList<TimelineEntry*> TimelineDemo::entries(const Demo::DemoData& data, Contacts::Contacts* store, bool chats,
                                            bool voicemails)
{
    QList<TimelineEntry*> made;
    int index = 0;
    for (const Demo::Call& call : data.calls) {
        auto* entry = new TimelineEntryCall;
        entry->setMessageId(QStringLiteral("demo-call-%1").arg(index++));
        entry->setRemoteAddress(call.number);
        entry->setEntryPhoneNumbers({call.number});
        entry->setUserName(call.number);
        entry->setTimestamp(call.time);
        entry->setDuration(call.seconds);
        entry->setMissed(call.direction == Data::Comms::CallLogMissed);
        entry->setHasNewComms(call.direction == Data::Comms::CallLogMissed);
        // Missed and received calls both become incoming; the missed flag set above keeps them
        // apart.
        entry->setDirection(call.direction == Data::Comms::CallLogPlaced ? Data::Comms::Outgoing : Data::Comms::Incoming);
        matchContact(*entry, store, call.contactId);
        made << entry;
    }
    // With the flag off the loop runs over an empty list, so no chat entries are made.
    for (const Demo::Chat& chat : chats ? data.chats : QList<Demo::Chat>()) {
        auto* entry = new TimelineEntryChat;
        entry->setChatId(chat.id);
        entry->setMessageId(chat.id);
        entry->setConversationId(chat.id);
        // Two participants make a group whatever the type says, and the group type makes one even
        // with a single participant.
        const bool group = chat.participantIds.size() > 1 || chat.type == Data::Comms::MessageGroupChat;
        entry->setSubType(group ? TimelineEntry::GroupChat : TimelineEntry::SingleChat);
        entry->setThreadTitle(chat.subject);
        QStringList numbers;
        // A participant without a number still adds an empty string, so positions in the list
        // match the participant ids.
        for (const QString& id : chat.participantIds)
            numbers << firstNumber(data, id);
        entry->setEntryPhoneNumbers(numbers);
        entry->setUserName(numbers.value(0));
        // The last message is taken as the latest, so the data must list messages oldest first. A
        // chat without messages gets no timestamp here.
        if (!chat.messages.isEmpty()) {
            entry->setLatestMessage(chat.messages.last().text);
            entry->setTimestamp(chat.messages.last().time);
        }
        QStringList unread;
        // Ids are built from the chat id and the message's position: an unread third message of
        // chat "a" becomes "a-2".
        for (int i = 0; i < chat.messages.size(); ++i)
            if (!chat.messages.at(i).read)
                unread << QStringLiteral("%1-%2").arg(chat.id).arg(i);
        entry->setUnreadMessageIds(unread);
        entry->setHasNewComms(!unread.isEmpty());
        // A group has several people, so no single contact is set for it.
        if (!group)
            matchContact(*entry, store, chat.participantIds.value(0));
        made << entry;
    }
    for (const Demo::Voicemail& voicemail : voicemails ? data.voicemails : QList<Demo::Voicemail>()) {
        auto* entry = new TimelineEntryVoiceMail;
        entry->setMessageId(voicemail.id);
        entry->setRemoteAddress(voicemail.number);
        entry->setEntryPhoneNumbers({voicemail.number});
        entry->setUserName(voicemail.number);
        entry->setTimestamp(voicemail.time);
        entry->setDuration(voicemail.seconds());
        entry->setHasNewComms(!voicemail.heard);
        entry->setMediaContent(voicemail.wav, voicemailFolder());
        matchContact(*entry, store, voicemail.contactId);
        made << entry;
    }
    // Newest first, as the history lists them.
    std::stable_sort(made.begin(), made.end(), [](const TimelineEntry* a, const TimelineEntry* b) {
        // Entries with equal times keep the order they were made in: calls, then chats, then
        // voicemails.
        return a->getTimestamp() > b->getTimestamp();
    });
    return made;
}

} // namespace Models
} // namespace Ulm
