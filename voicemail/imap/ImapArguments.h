#pragma once

#include "voicemail/api/KorvelVisualVoicemailExport.h"

#include <string>
#include <utility>
#include <vector>

namespace KorvelVisualVoicemail::Imap {

// Values that go into the text of an IMAP command. Nothing that comes from a server, a host or a
// setting reaches a command unchecked: names go in as atoms when they are plain, else as quoted
// strings; flags must be flags; anything that could end the command line is refused.
namespace ImapArguments {

// An astring: the text itself when it is a plain atom, else a quoted string (an empty text gives
// ""). Throws std::invalid_argument for a text that a quoted string cannot carry (a line break,
// NUL or a byte above 127).
KORVEL_VVM_INTERNAL_API std::string astring(const std::string& text);

// True for a system flag ("\Seen") or a keyword ("$CNS-Greeting-On"): an atom, optionally after
// one backslash.
KORVEL_VVM_INTERNAL_API bool isFlag(const std::string& text);

// The template with the first occurrence of each placeholder replaced by its value, in order.
std::string fill(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

} // namespace ImapArguments
} // namespace KorvelVisualVoicemail::Imap
