// Cost of taking a large FETCH answer apart: framing by literal sizes, then parsing the voicemail
// (headers, Base64 audio, transcription). Both should grow linearly with the message.
#include "outside/KorvelCommon/Ct/ImapFraming.h"
#include "voicemail/imap/ImapResponse.h"
#include "voicemail/imap/ServerMessage.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds one complete server answer in memory; audioLines alone sets its size, so both benchmarks
// scale on the same input.
std::string fetchAnswer(std::size_t audioLines)
{
    std::string message = "From: +15551234567@vm.example\r\nSubject: voice mail\r\n"
                          "Content-Type: multipart/mixed; boundary=\"----=_Part_1_2\"\r\n\r\n"
                          "------=_Part_1_2\r\nContent-Type: audio/amr\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    // Each pass adds 78 bytes, 76 characters and CRLF, so 1000 lines give 78,000 bytes of audio
    // and 30000 give 2,340,000.
    for (std::size_t i = 0; i < audioLines; ++i)
        message += "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0\r\n";
    message += "------=_Part_1_2\r\nContent-Type: text/plain\r\n\r\nCall me back.\r\n------=_Part_1_2--\r\n";
    // The literal size must equal the bytes that follow its CRLF, so it is taken only once the
    // message is complete; the closing parenthesis lies outside it.
    return "* 1 EXISTS\r\n* 1 FETCH (UID 7 FLAGS (\\Seen) BODY[] {" + std::to_string(message.size()) + "}\r\n" + message
        + ")\r\nA5 OK done\r\n";
}

void FrameAnswer(benchmark::State& state)
{
    const std::string answer = fetchAnswer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Built anew in each pass, so construction is timed together with the lookup.
        KorvelVisualVoicemail::Imap::ImapResponse response(answer);
        benchmark::DoNotOptimize(response.untagged("FETCH"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * answer.size()));
}

void ParseVoicemail(benchmark::State& state)
{
    const std::string answer = fetchAnswer(static_cast<std::size_t>(state.range(0)));
    // Framing happens once, outside the timed loop; front() needs at least one FETCH answer, and
    // the string copy outlives the temporary response.
    const std::string piece = KorvelVisualVoicemail::Imap::ImapResponse(answer).untagged("FETCH").front();
    for (auto _ : state) {
        KorvelVisualVoicemail::Data::ServerMessage message(KorvelVisualVoicemail::Enums::MailboxType::Inbox,
                                                           KorvelVisualVoicemail::Enums::MessageDeviceType::Unknown);
        message.parse(piece, true);
        benchmark::DoNotOptimize(message.getAttachmentSize());
    }
    // Throughput counts the FETCH piece, not the whole answer as in FrameAnswer.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * piece.size()));
}

} // namespace

// With linear cost, 30 times the lines take about 30 times as long and bytes per second stay
// level.
BENCHMARK(FrameAnswer)->Arg(1000)->Arg(30000);
BENCHMARK(ParseVoicemail)->Arg(1000)->Arg(30000);
BENCHMARK_MAIN();
