#include "tests/support/Environment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
