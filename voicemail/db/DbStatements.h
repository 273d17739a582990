/*
 * Defines the SQLite tables, indexes and statements behind the voicemail store: settings,
 * voicemails, greetings, attachments and the state of each mailbox. Voicemails and greetings name
 * their attachment by AttachmentId, but no foreign key is declared, so deleting a record leaves
 * its attachment row in place. Placeholders are filled by position and SELECT * is read by
 * position, so a change to a column list or its order must be made in the code that binds and
 * reads it too. At open the tables come first, then the merge of rows sharing a server uid, and
 * only then the unique indexes, which cannot be built while such rows remain.
 */
#pragma once

// The SQL texts of the voicemail store. Values are always bound; nothing is pasted into them.
namespace KorvelVisualVoicemail::Db::Sql {

// Key of the one settings row. SelectStatusConfig spells the 1 out in its text, so the two must
// change together.
constexpr int StatusConfigKey = 1;

// IF NOT EXISTS leaves a table that is already there untouched, here and in the tables below. A
// column added to one of these texts reaches new stores only; an existing store would need an
// ALTER TABLE.
constexpr const char* CreateStatusConfig =
    "CREATE TABLE IF NOT EXISTS StatusConfig (Key INTEGER PRIMARY KEY, ClientType INTEGER, EnvironmentType INTEGER, "
    "ProvisioningStatus INTEGER, ReturnCode INTEGER, DeviceType INTEGER, Server VARCHAR, ImapPort INTEGER, "
    "ImapUser VARCHAR, ImapPassword VARCHAR, SmtpPort INTEGER, SmtpUser VARCHAR, SmtpPassword VARCHAR, "
    "Languages VARCHAR, GreetingLength INTEGER, VoiceSignatureLength INTEGER, CliDependentGreetingLength INTEGER, "
    "PasswordLengthMin INTEGER, PasswordLengthMax INTEGER, GatewayUrl VARCHAR)";
// The column order is what toVoicemail reads by position, from Id at 0 to OriginalUid at 14. Uids
// are kept as text, which is why the statements that test for a real uid cast them to a number
// first.
constexpr const char* CreateKrVoicemail =
    "CREATE TABLE IF NOT EXISTS KrVoicemail (Id VARCHAR PRIMARY KEY, FromEndpoint VARCHAR, ToEndpoint VARCHAR, "
    "InitialTimeSecs INTEGER, UpdateTimeSecs INTEGER, DurationSecs INTEGER, Priority INTEGER, Sensitivity INTEGER, "
    "UnseenFlag INTEGER, AttachmentId VARCHAR, TranscriptionState INTEGER, TranscriptionResult INTEGER, "
    "TranscriptionText VARCHAR, Uid VARCHAR, OriginalUid VARCHAR)";
constexpr const char* CreateKrGreeting =
    "CREATE TABLE IF NOT EXISTS KrGreeting (Id VARCHAR PRIMARY KEY, Type Integer, InitialTimeSecs INTEGER, "
    "UpdateTimeSecs INTEGER, DurationSecs INTEGER, ActiveFlag INTEGER, AttachmentId VARCHAR, Uid VARCHAR)";
// The first three characters of ContentId tell whether the audio belongs to a voicemail or a
// greeting, so the same Uid can occur once for each.
constexpr const char* CreateKrAttachment =
    "CREATE TABLE IF NOT EXISTS KrAttachment (Id VARCHAR PRIMARY KEY, Path VARCHAR, Filename VARCHAR, "
    "ContentType VARCHAR, Size Integer, ContentId VARCHAR, Uid VARCHAR)";
// The UIDVALIDITY of each mailbox that the stored uids belong to.
constexpr const char* CreateMailboxState =
    "CREATE TABLE IF NOT EXISTS MailboxState (Mailbox INTEGER PRIMARY KEY, UidValidity INTEGER)";
// Indexes of the lookups by server uid that the synchronisation makes for every message; without
// them each lookup reads the whole table. Made at every open, so that older stores get them.
constexpr const char* CreateVoicemailUidIndex = "CREATE INDEX IF NOT EXISTS KrVoicemailByUid ON KrVoicemail (Uid)";
// Not unique, because several rows may share an original uid, "0" above all. It serves the second
// lookup of getVoicemailMessage(uid).
constexpr const char* CreateVoicemailOriginalUidIndex =
    "CREATE INDEX IF NOT EXISTS KrVoicemailByOriginalUid ON KrVoicemail (OriginalUid)";
// Still needed beside the unique index below: SQLite uses a partial index only if the query
// implies its WHERE clause, and a plain Uid = ? does not imply the cast.
constexpr const char* CreateAttachmentUidIndex = "CREATE INDEX IF NOT EXISTS KrAttachmentByUid ON KrAttachment (Uid)";
// A server uid names one voicemail, one greeting and one attachment row of each kind ("VM_"/"VG_").
// Rows that never had a server uid (the phone-number greeting, an unfinished upload) keep uid 0 and
// stay out of these. Made at every open, after the copies that older builds stored are merged.
constexpr const char* CreateVoicemailUniqueUidIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS KrVoicemailUniqueUid ON KrVoicemail (Uid) WHERE CAST(Uid AS INTEGER) > 0";
// The cast decides which rows count: "57" gives 57 and is covered, while "0" and NULL are not
// above 0 and may repeat freely.
constexpr const char* CreateGreetingUniqueUidIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS KrGreetingUniqueUid ON KrGreeting (Uid) WHERE CAST(Uid AS INTEGER) > 0";
// Uid 57 may appear once with "VM_" and once with "VG_", but not twice with the same prefix. A
// NULL ContentId gives a NULL key part, and NULLs never clash in a unique index, which fits
// SelectAttachmentCopies leaving such rows out.
constexpr const char* CreateAttachmentUniqueUidIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS KrAttachmentUniqueUidKind ON KrAttachment (Uid, substr(ContentId, 1, 3)) "
    "WHERE CAST(Uid AS INTEGER) > 0";
// The copies of a server uid, for the merge at open: the first stored first.
constexpr const char* SelectVoicemailCopies =
    "SELECT v.rowid, v.Uid, COALESCE(v.UnseenFlag, 1), COALESCE(v.AttachmentId, ''), "
    "EXISTS(SELECT 1 FROM KrAttachment a WHERE a.Id = v.AttachmentId AND a.Size > 0) FROM KrVoicemail v "
    "WHERE CAST(v.Uid AS INTEGER) > 0 AND v.Uid IN (SELECT Uid FROM KrVoicemail WHERE CAST(Uid AS INTEGER) > 0 "
    "GROUP BY Uid HAVING COUNT(*) > 1) ORDER BY v.Uid, v.rowid";
// If uid "57" is on rows 3 and 9, both are returned next to each other, 3 first; a uid on a single
// row does not appear. The last column is 1 if the greeting's attachment row has a size above 0. A
// missing ActiveFlag reads as not active, whereas the voicemail select takes a missing UnseenFlag
// as unseen.
constexpr const char* SelectGreetingCopies =
    "SELECT g.rowid, g.Uid, COALESCE(g.ActiveFlag, 0), COALESCE(g.AttachmentId, ''), "
    "EXISTS(SELECT 1 FROM KrAttachment a WHERE a.Id = g.AttachmentId AND a.Size > 0) FROM KrGreeting g "
    "WHERE CAST(g.Uid AS INTEGER) > 0 AND g.Uid IN (SELECT Uid FROM KrGreeting WHERE CAST(Uid AS INTEGER) > 0 "
    "GROUP BY Uid HAVING COUNT(*) > 1) ORDER BY g.Uid, g.rowid";
// Groups by uid and kind joined into one key, such as "57:VM_", so a voicemail's and a greeting's
// attachment with the same uid are not taken for copies. The last column is 1 if a voicemail or
// greeting names the row. GROUP BY 1 and ORDER BY 2 count result columns, so a column added in
// front would change what they mean.
constexpr const char* SelectAttachmentCopies =
    "SELECT a.rowid, a.Uid || ':' || substr(a.ContentId, 1, 3), a.Id, COALESCE(a.Path, ''), COALESCE(a.Filename, ''), "
    "EXISTS(SELECT 1 FROM KrVoicemail v WHERE v.AttachmentId = a.Id) OR "
    "EXISTS(SELECT 1 FROM KrGreeting g WHERE g.AttachmentId = a.Id) FROM KrAttachment a "
    "WHERE CAST(a.Uid AS INTEGER) > 0 AND a.ContentId IS NOT NULL AND a.Uid || ':' || substr(a.ContentId, 1, 3) IN "
    "(SELECT Uid || ':' || substr(ContentId, 1, 3) FROM KrAttachment WHERE CAST(Uid AS INTEGER) > 0 AND "
    "ContentId IS NOT NULL GROUP BY 1 HAVING COUNT(*) > 1) ORDER BY 2, a.rowid";
constexpr const char* SelectAttachmentFileById =
    "SELECT COALESCE(Path, ''), COALESCE(Filename, '') FROM KrAttachment WHERE Id = ?";
// The copies share their Uid, so deleting by Uid would remove all of them. The rowid, the first
// column of the copy selects, picks out a single one.
constexpr const char* DeleteVoicemailByRowid = "DELETE FROM KrVoicemail WHERE rowid = ?";
constexpr const char* DeleteGreetingByRowid = "DELETE FROM KrGreeting WHERE rowid = ?";
constexpr const char* DeleteAttachmentByRowid = "DELETE FROM KrAttachment WHERE rowid = ?";
// Leaves UpdateTimeSecs alone, unlike UpdateVoicemailUnseen.
constexpr const char* MarkVoicemailSeenByRowid = "UPDATE KrVoicemail SET UnseenFlag = 0 WHERE rowid = ?";
constexpr const char* MarkGreetingActiveByRowid = "UPDATE KrGreeting SET ActiveFlag = 1 WHERE rowid = ?";
// Counts the rows that name the same file, so 0 means that no attachment refers to it any more. A
// NULL Path or Filename equals nothing and is not counted.
constexpr const char* CountAttachmentsNamingFile =
    "SELECT COUNT(*) FROM KrAttachment WHERE Path = ? AND Filename = ?";
// Attachment rows that hold no audio and that no record names: what a fetch cut off before its
// record was stored leaves behind.
constexpr const char* SelectUnnamedEmptyAttachments =
    "SELECT a.Id, COALESCE(a.Path, ''), COALESCE(a.Filename, '') FROM KrAttachment a WHERE COALESCE(a.Size, 0) = 0 "
    "AND NOT EXISTS(SELECT 1 FROM KrVoicemail v WHERE v.AttachmentId = a.Id) "
    "AND NOT EXISTS(SELECT 1 FROM KrGreeting g WHERE g.AttachmentId = a.Id)";
constexpr const char* SelectAttachmentIds = "SELECT Id FROM KrAttachment";
constexpr const char* SelectUidValidity = "SELECT UidValidity FROM MailboxState WHERE Mailbox = ?";
// Mailbox is the primary key, so a second write for the same mailbox replaces its row instead of
// failing.
constexpr const char* ReplaceUidValidity = "INSERT OR REPLACE INTO MailboxState(Mailbox, UidValidity) VALUES(?,?)";
constexpr const char* DeleteAllMailboxStates = "DELETE FROM MailboxState";

// Settings.
constexpr const char* CountStatusConfig = "SELECT COUNT(*) FROM StatusConfig";
// Key is the first parameter here but the last in UpdateStatusConfig, so ClientType is parameter 2
// in one and 1 in the other. The two cannot share their binding code unchanged.
constexpr const char* InsertStatusConfig =
    "INSERT INTO StatusConfig(Key, ClientType, EnvironmentType, ProvisioningStatus, ReturnCode, DeviceType, Server, "
    "ImapPort, ImapUser, ImapPassword, SmtpPort, SmtpUser, SmtpPassword, Languages, GreetingLength, "
    "VoiceSignatureLength, CliDependentGreetingLength, PasswordLengthMin, PasswordLengthMax, GatewayUrl) "
    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
// Key is not selected: ClientType is column 0 and GatewayUrl column 18. An empty table returns no
// row.
constexpr const char* SelectStatusConfig =
    "SELECT ClientType, EnvironmentType, ProvisioningStatus, ReturnCode, DeviceType, Server, ImapPort, ImapUser, "
    "ImapPassword, SmtpPort, SmtpUser, SmtpPassword, Languages, GreetingLength, VoiceSignatureLength, "
    "CliDependentGreetingLength, PasswordLengthMin, PasswordLengthMax, GatewayUrl FROM StatusConfig WHERE Key = 1";
// Changes nothing, without an error, while the settings row does not exist yet; it has to be
// inserted first.
constexpr const char* UpdateStatusConfig =
    "UPDATE StatusConfig SET ClientType = ?, EnvironmentType = ?, ProvisioningStatus = ?, ReturnCode = ?, "
    "DeviceType = ?, Server = ?, ImapPort = ?, ImapUser = ?, ImapPassword = ?, SmtpPort = ?, SmtpUser = ?, "
    "SmtpPassword = ?, Languages = ?, GreetingLength = ?, VoiceSignatureLength = ?, CliDependentGreetingLength = ?, "
    "PasswordLengthMin = ?, PasswordLengthMax = ?, GatewayUrl = ? WHERE Key = ?";

// Attachments. Ids and uids compare exactly; content ids by their exact "VG_"/"VM_" prefix.
constexpr const char* InsertAttachment =
    "INSERT INTO KrAttachment(Id, Path, Filename, ContentType, Size, ContentId, UID) VALUES(?,?,?,?,?,?,?)";
// Overwrites every column except Id, so the caller must supply the unchanged values as well.
constexpr const char* UpdateAttachment =
    "UPDATE KrAttachment SET Path = ?, Filename = ?, ContentType = ?, Size = ?, ContentId = ?, Uid = ? WHERE Id = ?";
constexpr const char* DeleteAttachment = "DELETE FROM KrAttachment WHERE Id = ?";
constexpr const char* SelectAttachmentById = "SELECT * FROM KrAttachment WHERE Id = ?";
// substr compares the prefix exactly. LIKE would not: the underscore is a wildcard there and ASCII
// letters match in either case.
constexpr const char* SelectAttachmentForGreeting =
    "SELECT * FROM KrAttachment WHERE Uid = ? AND substr(ContentId, 1, 3) = 'VG_'";
constexpr const char* SelectAttachmentForVoicemail =
    "SELECT * FROM KrAttachment WHERE Uid = ? AND substr(ContentId, 1, 3) = 'VM_'";
// No ORDER BY, so callers cannot rely on the order of the rows. The same goes for
// SelectAllGreetings.
constexpr const char* SelectAllAttachments = "SELECT * FROM KrAttachment";

// Voicemails.
constexpr const char* InsertVoicemail =
    "INSERT INTO KrVoicemail(Id, FromEndpoint, ToEndpoint, InitialTimeSecs, UpdateTimeSecs, DurationSecs, Priority, "
    "Sensitivity, UnseenFlag, AttachmentId, TranscriptionState, TranscriptionResult, TranscriptionText, Uid, "
    "OriginalUid) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
constexpr const char* SelectVoicemailById = "SELECT * FROM KrVoicemail WHERE Id = ?";
// Compares text, so "057" would not match "57"; std::to_string writes no leading zeros, which
// keeps both sides alike.
constexpr const char* SelectVoicemailByUid = "SELECT * FROM KrVoicemail WHERE Uid = ?";
constexpr const char* SelectVoicemailByOriginalUid = "SELECT * FROM KrVoicemail WHERE OriginalUid = ?";
constexpr const char* SelectVoicemailsByInitialTime =
    "SELECT * FROM KrVoicemail WHERE InitialTimeSecs >= ? AND InitialTimeSecs <= ? ORDER BY InitialTimeSecs";
// Has to end with the sort column, like the select above it, because getVoicemailsImpl adds the
// direction behind it.
constexpr const char* SelectVoicemailsByUpdateTime =
    "SELECT * FROM KrVoicemail WHERE UpdateTimeSecs >= ? AND UpdateTimeSecs <= ? ORDER BY UpdateTimeSecs";
constexpr const char* CountVoicemailsByUnseen = "SELECT COUNT(*) FROM KrVoicemail WHERE UnseenFlag = ?";
constexpr const char* UpdateVoicemailTranscription =
    "UPDATE KrVoicemail SET TranscriptionState = ?, TranscriptionResult = ?, TranscriptionText = ?, "
    "UpdateTimeSecs = ?, Uid = ?, OriginalUid = ? WHERE Id = ?";
constexpr const char* UpdateVoicemailInitialTime = "UPDATE KrVoicemail SET InitialTimeSecs = ? WHERE Id = ?";
constexpr const char* UpdateVoicemailUnseen = "UPDATE KrVoicemail SET UnseenFlag = ?, UpdateTimeSecs = ? WHERE Id = ?";
constexpr const char* DeleteVoicemailByUid = "DELETE FROM KrVoicemail WHERE Uid = ?";

// Greetings.
constexpr const char* InsertGreeting =
    "INSERT INTO KrGreeting(Id, Type, InitialTimeSecs, UpdateTimeSecs, DurationSecs, ActiveFlag, AttachmentId, Uid) "
    "VALUES(?,?,?,?,?,?,?,?)";
// Always returns one row holding 1 or 0, so the reader has no "no row" case to handle.
constexpr const char* ExistsGreeting = "SELECT EXISTS(SELECT 1 FROM KrGreeting WHERE Id = ? LIMIT 1)";
constexpr const char* SelectGreetingById = "SELECT * FROM KrGreeting WHERE Id = ?";
constexpr const char* SelectGreetingByUid = "SELECT * FROM KrGreeting WHERE Uid = ?";
constexpr const char* SelectGreetingsByType = "SELECT * FROM KrGreeting WHERE Type = ?";
constexpr const char* SelectAllGreetings = "SELECT * FROM KrGreeting";
constexpr const char* CountGreetingsByType = "SELECT COUNT(*) FROM KrGreeting WHERE Type = ?";
constexpr const char* UpdateGreetingInitialTime = "UPDATE KrGreeting SET InitialTimeSecs = ? WHERE Id = ?";
// Sets the initial time too; UpdateGreetingActive below keeps it. Neither touches other greetings,
// so making one active does not switch another off.
constexpr const char* UpdateGreetingActiveTimes =
    "UPDATE KrGreeting SET ActiveFlag = ?, InitialTimeSecs = ?, UpdateTimeSecs = ? WHERE Id = ?";
constexpr const char* UpdateGreetingActive = "UPDATE KrGreeting SET ActiveFlag = ?, UpdateTimeSecs = ? WHERE Id = ?";
constexpr const char* DeleteGreetingByUid = "DELETE FROM KrGreeting WHERE Uid = ?";
// Greetings without a server uid all carry uid 0, so only the Id can single one of them out.
constexpr const char* DeleteGreetingById = "DELETE FROM KrGreeting WHERE Id = ?";

// Clearing.
constexpr const char* DeleteAllAttachments = "DELETE FROM KrAttachment";
// Each of these empties one table and keeps the table and its indexes. MailboxState has its own
// statement, DeleteAllMailboxStates.
constexpr const char* DeleteAllGreetings = "DELETE FROM KrGreeting";
constexpr const char* DeleteAllVoicemails = "DELETE FROM KrVoicemail";
constexpr const char* DeleteAllStatusConfig = "DELETE FROM StatusConfig";

} // namespace KorvelVisualVoicemail::Db::Sql
