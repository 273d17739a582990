#include "outside/ulm/Communications/KrVvmHandler.h"

#include "outside/ulm/Communications/AmrAudio.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/LoggingCategories.h"

#include "voicemail/api/IKrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

#include <exception>

namespace Ulm {
namespace Communications {

namespace Vvm = KorvelVisualVoicemail;

namespace {

// The simulated client answers every operation at once and successfully.
const char* const SimulatedAnswers = "SI;S;0,IP;S;0,RS;S;0,BS;S;0,VC;S;0,VU;S;0,DM;S;0,MS;S;0,GA;S;0,GT;S;0,DG;S;0,"
                                     "VM;S;0,AT;S;0,UC;S;0,VG;S;0,AC;S;0";
// The carrier's notification that the simulated mailbox is provisioned.
const char* const SimulatedStatus = "//KRWVVM:STATUSProvisioned";

std::string text(const QString& value)
{
    return value.toStdString();
}

// A field of the carrier's status text: its separators cannot be part of a value.
bool statusField(const QString& value)
{
    return !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('='));
}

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

// The library makes one client of each type per process: one handler at a time holds it.
const QObject* libraryHolder = nullptr;

} // namespace

// The client and the listeners the library calls on its own threads; every event is handed to
// the handler's thread before it touches anything.
struct KrVvmHandler::Library : Vvm::Events::IVoicemailManagement,
                               Vvm::Events::IProvisioning,
                               Vvm::Events::IVoicemailServerConnection {
    KrVvmHandler* owner = nullptr;
    Vvm::KrVisualVoicemailClientFactory factory;
    Vvm::Enums::ClientType type = Vvm::Enums::ClientType::Test;
    Vvm::IKrVisualVoicemailClient* client = nullptr;
    bool simulated = true;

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
        post([handler, id, deleted] {
            if (deleted)
                emit handler->voicemailRemoved(id);
            else
                handler->reloadSoon();
        });
    }
    void handleVoicemailGreetingEvent(const void*, Vvm::Events::VoicemailManagementGreetingEventArgs& args) override
    {
        const int type = static_cast<int>(args.getGreeting().getType());
        const bool active = args.getGreeting().getActiveFlag();
        const bool deleted = args.getType() == Vvm::Enums::VoicemailMessageManagementType::Delete;
        KrVvmHandler* handler = owner;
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
        post([handler] { handler->reloadSoon(); });
    }
    void handleProvisioningEvent(const void*, Vvm::Events::ProvisioningEventArgs& args) override
    {
        const Vvm::Enums::ProvisioningState state = args.getProvisioningState();
        KrVvmHandler* handler = owner;
        post([handler, state] {
            if (handler->m_Library)
                handler->m_Library->provisioned(state);
        });
    }
    void handleVoicemailServerConnectionEvent(const void*, Vvm::Events::VoicemailServerConnectionEventArgs& args) override
    {
        const auto type = args.getVoicemailServerConnectionEventType();
        const QString error = QString::fromStdString(args.getErrorText());
        KrVvmHandler* handler = owner;
        post([handler, type, error] {
            if (type == Vvm::Enums::VoicemailServerConnectionEventType::Error)
                emit handler->libraryFailed(QStringLiteral("Voicemail server: ") + error);
            else if (type == Vvm::Enums::VoicemailServerConnectionEventType::SyncEnd)
                handler->reloadSoon();
        });
    }

    void provisioned(Vvm::Enums::ProvisioningState state)
    {
        if (state != Vvm::Enums::ProvisioningState::Provisioned) {
            emit owner->libraryFailed(
                QStringLiteral("Voicemail account not provisioned (state %1)").arg(static_cast<int>(state)));
            return;
        }
        qCInfo(appUi).noquote() << "voicemail library: provisioned";
        owner->reloadVoicemails();
        owner->synchronizeVoicemailItems();
    }
};

KrVvmHandler::KrVvmHandler(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<VoicemailSummary>();
    qRegisterMetaType<QList<VoicemailSummary>>();
}

KrVvmHandler::~KrVvmHandler()
{
    stopLibrary();
}

bool KrVvmHandler::usesLibrary() const
{
    return m_Library && m_Library->client;
}

void KrVvmHandler::run(std::function<void()> work)
{
    m_Tasks.run(std::move(work));
}

bool KrVvmHandler::startLibrary(const LibrarySetup& setup)
{
    stopLibrary();
    if (libraryHolder) {
        emit libraryFailed(QStringLiteral("Voicemail unavailable: the library is in use by another session"));
        return false;
    }
    auto library = std::make_unique<Library>();
    library->owner = this;
    library->simulated = setup.simulated;
    library->type = setup.simulated ? Vvm::Enums::ClientType::Test : Vvm::Enums::ClientType::Real;
    Vvm::KrVisualVoicemailClientFactory::ConfigMap config;
    config[Vvm::Enums::ConfigKey::AttachmentDirectory] = text(setup.voicemailFolder);
    config[Vvm::Enums::ConfigKey::DbDirectory] = text(setup.voicemailStoreFolder);
    if (setup.simulated) {
        config[Vvm::Enums::ConfigKey::CertAuthLocation] = SimulatedAnswers;
    } else {
        config[Vvm::Enums::ConfigKey::CertAuthLocation] = text(setup.caFile);
        config[Vvm::Enums::ConfigKey::CryptoKey] = text(setup.storeKey);
    }
    try {
        library->client = library->factory.createKrVisualVoicemailClient(library->type, config);
    } catch (const std::exception& e) {
        const QString why = QString::fromStdString(e.what());
        qCWarning(appUi).noquote() << "voicemail library: no client:" << why;
        emit libraryFailed(QStringLiteral("Voicemail unavailable: ") + why);
        return false;
    }
    if (!library->client)
        return false;
    library->client->registerProvisioningEvents(library.get());
    library->client->registerVoicemailManagementEvents(library.get());
    library->client->registerVoicemailServerConnectionEvents(library.get());
    m_Library = std::move(library);
    libraryHolder = this;

    std::string status = SimulatedStatus;
    if (!setup.simulated) {
        if (!statusField(setup.voicemailUser) || !statusField(setup.voicemailPassword)
            || !statusField(setup.voicemailHost)) {
            emit libraryFailed(QStringLiteral("Voicemail account: host, user and password may not hold ';' or '='"));
            reloadVoicemails();
            return true;
        }
        status = "//KRWVVM:STATUS:st=R;rc=0;dev_t=6;srv=" + text(setup.voicemailHost)
            + ";ipt=" + std::to_string(setup.voicemailPort) + ";u=" + text(setup.voicemailUser)
            + ";pw=" + text(setup.voicemailPassword) + ";smtp_u=" + text(setup.voicemailUser)
            + ";smtp_pw=" + text(setup.voicemailPassword) + ";g_len=90;vs_len=8";
        // What the store holds shows before the server answers.
        reloadVoicemails();
    }
    Vvm::IKrVisualVoicemailClient* client = m_Library->client;
    run([this, client, status] {
        if (!client->submitSetIncomingMessageAsync(status).get().isConsumed())
            QMetaObject::invokeMethod(
                this, [this] { emit libraryFailed(QStringLiteral("Voicemail account settings refused")); },
                Qt::QueuedConnection);
    });
    return true;
}

void KrVvmHandler::stopLibrary()
{
    if (!m_Library)
        return;
    m_Tasks.waitForDone();
    if (Vvm::IKrVisualVoicemailClient* client = m_Library->client) {
        client->unregisterProvisioningEvents(m_Library.get());
        client->unregisterVoicemailManagementEvents(m_Library.get());
        client->unregisterVoicemailServerConnectionEvents(m_Library.get());
        try {
            m_Library->factory.deleteKrVisualVoicemailClient(m_Library->type, client);
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "voicemail library:" << e.what();
        }
    }
    m_Library.reset();
    libraryHolder = nullptr;
}

void KrVvmHandler::synchronizeVoicemailItems()
{
    ++m_VoicemailSyncs;
    emit synchronizeRequested(QStringLiteral("voicemails"));
    if (!usesLibrary())
        return;
    Vvm::IKrVisualVoicemailClient* client = m_Library->client;
    run([client] { client->submitBeginVoicemailServerSynchronizationAsync(Vvm::Enums::SynchType::All).get(); });
}

void KrVvmHandler::synchronizeGreetingsItems()
{
    ++m_GreetingSyncs;
    emit synchronizeRequested(QStringLiteral("greetings"));
    if (!usesLibrary())
        return;
    Vvm::IKrVisualVoicemailClient* client = m_Library->client;
    run([client] { client->submitBeginVoicemailServerSynchronizationAsync(Vvm::Enums::SynchType::Greetings).get(); });
}

void KrVvmHandler::reloadSoon()
{
    // A burst of events (a synchronisation's) reloads once.
    m_Tasks.coalesce(this, [this] { reloadVoicemails(); });
}

void KrVvmHandler::reloadVoicemails()
{
    if (!usesLibrary())
        return;
    Vvm::IKrVisualVoicemailClient* client = m_Library->client;
    run([this, client] {
        // Everything up to a day ahead (a server's clock may run early).
        const auto until = static_cast<std::uint64_t>(QDateTime::currentSecsSinceEpoch() + 86400);
        const std::vector<Vvm::Data::KrVoicemail> voicemails =
            client->getVoicemailMessagesAsync(0, until, Vvm::Enums::TimestampType::Initial,
                                              Vvm::Enums::OrderByType::Descending)
                .get();
        QList<VoicemailSummary> summaries;
        for (const Vvm::Data::KrVoicemail& voicemail : voicemails)
            summaries << summaryOf(voicemail);
        QMetaObject::invokeMethod(
            this, [this, summaries] { emit voicemailsLoaded(summaries); }, Qt::QueuedConnection);
    });
}

QByteArray KrVvmHandler::voicemailAudio(const QString& attachmentId)
{
    if (!usesLibrary() || attachmentId.isEmpty())
        return QByteArray();
    try {
        const auto bytes = m_Library->client->getAttachmentContentAsync(text(attachmentId)).get();
        const QByteArray audio(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        return AmrAudio::isAmr(audio) ? AmrAudio::toWav(audio) : audio;
    } catch (const std::exception& e) {
        // The voicemail stays listed; its audio may come with a later synchronisation.
        qCWarning(appUi).noquote() << "voicemail library: no audio for" << attachmentId << e.what();
        return QByteArray();
    }
}

void KrVvmHandler::deleteVoicemail(const QString& id)
{
    if (!usesLibrary()) {
        emit voicemailDeleteAnswered(id, false);
        return;
    }
    Vvm::IKrVisualVoicemailClient* client = m_Library->client;
    run([this, client, id] {
        bool deleted = false;
        try {
            deleted = client->deleteVoicemailMessageAsync(text(id)).get();
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "voicemail library: delete" << id << "failed:" << e.what();
        }
        QMetaObject::invokeMethod(
            this, [this, id, deleted] { emit voicemailDeleteAnswered(id, deleted); }, Qt::QueuedConnection);
    });
}

void KrVvmHandler::markVoicemailSeen(const QString& id)
{
    if (!usesLibrary())
        return;
    Vvm::IKrVisualVoicemailClient* client = m_Library->client;
    run([client, id] { client->submitMarkVoicemailMessageSeenAsync(text(id)).get(); });
}

void KrVvmHandler::setGreetingActive(const QString& greetingId)
{
    if (!usesLibrary())
        return;
    Vvm::IKrVisualVoicemailClient* client = m_Library->client;
    run([this, client, greetingId] {
        const bool done = client->setVoicemailGreetingActiveAsync(text(greetingId)).get();
        QMetaObject::invokeMethod(this, [this, done] { emit greetingAnswered(done); }, Qt::QueuedConnection);
    });
}

void KrVvmHandler::uploadGreeting(int greetingType, const QString& audioFile, int seconds)
{
    if (!usesLibrary())
        return;
    const QFileInfo file(audioFile);
    const bool amr = file.suffix().compare(QLatin1String("amr"), Qt::CaseInsensitive) == 0;
    const Vvm::IKrVisualVoicemailClient::GreetingMap map{
        {Vvm::Enums::GreetingKey::DataPath, text(file.absolutePath())},
        {Vvm::Enums::GreetingKey::DataFile, text(file.fileName())},
        {Vvm::Enums::GreetingKey::ContentType, amr ? "audio/amr" : "audio/wav"},
        {Vvm::Enums::GreetingKey::ContentDuration, std::to_string(seconds)}};
    const auto type = static_cast<Vvm::Enums::GreetingType>(greetingType);
    Vvm::IKrVisualVoicemailClient* client = m_Library->client;
    run([this, client, type, map] {
        const bool done = client->setVoicemailNewGreetingActiveAsync(type, map, true).get();
        QMetaObject::invokeMethod(this, [this, done] { emit greetingAnswered(done); }, Qt::QueuedConnection);
    });
}

} // namespace Communications
} // namespace Ulm
