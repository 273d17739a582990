#pragma once

#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Data/KrConv.h"
#include "messaging/api/Data/KrMail.h"

#include <vector>

namespace KorvelMessaging::Db {

// What one writing mail or attachment operation of the store changed; the callers raise the
// client's message, conversation and attachment events from its flags.
struct MailUpdateResult {
    Data::KrMail mail;
    bool mailAdded = false;
    bool mailUpdated = false;
    bool mailDeleted = false;
    Data::KrConv conv;
    bool convAdded = false;
    bool convUpdated = false;
    bool convDeleted = false;
    std::vector<Data::KrAttach> attachments;
    bool attachAdded = false;
    bool attachUpdated = false;
    // For a deleted message: one element per element of attachments, true when that row went.
    std::vector<bool> attachDeleted;
};

} // namespace KorvelMessaging::Db
