/*
 * Connects a KrVvmHandler to the voicemail client library, for a real account or a simulated
 * mailbox. The exported maker at the end fills in a VoicemailLibrary, creates its client,
 * registers it as listener and hands it to the caller. Requests travel from the handler as work
 * given to run, which waits on the client's futures and queues the answer back to the handler.
 * Events travel the other way: values are copied out of the arguments on the library's thread,
 * then posted to the handler. Owner, type and host must be set before the listeners are
 * registered, because events and the destructor read them.
 */
#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm_libraries/FailureCause.h"

#include "outside/KorvelCommon/Ct/CTCoreAccount.h"
#include "voicemail/api/IKrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"

#include <QDateTime>
#include <QFileInfo>

#include <atomic>
#include <exception>
#include <memory>
#include <type_traits>

namespace Ulm {
namespace Communications {

namespace Vvm = KorvelVisualVoicemail;

namespace {

// The simulated client answers every operation at once and successfully.
const char* const SimulatedAnswers = "SI;S;0,IP;S;0,RS;S;0,BS;S;0,VC;S;0,VU;S;0,DM;S;0,MS;S;0,GA;S;0,GT;S;0,DG;S;0,"
                                     "VM;S;0,AT;S;0,UC;S;0,VG;S;0,AC;S;0";

// Gives UTF-8, the encoding QString::fromStdString reads back in summaryOf, so an id shown to the
// handler returns to the client unchanged when that voicemail is deleted or marked.
std::string text(const QString& value)
{
    return value.toStdString();
}

// Copies every value into Qt types, so a summary can cross threads in a queued call without
// holding on to the client's record.
VoicemailSummary summaryOf(const Vvm::Data::KrVoicemail& voicemail)
{
    VoicemailSummary summary;
    summary.id = QString::fromStdString(voicemail.getId());
    summary.number = QString::fromStdString(voicemail.getFromEndpoint());
    summary.time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(voicemail.getInitialTimeSecs()));
    summary.seconds = voicemail.getDurationSecs();
    summary.unseen = voicemail.isUnseenFlag();
    summary.transcript = QString::fromStdString(voicemail.getTranscriptionText());
    summary.attachmentId = QString::fromStdString(voicemail.getAttachmentId());
    return summary;
}

// The client and the listeners the library calls on its own threads; every event is handed to
// the handler's thread before it touches anything.
struct VoicemailLibrary final : KrVvmHandler::Library,
                                Vvm::Events::IVoicemailManagement,
                                Vvm::Events::IProvisioning,
                                Vvm::Events::IVoicemailServerConnection {
    // The context object of every queued call: the posted work runs on this object's thread, and
    // Qt drops it if the object is destroyed first.
    KrVvmHandler* owner = nullptr;
    // Creates the client and also deletes it. As a member it is still alive while the destructor
    // body runs, which needs it for the deletion.
    Vvm::KrVisualVoicemailClientFactory factory;
    Vvm::Enums::ClientType type = Vvm::Enums::ClientType::Test;
    // Null only while the maker runs or when it gives up; a library handed out has a client, so
    // the request methods do not test it. The work given to run copies this pointer without owning
    // it, so the client has to outlive that work.
    Vvm::IKrVisualVoicemailClient* client = nullptr;
    // The account's server, as the notices name it.
    QString host;
    // The simulated mailbox's folder: what the user changes there is kept in its database.
    QString simulatedMailbox;
    // Lists are taken on two threads and can end out of order: each is numbered as it reads the
    // store, and one read before the last list the handler got is dropped (a voicemail deleted
    // since would come back, one arrived since would go).
    std::shared_ptr<std::atomic<quint64>> listsTaken = std::make_shared<std::atomic<quint64>>(0);
    // Number of the last list handed over, 0 before the first. It is read and written only in
    // calls queued to the handler, so unlike the counter it need not be atomic.
    quint64 listShown = 0;

    // Static, so that work running elsewhere can call it without this object. An empty mailbox, as
    // with a real account, makes it do nothing. The flag tells a deletion (true) from a seen mark
    // (false); a failure is logged and changes nothing else.
    static void keepInMailbox(const QString& mailbox, const QString& id, bool deleted)
    {
        QString why;
        if (!mailbox.isEmpty() && !LibrarySetup::keepSimulatedVoicemailChange(mailbox, id, deleted, &why))
            qCWarning(appUi).noquote() << "voicemail library: the simulated mailbox did not keep" << id << why;
    }

    ~VoicemailLibrary() override
    {
        // Creation threw or gave no client, so there is nothing to unregister or delete.
        if (!client)
            return;
        // Unregistering and deleting have a try block each: an exception from the first must not
        // keep the client from being deleted, and none may leave a destructor, which would end the
        // program.
        try {
            // A client that never opened its store refuses these too.
            client->unregisterProvisioningEvents(this);
            client->unregisterVoicemailManagementEvents(this);
            client->unregisterVoicemailServerConnectionEvents(this);
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "voicemail library:" << e.what();
        }
        // The factory is given the same type the client was created with; the maker sets it before
        // the creation and nothing changes it later.
        try {
            factory.deleteKrVisualVoicemailClient(type, client);
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "voicemail library:" << e.what();
        }
    }

    // Returns at once, so a library thread is not held up by the handler. The work runs after the
    // callback has returned and must therefore capture copies, not the event arguments or
    // references to them.
    template <class Work>
    void post(Work work)
    {
        QMetaObject::invokeMethod(owner, work, Qt::QueuedConnection);
    }

    void handleVoicemailMessageEvent(const void*, Vvm::Events::VoicemailManagementMessageEventArgs& args) override
    {
        const QString id = QString::fromStdString(args.getVoicemail().getId());
        const bool deleted = args.getType() == Vvm::Enums::VoicemailMessageManagementType::Delete;
        KrVvmHandler* handler = owner;
        // A deletion is passed on by id alone; any other kind of change makes the handler read the
        // whole list again.
        post([handler, id, deleted] {
            if (deleted)
                emit handler->voicemailRemoved(id);
            else
                reloadSoon(handler);
        });
    }
    void handleVoicemailGreetingEvent(const void*, Vvm::Events::VoicemailManagementGreetingEventArgs& args) override
    {
        // The number stands for the library's enum value; uploadGreeting casts such a number back
        // to the same enum.
        const int type = static_cast<int>(args.getGreeting().getType());
        const bool active = args.getGreeting().getActiveFlag();
        const bool deleted = args.getType() == Vvm::Enums::VoicemailMessageManagementType::Delete;
        KrVvmHandler* handler = owner;
        // Deletion is tested first, so a deleted greeting that still carries its active flag is
        // reported as deleted. One that is neither deleted nor active is not reported.
        post([handler, type, active, deleted] {
            if (deleted)
                emit handler->greetingDeleted(type);
            else if (active)
                emit handler->greetingActivated(type);
        });
    }
    void handleVoicemailAttachmentEvent(const void*, Vvm::Events::VoicemailManagementAttachmentEventArgs&) override
    {
        // A voicemail's audio arrived after its record.
        KrVvmHandler* handler = owner;
        post([handler] { reloadSoon(handler); });
    }
    void handleProvisioningEvent(const void*, Vvm::Events::ProvisioningEventArgs& args) override
    {
        const Vvm::Enums::ProvisioningState state = args.getProvisioningState();
        KrVvmHandler* handler = owner;
        post([handler, state] {
            // The handler may have lost its library between the event and this call; the notice is
            // then dropped.
            if (!of(handler))
                return;
            if (state != Vvm::Enums::ProvisioningState::Provisioned) {
                emit handler->libraryFailed(
                    QStringLiteral("Voicemail account not provisioned (state %1)").arg(static_cast<int>(state)));
                return;
            }
            qCInfo(appUi).noquote() << "voicemail library: provisioned";
            handler->reloadVoicemails();
            handler->synchronizeVoicemailItems();
        });
    }
    void handleVoicemailServerConnectionEvent(const void*, Vvm::Events::VoicemailServerConnectionEventArgs& args) override
    {
        const auto type = args.getVoicemailServerConnectionEventType();
        // Runs on the library's thread and reads host without a lock, which works because host is
        // written before the listeners are registered and not afterwards. When no cause is found,
        // the library's own error text is used.
        QString error = failureCause(args.getErrorText(), args.getErrorDescription(), host);
        if (error.isEmpty())
            error = QString::fromStdString(args.getErrorText());
        KrVvmHandler* handler = owner;
        post([handler, type, error] {
            if (!of(handler))
                return;
            // Only a failure and the end of a synchronisation matter here; other connection events
            // pass without effect.
            if (type == Vvm::Enums::VoicemailServerConnectionEventType::Error) {
                serverFailed(handler, QStringLiteral("Voicemail server: ") + error);
            } else if (type == Vvm::Enums::VoicemailServerConnectionEventType::SyncEnd) {
                serverReached(handler);
                reloadSoon(handler);
            }
        });
    }

    // ---- What the handler asks ----
    void submitStatus(const std::string& status) override
    {
        KrVvmHandler* handler = owner;
        // The local copy lets the lambda capture the pointer itself. Naming the member inside the
        // lambda would capture this instead and tie the work to the library object.
        Vvm::IKrVisualVoicemailClient* client = this->client;
        run(handler, [handler, client, status] {
            if (!client->submitSetIncomingMessageAsync(status).get().isConsumed())
                QMetaObject::invokeMethod(
                    handler,
                    [handler] { emit handler->libraryFailed(QStringLiteral("Voicemail account settings refused")); },
                    Qt::QueuedConnection);
        });
    }

    void synchronize(bool greetingsOnly) override
    {
        Vvm::IKrVisualVoicemailClient* client = this->client;
        const Vvm::Enums::SynchType what = greetingsOnly ? Vvm::Enums::SynchType::Greetings : Vvm::Enums::SynchType::All;
        // Waits for the client's answer but ignores its value; the outcome of the synchronisation
        // arrives through handleVoicemailServerConnectionEvent.
        run(owner, [client, what] { client->submitBeginVoicemailServerSynchronizationAsync(what).get(); });
    }

    void reloadVoicemails() override
    {
        KrVvmHandler* handler = owner;
        Vvm::IKrVisualVoicemailClient* client = this->client;
        // Sharing the counter keeps it alive should the library be destroyed while the work runs,
        // and its address later tells which library the list came from.
        const std::shared_ptr<std::atomic<quint64>> taken = listsTaken;
        run(handler, [handler, client, taken] {
            // The number is taken before the store is read, not after, so a higher number means a
            // later start and a list at least as recent.
            const quint64 number = ++*taken;
            // Everything up to a day ahead (a server's clock may run early).
            const auto until = static_cast<std::uint64_t>(QDateTime::currentSecsSinceEpoch() + 86400);
            const std::vector<Vvm::Data::KrVoicemail> voicemails =
                client->getVoicemailMessagesAsync(0, until, Vvm::Enums::TimestampType::Initial,
                                                  Vvm::Enums::OrderByType::Descending)
                    .get();
            // The conversion is done here, so the handler's thread receives a finished list.
            QList<VoicemailSummary> summaries;
            for (const Vvm::Data::KrVoicemail& voicemail : voicemails)
                summaries << summaryOf(voicemail);
            QMetaObject::invokeMethod(
                handler,
                [handler, summaries, number, taken] {
                    // The handler may have no library by now, or a new one. Numbers are compared
                    // only if the counter is the same object, since another library counts from 0
                    // again.
                    auto* library = static_cast<VoicemailLibrary*>(of(handler));
                    if (library && library->listsTaken == taken) {
                        // If lists 1 and 2 are read and 2 arrives first, listShown becomes 2; list
                        // 1 then fails the test (1 < 2) and is dropped, while a later list 3
                        // passes.
                        if (number < library->listShown)
                            return;
                        library->listShown = number;
                    }
                    loaded(handler, summaries);
                },
                Qt::QueuedConnection);
        });
    }

    // Unlike the other requests this one blocks its caller until the client has answered. An empty
    // result means that no audio could be had.
    QByteArray audio(const QString& attachmentId) override
    {
        try {
            const auto bytes = client->getAttachmentContentAsync(text(attachmentId)).get();
            // This constructor copies the bytes, so the result does not depend on the client's
            // buffer, which goes at the end of the block.
            return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        } catch (const std::exception& e) {
            // The voicemail stays listed; its audio may come with a later synchronisation.
            qCWarning(appUi).noquote() << "voicemail library: no audio for" << attachmentId << e.what();
            return QByteArray();
        }
    }

    void deleteVoicemail(const QString& id) override
    {
        KrVvmHandler* handler = owner;
        Vvm::IKrVisualVoicemailClient* client = this->client;
        const QString mailbox = simulatedMailbox;
        run(handler, [handler, client, id, mailbox] {
            bool deleted = false;
            // Set when the exception's text contains the library's wording for an unknown message,
            // so the handler can tell three outcomes apart: deleted, already gone, or failed with
            // both flags false. A change of that wording would turn "gone" into "failed".
            bool gone = false;
            try {
                deleted = client->deleteVoicemailMessageAsync(text(id)).get();
            } catch (const std::exception& e) {
                // The store no longer holds it: a synchronisation found it gone from the server.
                gone = std::string(e.what()).find("message not found") != std::string::npos;
                qCWarning(appUi).noquote() << "voicemail library: delete" << id << "failed:" << e.what();
            }
            if (deleted)
                keepInMailbox(mailbox, id, true);
            // Reached after an exception too, so the handler gets an answer for each outcome.
            QMetaObject::invokeMethod(
                handler, [handler, id, deleted, gone] { deleteAnswered(handler, id, deleted, gone); },
                Qt::QueuedConnection);
        });
    }

    // Waits for the server's answer: a mark the server did not take is kept and sent again once
    // a synchronisation reaches it.
    void markSeen(const QString& id) override
    {
        KrVvmHandler* handler = owner;
        Vvm::IKrVisualVoicemailClient* client = this->client;
        // The simulated client takes the mark through its submit call. Once accepted, it is
        // written to the mailbox's database, and seenMarkAnswered is not called on this path.
        if (type == Vvm::Enums::ClientType::Test) {
            const QString mailbox = simulatedMailbox;
            run(handler, [client, id, mailbox] {
                if (client->submitMarkVoicemailMessageSeenAsync(text(id)).get())
                    keepInMailbox(mailbox, id, false);
            });
            return;
        }
        run(handler, [handler, client, id] {
            // Stays false both when the server refuses the mark and when the call throws; the
            // handler sees no difference.
            bool taken = false;
            try {
                taken = client->markVoicemailMessageSeenAsync(text(id)).get();
            } catch (const std::exception& e) {
                qCWarning(appUi).noquote() << "voicemail library: mark" << id << "failed:" << e.what();
            }
            QMetaObject::invokeMethod(
                handler, [handler, id, taken] { seenMarkAnswered(handler, id, taken); }, Qt::QueuedConnection);
        });
    }

    void setGreetingActive(const QString& greetingId) override
    {
        KrVvmHandler* handler = owner;
        Vvm::IKrVisualVoicemailClient* client = this->client;
        run(handler, [handler, client, greetingId] {
            const bool done = client->setVoicemailGreetingActiveAsync(text(greetingId)).get();
            QMetaObject::invokeMethod(
                handler, [handler, done] { emit handler->greetingAnswered(done); }, Qt::QueuedConnection);
        });
    }

    // The greeting type is the number of the library's enum, as greetingActivated and
    // greetingDeleted report it. The answer comes later through greetingAnswered.
    void uploadGreeting(int greetingType, const QString& audioFile, int seconds) override
    {
        const QFileInfo file(audioFile);
        // Decided by the file name alone, ignoring case: "Hello.AMR" is sent as audio/amr, and any
        // other name, even one without a suffix, as audio/wav.
        const bool amr = file.suffix().compare(QLatin1String("amr"), Qt::CaseInsensitive) == 0;
        // Folder and name are passed separately: "/tmp/greet/hello.amr" becomes the path
        // "/tmp/greet" and the file "hello.amr". The lambda below copies the map, so it outlives
        // this call.
        const Vvm::IKrVisualVoicemailClient::GreetingMap map{
            {Vvm::Enums::GreetingKey::DataPath, text(file.absolutePath())},
            {Vvm::Enums::GreetingKey::DataFile, text(file.fileName())},
            {Vvm::Enums::GreetingKey::ContentType, amr ? "audio/amr" : "audio/wav"},
            {Vvm::Enums::GreetingKey::ContentDuration, std::to_string(seconds)}};
        const auto type = static_cast<Vvm::Enums::GreetingType>(greetingType);
        KrVvmHandler* handler = owner;
        Vvm::IKrVisualVoicemailClient* client = this->client;
        run(handler, [handler, client, type, map] {
            const bool done = client->setVoicemailNewGreetingActiveAsync(type, map, true).get();
            QMetaObject::invokeMethod(
                handler, [handler, done] { emit handler->greetingAnswered(done); }, Qt::QueuedConnection);
        });
    }
};

} // namespace

} // namespace Communications
} // namespace Ulm

// Makes the voicemail library's client for a handler: null when the library made none (with the
// library's reason where it threw).
extern "C" __attribute__((visibility("default"))) Ulm::Communications::KrVvmHandler::Library*
ulmMakeVoicemailLibrary(Ulm::Communications::KrVvmHandler* owner, const Ulm::Communications::LibrarySetup& setup,
                        QString* why)
{
    using namespace Ulm::Communications;
    // Held by a unique_ptr so that every early return below runs the destructor, which also gives
    // back a client already created.
    auto library = std::make_unique<VoicemailLibrary>();
    library->owner = owner;
    library->type = setup.simulated ? Vvm::Enums::ClientType::Test : Vvm::Enums::ClientType::Real;
    library->host = setup.voicemailHost;
    // Left empty for a real account, which is what switches keepInMailbox off.
    if (setup.simulated)
        library->simulatedMailbox = setup.voicemailFolder;
    Vvm::KrVisualVoicemailClientFactory::ConfigMap config;
    config[Vvm::Enums::ConfigKey::AttachmentDirectory] = text(setup.voicemailFolder);
    config[Vvm::Enums::ConfigKey::DbDirectory] = text(setup.voicemailStoreFolder);
    // One setting serves two purposes: the simulated client reads its prepared answers from it,
    // the real one the path of its certificate file. The store key is set for a real account only.
    if (setup.simulated) {
        config[Vvm::Enums::ConfigKey::CertAuthLocation] = SimulatedAnswers;
    } else {
        config[Vvm::Enums::ConfigKey::CertAuthLocation] = text(setup.voicemailCaFile);
        config[Vvm::Enums::ConfigKey::CryptoKey] = text(setup.storeKey);
        // The client asks for the server's usual transport: the account says which that is.
        KorvelCommon::Ct::CTCoreAccount::setImplicitTls(text(setup.voicemailHost), setup.voicemailPort,
                                                        setup.voicemailImplicitTls);
    }
    // Whatever the library throws, at its creation or as the listeners register, ends here: the
    // handler goes without a client and says why.
    try {
        library->client = library->factory.createKrVisualVoicemailClient(library->type, config);
        // No exception means no reason to give, so the caller's text is left untouched.
        if (!library->client)
            return nullptr;
        // Tested before the listeners are registered, so a client with an unreadable store never
        // sends the handler an event.
        if (library->client->getClientState() == Vvm::Enums::ClientState::DbEncryptionError) {
            // The store stays as it is: the client that cannot open it is handed back at once.
            if (why)
                *why = QLatin1String(LibraryModule::StoreKeyRefused);
            return nullptr;
        }
        // Events may arrive on other threads from this call on, so all fields must be complete by
        // now. The client gets a plain pointer, which the destructor withdraws.
        library->client->registerProvisioningEvents(library.get());
        library->client->registerVoicemailManagementEvents(library.get());
        library->client->registerVoicemailServerConnectionEvents(library.get());
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromStdString(e.what());
        return nullptr;
    } catch (...) {
        // Something other than a std::exception carries no text to pass on, hence the fixed one.
        // No exception may cross the C entry point.
        if (why)
            *why = QStringLiteral("the voicemail library failed to start");
        return nullptr;
    }
    // Ownership passes to the caller, who can delete it through the base pointer because the
    // destructor is virtual.
    return library.release();
}

// The engine looks the entry point up by name and calls it through this type.
static_assert(std::is_same_v<decltype(&ulmMakeVoicemailLibrary), Ulm::Communications::LibraryModule::MakeVoicemail>);
