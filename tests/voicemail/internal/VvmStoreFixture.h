#pragma once

#include "tests/support/RunTool.h"
#include "tests/support/StoreFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"
#include "tests/voicemail/VoicemailLogCapture.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/db/DbManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace KorvelVisualVoicemail::Enums {
// Readable states in test failures.
inline void PrintTo(DbEncryptionState state, std::ostream* out)
{
    *out << VisualVoicemailUtils::DbEncryptionStateToString(state);
}
} // namespace KorvelVisualVoicemail::Enums

namespace VvmStoreTest {

using KorvelVisualVoicemail::Data::KrAttachmentInternal;
using KorvelVisualVoicemail::Data::KrGreetingInternal;
using KorvelVisualVoicemail::Data::KrVoicemailInternal;
using KorvelVisualVoicemail::Data::StatusConfig;
using KorvelVisualVoicemail::Db::DbChange;
using KorvelVisualVoicemail::Db::DbManager;
using KorvelVisualVoicemail::Enums::ClientType;
using KorvelVisualVoicemail::Enums::DbEncryptionState;
using KorvelVisualVoicemail::Enums::EnvironmentType;
using KorvelVisualVoicemail::Enums::GreetingType;
using TestSupport::exec;
using TestSupport::openSession;
using TestSupport::readTextFile;
using TestSupport::runTool;
using TestSupport::startsWithPlainHeader;
using TestSupport::tableNames;
using TestSupport::writeTextFile;

inline const std::vector<std::string> AllTables{"KrAttachment", "KrGreeting", "KrVoicemail", "MailboxState",
                                                "StatusConfig"};

// Lines of the voicemail library logged while the object lives (from Verbose up); lines kept
// from before it was made are dropped.
class StoreLog : public VoiceTest::VoicemailLogCapture {
public:
    StoreLog()
        : VoicemailLogCapture(LogLevel::Verbose)
    {
    }
};

// A temp folder holding "vvm.db" and an attachment folder; the store's pool is shut at the end of
// each test (the manager itself lives for the process, as in the host).
class VvmStore : public ::testing::Test {
protected:
    void TearDown() override { DbManager::deleteInstance(); }

    static DbManager* db() { return DbManager::getInstance(); }

    // Opens the store as the client does at start-up (a fresh start: the pool of the last one is shut).
    bool open(const std::string& key, EnvironmentType environment = EnvironmentType::Production)
    {
        DbManager::deleteInstance();
        return db()->init(dir.str(), ClientType::Real, environment, key);
    }
    DbEncryptionState openState(const std::string& key)
    {
        open(key);
        return db()->getDbEncryptionState();
    }

    std::string dbFile() const { return (dir / "vvm.db").string(); }
    std::string attachDir() const { return (dir / "attachments").string(); }
    std::string attachPath(const std::string& name) const { return attachDir() + "/" + name; }

    // An attachment row of a file in the attachment folder.
    KrAttachmentInternal attachment(const std::string& id, const std::string& contentId, std::uint32_t uid,
                                    const std::string& filename = "") const
    {
        KrAttachmentInternal row(id);
        row.setPath(attachDir());
        row.setFilename(filename.empty() ? id + "_Audio.amr" : filename);
        row.setContentType("audio/amr");
        row.setSize(10);
        row.setContentId(contentId);
        row.setUid(uid);
        return row;
    }

    // Rows of one table counted from outside the store.
    int countRows(const std::string& table, const std::string& key)
    {
        int count = 0;
        openSession(dbFile(), key) << "SELECT COUNT(*) FROM " + table, Poco::Data::Keywords::into(count),
            Poco::Data::Keywords::now;
        return count;
    }

    TestSupport::TempDir dir{"tessel-vvmstore"};
};

inline KrVoicemailInternal voicemail(const std::string& id, std::uint32_t uid, std::uint64_t initialTime,
                                     std::uint64_t updateTime)
{
    KrVoicemailInternal row(id);
    row.setFromEndpoint("5551230000");
    row.setToEndpoint("5559870000");
    row.setInitialTimeSecs(initialTime);
    row.setUpdateTimeSecs(updateTime);
    row.setDurationSecs(12);
    row.setUnseenFlag(true);
    row.setUid(uid);
    return row;
}

inline KrGreetingInternal greeting(const std::string& id, GreetingType type, bool active, std::uint32_t uid,
                                   std::uint64_t time, const std::string& attachmentId = "")
{
    KrGreetingInternal row(id);
    row.setType(type);
    row.setActiveFlag(active);
    row.setUid(uid);
    row.setInitialTimeSecs(time);
    row.setUpdateTimeSecs(time);
    row.setDurationSecs(5);
    row.setAttachmentId(attachmentId);
    return row;
}

inline std::vector<std::string> ids(const std::vector<KrVoicemailInternal>& rows)
{
    std::vector<std::string> result;
    for (const auto& row : rows)
        result.push_back(row.getId());
    return result;
}

inline std::vector<std::string> ids(const std::vector<KrGreetingInternal>& rows)
{
    std::vector<std::string> result;
    for (const auto& row : rows)
        result.push_back(row.getId());
    return result;
}

} // namespace VvmStoreTest
