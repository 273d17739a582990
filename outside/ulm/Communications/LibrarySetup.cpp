/*
 * Fills a LibrarySetup, the settings the library clients start from, in one of two ways: demo()
 * lays sample databases in the data folder, and readAccounts() checks the user's ini file. A
 * sample database is an XML text made from a resource template, with the demo data's chats and
 * voicemails spliced in before the closing tags. The methods that keep simulated changes later
 * edit those same files as plain text, without an XML parser, so the code that writes entries and
 * the code that finds them must agree on exact tags and escaping. Those edits go through one
 * function that holds a lock from the read to the write. Failures come back as a text in the
 * optional error pointer, mostly beside a false result.
 */
#include "outside/ulm/Communications/LibrarySetup.h"

#include "outside/ulm/Simulator/DemoData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <mutex>

namespace Ulm {
namespace Communications {
namespace {

// Mode 0600, given to the files written here: they hold messages and recordings.
const QFileDevice::Permissions OwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder also needs its execute bit to be entered, which makes it mode 0700.
const QFileDevice::Permissions OwnerFolder = OwnerFile | QFileDevice::ExeOwner;

// Can be called again for a folder that exists: mkpath succeeds then, and the permissions are
// narrowed anew. Parents that mkpath makes on the way keep the default permissions, since
// setPermissions is applied to the last folder alone.
bool makePrivateFolder(const QString& folder, QString* error)
{
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, OwnerFolder)) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(folder);
        return false;
    }
    return true;
}

// QSaveFile writes to a temporary file and renames it over the path in commit, so the path holds
// either the old content or the whole new one. Should a step before that fail, the temporary file
// is discarded and the old file stays.
bool writePrivateFile(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile file(path);
    // The permissions are set before the first byte is written, so the content does not lie there
    // under wider ones in between. A short write, or -1 for a failed one, differs from the
    // content's size and counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(OwnerFile) || file.write(content) != content.size()
        || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Copies every file of a resource folder into the folder; returns the names and sizes copied.
bool copyResources(const QString& from, const QString& to, QList<QPair<QString, qint64>>& copied, QString* error)
{
    // The target folder is made even if the resource folder is empty or absent; the list below is
    // empty then and the copy succeeds with nothing copied.
    if (!makePrivateFolder(to, error))
        return false;
    const QDir source(from);
    for (const QString& name : source.entryList(QDir::Files, QDir::Name)) {
        QFile in(source.filePath(name));
        if (!in.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1").arg(in.fileName());
            return false;
        }
        const QByteArray content = in.readAll();
        if (!writePrivateFile(QDir(to).filePath(name), content, error))
            return false;
        // Kept for laySample, which writes these sizes into the database.
        copied.append({name, content.size()});
    }
    return true;
}

// Escapes a value for use as element text; quotes stay as they are, so it does not suit attribute
// values.
QString xmlText(QString text)
{
    // The ampersand goes first: done last, it would escape the ampersands that the other two
    // replacements have just put in.
    text.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    text.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    text.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return text;
}

// The demo data's chats with one contact, each with the number it goes to: the contact's first.
QList<QPair<const Demo::Chat*, QString>> demoThreads()
{
    QList<QPair<const Demo::Chat*, QString>> threads;
    const Demo::DemoData& data = Demo::DemoData::instance();
    for (const Demo::Chat& chat : data.chats) {
        // Chats without messages are left out for a reason beyond tidiness: the callers take the
        // first and last message of what is returned here without checking.
        if (chat.type == Data::Comms::MessageGroupChat || chat.participantIds.size() != 1 || chat.messages.isEmpty())
            continue;
        // A chat whose contact has no number gives no thread. The pointers lead into the DemoData
        // instance, so they hold as long as its list of chats is not changed.
        for (const Demo::Person& person : data.contacts)
            if (person.id == chat.participantIds.first() && !person.numbers.isEmpty())
                threads.append({&chat, person.numbers.first().second});
    }
    return threads;
}

// Ids as the library writes them: a prefix, the time and a fixed-width tail of the demo id.
QString libraryId(const char* prefix, qint64 secs, const QString& tail)
{
    // Drops dashes and other signs and lowers the case, so the result needs no XML escaping and
    // can serve as a file name.
    QString letters;
    for (const QChar c : tail)
        if (c.isLetterOrNumber())
            letters += c.toLower();
    // Pads with zeros to 16 characters, and the last argument cuts a longer tail to 16. With
    // prefix C, time 1700000000 and demo id Chat-7, the tail chat7 gets eleven zeros:
    // C_1700000000_chat700000000000.
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(secs).arg(letters.leftJustified(16, QLatin1Char('0'), true));
}

QString conversationIdOf(const Demo::Chat& chat)
{
    // Derived from the chat alone, so the conversation entry and the messages that refer to it
    // arrive at the same id independently. The chat must have a message, which demoThreads sees
    // to.
    return libraryId("C", chat.messages.first().time.toSecsSinceEpoch(), chat.id);
}

} // namespace

// Gives entries without the enclosing section: laySample puts them before the section's closing
// tag. The chat's last message dates the conversation, which relies on the demo messages being in
// order of time.
QString LibrarySetup::demoConversationsXml(const QString& ownNumber)
{
    QString xml;
    for (const auto& thread : demoThreads()) {
        const Demo::Chat& chat = *thread.first;
        int unread = 0;
        // An empty sender id marks the user's own message, which is not counted. One own, one read
        // and one unread message give 1.
        for (const Demo::ChatMessage& message : chat.messages)
            unread += message.senderId.isEmpty() || message.read ? 0 : 1;
        xml += QStringLiteral("    <conversation>\n      <id>%1</id>\n      <endpoints>\n"
                              "        <endpoint>%2</endpoint>\n        <endpoint>%3</endpoint>\n      </endpoints>\n"
                              "      <lastUpdateTimeSecs>%4</lastUpdateTimeSecs>\n      <unreadCount>%5</unreadCount>\n"
                              "    </conversation>\n")
                   .arg(conversationIdOf(chat), xmlText(thread.second), xmlText(ownNumber))
                   .arg(chat.messages.last().time.toSecsSinceEpoch())
                   .arg(unread);
    }
    return xml;
}

// Writes the messages of the same threads as demoConversationsXml, with the same conversation ids.
// The two must be given the same own number, or the endpoints of messages and conversations would
// not match.
QString LibrarySetup::demoMessagesXml(const QString& ownNumber)
{
    QString xml;
    for (const auto& thread : demoThreads()) {
        const Demo::Chat& chat = *thread.first;
        int n = 0;
        for (const Demo::ChatMessage& message : chat.messages) {
            // Decides the direction: an own message goes from the own number to the contact, a
            // received one the other way round. Own messages are also written as not unread, the
            // rule by which demoConversationsXml counts, so flags and counts agree.
            const bool own = message.senderId.isEmpty();
            const qint64 secs = message.time.toSecsSinceEpoch();
            // Chained arg calls fill the lowest markers still open, so their order must follow the
            // numbers: %1 to %4, then the time as %5, the flag as %6, and last the recipient and
            // the delivery status as %7 and %8.
            xml += QStringLiteral("    <message>\n      <id>%1</id>\n      <subject></subject>\n      <text>%2</text>\n"
                                  "      <fromEndpoint>%3</fromEndpoint>\n      <conversationId>%4</conversationId>\n"
                                  "      <updateTimeSecs>%5</updateTimeSecs>\n      <unreadFlag>%6</unreadFlag>\n"
                                  "      <toEndpoints>\n        <toEndpoint>%7</toEndpoint>\n      </toEndpoints>\n%8"
                                  "    </message>\n")
                       .arg(libraryId("M", secs, chat.id + QString::number(++n)), xmlText(message.text),
                            xmlText(own ? ownNumber : thread.second), conversationIdOf(chat))
                       .arg(secs)
                       .arg(own || message.read ? QStringLiteral("false") : QStringLiteral("true"))
                       .arg(xmlText(own ? thread.second : ownNumber),
                            own ? QStringLiteral("      <deliveryStatusus>\n        <deliveryStatus>READ</deliveryStatus>\n"
                                                 "      </deliveryStatusus>\n")
                                : QString());
        }
    }
    return xml;
}

// Writes the recordings into the folder and appends their entries to the two texts. After a
// failure the texts hold the entries made so far and the recordings written stay in the folder;
// the caller gives up on the database then.
bool LibrarySetup::demoVoicemailsXml(const QString& folder, const QString& ownNumber, QString& attachments,
                                     QString& voicemails, QString* error)
{
    for (const Demo::Voicemail& voicemail : Demo::DemoData::instance().voicemails) {
        const qint64 secs = voicemail.time.toSecsSinceEpoch();
        // The two ids differ in their prefix alone and point at each other: the attachment's
        // contentId names the voicemail, the voicemail's attachmentId names the attachment. The
        // recording's file is named after the voicemail.
        const QString id = libraryId("VM", secs, voicemail.id);
        const QString attachmentId = libraryId("VA", secs, voicemail.id);
        const QString file = id + QStringLiteral(".wav");
        // The recording is stored before its entry is made, so no entry names a file that could
        // not be written.
        if (!writePrivateFile(QDir(folder).filePath(file), voicemail.wav, error))
            return false;
        attachments += QStringLiteral("    <attachment>\n      <id>%1</id>\n      <path>%2</path>\n"
                                      "      <filename>%3</filename>\n      <contentType>audio/wav</contentType>\n"
                                      "      <size>%4</size>\n      <contentId>%5</contentId>\n    </attachment>\n")
                           .arg(attachmentId, xmlText(folder), file)
                           .arg(voicemail.wav.size())
                           .arg(id);
        const bool transcribed = !voicemail.transcript.isEmpty();
        // %4 stands twice and one arg call fills both, so the initial and the update time are
        // equal. Qt reads %10 as marker ten, not as %1 followed by a zero; the last call fills %6
        // to %10 together.
        voicemails += QStringLiteral("    <voicemail>\n      <id>%1</id>\n      <fromEndpoint>%2</fromEndpoint>\n"
                                     "      <toEndpoint>%3</toEndpoint>\n      <initialTimeSecs>%4</initialTimeSecs>\n"
                                     "      <updateTimeSecs>%4</updateTimeSecs>\n      <durationSecs>%5</durationSecs>\n"
                                     "      <priority>Normal</priority>\n      <sensitivity>Unknown</sensitivity>\n"
                                     "      <unseenFlag>%6</unseenFlag>\n      <attachmentId>%7</attachmentId>\n"
                                     "      <transcriptionState>%8</transcriptionState>\n"
                                     "      <transcriptionResult>%9</transcriptionResult>\n"
                                     "      <transcriptionText>%10</transcriptionText>\n    </voicemail>\n")
                          .arg(id, xmlText(voicemail.number), xmlText(ownNumber))
                          .arg(secs)
                          .arg(voicemail.seconds())
                          .arg(voicemail.heard ? QStringLiteral("false") : QStringLiteral("true"), attachmentId,
                               transcribed ? QStringLiteral("Ready") : QStringLiteral("InProcess"),
                               transcribed ? QStringLiteral("Successful") : QStringLiteral("Unknown"),
                               xmlText(voicemail.transcript));
    }
    return true;
}

// Lays the files first and the database last, so an attempt that failed halfway is done again from
// the start at the next call. Without an own number the template's own conversations and
// voicemails stay as shipped.
bool LibrarySetup::laySample(const QString& kind, const QString& folder, QString* error, const QString& demoOwnNumber)
{
    const bool messaging = kind == QLatin1String("messaging");
    // The kind becomes part of a resource path below, so anything but the two known names is
    // refused here.
    if (!messaging && kind != QLatin1String("voicemail")) {
        if (error)
            *error = QStringLiteral("no sample database %1").arg(kind);
        return false;
    }
    const QString base = QStringLiteral(":/ulm/samples/") + kind;
    const QString database = messaging ? QStringLiteral("testdb.xml") : QStringLiteral("testvvmdb.xml");
    // Made absolute because the path is written into the database, where it must not depend on the
    // working directory.
    const QString target = QDir(folder).absolutePath();
    // An existing database is left alone, so what the simulated clients changed in it outlasts a
    // restart. Changes to the template or the demo data show up only once that file is gone.
    if (QFileInfo::exists(QDir(target).filePath(database)))
        return true;
    QList<QPair<QString, qint64>> copied;
    if (!copyResources(base + QStringLiteral("/media"), target, copied, error))
        return false;
    if (messaging) {
        // Filled because copyResources asks for a list; these sizes are not used.
        QList<QPair<QString, qint64>> incoming;
        if (!copyResources(base + QStringLiteral("/incoming"), target + QStringLiteral("/incoming"), incoming, error))
            return false;
    }
    QFile in(base + QLatin1Char('/') + database + QStringLiteral(".in"));
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(in.fileName());
        return false;
    }
    QString xml = QString::fromUtf8(in.readAll());
    xml.replace(QStringLiteral("@DIR@"), xmlText(target));
    // A mark names the media file whose size replaces it: with a clip.wav of 2048 bytes, the mark
    // @SIZE:clip.wav@ becomes 2048.
    for (const auto& file : copied)
        xml.replace(QStringLiteral("@SIZE:%1@").arg(file.first), QString::number(file.second));
    if (messaging && !demoOwnNumber.isEmpty()) {
        // The closing tag is replaced by the new entries followed by that tag, which appends them
        // to the section. Demo texts are escaped, so none of them can hold a closing tag that a
        // later replacement would match.
        xml.replace(QStringLiteral("  </conversations>"), demoConversationsXml(demoOwnNumber) + QStringLiteral("  </conversations>"));
        xml.replace(QStringLiteral("  </messages>"), demoMessagesXml(demoOwnNumber) + QStringLiteral("  </messages>"));
    }
    if (!messaging && !demoOwnNumber.isEmpty()) {
        // The demo user's mailbox holds the demo data's voicemails: the shipped ones and their
        // recordings go (the greetings stay).
        QString attachments;
        QString voicemails;
        if (!demoVoicemailsXml(target, demoOwnNumber, attachments, voicemails, error))
            return false;
        // Matches a whole attachment entry whose contentId begins with VM_ and captures its file
        // name. The lookahead stops the match at the entry's own end; without it, an attachment of
        // another kind could be joined with the voicemail attachment after it and both would go.
        const QRegularExpression shippedVoicemail(QStringLiteral(
            "    <attachment>\\s*<id>[^<]*</id>\\s*<path>[^<]*</path>\\s*<filename>([^<]*)</filename>"
            "(?:(?!</attachment>)[\\s\\S])*<contentId>VM_[^<]*</contentId>\\s*</attachment>\\n"));
        // The files go while the text still names them; the entries are removed after this loop. A
        // file that cannot be removed does not stop the rest.
        for (auto it = shippedVoicemail.globalMatch(xml); it.hasNext();)
            QFile::remove(QDir(target).filePath(it.next().captured(1)));
        // Must come before the new attachments are put in: their contentIds begin with VM_ as
        // well, so the same pattern would remove them.
        xml.remove(shippedVoicemail);
        xml.replace(QStringLiteral("  </attachments>"), attachments + QStringLiteral("  </attachments>"));
        // Looked up after the attachments have changed, since those edits move the positions. The
        // text from the section's opening tag up to its closing tag is replaced, which drops the
        // shipped voicemails in one step.
        const int from = xml.indexOf(QStringLiteral("  <voicemails>"));
        const int to = xml.indexOf(QStringLiteral("  </voicemails>"));
        if (from >= 0 && to > from)
            xml.replace(from, to - from, QStringLiteral("  <voicemails>\n") + voicemails);
    }
    // The database is written last: its presence says the folder is complete.
    return writePrivateFile(QDir(target).filePath(database), xml.toUtf8(), error);
}

namespace {

// A simulated client's database in the folder, read, changed by `change` and written back when it
// says it changed something. Changes come from the libraries' worker threads: one at a time reads
// and writes a database.
bool editSimulatedDatabase(const QString& folder, const QString& name, const std::function<bool(QString& xml)>& change,
                           QString* error)
{
    // One lock for both databases and all folders. It is held from the read to the write:
    // otherwise two changes could start from the same text and the later write would undo the
    // earlier one. The callback runs under it and must not call back into this function, as the
    // mutex is not recursive.
    static std::mutex changing;
    const std::lock_guard<std::mutex> lock(changing);
    const QString path = QDir(folder).filePath(name);
    QFile in(path);
    // The database is written by laySample; far larger is not one of this program's.
    constexpr qint64 Largest = 64 * 1024 * 1024;
    if (!in.open(QIODevice::ReadOnly) || in.size() > Largest) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    // The limit is given again here, so a file that grows after the size check is still not read
    // beyond it.
    QString xml = QString::fromUtf8(in.read(Largest));
    in.close();
    // Nothing to change is a success and leaves the file untouched. An id that is not in the
    // database therefore gives the callers true, not an error.
    if (!change(xml))
        return true;
    return writePrivateFile(path, xml.toUtf8(), error);
}

// One entry of the database: from its opening tag to the end of its closing tag.
struct Entry {
    // Positions in the text, the end being one past the closing tag; -1 means no entry. They go
    // stale as soon as the text before them changes its length.
    int from = -1;
    int to = -1;
};

// The entries `<record>` directly inside the section `<section>` (the stored ones: the timed
// traffic's sections come after and are not read).
QList<Entry> entriesOf(const QString& xml, const QString& section, const QString& record)
{
    QList<Entry> entries;
    // The closing bracket belongs to the search text: it keeps a search for message from matching
    // messages, and one for conversation from matching conversationId. A tag with attributes would
    // not be found.
    const QString open = QLatin1Char('<') + section + QLatin1Char('>');
    const int begin = xml.indexOf(open);
    const int end = begin < 0 ? -1 : xml.indexOf(QStringLiteral("</") + section + QLatin1Char('>'), begin);
    // A section without both of its tags counts as having no entries.
    if (end < 0)
        return entries;
    const QString start = QLatin1Char('<') + record + QLatin1Char('>');
    const QString close = QStringLiteral("</") + record + QLatin1Char('>');
    for (int from = xml.indexOf(start, begin); from >= 0 && from < end; from = xml.indexOf(start, from + 1)) {
        const int to = xml.indexOf(close, from);
        // An entry that does not close inside the section ends the search; those found before it
        // are still returned.
        if (to < 0 || to > end)
            break;
        entries.append(Entry{from, to + close.size()});
    }
    return entries;
}

// Where the text of an entry's element `<name>` lies (from, length), or from -1.
QPair<int, int> elementIn(const QString& xml, const Entry& entry, const QString& name)
{
    // Takes the first element of that name inside the entry. An empty element gives its position
    // with length 0, so it can be filled in, while a missing one gives -1.
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const int at = xml.indexOf(open, entry.from);
    if (at < 0 || at > entry.to)
        return {-1, 0};
    const int from = at + open.size();
    const int to = xml.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), from);
    if (to < 0 || to > entry.to)
        return {-1, 0};
    return {from, to - from};
}

// Returns the text as it stands in the file, still escaped, so a value compared with it needs
// xmlText first. A missing and an empty element both give an empty string; where that matters, ask
// elementIn.
QString elementText(const QString& xml, const Entry& entry, const QString& name)
{
    const QPair<int, int> at = elementIn(xml, entry, name);
    return at.first < 0 ? QString() : xml.mid(at.first, at.second);
}

// The line an entry's text starts on, with its indentation: where a new entry goes before it.
int lineStartOf(const QString& xml, int at)
{
    // Steps back over spaces only. For a tag at position 104 with four spaces before it the result
    // is 100.
    while (at > 0 && xml.at(at - 1) == QLatin1Char(' '))
        --at;
    return at;
}

// The first entry `<record>` anywhere in the database (stored or timed traffic) with that id.
Entry entryWithId(const QString& xml, const QString& record, const QString& id)
{
    // Unlike entriesOf, this is not bound to a section. The id is escaped and wrapped in its tags
    // before the comparison, so an id that is merely the beginning of another does not match.
    const QString begin = QLatin1Char('<') + record + QLatin1Char('>');
    const QString end = QStringLiteral("</") + record + QLatin1Char('>');
    const QString idElement = QStringLiteral("<id>%1</id>").arg(xmlText(id));
    for (int from = xml.indexOf(begin); from >= 0; from = xml.indexOf(begin, from + begin.size())) {
        const int to = xml.indexOf(end, from);
        if (to < 0)
            break;
        if (xml.midRef(from, to - from).contains(idElement))
            return Entry{from, to + end.size()};
    }
    return Entry{};
}

// The whole entry goes: from its line's indentation to the line end after it.
void removeEntry(QString& xml, const Entry& entry)
{
    // Taking the indentation and the line end along leaves no blank line. An entry from 104 to
    // 200, indented by four and followed by a line end, takes out the 101 characters from 100 on.
    const int lineStart = lineStartOf(xml, entry.from);
    int lineEnd = entry.to;
    if (lineEnd < xml.size() && xml.at(lineEnd) == QLatin1Char('\n'))
        ++lineEnd;
    xml.remove(lineStart, lineEnd - lineStart);
}

bool editSimulatedMessages(const QString& folder, const std::function<bool(QString& xml)>& change, QString* error)
{
    return editSimulatedDatabase(folder, QStringLiteral("testdb.xml"), change, error);
}

} // namespace

// Either removes the voicemail's entry or, when not deleted, marks it as seen. A deletion here
// touches the voicemail entry alone, not its attachment entry or its recording.
bool LibrarySetup::keepSimulatedVoicemailChange(const QString& folder, const QString& id, bool deleted,
                                                QString* error)
{
    return editSimulatedDatabase(
        folder, QStringLiteral("testvvmdb.xml"),
        [&id, deleted](QString& xml) {
            const Entry entry = entryWithId(xml, QStringLiteral("voicemail"), id);
            if (entry.from < 0)
                return false;
            if (deleted) {
                removeEntry(xml, entry);
                return true;
            }
            const QPair<int, int> seen = elementIn(xml, entry, QStringLiteral("unseenFlag"));
            if (seen.first < 0)
                return false;
            // Written whatever the flag said before, so marking a seen voicemail again rewrites
            // the file with the same content.
            xml.replace(seen.first, seen.second, QStringLiteral("false"));
            return true;
        },
        error);
}

// Takes out the message's entry; the conversation's entry stays, even when this was its last
// message.
bool LibrarySetup::keepSimulatedMessageDeletion(const QString& folder, const QString& messageId, QString* error)
{
    return editSimulatedMessages(
        folder,
        [&messageId](QString& xml) {
            const Entry entry = entryWithId(xml, QStringLiteral("message"), messageId);
            if (entry.from < 0)
                return false;
            removeEntry(xml, entry);
            return true;
        },
        error);
}

// Works in two passes: it clears the flags of the named messages, then sets the unread counts of
// the conversations this touched from what the flags say afterwards.
bool LibrarySetup::keepSimulatedMessagesRead(const QString& folder, const QStringList& messageIds, QString* error)
{
    if (messageIds.isEmpty())
        return true;
    const QSet<QString> wanted(messageIds.cbegin(), messageIds.cend());
    return editSimulatedMessages(
        folder,
        [&wanted](QString& xml) {
            const QString id = QStringLiteral("id");
            const QString flag = QStringLiteral("unreadFlag");
            const QString conversation = QStringLiteral("conversationId");
            // Each message read loses its flag; the entries after it move by what that took.
            QSet<QString> conversations;
            const QList<Entry> messages = entriesOf(xml, QStringLiteral("messages"), QStringLiteral("message"));
            // From the last entry to the first, because false is one character longer than true:
            // each replacement moves what follows it, and the positions still to be visited lie
            // before it.
            for (int i = messages.size() - 1; i >= 0; --i) {
                const Entry& message = messages.at(i);
                if (!wanted.contains(elementText(xml, message, id)))
                    continue;
                const QPair<int, int> value = elementIn(xml, message, flag);
                // A message already read, or one without the flag, does not put its conversation
                // on the list. Marking the same messages a second time thus changes nothing and
                // writes nothing.
                if (value.first < 0 || xml.midRef(value.first, value.second) != QLatin1String("true"))
                    continue;
                conversations.insert(elementText(xml, message, conversation));
                xml.replace(value.first, value.second, QStringLiteral("false"));
            }
            if (conversations.isEmpty())
                return false;
            // The conversations' unread counts, as their messages now say.
            QHash<QString, int> unread;
            // The entries are looked up again because the first pass has moved them. A message
            // without the flag, as keepSimulatedMessageSent writes it, counts as read.
            for (const Entry& message : entriesOf(xml, QStringLiteral("messages"), QStringLiteral("message")))
                if (elementText(xml, message, flag) == QLatin1String("true"))
                    ++unread[elementText(xml, message, conversation)];
            const QList<Entry> chats = entriesOf(xml, QStringLiteral("conversations"), QStringLiteral("conversation"));
            // Backwards again, since a count can change its number of digits, as from 10 to 9.
            for (int i = chats.size() - 1; i >= 0; --i) {
                const QString chat = elementText(xml, chats.at(i), id);
                const QPair<int, int> count = elementIn(xml, chats.at(i), QStringLiteral("unreadCount"));
                // value() gives 0 for a conversation with no unread message left. With three
                // unread messages of which two were marked, the count becomes 1; conversations not
                // touched keep theirs.
                if (conversations.contains(chat) && count.first >= 0)
                    xml.replace(count.first, count.second, QString::number(unread.value(chat)));
            }
            return true;
        },
        error);
}

// Appends the sent message to the stored ones and brings its conversation up to date, adding the
// conversation if needed. A message without an id or a conversation id is skipped and reported as
// success.
bool LibrarySetup::keepSimulatedMessageSent(const QString& folder, const SentMessage& sent, QString* error)
{
    if (sent.id.isEmpty() || sent.conversationId.isEmpty())
        return true;
    return editSimulatedMessages(
        folder,
        [&sent](QString& xml) {
            const QString id = QStringLiteral("id");
            const QList<Entry> messages = entriesOf(xml, QStringLiteral("messages"), QStringLiteral("message"));
            // A message already stored is not added twice, so a repeated call leaves the file as
            // it is.
            for (const Entry& message : messages)
                if (elementText(xml, message, id) == xmlText(sent.id))
                    return false;
            const int messagesEnd = xml.indexOf(QStringLiteral("</messages>"));
            const int chatsEnd = xml.indexOf(QStringLiteral("</conversations>"));
            // The conversations must end before the messages do: the message is inserted first,
            // and chatsEnd stays right for the later insertion only because it lies before that
            // point.
            if (messagesEnd < 0 || chatsEnd < 0 || chatsEnd > messagesEnd)
                return false;
            const QString time = QString::number(sent.timeSecs);
            QString to;
            for (const QString& number : sent.to)
                to += QStringLiteral("        <toEndpoint>%1</toEndpoint>\n").arg(xmlText(number));
            // All seven values go in with one arg call, so a message text that itself holds
            // something like %5 is not taken for a marker. The recipients' lines bring their own
            // line ends, which is why the closing tag follows %7 directly.
            const QString entry = QStringLiteral("    <message>\n"
                                                 "      <id>%1</id>\n"
                                                 "      <subject>%2</subject>\n"
                                                 "      <text>%3</text>\n"
                                                 "      <fromEndpoint>%4</fromEndpoint>\n"
                                                 "      <conversationId>%5</conversationId>\n"
                                                 "      <updateTimeSecs>%6</updateTimeSecs>\n"
                                                 "      <toEndpoints>\n%7      </toEndpoints>\n"
                                                 "    </message>\n")
                                      .arg(xmlText(sent.id), xmlText(sent.subject), xmlText(sent.text),
                                           xmlText(sent.from), xmlText(sent.conversationId), time, to);
            // Inserted before the indentation of the closing tag, which keeps that tag on its line
            // and makes the message the last of its section.
            xml.insert(lineStartOf(xml, messagesEnd), entry);
            // Its conversation was updated then; one the database does not hold yet is added.
            const QList<Entry> chats = entriesOf(xml, QStringLiteral("conversations"), QStringLiteral("conversation"));
            for (const Entry& chat : chats) {
                if (elementText(xml, chat, id) != xmlText(sent.conversationId))
                    continue;
                const QPair<int, int> updated = elementIn(xml, chat, QStringLiteral("lastUpdateTimeSecs"));
                // The time only moves forward: a conversation updated at 1700000100 keeps that
                // time when a message of 1700000050 is added.
                if (updated.first >= 0 && xml.midRef(updated.first, updated.second).toLongLong() < sent.timeSecs)
                    xml.replace(updated.first, updated.second, time);
                // True even if the time was left alone, because the message has been inserted and
                // the file must be written.
                return true;
            }
            // Recipients first and the sender last, the order demoConversationsXml uses as well:
            // the other party, then the own number.
            QStringList people = sent.to;
            people.append(sent.from);
            QString endpoints;
            for (const QString& number : people)
                endpoints += QStringLiteral("        <endpoint>%1</endpoint>\n").arg(xmlText(number));
            xml.insert(lineStartOf(xml, chatsEnd), QStringLiteral("    <conversation>\n"
                                                                  "      <id>%1</id>\n"
                                                                  "      <endpoints>\n%2      </endpoints>\n"
                                                                  "      <lastUpdateTimeSecs>%3</lastUpdateTimeSecs>\n"
                                                                  "      <unreadCount>0</unreadCount>\n"
                                                                  "    </conversation>\n")
                                                       .arg(xmlText(sent.conversationId), endpoints, time));
            return true;
        },
        error);
}

// The two libraries are prepared independently, so one can be enabled while the other failed. The
// caller has to look at the error text as well as the flags; if both fail, it holds the second
// reason.
LibrarySetup LibrarySetup::demo(const QString& dataFolder, QString* error)
{
    LibrarySetup setup;
    setup.simulated = true;
    // The owner of the shipped databases' mailbox.
    setup.ownNumber = QStringLiteral("2125550100");
    setup.messagingFolder = QDir(dataFolder).filePath(QStringLiteral("demo-messaging"));
    // In the demo the database and its media share one folder, whereas readAccounts puts the
    // attachments in a folder below the store.
    setup.messagingStoreFolder = setup.messagingFolder;
    setup.voicemailFolder = QDir(dataFolder).filePath(QStringLiteral("demo-voicemail"));
    setup.voicemailStoreFolder = setup.voicemailFolder;
    if (dataFolder.isEmpty()) {
        if (error)
            *error = QStringLiteral("no data folder");
        return setup;
    }
    // Enabled means that the sample is in place, be it laid now or on an earlier run.
    setup.messagingEnabled = laySample(QStringLiteral("messaging"), setup.messagingFolder, error, setup.ownNumber);
    setup.voicemailEnabled = laySample(QStringLiteral("voicemail"), setup.voicemailFolder, error, setup.ownNumber);
    return setup;
}

// Builds the path without looking whether the file exists; the caller checks that to choose
// between the user's accounts and the demo.
QString LibrarySetup::accountsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Tessel/accounts.ini");
}

// Collects everything in a local setup and hands it over at the very end, so the caller's setup is
// unchanged when the file is refused. A section that is present must be complete: an error in one
// refuses the whole file, even if the other is good.
bool LibrarySetup::readAccounts(const QString& path, const QString& dataFolder, LibrarySetup& setup, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    const QFileInfo info(path);
    if (!info.isFile())
        return fail(QStringLiteral("%1 does not exist").arg(path));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther;
    // One of these bits is enough to refuse the file, and it happens before the content is read:
    // mode 0640 fails for the group's read bit, 0600 passes.
    if (info.permissions() & others)
        return fail(QStringLiteral("%1 holds passwords and must be readable by its owner only (chmod 600)").arg(path));
    if (dataFolder.isEmpty())
        return fail(QStringLiteral("no data folder"));

    QSettings ini(path, QSettings::IniFormat);
    LibrarySetup made;
    made.simulated = false;
    made.ownNumber = ini.value(QStringLiteral("account/number")).toString();
    made.caFile = ini.value(QStringLiteral("account/caFile")).toString();
    made.storeKey = ini.value(QStringLiteral("account/storeKey")).toString();
    // Checked before the sections because the one key serves both libraries' stores.
    if (made.storeKey.isEmpty())
        return fail(QStringLiteral("%1: [account] needs caFile and storeKey").arg(path));
    // A section may name a CA of its own; the account's serves the sections that do not.
    const auto caOf = [&](const QString& section, QString& ca) {
        // The account's CA is the default for a missing key only. A section that has a caFile line
        // with nothing after it gets an empty one and is refused.
        ca = ini.value(section + QStringLiteral("/caFile"), made.caFile).toString();
        return !ca.isEmpty();
    };

    const QString root = QDir(dataFolder).filePath(QStringLiteral("accounts"));
    if (ini.childGroups().contains(QStringLiteral("voicemail"))) {
        made.voicemailHost = ini.value(QStringLiteral("voicemail/host")).toString();
        // Without a port line it is 993, the usual port for IMAP over TLS. Text that is not a
        // number becomes 0, which the range check below refuses.
        made.voicemailPort = ini.value(QStringLiteral("voicemail/port"), 993).toInt();
        made.voicemailUser = ini.value(QStringLiteral("voicemail/user")).toString();
        made.voicemailPassword = ini.value(QStringLiteral("voicemail/password")).toString();
        if (made.voicemailHost.isEmpty() || made.voicemailUser.isEmpty() || made.voicemailPassword.isEmpty()
            || made.voicemailPort <= 0 || made.voicemailPort > 65535)
            return fail(QStringLiteral("%1: [voicemail] needs host, port, user and password").arg(path));
        const QString tls = ini.value(QStringLiteral("voicemail/tls")).toString().trimmed().toLower();
        if (!tls.isEmpty() && tls != QLatin1String("implicit") && tls != QLatin1String("starttls"))
            return fail(QStringLiteral("%1: [voicemail] tls is implicit or starttls, not %2").arg(path, tls.left(40)));
        // Without a tls line the port decides: 993 means TLS from the first byte, another port
        // such as 143 means STARTTLS. A tls line overrules the port, so 993 with starttls gives
        // false.
        made.voicemailImplicitTls = tls.isEmpty() ? made.voicemailPort == 993 : tls == QLatin1String("implicit");
        if (!caOf(QStringLiteral("voicemail"), made.voicemailCaFile))
            return fail(QStringLiteral("%1: [account] needs caFile and storeKey").arg(path));
        made.voicemailStoreFolder = QDir(root).filePath(QStringLiteral("voicemail"));
        made.voicemailFolder = QDir(made.voicemailStoreFolder).filePath(QStringLiteral("attachments"));
        made.voicemailEnabled = true;
    }
    if (ini.childGroups().contains(QStringLiteral("messaging"))) {
        made.messagingToken = ini.value(QStringLiteral("messaging/token")).toString();
        // The own number is asked for here and not for voicemail, so a file with voicemail alone
        // may leave it out.
        if (made.messagingToken.isEmpty() || made.ownNumber.isEmpty())
            return fail(QStringLiteral("%1: [messaging] needs token, and [account] the number").arg(path));
        if (!caOf(QStringLiteral("messaging"), made.messagingCaFile))
            return fail(QStringLiteral("%1: [account] needs caFile and storeKey").arg(path));
        made.messagingStoreFolder = QDir(root).filePath(QStringLiteral("messaging"));
        made.messagingFolder = QDir(made.messagingStoreFolder).filePath(QStringLiteral("attachments"));
        made.messagingEnabled = true;
    }
    if (!made.voicemailEnabled && !made.messagingEnabled)
        return fail(QStringLiteral("%1 names no account ([voicemail] or [messaging])").arg(path));
    // Folders are made once the whole file has passed, so a refused file leaves none behind. A
    // library that is not set up has an empty path and is skipped; the store folder comes into
    // being as the parent of its attachments folder.
    for (const QString& folder : {made.voicemailFolder, made.messagingFolder})
        if (!folder.isEmpty() && !makePrivateFolder(folder, error))
            return false;
    setup = made;
    return true;
}

} // namespace Communications
} // namespace Ulm
