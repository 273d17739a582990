// The engine's media player: Qt Multimedia comes from the engine's media module, loaded with the
// first player, and a file reaches the QMediaPlayer it makes.
#include "outside/ulm/Communications/AmrAudio.h"
#include "outside/ulm/MediaEngine/MediaFilePlayer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <glib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Ulm::MediaEngine::MediaFilePlayer;

constexpr int kWaitMs = 60000;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "media_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

// A tone of the given length as a PCM WAV file (8 kHz, mono, 16 bits).
QString writeTone(const TestSupport::TempDir& dir, int milliseconds)
{
    QByteArray pcm;
    const int samples = 8 * milliseconds;
    for (int i = 0; i < samples; ++i) {
        const auto value = static_cast<qint16>(8000 * std::sin(i * 2 * M_PI * 440 / 8000));
        pcm.append(static_cast<char>(value & 0xff)).append(static_cast<char>((value >> 8) & 0xff));
    }
    const QString path = QString::fromStdString((dir / "tone.wav").string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Ulm::Communications::AmrAudio::wavOfPcm(pcm));
    return path;
}

// The QMediaPlayer the module made for the player (this program does not link Qt Multimedia).
QObject* qtPlayerOf(const MediaFilePlayer& player)
{
    for (QObject* child : player.children())
        if (qstrcmp(child->metaObject()->className(), "QMediaPlayer") == 0)
            return child;
    return nullptr;
}

TEST(MediaFilePlayer, FirstPlayerLoadsTheMediaModuleAndItsQMediaPlayerReadsTheFile)
{
    ensureApplication();
    TestSupport::TempDir dir("media-player");
    const QString tone = writeTone(dir, 1500);

    auto owned = std::make_unique<MediaFilePlayer>();
    MediaFilePlayer& player = *owned;
    ASSERT_TRUE(player.hasBackend()) << "the media module beside the engine was not loaded";
    const std::string maps = TestSupport::readTextFile("/proc/self/maps");
    EXPECT_NE(maps.find("/libulm_media.so"), std::string::npos);
    EXPECT_NE(maps.find("libQt5Multimedia"), std::string::npos);
    QObject* qtPlayer = qtPlayerOf(player);
    ASSERT_NE(qtPlayer, nullptr);

    QSignalSpy durations(&player, &MediaFilePlayer::durationChanged);
    player.setNotifyInterval(50);
    player.setFile(tone);
    EXPECT_EQ(player.file(), tone);
    EXPECT_EQ(qtPlayer->property("notifyInterval").toInt(), 50);
    // The platform decodes the file: its length reaches the player and its signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.duration() > 0; }, kWaitMs));
    EXPECT_NEAR(player.duration(), 1500, 100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !durations.isEmpty(); }, kWaitMs));
    EXPECT_NEAR(durations.last().at(0).toLongLong(), 1500, 100);
    player.setPosition(700);
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.position() == 700; }, kWaitMs)) << player.position();

    // Deleting the player takes its QMediaPlayer with it.
    QPointer<QObject> watched(qtPlayer);
    owned.reset();
    EXPECT_TRUE(watched.isNull());
}

// What a file that is no media does: the player says so, and never as a missing media service.
TEST(MediaFilePlayer, FileThatIsNoMediaFailsAsInvalidMedia)
{
    ensureApplication();
    TestSupport::TempDir dir("media-player");
    const QString text = QString::fromStdString((dir / "notes.wav").string());
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a sound file\n");
    file.close();

    MediaFilePlayer player;
    QSignalSpy invalid(&player, &MediaFilePlayer::invalidMedia);
    QSignalSpy failed(&player, &MediaFilePlayer::failed);
    player.setFile(text);
    player.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !invalid.isEmpty() || !failed.isEmpty(); }, kWaitMs));
    for (const QList<QVariant>& failure : failed)
        EXPECT_FALSE(failure.at(0).toBool()) << "reported as a missing media service";
    EXPECT_EQ(player.duration(), 0);
}

// A tone played to its end ends the player's media, and the log holds no warning of a sound
// output the machine lacks (no sound server here: GStreamer's own search would warn of each kind
// it tried).
QStringList warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        warnings << message;
}

TEST(MediaFilePlayer, ATonePlaysToItsEndWithoutWarningsOfMissingSoundOutputs)
{
    ensureApplication();
    TestSupport::TempDir dir("media-player");
    const QString tone = writeTone(dir, 600);
    warnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepWarning);
    {
        MediaFilePlayer player;
        QSignalSpy ended(&player, &MediaFilePlayer::endOfMedia);
        player.setFile(tone);
        player.play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ended.isEmpty(); }, kWaitMs));
    }
    qInstallMessageHandler(before);
    for (const QString& warning : warnings) {
        EXPECT_FALSE(warning.contains(QLatin1String("Failed to connect"))) << warning.toStdString();
        EXPECT_FALSE(warning.contains(QLatin1String("server not found"))) << warning.toStdString();
    }
}

// The threads of this process that GStreamer named for the pad they stream ("aqueue:src").
int streamingThreads()
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        const std::string name = TestSupport::readTextFile(task.path() / "comm");
        if (name.find(':') != std::string::npos)
            ++count;
    }
    return count;
}

// Players that played and were deleted leave their streaming threads waiting for the next
// pipeline until the process ends: none of them ends on a timer of GLib's (one that did ended
// while the process exited, under LeakSanitizer's check at exit).
TEST(MediaFilePlayer, TheStreamingThreadsOfDeletedPlayersWaitUntilTheProcessEnds)
{
    ensureApplication();
    TestSupport::TempDir dir("media-player");
    const QString tone = writeTone(dir, 300);
    {
        // Two at once, for more streaming threads than GLib keeps idle by default (two).
        MediaFilePlayer first;
        MediaFilePlayer second;
        QSignalSpy firstEnded(&first, &MediaFilePlayer::endOfMedia);
        QSignalSpy secondEnded(&second, &MediaFilePlayer::endOfMedia);
        first.setFile(tone);
        second.setFile(tone);
        first.play();
        second.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !firstEnded.isEmpty() && !secondEnded.isEmpty(); }, kWaitMs));
    }
    const int streaming = streamingThreads();
    ASSERT_GT(streaming, 2);
    // Each idle thread leaves its pipeline's pool for GLib's shared pool of idle threads, and
    // stays there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return static_cast<int>(g_thread_pool_get_num_unused_threads()) >= streaming; },
                                kWaitMs))
        << g_thread_pool_get_num_unused_threads() << " idle of " << streaming;
    EXPECT_EQ(streamingThreads(), streaming);
    EXPECT_EQ(g_thread_pool_get_max_idle_time(), 0u);
    EXPECT_EQ(g_thread_pool_get_max_unused_threads(), -1);
}

} // namespace
