// Full-screen playback of a video voicemail: the item follows its entry, the window opens at the
// entry's position, plays when asked, and hands the position back when the user leaves it.
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Simulator/DemoData.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/items/FullScreenVideo.h"
#include "ui/pc/libqml/window/FullScreenVideoWindow.h"

#include <QFile>
#include <QMediaPlayer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace {

using QML::FullScreenVideo;
using QML::FullScreenVideoWindow;
using Ulm::Models::TimelineEntryVoiceMail;

// Upper bound in milliseconds for the waits on a signal or a condition. They return as soon as
// what they wait for happens, so the full time is spent only when a test is failing.
const int kWaitMs = 20000;

// Finds the QML item by its object name, so that tests can read properties such as source,
// position and playbackState. The result is null while the window has no root object and also when
// no child carries the name, so callers assert on it before use.
QObject* videoOf(FullScreenVideoWindow* window)
{
    return window->rootObject() ? window->rootObject()->findChild<QObject*>(QStringLiteral("fullScreenVideo"))
                                : nullptr;
}

// A voicemail whose media is a two-second recording in a folder of its own.
struct VideoVoicemail {
    // Writes and closes the file before the entry learns its path, so whoever opens the media
    // finds the whole recording.
    VideoVoicemail()
    {
        // The space in the name makes the tests that use this voicemail also check that turning
        // the path into a URL keeps it.
        path = dir.filePath(QStringLiteral("video voicemail.wav"));
        QFile file(path);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // open is reported and construction goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Ulm::Demo::DemoData::toneWav({{440, 2000}}));
        file.close();
        entry.setMediaSource(path);
    }
    // Declared first and therefore destroyed last: the entry is gone before its folder is removed.
    QTemporaryDir dir;
    QString path;
    TimelineEntryVoiceMail entry;
};

// One item and one window serve all the steps, so the entryChanged count adds up: 1 after the
// first voicemail, still 1 when it is set again, 2 after a foreign object and still 2 when that is
// repeated.
TEST(FullScreenVideo, EntryBindingTakesOnlyAVoicemail)
{
    // QML types have to be registered before QML that uses them is loaded, so this comes before
    // the item and its window.
    registerQmlTypes();
    FullScreenVideo item;
    FullScreenVideoWindow* window = item.fullScreenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->getMinimumWindowSize(), QSize(300, 200));
    // Delivers pending events before the scene is searched, so an item created in a queued step is
    // found too.
    QCoreApplication::processEvents();
    ASSERT_NE(videoOf(window), nullptr);

    // Without an entry.
    EXPECT_TRUE(window->mediaSource().isEmpty());
    EXPECT_EQ(window->mediaPosition(), 0);
    // With no entry there is nowhere to keep the position: the 700 is dropped and the window still
    // reports 0.
    window->setMediaPosition(700);
    EXPECT_EQ(window->mediaPosition(), 0);

    VideoVoicemail first;
    // Set before the spies exist and before the entry is bound, so the 1200 seen below can only
    // come from the binding.
    first.entry.setMediaPosition(1200);
    QSignalSpy entryChanged(&item, &FullScreenVideo::entryChanged);
    QSignalSpy source(window, &FullScreenVideoWindow::mediaSourceChanged);
    QSignalSpy position(window, &FullScreenVideoWindow::mediaPositionChanged);
    // Goes through the meta-object property, the way a QML binding does, while later steps call
    // setEntry directly.
    item.setProperty("entry", QVariant::fromValue<QObject*>(&first.entry));
    ASSERT_EQ(entryChanged.count(), 1);
    EXPECT_EQ(entryChanged.at(0).at(0).value<QObject*>(), &first.entry);
    EXPECT_EQ(item.entry(), &first.entry);
    ASSERT_EQ(source.count(), 1);
    EXPECT_EQ(source.at(0).at(0).toUrl(), QUrl::fromLocalFile(first.path));
    ASSERT_EQ(position.count(), 1);
    EXPECT_EQ(position.at(0).at(0).toLongLong(), 1200);
    item.setEntry(&first.entry);
    EXPECT_EQ(entryChanged.count(), 1);

    // The window holds no position of its own here: the new value has to arrive in the bound
    // entry.
    window->setMediaPosition(1300);
    EXPECT_EQ(first.entry.getMediaPosition(), 1300);

    // Another object counts as none, once.
    QObject other;
    item.setEntry(&other);
    ASSERT_EQ(entryChanged.count(), 2);
    EXPECT_EQ(entryChanged.at(1).at(0).value<QObject*>(), nullptr);
    EXPECT_EQ(item.entry(), nullptr);
    // The entry is already null after the first call, so passing the same foreign object again
    // changes nothing and sends no signal.
    item.setEntry(&other);
    EXPECT_EQ(entryChanged.count(), 2);

    // The entry left behind no longer reaches the window.
    source.clear();
    first.entry.setMediaSource(first.dir.filePath(QStringLiteral("other.wav")));
    EXPECT_EQ(source.count(), 0);

    // An entry the core deletes drops out by itself.
    auto* gone = new TimelineEntryVoiceMail();
    item.setEntry(gone);
    // Deleted while still bound. The checks follow without a pass of the event loop, so the item
    // has to let go during the deletion itself.
    delete gone;
    EXPECT_EQ(item.entry(), nullptr);
    EXPECT_TRUE(window->mediaSource().isEmpty());
}

// mediaSourceOf judges the text of the path, not the disk: the last row names a file that does not
// exist and still gets a URL.
TEST(FullScreenVideo, OnlyAnAbsoluteLocalPathIsASource)
{
    struct Case {
        const char* name;
        QString path;
        // True when the path must give a non-empty local file URL, whether or not anything could
        // be played from it.
        bool plays;
    };
    const Case cases[] = {
        {"empty", QString(), false},
        {"bare name", QStringLiteral("name.mp4"), false},
        {"relative", QStringLiteral("media/name.mp4"), false},
        {"web address", QStringLiteral("http://example.com/a.mp4"), false},
        {"spaces", QStringLiteral("/tmp/voice mail/a b.mp4"), true},
        {"percent", QStringLiteral("/tmp/100%20%.mp4"), true},
        {"non-ASCII", QString::fromUtf8("/tmp/\xc3\xa9t\xc3\xa9/\xe2\x9c\x93.mp4"), true},
        {"missing file", QStringLiteral("/nonexistent/a.mp4"), true},
    };
    for (const Case& c : cases) {
        const QUrl url = FullScreenVideoWindow::mediaSourceOf(c.path);
        EXPECT_EQ(!url.isEmpty(), c.plays) << c.name;
        if (c.plays) {
            EXPECT_TRUE(url.isLocalFile()) << c.name;
            // The path must survive the round trip unchanged. Read as URL text, "/tmp/100%20%.mp4"
            // would have its "%20" turned into a space.
            EXPECT_EQ(url.toLocalFile(), c.path) << c.name;
        }
    }
}

TEST(FullScreenVideo, EnteredWithoutPlaybackOpensAtThePositionAndLeavesOnEscape)
{
    registerQmlTypes();
    VideoVoicemail voicemail;
    voicemail.entry.setMediaPosition(1500);
    FullScreenVideo item;
    item.setEntry(&voicemail.entry);
    FullScreenVideoWindow* window = item.fullScreenWindow();
    // The spies are made after the entry is bound, so the single source and position signals
    // counted below come from entering full screen.
    QSignalSpy source(window, &FullScreenVideoWindow::mediaSourceChanged);
    QSignalSpy position(window, &FullScreenVideoWindow::mediaPositionChanged);
    QSignalSpy play(window, &FullScreenVideoWindow::playMedia);
    QSignalSpy exited(&item, &FullScreenVideo::exitFullScreen);

    // The signal itself is the request. No events are processed before the checks, so source,
    // position and visibility must be in place when the emit returns.
    emit item.enterFullScreen(false);
    ASSERT_EQ(source.count(), 1);
    EXPECT_EQ(source.at(0).at(0).toUrl(), QUrl::fromLocalFile(voicemail.path));
    ASSERT_EQ(position.count(), 1);
    EXPECT_EQ(position.at(0).at(0).toLongLong(), 1500);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowStates().testFlag(Qt::WindowFullScreen));
    QObject* video = videoOf(window);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->property("source").toUrl(), QUrl::fromLocalFile(voicemail.path));

    // The media path changes while the window is open.
    const QString moved = voicemail.dir.filePath(QString::fromUtf8("moved \xc3\xa9 100%.wav"));
    // The copy has to exist before the entry points to it. Its accent, space and percent sign test
    // the conversion once more, this time on a window already open.
    QFile::copy(voicemail.path, moved);
    voicemail.entry.setMediaSource(moved);
    ASSERT_EQ(source.count(), 2);
    EXPECT_EQ(source.at(1).at(0).toUrl(), QUrl::fromLocalFile(moved));
    EXPECT_EQ(video->property("source").toUrl(), QUrl::fromLocalFile(moved));

    // A fixed wait, because the check is that something does not happen: a playback started late
    // would show up within it.
    QTest::qWait(300);
    EXPECT_EQ(play.count(), 0);
    // Paused and stopped are both acceptable here, so only the playing state is ruled out.
    EXPECT_NE(video->property("playbackState").toInt(), int(QMediaPlayer::PlayingState));

    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_EQ(exited.count(), 1);
    EXPECT_FALSE(exited.at(0).at(0).toBool());
    EXPECT_FALSE(window->isVisible());
    // Compared with the player's own position and not with 1500, so the check holds wherever the
    // player stood after the change of source.
    EXPECT_EQ(voicemail.entry.getMediaPosition(), video->property("position").toLongLong());
}

TEST(FullScreenVideo, PlaysOnEntryAndHandsTheEndBack)
{
    registerQmlTypes();
    VideoVoicemail voicemail;
    // Starting at 1200 in a recording of 2000 ms leaves about 800 ms until the end.
    voicemail.entry.setMediaPosition(1200);
    FullScreenVideo item;
    item.setEntry(&voicemail.entry);
    FullScreenVideoWindow* window = item.fullScreenWindow();
    QSignalSpy play(window, &FullScreenVideoWindow::playMedia);
    QSignalSpy exited(&item, &FullScreenVideo::exitFullScreen);

    emit item.enterFullScreen(true);
    EXPECT_EQ(play.count(), 0); // later, once the source is loaded
    ASSERT_TRUE(play.wait(kWaitMs));
    QObject* video = videoOf(window);
    ASSERT_NE(video, nullptr);
    // With so little left to play, the video may finish between two polls, so an exit counts as
    // well. The next step looks at the count before waiting for the same reason: QSignalSpy::wait
    // sees only new signals.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return video->property("playbackState").toInt() == int(QMediaPlayer::PlayingState) || exited.count(); },
        kWaitMs));

    // The video stops by itself at its end.
    ASSERT_TRUE(exited.count() || exited.wait(kWaitMs));
    ASSERT_EQ(exited.count(), 1);
    EXPECT_FALSE(exited.at(0).at(0).toBool()) << "continuePlayback";
    EXPECT_TRUE(exited.at(0).at(1).toBool()) << "mediaAtEnd";
    EXPECT_FALSE(window->isVisible());
    // The end is handed back as the full duration. The second check keeps a duration of 0 from
    // passing.
    EXPECT_EQ(voicemail.entry.getMediaPosition(), video->property("duration").toLongLong());
    EXPECT_GT(voicemail.entry.getMediaPosition(), 1200);
}

TEST(FullScreenVideo, DoubleClickLeavesWhilePlayingAtTheSamePosition)
{
    registerQmlTypes();
    VideoVoicemail voicemail;
    FullScreenVideo item;
    item.setEntry(&voicemail.entry);
    FullScreenVideoWindow* window = item.fullScreenWindow();
    QSignalSpy exited(&item, &FullScreenVideo::exitFullScreen);

    emit item.enterFullScreen(true);
    QObject* video = videoOf(window);
    ASSERT_NE(video, nullptr);
    // Being past 200 ms proves that playback is under way, which the continuePlayback flag below
    // depends on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return video->property("position").toLongLong() > 200; }, kWaitMs));
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    ASSERT_EQ(exited.count(), 1);
    EXPECT_TRUE(exited.at(0).at(0).toBool()) << "continuePlayback";
    EXPECT_FALSE(exited.at(0).at(1).toBool()) << "mediaAtEnd";
    // The player is paused on leaving, so its position stands still and can be compared exactly
    // with the one in the entry.
    EXPECT_EQ(video->property("playbackState").toInt(), int(QMediaPlayer::PausedState));
    EXPECT_EQ(voicemail.entry.getMediaPosition(), video->property("position").toLongLong());
    EXPECT_GT(voicemail.entry.getMediaPosition(), 200);
}

} // namespace

namespace {

TEST(FullScreenVideo, VoicemailPlayerGoesFullScreenAndBackAtTheSamePosition)
{
    registerQmlTypes();
    VideoVoicemail voicemail;
    voicemail.entry.setVideo(true);
    QQuickWindow window;
    window.resize(400, 320);
    QQmlComponent component(Utils::SharedQmlEngineHelper::getSharedQmlEngine(),
                            QUrl(QStringLiteral("qrc:/windows/MainWindow/History/VoiceMailMediaPlayer.qml")));
    // The caller owns what create() returns. Declared after the voicemail and the window, the
    // player is destroyed before both. An object that is no QQuickItem gives null and fails the
    // next check.
    std::unique_ptr<QQuickItem> player(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_NE(player, nullptr) << component.errorString().toStdString();
    // Puts the player into the window's scene so that it is shown and gets mouse events. This sets
    // the visual parent only; the unique_ptr remains the owner.
    player->setParentItem(window.contentItem());
    player->setWidth(400);
    player->setProperty("entry", QVariant::fromValue<QObject*>(&voicemail.entry));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return voicemail.entry.getMediaState() == int(TimelineEntryVoiceMail::MediaReadyToPlay); }, kWaitMs));
    auto* videoArea = player->findChild<QQuickItem*>(QStringLiteral("videoArea"));
    auto* fullScreen = player->findChild<FullScreenVideo*>(QStringLiteral("fullScreenVideo"));
    ASSERT_NE(videoArea, nullptr);
    ASSERT_NE(fullScreen, nullptr);
    EXPECT_TRUE(videoArea->isVisible());
    EXPECT_EQ(fullScreen->entry(), &voicemail.entry);

    voicemail.entry.playMedia();
    ASSERT_TRUE(QTest::qWaitFor([&] { return voicemail.entry.getMediaPosition() > 300; }, kWaitMs));
    QSignalSpy entered(fullScreen, &FullScreenVideo::enterFullScreen);
    // Mouse events take window coordinates, so the centre of the area is mapped out of its own
    // coordinate system first.
    const QPointF centre = videoArea->mapToScene(QPointF(videoArea->width() / 2, videoArea->height() / 2));
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    ASSERT_EQ(entered.count(), 1);
    EXPECT_TRUE(entered.at(0).at(0).toBool()) << "the entry was playing";
    // Once the full-screen window takes over, the entry is paused and the small video area hidden,
    // so the recording is not playing in two places.
    EXPECT_EQ(voicemail.entry.getMediaState(), int(TimelineEntryVoiceMail::MediaPaused));
    EXPECT_FALSE(videoArea->isVisible());
    FullScreenVideoWindow* fullScreenWindow = fullScreen->fullScreenWindow();
    EXPECT_TRUE(fullScreenWindow->isVisible());

    // Leaving full screen while it plays: the player shows the video again and plays on from
    // where full screen left off.
    QObject* video = videoOf(fullScreenWindow);
    ASSERT_NE(video, nullptr);
    // Escape must come while full screen is really playing, otherwise the player would have no
    // playback to continue.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return video->property("playbackState").toInt() == int(QMediaPlayer::PlayingState); }, kWaitMs));
    QTest::keyClick(fullScreenWindow, Qt::Key_Escape);
    EXPECT_FALSE(fullScreenWindow->isVisible());
    EXPECT_TRUE(videoArea->isVisible());
    EXPECT_FALSE(player->property("mediaAtEnd").toBool());
    EXPECT_EQ(voicemail.entry.getMediaState(), int(TimelineEntryVoiceMail::MediaPlaying));
    // Read after leaving, when the full-screen player no longer runs. The entry plays on
    // meanwhile, hence the comparison with >= and not equality.
    const qint64 handedBack = video->property("position").toLongLong();
    ASSERT_TRUE(QTest::qWaitFor([&] { return voicemail.entry.getMediaPosition() >= handedBack; }, kWaitMs));
    // Ends the playback before the player, the window and the voicemail are destroyed.
    voicemail.entry.stopMedia();
}

} // namespace
