#include "outside/ulm/Communications/KrVvmHandler.h"

#include "outside/ulm/Communications/AmrAudio.h"
#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/LoggingCategories.h"

#include <QTimer>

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
}

KrVvmHandler::~KrVvmHandler()
{
    stopLibrary();
}

bool KrVvmHandler::usesLibrary() const
{
    return m_Library != nullptr;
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

void KrVvmHandler::stopLibrary()
{
    if (!m_Library)
        return;
    m_Tasks.waitForDone();
    m_Library.reset();
    libraryHolder = nullptr;
}

void KrVvmHandler::synchronizeVoicemailItems()
{
    ++m_VoicemailSyncs;
    emit synchronizeRequested(QStringLiteral("voicemails"));
    if (!usesLibrary())
        return;
    m_Library->synchronize(false);
}

void KrVvmHandler::synchronizeGreetingsItems()
{
    ++m_GreetingSyncs;
    emit synchronizeRequested(QStringLiteral("greetings"));
    if (!usesLibrary())
        return;
    m_Library->synchronize(true);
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
    m_Library->reloadVoicemails();
}

QByteArray KrVvmHandler::voicemailAudio(const QString& attachmentId)
{
    if (!usesLibrary() || attachmentId.isEmpty())
        return QByteArray();
    const QByteArray audio = m_Library->audio(attachmentId);
    return AmrAudio::isAmr(audio) ? AmrAudio::toWav(audio) : audio;
}

void KrVvmHandler::deleteVoicemail(const QString& id)
{
    if (!usesLibrary()) {
        emit voicemailDeleteAnswered(id, false);
        return;
    }
    m_Library->deleteVoicemail(id);
}

void KrVvmHandler::markVoicemailSeen(const QString& id)
{
    if (!usesLibrary())
        return;
    m_Library->markSeen(id);
}

void KrVvmHandler::setGreetingActive(const QString& greetingId)
{
    if (!usesLibrary())
        return;
    m_Library->setGreetingActive(greetingId);
}

void KrVvmHandler::uploadGreeting(int greetingType, const QString& audioFile, int seconds)
{
    if (!usesLibrary())
        return;
    m_Library->uploadGreeting(greetingType, audioFile, seconds);
}

} // namespace Communications
} // namespace Ulm
