/*
 * Keeps the simulated client's in-memory records of voicemails, greetings, attachments, server
 * figures and status, and answers queries and changes on them. loadTestDb fills the maps through
 * the helper, derives the usage figures from them and logs the result; the queries then hand out
 * copies. Record operations on greetings and deletions return a list of TestDbChange entries in
 * the order the changes were made, so a caller can report side effects such as a second greeting
 * losing its active flag. The maps are shared under testMutex, which is not recursive, so the
 * private helpers run with the lock already held and must not call the public methods that take
 * it.
 */
#include "voicemail/test/KrVisualVoicemailClientTest.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VoicemailLog.h"

#include <Poco/Exception.h>
#include <Poco/File.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace KorvelVisualVoicemail {

using Utils::Translate;

namespace {

const std::string P = "KrVisualVoicemailClientTest::";

std::uint64_t nowSecs() { return static_cast<std::uint64_t>(std::time(nullptr)); }

// The pointer to member picks which greeting flag is raised, so one function builds the added,
// updated and deleted entries and exactly one flag ends up set.
TestDbChange greetingChange(bool TestDbChange::*flag, const Data::KrGreeting& greeting)
{
    TestDbChange change;
    change.*flag = true;
    change.greeting = greeting;
    return change;
}

} // namespace

// ---- Loading and clearing -------------------------------------------------------------------------

void KrVisualVoicemailClientTest::loadTestDb()
{
    // Loading happens once per client. Later calls return here and leave the changes made to the
    // records since then untouched.
    if (testDbLoaded)
        return;
    std::lock_guard<std::mutex> lock(testMutex);
    // Set before the file is read, so a load that fails is not tried again. What was assigned
    // before the exception stays: if reading the greetings throws, the voicemails are already in
    // place while attachments, server configuration and usage keep their earlier contents.
    testDbLoaded = true;
    try {
        testHelper->loadTestDb(attachmentDirectory + "/testvvmdb.xml");
        testVoicemails = testHelper->loadTestVoicemails();
        testGreetings = testHelper->loadTestGreetings();
        testAttachments = testHelper->loadTestAttachments();
        testServerConfig = testHelper->loadTestServerConfigs();
        // A key that is absent yields 0, which the tests below take as "keep the current length".
        // A value of "120" gives 120 and replaces it. Text that does not start with a number makes
        // std::stoul throw, which ends the load in the catch block below.
        const auto lengthOf = [this](Enums::ServerConfigKey key) -> unsigned long {
            const auto it = testServerConfig.find(key);
            return it == testServerConfig.end() ? 0 : std::stoul(it->second);
        };
        if (const unsigned long length = lengthOf(Enums::ServerConfigKey::MaxGreetingRecordCustomSecs); length > 0)
            testStatusConfig.setGreetingLength(static_cast<int>(length));
        if (const unsigned long length = lengthOf(Enums::ServerConfigKey::MaxGreetingRecordNameSecs); length > 0)
            testStatusConfig.setVoiceSignatureLength(static_cast<int>(length));
        // Needs the voicemails, greetings and attachments in place, because it looks up attachment
        // sizes by the ids the other two hold.
        fillTestServerUsage();
        printTestStatusConfig();
        printTestVoicemails();
        printTestAttachments();
        printTestGreetings();
        printTestServerConfigs();
        printTestServerUsages();
    } catch (...) {
        Log::error(P + "loadTestDb: Unable to load testvvmdb.xml");
    }
}

// Empties the records but leaves testDbLoaded as it is, so a cleared database is not refilled by
// another loadTestDb once that flag is set.
bool KrVisualVoicemailClientTest::clearTestDb()
{
    std::lock_guard<std::mutex> lock(testMutex);
    testStatusConfig = Data::StatusConfig();
    testVoicemails.clear();
    // The files have to go before the map is cleared, since the map holds their paths.
    // deleteAttachmentFile does not take testMutex, so calling it under the lock is fine; its
    // result is ignored and one file that cannot be removed does not stop the rest.
    for (const auto& entry : testAttachments)
        deleteAttachmentFile(entry.second);
    testAttachments.clear();
    testGreetings.clear();
    testServerConfig.clear();
    testServerUsage.clear();
    return true;
}

// Recomputes three usage entries from the current maps and leaves other keys alone. The caller
// holds testMutex.
void KrVisualVoicemailClientTest::fillTestServerUsage()
{
    std::uint32_t storage = 0;
    // Adds the size of one referenced attachment; an empty id or one with no stored attachment
    // adds nothing. With voicemail attachments of size 40 and 25 and a greeting attachment of size
    // 10, storage ends at 75.
    const auto addSize = [&](const std::string& attachmentId) {
        if (attachmentId.empty())
            return;
        const auto it = testAttachments.find(attachmentId);
        if (it != testAttachments.end())
            storage += it->second.getSize();
    };
    for (const auto& entry : testVoicemails)
        addSize(entry.second.getAttachmentId());
    std::uint32_t greetings = 0;
    for (const auto& entry : testGreetings) {
        addSize(entry.second.getAttachmentId());
        // Greetings of type PhoneNumber are left out of the count, though an attachment they refer
        // to still adds to the storage above.
        if (entry.second.getType() != Enums::GreetingType::PhoneNumber)
            ++greetings;
    }
    testServerUsage[Enums::ServerUsageKey::InboxStorageUsedKb] = storage;
    testServerUsage[Enums::ServerUsageKey::InboxMessageUsedNum] = static_cast<std::uint32_t>(testVoicemails.size());
    testServerUsage[Enums::ServerUsageKey::GreetingsMessageUsedNum] = greetings;
}

// ---- Queries --------------------------------------------------------------------------------------

Data::StatusConfig KrVisualVoicemailClientTest::getTestStatusConfig() const
{
    std::lock_guard<std::mutex> lock(testMutex);
    return testStatusConfig;
}

IKrVisualVoicemailClient::ServerConfig KrVisualVoicemailClientTest::getTestServerConfig() const
{
    std::lock_guard<std::mutex> lock(testMutex);
    return testServerConfig;
}

IKrVisualVoicemailClient::ServerUsage KrVisualVoicemailClientTest::getTestServerUsage() const
{
    std::lock_guard<std::mutex> lock(testMutex);
    return testServerUsage;
}

Data::KrVoicemail KrVisualVoicemailClientTest::getTestVoicemail(const std::string& id) const
{
    std::lock_guard<std::mutex> lock(testMutex);
    const auto it = testVoicemails.find(id);
    return it == testVoicemails.end() ? Data::KrVoicemail() : it->second;
}

Data::KrGreeting KrVisualVoicemailClientTest::getTestGreeting(const std::string& id) const
{
    std::lock_guard<std::mutex> lock(testMutex);
    const auto it = testGreetings.find(id);
    return it == testGreetings.end() ? Data::KrGreeting() : it->second;
}

Data::KrAttachment KrVisualVoicemailClientTest::getTestAttachment(const std::string& id) const
{
    std::lock_guard<std::mutex> lock(testMutex);
    const auto it = testAttachments.find(id);
    if (it == testAttachments.end())
        throw std::logic_error("AttachmentId Not Found [" + id + "]");
    return it->second;
}

std::vector<Data::KrGreeting> KrVisualVoicemailClientTest::getTestGreetingList() const
{
    std::lock_guard<std::mutex> lock(testMutex);
    std::vector<Data::KrGreeting> list;
    // Map order, so the list comes out sorted by greeting id.
    for (const auto& entry : testGreetings)
        list.push_back(entry.second);
    return list;
}

std::int32_t KrVisualVoicemailClientTest::countTestUnseenVoicemails() const
{
    std::lock_guard<std::mutex> lock(testMutex);
    return static_cast<std::int32_t>(std::count_if(testVoicemails.begin(), testVoicemails.end(),
                                                   [](const auto& entry) { return entry.second.isUnseenFlag(); }));
}

std::vector<Data::KrVoicemail> KrVisualVoicemailClientTest::getTestVoicemails(std::uint64_t notBefore,
                                                                              std::uint64_t notAfter,
                                                                              Enums::TimestampType timestampType,
                                                                              Enums::OrderByType orderByType) const
{
    // Used for both the range test and the sort, so a voicemail is filtered and ordered by the
    // same time. A type other than Update selects the initial time.
    const auto timeOf = [timestampType](const Data::KrVoicemail& voicemail) {
        return timestampType == Enums::TimestampType::Update ? voicemail.getUpdateTimeSecs()
                                                             : voicemail.getInitialTimeSecs();
    };
    std::vector<Data::KrVoicemail> list;
    {
        std::lock_guard<std::mutex> lock(testMutex);
        for (const auto& entry : testVoicemails) {
            const std::uint64_t t = timeOf(entry.second);
            // Both bounds are inclusive. With times 100, 200 and 300 and the range 100 to 200, the
            // first two are kept; a lower bound above the upper one keeps none.
            if (notBefore <= t && t <= notAfter)
                list.push_back(entry.second);
        }
    }
    const bool ascending = orderByType == Enums::OrderByType::Ascending;
    // Works on the private copy, so the lock is already released. Entries were collected in id
    // order and the sort is stable, so voicemails with equal times stay in ascending id order in
    // both directions. An order other than Ascending sorts newest first.
    std::stable_sort(list.begin(), list.end(), [&](const Data::KrVoicemail& a, const Data::KrVoicemail& b) {
        return ascending ? timeOf(a) < timeOf(b) : timeOf(a) > timeOf(b);
    });
    return list;
}

bool KrVisualVoicemailClientTest::findTestVoicemail(const std::string& id, std::unique_ptr<Data::KrVoicemail>& out) const
{
    std::lock_guard<std::mutex> lock(testMutex);
    const auto it = testVoicemails.find(id);
    // On a miss the caller's pointer is left as it was, so the return value has to be checked
    // rather than the pointer.
    if (it == testVoicemails.end())
        return false;
    out = std::make_unique<Data::KrVoicemail>(it->second);
    return true;
}

bool KrVisualVoicemailClientTest::findTestGreeting(const std::string& id, std::unique_ptr<Data::KrGreeting>& out) const
{
    std::lock_guard<std::mutex> lock(testMutex);
    const auto it = testGreetings.find(id);
    if (it == testGreetings.end())
        return false;
    out = std::make_unique<Data::KrGreeting>(it->second);
    return true;
}

// ---- Record operations ----------------------------------------------------------------------------

bool KrVisualVoicemailClientTest::addTestAttachment(const Data::KrAttachment& attachment)
{
    std::lock_guard<std::mutex> lock(testMutex);
    // emplace does not overwrite: when the id is already stored, the old attachment stays and the
    // answer is false.
    return testAttachments.emplace(attachment.getId(), attachment).second;
}

bool KrVisualVoicemailClientTest::addTestVoicemail(const Data::KrVoicemail& voicemail)
{
    std::lock_guard<std::mutex> lock(testMutex);
    // As with attachments, a duplicate id leaves the stored voicemail unchanged and gives false.
    return testVoicemails.emplace(voicemail.getId(), voicemail).second;
}

std::vector<TestDbChange> KrVisualVoicemailClientTest::addTestGreeting(const Data::KrGreeting& greeting,
                                                                       bool replaceSameType)
{
    std::lock_guard<std::mutex> lock(testMutex);
    return addTestGreetingLocked(greeting, replaceSameType);
}

// Works in three steps: insert, drop others of the same type if asked, then take the active flag
// from the rest. Say G1 has the new greeting's type and is inactive, and G2 has another type and
// is active. Adding G3 as active with replaceSameType gives G3 added, G1 deleted, possibly G1's
// attachment deleted, then G2 updated.
std::vector<TestDbChange> KrVisualVoicemailClientTest::addTestGreetingLocked(const Data::KrGreeting& greeting,
                                                                             bool replaceSameType)
{
    std::vector<TestDbChange> changes;
    // An id that is already stored changes nothing, and the empty list is how the caller learns of
    // it.
    if (!testGreetings.emplace(greeting.getId(), greeting).second)
        return changes;
    changes.push_back(greetingChange(&TestDbChange::greetingAdded, greeting));
    // The new greeting is already in the map, so there is another one to look at only from a size
    // of two.
    if (replaceSameType && testGreetings.size() >= 2) {
        for (auto it = testGreetings.begin(); it != testGreetings.end();) {
            if (it->first == greeting.getId() || it->second.getType() != greeting.getType()) {
                ++it;
                continue;
            }
            // Copied because the erase below destroys the stored record, while its id is still
            // needed to find the attachment.
            const Data::KrGreeting old = it->second;
            changes.push_back(greetingChange(&TestDbChange::greetingDeleted, old));
            it = testGreetings.erase(it);
            if (!old.getAttachmentId().empty()) {
                // The attachment id only tells that there is an attachment; the record itself is
                // found by a content id equal to the greeting's id.
                const Data::KrAttachment attachment = removeTestAttachmentByContentId(old.getId());
                if (!attachment.getId().empty()) {
                    TestDbChange change;
                    change.attachmentDeleted = true;
                    change.attachment = attachment;
                    changes.push_back(change);
                }
            }
        }
    }
    // Runs after the replacement, so a greeting removed there is reported as deleted and not also
    // as updated. An inactive new greeting leaves the others' flags alone.
    if (greeting.getActiveFlag() && testGreetings.size() >= 2) {
        const std::uint64_t now = nowSecs();
        for (auto& [id, other] : testGreetings) {
            if (id == greeting.getId() || !other.getActiveFlag())
                continue;
            other.setActiveFlag(false);
            other.setUpdateTimeSecs(now);
            changes.push_back(greetingChange(&TestDbChange::greetingUpdated, other));
        }
    }
    return changes;
}

// Returns the requested greeting's change first, followed by one update for each greeting that
// lost its active flag. An unknown id gives an empty list.
std::vector<TestDbChange> KrVisualVoicemailClientTest::setTestGreetingActive(const std::string& id, bool active,
                                                                             std::uint64_t timeSecs)
{
    std::lock_guard<std::mutex> lock(testMutex);
    std::vector<TestDbChange> changes;
    const auto found = testGreetings.find(id);
    if (found == testGreetings.end())
        return changes;
    // Written even when the flag already has this value, so the update time moves and a change is
    // reported in that case too.
    found->second.setActiveFlag(active);
    found->second.setUpdateTimeSecs(timeSecs);
    changes.push_back(greetingChange(&TestDbChange::greetingUpdated, found->second));
    // Keeps at most one greeting active after an activation. Switching a greeting off does not
    // choose a replacement, unlike deleting an active one in deleteTestGreeting.
    if (active && testGreetings.size() >= 2) {
        for (auto& [otherId, other] : testGreetings) {
            if (otherId == id || !other.getActiveFlag())
                continue;
            other.setActiveFlag(false);
            other.setUpdateTimeSecs(timeSecs);
            changes.push_back(greetingChange(&TestDbChange::greetingUpdated, other));
        }
    }
    return changes;
}

bool KrVisualVoicemailClientTest::setTestVoicemailUnseenFlag(const std::string& id, bool unseen, std::uint64_t timeSecs)
{
    std::lock_guard<std::mutex> lock(testMutex);
    const auto it = testVoicemails.find(id);
    if (it == testVoicemails.end())
        return false;
    // The flag and the update time are written even if the voicemail already had this state; false
    // means just that the id is unknown.
    it->second.setUnseenFlag(unseen);
    it->second.setUpdateTimeSecs(timeSecs);
    return true;
}

bool KrVisualVoicemailClientTest::setTestVoicemailTranscription(const std::string& id, Enums::TranscriptionState state,
                                                                Enums::TranscriptionResult result,
                                                                const std::string& text, std::uint64_t timeSecs)
{
    std::lock_guard<std::mutex> lock(testMutex);
    const auto it = testVoicemails.find(id);
    if (it == testVoicemails.end())
        return false;
    // State, result, text and time change under one lock, so a query through this class cannot see
    // a new state together with the old text.
    it->second.setTranscriptionState(state);
    it->second.setTranscriptionResult(result);
    it->second.setTranscriptionText(text);
    it->second.setUpdateTimeSecs(timeSecs);
    return true;
}

// Removes at most one attachment, the first match in attachment id order, and returns a copy. With
// no match the returned record is default-made, which callers recognise by its empty id. The
// caller must hold testMutex.
Data::KrAttachment KrVisualVoicemailClientTest::removeTestAttachmentByContentId(const std::string& contentId)
{
    for (auto it = testAttachments.begin(); it != testAttachments.end(); ++it) {
        if (it->second.getContentId() == contentId) {
            const Data::KrAttachment attachment = it->second;
            testAttachments.erase(it);
            return attachment;
        }
    }
    return Data::KrAttachment();
}

std::vector<TestDbChange> KrVisualVoicemailClientTest::deleteTestVoicemail(const std::string& id)
{
    std::lock_guard<std::mutex> lock(testMutex);
    std::vector<TestDbChange> changes;
    const auto it = testVoicemails.find(id);
    if (it == testVoicemails.end())
        return changes;
    TestDbChange deleted;
    deleted.voicemailDeleted = true;
    deleted.voicemail = it->second;
    changes.push_back(deleted);
    // Read before the erase, which invalidates the iterator. The voicemail itself was already
    // copied into the change.
    const bool hasAttachment = !it->second.getAttachmentId().empty();
    testVoicemails.erase(it);
    if (hasAttachment) {
        // Looks for the attachment whose content id is the voicemail's id. When none matches, the
        // voicemail's deletion is the sole change returned.
        const Data::KrAttachment attachment = removeTestAttachmentByContentId(id);
        if (!attachment.getId().empty()) {
            TestDbChange change;
            change.attachmentDeleted = true;
            change.attachment = attachment;
            changes.push_back(change);
        }
    }
    return changes;
}

std::vector<TestDbChange> KrVisualVoicemailClientTest::deleteTestGreeting(const std::string& id)
{
    std::lock_guard<std::mutex> lock(testMutex);
    std::vector<TestDbChange> changes;
    const auto it = testGreetings.find(id);
    if (it == testGreetings.end())
        return changes;
    const std::uint64_t now = nowSecs();
    // The copy outlives the erase and carries the time of deletion, so the reported greeting
    // differs from the stored one in its update time.
    Data::KrGreeting copy = it->second;
    copy.setUpdateTimeSecs(now);
    changes.push_back(greetingChange(&TestDbChange::greetingDeleted, copy));
    // Has to be saved before the erase; it decides whether another greeting takes over below.
    const bool wasActive = it->second.getActiveFlag();
    testGreetings.erase(it);
    if (!copy.getAttachmentId().empty()) {
        const Data::KrAttachment attachment = removeTestAttachmentByContentId(id);
        if (!attachment.getId().empty()) {
            TestDbChange change;
            change.attachmentDeleted = true;
            change.attachment = attachment;
            changes.push_back(change);
        }
    }
    // Deleting the active greeting hands the flag to the first PhoneNumber greeting in id order,
    // and the break stops there so that a second one is not activated. For example, deleting
    // active G2 while G1 is a PhoneNumber greeting returns G2 deleted, then G1 updated. Without a
    // PhoneNumber greeting left, this step activates nothing; deleting an inactive greeting skips
    // it.
    if (wasActive) {
        for (auto& [otherId, other] : testGreetings) {
            if (other.getType() != Enums::GreetingType::PhoneNumber)
                continue;
            other.setActiveFlag(true);
            other.setUpdateTimeSecs(now);
            changes.push_back(greetingChange(&TestDbChange::greetingUpdated, other));
            break;
        }
    }
    return changes;
}

bool KrVisualVoicemailClientTest::updateTestStatusConfig(const Data::StatusConfig& statusConfig)
{
    std::lock_guard<std::mutex> lock(testMutex);
    // The text form leaves the passwords out.
    Log::debug(P + "updateTestStatusConfig: statusConfig = " + statusConfig.toString());
    testStatusConfig = statusConfig;
    return true;
}

bool KrVisualVoicemailClientTest::deleteAttachmentFile(const Data::KrAttachment& attachment) const
{
    namespace fs = std::filesystem;
    const std::string location = attachment.getPath() + "/" + attachment.getFilename();
    try {
        // Only a file directly inside the attachment directory is ours to remove.
        std::error_code error;
        // Resolving the path first makes the comparison independent of how it is written. With the
        // directory /data/att and the file name ../x.bin, the location becomes /data/x.bin, whose
        // parent /data is not the directory, so it is refused. The weak form also accepts a path
        // whose last parts do not exist.
        const fs::path parent = fs::weakly_canonical(fs::path(location), error).parent_path();
        const fs::path directory =
            attachmentDirectory.empty() ? fs::path() : fs::weakly_canonical(fs::path(attachmentDirectory), error);
        // The error-code overload returns an empty path when it fails, so a directory that is
        // unset or cannot be resolved also ends in refusal. The comparison is for equality, so
        // files in subdirectories are refused as well.
        if (directory.empty() || parent != directory)
            throw Poco::FileAccessDeniedException("not in the attachment directory", location);
        // The refusal above is thrown as a Poco exception so that it shares the handler below with
        // Poco's own file errors: both are logged and answered with false.
        Poco::File file(location);
        // False means not recursive, so a directory that still has contents is not emptied by this
        // call.
        file.remove(false);
        return !file.exists();
    } catch (const Poco::Exception& e) {
        Log::error(P + "deleteAttachmentFile: error deleting attachment file [" + attachment.toString() +
                   "] = " + e.displayText());
        return false;
    }
}

// ---- Dumps ----------------------------------------------------------------------------------------

void KrVisualVoicemailClientTest::printTestDb() const
{
    // One lock spans the six dumps, so they describe the same moment. The single dump functions
    // take no lock themselves because loadTestDb also calls them while holding it.
    std::lock_guard<std::mutex> lock(testMutex);
    printTestStatusConfig();
    printTestVoicemails();
    printTestAttachments();
    printTestGreetings();
    printTestServerConfigs();
    printTestServerUsages();
}

void KrVisualVoicemailClientTest::printTestStatusConfig() const
{
    const std::string p = P + "printTestStatusConfig: ";
    if (!testStatusConfig.isSet())
        Log::verbose(p + "<empty>");
    else
        Log::verbose(p + "[0] = " + testStatusConfig.toString());
}

namespace {

// Shared by the map dumps: it logs one line per entry, or a single "<empty>" line. text receives a
// position counted from 0 in map order, the key and the value, and returns what follows the
// prefix.
template <class Map, class Text>
void printMap(const std::string& prefix, const Map& map, Text text)
{
    if (map.empty()) {
        Log::verbose(prefix + "<empty>");
        return;
    }
    int i = 0;
    for (const auto& [key, value] : map)
        Log::verbose(prefix + text(i++, key, value));
}

} // namespace

void KrVisualVoicemailClientTest::printTestVoicemails() const
{
    printMap(P + "printTestVoicemails: ", testVoicemails, [](int i, const std::string& key, const Data::KrVoicemail& v) {
        return "[" + std::to_string(i) + "] (" + key + ") = " + v.toString();
    });
}

void KrVisualVoicemailClientTest::printTestAttachments() const
{
    printMap(P + "printTestAttachments: ", testAttachments,
             [](int i, const std::string& key, const Data::KrAttachment& a) {
                 return "[" + std::to_string(i) + "] (" + key + ") = " + a.toString();
             });
}

void KrVisualVoicemailClientTest::printTestGreetings() const
{
    printMap(P + "printTestGreetings: ", testGreetings, [](int i, const std::string& key, const Data::KrGreeting& g) {
        return "[" + std::to_string(i) + "] (" + key + ") = " + g.toString();
    });
}

void KrVisualVoicemailClientTest::printTestServerConfigs() const
{
    // The keys are enum values, so they are logged by their translated names, and the position
    // that printMap passes is ignored.
    printMap(P + "printTestServerConfigs: ", testServerConfig,
             [](int, Enums::ServerConfigKey key, const std::string& value) {
                 return "(" + Translate::ServerConfigKeyToString(key) + ") = " + value;
             });
}

void KrVisualVoicemailClientTest::printTestServerUsages() const
{
    printMap(P + "printTestServerUsages: ", testServerUsage, [](int, Enums::ServerUsageKey key, std::uint32_t value) {
        return "(" + Translate::ServerUsageKeyToString(key) + ") = " + std::to_string(value);
    });
}

} // namespace KorvelVisualVoicemail
