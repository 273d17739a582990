#pragma once

// Operations on a libetpan IMAP session beyond libetpan's published interface: a raw command whose
// whole response comes back as text, the same with progress calls while data flows, and APPEND on a
// folder with progress calls.

#include <libetpan/libetpan.h>

#include <cstddef>

extern "C" {

// Progress of a transfer: the caller's context id and the percentage done.
typedef void (*ImapProgressCallback)(const char* contextId, int percent);

// Sends command (no tag, no line end; it must not hold a line break) tagged from the session's own
// counter, and reads the whole response up to its tagged completion line, literals framed by their
// announced sizes. 0 when the exchange completed, whatever the server's verdict: *result then holds
// the response as received (untagged lines, literals, line ends, the tagged line last). Not 0 on a
// failure of the connection or the arguments; *result may then hold an error text. A buffer comes
// back only with a non-zero length; release it with free().
int mailimap_executeSimpleCmd(mailimap* session, const char* command, char** result, size_t* resultLength);

// The same; while literal data arrives, calls progress with contextId and the percentage, at least
// minProgressDelta percent and minProgressIntervalMillis apart.
int mailimap_executeSimpleCmdProgress(mailimap* session, const char* command, char** result, size_t* resultLength,
                                      const char* contextId, int minProgressDelta, int minProgressIntervalMillis,
                                      ImapProgressCallback progress);

// mailfolder_append_message_flags with progress calls while the message is sent.
int mailfolder_append_message_flags_progress(struct mailfolder* folder, const char* message, size_t size,
                                             struct mail_flags* flags, const char* contextId, int minProgressDelta,
                                             int minProgressIntervalMillis, ImapProgressCallback progress);

} // extern "C"
