#pragma once

#include <QList>

namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Demo {
struct DemoData;
}
namespace Models {

class TimelineEntry;

// The demo run's history (calls, chats and voicemails of the demo data) as timeline entries,
// matched with the contacts of the store; voicemails download their recordings into the user's
// private voicemail folder.
class TimelineDemo {
public:
    // Chats and voicemails are left out where the libraries hold them.
    static QList<TimelineEntry*> entries(const Demo::DemoData& data, Contacts::Contacts* store, bool chats = true,
                                         bool voicemails = true);
    // The folder of the voicemails' downloaded audio: "vtmp" in the user's runtime folder.
    static QString voicemailFolder();
};

} // namespace Models
} // namespace Ulm
