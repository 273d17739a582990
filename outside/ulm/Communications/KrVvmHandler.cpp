#include "outside/ulm/Communications/KrVvmHandler.h"

#include "outside/ulm/Communications/AmrAudio.h"
#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/LoggingCategories.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <chrono>
#include <thread>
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

// How often a kept action is sent again to a server that answers, and how many are kept.
constexpr int KeptTries = 5;
constexpr int MaxKeptActions = 1000;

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

void KrVvmHandler::serverFailed(const QString& notice)
{
    if (!m_Library)
        return;
    if (!notice.isEmpty() && notice != m_OutageNotice) {
        m_OutageNotice = notice;
        emit libraryFailed(notice);
    }
    if (m_Retry.isActive())
        return;
    m_RetrySeconds = m_RetrySeconds == 0 ? 5 : std::min(2 * m_RetrySeconds, 120);
    qCInfo(appUi).noquote() << "voicemail library: the server is asked again in" << m_RetrySeconds << "s";
    m_Retry.start(m_RetrySeconds * 1000);
}

void KrVvmHandler::serverReached()
{
    m_Retry.stop();
    m_RetrySeconds = 0;
    m_OutageNotice.clear();
    if (!m_Library)
        return;
    for (const QString& id : m_KeptDeletes.keys())
        m_Library->deleteVoicemail(id);
    for (const QString& id : m_KeptSeenMarks.keys())
        m_Library->markSeen(id);
}

void KrVvmHandler::seenMarkAnswered(const QString& id, bool taken)
{
    if (taken) {
        if (m_KeptSeenMarks.remove(id))
            writeKept();
        return;
    }
    if (!m_Library)
        return;
    int& tries = m_KeptSeenMarks[id];
    if (++tries > KeptTries) {
        qCWarning(appUi).noquote() << "voicemail library: the server did not take the mark of" << id;
        m_KeptSeenMarks.remove(id);
    }
    writeKept();
}

void KrVvmHandler::deleteAnswered(const QString& id, bool taken, bool gone)
{
    const bool kept = m_KeptDeletes.contains(id);
    if (taken || gone) {
        if (m_KeptDeletes.remove(id))
            writeKept();
        // A kept delete was answered for the views when it was kept.
        if (!kept)
            emit voicemailDeleteAnswered(id, true);
        return;
    }
    if (!m_Library || m_KeptFile.isEmpty() || !m_KeepsServerActions) {
        emit voicemailDeleteAnswered(id, false);
        return;
    }
    int& tries = m_KeptDeletes[id];
    if (++tries > KeptTries) {
        m_KeptDeletes.remove(id);
        writeKept();
        qCWarning(appUi).noquote() << "voicemail library: the server did not take the delete of" << id;
        emit libraryFailed(QStringLiteral("Voicemail server: a voicemail could not be deleted (the server did "
                                          "not take the delete); it is listed again"));
        reloadVoicemails();
        return;
    }
    writeKept();
    if (kept)
        return;
    qCInfo(appUi).noquote() << "voicemail library: the delete of" << id << "is kept until the server takes it";
    emit voicemailDeleteAnswered(id, true);
}

void KrVvmHandler::takeLoaded(QList<VoicemailSummary> voicemails)
{
    QSet<QString> listed;
    for (auto it = voicemails.begin(); it != voicemails.end();) {
        if (m_KeptDeletes.contains(it->id)) {
            it = voicemails.erase(it);
            continue;
        }
        listed.insert(it->id);
        if (m_NewMarks.contains(it->id))
            it->unseen = true;
        else if (m_KeptSeenMarks.contains(it->id))
            it->unseen = false;
        ++it;
    }
    // The new mark of a voicemail that left the server goes with it.
    const qsizetype marks = m_NewMarks.size();
    for (auto it = m_NewMarks.begin(); it != m_NewMarks.end();)
        it = listed.contains(it.key()) ? std::next(it) : m_NewMarks.erase(it);
    if (m_NewMarks.size() != marks)
        writeKept();
    emit voicemailsLoaded(voicemails);
}

void KrVvmHandler::readKept()
{
    m_KeptDeletes.clear();
    m_KeptSeenMarks.clear();
    m_NewMarks.clear();
    if (m_KeptFile.isEmpty() || !QFileInfo::exists(m_KeptFile))
        return;
    // Written by this handler, still read with bounds: a few hundred actions at most.
    if (QFileInfo(m_KeptFile).size() > 1024 * 1024) {
        qCWarning(appUi).noquote() << "voicemail library: the kept actions are too large, left unread:" << m_KeptFile;
        return;
    }
    QSettings file(m_KeptFile, QSettings::IniFormat);
    const auto read = [&file](const QString& name, QHash<QString, int>& into) {
        const int size = std::min(file.beginReadArray(name), MaxKeptActions);
        for (int i = 0; i < size; ++i) {
            file.setArrayIndex(i);
            const QString id = file.value(QStringLiteral("id")).toString();
            if (!id.isEmpty() && id.size() <= 256)
                into.insert(id, std::clamp(file.value(QStringLiteral("tries")).toInt(), 0, KeptTries));
        }
        file.endArray();
    };
    if (m_KeepsServerActions) {
        read(QStringLiteral("deletes"), m_KeptDeletes);
        read(QStringLiteral("seenMarks"), m_KeptSeenMarks);
    }
    read(QStringLiteral("newMarks"), m_NewMarks);
    if (!m_KeptDeletes.isEmpty() || !m_KeptSeenMarks.isEmpty())
        qCInfo(appUi).noquote() << "voicemail library:" << m_KeptDeletes.size() << "deletes and"
                                << m_KeptSeenMarks.size() << "marks kept for the server";
}

void KrVvmHandler::writeKept()
{
    if (m_KeptFile.isEmpty())
        return;
    {
        QSettings file(m_KeptFile, QSettings::IniFormat);
        file.clear();
        const auto write = [&file](const QString& name, const QHash<QString, int>& from) {
            file.beginWriteArray(name, std::min<int>(from.size(), MaxKeptActions));
            int i = 0;
            for (auto it = from.begin(); it != from.end() && i < MaxKeptActions; ++it, ++i) {
                file.setArrayIndex(i);
                file.setValue(QStringLiteral("id"), it.key());
                file.setValue(QStringLiteral("tries"), it.value());
            }
            file.endArray();
        };
        if (m_KeepsServerActions) {
            write(QStringLiteral("deletes"), m_KeptDeletes);
            write(QStringLiteral("seenMarks"), m_KeptSeenMarks);
        }
        write(QStringLiteral("newMarks"), m_NewMarks);
        file.sync();
        if (file.status() != QSettings::NoError)
            qCWarning(appUi).noquote() << "voicemail library: the kept actions cannot be written to" << m_KeptFile;
    }
    QFile::setPermissions(m_KeptFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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
    return adoptLibrary(std::move(library), why, setup);
}

bool KrVvmHandler::adoptLibrary(std::unique_ptr<Library> library, const QString& why, const LibrarySetup& setup)
{
    if (library && libraryHolder && libraryHolder != this) {
        // Another session's handler took the library while this client was being made.
        library.reset();
        emit libraryFailed(QStringLiteral("Voicemail unavailable: the library is in use by another session"));
        return false;
    }
    if (!library) {
        if (!why.isEmpty()) {
            qCWarning(appUi).noquote() << "voicemail library: no client:" << why;
            emit libraryFailed(QStringLiteral("Voicemail unavailable: ") + why);
        }
        return false;
    }
    m_Library = std::move(library);
    libraryHolder = this;
    // The simulated mailbox takes every action at once: of its user's actions only the new marks,
    // which no mailbox keeps, are kept here.
    m_KeepsServerActions = !setup.simulated;
    m_KeptFile = setup.voicemailStoreFolder.isEmpty()
                         ? QString()
                         : QDir(setup.voicemailStoreFolder).filePath(QStringLiteral("kept-actions.ini"));
    readKept();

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
    stopLibrary();
    m_Waiting = std::make_unique<LibrarySetup>(setup);
    // The client is made on the handler's thread as soon as the module is in: its store (a key
    // derivation, the store's checks) is opened there while the GUI thread draws the windows.
    if (LibraryModule::isLoaded()) {
        startWaiting();
        return;
    }
    if (!libraryHolder)
        startWaiting();
    LibraryModule::whenLoaded(this, [this] { startWaiting(); });
}

void KrVvmHandler::startWaiting()
{
    if (!m_Waiting || m_Making)
        return;
    if (libraryHolder) {
        m_Waiting.reset();
        m_ReloadWanted = false;
        emit libraryFailed(QStringLiteral("Voicemail unavailable: the library is in use by another session"));
        return;
    }
    auto making = std::make_shared<Making>();
    m_Making = making;
    const LibrarySetup setup = *m_Waiting;
    m_Tasks.run([this, making, setup] {
        while (!LibraryModule::waitToMakeClients(5)) {
            if (making->abandoned)
                return;
            if (making->now)
                break;
        }
        // A messaging client being made goes first (a call that needs this one at once does not wait).
        while (LibraryModule::messagingBeingMade() && !making->now) {
            if (making->abandoned)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (making->abandoned)
            return;
        making->library = LibraryModule::makeVoicemail(this, setup, &making->why);
        // Held by the making until the handler takes it, or until a stop, which waits for this
        // task before it deletes the client.
        QMetaObject::invokeMethod(this, [this, making] { takeMade(making); }, Qt::QueuedConnection);
    });
}

void KrVvmHandler::takeMade(const std::shared_ptr<Making>& making)
{
    // A stop, or a call that needed the client at once, took it before.
    if (m_Making != making)
        return;
    m_Making.reset();
    const std::unique_ptr<LibrarySetup> setup = std::move(m_Waiting);
    const bool reload = std::exchange(m_ReloadWanted, false);
    if (setup && adoptLibrary(std::move(making->library), making->why, *setup) && reload)
        reloadVoicemails();
}

KrVvmHandler::Library* KrVvmHandler::library()
{
    startWaiting();
    if (std::shared_ptr<Making> making = m_Making) {
        // Needed now: the client being made is waited for (the module loaded now if need be).
        making->now = true;
        m_Tasks.waitForDone();
        takeMade(making);
    }
    return m_Library.get();
}

void KrVvmHandler::stopLibrary()
{
    m_Waiting.reset();
    m_ReloadWanted = false;
    if (std::shared_ptr<Making> making = std::exchange(m_Making, {})) {
        making->abandoned = true;
        m_Tasks.waitForDone();
        making->library.reset();
    }
    if (!m_Library)
        return;
    m_Tasks.waitForDone();
    m_Retry.stop();
    m_RetrySeconds = 0;
    m_OutageNotice.clear();
    // What is kept stays in its file for the next start.
    m_KeptSeenMarks.clear();
    m_KeptDeletes.clear();
    m_KeptFile.clear();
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
    if (m_NewMarks.remove(id))
        writeKept();
    if (Library* client = library())
        client->markSeen(id);
}

void KrVvmHandler::markVoicemailNew(const QString& id)
{
    if (id.isEmpty() || m_NewMarks.contains(id) || m_NewMarks.size() >= MaxKeptActions)
        return;
    // A played mark still waiting for the server is not sent any more.
    m_KeptSeenMarks.remove(id);
    m_NewMarks.insert(id, 0);
    writeKept();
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
