// The demo run's data file: the one built into the engine stand-in reads cleanly and agrees with
// the simulated back end, and a broken file is refused with the place of its fault.
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Presence/PresenceState.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Simulator/DemoData.h"

#include <QSet>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Ulm::Demo::DemoData;

// A fixed noon in UTC is handed to the parser as its clock, so that expected times are exact:
// "minutesAgo" 5 must give 11:55 and 90 must give 10:30.
const QDateTime kNow(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC);

std::string str(const QString& text)
{
    return text.toStdString();
}

// Reads four bytes at any offset, aligned or not, without a bounds check: the caller must know
// that at + 4 does not pass the end.
quint32 le32(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint16 le16(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

// A header that a player takes: PCM, mono, 8000 Hz, 16 bits, sizes that match the bytes.
void expectPlayableWav(const QByteArray& wav)
{
    // The fixed header takes 44 bytes, and the furthest read below covers bytes 40 to 43, so this
    // check must come first. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size leaves out the eight bytes of the tag and the size itself: a file of 16044
    // bytes announces 16036 here and 16000 in its data chunk.
    EXPECT_EQ(le32(wav, 4), quint32(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    // In the WAV header, offset 20 holds the format tag (1 is PCM), 22 the channel count, 24 the
    // sample rate and 34 the bits per sample.
    EXPECT_EQ(le16(wav, 20), 1);
    EXPECT_EQ(le16(wav, 22), 1);
    EXPECT_EQ(le32(wav, 24), 8000u);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), quint32(wav.size() - 44));
}

TEST(DemoData, BuiltInFileReadsAndAgreesWithTheSimulatedBackEnd)
{
    const DemoData& data = DemoData::instance();
    // A failed read shows itself as an empty own id. The test stops here, since the checks below
    // would only repeat that one fault.
    ASSERT_FALSE(data.own.id.isEmpty()) << "the built-in file did not read (see the warning above)";
    // The demo user is the user whom the back end signs in.
    ASSERT_FALSE(data.own.numbers.isEmpty());
    EXPECT_EQ(str(Ulm::Simulator::digitsOf(data.own.numbers.first().second)), str(Ulm::Scenario().number));

    EXPECT_GE(data.contacts.size(), 4);
    EXPECT_GE(data.groups.size(), 2);
    // The set drops repeats, so its size counts different presences: ten contacts that are all in
    // one state would count as 1.
    QSet<int> presences;
    for (const Ulm::Demo::Person& person : data.contacts) {
        presences.insert(person.presence);
        EXPECT_FALSE(person.displayName().isEmpty()) << str(person.id);
        EXPECT_FALSE(person.numbers.isEmpty()) << str(person.id);
    }
    EXPECT_GE(presences.size(), 4) << "the contacts show a variety of presence";

    // Each kind of history entry is there, newest first.
    ASSERT_FALSE(data.calls.isEmpty());
    ASSERT_FALSE(data.chats.isEmpty());
    ASSERT_FALSE(data.voicemails.isEmpty());
    // Neighbours are compared from the second entry on; equal times pass, because two calls may
    // share a minute.
    for (int i = 1; i < data.calls.size(); ++i)
        EXPECT_GE(data.calls[i - 1].time, data.calls[i].time);
    for (int i = 1; i < data.voicemails.size(); ++i)
        EXPECT_GE(data.voicemails[i - 1].time, data.voicemails[i].time);
    for (const Ulm::Demo::Chat& chat : data.chats) {
        ASSERT_FALSE(chat.messages.isEmpty()) << str(chat.id);
        // An empty sender stands for the user; any other sender must be the id of a stored
        // contact.
        for (const Ulm::Demo::ChatMessage& message : chat.messages)
            EXPECT_TRUE(message.senderId.isEmpty() || data.contact(message.senderId)) << str(chat.id);
    }
    for (const Ulm::Demo::Voicemail& voicemail : data.voicemails) {
        // The helper's failures are reported at its own lines, so the trace names the voicemail
        // they belong to.
        SCOPED_TRACE(str(voicemail.id));
        expectPlayableWav(voicemail.wav);
        EXPECT_GE(voicemail.seconds(), 1);
        EXPECT_LE(voicemail.seconds(), 30);
    }
    // With the order checked above, the first call is the latest one, so this single comparison
    // shows that no call lies in the future.
    EXPECT_LE(data.calls.first().time, QDateTime::currentDateTime());
}

TEST(DemoData, TimesCountBackFromTheMomentOfReading)
{
    // The calls are written oldest first and the messages newest first, each the reverse of the
    // order wanted, so the checks fail if the parser merely keeps the file's order. Contacts,
    // groups and voicemails are left out, which is no fault.
    const QByteArray json = R"({"own": {"id": "me"},
        "calls": [{"number": "1", "direction": "placed", "minutesAgo": 90},
                  {"number": "2", "direction": "missed", "minutesAgo": 5}],
        "chats": [{"id": "c", "type": "chat", "participants": ["me"],
                   "messages": [{"from": "me", "text": "b", "minutesAgo": 1},
                                {"from": "me", "text": "a", "minutesAgo": 2, "read": false}]}]})";
    QString error;
    const DemoData data = DemoData::parse(json, kNow, &error);
    ASSERT_TRUE(error.isEmpty()) << str(error);
    ASSERT_EQ(data.calls.size(), 2);
    EXPECT_EQ(data.calls[0].number, "2");
    EXPECT_EQ(data.calls[0].time, kNow.addSecs(-5 * 60));
    EXPECT_EQ(data.calls[0].direction, Ulm::Data::Comms::CallLogMissed);
    EXPECT_EQ(data.calls[1].time, kNow.addSecs(-90 * 60));
    // A chat's messages run oldest first; the user's own are those without a sender.
    ASSERT_EQ(data.chats.size(), 1);
    EXPECT_EQ(data.chats[0].messages[0].text, "a");
    // The file says "from": "me", which is the own id; the parser turns it into an empty sender.
    EXPECT_TRUE(data.chats[0].messages[0].senderId.isEmpty());
    // Only "a" says "read": false. Message "b" has no such key and does not count as unread.
    EXPECT_EQ(data.chats[0].unreadCount(), 1);
}

TEST(DemoData, BrokenFilesAreRefusedWithThePlaceOfTheFault)
{
    // A valid user opens most cases, so that the fault reported is the one in the part that
    // follows.
    const QByteArray own = R"("own": {"id": "me"})";
    // The fault is the start of the expected message, not the whole of it.
    struct Case {
        QByteArray json;
        const char* fault;
    };
    // Places count from zero, so the second "a" is contacts[1]. The user's id and the contacts'
    // ids must differ from each other too. "Not a whole number" also covers values out of range,
    // such as -1 minutes or a frequency of 9000. The two tones of 20000 and 10001 ms pass the
    // limit by 1 ms, and the blame falls on the tone that crosses it.
    const Case cases[] = {
        {"", "file: "},
        {"[1, 2]", "file: not an object"},
        {"{}", "own: not an object"},
        {"{" + own + R"(, "contacts": {"id": "x"}})", R"(file: "contacts" is not a list)"},
        {"{" + own + R"(, "contacts": [{"id": "a", "presence": "Sleeping"}]})", R"(contacts[0]: unknown presence "Sleeping")"},
        {"{" + own + R"(, "contacts": [{"id": "a"}, {"id": "a"}]})", R"(contacts[1]: repeated id "a")"},
        {"{" + own + R"(, "contacts": [{"id": "me"}]})", R"(contacts[0]: repeated id "me")"},
        {"{" + own + R"(, "contacts": [{"id": "a", "groups": [7]}]})", "contacts[0]: unknown group 7"},
        {"{" + own + R"(, "contacts": [{"id": "a", "numbers": [{"kind": "fax", "number": "1"}]}]})",
         R"(contacts[0].numbers[0]: unknown number kind "fax")"},
        {"{" + own + R"(, "calls": [{"number": "1", "direction": "placed", "contact": "nobody"}]})",
         R"(calls[0]: unknown contact "nobody")"},
        {"{" + own + R"(, "calls": [{"number": "1", "direction": "sideways"}]})", R"(calls[0]: unknown direction "sideways")"},
        {"{" + own + R"(, "calls": [{"number": "1", "direction": "placed", "minutesAgo": -1}]})",
         R"(calls[0]: "minutesAgo" is not a whole number)"},
        {"{" + own + R"(, "calls": [{"number": "1", "direction": "placed", "seconds": 1.5}]})",
         R"(calls[0]: "seconds" is not a whole number)"},
        {"{" + own + R"(, "calls": [{"number": 5551234, "direction": "placed"}]})", R"(calls[0]: "number" is not a text)"},
        {"{" + own + R"(, "chats": [{"id": "c", "type": "chat", "participants": [], "messages": []}]})",
         "chats[0]: no participants"},
        {"{" + own + R"(, "chats": [{"id": "c", "type": "fax", "participants": ["me"], "messages": []}]})",
         R"(chats[0]: unknown chat type "fax")"},
        {"{" + own + R"(, "voicemails": [{"id": "v", "number": "1", "tones": []}]})", "voicemails[0]: no recording"},
        {"{" + own + R"(, "voicemails": [{"id": "v", "number": "1", "tones": [[440]]}]})",
         "voicemails[0].tones[0]: not a pair"},
        {"{" + own + R"(, "voicemails": [{"id": "v", "number": "1", "tones": [[440, 20000], [0, 10001]]}]})",
         "voicemails[0].tones[1]: the recording is longer than 30000 ms"},
        {"{" + own + R"(, "voicemails": [{"id": "v", "number": "1", "tones": [[9000, 100]]}]})",
         R"(voicemails[0].tones[0]: "frequency" is not a whole number)"},
        {"{" + own + R"(, "note": ")" + QByteArray(1 << 20, 'x') + "\"}", "file: larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        QString error;
        const DemoData data = DemoData::parse(c.json, kNow, &error);
        EXPECT_TRUE(error.startsWith(QLatin1String(c.fault))) << str(error);
        // Nothing read before the fault is kept: in the repeated "a" case the user and the first
        // contact were well formed, yet both are absent from the result.
        EXPECT_TRUE(data.own.id.isEmpty());
        EXPECT_TRUE(data.contacts.isEmpty());
    }
}

TEST(DemoData, ToneRecordingsHaveTheirLengthAndStayShort)
{
    // The pairs are frequency and milliseconds, and frequency 0 is a pause. Together they last
    // 1000 ms: 8000 samples of two bytes after the header.
    const QByteArray wav = DemoData::toneWav({{440, 500}, {0, 250}, {660, 250}});
    expectPlayableWav(wav);
    EXPECT_EQ(wav.size(), 44 + 8000 * 2);
    // Silence is silent; a tone is not.
    const auto sample = [&](int index) { return qint16(le16(wav, 44 + 2 * index)); };
    // At 8 samples per millisecond the pause starts at 500 * 8 = 4000 and ends at 750 * 8 = 6000.
    for (int i = 4000; i < 6000; ++i)
        ASSERT_EQ(sample(i), 0) << i;
    // The peak is taken because single samples of a tone may be zero where the wave crosses the
    // axis.
    int loudest = 0;
    for (int i = 0; i < 4000; ++i)
        loudest = qMax(loudest, std::abs(int(sample(i))));
    EXPECT_GT(loudest, 5000);
    // Asked for more, it stops at 30 seconds.
    EXPECT_EQ(DemoData::toneWav({{440, 25000}, {440, 25000}}).size(), 44 + 30 * 8000 * 2);
}

} // namespace
