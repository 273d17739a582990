#pragma once

#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ulm {
namespace Communications {

struct LibrarySetup;

// The session's client of the messaging library, made by the library module. Every call comes
// from the handler's thread while the handler holds it; deleting it unregisters the listeners and
// hands the client back to the library's factory (the handler's own work is done by then).
struct KrMessageHandler::Library {
    virtual ~Library() = default;
    // Provisions the own number and connects once provisioned; the conversations follow.
    virtual void provision() = 0;
    // Every conversation, newest first, to chatsLoaded; `own` is the own number's digits.
    virtual void reloadChats(const QString& own) = 0;
    // The sent message's id, or empty when the client refused it.
    virtual QString send(const QString& text, const QStringList& recipients) = 0;
    // Sends one file (its content type given) to the numbers: the ids of the messages that carry
    // it, empty when the client refused it.
    virtual QStringList sendFile(const QString& path, const QString& contentType, const QStringList& recipients) = 0;
    virtual void sendTyping(const QString& conversationId, bool typing) = 0;
    virtual void deleteConversation(const QString& conversationId) = 0;
    // Deletes one message from the store (and the server, as the library does).
    virtual void deleteMessage(const QString& messageId) = 0;
    virtual void markAllRead(const QString& conversationId) = 0;
    virtual void markRead(const QString& messageId) = 0;
    // The conversation's stored messages, oldest first, handed to done on the handler's thread.
    virtual void loadMessages(const QString& conversationId,
                              std::function<void(const QList<StoredChatMessage>&)> done) = 0;
    // Searches the stored messages: those whose text holds the needle (any letter case), and the
    // latest message of each conversation whose one other party has a number of numberKeys (its
    // digits without a leading country code 1); at most maxResults, newest first, handed to done
    // on the handler's thread. `own` is the own number's digits.
    virtual void searchMessages(const QString& needle, const QSet<QString>& numberKeys, const QString& own,
                                int maxResults, std::function<void(const QList<FoundChatMessage>&)> done) = 0;
    // The record and the plain content of an attachment; empty ones when the client has none.
    virtual KorvelMessaging::Data::KrAttachment attachment(const QString& id) = 0;
    virtual QByteArray attachmentContent(const QString& id) = 0;

protected:
    // What the module's client reaches of its handler.
    static void run(KrMessageHandler* handler, std::function<void()> work) { handler->run(std::move(work)); }
    static void reloadSoon(KrMessageHandler* handler) { handler->reloadSoon(); }
    static Library* of(KrMessageHandler* handler) { return handler->m_Library.get(); }
};

// The session's client of the voicemail library, made by the library module; as above.
struct KrVvmHandler::Library {
    virtual ~Library() = default;
    // Hands the carrier's status text (the account) to the client; a refusal raises libraryFailed.
    virtual void submitStatus(const std::string& status) = 0;
    virtual void synchronize(bool greetingsOnly) = 0;
    // Every voicemail, newest first, to voicemailsLoaded.
    virtual void reloadVoicemails() = 0;
    // A voicemail's audio as the store holds it; empty when the client has none.
    virtual QByteArray audio(const QString& attachmentId) = 0;
    virtual void deleteVoicemail(const QString& id) = 0;
    virtual void markSeen(const QString& id) = 0;
    virtual void setGreetingActive(const QString& greetingId) = 0;
    virtual void uploadGreeting(int greetingType, const QString& audioFile, int seconds) = 0;

protected:
    static void run(KrVvmHandler* handler, std::function<void()> work) { handler->run(std::move(work)); }
    static void reloadSoon(KrVvmHandler* handler) { handler->reloadSoon(); }
    static void serverFailed(KrVvmHandler* handler, const QString& notice) { handler->serverFailed(notice); }
    static void serverReached(KrVvmHandler* handler) { handler->serverReached(); }
    static void seenMarkAnswered(KrVvmHandler* handler, const QString& id, bool taken)
    {
        handler->seenMarkAnswered(id, taken);
    }
    // gone: the store holds no such voicemail (deleted meanwhile, on the server or here).
    static void deleteAnswered(KrVvmHandler* handler, const QString& id, bool taken, bool gone)
    {
        handler->deleteAnswered(id, taken, gone);
    }
    static void loaded(KrVvmHandler* handler, QList<VoicemailSummary> voicemails)
    {
        handler->takeLoaded(std::move(voicemails));
    }
    static Library* of(KrVvmHandler* handler) { return handler->m_Library.get(); }
};

// The part of the engine that runs on the two libraries is a module of its own beside libulm.so
// (libulm_libraries.so), loaded at the first start of a library client: a program that never
// starts one, and every program up to its sign-in, runs without the libraries and all they link.
namespace LibraryModule {

// The file name of the module, beside the engine's own library.
constexpr const char* FileName = "libulm_libraries.so";
// The reason a client is not made when its library cannot open the store that exists with the
// configured key (the store is left as it is).
constexpr const char* StoreKeyRefused = "the store key does not open the existing store";

// Whether the module has been loaded (or failed to load) in this process.
bool isLoaded();
// Messaging clients being made in this process. A voicemail client waits for them before it
// opens its own store: the Messages list is what the opening window waits for, and the two stores
// opened at once (a key derivation each) held its client back.
void messagingMakingBegins();
void messagingMakingEnds();
bool messagingBeingMade();
// Loads the module on a thread of its own (the first call starts it) and then runs `then` on the
// caller's thread, from its event loop, unless `context` is gone by then. Loading the module and
// the libraries it links takes a while: a session starts its library clients this way, so that
// its windows are not kept waiting. A client made before (makeMessaging, makeVoicemail) waits for
// the load to end.
void whenLoaded(QObject* context, std::function<void()> then);
// Waits at most that long for the clients that wait for the module to be made: once the module
// is in and the event loop of whenLoaded's first caller has first waited (the session's windows
// are made and drawn first; their stores' key derivations and checks would take time from them).
// Whether they may be made by then. A client needed at once does not wait for it.
bool waitToMakeClients(int milliseconds);

// A client of each library through the module, or null with the reason (the module cannot be
// loaded, or the library refused: its exception's text). A null client with an empty reason: the
// library's factory made none.
std::unique_ptr<KrMessageHandler::Library> makeMessaging(KrMessageHandler* owner, const LibrarySetup& setup,
                                                         QString* why);
std::unique_ptr<KrVvmHandler::Library> makeVoicemail(KrVvmHandler* owner, const LibrarySetup& setup, QString* why);

// The module's entry points (extern "C", looked up by name).
using MakeMessaging = KrMessageHandler::Library* (*)(KrMessageHandler* owner, const LibrarySetup& setup,
                                                      QString* why);
using MakeVoicemail = KrVvmHandler::Library* (*)(KrVvmHandler* owner, const LibrarySetup& setup, QString* why);

} // namespace LibraryModule

} // namespace Communications
} // namespace Ulm
