#include "tests/support/Environment.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/qml/QmlFaultGate.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The plugin is loaded into a process that holds none of the program's code, as a QML engine
// outside the program would load it.
int main(int argc, char** argv)
{
    TestSupport::prepareEnvironment();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A QML fault of the plugin's QML fails the test that loads it.
    TestSupport::QmlFaultGate::installForGoogleTest();
    return TestSupport::secretSearchVerdict(TestSupport::QmlFaultGate::verdict(RUN_ALL_TESTS()));
}
