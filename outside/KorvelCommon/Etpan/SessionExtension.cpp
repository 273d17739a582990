/*
 * Adds raw commands and progress reporting to libetpan sessions behind a C interface. Both command
 * functions run through execute, which takes a tag, writes one line, reads up to the tagged reply
 * and returns text in a malloc'ed buffer; they differ in whether a ProgressThrottle goes along.
 * The append function finds the IMAP session beneath a folder and installs a throttle there for
 * one call. The throttles live on the stack, so no pointer to one may outlast its call.
 */
#include "outside/KorvelCommon/Etpan/SessionExtension.h"

#include "outside/KorvelCommon/Ct/ImapWire.h"
#include "outside/KorvelCommon/Ct/ProgressThrottle.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using KorvelCommon::Ct::ImapWire;
using KorvelCommon::Ct::ProgressThrottle;

// Copies text into a buffer that the C caller releases with free(), hence malloc and not new. If
// an output is missing, the text is empty or memory runs out, nothing is written, so execute has
// to clear the outputs beforehand.
void handOver(const std::string& text, char** result, size_t* resultLength)
{
    if (result == nullptr || resultLength == nullptr || text.empty())
        return;
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer == nullptr)
        return;
    std::memcpy(buffer, text.data(), text.size());
    // The terminator serves callers that treat the result as a C string. It is not counted: a text
    // of 2 characters takes 3 bytes and reports a length of 2.
    buffer[text.size()] = '\0';
    *result = buffer;
    *resultLength = text.size();
}

// An answer that could not be read whole leaves the session out of step with the server (or the
// server is gone): the connection is cut, so that no later command reads the rest as its own.
void cutConnection(mailimap* session)
{
    ImapWire(session).cutConnection();
}

int execute(mailimap* session, const char* command, char** result, size_t* resultLength, ProgressThrottle* progress)
{
    // Cleared before the first check, so that the caller may free *result after any return.
    if (result != nullptr)
        *result = nullptr;
    if (resultLength != nullptr)
        *resultLength = 0;
    if (session == nullptr || session->imap_stream == nullptr || session->imap_state == MAILIMAP_STATE_DISCONNECTED) {
        handOver("Not connected", result, resultLength);
        return MAILIMAP_ERROR_BAD_STATE;
    }
    if (command == nullptr) {
        handOver("No command", result, resultLength);
        return MAILIMAP_ERROR_INVAL;
    }
    ImapWire wire(session);
    const std::string commandText(command);
    // A line break would end the command early and send the rest as a second one, whose reply
    // would not carry the tag awaited below.
    if (commandText.find_first_of("\r\n") != std::string::npos) {
        handOver("Command holds a line break", result, resultLength);
        return MAILIMAP_ERROR_INVAL;
    }
    const std::string tag = wire.nextTag();
    if (!wire.writeLine(tag + " " + commandText)) {
        handOver(wire.error(), result, resultLength);
        return MAILIMAP_ERROR_STREAM;
    }
    std::string response;
    if (!wire.readUntilTagged(tag, response, nullptr, progress)) {
        cutConnection(session);
        handOver(wire.error(), result, resultLength);
        return MAILIMAP_ERROR_STREAM;
    }
    handOver(response, result, resultLength);
    return MAILIMAP_NO_ERROR;
}

// Walks from a folder to the mailimap handle beneath it; null when a layer on the way is not set
// up.
mailimap* folderImap(struct mailfolder* folder)
{
    if (folder == nullptr || folder->fld_session == nullptr || folder->fld_session->sess_data == nullptr)
        return nullptr;
    mailsession* session = folder->fld_session;
    // The cached driver wraps a plain IMAP session, and its sess_data is a different struct. The
    // step down to the ancestor must come before the cast at the end.
    if (strcasecmp(session->sess_driver->sess_name, "imap-cached") == 0)
        session = static_cast<imap_cached_session_state_data*>(session->sess_data)->imap_ancestor;
    // Tested again because session may now be the ancestor.
    if (session == nullptr || session->sess_data == nullptr)
        return nullptr;
    return static_cast<imap_session_state_data*>(session->sess_data)->imap_session;
}

} // namespace

extern "C" {

int mailimap_executeSimpleCmd(mailimap* session, const char* command, char** result, size_t* resultLength)
{
    return execute(session, command, result, resultLength, nullptr);
}

int mailimap_executeSimpleCmdProgress(mailimap* session, const char* command, char** result, size_t* resultLength,
                                      const char* contextId, int minProgressDelta, int minProgressIntervalMillis,
                                      ImapProgressCallback progress)
{
    // A std::string must not be built from a null pointer, so a missing id becomes an empty one.
    ProgressThrottle throttle(progress, contextId != nullptr ? contextId : "", minProgressDelta,
                              minProgressIntervalMillis);
    return execute(session, command, result, resultLength, &throttle);
}

int mailfolder_append_message_flags_progress(struct mailfolder* folder, const char* message, size_t size,
                                             struct mail_flags* flags, const char* contextId, int minProgressDelta,
                                             int minProgressIntervalMillis, ImapProgressCallback progress)
{
    mailimap* imap = folderImap(folder);
    if (imap == nullptr)
        return MAIL_ERROR_BAD_STATE;
    ProgressThrottle throttle(progress, contextId != nullptr ? contextId : "", minProgressDelta,
                              minProgressIntervalMillis);
    mailimap_set_progress_callback(imap, &ProgressThrottle::onBytes, nullptr, &throttle);
    // The result is a MAIL_ code of the folder layer, unlike the MAILIMAP_ codes of the two
    // functions above.
    const int r = mailfolder_append_message_flags(folder, const_cast<char*>(message), size, flags);
    // The session outlives this call and the throttle does not, so the callback is removed on
    // success and failure alike.
    mailimap_set_progress_callback(imap, nullptr, nullptr, nullptr);
    return r;
}

} // extern "C"
