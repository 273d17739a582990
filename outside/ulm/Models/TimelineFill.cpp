/*
 * Builds made-up timeline entries whose content follows from their index and the given time, so
 * equal arguments give an equal history. One loop picks the kind of entry by the index modulo 3,
 * fills what that kind needs, then sets the common fields through the base pointer. The entries
 * are made with new and not kept here, so the caller has to see to their deletion.
 */
#include "outside/ulm/Models/TimelineFill.h"

#include "outside/ulm/Models/TimelineEntryCall.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"

namespace Ulm {
namespace Models {

QList<TimelineEntry*> TimelineFill::makeEntries(int count, int firstIndex, const QDateTime& newest)
{
    QList<TimelineEntry*> entries;
    entries.reserve(count);
    for (int i = firstIndex; i < firstIndex + count; ++i) {
        // The modulo keeps the index within seven digits: 42 gives 5550000042, and 10000000 starts
        // again at 5550000000, while the ids below go on counting.
        const QString number = QStringLiteral("555%1").arg(i % 10000000, 7, 10, QLatin1Char('0'));
        TimelineEntry* entry = nullptr;
        switch (i % 3) {
        case 0: {
            auto* call = new TimelineEntryCall;
            call->setMissed(i % 7 == 0);
            call->setDirection(i % 2 ? Data::Comms::Incoming : Data::Comms::Outgoing);
            entry = call;
            break;
        }
        case 1: {
            auto* chat = new TimelineEntryChat;
            chat->setConversationId(QStringLiteral("conv-%1").arg(i));
            chat->setLatestMessage(QStringLiteral("Message number %1").arg(i));
            entry = chat;
            break;
        }
        default: {
            auto* voicemail = new TimelineEntryVoiceMail;
            voicemail->setDuration(5 + i % 90);
            entry = voicemail;
            break;
        }
        }
        entry->setMessageId(QStringLiteral("msg-%1").arg(i));
        entry->setChatId(QStringLiteral("chat-%1").arg(i));
        entry->setRemoteAddress(number);
        entry->setEntryPhoneNumbers({number});
        entry->setUserName(number);
        // The 60LL makes the product 64-bit; in int it would overflow past index 35791394.
        entry->setTimestamp(newest.addSecs(-60LL * i));
        entry->setHasNewComms(i % 5 == 0);
        entries << entry;
    }
    return entries;
}

} // namespace Models
} // namespace Ulm
