/*
 * Turns the JSON demo file into checked records, with times counted back from a given moment and
 * voicemail recordings built from lists of tones. instance() reads the embedded file once and
 * hands it to parse(), which runs parseOrThrow(). The small readers used there throw a Fault at
 * the first bad value; parse() turns that into an error text and an empty result, so a caller
 * never gets half a file. Groups are read before contacts, and contacts before calls, chats and
 * voicemails, because the ids collected first are what later references are checked against.
 */
#include "outside/ulm/Simulator/DemoData.h"

#include "outside/ulm/Communications/AmrAudio.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Presence/PresenceState.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The resources of a static library are registered by hand, outside any namespace.
static void registerDemoResources()
{
    // Within a namespace the macro would declare the resource's initialiser there and linking
    // would fail. It has to run before the file is opened, so instance() calls it first.
    Q_INIT_RESOURCE(demo);
}

namespace Ulm {
namespace Demo {
namespace {

constexpr int kMaxFileBytes = 1 << 20;
// Applies to each list by itself, not to the file as a whole.
constexpr int kMaxItems = 1000;
constexpr int kMaxText = 4096;
// 527040 minutes, which is 366 days.
constexpr int kMaxMinutesAgo = 366 * 24 * 60;
constexpr int kMaxCallSeconds = 24 * 60 * 60;
// Bounds the memory of one recording: 30000 ms at 8000 samples a second are 240000 samples, or
// 480000 bytes.
constexpr int kMaxAudioMs = 30000;
constexpr int kSampleRate = 8000;

// A fault in the file: what is wrong and where.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Because it never returns, functions such as directionOf() can end with a call to it and need no
// return value after it.
[[noreturn]] void fail(const QString& where, const QString& what)
{
    throw Fault((where + QStringLiteral(": ") + what).toStdString());
}

// An optional list that is absent reads as empty. A key that is present with null is not absent
// and fails like any other wrong type.
QJsonArray array(const QJsonObject& object, const char* key, const QString& where, bool required = true)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() && !required)
        return {};
    if (!value.isArray())
        fail(where, QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    if (value.toArray().size() > kMaxItems)
        fail(where, QStringLiteral("\"%1\" holds too many items").arg(QLatin1String(key)));
    return value.toArray();
}

QJsonObject object(const QJsonValue& value, const QString& where)
{
    if (!value.isObject())
        fail(where, QStringLiteral("not an object"));
    return value.toObject();
}

// Required means that the key must be there, not that the text has content: "" passes. Callers
// that need content, such as personOf() for the id, test for it themselves.
QString text(const QJsonObject& object, const char* key, const QString& where, bool required = false)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() && !required)
        return {};
    if (!value.isString())
        fail(where, QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
    const QString result = value.toString();
    if (result.size() > kMaxText)
        fail(where, QStringLiteral("\"%1\" is too long").arg(QLatin1String(key)));
    return result;
}

int number(const QJsonValue& value, int low, int high, const QString& where, const QString& key)
{
    // JSON numbers arrive as doubles, so 2.0 is taken as 2 and 2.5 is refused. The range is tested
    // before the cast, since converting a double that does not fit an int is undefined behaviour.
    const double d = value.toDouble(std::nan(""));
    if (!value.isDouble() || d != std::floor(d) || d < low || d > high)
        fail(where, QStringLiteral("\"%1\" is not a whole number from %2 to %3").arg(key).arg(low).arg(high));
    return static_cast<int>(d);
}

int number(const QJsonObject& object, const char* key, int low, int high, const QString& where, int fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // The fallback is returned without a range check. The group reader relies on this: it passes
    // 0, outside its range of 1 and up, to recognise a missing id.
    if (value.isUndefined())
        return fallback;
    return number(value, low, high, where, QLatin1String(key));
}

bool flag(const QJsonObject& object, const char* key, const QString& where)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return false;
    if (!value.isBool())
        fail(where, QStringLiteral("\"%1\" is not true or false").arg(QLatin1String(key)));
    return value.toBool();
}

QDateTime timeOf(const QJsonObject& object, const QDateTime& now, const QString& where)
{
    // A value of 90 gives a time 5400 seconds before now, and a missing one gives now itself.
    // Negative values are refused, so no record lies in the future.
    return now.addSecs(-60LL * number(object, "minutesAgo", 0, kMaxMinutesAgo, where, 0));
}

int presenceOf(const QJsonObject& object, const QString& where)
{
    const QString name = text(object, "presence", where);
    if (name.isEmpty())
        return Presence::PresenceState::Unknown;
    // The accepted names are the enumerators themselves, looked up through Qt's meta-object data,
    // so there is no separate table to keep in step with the enum.
    const QMetaEnum states = QMetaEnum::fromType<Presence::PresenceState::State>();
    bool ok = false;
    const int state = states.keyToValue(name.toLatin1().constData(), &ok);
    if (!ok)
        fail(where, QStringLiteral("unknown presence \"%1\"").arg(name));
    return state;
}

int fieldKindOf(const QString& kind, const QString& where)
{
    using Kind = Contacts::IContact::FieldKind;
    static const QList<QPair<QString, int>> kinds = {
        {QStringLiteral("work"), Kind::WorkPhone},         {QStringLiteral("mobile"), Kind::MobilePhone},
        {QStringLiteral("home"), Kind::HomePhone},         {QStringLiteral("extension"), Kind::Extension},
        {QStringLiteral("pager"), Kind::Pager},            {QStringLiteral("conference"), Kind::ConferencePhone},
    };
    for (const auto& entry : kinds) {
        if (entry.first == kind)
            return entry.second;
    }
    fail(where, QStringLiteral("unknown number kind \"%1\"").arg(kind));
}

Person personOf(const QJsonObject& o, const QString& where)
{
    Person p;
    p.id = text(o, "id", where, true);
    if (p.id.isEmpty())
        fail(where, QStringLiteral("empty id"));
    p.firstName = text(o, "firstName", where);
    p.lastName = text(o, "lastName", where);
    p.address = text(o, "address", where);
    p.company = text(o, "company", where);
    // Goes in ahead of the "numbers" list, which makes it the person's first number.
    // attachDemoThread() gives that first number to the chat.
    if (const QString own = text(o, "number", where); !own.isEmpty())
        p.numbers.append({Contacts::IContact::WorkPhone, own});
    const QJsonArray numbers = array(o, "numbers", where, false);
    for (int i = 0; i < numbers.size(); ++i) {
        const QString at = where + QStringLiteral(".numbers[%1]").arg(i);
        const QJsonObject entry = object(numbers.at(i), at);
        const QString digits = text(entry, "number", at, true);
        if (digits.isEmpty())
            fail(at, QStringLiteral("empty number"));
        p.numbers.append({fieldKindOf(text(entry, "kind", at, true), at), digits});
    }
    p.presence = presenceOf(o, where);
    p.note = text(o, "note", where);
    const QJsonArray groups = array(o, "groups", where, false);
    // Just the range is checked here. Whether a contact's group exists is checked in
    // parseOrThrow(), which knows the group ids.
    for (int i = 0; i < groups.size(); ++i)
        p.groups << number(groups.at(i), 1, 0xFFFFF2, where, QStringLiteral("groups[%1]").arg(i));
    p.favourite = flag(o, "favourite", where);
    p.source = text(o, "source", where);
    return p;
}

Data::Comms::CallLogDirection directionOf(const QString& name, const QString& where)
{
    if (name == QLatin1String("missed"))
        return Data::Comms::CallLogMissed;
    if (name == QLatin1String("placed"))
        return Data::Comms::CallLogPlaced;
    if (name == QLatin1String("received"))
        return Data::Comms::CallLogReceived;
    fail(where, QStringLiteral("unknown direction \"%1\"").arg(name));
}

Data::Comms::MessageType chatTypeOf(const QString& name, const QString& where)
{
    if (name == QLatin1String("chat"))
        return Data::Comms::MessageChat;
    if (name == QLatin1String("groupChat"))
        return Data::Comms::MessageGroupChat;
    if (name == QLatin1String("sms"))
        return Data::Comms::MessageSms;
    fail(where, QStringLiteral("unknown chat type \"%1\"").arg(name));
}

bool newerFirst(const QDateTime& a, const QDateTime& b)
{
    return a > b;
}

// Builds the whole result or throws a Fault. The place named in a fault follows the file's
// structure, for example "chats[2].messages[0]", with indexes from 0.
DemoData parseOrThrow(const QByteArray& json, const QDateTime& now)
{
    if (json.size() > kMaxFileBytes)
        fail(QStringLiteral("file"), QStringLiteral("larger than %1 bytes").arg(kMaxFileBytes));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        fail(QStringLiteral("file"), parseError.errorString() + QStringLiteral(" at offset %1").arg(parseError.offset));
    if (!document.isObject())
        fail(QStringLiteral("file"), QStringLiteral("not an object"));
    const QJsonObject root = document.object();

    DemoData data;
    // A missing "own" gives an undefined value, which object() refuses, so the user's entry is
    // mandatory while the group, contact, call, chat and voicemail lists may be left out.
    data.own = personOf(object(root.value(QLatin1String("own")), QStringLiteral("own")), QStringLiteral("own"));

    QSet<int> groupIds;
    const QJsonArray groups = array(root, "groups", QStringLiteral("file"), false);
    for (int i = 0; i < groups.size(); ++i) {
        const QString at = QStringLiteral("groups[%1]").arg(i);
        const QJsonObject o = object(groups.at(i), at);
        Group g;
        g.id = number(o, "id", 1, 0xFFFFF2, at, 0);
        g.name = text(o, "name", at, true);
        // 0 is the fallback for a missing id; a 0 written in the file has already failed the range
        // check.
        if (g.id == 0 || groupIds.contains(g.id))
            fail(at, QStringLiteral("missing or repeated id"));
        groupIds.insert(g.id);
        data.groups << g;
    }

    // Starting with the user's id keeps a contact from reusing it and lets references to the user
    // pass checkContact().
    QSet<QString> contactIds{data.own.id};
    const QJsonArray contacts = array(root, "contacts", QStringLiteral("file"), false);
    for (int i = 0; i < contacts.size(); ++i) {
        const QString at = QStringLiteral("contacts[%1]").arg(i);
        Person p = personOf(object(contacts.at(i), at), at);
        if (contactIds.contains(p.id))
            fail(at, QStringLiteral("repeated id \"%1\"").arg(p.id));
        for (int group : p.groups) {
            if (!groupIds.contains(group))
                fail(at, QStringLiteral("unknown group %1").arg(group));
        }
        contactIds.insert(p.id);
        data.contacts << p;
    }
    // A reference names a contact of the file; empty means none (and "own" the user).
    auto checkContact = [&](const QString& id, const QString& at) {
        if (!id.isEmpty() && !contactIds.contains(id))
            fail(at, QStringLiteral("unknown contact \"%1\"").arg(id));
    };

    const QJsonArray calls = array(root, "calls", QStringLiteral("file"), false);
    for (int i = 0; i < calls.size(); ++i) {
        const QString at = QStringLiteral("calls[%1]").arg(i);
        const QJsonObject o = object(calls.at(i), at);
        Call c;
        c.contactId = text(o, "contact", at);
        // A missing contact reads as empty and passes, so a call may carry nothing but its number.
        checkContact(c.contactId, at);
        c.number = text(o, "number", at, true);
        c.direction = directionOf(text(o, "direction", at, true), at);
        c.video = flag(o, "video", at);
        c.time = timeOf(o, now, at);
        c.seconds = number(o, "seconds", 0, kMaxCallSeconds, at, 0);
        data.calls << c;
    }
    // Newest first. Times are whole minutes back from one moment, so equal ones are likely; the
    // stable sort leaves those in the file's order.
    std::stable_sort(data.calls.begin(), data.calls.end(),
                     [](const Call& a, const Call& b) { return newerFirst(a.time, b.time); });

    const QJsonArray chats = array(root, "chats", QStringLiteral("file"), false);
    for (int i = 0; i < chats.size(); ++i) {
        const QString at = QStringLiteral("chats[%1]").arg(i);
        const QJsonObject o = object(chats.at(i), at);
        Chat c;
        c.id = text(o, "id", at, true);
        c.type = chatTypeOf(text(o, "type", at, true), at);
        c.subject = text(o, "subject", at);
        const QJsonArray participants = array(o, "participants", at);
        for (int k = 0; k < participants.size(); ++k) {
            // toString() gives an empty text for a value that is not a string, so the next test
            // catches wrong types as well as empty ids.
            const QString id = participants.at(k).toString();
            if (id.isEmpty())
                fail(at, QStringLiteral("participants[%1] is not a contact id").arg(k));
            checkContact(id, at);
            c.participantIds << id;
        }
        if (c.participantIds.isEmpty())
            fail(at, QStringLiteral("no participants"));
        const QJsonArray messages = array(o, "messages", at);
        for (int k = 0; k < messages.size(); ++k) {
            const QString mat = at + QStringLiteral(".messages[%1]").arg(k);
            const QJsonObject m = object(messages.at(k), mat);
            ChatMessage message;
            const QString from = text(m, "from", mat, true);
            // The user's own id is stored as an empty sender, the form that attachDemoThread()
            // tests for. The check below lets it pass because empty means no reference.
            message.senderId = from == data.own.id ? QString() : from;
            checkContact(message.senderId, mat);
            message.text = text(m, "text", mat, true);
            message.time = timeOf(m, now, mat);
            // A missing "read" counts as read. flag() alone would give false for it, so the key's
            // presence is tested first.
            message.read = !m.contains(QLatin1String("read")) || flag(m, "read", mat);
            c.messages << message;
        }
        // Oldest first, the reverse of calls and voicemails. attachDemoThread() numbers its
        // history entries in this order.
        std::stable_sort(c.messages.begin(), c.messages.end(),
                         [](const ChatMessage& a, const ChatMessage& b) { return a.time < b.time; });
        data.chats << c;
    }

    const QJsonArray voicemails = array(root, "voicemails", QStringLiteral("file"), false);
    for (int i = 0; i < voicemails.size(); ++i) {
        const QString at = QStringLiteral("voicemails[%1]").arg(i);
        const QJsonObject o = object(voicemails.at(i), at);
        Voicemail v;
        v.id = text(o, "id", at, true);
        v.contactId = text(o, "contact", at);
        checkContact(v.contactId, at);
        v.number = text(o, "number", at, true);
        v.time = timeOf(o, now, at);
        v.heard = flag(o, "heard", at);
        v.transcript = text(o, "transcript", at);
        QList<QPair<int, int>> tones;
        int totalMs = 0;
        const QJsonArray list = array(o, "tones", at);
        for (int k = 0; k < list.size(); ++k) {
            const QString tat = at + QStringLiteral(".tones[%1]").arg(k);
            const QJsonArray tone = list.at(k).toArray();
            if (!list.at(k).isArray() || tone.size() != 2)
                fail(tat, QStringLiteral("not a pair of frequency and length"));
            // Half the sample rate, 4000 Hz, is the highest frequency that 8000 samples a second
            // can carry. A frequency of 0 is a pause.
            const int frequency = number(tone.at(0), 0, kSampleRate / 2, tat, QStringLiteral("frequency"));
            const int ms = number(tone.at(1), 1, kMaxAudioMs, tat, QStringLiteral("length"));
            totalMs += ms;
            // Testing after each tone keeps the sum small: it is at most 30000 before an addition
            // and 60000 after it, so it cannot overflow. It also means toneWav() has nothing to
            // cut from a list accepted here.
            if (totalMs > kMaxAudioMs)
                fail(tat, QStringLiteral("the recording is longer than %1 ms").arg(kMaxAudioMs));
            tones.append({frequency, ms});
        }
        if (tones.isEmpty())
            fail(at, QStringLiteral("no recording"));
        v.wav = DemoData::toneWav(tones);
        data.voicemails << v;
    }
    std::stable_sort(data.voicemails.begin(), data.voicemails.end(),
                     [](const Voicemail& a, const Voicemail& b) { return newerFirst(a.time, b.time); });
    return data;
}

// WAV samples are little-endian, so the bytes are put in that order whatever the machine's own
// order is.
void putLe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

int Chat::unreadCount() const
{
    int count = 0;
    for (const ChatMessage& message : messages)
        count += message.read ? 0 : 1;
    return count;
}

// Works the length out from the recording's size, with two bytes a sample after the header, and
// rounds up to whole seconds. A recording of 1500 ms has 12000 samples, and (12000 + 7999) / 8000
// gives 2. Data no longer than the header gives 0.
int Voicemail::seconds() const
{
    constexpr int kHeader = 44;
    const int samples = qMax(0, wav.size() - kHeader) / 2;
    return (samples + kSampleRate - 1) / kSampleRate;
}

// The pointer leads into this object, so it holds only as long as the object lives and its
// contacts are not changed. An unknown id gives null.
const Person* DemoData::contact(const QString& id) const
{
    if (id == own.id)
        return &own;
    for (const Person& person : contacts) {
        if (person.id == id)
            return &person;
    }
    return nullptr;
}

DemoData DemoData::parse(const QByteArray& json, const QDateTime& now, QString* error)
{
    // Only a Fault is handled; other exceptions, such as a failed allocation, pass through. The
    // error text is cleared on success, so a caller can tell the outcome from it, and it may be
    // null when the caller does not care.
    try {
        DemoData data = parseOrThrow(json, now);
        if (error)
            error->clear();
        return data;
    } catch (const Fault& fault) {
        if (error)
            *error = QString::fromStdString(fault.what());
        return DemoData();
    }
}

const DemoData& DemoData::instance()
{
    // Runs at the first call and never again, so the demo times stay tied to that moment however
    // long the program runs. A failed read is kept too: later calls get the same empty data
    // without another warning.
    static const DemoData data = [] {
        registerDemoResources();
        QFile file(QStringLiteral(":/ulm/demo/demo.json"));
        QString error;
        DemoData parsed;
        // One byte more than the limit is asked for, so that a larger file trips the size check in
        // parseOrThrow() instead of being cut short and parsed as broken JSON.
        if (file.open(QIODevice::ReadOnly))
            parsed = parse(file.read(kMaxFileBytes + 1), QDateTime::currentDateTime(), &error);
        else
            error = QStringLiteral("the demo data is missing from the resources");
        if (!error.isEmpty())
            qWarning().noquote() << QStringLiteral("simulator: demo data not read: ") + error;
        return parsed;
    }();
    return data;
}

// Clamps its input where the parser would refuse it. Once 30000 ms are used up, further tones get
// no length: of two tones of 20000 and 15000 ms, the second keeps 10000.
QByteArray DemoData::toneWav(const QList<QPair<int, int>>& tones)
{
    QByteArray pcm;
    int totalMs = 0;
    for (const auto& tone : tones) {
        const int ms = qBound(0, tone.second, kMaxAudioMs - totalMs);
        totalMs += ms;
        const int frequency = qBound(0, tone.first, kSampleRate / 2);
        const int samples = kSampleRate * ms / 1000;
        // A short fade at both ends keeps the tones from clicking.
        const int fade = qMin(samples / 2, kSampleRate / 100);
        for (int i = 0; i < samples; ++i) {
            double level = 0.0;
            if (frequency > 0) {
                // The ramp normally covers 80 samples, or 10 ms: sample 0 has level 0, sample 40
                // half and sample 80 full, and the end mirrors this. In a short tone the ramp is
                // half its length, so the two do not overlap; the test for 0 avoids a division by
                // zero.
                const double envelope = fade > 0 ? qMin(1.0, qMin(i, samples - 1 - i) / double(fade)) : 1.0;
                level = 0.3 * envelope * std::sin(2.0 * M_PI * frequency * i / kSampleRate);
            }
            // Pauses are written as zero samples, which keeps their length in the recording. Tones
            // peak near 9830 (0.3 * 32767), well inside 16 bits, and the cast through the signed
            // type keeps the bit pattern of negative samples.
            putLe16(pcm, static_cast<quint16>(static_cast<qint16>(std::lround(level * 32767.0))));
        }
    }
    return Communications::AmrAudio::wavOfPcm(pcm);
}

} // namespace Demo
} // namespace Ulm
