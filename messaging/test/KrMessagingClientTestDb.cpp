// The simulated client's test database ("<AttachmentDirectory>/testdb.xml") and its in-memory store.

#include "messaging/api/Data/KrMimePart.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/test/KrMessagingClientTest.h"
#include "messaging/test/KrMessagingClientTestHelper.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Util/XMLConfiguration.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace KorvelMessaging {

namespace {
// Every log line below starts with this tag followed by the method name, so output from this class
// can be filtered by it.
const std::string Prefix = "KrMessagingClientTest::";

// Bounds on what the test database may make the client do. The reader finds the n-th entry of a
// section by walking its siblings, so the cost of a section grows with the square of its length.
constexpr std::streamsize MaxTestDbBytes = 8 * 1024 * 1024;
// Reading one field from each of 2000 entries already takes about two million sibling steps, and
// an entry has several fields. Raising this bound fourfold makes a full section about sixteen
// times slower.
constexpr int MaxSectionEntries = 2000;
constexpr int MaxListItems = 200;

using Enums::MessageDeliveryStatus;
using Utils::Logger;

// Builds the key of one element among siblings of the same name. Indexes count from 0, so index 3
// of "messages.message" gives "messages.message[3]", and a field name is then appended to that.
std::string indexed(const std::string& prefix, int index)
{
    return prefix + "[" + std::to_string(index) + "]";
}

// The items of a list inside an entry, until the first that cannot be read.
std::vector<std::string> readList(const Poco::Util::XMLConfiguration& db, const std::string& key)
{
    std::vector<std::string> items;
    for (int i = 0; i < MaxListItems; ++i) {
        try {
            items.push_back(db.getString(indexed(key, i)));
        } catch (const std::exception&) {
            // XMLConfiguration throws for a key it cannot find, so reading one past the last item
            // is how the loop normally ends. A list that is absent altogether therefore gives an
            // empty vector, not an error.
            break;
        }
    }
    return items;
}

// Runs the reader of every entry of a section until the first entry that cannot be read or
// stored; that entry and the later ones are dropped, silently.
template <class ReadEntry>
void forEachEntry(ReadEntry readEntry)
{
    for (int index = 0; index < MaxSectionEntries; ++index) {
        try {
            // A reader skips a single entry by returning early, and the section goes on with the
            // next index. Throwing ends the whole section, and that is also how its normal end is
            // found, because the first read past the last entry throws.
            readEntry(index);
        } catch (const std::exception&) {
            return;
        }
    }
}

// The match is exact and case-sensitive. Any other word, including the "UNKNOWN" that
// loadTestMessages writes for incoming messages, falls through to Unknown.
MessageDeliveryStatus statusFromWord(const std::string& word)
{
    if (word == "SENT")
        return MessageDeliveryStatus::Sent;
    if (word == "DELIVERED")
        return MessageDeliveryStatus::Delivered;
    if (word == "READ")
        return MessageDeliveryStatus::Read;
    if (word == "FAILED")
        return MessageDeliveryStatus::Failed;
    return MessageDeliveryStatus::Unknown;
}

// An id becomes part of a file name in the attachment directory: it may not leave that folder.
bool isSafeFileId(const std::string& id)
{
    // Refuses an empty id, either kind of slash and two dots in a row anywhere. "img7" passes,
    // while "a/b" and "a..b" are both refused, the latter although it names no parent folder.
    return !id.empty() && id.find('/') == std::string::npos && id.find('\\') == std::string::npos &&
           id.find("..") == std::string::npos;
}

} // namespace

// Gets the part of a file name that depends on the content type by asking an otherwise blank
// KrMimePart for its name. loadReceiveNewAttachments puts the attachment id in front of the
// result, so the same call must be used wherever such a name has to be rebuilt.
std::string KrMessagingClientTest::fileNameEnding(const std::string& contentType, bool thumbnail)
{
    Data::KrMimePart part;
    part.setContentType(contentType);
    return part.getFileName(thumbnail);
}

// --- Loading the test database -------------------------------------------------------------------

void KrMessagingClientTest::loadTestDb()
{
    if (testDbLoaded)
        return;
    // Set before the load is tried, so there is one attempt only: a load that fails throws to its
    // first caller, and later calls return at once without reading the file again.
    testDbLoaded = true;
    Logger& log = Logger::getInstance();
    if (attachmentDirectory.empty()) {
        // Without a directory there is no test database to read: the store stays empty.
        log.warn(Prefix + "loadTestDb: attachmentDirectory not set, the store stays empty");
        return;
    }
    try {
        const std::string path = attachmentDirectory + "/testdb.xml";
        std::ifstream file(path, std::ios::binary);
        if (!file)
            throw Poco::FileNotFoundException(path);
        // One byte more than the limit is requested so that an oversized file shows itself. A file
        // of exactly 8388608 bytes gives that count and is accepted, while a longer one gives
        // 8388609 and is refused without being read to its end.
        std::string text(static_cast<size_t>(MaxTestDbBytes) + 1, '\0');
        file.read(&text[0], MaxTestDbBytes + 1);
        if (file.gcount() > MaxTestDbBytes)
            throw Poco::DataFormatException("file larger than " + std::to_string(MaxTestDbBytes) + " bytes");
        // A shorter file leaves the rest of the buffer filled with zero bytes, which must be cut
        // off before the text reaches the XML parser.
        text.resize(static_cast<size_t>(file.gcount()));
        loadTestDbText(text);
    } catch (const std::exception&) {
        // Whatever went wrong, be it a missing file, one that is too large or malformed XML,
        // callers get the same logic_error. Bad single entries do not come this way, because
        // forEachEntry has already swallowed them.
        log.error(Prefix + "loadTestDb: Unable to load testdb.xml");
        throw std::logic_error("Unable to load testdb.xml");
    }
}

// Parses the text and fills the three stores from it. The stores are not cleared first: entries
// are added to what is there, and one with a known id replaces the old one.
void KrMessagingClientTest::loadTestDbText(const std::string& xml)
{
    std::istringstream stream(xml);
    // The parsed document stays in testDb after this call because the receive sections are read
    // from it later by loadReceiveDb. While testDb is null, each section loader returns without
    // doing anything.
    testDb = new Poco::Util::XMLConfiguration(stream);
    // Messages must be loaded before conversations, since loadTestConversations takes each summary
    // from testMessages. In the other order the conversations would have no last message, subject
    // or attachment mark from this document.
    loadTestMessages();
    loadTestAttachments();
    loadTestConversations();
    // The listings take the store mutexes themselves, so they can run only here, after each loader
    // has released its own lock.
    printTestMessages();
    printTestAttachments();
    printTestConversations();
}

// Builds the conversations from the document and completes each with the newest message stored
// under its id. A conversation without stored messages keeps the default summary of a new
// KrConversation.
void KrMessagingClientTest::loadTestConversations()
{
    if (testDb.isNull())
        return;
    const Poco::Util::XMLConfiguration& db = *testDb;
    // A conversation's summary is its newest message, as a store that received those messages
    // would hold it.
    std::map<std::string, const Data::KrMessage*> newest;
    // The pointers in newest refer to elements of this copy, so it has to live until the last
    // entry has been read.
    std::map<std::string, Data::KrMessage> messages;
    {
        // The copy is made in its own block so that the message lock is released before the
        // conversation lock is taken. The two are never held together here, which rules out a
        // deadlock with code that takes them in the opposite order.
        std::lock_guard<std::mutex> lock(testMessagesMutex);
        messages = testMessages;
    }
    for (const auto& [id, message] : messages) {
        const Data::KrMessage*& kept = newest[message.getConversationId()];
        // The comparison is strict, so of two messages with the same time the one met first, with
        // the lower id, is kept. With times 100, 300 and 300 the second message supplies the
        // summary.
        if (!kept || messageTimeSecs(message) > messageTimeSecs(*kept))
            kept = &message;
    }
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    forEachEntry([&](int index) {
        const std::string key = indexed("conversations.conversation", index);
        const std::string id = db.getString(key + ".id");
        std::vector<std::string> endpoints = readList(db, key + ".endpoints.endpoint");
        const int64_t updateTime = db.getInt(key + ".lastUpdateTimeSecs");
        const int unreadCount = db.getInt(key + ".unreadCount");
        Logger::getInstance().debug(Prefix + "loadTestConversations: create conversation[" + std::to_string(index) +
                                    "] = " + id);
        // findTestConversationByEndpoints compares whole vectors, where order counts, so the
        // endpoints are stored sorted.
        std::sort(endpoints.begin(), endpoints.end());
        Data::KrConversation conversation(id, endpoints);
        conversation.setUpdateTimeSecs(static_cast<uint64_t>(updateTime));
        conversation.setUnreadCount(static_cast<uint32_t>(unreadCount));
        if (const auto found = newest.find(id); found != newest.end() && found->second) {
            conversation.setLastMessage(found->second->getText());
            conversation.setLastSubject(found->second->getSubject());
            conversation.setLastAttachment(!found->second->getAttachmentIds().empty());
        }
        // Storing is the last step of the reader, so an entry that throws halfway leaves nothing
        // behind. When an id occurs twice, the later entry wins.
        testConversations[id] = conversation;
    });
}

// Reads the stored messages under testMessagesMutex. Direction is not a field of the document: a
// message counts as outgoing when its sender equals the client's own number, and that decides
// which further fields are read.
void KrMessagingClientTest::loadTestMessages()
{
    if (testDb.isNull())
        return;
    const Poco::Util::XMLConfiguration& db = *testDb;
    const std::string ownMdn = getMdn();
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    forEachEntry([&](int index) {
        const std::string key = indexed("messages.message", index);
        const std::string id = db.getString(key + ".id");
        const std::string subject = db.getString(key + ".subject");
        const std::string text = db.getString(key + ".text");
        const std::string fromEndpoint = db.getString(key + ".fromEndpoint");
        const std::string conversationId = db.getString(key + ".conversationId");
        const int64_t updateTime = db.getInt(key + ".updateTimeSecs");
        const bool outgoing = fromEndpoint == ownMdn;
        // An outgoing message is never unread, and its unreadFlag is not even looked up, so the
        // entry may omit it. For an incoming message a missing flag throws and ends the section.
        const bool unread = outgoing ? false : db.getBool(key + ".unreadFlag");

        std::vector<std::string> recipients;
        std::vector<std::string> statusTexts;
        for (int i = 0; i < MaxListItems; ++i) {
            try {
                const std::string recipient = db.getString(indexed(key + ".toEndpoints.toEndpoint", i));
                recipients.push_back(recipient);
                // Each status is glued to its recipient so that it moves with that recipient when
                // the lists are sorted. Recipients 5552 with READ and 5551 with SENT become
                // "5552_READ" and "5551_SENT", and after sorting the statuses come out as Sent,
                // Read for 5551, 5552.
                if (outgoing)
                    statusTexts.push_back(recipient + "_" +
                                          db.getString(indexed(key + ".deliveryStatusus.deliveryStatus", i)));
                else
                    statusTexts.push_back(recipient + "_UNKNOWN");
            } catch (const std::exception&) {
                // The first recipient or status that cannot be read ends only this list. The
                // message itself is still built from what was collected.
                break;
            }
        }
        std::sort(recipients.begin(), recipients.end());
        std::sort(statusTexts.begin(), statusTexts.end());
        std::vector<MessageDeliveryStatus> statuses;
        // Takes the word after the first underscore, so this relies on recipients that contain
        // none themselves.
        for (const std::string& statusText : statusTexts)
            statuses.push_back(statusFromWord(statusText.substr(statusText.find('_') + 1)));

        Logger::getInstance().debug(Prefix + "loadTestMessages: create message[" + std::to_string(index) + "] = " + id);
        Data::KrMessage message(id, subject, text, fromEndpoint, recipients, conversationId);
        message.setDeliveryStatus(statuses);
        message.setUpdateTimeSecs(static_cast<uint64_t>(updateTime));
        message.setAttachmentIds(readList(db, key + ".attachments.attachmentId"));
        message.setUnreadFlag(unread);
        testMessages[id] = message;
    });
}

// Reads the stored attachments. The files they name are neither opened nor checked here, unlike in
// loadReceiveNewAttachments, so path and size are taken over as the document gives them.
void KrMessagingClientTest::loadTestAttachments()
{
    if (testDb.isNull())
        return;
    const Poco::Util::XMLConfiguration& db = *testDb;
    std::lock_guard<std::mutex> lock(testAttachmentsMutex);
    forEachEntry([&](int index) {
        const std::string key = indexed("attachments.attachment", index);
        const std::string id = db.getString(key + ".id");
        const std::string path = db.getString(key + ".path");
        const std::string filename = db.getString(key + ".filename");
        const std::string contentType = db.getString(key + ".contentType");
        const int size = db.getInt(key + ".size");
        const std::string thumbnailPath = db.getString(key + ".thumbnailPath");
        const std::string thumbnailFilename = db.getString(key + ".thumbnailFilename");
        const std::string thumbnailContentType = db.getString(key + ".thumbnailContentType");
        // The three thumbnail texts must be present as elements in the document, since a missing
        // one throws and ends the section, but they may be empty. A single empty one means the
        // attachment has no thumbnail.
        const bool thumbnailTexts = !thumbnailPath.empty() && !thumbnailFilename.empty() && !thumbnailContentType.empty();
        // The size is looked up only when there is a thumbnail to describe, so entries without one
        // may leave it out.
        const int thumbnailSize = thumbnailTexts ? db.getInt(key + ".thumbnailSize") : 0;
        const std::string messageId = db.getString(key + ".messageId");
        Logger::getInstance().debug(Prefix + "loadTestAttachments: create attachment[" + std::to_string(index) +
                                    "] = " + id);
        // A thumbnail of size zero or less is treated as no thumbnail, and the attachment is
        // stored without its path, name and type.
        if (thumbnailTexts && thumbnailSize > 0)
            testAttachments[id] = Data::KrAttachment(id, path, filename, contentType, static_cast<uint32_t>(size),
                                                     thumbnailPath, thumbnailFilename, thumbnailContentType,
                                                     static_cast<uint32_t>(thumbnailSize), messageId);
        else
            testAttachments[id] =
                Data::KrAttachment(id, path, filename, contentType, static_cast<uint32_t>(size), messageId);
    });
}

// --- Receive sections -----------------------------------------------------------------------------

void KrMessagingClientTest::loadReceiveDb()
{
    Logger::getInstance().debug(Prefix + "loadReceiveDb:");
    // exchange sets the flag and returns its old value in one step, so of several callers just one
    // goes on. The test database has to be loaded before that: with testDb still null the sections
    // are skipped, and the flag keeps them from being tried again.
    if (receiveDbLoaded.exchange(true))
        return;
    loadReceiveNewMessages();
    loadReceiveDeleteMessages();
    loadReceiveNewAttachments();
}

// Turns each entry into a message that is handed to scheduleMessageAdd with its delay, and does
// not write to the store itself.
void KrMessagingClientTest::loadReceiveNewMessages()
{
    Logger& log = Logger::getInstance();
    log.debug(Prefix + "loadReceiveNewMessages:");
    if (testDb.isNull())
        return;
    const Poco::Util::XMLConfiguration& db = *testDb;
    const std::string ownMdn = getMdn();
    forEachEntry([&](int index) {
        const std::string key = indexed("receivenewmessages.message", index);
        const int delay = db.getInt(key + ".delay");
        const std::string id = db.getString(key + ".id");
        const std::string subject = db.getString(key + ".subject");
        const std::string text = db.getString(key + ".text");
        const std::string attachmentId = db.getString(key + ".attachmentId");
        const std::string fromEndpoint = db.getString(key + ".fromEndpoint");
        // A message from the client's own number cannot be received, so it is skipped. This is a
        // plain return, so the entries after it are still read.
        if (fromEndpoint == ownMdn)
            return;
        const std::vector<std::string> recipients = readList(db, key + ".toEndpoints.toEndpoint");
        Data::KrMessage message(id, subject, text, fromEndpoint, recipients);
        // One Unknown per recipient keeps the status list as long as the recipient list.
        message.setDeliveryStatus(std::vector<MessageDeliveryStatus>(recipients.size(), MessageDeliveryStatus::Unknown));
        if (!attachmentId.empty())
            message.setAttachmentIds({attachmentId});
        log.debug(Prefix + "loadReceiveNewMessages: create message[" + message.toString() + "] = " + id +
                  ", delay = " + std::to_string(delay));
        scheduleMessageAdd(message, delay);
    });
}

// Schedules the deletion of messages that are already in the store. An entry needs just a delay
// and an id, because the remaining fields are copied from the stored message.
void KrMessagingClientTest::loadReceiveDeleteMessages()
{
    Logger& log = Logger::getInstance();
    log.debug(Prefix + "loadReceiveDeleteMessages:");
    if (testDb.isNull())
        return;
    const Poco::Util::XMLConfiguration& db = *testDb;
    // Held for the whole section because found points into testMessages. It is therefore also held
    // while scheduleMessageDelete runs, so that call must not lock this mutex on the same thread.
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    forEachEntry([&](int index) {
        const std::string key = indexed("receivedeletemessages.message", index);
        const int delay = db.getInt(key + ".delay");
        const std::string id = db.getString(key + ".id");
        const auto found = testMessages.find(id);
        if (found == testMessages.end()) {
            log.debug(Prefix + "loadReceiveDeleteMessages: CANNOT create message[" + std::to_string(index) + "] = " +
                      id + ", delay = " + std::to_string(delay));
            // An unknown id is logged and passed over, and the section continues with the next
            // entry.
            return;
        }
        const Data::KrMessage& stored = found->second;
        const Data::KrMessage message(id, stored.getSubject(), stored.getText(), stored.getFromEndpoint(),
                                      stored.getToEndpoints());
        log.debug(Prefix + "loadReceiveDeleteMessages: create message[" + message.toString() + "] = " + id +
                  ", delay = " + std::to_string(delay));
        scheduleMessageDelete(message, delay);
    });
}

// Returns an empty string for an acceptable file, otherwise a fragment starting with ", reason = "
// that the caller appends to its log line. An empty prefix means the main file; a thumbnail passes
// "Thumbnail ", which also changes the wording of the messages.
std::string KrMessagingClientTest::checkReceivedFile(const std::string& path, const std::string& filename,
                                                     const std::vector<std::string>& validTypes,
                                                     const std::string& contentType, const std::string& prefix)
{
    // Existence is tested first because Poco's isFile and getSize throw for a missing path. Such
    // an exception would end the whole section instead of refusing this one entry with a reason.
    Poco::File file(path + "/" + filename);
    if (!file.exists())
        return ", reason = " + prefix + (prefix.empty() ? "Does not exist" : "does not exist");
    // A folder or a device would be copied as a whole or read without end.
    if (!file.isFile())
        return ", reason = " + prefix + (prefix.empty() ? "Not a regular file" : "not a regular file");
    const Poco::File::FileSize size = file.getSize();
    // Zero bytes are refused, and so is anything above the limit; a file of exactly MaxSizeBytes
    // passes.
    if (size == 0 || size > static_cast<Poco::File::FileSize>(Data::KrAttachment::MaxSizeBytes))
        return ", reason = Invalid " + std::string(prefix.empty() ? "" : "thumbnail ") + "size [" +
               std::to_string(size) + "]";
    // What is compared is the type written in the database entry, which must match an element of
    // the list exactly. The content of the file is not examined.
    if (std::find(validTypes.begin(), validTypes.end(), contentType) == validTypes.end())
        return ", reason = Invalid " + std::string(prefix.empty() ? "" : "thumbnail ") + "content type [" +
               contentType + "]";
    return std::string();
}

// Copies each described file into the attachment directory under a name made from its id, then
// schedules progress steps and the arrival of the attachment. The attachment handed on refers to
// the copies, not to the source paths in the document.
void KrMessagingClientTest::loadReceiveNewAttachments()
{
    Logger& log = Logger::getInstance();
    log.debug(Prefix + "loadReceiveNewAttachments:");
    if (testDb.isNull())
        return;
    const Poco::Util::XMLConfiguration& db = *testDb;
    forEachEntry([&](int index) {
        const std::string key = indexed("receivenewattachments.attachment", index);
        const int delay = db.getInt(key + ".delay");
        const std::string id = db.getString(key + ".id");
        const std::string path = db.getString(key + ".path");
        const std::string filename = db.getString(key + ".filename");
        const std::string contentType = db.getString(key + ".contentType");
        const std::string thumbnailPath = db.getString(key + ".thumbnailPath");
        const std::string thumbnailFilename = db.getString(key + ".thumbnailFilename");
        const std::string thumbnailContentType = db.getString(key + ".thumbnailContentType");
        const std::string messageId = db.getString(key + ".messageId");

        // Logs why an entry is dropped. Since it returns nothing, "return refuse(...)" both logs
        // and leaves the reader, and the section goes on with the next entry.
        const auto refuse = [&](const std::string& reason) {
            log.debug(Prefix + "loadReceiveNewAttachments: CANNOT create attachment[" + std::to_string(index) +
                      "] = " + id + ", delay = " + std::to_string(delay) + reason);
        };
        if (attachmentDirectory.empty())
            return refuse(", reason = No attachment directory");
        // Has to come before the first copy, because the id becomes the start of both target file
        // names.
        if (!isSafeFileId(id))
            return refuse(", reason = Invalid id");
        std::string reason =
            checkReceivedFile(path, filename, Data::KrAttachment::ValidContentTypes, contentType, std::string());
        if (!reason.empty())
            return refuse(reason);
        const std::string copyName = id + fileNameEnding(contentType, false);
        Poco::File source(path + "/" + filename);
        // A copy that fails throws, which ends the section at this entry; progress and arrival are
        // scheduled only after all copying has succeeded.
        source.copyTo(attachmentDirectory + "/" + copyName);
        const uint32_t size = static_cast<uint32_t>(source.getSize());

        Data::KrAttachment attachment;
        if (!thumbnailPath.empty() && !thumbnailFilename.empty() && !thumbnailContentType.empty()) {
            // The thumbnail is checked against its own list of types but the same size limit. If
            // it fails, the whole attachment is refused, not just its thumbnail.
            reason = checkReceivedFile(thumbnailPath, thumbnailFilename, Data::KrAttachment::ValidThumbnailContentTypes,
                                       thumbnailContentType, "Thumbnail ");
            if (!reason.empty())
                return refuse(reason);
            const std::string thumbnailCopyName = id + fileNameEnding(thumbnailContentType, true);
            Poco::File thumbnail(thumbnailPath + "/" + thumbnailFilename);
            thumbnail.copyTo(attachmentDirectory + "/" + thumbnailCopyName);
            attachment = Data::KrAttachment(id, attachmentDirectory, copyName, contentType, size, attachmentDirectory,
                                            thumbnailCopyName, thumbnailContentType,
                                            static_cast<uint32_t>(thumbnail.getSize()), messageId);
        } else {
            attachment = Data::KrAttachment(id, attachmentDirectory, copyName, contentType, size, messageId);
        }
        log.debug(Prefix + "loadReceiveNewAttachments: create attachment[" + attachment.toString() + "] = " + id +
                  ", delay = " + std::to_string(delay));

        // Progress at 0 %, 20 % … 100 %, 10 ms apart, ending a second before the attachment arrives.
        int64_t addDelay = delay;
        // With a delay of 5000 the six steps are scheduled from 4000 to 4050 and the attachment at
        // 5000.
        int64_t start = addDelay - 1000;
        // A delay of 1000 or less leaves no room for that lead, so fixed times are used: steps
        // from 100 to 150 and arrival at 1000. A delay of 300 is thus stretched to 1000, which
        // keeps the progress ahead of the arrival.
        if (start <= 0) {
            start = 100;
            addDelay = 1000;
        }
        // Progress reports carry only the attachment id and the message id; the path, name, type
        // and size stay blank.
        const Data::KrAttachment progress(id, "", "", "", 0, messageId);
        for (int step = 0; step <= 5; ++step)
            scheduleAttachmentProgress(progress, step * 20, static_cast<long>(start + step * 10));
        scheduleAttachmentAdd(attachment, static_cast<long>(addDelay));
    });
}

// --- Listing the store ----------------------------------------------------------------------------

namespace {
// Lists one store, given together with the mutex that guards it. The lock is taken here, so a
// caller must not already hold it.
template <class Map>
void printMap(const std::string& operation, std::mutex& mutex, const Map& map)
{
    Logger& log = Logger::getInstance();
    // Checked before locking, so that with verbose logging off a listing neither blocks other
    // threads nor builds any text.
    if (!log.isLevelEnabled(Enums::LogLevel::Verbose))
        return;
    std::lock_guard<std::mutex> lock(mutex);
    if (map.empty()) {
        log.verbose(Prefix + operation + ": <empty>");
        return;
    }
    size_t index = 0;
    // The entries are logged while the store is locked, so nothing reached from the logger may
    // call back into the same store. The number shown is the position in map order, not the index
    // in the document.
    for (const auto& entry : map)
        log.verbose(Prefix + operation + ": [" + std::to_string(index++) + "] (" + entry.first +
                    ") = " + entry.second.toString());
}
} // namespace

void KrMessagingClientTest::printTestMessages()
{
    printMap("printTestMessages", testMessagesMutex, testMessages);
}

void KrMessagingClientTest::printTestAttachments()
{
    printMap("printTestAttachments", testAttachmentsMutex, testAttachments);
}

void KrMessagingClientTest::printTestConversations()
{
    printMap("printTestConversations", testConversationsMutex, testConversations);
}

// --- Store primitives ---------------------------------------------------------------------------

bool KrMessagingClientTest::addTestMessage(const Data::KrMessage& message)
{
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    // emplace leaves an existing entry alone, so a duplicate id returns false and the stored
    // message is unchanged. The loaders behave differently and overwrite.
    return testMessages.emplace(message.getId(), message).second;
}

bool KrMessagingClientTest::addTestConversation(const Data::KrConversation& conversation)
{
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    return testConversations.emplace(conversation.getId(), conversation).second;
}

bool KrMessagingClientTest::addTestAttachment(const Data::KrAttachment& attachment)
{
    std::lock_guard<std::mutex> lock(testAttachmentsMutex);
    return testAttachments.emplace(attachment.getId(), attachment).second;
}

// Copies the message out under the lock, so the caller's copy is independent of later changes. On
// false the output argument is left as it was.
bool KrMessagingClientTest::getTestMessage(const std::string& id, Data::KrMessage& message)
{
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    const auto found = testMessages.find(id);
    if (found == testMessages.end())
        return false;
    message = found->second;
    return true;
}

bool KrMessagingClientTest::findTestConversationByEndpoints(std::vector<std::string> endpoints,
                                                            Data::KrConversation& conversation)
{
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    for (const auto& entry : testConversations) {
        // Vector equality needs the same endpoints in the same order. Loaded conversations hold
        // theirs sorted, so the caller has to pass a sorted list: {"5552", "5551"} does not match
        // a stored {"5551", "5552"}.
        if (entry.second.getEndpoints() == endpoints) {
            conversation = entry.second;
            return true;
        }
    }
    return false;
}

int KrMessagingClientTest::countTestMessagesForConversation(const std::string& conversationId)
{
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    return static_cast<int>(std::count_if(testMessages.begin(), testMessages.end(), [&](const auto& entry) {
        return entry.second.getConversationId() == conversationId;
    }));
}

int KrMessagingClientTest::countUnreadTestMessagesForConversation(const std::string& conversationId)
{
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    return static_cast<int>(std::count_if(testMessages.begin(), testMessages.end(), [&](const auto& entry) {
        return entry.second.getConversationId() == conversationId && entry.second.isUnreadFlag();
    }));
}

// Returns copies in the order of the map, which is by id and not by time. A caller that needs them
// chronologically must sort them.
std::vector<Data::KrMessage> KrMessagingClientTest::getTestMessagesForConversation(const std::string& conversationId)
{
    std::vector<Data::KrMessage> messages;
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    for (const auto& entry : testMessages)
        if (entry.second.getConversationId() == conversationId)
            messages.push_back(entry.second);
    return messages;
}

// Removes the message alone. Its attachments and its conversation's summary and counters stay as
// they are, so the caller has to update those separately.
bool KrMessagingClientTest::removeTestMessage(const std::string& id)
{
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    return testMessages.erase(id) > 0;
}

bool KrMessagingClientTest::removeTestConversation(const std::string& id)
{
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    return testConversations.erase(id) > 0;
}

// Removes and returns one attachment of the message per call. For a message with two attachments
// the first two calls return them and the third returns a default-constructed one, which is the
// sign that none is left. The file on disk is untouched; deleteAttachmentFile removes that.
Data::KrAttachment KrMessagingClientTest::takeTestAttachmentForMessage(const std::string& messageId)
{
    std::lock_guard<std::mutex> lock(testAttachmentsMutex);
    for (auto it = testAttachments.begin(); it != testAttachments.end(); ++it) {
        if (it->second.getMessageId() == messageId) {
            // Copied before the erase, which destroys the element the iterator refers to.
            Data::KrAttachment taken = it->second;
            testAttachments.erase(it);
            return taken;
        }
    }
    return Data::KrAttachment();
}

// Deletes the attachment's main file; the thumbnail file and the store entry are not touched. A
// file that is already gone makes Poco throw, so it is logged and reported as false.
bool KrMessagingClientTest::deleteAttachmentFile(const Data::KrAttachment& attachment)
{
    try {
        Poco::File file(attachment.getPath() + "/" + attachment.getFilename());
        file.remove(false);
        return !file.exists();
    } catch (const Poco::Exception& e) {
        Logger::getInstance().error(Prefix + "deleteAttachmentFile: error deleting attachment file [" +
                                    attachment.toString() + "] = " + e.what());
        return false;
    }
}

// Replaces the four thumbnail fields of the stored attachment with those of the argument and
// ignores its other fields. An unknown id returns false and adds nothing.
bool KrMessagingClientTest::updateTestAttachmentThumbnail(const Data::KrAttachment& attachment)
{
    std::lock_guard<std::mutex> lock(testAttachmentsMutex);
    const auto found = testAttachments.find(attachment.getId());
    if (found == testAttachments.end())
        return false;
    found->second.setThumbnailContentType(attachment.getThumbnailContentType());
    found->second.setThumbnailPath(attachment.getThumbnailPath());
    found->second.setThumbnailFilename(attachment.getThumbnailFilename());
    found->second.setThumbnailSize(attachment.getThumbnailSize());
    return true;
}

// Overwrites all five values at once, so a caller that wants to change one must pass the current
// values of the rest. The endpoints cannot be changed this way.
bool KrMessagingClientTest::updateTestConversation(const std::string& id, unsigned long unreadCount,
                                                   uint64_t updateTimeSecs, std::string lastMessage,
                                                   std::string lastSubject, bool lastAttachment)
{
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    const auto found = testConversations.find(id);
    if (found == testConversations.end())
        return false;
    Data::KrConversation& conversation = found->second;
    conversation.setUnreadCount(static_cast<uint32_t>(unreadCount));
    conversation.setUpdateTimeSecs(updateTimeSecs);
    conversation.setLastMessage(lastMessage);
    conversation.setLastSubject(lastSubject);
    conversation.setLastAttachment(lastAttachment);
    return true;
}

// Like updateTestConversation, this replaces every value it is given, including the whole status
// list, and returns false for an unknown id.
bool KrMessagingClientTest::updateTestMessage(const std::string& id, bool unreadFlag,
                                              Enums::SendMessageState sendMessageState,
                                              std::vector<Enums::MessageDeliveryStatus> deliveryStatus,
                                              uint64_t updateTimeSecs)
{
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    const auto found = testMessages.find(id);
    if (found == testMessages.end())
        return false;
    Data::KrMessage& message = found->second;
    // A message loaded with its update time alone keeps that as its own time: a later change
    // (a read mark) moves the update time, not the message's place in its conversation.
    if (message.getInitialTimeSecs() == 0)
        message.setInitialTimeSecs(message.getUpdateTimeSecs());
    message.setUnreadFlag(unreadFlag);
    message.setSendMessageState(sendMessageState);
    message.setDeliveryStatus(deliveryStatus);
    // Must follow the initial time step above, which reads the old value. A message loaded with
    // update time 1700 and marked read at 1900 ends with initial time 1700 and update time 1900.
    message.setUpdateTimeSecs(updateTimeSecs);
    return true;
}

// Returns a copy made under the lock, as do the two getters below. Callers can walk it without
// locking, but changes to it do not reach the store, and it does not follow later updates.
std::map<std::string, Data::KrConversation> KrMessagingClientTest::getTestConversations() const
{
    std::lock_guard<std::mutex> lock(testConversationsMutex);
    return testConversations;
}

std::map<std::string, Data::KrMessage> KrMessagingClientTest::getTestMessages() const
{
    std::lock_guard<std::mutex> lock(testMessagesMutex);
    return testMessages;
}

std::map<std::string, Data::KrAttachment> KrMessagingClientTest::getTestAttachments() const
{
    std::lock_guard<std::mutex> lock(testAttachmentsMutex);
    return testAttachments;
}

} // namespace KorvelMessaging
