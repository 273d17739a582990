#pragma once

#include "outside/ulm/Communications/LibraryRecords.h"
#include "outside/ulm/Communications/LibraryTasks.h"
#include "outside/ulm/Communications/GreetingsData.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace Ulm {
namespace Communications {

struct LibrarySetup;

// The session's visual-voicemail service as the views see it. Without a library behind it the
// stand-in counts the requests to synchronise the voicemails and the greetings; with one
// (startLibrary) it is a thin adapter over the voicemail library's client: the client's events
// become voicemail summaries for the history, and the program's actions go to the client.
class KrVvmHandler : public QObject {
    Q_OBJECT
    // What the greeting settings read: whether greetings may be changed now, the kind of the
    // active greeting (1 phone number, 2 name, 3 custom) and the longest recordings in seconds.
    Q_PROPERTY(bool enableSettings READ enableSettings NOTIFY enableSettingsChanged)
    Q_PROPERTY(int currentGreetingType READ currentGreetingType NOTIFY activeGreetingChanged)
    Q_PROPERTY(int maxNameGreetingLength READ maxNameGreetingLength CONSTANT)
    Q_PROPERTY(int maxCustomGreetingLength READ maxCustomGreetingLength CONSTANT)

public:
    explicit KrVvmHandler(QObject* parent = nullptr);
    ~KrVvmHandler() override;

    // A playable file for a voicemail's audio: a WAV file as it is, else the WAV beside an AMR
    // file of the same name; empty when there is none.
    Q_INVOKABLE QString getWavFromAMR(const QString& path) const
    {
        const QFileInfo info(path);
        if (info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0)
            return info.exists() ? path : QString();
        const QString wav = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".wav");
        return QFileInfo::exists(wav) ? wav : QString();
    }

    void synchronizeVoicemailItems();
    void synchronizeGreetingsItems();
    // Drops the voicemails and greetings kept on this computer (counted).
    void resetVVMData() { ++m_Resets; }
    int resets() const { return m_Resets; }
    // The provisioning state the voicemail server reported (0 while nothing is wrong; 2 service
    // disabled, 5 new subscriber, 6 provisioning error, ...); control surface beside.
    int vvmProvisioningState() const { return m_ProvisioningState; }
    void setVvmProvisioningState(int state) { m_ProvisioningState = state; }
    int voicemailSyncs() const { return m_VoicemailSyncs; }
    int greetingSyncs() const { return m_GreetingSyncs; }

    // ---- The voicemail library ----
    // Makes the client through the library's factory (simulated or real, by the setup),
    // registers the listeners and provisions it; the voicemails follow through voicemailsLoaded.
    // False when the client cannot be made (libraryFailed says why; the handler stays without).
    bool startLibrary(const LibrarySetup& setup);
    // The same once the library module has loaded on a thread of its own (LibraryModule::
    // whenLoaded); until then the handler counts as using the library, and a call that needs the
    // client makes it at once (waiting for the rest of the load).
    void startLibraryWhenLoaded(const LibrarySetup& setup);
    // Unregisters and hands the client back to the factory (waits for the handler's own work).
    void stopLibrary();
    bool usesLibrary() const;
    // Whether the session runs on the user's own accounts (an accounts file exists, used or
    // refused): then nothing of the demo's simulated traffic or data reaches the views.
    bool ownAccounts() const { return m_OwnAccounts; }
    void setOwnAccounts(bool own) { m_OwnAccounts = own; }
    // Asks the client for all voicemails, newest first (voicemailsLoaded).
    void reloadVoicemails();
    // A voicemail's audio as WAV (AMR-NB made into WAV), read from the client's store when the
    // user plays it; empty when the client has none.
    QByteArray voicemailAudio(const QString& attachmentId);
    // Deletes on the server; voicemailDeleteAnswered reports the outcome.
    void deleteVoicemail(const QString& id);
    void markVoicemailSeen(const QString& id);
    // Marks a heard voicemail new again. The voicemail server's client only ever sets the played
    // mark, so this device keeps the mark itself (across restarts, with the other kept actions)
    // until the user hears the voicemail again or it leaves the server.
    void markVoicemailNew(const QString& id);
    // Greetings: activates a stored one, or uploads a new one from an audio file and activates it.
    void setGreetingActive(const QString& greetingId);
    void uploadGreeting(int greetingType, const QString& audioFile, int seconds);

signals:
    void synchronizeRequested(const QString& what);
    void voicemailsLoaded(const QList<Ulm::Communications::VoicemailSummary>& voicemails);
    void voicemailChanged(const Ulm::Communications::VoicemailSummary& voicemail);
    void voicemailRemoved(const QString& id);
    void voicemailDeleteAnswered(const QString& id, bool deleted);
    void greetingAnswered(bool done);
    // The server's greetings changed: one of the kind (the library's greeting type) is now the
    // active one, or the kind's greeting is gone.
    void greetingActivated(int greetingType);
    void greetingDeleted(int greetingType);
    // The library could not do what was asked (start, provisioning, a synchronisation).
    void libraryFailed(const QString& text);

public:
    // The library's client behind the handler (LibraryModule.h).
    struct Library;

private:
    friend struct Library;
    void run(std::function<void()> work);
    void reloadSoon();
    // The server could not be reached: a synchronisation is asked for again after a wait that
    // grows with each failure (5 s, doubled, at most 2 min), until one reaches the server. The
    // failure's notice is told once an outage (again when its cause changes), not at every try.
    void serverFailed(const QString& notice);
    // A synchronisation reached the server: the waits start over, and the marks the server did
    // not take are sent again.
    void serverReached();
    // A voicemail marked played that the server did not take (it was down): kept until it does,
    // for a few synchronisations (one the server refuses for good is not sent for ever).
    void seenMarkAnswered(const QString& id, bool taken);
    // A delete the server did not take (it was down) is kept the same way: the voicemail leaves
    // the views at once and stays out of them while the delete is kept; one the server still has
    // not taken after a few synchronisations comes back, with a notice.
    void deleteAnswered(const QString& id, bool taken, bool gone);
    // The store's voicemails as the user's actions left them: without those whose delete is
    // kept, those whose mark is kept as played, and those the user marked new as new.
    void takeLoaded(QList<VoicemailSummary> voicemails);
    // The kept actions live in the account's voicemail store folder, so that they survive a
    // restart of the program ("kept-actions.ini", owner-only); for the simulated client only the
    // new marks.
    void readKept();
    void writeKept();
    QString m_KeptFile;
    bool m_KeepsServerActions = false;
    QHash<QString, int> m_KeptSeenMarks;
    QHash<QString, int> m_KeptDeletes;
    // The voicemails the user marked new again (the value is unused).
    QHash<QString, int> m_NewMarks;
    QTimer m_Retry;
    int m_RetrySeconds = 0;
    // The notice told of the server's present outage; empty while none is.
    QString m_OutageNotice;

public:
    // The server's greeting of a kind, or null. The handler keeps it.
    GreetingsData* getGreetingsDataForType(KorvelVisualVoicemail::Enums::GreetingType type) const
    {
        return m_Greetings.value(int(type));
    }
    // Makes the greeting the active one; the handler owns it from now on. The server answers on a
    // later turn of the event loop: the greeting as the active one, or a failure when scripted.
    void setActiveGreeting(GreetingsData* greeting)
    {
        if (!greeting)
            return;
        greeting->setParent(this);
        ++m_SavedGreetings;
        QPointer<GreetingsData> saved(greeting);
        const bool fail = m_FailNextSave;
        m_FailNextSave = false;
        QTimer::singleShot(0, this, [this, saved, fail] {
            if (!saved)
                return;
            if (fail) {
                delete saved.data();
                emit savingGreetingFailed();
                return;
            }
            if (saved->kind() == int(KorvelVisualVoicemail::Enums::GreetingType::Name)
                || saved->kind() == int(KorvelVisualVoicemail::Enums::GreetingType::Custom)) {
                delete m_Greetings.value(saved->kind());
                m_Greetings.insert(saved->kind(), saved.data());
            }
            // The previous active greeting goes unless the server keeps it as its kind's greeting.
            if (m_Active && m_Active.data() != saved.data() && !m_Greetings.values().contains(m_Active.data()))
                delete m_Active.data();
            m_Active = saved.data();
            emit activeGreetingChanged(saved.data());
        });
    }
    GreetingsData* activeGreeting() const { return m_Active.data(); }
    int savedGreetings() const { return m_SavedGreetings; }

    // Test control: the server holds a greeting of the kind (replacing an earlier one).
    void setServerGreeting(int kind, const QString& folder, const QString& fileName, int duration)
    {
        auto* greeting = new GreetingsData(kind, this);
        greeting->setFolder(folder);
        greeting->setFileName(fileName);
        greeting->setDuration(duration);
        delete m_Greetings.value(kind);
        m_Greetings.insert(kind, greeting);
    }
    // Test control: the next save fails.
    void failNextGreetingSave() { m_FailNextSave = true; }
    // Test control: the server deletes the greeting of the kind.
    void deleteServerGreeting(KorvelVisualVoicemail::Enums::GreetingType type)
    {
        GreetingsData* greeting = m_Greetings.take(int(type));
        if (greeting == m_Active.data())
            m_Active.clear();
        delete greeting;
        emit greetingDeleted(int(type));
    }

    bool enableSettings() const { return m_EnableSettings; }
    int currentGreetingType() const
    {
        return m_Active ? m_Active->kind() : int(KorvelVisualVoicemail::Enums::GreetingType::PhoneNumber);
    }
    int maxNameGreetingLength() const { return 10; }
    int maxCustomGreetingLength() const { return 60; }
    Q_INVOKABLE bool greetingExists(int greetingType) const { return m_Greetings.contains(greetingType); }
    // Deletes the stored greeting of the kind on the server; the views re-read what exists.
    Q_INVOKABLE void deleteVVMGreetingOfType(int greetingType)
    {
        emit showProgressSpinner(true);
        deleteServerGreeting(KorvelVisualVoicemail::Enums::GreetingType(greetingType));
        emit showProgressSpinner(false);
        emit refreshGUI();
    }
    // Test control: greetings can be changed (the service is reachable), or not.
    void setEnableSettings(bool enable)
    {
        if (m_EnableSettings == enable)
            return;
        m_EnableSettings = enable;
        emit enableSettingsChanged();
    }

signals:
    void activeGreetingChanged(Ulm::Communications::GreetingsData* greeting);
    void savingGreetingFailed();
    void enableSettingsChanged();
    void showProgressSpinner(bool showSpinner);
    void refreshGUI();

private:
    QHash<int, GreetingsData*> m_Greetings;
    QPointer<GreetingsData> m_Active;
    bool m_FailNextSave = false;
    bool m_EnableSettings = true;
    int m_SavedGreetings = 0;
    int m_VoicemailSyncs = 0;
    int m_GreetingSyncs = 0;
    int m_Resets = 0;
    int m_ProvisioningState = 0;
    std::unique_ptr<Library> m_Library;
    bool m_OwnAccounts = false;
    // The setup of a client that waits for the library module, and whether a reload was asked
    // for meanwhile.
    std::unique_ptr<LibrarySetup> m_Waiting;
    bool m_ReloadWanted = false;
    // A client being made on a thread of the handler's (its store opened there), handed to the
    // handler on its own thread; `now` asks the making not to wait for the module's load.
    struct Making {
        std::unique_ptr<Library> library;
        QString why;
        std::atomic<bool> now{false};
        std::atomic<bool> abandoned{false};
    };
    std::shared_ptr<Making> m_Making;
    // The client, made now when it was waiting for the module (or waited for while it is being
    // made); null without one.
    Library* library();
    void startWaiting();
    void takeMade(const std::shared_ptr<Making>& making);
    // Holds a made client (its kept actions read, its account's status submitted) or tells why
    // there is none; false without one.
    bool adoptLibrary(std::unique_ptr<Library> library, const QString& why, const LibrarySetup& setup);
    // The handler's own waits on the client's futures; drained before the client goes.
    LibraryTasks m_Tasks{"voicemail library:"};
};

} // namespace Communications
} // namespace Ulm
