#include "outside/ulm/Communications/KrVvmHandler.h"

#include "outside/ulm/Communications/AmrAudio.h"
#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/LoggingCategories.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace Ulm {
namespace Communications {

namespace {

std::string text(const QString& value)
{
    return value.toStdString();
}

// A field of the carrier's status text: its separators cannot be part of a value.
bool statusField(const QString& value)
{
    return !value.contains(QLatin1Char(';')) && !value.contains(QLatin1Char('='));
}

// The carrier's notification that the simulated mailbox is provisioned.
const char* const SimulatedStatus = "//KRWVVM:STATUSProvisioned";

// The library makes one client of each type per process: one handler at a time holds it.
const QObject* libraryHolder = nullptr;

} // namespace

KrVvmHandler::KrVvmHandler(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<VoicemailSummary>();
    qRegisterMetaType<QList<VoicemailSummary>>();
    m_Retry.setSingleShot(true);
    connect(&m_Retry, &QTimer::timeout, this, [this] {
        if (m_Library)
            m_Library->synchronize(false);
    });
}

void KrVvmHandler::serverFailed()
{
    if (!m_Library || m_Retry.isActive())
        return;
    m_RetrySeconds = m_RetrySeconds == 0 ? 5 : std::min(2 * m_RetrySeconds, 120);
    qCInfo(appUi).noquote() << "voicemail library: the server is asked again in" << m_RetrySeconds << "s";
    m_Retry.start(m_RetrySeconds * 1000);
}

void KrVvmHandler::serverReached()
{
    m_Retry.stop();
    m_RetrySeconds = 0;
    if (!m_Library)
        return;
    for (const QString& id : m_KeptSeenMarks.keys())
        m_Library->markSeen(id);
}

void KrVvmHandler::seenMarkAnswered(const QString& id, bool taken)
{
    if (taken) {
        m_KeptSeenMarks.remove(id);
        return;
    }
    if (!m_Library)
        return;
    int& tries = m_KeptSeenMarks[id];
    if (++tries > 5) {
        qCWarning(appUi).noquote() << "voicemail library: the server did not take the mark of" << id;
        m_KeptSeenMarks.remove(id);
    }
}

KrVvmHandler::~KrVvmHandler()
{
    stopLibrary();
}

bool KrVvmHandler::usesLibrary() const
{
    return m_Library != nullptr || m_Waiting != nullptr;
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
    QString why;
    std::unique_ptr<Library> library = LibraryModule::makeVoicemail(this, setup, &why);
    if (!library) {
        if (!why.isEmpty()) {
            qCWarning(appUi).noquote() << "voicemail library: no client:" << why;
            emit libraryFailed(QStringLiteral("Voicemail unavailable: ") + why);
        }
        return false;
    }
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
    m_Library->submitStatus(status);
    return true;
}

void KrVvmHandler::startLibraryWhenLoaded(const LibrarySetup& setup)
{
    if (LibraryModule::isLoaded()) {
        startLibrary(setup);
        return;
    }
    stopLibrary();
    m_Waiting = std::make_unique<LibrarySetup>(setup);
    LibraryModule::whenLoaded(this, [this] { startWaiting(); });
}

void KrVvmHandler::startWaiting()
{
    if (!m_Waiting)
        return;
    const std::unique_ptr<LibrarySetup> setup = std::move(m_Waiting);
    const bool reload = std::exchange(m_ReloadWanted, false);
    if (startLibrary(*setup) && reload)
        reloadVoicemails();
}

KrVvmHandler::Library* KrVvmHandler::library()
{
    startWaiting();
    return m_Library.get();
}

void KrVvmHandler::stopLibrary()
{
    m_Waiting.reset();
    m_ReloadWanted = false;
    if (!m_Library)
        return;
    m_Tasks.waitForDone();
    m_Retry.stop();
    m_RetrySeconds = 0;
    m_KeptSeenMarks.clear();
    m_Library.reset();
    libraryHolder = nullptr;
}

void KrVvmHandler::synchronizeVoicemailItems()
{
    ++m_VoicemailSyncs;
    emit synchronizeRequested(QStringLiteral("voicemails"));
    if (Library* client = library())
        client->synchronize(false);
}

void KrVvmHandler::synchronizeGreetingsItems()
{
    ++m_GreetingSyncs;
    emit synchronizeRequested(QStringLiteral("greetings"));
    if (Library* client = library())
        client->synchronize(true);
}

void KrVvmHandler::reloadSoon()
{
    // A burst of events (a synchronisation's) reloads once.
    m_Tasks.coalesce(this, [this] { reloadVoicemails(); });
}

void KrVvmHandler::reloadVoicemails()
{
    // The client that waits for the module loads its voicemails as it starts.
    if (m_Waiting) {
        m_ReloadWanted = true;
        return;
    }
    if (m_Library)
        m_Library->reloadVoicemails();
}

QByteArray KrVvmHandler::voicemailAudio(const QString& attachmentId)
{
    Library* client = attachmentId.isEmpty() ? nullptr : library();
    if (!client)
        return QByteArray();
    const QByteArray audio = client->audio(attachmentId);
    return AmrAudio::isAmr(audio) ? AmrAudio::toWav(audio) : audio;
}

void KrVvmHandler::deleteVoicemail(const QString& id)
{
    Library* client = library();
    if (!client) {
        emit voicemailDeleteAnswered(id, false);
        return;
    }
    client->deleteVoicemail(id);
}

void KrVvmHandler::markVoicemailSeen(const QString& id)
{
    if (Library* client = library())
        client->markSeen(id);
}

void KrVvmHandler::setGreetingActive(const QString& greetingId)
{
    if (Library* client = library())
        client->setGreetingActive(greetingId);
}

void KrVvmHandler::uploadGreeting(int greetingType, const QString& audioFile, int seconds)
{
    if (Library* client = library())
        client->uploadGreeting(greetingType, audioFile, seconds);
}

} // namespace Communications
} // namespace Ulm
