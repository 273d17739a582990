/*
 * Prepares the environment before GoogleTest reads its arguments, then turns the tests' result
 * into the exit code through secretSearchVerdict.
 */
#include "tests/support/Environment.h"
#include "tests/support/SecretSearch.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return TestSupport::secretSearchVerdict(RUN_ALL_TESTS());
}
