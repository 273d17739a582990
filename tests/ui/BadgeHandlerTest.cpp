// The main window's badge counters: they follow the core timeline's counts of new chats, calls,
// voicemails and busy-lamp contacts on a call, the list buttons of the shipped page show them, and
// "image://badge/infoBadge" is the red warning triangle.
#include "outside/ulm/Data/KrBLFInfo.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Simulator.h"
#include "tests/ui/FakePlatform.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Utils/BadgeHandler.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ulm::Models::Timeline;
using Ulm::Models::TimelineEntry;

TimelineEntry* entry(TimelineEntry::Type type, bool isNew)
{
    auto* made = new TimelineEntry(type);
    made->setHasNewComms(isNew);
    return made;
}

struct Counts {
    int chats, calls, voicemails, blf, sum;
};

Counts countsOf(const Utils::BadgeHandler& badges)
{
    return {badges.missedChatCount(), badges.missedCallCount(), badges.voicemailCount(),
            badges.blfContactOnCallCount(), badges.badgeCount()};
}

void expectCounts(const Utils::BadgeHandler& badges, const Counts& wanted, const char* when)
{
    const Counts seen = countsOf(badges);
    EXPECT_EQ(seen.chats, wanted.chats) << when;
    EXPECT_EQ(seen.calls, wanted.calls) << when;
    EXPECT_EQ(seen.voicemails, wanted.voicemails) << when;
    EXPECT_EQ(seen.blf, wanted.blf) << when;
    EXPECT_EQ(seen.sum, wanted.sum) << when;
}

TEST(BadgeHandler, CountsFollowTheTimelinesCountsAndTheirSignals)
{
    Timeline timeline(nullptr, nullptr, 1);
    // What is there before the handler is read at construction.
    timeline.addEntries({entry(TimelineEntry::Chat, true), entry(TimelineEntry::Chat, true),
                         entry(TimelineEntry::Chat, false), entry(TimelineEntry::Call, true),
                         entry(TimelineEntry::Call, true), entry(TimelineEntry::Call, false)});
    auto badges = std::make_unique<Utils::BadgeHandler>(&timeline, QQmlImageProviderBase::Pixmap);
    expectCounts(*badges, {2, 2, 0, 0, 4}, "at construction");

    QSignalSpy sum(badges.get(), &Utils::BadgeHandler::badgeCountChanged);
    QSignalSpy chats(badges.get(), &Utils::BadgeHandler::missedChatCountChanged);
    QSignalSpy calls(badges.get(), &Utils::BadgeHandler::missedCallCountChanged);
    QSignalSpy voicemails(badges.get(), &Utils::BadgeHandler::voiceMailCountChanged);
    QSignalSpy blf(badges.get(), &Utils::BadgeHandler::blfContactOnCallCountChanged);

    // 2 new chats, 3 new calls, 1 unread voicemail and no busy lamp make 6.
    timeline.addEntry(entry(TimelineEntry::Call, true));
    timeline.addEntry(entry(TimelineEntry::VoiceMail, true));
    expectCounts(*badges, {2, 3, 1, 0, 6}, "after a call and a voicemail");
    EXPECT_EQ(calls.count(), 1);
    EXPECT_EQ(voicemails.count(), 1);
    EXPECT_EQ(sum.count(), 2);

    // Reading a conversation takes it off the count; a busy-lamp contact on a call adds one.
    timeline.getTimelineEntryForType(TimelineEntry::Chat).first()->setHasNewComms(false);
    expectCounts(*badges, {1, 3, 1, 0, 5}, "after reading a chat");
    Ulm::Data::Call::KrBLFInfo busy;
    busy.setState(1);
    timeline.onBlfInfoReceived(&busy);
    expectCounts(*badges, {1, 3, 1, 1, 6}, "with a busy lamp");
    EXPECT_EQ(blf.count(), 1);
    busy.setState(0);
    timeline.onBlfContactStateChanged(&busy);
    expectCounts(*badges, {1, 3, 1, 0, 5}, "after the busy lamp's call");

    // A voicemail signal that brings the same count emits nothing; a chat signal always emits.
    sum.clear();
    chats.clear();
    voicemails.clear();
    emit timeline.newVoiceMailsCountChanged();
    EXPECT_EQ(voicemails.count(), 0);
    EXPECT_EQ(sum.count(), 0);
    emit timeline.newChatsCountChanged();
    EXPECT_EQ(chats.count(), 1);
    EXPECT_EQ(sum.count(), 1);

    // A caller that is not a timeline is ignored.
    sum.clear();
    QMetaObject::invokeMethod(badges.get(), "onMissedCallCountChanged");
    EXPECT_EQ(sum.count(), 0);
    expectCounts(*badges, {1, 3, 1, 0, 5}, "after a call without a timeline");

    // The main window's voicemail count from the SIP session is stored as it comes.
    badges->setVoicemailCount(4);
    EXPECT_EQ(badges->voicemailCount(), 4);
    EXPECT_EQ(badges->badgeCount(), 8);

    // Going, the handler tells the views that every count is 0.
    QList<int> atDestruction;
    Utils::BadgeHandler* going = badges.get();
    QObject::connect(going, &Utils::BadgeHandler::badgeCountChanged, [&] {
        atDestruction << going->missedChatCount() << going->missedCallCount() << going->voicemailCount()
                      << going->blfContactOnCallCount() << going->badgeCount();
    });
    badges.reset();
    EXPECT_EQ(atDestruction, (QList<int>{0, 0, 0, 0, 0}));
}

TEST(BadgeHandler, WithoutATimelineEveryCountIsZero)
{
    Utils::BadgeHandler badges(nullptr, QQmlImageProviderBase::Image);
    EXPECT_EQ(badges.timelineModel(), nullptr);
    expectCounts(badges, {0, 0, 0, 0, 0}, "without a timeline");
}

QQuickItem* findItem(QQuickItem* from, const QString& name)
{
    QList<QQuickItem*> queue{from};
    while (!queue.isEmpty()) {
        QQuickItem* next = queue.takeFirst();
        if (next->objectName() == name)
            return next;
        queue << next->childItems();
    }
    return nullptr;
}

// The number shown on a list button's badge, or "" when no badge is shown.
QString badgeOn(QQuickItem* button)
{
    QList<QQuickItem*> queue = button->childItems();
    while (!queue.isEmpty()) {
        QQuickItem* next = queue.takeFirst();
        if (!next->isVisible())
            continue;
        if (next->inherits("QQuickText"))
            return next->property("text").toString();
        queue << next->childItems();
    }
    return QString();
}

// The list buttons of the shipped page show the counts of the session's timeline and follow them.
TEST(BadgeHandler, TheListButtonsShowTheTimelinesCounts)
{
    FakePlatform platform;
    // Audio calls are provisioned (the main window reads the client's configuration).
    UiTest::SessionWindow t([](Ulm::Sessions::SessionManagerBase* session) {
        auto* client = qobject_cast<Ulm::Client*>(session->parent());
        ASSERT_TRUE(client && client->getConfig());
        client->getConfig()->setValue(125, true);
    });
    Timeline* timeline = t.window->getTimelineModel();
    ASSERT_TRUE(timeline);
    timeline->addEntries({entry(TimelineEntry::Chat, true), entry(TimelineEntry::Chat, true),
                          entry(TimelineEntry::Call, true), entry(TimelineEntry::Call, true),
                          entry(TimelineEntry::Call, true), entry(TimelineEntry::Call, false),
                          entry(TimelineEntry::VoiceMail, true)});
    ASSERT_TRUE(t.activate());
    t.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.window.get(), 30000));
    QQuickItem* messages = findItem(t.window->contentItem(), QStringLiteral("tabButtonMessages"));
    QQuickItem* calls = findItem(t.window->contentItem(), QStringLiteral("tabButtonCalls"));
    QQuickItem* voicemail = findItem(t.window->contentItem(), QStringLiteral("tabButtonVoicemail"));
    ASSERT_TRUE(messages && calls && voicemail);
    EXPECT_EQ(badgeOn(messages), QStringLiteral("2"));
    EXPECT_EQ(badgeOn(calls), QStringLiteral("3"));
    EXPECT_EQ(badgeOn(voicemail), QStringLiteral("1"));

    // A conversation read and a new missed call show at once; no count, no badge.
    timeline->getTimelineEntryForType(TimelineEntry::Chat).first()->setHasNewComms(false);
    timeline->addEntry(entry(TimelineEntry::Call, true));
    timeline->getTimelineEntryForType(TimelineEntry::VoiceMail).first()->setHasNewComms(false);
    EXPECT_EQ(badgeOn(messages), QStringLiteral("1"));
    EXPECT_EQ(badgeOn(calls), QStringLiteral("4"));
    EXPECT_EQ(badgeOn(voicemail), QString());
    EXPECT_TRUE(t.warnings.isEmpty()) << t.warnings.join('\n').toStdString();
}

// The demo run's list buttons show how many conversations are unread, calls missed and
// voicemails unheard in its history.
TEST(BadgeHandler, TheDemoRunsListButtonsShowItsNewEntries)
{
    FakePlatform platform;
    Ulm::Scenario scenario;
    scenario.demo = true;
    Ulm::Simulator::setScenario(scenario);
    struct Reset {
        ~Reset() { Ulm::Simulator::setScenario(Ulm::Scenario()); }
    } reset;
    UiTest::SessionWindow t;
    Timeline* timeline = t.window->getTimelineModel();
    ASSERT_TRUE(timeline);
    ASSERT_TRUE(t.activate());
    t.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.window.get(), 30000));
    const auto newOf = [timeline](TimelineEntry::Type type) {
        int count = 0;
        for (TimelineEntry* entry : timeline->getTimelineEntryForType(type))
            count += entry->hasNewComms() ? 1 : 0;
        return count;
    };
    const struct {
        const char* button;
        TimelineEntry::Type type;
    } rows[] = {{"tabButtonMessages", TimelineEntry::Chat},
                {"tabButtonCalls", TimelineEntry::Call},
                {"tabButtonVoicemail", TimelineEntry::VoiceMail}};
    for (const auto& row : rows) {
        QQuickItem* button = findItem(t.window->contentItem(), QLatin1String(row.button));
        ASSERT_TRUE(button) << row.button;
        // The libraries' lists may still arrive: the badge follows them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return badgeOn(button) == QString::number(newOf(row.type)); }, 60000))
            << row.button << ": " << qPrintable(badgeOn(button)) << " for " << newOf(row.type);
        EXPECT_GT(newOf(row.type), 0) << row.button << ": the demo has new entries of each kind";
    }
}

// The warning triangle as QML loads it, drawn on a white window.
TEST(BadgeHandler, InfoBadgeIsARedTriangleThroughQml)
{
    std::unique_ptr<Utils::SharedQmlEngineHelper> ownEngine;
    if (!Utils::SharedQmlEngineHelper::getSharedQmlEngine())
        ownEngine = std::make_unique<Utils::SharedQmlEngineHelper>(nullptr);
    QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine();
    Utils::BadgeHandler badges(nullptr, QQmlImageProviderBase::Pixmap);
    engine->addImageProvider(QStringLiteral("badge"), badges.createImageProvider());
    {
        QQmlComponent component(engine);
        component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                          "Window { width: 80; height: 40; visible: true; color: 'white'\n"
                          "  Image { x: 0; y: 0; source: 'image://badge/infoBadge'; sourceSize: Qt.size(12, 12) }\n"
                          "  Image { x: 20; y: 0; source: 'image://badge/infoBadgeActive'; sourceSize: Qt.size(12, 12) }\n"
                          "  Image { x: 40; y: 0; source: 'image://badge/other'; sourceSize: Qt.size(12, 12) }\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->update();
        ASSERT_TRUE(swapped.wait(30000));
        const QImage frame = window->screen()->grabWindow(window->winId()).toImage();
        ASSERT_FALSE(frame.isNull());
        // The style's "SymbolicRed", give or take the antialiasing at the edges.
        const auto red = [](const QColor& colour) {
            const QColor wanted(QStringLiteral("#FF5C4A"));
            return qAbs(colour.red() - wanted.red()) <= 8 && qAbs(colour.green() - wanted.green()) <= 8 &&
                   qAbs(colour.blue() - wanted.blue()) <= 8;
        };
        for (int left : {0, 20}) {
            // Red below the apex at (6, 2) and along the base; white beside the apex.
            EXPECT_TRUE(red(frame.pixelColor(left + 6, 3))) << left;
            EXPECT_TRUE(red(frame.pixelColor(left + 6, 8))) << left;
            EXPECT_TRUE(red(frame.pixelColor(left + 1, 11))) << left;
            EXPECT_TRUE(red(frame.pixelColor(left + 10, 11))) << left;
            EXPECT_EQ(frame.pixelColor(left + 6, 0), QColor(Qt::white)) << left;
            EXPECT_EQ(frame.pixelColor(left + 1, 3), QColor(Qt::white)) << left;
            EXPECT_EQ(frame.pixelColor(left + 11, 3), QColor(Qt::white)) << left;
        }
        // Another id leaves its picture unpainted.
        for (int x = 40; x < 52; ++x)
            for (int y = 0; y < 12; ++y)
                ASSERT_EQ(frame.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    }
    engine->removeImageProvider(QStringLiteral("badge"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QSize size;
    EXPECT_EQ(Utils::BadgeHandler::requestPixmap(QStringLiteral("infoBadge"), &size, QSize(12, 12)).size(),
              QSize(12, 12));
    EXPECT_EQ(size, QSize(12, 12));
}

} // namespace
