// The sounds of calls and chats (the synthesised WAV resources, the players and the ring-signal
// list), and the call helper's remaining duties: the caller's name from SIP addresses, transfers,
// video, the confirmation of a second call, the debug and room popups and the carrier dialogs.
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/MediaEngine/AudioPlayer.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/Utils/WindowManagerCallHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Toast = QML::CommunicationNotification;
using Ulm::MediaEngine::AudioPlayer;
using Utils::CommunicationSessionUiData;
using Utils::Sounds::TemporaryFilePlayer;

// Whatever is listed here goes through the load and play test, so a new entry has to be mono
// 16-bit PCM at 8000 Hz, longer than 200 ms and at most 3000 ms.
const char* const kSounds[] = {":/sounds/calling.wav",      ":/sounds/call_waiting.wav",
                               ":/sounds/incoming_message.wav", ":/sounds/Cellular.wav",
                               ":/sounds/Cordless.wav",     ":/sounds/KRW_Airwaves.wav"};

// The handler is reached through the engine's shared instance, so device switches, counters and
// playing files outlive a single player. Tests therefore compare against earlier readings or put
// the switches back.
Ulm::MediaEngine::IMediaHandlerAudio* audio()
{
    return Ulm::MediaEngine::MediaHandlerBase::This()->GetMediaHandlerAudio();
}

// A signed-in session's user settings in a folder of their own, and the engine as a test wants
// it back afterwards.
struct UserSession {
    UserSession()
        : dir("tessel-ringers")
        , session(new Ulm::Sessions::SessionManagerBase(nullptr))
    {
        // The settings file is moved into the test's own folder before a setting is read or
        // written, so each session starts without stored values and leaves none behind for others.
        session->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user.ini"));
    }
    // The switches belong to the shared engine, not to this object. Restoring them in the
    // destructor also covers a test that an ASSERT ends early.
    ~UserSession()
    {
        Ulm::MediaEngine::MediaHandlerBase::setRunning(true);
        audio()->setOutputDeviceAvailable(true);
    }
    // A new accessor per call over the same data, so a value written through one is read back
    // through the next.
    Ulm::Setting::Settings user() { return Ulm::Setting::Settings(0, session->getUserLocalDataDb()); }
    QVariant userValue(int key) { return user().value(Ulm::Setting::UserKey(key)); }
    void setUserValue(int key, const QVariant& value) { user().setValue(Ulm::Setting::UserKey(key), value); }

    // Declared before the session and therefore destroyed after it: the folder has to outlive the
    // session whose settings file lies in it.
    TestSupport::TempDir dir;
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
};

TEST(Sounds, EverySoundResourceLoadsPlaysAndStops)
{
    UserSession u;
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        TemporaryFilePlayer looping(u.session.get(), name, nullptr);
        AudioPlayer* player = looping.audioPlayer();
        // Loading takes place when the player is made, so a null pointer already means that the
        // sound could not be read; the format checks below need the object.
        ASSERT_NE(player, nullptr) << "a PCM WAV the engine can load";
        EXPECT_EQ(player->format().sampleRate, 8000);
        EXPECT_EQ(player->format().channels, 1);
        EXPECT_EQ(player->format().bitsPerSample, 16);
        EXPECT_GT(player->format().durationMs(), 200);
        EXPECT_LE(player->format().durationMs(), 3000);

        // -1 repeats the sound until stop(), so the player cannot become idle by itself between
        // the checks.
        looping.setLoops(-1);
        looping.play();
        EXPECT_FALSE(looping.isIdle());
        EXPECT_TRUE(player->isLooping());
        // The engine's own list is asked as well as the player, so the two have to agree on what
        // is playing.
        EXPECT_TRUE(audio()->playingFiles().contains(name));
        looping.stop();
        EXPECT_TRUE(looping.isIdle());
        EXPECT_FALSE(audio()->playingFiles().contains(name));
    }
    // One pass ends by itself after the sound.
    TemporaryFilePlayer once(u.session.get(), ":/sounds/incoming_message.wav", nullptr);
    // The spy exists before play(), so the end of the sound cannot be missed. wait() runs the
    // event loop for up to 10 seconds, well above the 3000 ms allowed for a sound.
    QSignalSpy finished(once.audioPlayer(), &AudioPlayer::finished);
    once.play();
    EXPECT_FALSE(once.isIdle());
    EXPECT_FALSE(once.audioPlayer()->isLooping());
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(once.isIdle());
}

// A player without a usable sound has a null audio player, yet play() and stop() stay callable and
// leave it idle. The three files fail for different reasons: not there, there but no WAV, and no
// name at all.
TEST(Sounds, WhatCannotPlayLeavesThePlayerIdle)
{
    UserSession u;
    struct Row {
        const char* what;
        const char* file;
    };
    for (const Row& row : {Row{"missing file", ":/sounds/none.wav"}, Row{"not a sound", ":/sounds/ring_signals.xml"},
                           Row{"no file", ""}}) {
        TemporaryFilePlayer player(u.session.get(), row.file, nullptr);
        EXPECT_EQ(player.audioPlayer(), nullptr) << row.what;
        // Nothing new reaches the engine's output.
        const QStringList playing = audio()->playingFiles();
        player.play();
        // Compared with the list from just before play() instead of with an empty one, because the
        // list belongs to the shared engine.
        EXPECT_EQ(audio()->playingFiles(), playing) << row.what;
        EXPECT_TRUE(player.isIdle()) << row.what;
        player.stop();
        EXPECT_TRUE(player.isIdle()) << row.what;
    }
    // A damaged header: sizes beyond the data, a format that is not PCM.
    QByteArray wav;
    {
        QFile file(":/sounds/calling.wav");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        wav = file.readAll();
    }
    Ulm::MediaEngine::SoundFormat format;
    // The intact file has to be accepted first, so that the refusals below are due to the damage
    // and not to the file.
    EXPECT_TRUE(AudioPlayer::readWavFormat(wav, format));
    // 60 bytes hold a canonical WAV header of 44 bytes and hardly any samples, so the data size in
    // the header exceeds what is there.
    QByteArray truncated = wav.left(60);
    EXPECT_FALSE(AudioPlayer::readWavFormat(truncated, format));
    QByteArray compressed = wav;
    // In a canonical WAV header the format tag starts at byte 20, low byte first. PCM is 1, so
    // with 2 the reader has to refuse the file.
    compressed[20] = 2;
    EXPECT_FALSE(AudioPlayer::readWavFormat(compressed, format));
    // Both sizes are 0x7fffffff, the largest signed 32-bit value, so adding to them in a signed
    // 32-bit offset would overflow. The buffer ends right after the second size, at 20 bytes, and
    // the reader has to give up there.
    EXPECT_FALSE(AudioPlayer::readWavFormat(QByteArray("RIFF\xff\xff\xff\x7fWAVEfmt \xff\xff\xff\x7f", 20), format));

    // The engine is down: no audio player at all.
    Ulm::MediaEngine::MediaHandlerBase::setRunning(false);
    // Made after the engine was switched off, because the audio player is obtained on
    // construction. The sound itself is a valid one, so the null pointer is due to the engine
    // alone.
    TemporaryFilePlayer silent(u.session.get(), ":/sounds/calling.wav", nullptr);
    silent.play();
    EXPECT_EQ(silent.audioPlayer(), nullptr);
    EXPECT_TRUE(silent.isIdle());
}

// A missing output device differs from a bad file: the sound is loaded and kept, only starting it
// fails. The same player then has to start once the device is back, without being given its file
// again.
TEST(Sounds, WithoutAnOutputDeviceStartingFailsAndIsLogged)
{
    UserSession u;
    TemporaryFilePlayer player(u.session.get(), ":/sounds/calling.wav", nullptr);
    player.setLoops(-1);
    audio()->setOutputDeviceAvailable(false);
    // The counter runs on in the shared handler, so only its growth is checked: one restore for
    // the failed start and one more for the successful one.
    const int routings = audio()->outputRoutingRestores();
    UiTest::LogCapture log;
    player.play();
    EXPECT_TRUE(player.isIdle());
    // The failure is logged twice, as a critical line with the "AudioCall:" prefix and as a
    // warning without it.
    EXPECT_TRUE(log.contains(QtCriticalMsg, "AudioCall:Error playing audio; probably no audio output device available"));
    EXPECT_TRUE(log.contains(QtWarningMsg, "Error playing audio; probably no audio output device available"));
    EXPECT_EQ(audio()->outputRoutingRestores(), routings + 1) << "the routing is restored after a failed start too";
    ASSERT_NE(player.audioPlayer(), nullptr) << "the player keeps its sound and tries again later";

    audio()->setOutputDeviceAvailable(true);
    player.play();
    EXPECT_FALSE(player.isIdle());
    EXPECT_EQ(audio()->outputRoutingRestores(), routings + 2);
}

TEST(Sounds, FileChangesPreviewsAndTheSettingSwitch)
{
    UserSession u;
    // An empty file keeps the sound there is.
    TemporaryFilePlayer player(u.session.get(), ":/sounds/calling.wav", nullptr);
    AudioPlayer* before = player.audioPlayer();
    player.setFile(QString());
    // The same pointer shows that the sound was not loaded anew, which comparing file names would
    // not tell.
    EXPECT_EQ(player.audioPlayer(), before);
    EXPECT_EQ(player.file(), ":/sounds/calling.wav");
    player.play();
    EXPECT_EQ(audio()->playingFiles(), QStringList{":/sounds/calling.wav"});
    // A new file stops the sound and waits for the next play.
    player.setFile(":/sounds/Cordless.wav");
    // Changing the file stops the old sound but does not start the new one, although the player
    // was playing; a caller that wants to hear it has to call play() again.
    EXPECT_TRUE(player.isIdle());
    EXPECT_TRUE(audio()->playingFiles().isEmpty());
    player.stop();

    // A new preview stops and replaces the one before; a preview deleted with its parent is
    // forgotten.
    {
        QObject page;
        TemporaryFilePlayer::playOnce(":/sounds/Cellular.wav", &page);
        TemporaryFilePlayer::playOnce(":/sounds/Cordless.wav", &page);
        EXPECT_EQ(audio()->playingFiles(), QStringList{":/sounds/Cordless.wav"});
        // The replaced preview must no longer be a child of the page; a preview that was only
        // stopped would still be counted and such players would pile up.
        EXPECT_EQ(page.findChildren<TemporaryFilePlayer*>().size(), 1);
    }
    QObject other;
    TemporaryFilePlayer::playOnce(":/sounds/KRW_Airwaves.wav", &other);
    // An exact list: the page was destroyed while its preview played, and nothing of that sound
    // may be left in the engine.
    EXPECT_EQ(audio()->playingFiles(), QStringList{":/sounds/KRW_Airwaves.wav"});
    TemporaryFilePlayer::playOnce(":/sounds/KRW_Airwaves.wav", &other);
    // Playing the same file again also replaces the preview and does not add a second one.
    EXPECT_EQ(other.findChildren<TemporaryFilePlayer*>().size(), 1);

    // A switch setting: absent plays, off never starts the sound.
    Utils::Sounds::IncomingMessagePlayer message(u.session.get(), Ulm::Setting::UserKey(71),
                                                 ":/sounds/incoming_message.wav", nullptr);
    message.play();
    // Starts are counted because the first sound may still be playing when the setting changes;
    // isIdle() could not tell a refused start from that.
    EXPECT_EQ(message.audioPlayer()->startCount(), 1);
    u.setUserValue(71, false);
    message.play();
    EXPECT_EQ(message.audioPlayer()->startCount(), 1);
    u.setUserValue(71, true);
    message.play();
    EXPECT_EQ(message.audioPlayer()->startCount(), 2);
}

// The ringer's sound depends on two things: while calls are active it is the call-waiting sound,
// otherwise the ring signal stored in setting 66. Setting 67 is a separate switch that keeps
// play() from starting whichever sound is loaded.
TEST(Sounds, RingerFollowsActiveCallsAndTheStoredRingSignal)
{
    UserSession u;
    u.setUserValue(66, ":/sounds/Cordless.wav");
    Utils::Sounds::IncomingCallPlayer ringer(u.session.get(), Ulm::Setting::UserKey(67), ":/sounds/Cordless.wav",
                                             nullptr);
    ringer.onActiveCallsChanged(true);
    EXPECT_EQ(ringer.file(), ":/sounds/call_waiting.wav");
    AudioPlayer* waiting = ringer.audioPlayer();
    ringer.onActiveCallsChanged(true);
    // Loading again would give another audio player and cut off a sound in progress, so a repeated
    // report has to keep the pointer.
    EXPECT_EQ(ringer.audioPlayer(), waiting) << "the same value changes nothing";
    ringer.setLoops(-1);
    ringer.play();
    ringer.onActiveCallsChanged(false);
    EXPECT_EQ(ringer.file(), ":/sounds/Cordless.wav");
    EXPECT_TRUE(audio()->playingFiles().isEmpty()) << "the call-waiting sound stops with the change";

    // The user picks another ring signal.
    u.setUserValue(66, ":/sounds/KRW_Airwaves.wav");
    // Has the ringer read setting 66 again. No calls are active at this point, so the stored
    // signal applies at once.
    ringer.onPreferencesChanged();
    EXPECT_EQ(ringer.file(), ":/sounds/KRW_Airwaves.wav");

    // Calls end while no ring signal is stored: the ringer goes back to the default one rather
    // than ringing with the call-waiting sound.
    ringer.onActiveCallsChanged(true);
    u.setUserValue(66, QString());
    ringer.onActiveCallsChanged(false);
    EXPECT_EQ(ringer.file(), ":/sounds/Cellular.wav");
    ASSERT_NE(ringer.audioPlayer(), nullptr);
    // The ringer's file name and the loaded sound are checked separately, since the name alone
    // could change while the old sound stays in place.
    EXPECT_EQ(ringer.audioPlayer()->file(), ":/sounds/Cellular.wav");

    // Ringing switched off (setting 67).
    u.setUserValue(67, false);
    // The ringer still has its sound loaded, so staying idle after play() comes from the setting.
    ringer.play();
    EXPECT_TRUE(ringer.isIdle());
}

TEST(RingSignals, TheDefaultRingerOfTheList)
{
    struct Row {
        const char* what;
        const char* xml;
        const char* file;
    };
    // An empty file column means that no default is found. The mark has to be "true" in lower case
    // on a direct child named "ringer". The search ends at the first marked ringer: in the "no
    // file" row that one lacks a file, and the result is empty although b.wav is marked too.
    const Row rows[] = {
        {"first marked", R"(<ringers><ringer file="a.wav" default="true"/><ringer file="b.wav"/></ringers>)", "a.wav"},
        {"second marked", R"(<ringers><ringer file="a.wav"/><ringer file="b.wav" default="true"/></ringers>)", "b.wav"},
        {"two marked: the first", R"(<ringers><ringer file="a.wav" default="true"/><ringer file="b.wav" default="true"/></ringers>)",
         "a.wav"},
        {"other letter case", R"(<ringers><ringer file="a.wav" default="TRUE"/></ringers>)", ""},
        {"not a ringer", R"(<ringers><bell file="a.wav" default="true"/></ringers>)", ""},
        {"none marked", R"(<ringers><ringer file="a.wav"/></ringers>)", ""},
        {"no ringers", R"(<ringers/>)", ""},
        {"not well-formed", R"(<ringers><ringer file="a.wav" default="true"></ringers>)", ""},
        // The list's root is not looked at by name, only its children.
        {"another root", R"(<bells><ringer file="a.wav" default="true"/></bells>)", "a.wav"},
        {"nested deeper", R"(<ringers><group><ringer file="a.wav" default="true"/></group></ringers>)", ""},
        {"no root", "", ""},
        {"text only", "ringer", ""},
        {"no file", R"(<ringers><ringer default="true"/><ringer file="b.wav" default="true"/></ringers>)", ""},
    };
    for (const Row& row : rows) {
        // Malformed or empty text still gives an element, which is passed on unchecked, so the
        // search has to cope with an element that holds nothing.
        const Hx::Xml::Element root = Hx::Xml::Parser().parse(row.xml, 0);
        EXPECT_EQ(Utils::Sounds::defaultRingSignal(root), QString(row.file)) << row.what;
    }
    // The base library's reading of a flag such as "default", as the settings pages read it.
    struct Flag {
        const char* text;
        bool caseSensitive;
        bool value;
    };
    // The first argument of toBool() is the value for unknown text, false for all these rows.
    // "TRUE" shows the effect of the second one: unknown and hence false when letter case counts,
    // true when it does not.
    const Flag flags[] = {{"true", true, true},  {"TRUE", true, false}, {"TRUE", false, true}, {"1", true, true},
                          {"false", true, false}, {"", true, false},    {"maybe", true, false}};
    for (const Flag& flag : flags)
        EXPECT_EQ(Hx::Bytes(flag.text).toBool(false, flag.caseSensitive), flag.value) << flag.text;
    // With the default turned to true, a text that really means false can be told from an unknown
    // one: "maybe" follows the default, "off" does not.
    EXPECT_TRUE(Hx::Bytes("maybe").toBool(true, true)) << "an unknown text gives the default";
    EXPECT_FALSE(Hx::Bytes("off").toBool(true, true));

    // Nesting beyond any list's depth is refused, not followed.
    QByteArray deep;
    // 200 opening tags are matched by 200 closing ones, so the text is well-formed and only its
    // depth can be the reason for the empty result.
    for (int i = 0; i < 200; ++i)
        deep += "<a>";
    for (int i = 0; i < 200; ++i)
        deep += "</a>";
    EXPECT_TRUE(Hx::Xml::Parser().parse(deep, 0).isEmpty());

    // The shipped list: three ringers, Cellular the default.
    const Hx::Xml::Element shipped = Utils::Sounds::loadRingSignals();
    // Asserted before the first child is read by index further down.
    ASSERT_EQ(shipped.Children.size(), 3u);
    QStringList files;
    for (const Hx::Xml::Element& ringer : shipped.Children) {
        files << QString::fromUtf8(ringer.getAttribute("file", "").Value);
        EXPECT_TRUE(QFile::exists(files.last())) << files.last().toStdString();
    }
    EXPECT_EQ(files, (QStringList{":/sounds/Cellular.wav", ":/sounds/Cordless.wav", ":/sounds/KRW_Airwaves.wav"}));
    EXPECT_EQ(shipped.Children.at(0).getAttribute("description", "").Value, "Cellular (default)");

    UserSession u;
    Ulm::Setting::Settings settings = u.user();
    // Returns the chosen file and also stores it under setting 66, which has no value in the fresh
    // settings folder.
    EXPECT_EQ(Utils::Sounds::applyDefaultRingSignal(settings), ":/sounds/Cellular.wav");
    EXPECT_EQ(u.userValue(66).toString(), ":/sounds/Cellular.wav");
}

// ---- The call helper over a session of its own.

// Hands a toast manager that makes its toasts with the provider factory that factory.
template <typename Manager>
auto giveFactory(Manager& manager, Providers::Factory* factory, int) -> decltype(manager.m_ProviderFactory = factory, void())
{
    // This overload exists only for managers where the assignment in its return type compiles; for
    // others the compiler drops it without an error.
    manager.m_ProviderFactory = factory;
}
// Takes over when the manager has no such accessible member. Callers pass 0, an int, which fits
// the overload above exactly and has to be converted to long for this one, so this one wins only
// when the other is not available. It does nothing.
template <typename Manager>
void giveFactory(Manager&, Providers::Factory*, long)
{
}

// Surroundings for call helper tests with two helpers to choose from: own() puts its toasts into
// the notification manager held here, where tests can look at them, while managers() gives the
// window manager's helper, for sessions that get their UI data from that manager.
struct Calls {
    Calls()
        : windows(new Utils::CommunicationsWindowManager(u.session.get()))
    {
        // The factory takes a plain pointer to the window manager, so it can only be made once
        // that exists, and the toast manager gets the finished factory last.
        factory.reset(new Providers::Factory(u.session.get(), u.session->contactsManager(), windows.get(),
                                             u.session->ftController()));
        giveFactory(notifications, factory.get(), 0);
    }
    // Users go before what they use. Open toasts are removed while their UI data still exists,
    // then the UI data, the helper, the window manager and the factory go. Leaving this to the
    // members would destroy them in reverse order of declaration, with the UI data gone before the
    // toasts and the factory before the window manager.
    ~Calls()
    {
        notifications.removeNotifications();
        uiData.clear();
        helper.reset();
        windows.reset();
        factory.reset();
        // Carries out pending deleteLater() calls now. No event loop runs at this point to do it,
        // and such objects would otherwise outlive the session.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A helper of the test's own, with toasts.
    Utils::WindowManagerCallHelper& own()
    {
        // Made on first use, so a test can store settings before the helper's Initialize() reads
        // them, as the second part of the ring signal test does with 66 and 67.
        if (!helper) {
            helper.reset(new Utils::WindowManagerCallHelper);
            helper->Initialize(u.session.get(), factory.get(), windows.get(), &notifications);
        }
        return *helper;
    }
    // The manager's helper, whose sessions get their UI data from the manager.
    Utils::WindowManagerCallHelper& managers()
    {
        // Initialize() runs once; later calls return the helper of the window manager that is
        // already set up.
        if (!windows->isInitialized())
            EXPECT_TRUE(windows->Initialize(u.session.get(), factory.get()));
        return *windows->callHelper();
    }
    Session* start(Ulm::MediaEngine::Call* call, const QString& name = "Ann", bool listed = false)
    {
        Ulm::Contacts::ContactPtr contact =
            u.session->contactsManager()->putContact(name.toLower(), name, name.toLower() + "@example.com");
        // A contact that is not listed counts as a stranger, and a stranger is renamed after the
        // caller.
        contact->setTemporary(!listed);
        return u.session->commsSessionController()->startSession(contact, Session::Call, call->isIncoming(), 0, call);
    }
    // Only makes the call. It gets into a session through start(); a test that keeps it out of any
    // session has to delete it itself.
    static Ulm::MediaEngine::Call* incoming(int id, const SIP::SipUri& remote, const QStringList& identities)
    {
        auto* call = new Ulm::MediaEngine::Call(id);
        call->setIncoming(true);
        call->setAlerting(true);
        call->setRemotePartySipUri(remote);
        call->setIdentityUris(identities);
        return call;
    }

    // Declared first and so destroyed last, because the members below are built with pointers to
    // its session.
    UserSession u;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    NotificationManager notifications;
    std::unique_ptr<Utils::WindowManagerCallHelper> helper;
    std::vector<std::unique_ptr<CommunicationSessionUiData>> uiData;
};

TEST(CallRinger, InitializeStoresTheDefaultRingSignalAndTheRingerPlaysIt)
{
    {
        Calls c;
        Utils::WindowManagerCallHelper& helper = c.own();
        // Nothing was stored before, so the value was put there by Initialize(), and the ringer
        // has to use the same file.
        EXPECT_EQ(c.u.userValue(66).toString(), ":/sounds/Cellular.wav");
        EXPECT_EQ(helper.incomingSound()->file(), ":/sounds/Cellular.wav");
        EXPECT_EQ(helper.outgoingSound()->file(), ":/sounds/calling.wav");
        EXPECT_EQ(helper.incomingSound()->loops(), -1);
        EXPECT_EQ(helper.outgoingSound()->loops(), -1);

        auto* call = Calls::incoming(1, SIP::SipUri("\"Ann\" <sip:ann@example.com>"), {"sip:ann@example.com"});
        Session* session = c.start(call);
        // The UI data is kept in the fixture because the toast still refers to its session after
        // this statement; the destructor clears it after the toasts.
        c.uiData.emplace_back(new CommunicationSessionUiData(session, c.factory.get(), c.u.session.get(), nullptr));
        helper.showCallNotification(c.uiData.back().get(), false);
        EXPECT_EQ(audio()->playingFiles(), QStringList{":/sounds/Cellular.wav"});
        EXPECT_TRUE(helper.incomingSound()->audioPlayer()->isLooping());

        // Calls become active: the ringer changes to the call-waiting sound (a queued report).
        emit c.u.session->callController()->activeCalls(true);
        // The report is queued, so the ringer keeps its old file until events are processed.
        QCoreApplication::processEvents();
        EXPECT_EQ(helper.incomingSound()->file(), ":/sounds/call_waiting.wav");
        call->close();
        EXPECT_TRUE(audio()->playingFiles().isEmpty());

        // The user picks another ring signal: the preferences change reaches the ringer.
        emit c.u.session->callController()->activeCalls(false);
        // The ringer has to be told that no calls are active before the setting changes; while
        // calls are active it stays on the call-waiting sound.
        QCoreApplication::processEvents();
        c.u.setUserValue(66, ":/sounds/KRW_Airwaves.wav");
        helper.onPreferencesChanged();
        EXPECT_EQ(helper.incomingSound()->file(), ":/sounds/KRW_Airwaves.wav");
    }
    {
        Calls c;
        c.u.setUserValue(66, ":/sounds/Cordless.wav");
        c.u.setUserValue(67, false);
        Utils::WindowManagerCallHelper& helper = c.own();
        // Initialize() fills in a default only where setting 66 is empty.
        EXPECT_EQ(helper.incomingSound()->file(), ":/sounds/Cordless.wav") << "a stored ring signal stays";
        auto* call = Calls::incoming(2, SIP::SipUri("\"Bo\" <sip:bo@example.com>"), {"sip:bo@example.com"});
        c.uiData.emplace_back(
            new CommunicationSessionUiData(c.start(call, "Bo"), c.factory.get(), c.u.session.get(), nullptr));
        helper.showCallNotification(c.uiData.back().get(), false);
        EXPECT_TRUE(audio()->playingFiles().isEmpty()) << "ringing is switched off";
    }
}

// The ring-back has to wait for a calling state: a ringing signal in state 0 starts nothing, while
// the change to state 11 starts it. It ends as soon as early media arrives, without the call being
// answered or closed, or two tones would be heard at once.
TEST(CallRinger, RingBackOnlyWhileCallingAndUntilEarlyMedia)
{
    Calls c;
    Utils::WindowManagerCallHelper& helper = c.own();
    auto* call = new Ulm::MediaEngine::Call(30);
    Session* session = c.start(call, "Ann", true);
    helper.connectSignals(session);
    emit session->ringing(call); // state 0: not calling
    EXPECT_TRUE(helper.outgoingSound()->isIdle());
    call->setState(11);
    EXPECT_EQ(audio()->playingFiles(), QStringList{":/sounds/calling.wav"});
    EXPECT_TRUE(helper.outgoingSound()->audioPlayer()->isLooping());
    call->receiveEarlyMedia();
    EXPECT_TRUE(audio()->playingFiles().isEmpty()) << "the far end's own tones replace the ring-back";
}

// Each row gives the addresses of one call and expects two names: what the SIP side says and what
// the user sees. They differ when a better source exists, such as a transferring party or a known
// contact, or when the SIP side gives no name and the user part or "Unknown" has to serve.
TEST(CallerName, FromTheSipAddressesOfTheCall)
{
    struct Row {
        const char* what;
        QString remote;       // name-addr of the remote party
        QStringList identities;
        QString transferred;  // name-addr of the transferring party, or empty
        QString number;       // the call's number
        QString pickupCode;
        bool listedContact;   // the session's contact is in the user's list
        QString sipName;      // expected SIP display name of the call
        QString shownName;    // expected display name of the call
    };
    // Much longer than a usual name; both the call and the contact have to keep all 5000
    // characters.
    const QString longName(5000, QLatin1Char('y'));
    const QStringList ann{"sip:ann@example.com"};
    // "+1 214 555 0101" finds Gil, stored as 2145550101, so the country code and the spaces do not
    // prevent the match. In the pickup rows the code is "*98": if it is also the user part of the
    // address, the call keeps the name "core" that it had before, while with user part "ivy" the
    // name becomes "Ivy".
    const Row rows[] = {
        {"ANONYMOUS", "\"ANONYMOUS\" <sip:anonymous@anonymous.invalid>", ann, "", "", "", false, "Unknown", "Unknown"},
        {"Unavailable", "Unavailable <sip:unavailable@example.com>", ann, "", "", "", false, "Unknown", "Unknown"},
        {"parameters", "\"Bob;x=y\" <sip:bob@example.com>", ann, "", "", "", false, "Bob", "Bob"},
        {"markup stays text", "\"<i>Eve</i>\" <sip:eve@example.com>", ann, "", "", "", false, "<i>Eve</i>",
         "<i>Eve</i>"},
        {"very long", "\"" + longName + "\" <sip:long@example.com>", ann, "", "", "", false, longName, longName},
        {"empty identity list", "\"Carl\" <sip:carl@example.com>", {}, "", "", "", false, "RESTRICTED", "RESTRICTED"},
        {"user part only", "<sip:dora@example.com>", ann, "", "", "", false, "", "dora"},
        {"not a SIP address", "\"Zed\" <mailto:zed@example.com>", ann, "", "", "", false, "Zed", "Zed"},
        {"no address at all", "", ann, "", "", "", false, "", "Unknown"},
        {"transferred by a named party", "\"Transfer\" <sip:pbx@example.com>", ann,
         "\"Carol\" <sip:carol@example.com>", "", "", true, "Transfer", "Carol"},
        {"the contact of the number", "\"Desk 4\" <sip:4000@example.com>", ann, "", "+1 214 555 0101", "", true,
         "Desk 4", "Gil"},
        {"the contact of an identity", "<sip:x@example.com>", {"sip:hal@example.com"}, "", "", "", true, "", "Hal"},
        {"picked-up call keeps its names", "\"Ivy\" <sip:*98@example.com>", ann, "", "", "*98", true, "Ivy", "core"},
        {"pickup code elsewhere", "\"Ivy\" <sip:ivy@example.com>", ann, "", "", "*98", true, "Ivy", "Ivy"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Calls c;
        // Set before the session starts, so the code is known by the time the caller's name is
        // settled.
        c.u.session->setCallPickupCode(row.pickupCode);
        Ulm::Contacts::ContactPtr gil =
            c.u.session->contactsManager()->putContact("gil", "Gil", "gil@example.com");
        // The number that the row with a phone number is matched against. Both contacts exist in
        // every row, so rows with other names also show that they are not matched by mistake.
        gil->setPropertyValue(27, "2145550101");
        c.u.session->contactsManager()->putContact("hal", "Hal", "hal@example.com");
        auto* call = Calls::incoming(3, SIP::SipUri(row.remote), row.identities);
        call->setPhoneNumber(row.number);
        if (!row.transferred.isEmpty())
            call->setTransferredSipUri(SIP::SipUri(row.transferred));
        // A marker for the earlier name: where a row expects "core", setCallerName() left the
        // call's display name alone.
        call->setDisplayName("core");
        Session* session = c.start(call, "Session", row.listedContact);
        c.own().setCallerName(session);
        EXPECT_EQ(call->getSipDisplayName(), row.sipName);
        EXPECT_EQ(call->getDisplayName(), row.shownName);
        // Only strangers take over the call's name; for listed contacts nothing is expected here
        // about the contact itself.
        if (!row.listedContact) {
            EXPECT_EQ(session->getContact()->getDisplayName(), row.shownName) << "a stranger is named as the call";
        }
    }
}

TEST(CallerName, TransferredPartyAndConferenceNames)
{
    Calls c;
    Utils::WindowManagerCallHelper& helper = c.own();
    // Starts as true so that the false expected for the transferred call shows that the function
    // writes it. True means that no real name was found and "Unknown" was used.
    bool fallback = true;
    EXPECT_EQ(helper.getDisplayName(nullptr, fallback), QString());

    auto* transferred = Calls::incoming(4, SIP::SipUri("\"Transfer\" <sip:pbx@example.com>"), {});
    transferred->setTransferredSipUri(SIP::SipUri("\"Carol\" <sip:carol@example.com>"));
    EXPECT_EQ(helper.getDisplayName(transferred, fallback), "Carol");
    EXPECT_FALSE(fallback);
    // A transferring party whose display name is its user part: named by that user part.
    transferred->setTransferredSipUri(SIP::SipUri("\"carol\" <sip:carol@example.com>"));
    EXPECT_EQ(helper.getDisplayName(transferred, fallback), "carol");

    auto* conference = Calls::incoming(5, SIP::SipUri("<sip:focus@example.com>"), {});
    conference->setConferenceCall(true);
    conference->setConferenceUri(SIP::SipUri("<sip:Weekly@Conf.Example.com;transport=tls>"));
    // The name is the user part of the conference address with its capital letter kept; host and
    // transport parameter are left out.
    EXPECT_EQ(helper.getDisplayName(conference, fallback), "Weekly");
    // The contact's address has the host in lower case and no parameter, while the conference
    // address reads Conf.Example.com;transport=tls. The contact still has to be found, so neither
    // difference may count.
    c.u.session->contactsManager()->putContact("room", "Weekly room", "Weekly@conf.example.com");
    EXPECT_EQ(helper.getDisplayName(conference, fallback), "Weekly room") << "the contact of the conference address";

    auto* nobody = Calls::incoming(6, SIP::SipUri(), {});
    EXPECT_EQ(helper.getDisplayName(nobody, fallback), "Unknown");
    EXPECT_TRUE(fallback);
    // These calls were never put into a session, so the test still owns them.
    delete transferred;
    delete conference;
    delete nobody;
}

TEST(CallEvents, TransferredVideoAndConfirmedCalls)
{
    Calls c;
    Utils::WindowManagerCallHelper& helper = c.managers();

    // A call transferred to the user is taken over and its session brought forward.
    auto* taken = new Ulm::MediaEngine::Call(10);
    Session* takenSession = c.start(taken, "Ann", true);
    CommunicationSessionUiData* takenData = c.windows->getUiDataForSession(takenSession);
    ASSERT_NE(takenData, nullptr);
    QSignalSpy raised(takenData, &CommunicationSessionUiData::showAndActivateWindow);
    emit c.u.session->commsSessionController()->callTransferred(takenSession);
    // The same signal as for a real takeover, but the call is not waiting for one, so nothing may
    // be done to it and its window stays where it is.
    EXPECT_TRUE(taken->operations().isEmpty()) << "a call that does not wait for the takeover is left alone";
    EXPECT_EQ(raised.count(), 0);
    taken->setAwaitingTransferTakeover(true);
    Ulm::Sessions::SessionScript::transferIn(c.u.session.get(), takenSession);
    // The order matters: the call is resumed first and its media connected after that.
    EXPECT_EQ(taken->operations(), (QStringList{"resumeTransferredCall", "connectTransferredMedia"}));
    ASSERT_EQ(raised.count(), 1);
    EXPECT_FALSE(raised.at(0).at(0).toBool());
    // Null has to be accepted without effect.
    helper.callTransferredTo(nullptr);

    // Video starts: the session is brought forward for each video state but none.
    raised.clear();
    for (int state : {0, 1, 2, 3, 0, 3})
        taken->setVideoState(state);
    // Of the six states set, four are not 0, namely 1, 2, 3 and 3 again, and each of them raises
    // the window once. The spy was cleared before, so the signal from the transfer is not counted.
    EXPECT_EQ(raised.count(), 4);

    // The core asks to confirm a second incoming call: the first call's toast closes.
    auto* first = Calls::incoming(11, SIP::SipUri("\"Bo\" <sip:bo@example.com>"), {"sip:bo@example.com"});
    auto* second = Calls::incoming(12, SIP::SipUri("\"Cy\" <sip:cy@example.com>"), {"sip:cy@example.com"});
    Session* firstSession = c.start(first, "Bo");
    Session* secondSession = c.start(second, "Cy");
    // This part looks at toasts, which only own() puts into the notification manager of the
    // fixture.
    Utils::WindowManagerCallHelper& own = c.own();
    c.uiData.emplace_back(new CommunicationSessionUiData(firstSession, c.factory.get(), c.u.session.get(), nullptr));
    own.showCallNotification(c.uiData.back().get(), false);
    ASSERT_NE(c.notifications.notification(firstSession, Toast::CallNotification), nullptr);
    Ulm::Sessions::SessionScript::confirmIncomingCall(c.u.session.get(), firstSession, secondSession);
    // Finishes pending deletions first, so that a toast waiting to be deleted is not found by the
    // next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(c.notifications.notification(firstSession, Toast::CallNotification), nullptr);
    // The pending call is that of the first session, not the newly arrived one.
    EXPECT_EQ(own.pendingCall(), first);

    // Answering a session whose chat toast is open accepts the chat as well.
    auto* shared = Calls::incoming(13, SIP::SipUri("\"Di\" <sip:di@example.com>"), {"sip:di@example.com"});
    Session* sharedSession = c.start(shared, "Di");
    c.uiData.emplace_back(new CommunicationSessionUiData(sharedSession, c.factory.get(), c.u.session.get(), nullptr));
    ASSERT_NE(c.notifications.showNotification(c.uiData.back().get(), Toast::ChatNotification), nullptr);
    // This session has no chat toast, so accepting its call must not accept a chat; the next
    // session has one and shows the difference.
    own.handleNotificationAccepted(firstSession);
    EXPECT_FALSE(firstSession->calls().contains("acceptChat"));
    own.handleNotificationAccepted(sharedSession);
    EXPECT_TRUE(sharedSession->calls().contains("acceptChat"));

    // Never initialised, so it has no session to work with. The request has to be logged and must
    // not leave a pending call behind.
    Utils::WindowManagerCallHelper alone;
    UiTest::LogCapture log;
    alone.confirmIncomingCall(first, second);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "No session"));
    EXPECT_EQ(alone.pendingCall(), nullptr);
}

// Pending events are run first, so popups opened or closed by them are settled. Title and text
// come as one string, the text straight from the label, so markup can be checked character by
// character. The list is sorted for comparison and keeps duplicates.
QStringList visibleBoxes()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QStringList boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<Dialogs::MessageWindow*>(widget);
        if (box && box->isVisible())
            boxes << box->windowTitle() + ": " + box->ui_message_window_dialog.messageText->text();
    }
    boxes.sort();
    return boxes;
}

TEST(CallPopups, DebugLinesRoomErrorsAndSampleRate)
{
    Calls c;
    Utils::WindowManagerCallHelper& helper = c.own();
    Ulm::MediaEngine::IMediaHandlerAudio* audioHandler = c.u.session->callController()->GetMediaHandlerAudio();
    ASSERT_NE(audioHandler, nullptr);
    {
        UiTest::LogCapture log;
        // Setting 69 decides on the popup only; the line is logged while the setting is off.
        Ulm::Setting::Settings::applicationSettings().setValue(69, false);
        emit audioHandler->debugMessage("jitter 40 ms");
        EXPECT_TRUE(log.contains(QtDebugMsg, "jitter 40 ms"));
        EXPECT_EQ(helper.debugPopup(), nullptr);
    }
    Ulm::Setting::Settings::applicationSettings().setValue(69, true);
    emit audioHandler->debugMessage("jitter 40 ms");
    Dialogs::MessageWindow* popup = helper.debugPopup();
    ASSERT_NE(popup, nullptr);
    emit c.u.session->callController()->GetMediaHandlerVideo()->debugMessage("<b>frame</b> dropped");
    // Messages of the audio and the video handler share this popup. The next check finds a single
    // box with the video text in it, its markup still readable as characters.
    EXPECT_EQ(helper.debugPopup(), popup) << "one popup, its text replaced";
    EXPECT_EQ(visibleBoxes(), QStringList{"Debug Message: <b>frame</b> dropped"});
    popup->close();
    // Application settings are not part of the test's own user settings, so the value is switched
    // back here instead of vanishing with the fixture.
    Ulm::Setting::Settings::applicationSettings().setValue(69, false);
    // The helper gives up its popup only when the closed window is really deleted, which takes
    // this delivery of deferred deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(helper.debugPopup(), nullptr);

    Ulm::Contacts::ContactPtr room = c.u.session->contactsManager()->putContact("r", "Design <team>", "r@example.com");
    emit c.u.session->commsSessionController()->errorJoiningRoom(room.data());
    // The room's name contains "<team>", which has to appear in the text as it is.
    EXPECT_EQ(visibleBoxes(), QStringList{"Error Joining Room: Design <team>'s room is not available."});

    UiTest::LogCapture log;
    emit audioHandler->audioOutputSampleRateNotSupported();
    // The text is logged at two levels, debug and critical, and both are checked.
    EXPECT_TRUE(log.contains(QtDebugMsg, "Showing error popup for unsupported audio sample rate"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Showing error popup for unsupported audio sample rate"));

    // The call controller's device reports reach the device popups.
    emit c.u.session->callController()->audioDeviceError(Ulm::MediaEngine::IMediaHandlerAudio::NoInputDevice);
    emit c.u.session->callController()->audioDeviceError(Ulm::MediaEngine::IMediaHandlerAudio::NoInputDevice);
    EXPECT_NE(helper.devicePopup(2), nullptr);
    // Two reports of the same kind, one popup; NoInputDevice arrives at the popup of kind 2.
    EXPECT_EQ(visibleBoxes().filter("Input Device Error").size(), 1);

    // Without the main window a failed transfer is only logged.
    log.clear();
    auto* call = new Ulm::MediaEngine::Call(20);
    Session* session = c.start(call);
    // Links this session's call to the helper, so that the failure reported on the next line
    // reaches it.
    helper.connectSignals(session);
    call->failTransfer(486);
    EXPECT_TRUE(log.contains(QtDebugMsg, "Transfer failed: 486"));
}

// ---- In the signed-in program with its main window (each in a child process).

TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

// Runs in a child process, where a failed gtest check would not show in the parent, so failures
// are collected in a list and reported by UiTest::finish(), which does not return. That is why no
// return follows the missing session: nothing later could work without it.
Ulm::Sessions::SessionManagerBase* signIn(QStringList& failures)
{
    // Prepared before initialize(), which depends on it.
    Ulm::Client::setInitializeResult(true);
    UiTest::check(failures, app()->initialize(), "initialize");
    Ulm::Sessions::SessionManagerBase* session = app()->client()->openSession(Ulm::Sessions::SessionParts(), false);
    if (!session)
        UiTest::finish(failures << "session", "");
    // The main window may appear some time after the session opens, so it is waited for; the
    // carrier dialogs are looked up under its root object.
    UiTest::check(failures, UiTest::waitFor([] { return app()->qmlMainWindow() != nullptr; }), "main window");
    return session;
}

// The carrier dialogs the main window shows now, as "tag|title|text".
QStringList carrierDialogs()
{
    QStringList shown;
    // Without a window or root object the list stays empty, so the function can also be called
    // repeatedly while waiting for a dialog.
    QQuickItem* root = app()->qmlMainWindow() ? app()->qmlMainWindow()->rootObject() : nullptr;
    if (!root)
        return shown;
    for (QObject* item : root->findChildren<QObject*>()) {
        // Dialogs are recognised by their properties and not by type: an object counts if it has
        // both a confirm button text and a tag.
        if (!item->property("confirmButtonText").isValid() || !item->property("tag").isValid())
            continue;
        // Title and text go in through one arg() call, which replaces both places in one pass, so
        // a "%1" inside the title is not taken for a place to fill.
        shown << QStringLiteral("%1|%2|%3").arg(item->property("tag").toInt()).arg(
                     item->property("title").toString(), item->property("text").toString());
    }
    return shown;
}

// The tag of the dialog and the tag of its texts are separate, because one dialog can carry
// different texts: a busy transfer is expected as dialog 15 with the texts of 21. The format has
// to stay the same as in carrierDialogs(), as the strings are compared whole.
QString expectedDialog(int tag, int infoTag)
{
    const auto info = Ulm::KrwDialog::getKrwDialogInfo(infoTag, QString());
    return QStringLiteral("%1|%2|%3").arg(tag).arg(info.value(Ulm::KrwDialog::Title), info.value(Ulm::KrwDialog::Text));
}

class CarrierDialogsProgram : public ::testing::Test {
protected:
    // In this style the child starts the test binary afresh and runs up to the death test, instead
    // of going on from a copy of a process that may already have threads. It has to be set before
    // EXPECT_EXIT runs.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A transfer refused as busy (486) has its own text; any other code the general one. Then the
// video and emergency notices.
[[noreturn]] void showCarrierDialogs()
{
    QStringList failures;
    Ulm::Sessions::SessionManagerBase* session = signIn(failures);
    Session* call = Ulm::Sessions::SessionScript::startCall(session, "Ann", false, false);
    struct Row {
        int code;
        int infoTag;
    };
    // All rows use dialog 15; only 486 takes the texts of 21. The codes 0 and -1 are no SIP
    // answers and still have to end in the general text.
    for (const Row& row : {Row{486, 21}, Row{403, 15}, Row{480, 15}, Row{0, 15}, Row{-1, 15}}) {
        Ulm::Sessions::SessionScript::failTransfer(call, row.code);
        // The condition never holds, so this just runs the event loop for 50 ms and gives the
        // dialog time to take its new text.
        UiTest::waitFor([] { return false; }, 50);
        const QStringList shown = carrierDialogs();
        UiTest::check(failures, shown.contains(expectedDialog(15, row.infoTag)),
                      QStringLiteral("code %1: %2").arg(row.code).arg(shown.join(" / ")));
    }
    emit session->callController()->failedToStartVideo(); // queued
    // The signal is queued, so the dialog is waited for by its tag, for at most 10 seconds. The
    // result of the wait is not used, because the check after it fails anyway if the dialog is
    // missing.
    UiTest::waitFor([] { return carrierDialogs().join("\n").contains("14|"); }, 10000);
    UiTest::check(failures, carrierDialogs().contains(expectedDialog(14, 14)), "video dialog");
    emit session->commsSessionController()->emergencyCallNotification();
    UiTest::waitFor([] { return false; }, 50);
    UiTest::check(failures, carrierDialogs().contains(expectedDialog(16, 16)), "emergency dialog");
    // Ends the child. The text is what the parent's EXPECT_EXIT looks for.
    UiTest::finish(failures, "carrier dialogs shown");
}

// The simulator rings with a video call: ringer with the default ring signal, the listed
// contact's name, and on answering the ringer stops and video brings the session forward.
[[noreturn]] void ringVideoCall()
{
    QStringList failures;
    Ulm::Sessions::SessionManagerBase* session = signIn(failures);
    Session* call = Ulm::Sessions::SessionScript::startCall(session, "Ann Lee", true, true);
    Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
    CommunicationSessionUiData* data = windows->getUiDataForSession(call);
    // finish() ends the child here, so data can be used below without another check.
    if (!data)
        UiTest::finish(failures << "ui data", "");
    // Ringing may start some time after the call; the wait ends with the first playing file, and
    // the exact list is then compared so that a second sound would be noticed.
    UiTest::waitFor([] { return !audio()->playingFiles().isEmpty(); }, 10000);
    UiTest::check(failures, audio()->playingFiles() == QStringList{":/sounds/Cellular.wav"},
                  "ringer: " + audio()->playingFiles().join(","));
    UiTest::check(failures, call->getCall()->getDisplayName() == "Ann Lee",
                  "caller name of the listed contact: " + call->getCall()->getDisplayName());
    // Set up before the call is answered, because the signal may come during answer().
    QSignalSpy raised(data, &CommunicationSessionUiData::showAndActivateWindow);
    Ulm::Sessions::SessionScript::answer(call);
    UiTest::waitFor([] { return false; }, 50);
    UiTest::check(failures, audio()->playingFiles().isEmpty(), "ringer stopped");
    // At least one, since how many video reports an answered call gives is not fixed here.
    UiTest::check(failures, raised.count() >= 1, "video brings the session forward");
    UiTest::finish(failures, "video call rang");
}

TEST_F(CarrierDialogsProgram, TransferFailureCodesVideoAndEmergency)
{
    // Needs exit code 0 and the closing text on the child's standard error, so a child that ends
    // early with code 0 does not pass.
    EXPECT_EXIT(showCarrierDialogs(), ::testing::ExitedWithCode(0), "carrier dialogs shown");
}

TEST_F(CarrierDialogsProgram, SimulatedIncomingVideoCallRingsAndShowsItsSession)
{
    EXPECT_EXIT(ringVideoCall(), ::testing::ExitedWithCode(0), "video call rang");
}

} // namespace
