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
// Deletes every message row when bound to "%" (resetDb).
constexpr const char* M9 = "DELETE FROM KrMail WHERE Mid LIKE ?";

// KrConv
constexpr const char* C1 =
    "CREATE TABLE IF NOT EXISTS KrConv (Cid VARCHAR PRIMARY KEY, Participants VARCHAR, UpdateTimeSecs INTEGER, "
    "UnreadCount INTEGER, LastMessage VARCHAR, LastSubject VARCHAR, LastAttachment INTEGER, GroupId VARCHAR)";
constexpr const char* C5 = "DELETE FROM KrConv WHERE Cid LIKE ?";

// KrAttach
constexpr const char* A1 =
    "CREATE TABLE IF NOT EXISTS KrAttach (Aid VARCHAR PRIMARY KEY, MessageId VARCHAR, ContentId VARCHAR, "
    "ContentLocation VARCHAR, ContentType VARCHAR, Path VARCHAR, Filename VARCHAR, Size INTEGER, "
    "ThumbnailContentType VARCHAR, ThumbnailPath VARCHAR, ThumbnailFilename VARCHAR, ThumbnailSize INTEGER, "
    "Uid VARCHAR, DownloadUrl VARCHAR)";
constexpr const char* A5 = "DELETE FROM KrAttach WHERE Aid LIKE ?";
// The file columns of every attachment row (the files the store keeps for them).
constexpr const char* A11Files = "SELECT Path, Filename, ThumbnailPath, ThumbnailFilename FROM KrAttach";

// Pattern of the single-id deletes that matches every row.
constexpr const char* AllRows = "%";

} // namespace KorvelMessaging::Db::Sql
