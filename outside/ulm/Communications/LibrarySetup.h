#pragma once

#include <QString>
#include <QStringList>

namespace Ulm {
namespace Communications {

// How the session's two library clients are made: the simulated clients on the shipped test
// databases (the demo), or the real clients of an account (the user's accounts file).
struct LibrarySetup {
    bool simulated = true;
    // The user's own number: messages from it count as sent.
    QString ownNumber;
    // Attachment and store folders of each library (owner-only).
    QString messagingFolder;
    QString messagingStoreFolder;
    QString voicemailFolder;
    QString voicemailStoreFolder;
    // Real clients: the CA file that server certificates must chain to and the stores' key.
    QString caFile;
    QString storeKey;
    // The CA file of each library's servers: the section's own caFile, else the account's.
    QString voicemailCaFile;
    QString messagingCaFile;
    // Real voicemail account: the IMAP server and its login.
    QString voicemailHost;
    int voicemailPort = 993;
    // TLS from the first byte (the section's tls=implicit, the default on port 993) or STARTTLS
    // (tls=starttls, the default on any other port).
    bool voicemailImplicitTls = true;
    QString voicemailUser;
    QString voicemailPassword;
    // Real messaging account: the provisioning token for the own number.
    QString messagingToken;
    bool messagingEnabled = false;
    bool voicemailEnabled = false;

    // The demo's setup: the shipped test databases laid into "demo-messaging" and
    // "demo-voicemail" of the user's data folder on first use (an existing database is kept). On
    // a fault the library concerned is not enabled and error says what failed.
    static LibrarySetup demo(const QString& dataFolder, QString* error = nullptr);
    // Lays one shipped test database ("messaging" or "voicemail") into the folder: its media
    // files are copied there and the database written with every path pointing at them. An
    // existing database is left alone. False (with the reason) when a file cannot be written.
    // With the own number given, the messaging database also gets the demo data's chats, and the
    // voicemail database holds the demo data's voicemails in place of the shipped ones.
    static bool laySample(const QString& kind, const QString& folder, QString* error = nullptr,
                          const QString& demoOwnNumber = QString());
    // The demo data's one-to-one chats (with one contact's first number each) as conversations
    // and messages of the messaging test database, the user's own number being ownNumber; the
    // demo lays them beside the shipped ones, so that its stored contacts have conversations too.
    static QString demoConversationsXml(const QString& ownNumber);
    static QString demoMessagesXml(const QString& ownNumber);
    // The demo data's voicemails as attachments and voicemails of the voicemail test database,
    // each recording written as a WAV file into the folder. False (with the reason) when a file
    // cannot be written.
    static bool demoVoicemailsXml(const QString& folder, const QString& ownNumber, QString& attachments,
                                  QString& voicemails, QString* error = nullptr);
    // The simulated mailbox in the folder keeps what its user did, as a server keeps it: the
    // voicemail of that id is marked seen, or (deleted) leaves the mailbox. The database read at
    // the next start says so. False (with the reason) when the database cannot be read or written;
    // an id the mailbox does not hold changes nothing.
    static bool keepSimulatedVoicemailChange(const QString& folder, const QString& id, bool deleted,
                                             QString* error = nullptr);

    // The simulated messaging store in the folder keeps a message the user deleted deleted: it
    // leaves the database read at the next start. False (with the reason) when the database
    // cannot be read or written; an id it does not hold changes nothing.
    static bool keepSimulatedMessageDeletion(const QString& folder, const QString& messageId,
                                             QString* error = nullptr);
    // ... and the messages the user read read: their unread flags go, and each conversation's
    // unread count follows its messages. Ids it does not hold (the timed traffic's, which arrives
    // anew at every start) change nothing.
    static bool keepSimulatedMessagesRead(const QString& folder, const QStringList& messageIds,
                                          QString* error = nullptr);
    // ... and a text message the user sent, as the store took it, in its conversation (one the
    // database does not hold yet is added with the message's people). A message it holds already
    // changes nothing.
    struct SentMessage {
        QString id;
        QString conversationId;
        QString subject;
        QString text;
        QString from;
        QStringList to;
        qint64 timeSecs = 0;
    };
    static bool keepSimulatedMessageSent(const QString& folder, const SentMessage& message, QString* error = nullptr);

    // The accounts file: "Tessel/accounts.ini" in the user's config folder.
    static QString accountsFile();
    // Reads an accounts file (see the README). False with the reason when it cannot be used: not
    // owner-only (it holds passwords), no account in it, or a section incomplete.
    static bool readAccounts(const QString& path, const QString& dataFolder, LibrarySetup& setup,
                             QString* error = nullptr);
};

} // namespace Communications
} // namespace Ulm
