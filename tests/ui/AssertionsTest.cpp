// Failed preconditions never abort: each is one critical line of the failed-checks category with
// the tested expression, what the code does now, the function signature and the source file, and
// the code returns or goes on as the form says.
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Utils/Assertions.h"

#include <QList>

#include <gtest/gtest.h>

#include <functional>

// Stands outside the unnamed namespace because the function signature is part of the expected
// lines and would otherwise name that namespace too.
struct AssertionSample {
    // The void method has no result to compare, so this counter shows whether it got past its
    // check. Tests set it to 0 before use.
    static int steps;

    static void stepUnlessNull(const int* value)
    {
        TESSEL_ASSERT_RETURN(value);
        steps += *value;
    }

    static int lengthOf(const QString& id)
    {
        // No real length is -1, so the result tells a failed check from a measured text.
        TESSEL_ASSERT_RETURN_VALUE(!id.isEmpty(), -1);
        return id.size();
    }

    static int sumOfPositives(const QList<int>& values)
    {
        int sum = 0;
        for (int value : values) {
            // The form has to act on this loop, so it cannot be wrapped in a do-while of its own.
            // Zero fails as well as negative values.
            TESSEL_ASSERT_CONTINUE(value > 0);
            sum += value;
        }
        return sum;
    }

    static int sumUpToFirstNegative(const QList<int>& values)
    {
        int sum = 0;
        for (int value : values) {
            // Zero passes here. For 1, 2, -3, 4 the sum stays 3, where going on would have made it
            // 7.
            TESSEL_ASSERT_BREAK(value >= 0);
            sum += value;
        }
        return sum;
    }
};

int AssertionSample::steps = 0;

namespace {

TEST(Assertions, EachFormLogsItsTextWithFunctionAndFileAndGoesOnAsItSays)
{
    // Matches the logged path because the forms are expanded in this same source file.
    const QString file = QStringLiteral(__FILE__);
    struct Case {
        const char* name;
        std::function<int()> run;
        int result;
        QString line;
    };
    // The tested expression is logged as written in the sample, so renaming a parameter there
    // changes the expected line.
    const Case cases[] = {
        {"return",
         [] {
             AssertionSample::steps = 0;
             AssertionSample::stepUnlessNull(nullptr);
             return AssertionSample::steps;
         },
         0,
         "value failed. Returning from failed assertion static void AssertionSample::stepUnlessNull(const int*) "
             + file},
        {"return value", [] { return AssertionSample::lengthOf(QString()); }, -1,
         "!id.isEmpty() failed. Returning from failed assertion with return value static int "
         "AssertionSample::lengthOf(const QString&) "
             + file},
        {"continue", [] { return AssertionSample::sumOfPositives({1, -2, 3}); }, 4,
         "value > 0 failed. continue with failed assertion static int AssertionSample::sumOfPositives(const "
         "QList<int>&) "
             + file},
        {"break", [] { return AssertionSample::sumUpToFirstNegative({1, 2, -3, 4}); }, 3,
         "value >= 0 failed. break with failed assertion static int AssertionSample::sumUpToFirstNegative(const "
         "QList<int>&) "
             + file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of earlier cases out of the comparison.
        UiTest::LogCapture log;
        EXPECT_EQ(c.run(), c.result);
        // Comparing the whole list also proves that there is exactly one critical line, even where
        // the loop goes on after the failure.
        EXPECT_EQ(log.lines(QtCriticalMsg), QStringList{c.line});
    }
}

TEST(Assertions, PassingPreconditionsLogNothing)
{
    UiTest::LogCapture log;
    const int three = 3;
    AssertionSample::steps = 0;
    // A pointer that is not null reaches the addition, which moves the counter from 0 to 3.
    AssertionSample::stepUnlessNull(&three);
    EXPECT_EQ(AssertionSample::steps, 3);
    EXPECT_EQ(AssertionSample::lengthOf("ab"), 2);
    EXPECT_EQ(AssertionSample::sumOfPositives({1, 2}), 3);
    EXPECT_EQ(AssertionSample::sumUpToFirstNegative({1, 2}), 3);
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty());
}

} // namespace
