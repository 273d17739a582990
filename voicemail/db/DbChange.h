#pragma once

#include "voicemail/api/KrAttachmentInternal.h"
#include "voicemail/api/KrGreetingInternal.h"
#include "voicemail/api/KrVoicemailInternal.h"

namespace KorvelVisualVoicemail::Db {

// One change the store made: the row concerned and what happened to it. A new change holds three
// empty rows and no flag; each change sets one flag and fills the row that goes with it.
struct DbChange {
    Data::KrVoicemailInternal voicemail;
    bool voicemailAdded = false;
    bool voicemailUpdated = false;
    bool voicemailDeleted = false;
    Data::KrGreetingInternal greeting;
    bool greetingAdded = false;
    bool greetingUpdated = false;
    bool greetingDeleted = false;
    Data::KrAttachmentInternal attachment;
    bool attachmentAdded = false;
    bool attachmentUpdated = false;
    bool attachmentDeleted = false;
};

} // namespace KorvelVisualVoicemail::Db
