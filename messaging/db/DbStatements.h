#pragma once

// The statements of the message store. Values are always bound ("?"); the only texts joined into
// statements are fixed names of this file.
namespace KorvelMessaging::Db::Sql {

// The single row of QroConfig and of ImapConfig.
constexpr int ConfigKey = 1;

// QroConfig
constexpr const char* Q1 =
    "CREATE TABLE IF NOT EXISTS QroConfig (Key INTEGER PRIMARY KEY, Mdn VARCHAR, LoginToken VARCHAR, "
    "MsgStorageType VARCHAR, MsgStorageNimTimeMillis INTEGER, MsgStorageNimId VARCHAR, MsgStorageNimDeviceId VARCHAR, "
    "MsgStorageNimDevicePassword VARCHAR, MsgStorageNimDevicePasswordExpiresTimeMillis INTEGER, "
    "MsgStorageNimLastEventTimeMillis INTEGER, MsgStorageNimApiBaseUri VARCHAR, MsgStorageNimMqttBaseUri VARCHAR, "
    "MsgStorageNimSyncBaseUri VARCHAR, MsgStorageNimLastConfigTimeMillis INTEGER)";
constexpr const char* Q2 = "SELECT COUNT(*) FROM QroConfig";
constexpr const char* Q3 = "INSERT INTO QroConfig VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* Q4 =
    "SELECT Mdn, LoginToken, MsgStorageType, MsgStorageNimTimeMillis, MsgStorageNimId, MsgStorageNimDeviceId, "
    "MsgStorageNimDevicePassword, MsgStorageNimDevicePasswordExpiresTimeMillis, MsgStorageNimLastEventTimeMillis, "
    "MsgStorageNimApiBaseUri, MsgStorageNimMqttBaseUri, MsgStorageNimSyncBaseUri, MsgStorageNimLastConfigTimeMillis "
    "FROM QroConfig WHERE Key = ?";
constexpr const char* Q5 = "UPDATE QroConfig SET (Mdn, LoginToken) = (?, ?) WHERE Key = ?";
constexpr const char* Q6 =
    "UPDATE QroConfig SET (MsgStorageNimApiBaseUri, MsgStorageNimMqttBaseUri, MsgStorageNimLastConfigTimeMillis) = "
    "(?, ?, ?) WHERE Key = ?";
constexpr const char* Q7 =
    "UPDATE QroConfig SET (MsgStorageNimApiBaseUri, MsgStorageNimLastConfigTimeMillis) = (?, ?) WHERE Key = ?";
constexpr const char* Q8 =
    "UPDATE QroConfig SET (MsgStorageNimMqttBaseUri, MsgStorageNimLastConfigTimeMillis) = (?, ?) WHERE Key = ?";
constexpr const char* Q9 = "UPDATE QroConfig SET (MsgStorageNimLastConfigTimeMillis) = (?) WHERE Key = ?";
constexpr const char* Q10 = "UPDATE QroConfig SET (MsgStorageNimLastEventTimeMillis) = (?) WHERE Key = ?";
constexpr const char* Q11 =
    "UPDATE QroConfig SET (MsgStorageType, MsgStorageNimTimeMillis, MsgStorageNimSyncBaseUri) = (?, ?, ?) WHERE Key = ?";
constexpr const char* Q12 = "UPDATE QroConfig SET (MsgStorageType, MsgStorageNimTimeMillis) = (?, ?) WHERE Key = ?";
constexpr const char* Q13 = "UPDATE QroConfig SET (MsgStorageType, MsgStorageNimSyncBaseUri) = (?, ?) WHERE Key = ?";
constexpr const char* Q14 =
    "UPDATE QroConfig SET (MsgStorageNimTimeMillis, MsgStorageNimSyncBaseUri) = (?, ?) WHERE Key = ?";
constexpr const char* Q15 = "UPDATE QroConfig SET (MsgStorageType) = (?) WHERE Key = ?";
constexpr const char* Q16 = "UPDATE QroConfig SET (MsgStorageNimTimeMillis) = (?) WHERE Key = ?";
constexpr const char* Q17 = "UPDATE QroConfig SET (MsgStorageNimSyncBaseUri) = (?) WHERE Key = ?";
constexpr const char* Q18 =
    "UPDATE QroConfig SET (MsgStorageNimId, MsgStorageNimDeviceId, MsgStorageNimDevicePassword, "
    "MsgStorageNimDevicePasswordExpiresTimeMillis) = (?, ?, ?, ?) WHERE Key = ?";
constexpr const char* Q19 =
    "UPDATE QroConfig SET (MsgStorageNimDevicePassword, MsgStorageNimDevicePasswordExpiresTimeMillis) = (?, ?) "
    "WHERE Key = ?";
constexpr const char* Q20 =
    "UPDATE QroConfig SET (Mdn, LoginToken, MsgStorageType, MsgStorageNimTimeMillis, MsgStorageNimId, "
    "MsgStorageNimDeviceId, MsgStorageNimDevicePassword, MsgStorageNimDevicePasswordExpiresTimeMillis, "
    "MsgStorageNimLastEventTimeMillis, MsgStorageNimApiBaseUri, MsgStorageNimMqttBaseUri, MsgStorageNimSyncBaseUri, "
    "MsgStorageNimLastConfigTimeMillis) = (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) WHERE Key = ?";
constexpr const char* Q21 =
    "UPDATE QroConfig SET (MsgStorageType, MsgStorageNimTimeMillis, MsgStorageNimId, MsgStorageNimDeviceId, "
    "MsgStorageNimDevicePassword, MsgStorageNimDevicePasswordExpiresTimeMillis, MsgStorageNimLastConfigTimeMillis) = "
    "(?, ?, ?, ?, ?, ?, ?) WHERE Key = ?";

// ImapConfig
constexpr const char* I1 =
    "CREATE TABLE IF NOT EXISTS ImapConfig (Key INTEGER PRIMARY KEY, MaxLastUid VARCHAR, MaxPrimaryXmcr INTEGER, "
    "MaxSecondaryXmcr INTEGER)";
constexpr const char* I2 = "SELECT COUNT(*) FROM ImapConfig";
constexpr const char* I3 = "INSERT INTO ImapConfig VALUES(?, ?, ?, ?)";
constexpr const char* I4 = "SELECT MaxLastUid, MaxPrimaryXmcr, MaxSecondaryXmcr FROM ImapConfig WHERE Key = ?";
constexpr const char* I5 =
    "UPDATE ImapConfig SET (MaxLastUid, MaxPrimaryXmcr, MaxSecondaryXmcr) = (?, ?, ?) WHERE Key = ?";

// KrMail
constexpr const char* M1 =
    "CREATE TABLE IF NOT EXISTS KrMail (Mid VARCHAR PRIMARY KEY, MessageId VARCHAR, XMessageId VARCHAR, "
    "DeletePending INTEGER, Body VARCHAR, Participants VARCHAR, MailFrom VARCHAR, MailTo VARCHAR, Subject VARCHAR, "
    "InitialTimeSecs INTEGER, UpdateTimeSecs INTEGER, SendState VARCHAR, DeliveryStatus VARCHAR, Attachments VARCHAR, "
    "Read INTEGER, Uid VARCHAR, PrimaryXmcr INTEGER, SecondaryXmcr INTEGER, MessageSource VARCHAR)";
#define KORVEL_KRMAIL_COLUMNS                                                                                         \
    "Mid, MessageId, XMessageId, DeletePending, Body, Participants, MailFrom, MailTo, Subject, InitialTimeSecs, "       \
    "UpdateTimeSecs, SendState, DeliveryStatus, Attachments, Read, Uid, PrimaryXmcr, SecondaryXmcr, MessageSource"
constexpr const char* M2 = "INSERT INTO KrMail VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* M3 =
    "UPDATE KrMail SET Mid = ?, XMessageId = ?, DeletePending = ?, Body = ?, Participants = ?, MailFrom = ?, "
    "MailTo = ?, Subject = ?, InitialTimeSecs = ?, UpdateTimeSecs = ?, SendState = ?, DeliveryStatus = ?, "
    "Attachments = ?, Read = ?, Uid = ?, PrimaryXmcr = ?, SecondaryXmcr = ? WHERE MessageId = ?";
constexpr const char* M4 = "UPDATE KrMail SET DeletePending = ? WHERE Mid = ?";
constexpr const char* M5 = "UPDATE KrMail SET MessageId = ? WHERE MessageId = ?";
constexpr const char* M6 = "UPDATE KrMail SET MessageId = ? WHERE Mid = ?";
constexpr const char* M7 = "UPDATE KrMail SET Uid = ?, PrimaryXmcr = ?, SecondaryXmcr = ? WHERE MessageId = ?";
constexpr const char* M8 = "DELETE FROM KrMail WHERE MessageId = ?";
// One message by its Mid, compared exactly (Mids hold "_", a LIKE wildcard).
constexpr const char* M9 = "DELETE FROM KrMail WHERE Mid = ?";
// Every message row when bound to "%" (resetDb only).
constexpr const char* M9All = "DELETE FROM KrMail WHERE Mid LIKE ?";
constexpr const char* M10 = "DELETE FROM KrMail WHERE XMessageId = ?";
constexpr const char* M11 = "SELECT EXISTS (SELECT 1 FROM KrMail WHERE MessageId = ? LIMIT 1)";
constexpr const char* M12 = "SELECT EXISTS (SELECT 1 FROM KrMail WHERE Mid = ? LIMIT 1)";
constexpr const char* M13 = "SELECT EXISTS (SELECT 1 FROM KrMail WHERE XMessageId = ? LIMIT 1)";
constexpr const char* M14 = "SELECT " KORVEL_KRMAIL_COLUMNS " FROM KrMail WHERE MessageId = ?";
constexpr const char* M15 = "SELECT " KORVEL_KRMAIL_COLUMNS " FROM KrMail WHERE Mid = ?";
constexpr const char* M16 = "SELECT " KORVEL_KRMAIL_COLUMNS " FROM KrMail WHERE XMessageId = ?";
// M17 to M20 are completed with " ASC" or " DESC" and an optional " LIMIT n".
constexpr const char* M17 = "SELECT " KORVEL_KRMAIL_COLUMNS " FROM KrMail WHERE Participants = ? ORDER BY InitialTimeSecs";
constexpr const char* M18 = "SELECT " KORVEL_KRMAIL_COLUMNS " FROM KrMail WHERE Participants = ? ORDER BY UpdateTimeSecs";
constexpr const char* M19 = "SELECT " KORVEL_KRMAIL_COLUMNS " FROM KrMail WHERE Participants = ? AND InitialTimeSecs >= ? "
                            "AND InitialTimeSecs <= ? ORDER BY InitialTimeSecs";
constexpr const char* M20 = "SELECT " KORVEL_KRMAIL_COLUMNS " FROM KrMail WHERE Participants = ? AND UpdateTimeSecs >= ? "
                            "AND UpdateTimeSecs <= ? ORDER BY UpdateTimeSecs";
constexpr const char* M21 = "SELECT COUNT(*) FROM KrMail WHERE Read = ?";
constexpr const char* M22 = "SELECT COUNT(*) FROM KrMail WHERE Participants = ? AND Read = ?";
// The outgoing cloud-store messages whose publish the push broker acknowledged (by their
// Message-ID, the clientMsgId): they wait for the store's receipt and are never published again.
constexpr const char* M40 = "CREATE TABLE IF NOT EXISTS KrMailPublished (MessageId VARCHAR PRIMARY KEY)";
constexpr const char* M41 = "INSERT OR REPLACE INTO KrMailPublished (MessageId) VALUES(?)";
constexpr const char* M42 = "SELECT EXISTS (SELECT 1 FROM KrMailPublished WHERE MessageId = ? LIMIT 1)";
constexpr const char* M43 = "DELETE FROM KrMailPublished";
// The outgoing messages still in the sending state ("1"), oldest first: the sends a run left
// unfinished.
constexpr const char* M44 = "SELECT " KORVEL_KRMAIL_COLUMNS " FROM KrMail WHERE SendState = '1' AND "
                            "coalesce(DeletePending, 0) = 0 ORDER BY InitialTimeSecs ASC";
#undef KORVEL_KRMAIL_COLUMNS
// Indexes of the lookups that every added message makes (M11, M14, M17): without them each one
// reads the whole table. Made at every open, so that a store of an earlier version gets them.
constexpr const char* M23 = "CREATE INDEX IF NOT EXISTS KrMailByMessageId ON KrMail (MessageId)";
constexpr const char* M24 =
    "CREATE INDEX IF NOT EXISTS KrMailByParticipants ON KrMail (Participants, InitialTimeSecs)";
// The messages whose XMessageId ends in "-null" (any letter case), which every start looks for and
// clears: without it that look reads the whole table at each start. It holds only those rows, so
// it is empty in a store that has none, and SQLite keeps it up to date for every writer of the
// file, an earlier version too. The start's test and the clearing use the same condition word for
// word, which is what lets SQLite take this index for them.
#define KORVEL_XMESSAGEID_NULL "XMessageId LIKE '%-null'"
constexpr const char* XMessageIdNullCondition = KORVEL_XMESSAGEID_NULL;
constexpr const char* M26 =
    "CREATE INDEX IF NOT EXISTS KrMailNullXMessageIds ON KrMail (XMessageId) WHERE " KORVEL_XMESSAGEID_NULL;
#undef KORVEL_XMESSAGEID_NULL
// The newest message of a conversation as addUpdateMail weighs it: M17 DESC LIMIT 1 (the same
// index walk, so the same row) without the columns nobody reads.
constexpr const char* M25 =
    "SELECT MessageId, InitialTimeSecs FROM KrMail WHERE Participants = ? ORDER BY InitialTimeSecs DESC LIMIT 1";

// KrConv
constexpr const char* C1 =
    "CREATE TABLE IF NOT EXISTS KrConv (Cid VARCHAR PRIMARY KEY, Participants VARCHAR, UpdateTimeSecs INTEGER, "
    "UnreadCount INTEGER, LastMessage VARCHAR, LastSubject VARCHAR, LastAttachment INTEGER, GroupId VARCHAR)";
constexpr const char* C2 = "INSERT INTO KrConv VALUES(?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* C3 = "UPDATE KrConv SET UpdateTimeSecs = ?, UnreadCount = ?, LastMessage = ?, LastSubject = ?, "
                           "LastAttachment = ? WHERE Cid = ?";
constexpr const char* C4 = "UPDATE KrConv SET GroupId = ? WHERE Cid = ?";
// One conversation by its Cid, compared exactly.
constexpr const char* C5 = "DELETE FROM KrConv WHERE Cid = ?";
// Every conversation row when bound to "%" (resetDb only).
constexpr const char* C5All = "DELETE FROM KrConv WHERE Cid LIKE ?";
constexpr const char* C6 = "SELECT Participants, UpdateTimeSecs, UnreadCount, LastMessage, LastSubject, LastAttachment, "
                           "GroupId FROM KrConv WHERE Cid = ?";
constexpr const char* C7 = "SELECT Cid, Participants, UpdateTimeSecs, UnreadCount, LastMessage, LastSubject, "
                           "LastAttachment FROM KrConv WHERE GroupId = ?";
constexpr const char* C8 = "SELECT Cid, UpdateTimeSecs, UnreadCount, LastMessage, LastSubject, LastAttachment, GroupId "
                           "FROM KrConv WHERE Participants = ?";
// Completed with " ASC" or " DESC" and an optional " LIMIT n".
constexpr const char* C9 = "SELECT Cid, Participants, UpdateTimeSecs, UnreadCount, LastMessage, LastSubject, "
                           "LastAttachment, GroupId FROM KrConv WHERE UpdateTimeSecs >= ? AND UpdateTimeSecs <= ? "
                           "ORDER BY UpdateTimeSecs";

// Index of the conversation lookup by participants (C8), made like M23.
constexpr const char* C10 = "CREATE INDEX IF NOT EXISTS KrConvByParticipants ON KrConv (Participants)";

// KrAttach
constexpr const char* A1 =
    "CREATE TABLE IF NOT EXISTS KrAttach (Aid VARCHAR PRIMARY KEY, MessageId VARCHAR, ContentId VARCHAR, "
    "ContentLocation VARCHAR, ContentType VARCHAR, Path VARCHAR, Filename VARCHAR, Size INTEGER, "
    "ThumbnailContentType VARCHAR, ThumbnailPath VARCHAR, ThumbnailFilename VARCHAR, ThumbnailSize INTEGER, "
    "Uid VARCHAR, DownloadUrl VARCHAR)";
#define KORVEL_KRATTACH_COLUMNS                                                                                       \
    "Aid, MessageId, ContentId, ContentLocation, ContentType, Path, Filename, Size, ThumbnailContentType, "            \
    "ThumbnailPath, ThumbnailFilename, ThumbnailSize, Uid, DownloadUrl"
constexpr const char* A2 = "INSERT INTO KrAttach VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The attachments whose download the server refused for good (gone, or over the transport's cap),
// with the refusal ("404", "410", "too large"): they are not asked for again.
constexpr const char* A30 = "CREATE TABLE IF NOT EXISTS KrAttachRefused (Aid VARCHAR PRIMARY KEY, Refusal VARCHAR)";
constexpr const char* A31 =
    "INSERT OR REPLACE INTO KrAttachRefused (Aid, Refusal) SELECT Aid, ? FROM KrAttach WHERE DownloadUrl = ?";
constexpr const char* A32 = "SELECT Refusal FROM KrAttachRefused WHERE Aid = ?";
constexpr const char* A33 = "DELETE FROM KrAttachRefused";
constexpr const char* A3 =
    "UPDATE KrAttach SET Aid = ?, MessageId = ?, ContentId = ?, ContentLocation = ?, ContentType = ?, Path = ?, "
    "Filename = ?, Size = ?, ThumbnailContentType = ?, ThumbnailPath = ?, ThumbnailFilename = ?, ThumbnailSize = ?, "
    "Uid = ?, DownloadUrl = ? WHERE Aid = ?";
constexpr const char* A4 = "UPDATE KrAttach SET Uid = ? WHERE MessageId = ?";
// One attachment by its Aid, compared exactly.
constexpr const char* A5 = "DELETE FROM KrAttach WHERE Aid = ?";
// Every attachment row when bound to "%" (resetDb only).
constexpr const char* A5All = "DELETE FROM KrAttach WHERE Aid LIKE ?";
constexpr const char* A6 = "SELECT EXISTS (SELECT 1 FROM KrAttach WHERE Aid = ? LIMIT 1)";
constexpr const char* A7 = "SELECT EXISTS (SELECT 1 FROM KrAttach WHERE DownloadUrl = ? LIMIT 1)";
constexpr const char* A8 = "SELECT EXISTS (SELECT 1 FROM KrAttach WHERE MessageId = ? LIMIT 1)";
constexpr const char* A9 = "SELECT EXISTS (SELECT 1 FROM KrAttach WHERE Uid = ? LIMIT 1)";
constexpr const char* A10 = "SELECT " KORVEL_KRATTACH_COLUMNS " FROM KrAttach WHERE Aid = ?";
constexpr const char* A11 = "SELECT " KORVEL_KRATTACH_COLUMNS " FROM KrAttach";
constexpr const char* A12 = "SELECT " KORVEL_KRATTACH_COLUMNS " FROM KrAttach WHERE DownloadUrl = ?";
constexpr const char* A13 = "SELECT " KORVEL_KRATTACH_COLUMNS " FROM KrAttach WHERE MessageId = ?";
constexpr const char* A14 = "SELECT " KORVEL_KRATTACH_COLUMNS " FROM KrAttach WHERE Uid = ?";
#undef KORVEL_KRATTACH_COLUMNS
// The files of every attachment row, for the start's check of the files' encryption.
constexpr const char* A15 = "SELECT Path, Filename, ThumbnailPath, ThumbnailFilename FROM KrAttach";

// Pattern of the resetDb deletes that matches every row.
constexpr const char* AllRows = "%";

} // namespace KorvelMessaging::Db::Sql
