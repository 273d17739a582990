// The event payloads' text forms (what the delivery log lines show) and their copies.
#include "voicemail/api/IncomingMessageAsyncResult.h"
#include "voicemail/api/ProvisioningEventArgs.h"
#include "voicemail/api/VoicemailManagementAttachmentEventArgs.h"
#include "voicemail/api/VoicemailManagementGreetingEventArgs.h"
#include "voicemail/api/VoicemailManagementMessageEventArgs.h"
#include "voicemail/api/VoicemailServerConnectionEventArgs.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace KorvelVisualVoicemail;
using namespace KorvelVisualVoicemail::Events;
using Enums::ProvisioningState;
using Enums::ServerTask;
using Enums::VoicemailMessageManagementType;
using Enums::VoicemailServerConnectionEventType;

namespace {

// Goes through operator<<, so the stream form is tested apart from toString().
template <class Payload>
std::string streamed(const Payload& payload)
{
    std::ostringstream out;
    out << payload;
    return out.str();
}

// Takes the payload by value and returns the changed copy, so the caller's object keeps its own
// error fields. TextForms relies on this: begin is still printed without errors after
// beginWithDescription has been made from it. It works for any payload type that has the two
// setters.
template <class Payload>
Payload withErrors(Payload payload, const std::string& text, const std::string& description)
{
    payload.setErrorText(text);
    payload.setErrorDescription(description);
    return payload;
}

// Shared by both tests and const, so neither can alter what the other sees. The last test also
// compares its address.
const Data::KrAttachment Attachment("VA_1_a", "/att", "VA_1_a_Audio.amr", "audio/amr", 1234, "VM_1_v");

} // namespace

TEST(EventPayloads, TextForms)
{
    // Both ways of producing the text are kept as callables and held against one expected string,
    // so toString() and operator<< cannot drift apart.
    struct Case {
        const char* name;
        std::function<std::string()> text;
        std::function<std::string()> stream;
        std::string expected;
    };
    // Error fields are set although the state is not Error; the expected text leaves them out.
    const ProvisioningEventArgs provisionedWithError =
        withErrors(ProvisioningEventArgs(ProvisioningState::Provisioned), "ignored", "ignored too");
    const ProvisioningEventArgs error = withErrors(ProvisioningEventArgs(ProvisioningState::Error), "rc", "");
    VoicemailServerConnectionEventArgs begin(VoicemailServerConnectionEventType::SynchBegin);
    begin.setVoicemailServerTask(ServerTask::GetVoicemailServerConfig);
    // Only the description is filled. On an event that is not an Error, that is enough to print
    // both fields, the empty one as [errorText=].
    const VoicemailServerConnectionEventArgs beginWithDescription = withErrors(begin, "", "why");
    // No task is set here, so the expected text shows the default, Unknown.
    const VoicemailServerConnectionEventArgs failed(VoicemailServerConnectionEventType::Error);
    VoicemailManagementAttachmentEventArgs progress(VoicemailMessageManagementType::Progress, Attachment);
    // The percentage appears in the text of a Progress event; the Add event below has no such
    // field.
    progress.setProgressPercent(40);
    const VoicemailManagementAttachmentEventArgs added(VoicemailMessageManagementType::Add, Attachment);
    const IncomingMessageAsyncResult unknown;
    IncomingMessageAsyncResult consumed;
    consumed.setMessagePayloadType(Enums::MessagePayloadType::Status);
    consumed.setConsumed(true);

    // The nested record's text is taken from the record itself, so these cases fix only the
    // wrapping around it, not the attachment's own format.
    const std::string attachmentText = Attachment.toString();
    // The lambdas capture the payloads by reference, so those locals must be declared before this
    // table and outlive the loop below.
    const Case cases[] = {
        {"provisioned hides the error fields", [&] { return provisionedWithError.toString(); },
         [&] { return streamed(provisionedWithError); }, "[provisioningState=Provisioned]"},
        {"error shows both, empty or not", [&] { return error.toString(); }, [&] { return streamed(error); },
         "[provisioningState=Error][errorText=rc][errorDescription=]"},
        {"begin without errors", [&] { return begin.toString(); }, [&] { return streamed(begin); },
         "[voicemailServerConnectionEvent=SynchBegin][voicemailServerTask=GetVoicemailServerConfig]"},
        {"begin with a description", [&] { return beginWithDescription.toString(); },
         [&] { return streamed(beginWithDescription); },
         "[voicemailServerConnectionEvent=SynchBegin][voicemailServerTask=GetVoicemailServerConfig]"
         "[errorText=][errorDescription=why]"},
        {"error type", [&] { return failed.toString(); }, [&] { return streamed(failed); },
         "[voicemailServerConnectionEvent=Error][voicemailServerTask=Unknown][errorText=][errorDescription=]"},
        {"progress", [&] { return progress.toString(); }, [&] { return streamed(progress); },
         "[type=Progress][attachment={" + attachmentText + "}][progressPercent=40]"},
        {"add", [&] { return added.toString(); }, [&] { return streamed(added); },
         "[type=Add][attachment={" + attachmentText + "}]"},
        {"incoming default", [&] { return unknown.toString(); }, [&] { return streamed(unknown); },
         "[type=Unknown][consumed={0}]"},
        {"incoming consumed", [&] { return consumed.toString(); }, [&] { return streamed(consumed); },
         "[type=Status][consumed={1}]"},
    };
    for (const Case& test : cases) {
        // Adds the case name to a failure message, since every case fails at the same two lines.
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.text(), test.expected);
        EXPECT_EQ(test.stream(), test.expected);
    }
}

// Covers copy construction, assignment and ownership of the record, each with a different payload
// type.
TEST(EventPayloads, RecordsAreCopiedWithTheirErrorFields)
{
    Data::KrVoicemail voicemail;
    Data::KrGreeting greeting;
    VoicemailManagementMessageEventArgs message(VoicemailMessageManagementType::Update, voicemail);
    message.setErrorText("text");
    message.setErrorDescription("description");
    const VoicemailManagementMessageEventArgs messageCopy(message);
    EXPECT_EQ(messageCopy.getErrorText(), "text");
    EXPECT_EQ(messageCopy.getErrorDescription(), "description");
    EXPECT_EQ(messageCopy.getType(), VoicemailMessageManagementType::Update);
    // The error fields are set, yet the message payload's text does not show them; the getters
    // above are what prove that they were copied.
    EXPECT_EQ(messageCopy.toString(), "[type=Update][message={" + voicemail.toString() + "}]");

    VoicemailManagementGreetingEventArgs greetingArgs(VoicemailMessageManagementType::Delete, greeting);
    // Starts with another type and no error text, so the values checked after the assignment can
    // only have come from greetingArgs.
    VoicemailManagementGreetingEventArgs assigned(VoicemailMessageManagementType::Add, greeting);
    greetingArgs.setErrorText("gone");
    assigned = greetingArgs;
    EXPECT_EQ(assigned.getErrorText(), "gone");
    EXPECT_EQ(assigned.getType(), VoicemailMessageManagementType::Delete);
    EXPECT_EQ(assigned.toString(), "[type=Delete][greeting={" + greeting.toString() + "}]");

    // The payload owns its record: it does not follow the host's copy.
    VoicemailManagementAttachmentEventArgs attachment(VoicemailMessageManagementType::Add, Attachment);
    // The percentage is 0 until it is set, also for a type whose text does not print it.
    EXPECT_EQ(attachment.getProgressPercent(), 0);
    // Different addresses prove a separate object; the id on the next line shows that the content
    // came along.
    EXPECT_NE(&attachment.getAttachment(), &Attachment);
    EXPECT_EQ(attachment.getAttachment().getId(), "VA_1_a");
}
