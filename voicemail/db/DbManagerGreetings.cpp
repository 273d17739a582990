// The greeting rows of the voicemail store, with the full add and full update that keep one
// greeting active.
#include "voicemail/db/DbManager.h"

#include "voicemail/api/Translate.h"
#include "voicemail/api/VisualVoicemailUtils.h"
#include "voicemail/db/DbStatements.h"
#include "voicemail/db/DbSupport.h"

#include <Poco/Data/DataException.h>
#include <Poco/Tuple.h>

#include <algorithm>

using namespace Poco::Data::Keywords;
using KorvelVisualVoicemail::Data::KrAttachmentInternal;
using KorvelVisualVoicemail::Data::KrGreetingInternal;
using KorvelVisualVoicemail::Db::DbSupport::flag;
using KorvelVisualVoicemail::Db::DbSupport::inTransaction;
using KorvelVisualVoicemail::Db::DbSupport::sqlTime;
using KorvelVisualVoicemail::Db::DbSupport::onSession;
using KorvelVisualVoicemail::Utils::Translate;

namespace KorvelVisualVoicemail::Db {

namespace {

using GreetingRow =
    Poco::Tuple<std::string, int, Poco::Int64, Poco::Int64, int, int, std::string, std::string>;

// Builds a greeting from one selected row by position, so a select read into GreetingRow must list
// its columns in this order: id, type, initial time, update time, duration, active flag,
// attachment id, uid. A column moved in the SQL but not here would land in the wrong field, or
// fail to convert.
KrGreetingInternal toGreeting(const GreetingRow& row)
{
    KrGreetingInternal greeting;
    greeting.setId(row.get<0>());
    greeting.setType(static_cast<Enums::GreetingType>(row.get<1>()));
    // The times are kept as signed 64-bit integers in the row and become unsigned seconds here.
    greeting.setInitialTimeSecs(static_cast<std::uint64_t>(row.get<2>()));
    greeting.setUpdateTimeSecs(static_cast<std::uint64_t>(row.get<3>()));
    greeting.setDurationSecs(row.get<4>());
    // The flag is an integer in the row; addVoicemailGreetingImpl writes 1 or 0, and a value other
    // than 0 reads back as active.
    greeting.setActiveFlag(row.get<5>() != 0);
    greeting.setAttachmentId(row.get<6>());
    // The uid column holds text, because the insert binds std::to_string(uid); uid 57 is stored as
    // "57" and parsed back here.
    greeting.setUid(VisualVoicemailUtils::StringToUInt(row.get<7>()));
    return greeting;
}

// Log text of one change: the name and record of each flag that is set, between brackets. A change
// with only greetingAdded set gives "[greetingAdded=" plus the greeting's text and "]"; a change
// with no flag set gives "[]".
std::string changeText(const DbChange& change)
{
    std::string text = "[";
    auto add = [&text](const char* name, bool value, const std::string& row) {
        if (value)
            text += std::string(name) + "=" + row;
    };
    // The record's toString() is an argument, so it runs for all three records even when the flag
    // is false; it has to work on default-constructed ones too.
    add("voicemailAdded", change.voicemailAdded, change.voicemail.toString());
    add("voicemailUpdated", change.voicemailUpdated, change.voicemail.toString());
    add("voicemailDeleted", change.voicemailDeleted, change.voicemail.toString());
    add("greetingAdded", change.greetingAdded, change.greeting.toString());
    add("greetingUpdated", change.greetingUpdated, change.greeting.toString());
    add("greetingDeleted", change.greetingDeleted, change.greeting.toString());
    add("attachmentAdded", change.attachmentAdded, change.attachment.toString());
    add("attachmentUpdated", change.attachmentUpdated, change.attachment.toString());
    add("attachmentDeleted", change.attachmentDeleted, change.attachment.toString());
    return text + "]";
}

// Joins the changes with commas, so two changes read "[...],[...]" and an empty list gives an
// empty string. The check on text.empty() is true just for the first change, since each entry adds
// at least its brackets.
std::string changesText(const std::vector<DbChange>& changes)
{
    std::string text;
    for (const DbChange& change : changes)
        text += (text.empty() ? "" : ",") + changeText(change);
    return text;
}

// Fills only the greeting part of a change record; the voicemail and attachment parts keep their
// defaults. The callers here set exactly one of the three flags, so each record stands for one
// event.
DbChange greetingChange(const KrGreetingInternal& greeting, bool added, bool updated, bool deleted)
{
    DbChange change;
    change.greeting = greeting;
    change.greetingAdded = added;
    change.greetingUpdated = updated;
    change.greetingDeleted = deleted;
    return change;
}

// The greeting switched off at updateTimeSecs, as a change record.
DbChange deactivated(KrGreetingInternal greeting, std::uint64_t updateTimeSecs)
{
    // The parameter is a copy, so the caller's own greeting, such as an entry of the list read
    // from the store, keeps the values it was read with.
    greeting.setActiveFlag(false);
    greeting.setUpdateTimeSecs(updateTimeSecs);
    return greetingChange(greeting, false, true, false);
}

} // namespace

// Takes the lock and logs around addVoicemailGreetingImpl, which does the work. The Impl methods
// of the greetings do not lock by themselves, so a caller must hold mMutex already; the mutex is
// recursive, so a thread that holds it can enter a public method again. An empty result means that
// nothing was added.
std::vector<DbChange> DbManager::addVoicemailGreeting(const KrGreetingInternal& greeting,
                                                      bool deleteGreetingsOfSameTypeFlag)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Utils::Logger::logOrDefer(Enums::LogLevel::Debug, "DbManager::addVoicemailGreeting: greeting = " + greeting.toString()
                                                         + ", deleteGreetingsOfSameTypeFlag = "
                                                         + flag(deleteGreetingsOfSameTypeFlag));
    std::vector<DbChange> ret = addVoicemailGreetingImpl(greeting, deleteGreetingsOfSameTypeFlag);
    Utils::Logger::logOrDefer(Enums::LogLevel::Debug, "DbManager::addVoicemailGreeting: ret = " + changesText(ret));
    return ret;
}

// Looks up by the greeting's own id. When there is no such row the result is an empty greeting,
// which the caller recognises by hasId().
KrGreetingInternal DbManager::getVoicemailGreeting(const std::string& voicemailGreetingId)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getVoicemailGreeting: voicemailGreetingId = " + voicemailGreetingId);
    KrGreetingInternal ret = getGreetingImpl(Sql::SelectGreetingById, voicemailGreetingId);
    Log::debug("DbManager::getVoicemailGreeting: ret = " + ret.toString());
    return ret;
}

// Looks up by the server uid, turned into text because the uid column holds text. It shares
// getGreetingImpl with the lookup by id and gives the same empty greeting when nothing matches.
KrGreetingInternal DbManager::getVoicemailGreeting(std::uint32_t uid)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getVoicemailGreeting: uid = " + std::to_string(uid));
    KrGreetingInternal ret = getGreetingImpl(Sql::SelectGreetingByUid, std::to_string(uid));
    Log::debug("DbManager::getVoicemailGreeting: ret = " + ret.toString());
    return ret;
}

// The type goes to getGreetingsImpl as its integer value, the same form in which the insert stores
// it. It must not be negative there, since a negative number means a statement without a
// parameter.
std::vector<KrGreetingInternal> DbManager::getVoicemailGreetings(Enums::GreetingType type)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getVoicemailGreetings: type = " + Translate::GreetingTypeToString(type));
    std::vector<KrGreetingInternal> ret = getGreetingsImpl(Sql::SelectGreetingsByType, static_cast<int>(type));
    Log::debug("DbManager::getVoicemailGreetings: ret size = " + std::to_string(ret.size()));
    return ret;
}

std::vector<KrGreetingInternal> DbManager::getAllVoicemailGreetings()
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::getAllVoicemailGreetings:");
    // SelectAllGreetings takes no parameter, and -1 tells getGreetingsImpl to bind none.
    std::vector<KrGreetingInternal> ret = getGreetingsImpl(Sql::SelectAllGreetings, -1);
    Log::debug("DbManager::getAllVoicemailGreetings: ret size = " + std::to_string(ret.size()));
    return ret;
}

// Changes the initial time alone; the active flag and the update time stay as stored.
bool DbManager::updateGreeting(const std::string& voicemailGreetingId, std::uint64_t initialTimeSecs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateGreeting: voicemailGreetingId = " + voicemailGreetingId
               + ", initialTimeSecs = " + std::to_string(initialTimeSecs));
    const bool ret = updateGreetingImpl(voicemailGreetingId, initialTimeSecs);
    Log::debug(std::string("DbManager::updateGreeting: ret = ") + flag(ret));
    return ret;
}

// Sets the flag and both times of this one greeting. Other greetings are not touched, so switching
// one on here does not switch off the one that was active; updateGreetingFull does that.
bool DbManager::updateGreeting(const std::string& voicemailGreetingId, bool activeFlag, std::uint64_t initialTimeSecs,
                               std::uint64_t updateTimeSecs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateGreeting: voicemailGreetingId = " + voicemailGreetingId + ", activeFlag = "
               + flag(activeFlag) + ", initialTimeSecs = " + std::to_string(initialTimeSecs)
               + ", updateTimeSecs = " + std::to_string(updateTimeSecs));
    const bool ret = updateGreetingImpl(voicemailGreetingId, activeFlag, initialTimeSecs, updateTimeSecs);
    Log::debug(std::string("DbManager::updateGreeting: ret = ") + flag(ret));
    return ret;
}

// Like the overload with both times, but the stored initial time is kept. Argument types choose
// among the three overloads: a bool in second place with one time after it leads here.
bool DbManager::updateGreeting(const std::string& voicemailGreetingId, bool activeFlag, std::uint64_t updateTimeSecs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateGreeting: voicemailGreetingId = " + voicemailGreetingId + ", activeFlag = "
               + flag(activeFlag) + ", updateTimeSecs = " + std::to_string(updateTimeSecs));
    const bool ret = updateGreetingImpl(voicemailGreetingId, activeFlag, updateTimeSecs);
    Log::debug(std::string("DbManager::updateGreeting: ret = ") + flag(ret));
    return ret;
}

// Changes the active flag and, when switching on, also switches off the other active greetings.
// The result lists each row that was changed, and is empty when nothing was.
std::vector<DbChange> DbManager::updateGreetingFull(const std::string& voicemailGreetingId, bool activeFlag,
                                                    std::uint64_t updateTimeSecs)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::updateGreetingFull: voicemailGreetingId = " + voicemailGreetingId + ", activeFlag = "
               + flag(activeFlag) + ", updateTimeSecs = " + std::to_string(updateTimeSecs));
    std::vector<DbChange> ret = updateGreetingFullImpl(voicemailGreetingId, activeFlag, updateTimeSecs);
    Log::debug("DbManager::updateGreetingFull: ret = " + changesText(ret));
    return ret;
}

// Removes the row by server uid. The attachment row that the greeting names is left alone, unlike
// in the replacing path of addVoicemailGreetingImpl.
bool DbManager::deleteGreeting(std::uint32_t uid)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Log::debug("DbManager::deleteGreeting: uid = " + std::to_string(uid));
    const bool ret = deleteGreetingImpl(Sql::DeleteGreetingByUid, std::to_string(uid));
    Log::debug(std::string("DbManager::deleteGreeting: ret = ") + flag(ret));
    return ret;
}

// ---- Implementations ----

std::vector<DbChange> DbManager::addVoicemailGreetingImpl(const KrGreetingInternal& greeting,
                                                          bool deleteGreetingsOfSameTypeFlag)
{
    // Full add: refuses an id that exists, removes greetings of the same type if asked, switches
    // off the other active ones if the new one is active, then inserts. Example: A (same type) and
    // B (another type) are stored and B is active; adding an active N with the delete flag gives
    // the changes A deleted, A's attachment deleted if it has one, B updated, N added.
    const std::string prefix = "DbManager::addVoicemailGreetingImpl: ";
    Log::debug(prefix + "greeting = " + greeting.toString() + ", deleteGreetingsOfSameTypeFlag = "
               + flag(deleteGreetingsOfSameTypeFlag));
    Poco::Data::Session session = getDbSession();
    std::vector<DbChange> ret = onSession(session, "addVoicemailGreetingImpl", std::vector<DbChange>(), [&](
                                                                                     Poco::Data::Session& s) {
        std::vector<DbChange> changes;
        // Checked before the transaction starts, so a known id leaves the store unchanged and
        // gives an empty list. The session goes along to this and the later calls so that they all
        // run on the same connection.
        if (existsGreetingImpl(greeting.getId(), &s)) {
            Log::warn(prefix + "Cannot add voicemail greeting. Id exists");
            return changes;
        }
        return inTransaction(s, [&] {
            std::vector<DbChange> changes;
            // Read once, before anything is deleted. Both loops below walk this list, so it still
            // holds the greetings that the first loop has removed.
            const std::vector<KrGreetingInternal> stored = getGreetingsImpl(Sql::SelectAllGreetings, -1, &s);
            bool ok = true;
            // Ids of the greetings being replaced. The second loop skips them, since there is no
            // row left to switch off and a change record would report an update of a deleted
            // greeting.
            std::vector<std::string> replacedIds;
            if (deleteGreetingsOfSameTypeFlag) {
                for (const KrGreetingInternal& old : stored) {
                    if (old.getType() != greeting.getType())
                        continue;
                    replacedIds.push_back(old.getId());
                    if (!deleteGreetingImpl(Sql::DeleteGreetingById, old.getId(), &s)) {
                        // A failure does not end the loop: the remaining greetings are still
                        // tried, so the log names each one that could not be deleted. The flag
                        // then makes the whole add give up below.
                        ok = false;
                        Log::debug(prefix + "Couldn't delete greetingId = " + old.getId());
                        continue;
                    }
                    Log::debug(prefix + "Deleted greeting = " + old.getId());
                    KrGreetingInternal deleted = old;
                    // The deletion is reported with the new greeting's update time, not the time
                    // last stored for the old one. It is set on a copy because the list is const.
                    deleted.setUpdateTimeSecs(greeting.getUpdateTimeSecs());
                    changes.push_back(greetingChange(deleted, false, false, true));
                    if (old.getAttachmentId().empty())
                        continue;
                    // Read before its row is deleted, because the change record hands on the whole
                    // attachment and not just its id.
                    const KrAttachmentInternal attachment =
                        getAttachmentImpl(Sql::SelectAttachmentById, old.getAttachmentId(), &s);
                    // An attachment that the greeting names but the store does not hold counts as
                    // a failure, just like a delete that fails.
                    if (!attachment.hasId()) {
                        ok = false;
                        Log::debug(prefix + "attachmentId not found = " + old.getAttachmentId());
                    } else if (!deleteAttachmentImpl(attachment.getId(), &s)) {
                        ok = false;
                        Log::debug(prefix + "Couldn't delete attachmentId = " + attachment.getId());
                    } else {
                        Log::debug(prefix + "Deleted attachmentId = " + attachment.getId());
                        DbChange change;
                        change.attachment = attachment;
                        change.attachmentDeleted = true;
                        changes.push_back(change);
                    }
                }
            }
            // On failure the collected changes are dropped and an empty list is returned, so the
            // caller is not told of a half-done replacement. Nothing has been inserted at this
            // point.
            if (!ok)
                return std::vector<DbChange>();
            // An inactive new greeting leaves the active one as it is. Only an active one
            // displaces others, which keeps at most one greeting active after the add.
            if (greeting.getActiveFlag()) {
                for (const KrGreetingInternal& other : stored) {
                    if (!other.getActiveFlag()
                        || std::find(replacedIds.begin(), replacedIds.end(), other.getId()) != replacedIds.end())
                        continue;
                    // The other greetings get the new one's update time, so the switch-off and the
                    // add carry the same moment both in the store and in the change records.
                    if (updateGreetingImpl(other.getId(), false, greeting.getUpdateTimeSecs(), &s)) {
                        changes.push_back(deactivated(other, greeting.getUpdateTimeSecs()));
                    } else {
                        ok = false;
                        Log::debug(prefix + "Couldn't update active to false for greetingId = " + other.getId());
                    }
                }
            }
            if (!ok)
                return std::vector<DbChange>();
            // The pointer argument selects the overload that only inserts the row; with a bool the
            // call would enter this full add again.
            if (!addVoicemailGreetingImpl(greeting, &s)) {
                Log::error(prefix + "Did not add voicemail greeting");
                return std::vector<DbChange>();
            }
            // Added last, so a receiver that applies the changes in order has removed or switched
            // off the old greetings before the new one appears.
            changes.push_back(greetingChange(greeting, true, false, false));
            return changes;
        });
    });
    Log::debug(prefix + "ret = " + changesText(ret));
    return ret;
}

// Inserts one row and leaves other greetings alone. With a given session it works inside the
// caller's transaction; with null it takes a session of its own.
bool DbManager::addVoicemailGreetingImpl(const KrGreetingInternal& g, Poco::Data::Session* given)
{
    Log::debug("DbManager::addVoicemailGreetingImpl: greeting = " + g.toString());
    // A Poco session is a handle, so the copy shares the connection of the given one and the
    // statement belongs to the transaction open on it.
    Poco::Data::Session session = given ? *given : getDbSession();
    const bool ret = onSession(session, "addVoicemailGreetingImpl", false, [&](Poco::Data::Session& s) {
        // The values are bound by position, in the column order that GreetingRow also uses. They
        // are temporaries, which bind allows because it keeps a copy; Poco's use would need
        // variables that outlive the statement.
        s << Sql::InsertGreeting, bind(g.getId()), bind(static_cast<int>(g.getType())),
            bind(sqlTime(g.getInitialTimeSecs())), bind(sqlTime(g.getUpdateTimeSecs())), bind(g.getDurationSecs()),
            bind(g.getActiveFlag() ? 1 : 0), bind(g.getAttachmentId()), bind(std::to_string(g.getUid())), now;
        return true;
    });
    Log::debug(std::string("DbManager::addVoicemailGreetingImpl: ret = ") + flag(ret));
    return ret;
}

bool DbManager::existsGreetingImpl(const std::string& voicemailGreetingId, Poco::Data::Session* given)
{
    Log::debug("DbManager::existsGreetingImpl: voicemailGreetingId = " + voicemailGreetingId);
    Poco::Data::Session session = given ? *given : getDbSession();
    const bool ret = onSession(session, "existsGreetingImpl", false, [&](Poco::Data::Session& s) {
        // Starts at 0, so a statement that brings no value counts as not existing.
        int exists = 0;
        s << Sql::ExistsGreeting, bind(voicemailGreetingId), into(exists), now;
        return exists == 1;
    });
    Log::debug(std::string("DbManager::existsGreetingImpl: ret = ") + flag(ret));
    return ret;
}

// Shared by the lookups by id and by uid; both keys are bound as text. The statement must select
// the columns of GreetingRow and take a single parameter.
KrGreetingInternal DbManager::getGreetingImpl(const std::string& selectSql, const std::string& idStr,
                                              Poco::Data::Session* given)
{
    Log::debug("DbManager::getGreetingImpl: selectSql = " + selectSql + ", idStr = " + idStr);
    Poco::Data::Session session = given ? *given : getDbSession();
    KrGreetingInternal ret = onSession(session, "getGreetingImpl", KrGreetingInternal(), [&](Poco::Data::Session& s) {
        // Rows are read into a vector so that none, one and several can be told apart: none gives
        // an empty greeting, one is converted, and several are an error rather than a silent
        // choice of the first.
        std::vector<GreetingRow> rows;
        s << selectSql, bind(idStr), into(rows), now;
        if (rows.size() > 1)
            throw Poco::Data::ExtractException("value already extracted");
        return rows.empty() ? KrGreetingInternal() : toGreeting(rows.front());
    });
    Log::debug(std::string("DbManager::getGreetingImpl: ret exists = ") + flag(ret.hasId()));
    return ret;
}

// Reads a list of greetings with or without a parameter: an idInt of 0 or more is bound, a
// negative one means that the statement has no placeholder. Type value 0 is therefore still bound
// as a real type.
std::vector<KrGreetingInternal> DbManager::getGreetingsImpl(const std::string& selectSql, int idInt,
                                                            Poco::Data::Session* given)
{
    Log::debug("DbManager::getGreetingsImpl: selectSql = " + selectSql + ", idInt = " + std::to_string(idInt));
    Poco::Data::Session session = given ? *given : getDbSession();
    std::vector<KrGreetingInternal> ret = onSession(
        session, "getGreetingsImpl", std::vector<KrGreetingInternal>(), [&](Poco::Data::Session& s) {
            std::vector<GreetingRow> rows;
            // Binding a value to a statement without a placeholder would fail, hence the two
            // forms.
            if (idInt >= 0)
                s << selectSql, bind(idInt), into(rows), now;
            else
                s << selectSql, into(rows), now;
            std::vector<KrGreetingInternal> greetings;
            for (const GreetingRow& row : rows)
                greetings.push_back(toGreeting(row));
            return greetings;
        });
    Log::debug("DbManager::getGreetingsImpl: ret size = " + std::to_string(ret.size()));
    return ret;
}

// Deletes by id or by uid, depending on the statement passed in; the key is text in both cases.
bool DbManager::deleteGreetingImpl(const std::string& deleteSql, const std::string& idStr, Poco::Data::Session* given)
{
    Log::debug("DbManager::deleteGreetingImpl: idStr = " + idStr);
    Poco::Data::Session session = given ? *given : getDbSession();
    const bool ret = onSession(session, "deleteGreetingImpl", false, [&](Poco::Data::Session& s) {
        s << deleteSql, bind(idStr), now;
        // True says that the statement ran. The number of deleted rows is not looked at, so a key
        // that matches no row gives true as well.
        return true;
    });
    Log::debug(std::string("DbManager::deleteGreetingImpl: ret = ") + flag(ret));
    return ret;
}

bool DbManager::updateGreetingImpl(const std::string& voicemailGreetingId, std::uint64_t initialTimeSecs)
{
    Log::debug("DbManager::updateGreetingImpl: voicemailGreetingId = " + voicemailGreetingId
               + ", initialTimeSecs = " + std::to_string(initialTimeSecs));
    // This overload takes no session from a caller, so it is not meant for use inside a
    // transaction opened elsewhere.
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "updateGreetingImpl", false, [&](Poco::Data::Session& s) {
        s << Sql::UpdateGreetingInitialTime, bind(sqlTime(initialTimeSecs)), bind(voicemailGreetingId), now;
        return true;
    });
    Log::debug(std::string("DbManager::updateGreetingImpl: ret = ") + flag(ret));
    return ret;
}

bool DbManager::updateGreetingImpl(const std::string& voicemailGreetingId, bool activeFlag,
                                   std::uint64_t initialTimeSecs, std::uint64_t updateTimeSecs)
{
    Log::debug("DbManager::updateGreetingImpl: voicemailGreetingId = " + voicemailGreetingId + ", activeFlag = "
               + flag(activeFlag) + ", initialTimeSecs = " + std::to_string(initialTimeSecs)
               + ", updateTimeSecs = " + std::to_string(updateTimeSecs));
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "updateGreetingImpl", false, [&](Poco::Data::Session& s) {
        // The order is flag, initial time, update time and, last, the id that selects the row.
        // Both times are the same type, so swapping them would compile and store wrong values.
        s << Sql::UpdateGreetingActiveTimes, bind(activeFlag ? 1 : 0), bind(sqlTime(initialTimeSecs)),
            bind(sqlTime(updateTimeSecs)), bind(voicemailGreetingId), now;
        return true;
    });
    Log::debug(std::string("DbManager::updateGreetingImpl: ret = ") + flag(ret));
    return ret;
}

// The form used by the two full operations, which pass their session so that switching other
// greetings off joins their transaction.
bool DbManager::updateGreetingImpl(const std::string& voicemailGreetingId, bool activeFlag,
                                   std::uint64_t updateTimeSecs, Poco::Data::Session* given)
{
    Log::debug("DbManager::updateGreetingImpl: voicemailGreetingId = " + voicemailGreetingId + ", activeFlag = "
               + flag(activeFlag) + ", updateTimeSecs = " + std::to_string(updateTimeSecs));
    Poco::Data::Session session = given ? *given : getDbSession();
    const bool ret = onSession(session, "updateGreetingImpl", false, [&](Poco::Data::Session& s) {
        s << Sql::UpdateGreetingActive, bind(activeFlag ? 1 : 0), bind(sqlTime(updateTimeSecs)),
            bind(voicemailGreetingId), now;
        // An id without a row gives true here too; updateGreetingFullImpl therefore looks the
        // greeting up first.
        return true;
    });
    Log::debug(std::string("DbManager::updateGreetingImpl: ret = ") + flag(ret));
    return ret;
}

std::vector<DbChange> DbManager::updateGreetingFullImpl(const std::string& voicemailGreetingId, bool activeFlag,
                                                        std::uint64_t updateTimeSecs)
{
    // Full update of the active flag. Example: A is active and B is not; switching B on at time
    // 100 gives two changes, A off at 100 and then B on at 100. Switching A off gives one change
    // and leaves no greeting active, since no other is chosen in its place.
    const std::string prefix = "DbManager::updateGreetingFullImpl: ";
    Log::debug(prefix + "voicemailGreetingId = " + voicemailGreetingId + ", activeFlag = " + flag(activeFlag)
               + ", updateTimeSecs = " + std::to_string(updateTimeSecs));
    Poco::Data::Session session = getDbSession();
    std::vector<DbChange> ret = onSession(session, "updateGreetingFullImpl", std::vector<DbChange>(), [&](
                                                                                     Poco::Data::Session& s) {
        std::vector<DbChange> changes;
        // This copy serves twice: for the checks before the transaction, and later as the record
        // of the change once the new values are set on it.
        KrGreetingInternal greeting = getGreetingImpl(Sql::SelectGreetingById, voicemailGreetingId, &s);
        if (!greeting.hasId()) {
            Log::warn(prefix + "Cannot update voicemail greeting. Id not found");
            return changes;
        }
        // A request for the state already stored changes nothing at all: the new update time is
        // not written either, and the empty list is the same as for an unknown id.
        if (greeting.getActiveFlag() == activeFlag) {
            Log::warn(prefix + "Cannot update voicemail greeting. No fields changed");
            return changes;
        }
        return inTransaction(s, [&] {
            std::vector<DbChange> changes;
            bool ok = true;
            if (activeFlag) {
                for (const KrGreetingInternal& other : getGreetingsImpl(Sql::SelectAllGreetings, -1, &s)) {
                    // The greeting itself is skipped, as it is written last; those already
                    // inactive are skipped so that their update time stays and no change is
                    // reported for them.
                    if (other.getId() == voicemailGreetingId || !other.getActiveFlag())
                        continue;
                    Log::debug(prefix + "Setting to not active = " + other.getId());
                    if (updateGreetingImpl(other.getId(), false, updateTimeSecs, &s)) {
                        changes.push_back(deactivated(other, updateTimeSecs));
                    } else {
                        // The loop goes on after a failure so that each one is logged; the check
                        // after it gives up before the requested greeting is touched.
                        ok = false;
                        Log::error(prefix + "not updated1");
                    }
                }
            }
            if (!ok)
                return std::vector<DbChange>();
            if (!updateGreetingImpl(voicemailGreetingId, activeFlag, updateTimeSecs, &s)) {
                Log::error(prefix + "not updated2");
                return std::vector<DbChange>();
            }
            // Set only after the row was written, so the reported greeting has the flag and time
            // now stored, with the other fields as read before.
            greeting.setActiveFlag(activeFlag);
            greeting.setUpdateTimeSecs(updateTimeSecs);
            changes.push_back(greetingChange(greeting, false, true, false));
            return changes;
        });
    });
    Log::debug(prefix + "ret = " + changesText(ret));
    return ret;
}

} // namespace KorvelVisualVoicemail::Db

namespace KorvelVisualVoicemail::Db {

// The UIDVALIDITY kept for one mailbox type, or 0 if none is stored. IMAP does not allow 0 as a
// real value, so the two cannot be confused.
std::uint32_t DbManager::getUidValidity(Enums::MailboxType mailboxType)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Poco::Data::Session session = getDbSession();
    const std::uint32_t ret = onSession(session, "getUidValidity", std::uint32_t{0}, [&](Poco::Data::Session& s) {
        // Read as 64 bits because the value is an unsigned 32-bit number: 3000000000 does not fit
        // a signed 32-bit integer.
        Poco::Int64 value = 0;
        s << Sql::SelectUidValidity, bind(static_cast<int>(mailboxType)), into(value), now;
        return static_cast<std::uint32_t>(value);
    });
    Log::debug("DbManager::getUidValidity: mailboxType = " + std::to_string(static_cast<int>(mailboxType)) +
               ", ret = " + std::to_string(ret));
    return ret;
}

bool DbManager::setUidValidity(Enums::MailboxType mailboxType, std::uint32_t uidValidity)
{
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    Poco::Data::Session session = getDbSession();
    const bool ret = onSession(session, "setUidValidity", false, [&](Poco::Data::Session& s) {
        // The value is widened to a signed 64-bit integer, so even 4294967295 is stored as a
        // positive number and getUidValidity narrows it back unchanged.
        s << Sql::ReplaceUidValidity, bind(static_cast<int>(mailboxType)),
            bind(static_cast<Poco::Int64>(uidValidity)), now;
        return true;
    });
    Log::debug("DbManager::setUidValidity: mailboxType = " + std::to_string(static_cast<int>(mailboxType)) +
               ", uidValidity = " + std::to_string(uidValidity) + ", ret = " + flag(ret));
    return ret;
}

} // namespace KorvelVisualVoicemail::Db
