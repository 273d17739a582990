// The program starts as ./run starts it: signed in by itself, on the Messages view.
#include "tests/journeys/Journey.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

TEST(StartJourney, TheDemoSignsInAndShowsTheMessages)
{
    Journey::Program& program = Journey::Program::signedIn();
    ASSERT_TRUE(program.ready()) << program.why().toStdString();
    EXPECT_EQ(program.view(), QStringLiteral("chatHistoryView"));
    if (std::getenv("JOURNEY_TREE"))
        std::printf("%s\n", program.tree().toUtf8().constData());
}

} // namespace
