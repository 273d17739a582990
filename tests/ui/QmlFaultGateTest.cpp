// The QML fault gate of the test programs: each kind of QML fault fails the test that causes it,
// with the engine's line in the failure, and a line that is no fault fails nothing.
#include "tests/support/qml/QmlFaultGate.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using TestSupport::QmlFaultGate::isFault;

TEST(QmlFaultGate, TellsFaultLinesFromOtherLines)
{
    struct Case {
        const char* line;
        bool fault;
    };
    const Case cases[] = {
        {"qrc:/windows/MainWindow/X.qml:12: TypeError: Property 'moveSelection' of object QML::MainWindow(0x1) is not a function", true},
        {"qrc:/a.qml:3: ReferenceError: nothing is not defined", true},
        {"qrc:/a.qml:3: Error: Cannot assign to read-only property \"transferFiles\"", true},
        {"qrc:/a.qml:3: TypeError: Cannot read property 'sections' of null", true},
        {"qrc:/a.qml:3:5: Unable to assign [undefined] to QString", true},
        {"qrc:/a.qml:3:5: QML Image: Failed to get image from provider: image://badge/none", true},
        {"qrc:/a.qml:3:5: QML Image: Cannot open: qrc:/images/missing.png", true},
        {"qrc:/a.qml:3:5: Nothing is not a type", true},
        {"qrc:/a.qml:3:5: QML Item: Binding loop detected for property \"width\"", true},
        {"State changed: contactsView", false},
        {"QML Image: Cannot open: file:///home/someone/picture.png", false},
        {"app.ui: Logging initialized", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isFault(QString::fromLatin1(c.line)), c.fault) << c.line;
    // faultsIn takes a whole text, splits it at line breaks and keeps just the fault lines,
    // unshortened. Of the three lines here, "one" and "two" are dropped.
    EXPECT_EQ(TestSupport::QmlFaultGate::faultsIn(QStringLiteral("one\nqrc:/a.qml:1: ReferenceError: x is not defined\ntwo")),
              QStringList{QStringLiteral("qrc:/a.qml:1: ReferenceError: x is not defined")});
}

// Each kind made by a small piece of QML on the shared engine fails the running test.
TEST(QmlFaultGate, EachKindOfFaultFailsTheRunningTestWithItsLine)
{
    struct Case {
        const char* name;
        const char* qml;
        const char* expected;
    };
    // Each expected text is a substring of the engine's message, so it has to be specific enough
    // to tell its own kind from the others.
    const Case cases[] = {
        {"type error", "Item { Component.onCompleted: helper.noSuchMember() }", "is not a function"},
        {"reference error", "Item { width: noSuchName }", "ReferenceError: noSuchName is not defined"},
        {"null read", "Item { property var nothing: null; width: nothing.width }", "Cannot read property 'width' of null"},
        {"assignment to an invokable", "Item { Item { id: inner } Component.onCompleted: inner.grabToImage = 1 }",
         "Cannot assign to read-only property \"grabToImage\""},
        {"binding loop", "Item { width: height + 1; height: width + 1 }", "Binding loop detected"},
        {"missing qrc image", "Image { source: 'qrc:/no/such/picture.png' }", "Cannot open: qrc:/no/such/picture.png"},
    };
    QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine();
    ASSERT_NE(engine, nullptr);
    // The helper is a bare QObject without a noSuchMember, so calling that member raises the
    // TypeError. It is declared outside the loop and therefore outlives each context that refers
    // to it.
    QObject helper;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The macro passes only if its block produces exactly one non-fatal failure and that
        // failure contains the expected text, so a snippet must not raise a second fault. Inside
        // the block the object is destroyed before its component, and the component before its
        // context. The qrc URL given to setData becomes the location in the engine's message.
        EXPECT_NONFATAL_FAILURE(
                {
                    QQmlContext context(engine->rootContext());
                    context.setContextProperty(QStringLiteral("helper"), &helper);
                    QQmlComponent component(engine);
                    component.setData(QByteArray("import QtQuick 2.15\n") + c.qml,
                                      QUrl(QStringLiteral("qrc:/gate/%1.qml").arg(QLatin1String(c.name))));
                    std::unique_ptr<QObject> object(component.create(&context));
                    // Images load when their item is polished: the events of a moment.
                    QTest::qWait(20);
                },
                c.expected);
    }
}

// A call from the main window's page to a member the window does not have fails the test.
TEST(QmlFaultGate, ACallOfAMissingMainWindowMemberFailsTheTest)
{
    UiTest::SessionWindow w;
    ASSERT_TRUE(w.activate());
    // The probe is created in the context of the window's root object because rootWindow is
    // resolved there. Without that context the name itself would be unknown, and the message would
    // be a ReferenceError rather than the TypeError expected below.
    QQmlContext* context = qmlContext(w.window->rootObject());
    ASSERT_NE(context, nullptr);
    // The import takes the first line of the probe's source, so the call is reported at
    // Probe.qml:2.
    EXPECT_NONFATAL_FAILURE(
            {
                QQmlComponent component(w.window->engine());
                component.setData("import QtQuick 2.15\nItem { Component.onCompleted: rootWindow.noSuchMember(1) }\n",
                                  QUrl(QStringLiteral("qrc:/windows/MainWindow/Probe.qml")));
                std::unique_ptr<QObject> probe(component.create(context));
            },
            "qrc:/windows/MainWindow/Probe.qml:2: TypeError: Property 'noSuchMember' of object QML::MainWindow");
}

} // namespace
