#pragma once

#include "common/Events/EventArgsBase.h"
#include "voicemail/api/KorvelVisualVoicemailExport.h"
#include "voicemail/api/Library.h"

namespace KorvelVisualVoicemail::Events {

// Base of every event payload of this library: error text and error description.
using EventArgsBase = Korvel::Shared::Events::EventArgsBase<Library>;

} // namespace KorvelVisualVoicemail::Events

// Made once, inside the library, and offered to hosts with its type information.
extern template class KORVEL_VVM_API Korvel::Shared::Events::EventArgsBase<KorvelVisualVoicemail::Library>;
