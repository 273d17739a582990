// What QML learns of the application through AppInfo (edition, version, network), and the
// clipboard texts cleaned for dialling.
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/NetworkInterfaceMonitor.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/utils/ApplicationAdapter.h"
#include "ui/pc/libqml/utils/QmlClipboardAdapter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <memory>

#include <gtest/gtest.h>

namespace {

using Ulm::Setting::Settings;
using Ulm::Utils::NetworkInterfaceMonitor;

// Reads AppInfo's properties in an engine of its own, so the singleton is made afresh.
std::unique_ptr<QObject> readAppInfo(QQmlEngine& engine)
{
    // Every call registers the types again, so the registration has to bear being repeated in one
    // process. Without it the import of Quillon 2.0 in the text below would not resolve.
    registerQmlTypes();
    QQmlComponent component(&engine);
    // Each property is a binding, not a copy taken once: when AppInfo signals a change, the object
    // made here takes the new value. The network test relies on this and reads the same object
    // again after the monitor has changed.
    component.setData("import QtQml 2.0\nimport Quillon 2.0\nQtObject {\n"
                      " property bool plenar: AppInfo.isPlenarVariant\n"
                      " property bool convocat: AppInfo.isConvocatVariant\n"
                      " property bool desktop: AppInfo.isDesktopVariant\n"
                      " property bool ucaas: AppInfo.isUCaaSVariant\n"
                      " property bool renderer2d: AppInfo.is2dRendererEnabled\n"
                      " property string version: AppInfo.version\n"
                      " property string patchVersion: AppInfo.patchVersion\n"
                      " property string accessCode: AppInfo.accessCode\n"
                      " property string privacy: AppInfo.privacyPolicyUrl\n"
                      " property bool network: AppInfo.networkAvailable\n"
                      " property int modifiers: AppInfo.keyboardModifiers() }",
                      QUrl(QStringLiteral("qrc:/appinfo-test.qml")));
    // The caller owns the object and must let it go before the engine. The tests get that order by
    // declaring the engine first, since locals are destroyed in reverse.
    std::unique_ptr<QObject> object(component.create());
    // An ASSERT macro cannot stand in a function that returns a value. A text that fails to
    // compile is therefore reported here with its QML errors, and the null goes back for the
    // caller to stop on.
    EXPECT_NE(object, nullptr) << component.errorString().toStdString();
    return object;
}

TEST(AppInfo, EditionAndVersionAsQmlReadsThem)
{
    // One row holds the settings to write and also the values QML must read back, as each flag is
    // expected to come through unchanged.
    struct Case {
        const char* name;
        bool plenar, convocat, desktop, ucaas, renderer2d;
        const char* accessCode;
    };
    // The flags are independent of each other: "convocat" and "ucaas" are set together with
    // desktop, while plenar stands without it.
    const Case cases[] = {
        {"default", false, false, true, false, false, ""},
        {"plenar with code", true, false, false, false, true, "A1-22"},
        {"convocat", false, true, true, false, false, ""},
        {"ucaas", false, false, true, true, true, "x"},
    };
    for (const Case& c : cases) {
        // The settings belong to the whole process. Each row writes all six before its engine
        // exists, so nothing is left over from the row before.
        Settings::setDesktopPlenarMode(c.plenar);
        Settings::setConvocatVariant(c.convocat);
        Settings::setDesktopVariant(c.desktop);
        Settings::setUCaaSVariant(c.ucaas);
        Settings::setIs2dRendererEnabled(c.renderer2d);
        Settings::setAccessCode(QLatin1String(c.accessCode));
        QQmlEngine engine;
        const auto info = readAppInfo(engine);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->property("plenar").toBool(), c.plenar) << c.name;
        EXPECT_EQ(info->property("convocat").toBool(), c.convocat) << c.name;
        EXPECT_EQ(info->property("desktop").toBool(), c.desktop) << c.name;
        EXPECT_EQ(info->property("ucaas").toBool(), c.ucaas) << c.name;
        EXPECT_EQ(info->property("renderer2d").toBool(), c.renderer2d) << c.name;
        EXPECT_EQ(info->property("accessCode").toString(), QLatin1String(c.accessCode)) << c.name;
        // Version and patch version are the same in every row, so they do not depend on the
        // edition. The patch version is the version cut at its last dot: 3.2.2 gives 3.2.
        EXPECT_EQ(info->property("version").toString(), QStringLiteral("3.2.2")) << c.name;
        EXPECT_EQ(info->property("patchVersion").toString(), QStringLiteral("3.2")) << c.name;
        EXPECT_TRUE(info->property("privacy").toString().isEmpty()) << c.name;
        // No key is held during the test, and 0 is Qt::NoModifier.
        EXPECT_EQ(info->property("modifiers").toInt(), 0) << c.name;
    }
    // The last row leaves ucaas, the 2D renderer and the code "x" set. Going back to the values of
    // the "default" row keeps them from tests that run later in this process.
    Settings::setDesktopPlenarMode(false);
    Settings::setConvocatVariant(false);
    Settings::setDesktopVariant(true);
    Settings::setUCaaSVariant(false);
    Settings::setIs2dRendererEnabled(false);
    Settings::setAccessCode(QString());
}

TEST(AppInfo, PatchVersionDropsOnlyTheLastPart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"3.2.2", "3.2"}, {"10.0.1.7", "10.0.1"}, {"3", "3"}, {"", ""}, {"3.", "3"}};
    for (const auto& c : cases)
        EXPECT_EQ(QML::ApplicationAdapter::versionWithoutLastPart(QLatin1String(c.first)), QLatin1String(c.second))
            << c.first;
}

TEST(AppInfo, NetworkStateFollowsTheMonitor)
{
    NetworkInterfaceMonitor* monitor = NetworkInterfaceMonitor::instance();
    // The monitor is shared by the process and may hold any state by now. A known start makes the
    // later change to false a real change.
    monitor->setNetworkAvailable(true);
    QQmlEngine engine;
    const auto info = readAppInfo(engine);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->property("network").toBool());

    // A second adapter beside the engine's own one. Both follow the same monitor, so one call to
    // it must reach the C++ signal and the QML binding alike.
    QML::ApplicationAdapter adapter;
    EXPECT_EQ(adapter.parent(), nullptr);
    QSignalSpy changed(&adapter, &QML::ApplicationAdapter::networkAvailableChanged);
    monitor->setNetworkAvailable(false);
    // This must stop the test when it fails, because the next line reads the first recorded
    // signal. The signal carries the new state as its argument.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed.at(0).at(0).toBool());
    EXPECT_FALSE(adapter.networkAvailable());
    // No event loop runs in between, so the change has to reach the binding within the monitor's
    // own call.
    EXPECT_FALSE(info->property("network").toBool());
    monitor->setNetworkAvailable(false); // no change, no signal
    EXPECT_EQ(changed.count(), 1);
    monitor->setNetworkAvailable(true);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_TRUE(changed.at(1).at(0).toBool());
    EXPECT_TRUE(info->property("network").toBool());
}

TEST(ClipboardAdapter, HostileClipboardTextsAreCleaned)
{
    // The dial pad column: each run of words is a pause, and only pauses at the very start of
    // the text go, so blanks or signs before the first word keep it.
    struct Case {
        const char* name;
        QString clipboard;
        QString phoneOrUri;
        QString dialpadPasting;
    };
    // Two rows traced: in "control characters" the 0 of the escape sequence counts as a digit,
    // giving +150, and its m becomes the closing pause. In "non-ASCII letters" the é before the t
    // is a sign, so the pause of the t is not at the very start and stays: ",50".
    const Case cases[] = {
        {"sips with blanks", QStringLiteral("  sips:bob@example.com  \n"), QStringLiteral("sips:bob@example.com"),
         QStringLiteral(",,,")},
        {"scheme not at the start", QStringLiteral("call sip:12@x"), QStringLiteral("12"), QStringLiteral("12,")},
        {"scheme in capitals", QStringLiteral("SIP:5@x"), QStringLiteral("5"), QStringLiteral("5,")},
        {"letters only", QStringLiteral("nobody here"), QString(), QString()},
        {"control characters", QStringLiteral("\t+1\a 5\x1b[0m\n"), QStringLiteral("+150"), QStringLiteral("+150,")},
        {"control characters in a URI", QStringLiteral("sip:a\x01" "b@x\x7f"), QStringLiteral("sip:ab@x"),
         QStringLiteral(",,")},
        {"non-ASCII letters", QString::fromUtf8("\xc3\xa9t\xc3\xa9 5\xe2\x80\x93" "0"), QStringLiteral("50"),
         QStringLiteral(",50")},
        {"plus signs inside", QStringLiteral("+1+2++3"), QStringLiteral("+123"), QStringLiteral("+123")},
    };
    QmlClipboardAdapter adapter;
    for (const Case& c : cases) {
        adapter.setText(c.clipboard);
        // The text comes back untouched, control characters included. Cleaning belongs to the two
        // other getters and not to setText.
        EXPECT_EQ(adapter.getText(), c.clipboard) << c.name;
        EXPECT_EQ(adapter.getPhoneNumberOrTelUri(), c.phoneOrUri) << c.name;
        EXPECT_EQ(adapter.getDialpadText(true, true), c.dialpadPasting) << c.name;
    }
}

TEST(ClipboardAdapter, MegabyteTextIsCleanedInOnePass)
{
    QmlClipboardAdapter adapter;
    // 512 * 1024 pairs make 1,048,576 characters. With pauses on, every "a" turns into one comma,
    // so the length stays the same. With both flags false the letters leave nothing behind and
    // half the length remains.
    adapter.setText(QStringLiteral("1a").repeated(512 * 1024));
    const QString dialpad = adapter.getDialpadText(true, true);
    EXPECT_EQ(dialpad.size(), 1024 * 1024);
    EXPECT_TRUE(dialpad.startsWith(QStringLiteral("1,1,")));
    EXPECT_EQ(adapter.getDialpadText(false, false), QStringLiteral("1").repeated(512 * 1024));
    EXPECT_EQ(adapter.getPhoneNumberOrTelUri().size(), 512 * 1024);

    // Inside a URI the letters stay and the blanks go: each "a b" keeps 2 of its 3 characters, so
    // 300 * 1024 of them leave 600 * 1024, plus 4 for "sip:".
    adapter.setText(QStringLiteral("sip:") + QStringLiteral("a b").repeated(300 * 1024));
    EXPECT_EQ(adapter.getPhoneNumberOrTelUri().size(), 4 + 600 * 1024);
}

TEST(ClipboardAdapter, SelectionIsWrittenOnlyWhenAsked)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Whether a selection clipboard exists depends on the platform: X11 has one, Windows does not.
    // Each kind gets its own checks.
    if (!clipboard->supportsSelection()) {
        // Without a selection clipboard (the offscreen platform) the flag must not matter.
        QmlClipboardAdapter adapter;
        adapter.setText(QStringLiteral("one"), false);
        EXPECT_EQ(clipboard->text(QClipboard::Clipboard), QStringLiteral("one"));
        adapter.setText(QStringLiteral("two"), true);
        EXPECT_EQ(clipboard->text(QClipboard::Clipboard), QStringLiteral("two"));
        return;
    }
    // The selection is filled directly, past the adapter, so that a write to it by the first
    // setText would show as a lost "kept".
    clipboard->setText(QStringLiteral("kept"), QClipboard::Selection);
    QmlClipboardAdapter adapter;
    adapter.setText(QStringLiteral("one"), false);
    EXPECT_EQ(clipboard->text(QClipboard::Clipboard), QStringLiteral("one"));
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("kept"));
    // Without the second argument the selection is written too, so callers that must spare it have
    // to pass false.
    adapter.setText(QStringLiteral("two"));
    EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("two"));
}

} // namespace
