/*
 * Checks how ToPrintable renders raw message bytes as readable text, whole or cut. Short byte runs
 * pin the escapes and the limit. A generated multipart message then shows that skipping ends at a
 * boundary line.
 */
#include "voicemail/api/VisualVoicemailUtils.h"

#include <gtest/gtest.h>

#include <random>

using U = KorvelVisualVoicemail::VisualVoicemailUtils;

namespace {

// Must equal the marker in the output character for character; its size also tells where the text
// resumes.
const std::string Skipping = ">>>>>>> SKIPPING <<<<<<<";

// A voicemail as the server sends it: a transcription part, then the audio part with raw binary
// (as a server that sends 8-bit content would), then a closing boundary.
std::string multipartVoicemail(std::size_t audioBytes)
{
    // The fixed seed gives the same audio on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string audio = "#!AMR\n";
    while (audio.size() < audioBytes)
        audio += static_cast<char>(random() % 256);
    return "Message-ID: <vm1@example.net>\r\n"
           "Content-Type: multipart/mixed; boundary=\"----=_Part_1_1234\"\r\n"
           "\r\n"
           "------=_Part_1_1234\r\n"
           "Content-Type: text/plain\r\n"
           "\r\n"
           "Call me back\r\n"
           "------=_Part_1_1234\r\n"
           "Content-Type: audio/amr\r\n"
           "Content-Transfer-Encoding: binary\r\n"
           "\r\n" +
        audio + "\r\n------=_Part_1_1234--\r\n";
}

} // namespace

TEST(ToPrintable, ShowsTextEscapesLineBreaksAndDotsOtherBytes)
{
    // Tab, 0x01, 0x7f and 0xff give the four dots, while CR and LF become two visible characters
    // each.
    EXPECT_EQ(U::ToPrintable("a b~\r\n\t\x01\x7f\xff", false), "a b~\\r\\n....");
    EXPECT_EQ(U::ToPrintable("", true), "");
    EXPECT_EQ(U::ToPrintable(std::string(499, '\x01'), true), std::string(499, '.'));
    // One byte past the limit: 499 dots stay and the marker stands for the rest.
    EXPECT_EQ(U::ToPrintable(std::string(500, '\x01'), true), std::string(499, '.') + Skipping);
    EXPECT_EQ(U::ToPrintable(std::string(600, '\x01'), false), std::string(600, '.'));
}

TEST(ToPrintable, CutSkipsBinaryAudioAndResumesAtTheNextPartBoundary)
{
    const std::string voicemail = multipartVoicemail(20000);
    const std::string cut = U::ToPrintable(voicemail, true);

    EXPECT_NE(cut.find("Content-Type: audio/amr\\r\\n"), std::string::npos);
    EXPECT_NE(cut.find("Call me back\\r\\n"), std::string::npos);
    const std::size_t skip = cut.find(Skipping);
    ASSERT_NE(skip, std::string::npos);
    EXPECT_EQ(cut.find(Skipping, skip + 1), std::string::npos);
    // Output resumes with the boundary line that follows the audio.
    EXPECT_EQ(cut.substr(skip + Skipping.size()), "\\r\\n------=_Part_1_1234--\\r\\n");
    EXPECT_LT(cut.size(), 2000u);

    // Without the cut every byte is rendered.
    const std::string whole = U::ToPrintable(voicemail, false);
    EXPECT_EQ(whole.find(Skipping), std::string::npos);
    EXPECT_GT(whole.size(), voicemail.size());
}

TEST(ToPrintable, AfterTheLimitEveryFurtherBinaryRunIsSkippedToo)
{
    const std::string binary(600, '\x02');
    const std::string text =
        "A" + binary + "\r\n------=_Part_2\r\nheaders\r\n" + std::string(3, '\x03') + "tail\r\n------=_Part_2--";
    // The leading A does not count towards the 499 dots. After the limit a run of just three
    // binary bytes is skipped at once and takes the printable "tail" with it, while the "headers"
    // line before it is still shown.
    EXPECT_EQ(U::ToPrintable(text, true),
              "A" + std::string(499, '.') + Skipping + "\\r\\n------=_Part_2\\r\\nheaders\\r\\n" + Skipping +
                  "\\r\\n------=_Part_2--");
}
