// The program starts as ./run starts it: signed in by itself, on the Messages view.
#include "tests/journeys/Journey.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

TEST(StartJourney, TheDemoSignsInAndShowsTheMessages)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    EXPECT_EQ(program.view(), QStringLiteral("chatHistoryView"));
    if (std::getenv("JOURNEY_TREE"))
        std::printf("%s\n", program.tree().toUtf8().constData());
}

// The centre of an item in its window's scene.
QPointF sceneCentre(QQuickItem* item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// The scene rectangle of an item.
QRectF sceneRect(QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The tour marks each entry of its page on the part of the window the entry names: the letters
// A to D on the four regions, the numbers on the parts of the list pane; Next moves on, and the
// last page's Next ends the tour.
TEST(StartJourney, TheTourMarksThePartsItsPagesName)
{
    Journey::Program& p = Journey::Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("getStartedButton")) || p.visible(QStringLiteral("quickStartButton")); }, 60000));
    ASSERT_TRUE(p.click(p.visible(QStringLiteral("getStartedButton")) ? QStringLiteral("getStartedButton")
                                                                       : QStringLiteral("quickStartButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("onboarding")); }));

    // The mark of a letter or number stands inside the item the entry names.
    const auto markOn = [&](const QString& mark, const QString& part) {
        QQuickItem* on = p.item(part);
        if (!on)
            return false;
        for (QQuickItem* shown : p.items(QStringLiteral("onboardingMark")))
            if (shown->isVisible() && shown->property("text").toString() == mark
                && sceneRect(on).contains(sceneCentre(shown)))
                return true;
        return false;
    };
    struct Mark {
        const char* mark;
        const char* part;
    };
    const std::vector<std::vector<Mark>> pages = {
        {{"A", "tabStrip"}, {"B", "sectionB"}, {"C", "sectionC"}, {"D", "tabButtonDialer"}},
        {},
        {{"1", "newMessageButton"}, {"2", "searchField"}, {"3", "filterToggle"}, {"4", "historyList"}},
        {{"1", "sectionC"}, {"2", "sectionC"}, {"3", "sectionC"}},
        {{"1", "onboardingCallingWindowSketch"}, {"5", "onboardingCallingWindowSketch"}},
    };
    for (size_t page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(page + 1);
        for (const Mark& m : pages[page])
            EXPECT_TRUE(p.waitFor([&] { return markOn(QLatin1String(m.mark), QLatin1String(m.part)); }))
                << m.mark << " on " << m.part << "; marks: "
                << p.texts(QStringLiteral("onboardingMark")).join(QLatin1Char(',')).toStdString();
        if (page == 1) {
            // The main menu's entries outline the tab buttons they name.
            EXPECT_TRUE(p.waitFor([&] { return p.items(QStringLiteral("onboardingMarkArea")).size() >= 7; }));
        }
        ASSERT_TRUE(p.click(QStringLiteral("onboardingNext")));
    }
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("onboarding")); }));
}

// The tour can be left before its end: Escape on any page, or its close button.
TEST(StartJourney, EscapeOrTheCloseButtonLeavesTheTour)
{
    Journey::Program& p = Journey::Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const auto startTour = [&] {
        if (!p.waitFor([&] { return p.visible(QStringLiteral("getStartedButton")) || p.visible(QStringLiteral("quickStartButton")); }))
            return false;
        if (!p.click(p.visible(QStringLiteral("getStartedButton")) ? QStringLiteral("getStartedButton")
                                                                   : QStringLiteral("quickStartButton")))
            return false;
        return p.waitFor([&] { return p.visible(QStringLiteral("onboarding")); });
    };
    ASSERT_TRUE(startTour());
    ASSERT_TRUE(p.click(QStringLiteral("onboardingNext")));
    EXPECT_EQ(p.text(QStringLiteral("onboardingHeader")), QStringLiteral("Main Menu"));
    p.press(Qt::Key_Escape);
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("onboarding")); }));

    ASSERT_TRUE(startTour());
    ASSERT_TRUE(p.click(QStringLiteral("onboardingClose")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("onboarding")); }));
}

} // namespace
