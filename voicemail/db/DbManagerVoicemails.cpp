// The voicemail rows of the voicemail store.
#include "voicemail/db/DbManager.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/db/DbStatements.h"
#include "voicemail/db/DbSupport.h"

#include "common/DbStatementCache.h"

#include <Poco/Data/DataException.h>
#include <Poco/Tuple.h>

using namespace Poco::Data::Keywords;
using KorvelVisualVoicemail::Data::KrVoicemailInternal;
using KorvelVisualVoicemail::Db::DbSupport::flag;
using KorvelVisualVoicemail::Db::DbSupport::NoUpperBound;
using KorvelVisualVoicemail::Db::DbSupport::sqlTime;
using KorvelVisualVoicemail::Db::DbSupport::onSession;
using KorvelVisualVoicemail::Utils::Translate;

namespace KorvelVisualVoicemail::Db {

namespace {

using VoicemailRow = Poco::Tuple<std::string, std::string, std::string, Poco::Int64, Poco::Int64, int, int, int, int,
                                 std::string, int, int, std::string, std::string, std::string>;

// Both read paths end here: readVoicemail for the cached selects and getVoicemailsImpl for the
// Poco ones. The positions are those of the table columns, because the selects use SELECT *: Id is
// 0 and OriginalUid is 14. Moving a column in CreateKrVoicemail therefore means changing
// VoicemailRow, this method and the inserts together.
KrVoicemailInternal toVoicemail(const VoicemailRow& row)
{
    KrVoicemailInternal voicemail;
    voicemail.setId(row.get<0>());
    voicemail.setFromEndpoint(row.get<1>());
    voicemail.setToEndpoint(row.get<2>());
    voicemail.setInitialTimeSecs(static_cast<std::uint64_t>(row.get<3>()));
    voicemail.setUpdateTimeSecs(static_cast<std::uint64_t>(row.get<4>()));
    voicemail.setDurationSecs(row.get<5>());
    // Enums are stored as their plain numbers and cast back without a range check, so giving an
    // enumerator a new number changes the meaning of rows already stored.
    voicemail.setPriority(static_cast<Enums::VoicemailPriority>(row.get<6>()));
    voicemail.setSensitivity(static_cast<Enums::VoicemailSensitivity>(row.get<7>()));
    voicemail.setUnseenFlag(row.get<8>() != 0);
    voicemail.setAttachmentId(row.get<9>());
    voicemail.setTranscriptionState(static_cast<Enums::TranscriptionState>(row.get<10>()));
    voicemail.setTranscriptionResult(static_cast<Enums::TranscriptionResult>(row.get<11>()));
    voicemail.setTranscriptionText(row.get<12>());
    // The uid columns hold decimal text, so "57" becomes 57 here.
    voicemail.setUid(VisualVoicemailUtils::StringToUInt(row.get<13>()));
    voicemail.setOriginalUid(VisualVoicemailUtils::StringToUInt(row.get<14>()));
    return voicemail;
}

// An empty row: empty texts, numbers 0, not unseen.
KrVoicemailInternal noVoicemail()
{
    KrVoicemailInternal voicemail;
    // Set outright, so that the result does not depend on how a new KrVoicemailInternal starts.
    voicemail.setUnseenFlag(false);
    return voicemail;
}

// The statements a synchronisation runs for every voicemail go through the connection's cached
// statements (prepared once per connection, common/DbStatementCache.h), bound and read as the
// Poco statements of this file bind and read them.
using Korvel::Shared::CachedStatement;
using Korvel::Shared::SessionStatements;

// The fifteen columns of a voicemail row in table order, as InsertVoicemail takes them.
void insertVoicemail(SessionStatements& statements, const KrVoicemailInternal& v)
{
    // A plain INSERT: SQLite refuses the row if its Id is already stored, or if another row holds
    // the same Uid above 0 once KrVoicemailUniqueUid exists. The method opens no transaction;
    // addVoicemailMessageWithAttachment wraps it in one.
    CachedStatement insert(statements, Sql::InsertVoicemail);
    // Parameters count from 1 and follow the column list of InsertVoicemail. Uids are bound as
    // decimal text, 57 as "57", which is the form the lookups by uid bind as well.
    insert.bind(1, v.getId())
        .bind(2, v.getFromEndpoint())
        .bind(3, v.getToEndpoint())
        .bind(4, sqlTime(v.getInitialTimeSecs()))
        .bind(5, sqlTime(v.getUpdateTimeSecs()))
        .bind(6, Poco::Int64(v.getDurationSecs()))
        .bind(7, Poco::Int64(static_cast<int>(v.getPriority())))
        .bind(8, Poco::Int64(static_cast<int>(v.getSensitivity())))
        .bind(9, Poco::Int64(v.isUnseenFlag() ? 1 : 0))
        .bind(10, v.getAttachmentId())
        .bind(11, Poco::Int64(static_cast<int>(v.getTranscriptionState())))
        .bind(12, Poco::Int64(static_cast<int>(v.getTranscriptionResult())))
        .bind(13, v.getTranscriptionText())
        .bind(14, std::to_string(v.getUid()))
        .bind(15, std::to_string(v.getOriginalUid()))
        .run();
}

// A row of the voicemail selects, read as VoicemailRow reads it.
KrVoicemailInternal readVoicemail(const CachedStatement& row)
{
    // Columns count from 0 while parameters count from 1, so OriginalUid, bound as 15 in
    // insertVoicemail, is read as 14. Numbers arrive as 64 bits; the casts narrow them to the int
    // fields of the tuple, and only the two times stay wide.
    return toVoicemail(VoicemailRow(row.text(0), row.text(1), row.text(2), row.number(3), row.number(4),
                                    static_cast<int>(row.number(5)), static_cast<int>(row.number(6)),
                                    static_cast<int>(row.number(7)), static_cast<int>(row.number(8)), row.text(9),
                                    static_cast<int>(row.number(10)), static_cast<int>(row.number(11)),
                                    row.text(12), row.text(13), row.text(14)));
}

// Builds text for the log lines of updateVoicemailMessage and updateVoicemailImpl; no SQL is made
// from it. It starts with a comma because both put it straight after the voicemail id.
std::string transcriptionValues(Enums::TranscriptionState state, Enums::TranscriptionResult result,
                                const std::string& text, std::uint32_t uid, std::uint32_t originalUid,
                                std::uint64_t updateTimeSecs)
{
    return ", transcriptionState = " + Translate::TranscriptionStateToString(state)
        + ", transcriptionResult = " + Translate::TranscriptionResultToString(result) + ", transcriptionText = " + text
        + ", uid = " + std::to_string(uid) + ", originalUid = " + std::to_string(originalUid)
        + ", updateTimeSecs = " + std::to_string(updateTimeSecs);
}

// Log text for the two methods that set the unseen flag, again starting with a comma to follow the
// id.
std::string unseenValues(bool unseenFlag, std::uint64_t updateTimeSecs)
{
    return std::string(", unseenFlag = ") + flag(unseenFlag) + ", updateTimeSecs = " + std::to_string(updateTimeSecs);
}

} // namespace

// Stores the voicemail row alone; the attachment is only named by its id. Like the other public
// methods here it takes mMutex and then calls an Impl method, which does not lock itself. The
// mutex is recursive, so a thread that already holds it can call in again.
bool DbManager::addVoicemailMessage(const KrVoicemailInternal& voicemail)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Utils::Logger::logOrDefer(Enums::LogLevel::Debug, "DbManager::addVoicemailMessage: voicemail = " + voicemail.toString());
    const bool ret = addVoicemailImpl(voicemail);
    Utils::Logger::logOrDefer(Enums::LogLevel::Debug, std::string("DbManager::addVoicemailMessage: ret = ") + flag(ret));
    return ret;
}

// An unknown id gives an empty voicemail and no error, so the caller has to test hasId() on the
// result.
KrVoicemailInternal DbManager::getVoicemailMessage(const std::string& voicemailMessageId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getVoicemailMessage: voicemailMessageId = " + voicemailMessageId);
    KrVoicemailInternal ret = getVoicemailImpl(Sql::SelectVoicemailById, voicemailMessageId);
    Log::debug("DbManager::getVoicemailMessage: ret = " + ret.toString());
    return ret;
}

// Looks for the current uid first and for the original one only if that finds nothing. With a row
// of Uid "57" and OriginalUid "42", asking for 57 hits at once, and asking for 42 finds the same
// row by the second select. If another row now has Uid "42", that row wins.
KrVoicemailInternal DbManager::getVoicemailMessage(std::uint32_t uid)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getVoicemailMessage: uid = " + std::to_string(uid));
    // 0 is no server uid: it stands for "none" in rows that never had one (OriginalUid "0").
    if (uid == 0) {
        // Without this early return "0" would be bound and could match several rows, which
        // getVoicemailImpl treats as an error.
        Log::debug("DbManager::getVoicemailMessage: ret = " + KrVoicemailInternal().toString());
        return KrVoicemailInternal();
    }
    KrVoicemailInternal ret = getVoicemailImpl(Sql::SelectVoicemailByUid, std::to_string(uid));
    // An empty result has no id. That is the sign for "not found" here, so noVoicemail() must
    // never carry one.
    if (!ret.hasId())
        ret = getVoicemailImpl(Sql::SelectVoicemailByOriginalUid, std::to_string(uid));
    Log::debug("DbManager::getVoicemailMessage: ret = " + ret.toString());
    return ret;
}

// Both bounds are inclusive: 100 to 200 returns rows at 100 and at 200, and a lower bound above
// the upper one returns nothing. The timestamp type picks the column for the filter and the
// sorting alike.
std::vector<KrVoicemailInternal> DbManager::getVoicemails(std::uint64_t notBeforeTimestampSecs,
                                                          std::uint64_t notAfterTimestampSecs,
                                                          Enums::TimestampType timestampType,
                                                          Enums::OrderByType orderByType)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getVoicemails: notBeforeTimestampSecs = " + std::to_string(notBeforeTimestampSecs)
               + ", notAfterTimestampSecs = " + std::to_string(notAfterTimestampSecs)
               + ", timestampType = " + Translate::TimestampTypeToString(timestampType)
               + ", orderByType = " + Translate::OrderByTypeToString(orderByType));
    // Every type other than Initial falls to the update time.
    const char* sql = timestampType == Enums::TimestampType::Initial ? Sql::SelectVoicemailsByInitialTime
                                                                     : Sql::SelectVoicemailsByUpdateTime;
    std::vector<KrVoicemailInternal> ret =
        getVoicemailsImpl(sql, notBeforeTimestampSecs, notAfterTimestampSecs, orderByType);
    Log::debug("DbManager::getVoicemails: ret = " + VisualVoicemailUtils::ToString(ret, ","));
    return ret;
}

// Reuses the range select with bounds meant to let every stored time through, latest update first.
// A row whose UpdateTimeSecs is NULL would still be left out, since NULL passes neither
// comparison; insertVoicemail always binds a number there.
std::vector<KrVoicemailInternal> DbManager::getAllVoicemailMessages()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getAllVoicemailMessages:");
    // All rows, also those whose update time (the server's Date header) lies ahead of this clock.
    std::vector<KrVoicemailInternal> ret =
        getVoicemailsImpl(Sql::SelectVoicemailsByUpdateTime, 0, NoUpperBound, Enums::OrderByType::Descending);
    Log::debug("DbManager::getAllVoicemailMessages: ret size = " + std::to_string(ret.size()));
    return ret;
}

// The database does the counting, so no rows are loaded. A result of 0 can mean that nothing is
// unseen or be the fallback handed to onSession.
int DbManager::getUnseenVoicemailMessageCount()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getUnseenVoicemailMessageCount:");
    const int ret = getVoicemailMessageCountImpl(true);
    Log::debug("DbManager::getUnseenVoicemailMessageCount: ret = " + std::to_string(ret));
    return ret;
}

// Writes both uids along with the transcription, so a caller that only wants to change the
// transcription must pass the present uids again. A new uid also changes what
// getVoicemailMessage(uid) finds, and one above 0 must not belong to another row.
bool DbManager::updateVoicemailMessage(const std::string& voicemailMessageId,
                                       Enums::TranscriptionState transcriptionState,
                                       Enums::TranscriptionResult transcriptionResult,
                                       const std::string& transcriptionText, std::uint32_t uid,
                                       std::uint32_t originalUid, std::uint64_t updateTimeSecs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateVoicemailMessage: voicemailMessageId = " + voicemailMessageId
               + transcriptionValues(transcriptionState, transcriptionResult, transcriptionText, uid, originalUid,
                                     updateTimeSecs));
    const bool ret = updateVoicemailImpl(voicemailMessageId, transcriptionState, transcriptionResult,
                                         transcriptionText, uid, originalUid, updateTimeSecs);
    Log::debug(std::string("DbManager::updateVoicemailMessage: ret = ") + flag(ret));
    return ret;
}

// Changes the initial time and leaves the update time as it is. The overloads are told apart by
// their number of arguments: a call with an id and one more value lands here even if that value is
// a bool, which would convert to 0 or 1 seconds.
bool DbManager::updateVoicemailMessage(const std::string& voicemailMessageId, std::uint64_t initialTimeSecs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateVoicemailMessage: voicemailMessageId = " + voicemailMessageId
               + ", initialTimeSecs = " + std::to_string(initialTimeSecs));
    const bool ret = updateVoicemailImpl(voicemailMessageId, initialTimeSecs);
    Log::debug(std::string("DbManager::updateVoicemailMessage: ret = ") + flag(ret));
    return ret;
}

// Sets the flag and the update time in one statement, so the row never shows one without the
// other.
bool DbManager::updateVoicemailMessage(const std::string& voicemailMessageId, bool unseenFlag,
                                       std::uint64_t updateTimeSecs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateVoicemailMessage: voicemailMessageId = " + voicemailMessageId
               + unseenValues(unseenFlag, updateTimeSecs));
    const bool ret = updateVoicemailImpl(voicemailMessageId, unseenFlag, updateTimeSecs);
    Log::debug(std::string("DbManager::updateVoicemailMessage: ret = ") + flag(ret));
    return ret;
}

// Matches the current uid only. Unlike getVoicemailMessage(uid) it does not fall back to the
// original uid, so a voicemail that can be found by an old uid is not deleted by it.
bool DbManager::deleteVoicemailMessage(std::uint32_t uid)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::deleteVoicemailMessage: uid = " + std::to_string(uid));
    const bool ret = deleteVoicemailImpl(uid);
    Log::debug(std::string("DbManager::deleteVoicemailMessage: ret = ") + flag(ret));
    return ret;
}

// ---- Implementations ----

bool DbManager::addVoicemailImpl(const KrVoicemailInternal& v)
{
    Log::debug("DbManager::addVoicemailImpl: voicemail = " + v.toString());
    // Each Impl method gets its own session and hands it to onSession together with the value to
    // fall back on.
    Poco::Data::Session session = getDbSession();
    // The lambda returns nothing but true, so a false result can only be the fallback passed here.
    // The same holds for the update and delete methods below.
    const bool ret = onSession(session, "addVoicemailImpl", false, [&](Poco::Data::Session& s) {
        SessionStatements statements(s);
        insertVoicemail(statements, v);
        return true;
    });
    Log::debug(std::string("DbManager::addVoicemailImpl: ret = ") + flag(ret));
    return ret;
}

// Inserts the voicemail and fills in its attachment row as one unit, so that no reader finds the
// voicemail stored with the attachment data still missing. The attachment row must already exist
// under a.getId(): the second statement is an UPDATE, and one that matches no row is not an error
// in SQL.
bool DbManager::addVoicemailMessageWithAttachment(const KrVoicemailInternal& v, const Data::KrAttachmentInternal& a)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::addVoicemailMessageWithAttachment: voicemail = " + v.toString() +
               ", attachment = " + a.toString());
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "addVoicemailMessageWithAttachment", false, [&](Poco::Data::Session& s) {
        // When false, this method neither begins, commits nor rolls back. It only passes the
        // exception on, and whoever opened the transaction decides about the whole of it.
        const bool own = !s.isTransaction(); // inside a Batch, a part of its transaction
        try {
            SessionStatements statements(s);
            if (own)
                s.begin();
            insertVoicemail(statements, v);
            CachedStatement update(statements, Sql::UpdateAttachment);
            // Follows the order of UpdateAttachment, where the id comes last because it belongs to
            // the WHERE clause; in InsertAttachment it comes first.
            update.bind(1, a.getPath())
                .bind(2, a.getFilename())
                .bind(3, a.getContentType())
                .bind(4, static_cast<Poco::Int64>(a.getSize()))
                .bind(5, a.getContentId())
                .bind(6, std::to_string(a.getUid()))
                .bind(7, a.getId())
                .run();
            // The commit stands inside the try, so a commit that throws is followed by a rollback
            // too.
            if (own)
                s.commit();
        } catch (...) {
            if (own) {
                // A rollback that throws must not replace the error that led here. Its exception
                // ends in the inner catch, and the throw below still passes on the first one.
                try {
                    s.rollback();
                } catch (...) {
                }
            }
            // Without this the lambda would run on to its return true and report a failed write as
            // stored.
            throw;
        }
        return true;
    });
    Log::debug(std::string("DbManager::addVoicemailMessageWithAttachment: ret = ") + flag(ret));
    return ret;
}

// Serves every lookup of a single voicemail. The select must take exactly one text parameter and
// return the columns in table order; ids and uids both come in as text for that reason.
KrVoicemailInternal DbManager::getVoicemailImpl(const std::string& selectSql, const std::string& idStr)
{
    Log::debug("DbManager::getVoicemailImpl: selectSql = " + selectSql + ", idStr = " + idStr);
    Poco::Data::Session session = getDbSession();
    KrVoicemailInternal ret = onSession(session, "getVoicemailImpl", noVoicemail(), [&](Poco::Data::Session& s) {
        SessionStatements statements(s);
        CachedStatement select(statements, selectSql.c_str());
        select.bind(1, idStr);
        if (!select.step())
            return noVoicemail();
        // Must be read before the next step(), which moves the statement off this row.
        KrVoicemailInternal found = readVoicemail(select);
        // A second row means the key was not unique, and the row found is then not returned. Id is
        // the primary key and KrVoicemailUniqueUid guards uids above 0, but the index on
        // OriginalUid is not unique, so that lookup is the one that can meet two rows.
        if (select.step())
            throw Poco::Data::ExtractException("value already extracted");
        return found;
    });
    Log::debug(std::string("DbManager::getVoicemailImpl: ret exists = ") + flag(ret.hasId()));
    return ret;
}

std::vector<KrVoicemailInternal> DbManager::getVoicemailsImpl(const std::string& selectSql, std::uint64_t notBefore,
                                                              std::uint64_t notAfter, Enums::OrderByType orderByType)
{
    Log::debug("DbManager::getVoicemailsImpl:");
    // The select ends with its sort column, so adding the direction completes it, as in "ORDER BY
    // UpdateTimeSecs DESC". Only these two fixed words are joined to the text; the times are
    // bound.
    const std::string sql = selectSql + (orderByType == Enums::OrderByType::Descending ? " DESC" : " ASC");
    Poco::Data::Session session = getDbSession();
    std::vector<KrVoicemailInternal> ret = onSession(
        session, "getVoicemailsImpl", std::vector<KrVoicemailInternal>(), [&](Poco::Data::Session& s) {
            std::vector<VoicemailRow> rows;
            // bind copies its value, which the temporaries returned by sqlTime need; use would
            // want variables that outlive the statement. The keyword now runs it at once and fills
            // the vector with all rows, or leaves it empty if none match.
            s << sql, bind(sqlTime(notBefore)), bind(sqlTime(notAfter)), into(rows), now;
            // Converted in a second pass, so for a moment the rows exist twice in memory. Their
            // order is kept.
            std::vector<KrVoicemailInternal> voicemails;
            for (const VoicemailRow& row : rows)
                voicemails.push_back(toVoicemail(row));
            return voicemails;
        });
    Log::debug("DbManager::getVoicemailsImpl: ret size = " + std::to_string(ret.size()));
    return ret;
}

int DbManager::getVoicemailMessageCountImpl(bool unseenFlag)
{
    Log::debug(std::string("DbManager::getVoicemailMessageCountImpl: unseenFlag = ") + flag(unseenFlag));
    Poco::Data::Session session = getDbSession();
    const int ret = onSession(session, "getVoicemailMessageCountImpl", 0, [&](Poco::Data::Session& s) {
        int count = 0;
        // COUNT returns one row even for an empty table, so count is always filled. Comparing for
        // equality is enough because the writes in this class store the flag as 1 or 0.
        s << Sql::CountVoicemailsByUnseen, bind(unseenFlag ? 1 : 0), into(count), now;
        return count;
    });
    Log::debug("DbManager::getVoicemailMessageCountImpl: ret = " + std::to_string(ret));
    return ret;
}

bool DbManager::updateVoicemailImpl(const std::string& voicemailMessageId,
                                    Enums::TranscriptionState transcriptionState,
                                    Enums::TranscriptionResult transcriptionResult,
                                    const std::string& transcriptionText, std::uint32_t uid,
                                    std::uint32_t originalUid, std::uint64_t updateTimeSecs)
{
    Log::debug("DbManager::updateVoicemailImpl: voicemailMessageId = " + voicemailMessageId
               + transcriptionValues(transcriptionState, transcriptionResult, transcriptionText, uid, originalUid,
                                     updateTimeSecs));
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "updateVoicemailImpl", false, [&](Poco::Data::Session& s) {
        // The binds follow the placeholders and not the parameter list: updateTimeSecs comes last
        // in the signature but fourth here, before the uids. SQLite would not refuse swapped
        // values, since its column types are not strict, so a wrong order would go unnoticed.
        s << Sql::UpdateVoicemailTranscription, bind(static_cast<int>(transcriptionState)),
            bind(static_cast<int>(transcriptionResult)), bind(transcriptionText), bind(sqlTime(updateTimeSecs)),
            bind(std::to_string(uid)), bind(std::to_string(originalUid)), bind(voicemailMessageId), now;
        // True says that the statement ran, not that a row changed: an unknown id updates nothing
        // and still gives true.
        return true;
    });
    Log::debug(std::string("DbManager::updateVoicemailImpl: ret = ") + flag(ret));
    return ret;
}

bool DbManager::updateVoicemailImpl(const std::string& voicemailMessageId, std::uint64_t initialTimeSecs)
{
    Log::debug("DbManager::updateVoicemailImpl: voicemailMessageId = " + voicemailMessageId
               + ", initialTimeSecs = " + std::to_string(initialTimeSecs));
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "updateVoicemailImpl", false, [&](Poco::Data::Session& s) {
        // The placeholder for the id comes last, after the value to set.
        s << Sql::UpdateVoicemailInitialTime, bind(sqlTime(initialTimeSecs)), bind(voicemailMessageId), now;
        return true;
    });
    Log::debug(std::string("DbManager::updateVoicemailImpl: ret = ") + flag(ret));
    return ret;
}

bool DbManager::updateVoicemailImpl(const std::string& voicemailMessageId, bool unseenFlag,
                                    std::uint64_t updateTimeSecs)
{
    Log::debug("DbManager::updateVoicemailImpl: voicemailMessageId = " + voicemailMessageId
               + unseenValues(unseenFlag, updateTimeSecs));
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "updateVoicemailImpl", false, [&](Poco::Data::Session& s) {
        // The flag is bound as 1 or 0, the form that CountVoicemailsByUnseen compares with.
        s << Sql::UpdateVoicemailUnseen, bind(unseenFlag ? 1 : 0), bind(sqlTime(updateTimeSecs)),
            bind(voicemailMessageId), now;
        return true;
    });
    Log::debug(std::string("DbManager::updateVoicemailImpl: ret = ") + flag(ret));
    return ret;
}

bool DbManager::deleteVoicemailImpl(std::uint32_t uid)
{
    Log::debug("DbManager::deleteVoicemailImpl: voicemailMessageId = " + std::to_string(uid));
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "deleteVoicemailImpl", false, [&](Poco::Data::Session& s) {
        // Bound as text, 57 as "57", like the stored value. Only the voicemail row goes; its
        // attachment row stays and has to be deleted separately. A uid that no row has gives true
        // as well.
        s << Sql::DeleteVoicemailByUid, bind(std::to_string(uid)), now;
        return true;
    });
    Log::debug(std::string("DbManager::deleteVoicemailImpl: ret = ") + flag(ret));
    return ret;
}

} // namespace KorvelVisualVoicemail::Db
