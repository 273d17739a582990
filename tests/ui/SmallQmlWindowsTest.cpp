// The small windows: the add-in notification following its model, the update request's texts
// and answers, the call debug window, and the popup's contents replaced without deleting them.
#include "outside/ulm/ApiProvider/ConnectorModel.h"
#include "outside/ulm/MediaEngine/WebRTC/CallDebugInfo.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/Widgets/PopupWindow.h"
#include "ui/pc/libqml/components/AutoUpdateRequestDialog.h"
#include "ui/pc/libqml/components/CallDebugWindow.h"
#include "ui/pc/libqml/components/ConnectorNotification.h"
#include "ui/pc/libqml/QmlTypes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaProperty>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <limits>

namespace {

using Ulm::ApiProvider::ConnectorData;
using Ulm::ApiProvider::ConnectorModel;

// The QML warnings of the shared engine while it lives.
struct QmlWarnings {
    // The types are registered before a test loads any page that may use them. Create this object
    // before the window under test, or warnings raised while its page loads are missed.
    QmlWarnings()
    {
        registerQmlTypes();
        connection = QObject::connect(Utils::SharedQmlEngineHelper::getSharedQmlEngine(), &QQmlEngine::warnings,
                                      [this](const QList<QQmlError>& errors) {
                                          for (const QQmlError& error : errors)
                                              lines << error.toString();
                                      });
    }
    // The lambda captures this and the connection has no receiver object to end it. Without the
    // disconnect, a later warning from the shared engine would write into a destroyed list.
    ~QmlWarnings() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    QStringList lines;
};

// Every item below the root in the visual tree (delegates of lists and repeaters included).
QList<QQuickItem*> visualItems(QObject* root)
{
    // Breadth first: an item is taken from the front and its children join the back, so parents
    // come before their children. A root that is null or not a QQuickItem gives an empty list.
    QList<QQuickItem*> items;
    QList<QQuickItem*> pending;
    if (auto* item = qobject_cast<QQuickItem*>(root))
        pending << item;
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        items << item;
        pending << item->childItems();
    }
    return items;
}

QStringList itemTexts(QObject* root)
{
    QStringList texts;
    for (QQuickItem* item : visualItems(root)) {
        const QVariant text = item->property("text");
        // An item without a text property returns an invalid QVariant and is skipped. isVisible()
        // also takes hidden ancestors into account, so text on a hidden panel does not count.
        if (text.isValid() && item->isVisible())
            texts << text.toString();
    }
    return texts;
}

// Returns the first match in breadth-first order, or null. Where delegates repeat an object name,
// search from the delegate's own root, as the notification test does with its row.
QQuickItem* findItem(QObject* root, const QString& name)
{
    for (QQuickItem* item : visualItems(root)) {
        if (item->objectName() == name)
            return item;
    }
    return nullptr;
}

TEST(ConnectorNotification, ShowsWhileTheModelHasRowsAndHidesWhenItHasNone)
{
    QmlWarnings warnings;
    UiTest::LogCapture log;
    // The model is declared before the window, so it outlives the window that follows it. The log
    // capture also comes first, because the page is loaded while the window is constructed.
    ConnectorModel model;
    model.addConnector(QStringLiteral("Desk Dialer"), QStringLiteral("Acme"), QStringLiteral("Dials from the desk"),
                       QStringLiteral("1.2"));
    std::unique_ptr<QML::ConnectorNotification> window(new QML::ConnectorNotification(&model, nullptr));
    EXPECT_EQ(window->title(), QStringLiteral("New Add-ins"));
    EXPECT_EQ(window->getMinimumWindowSize(), QSize(640, 160));
    EXPECT_EQ(window->getMaximumWindowSize(), QSize(640, 1024));
    EXPECT_FALSE(window->flags() & Qt::WindowMinimizeButtonHint);
    ASSERT_NE(window->rootObject(), nullptr);
    EXPECT_TRUE(window->isVisible()) << "an add-in on offer at construction shows the window";
    // A failure to load the page would be logged as a critical message starting with "loadQML(".
    EXPECT_FALSE(log.containsStart(QtCriticalMsg, QStringLiteral("loadQML(")));

    // Texts are compared whole, so a label and its value, as in "Vendor Name: Acme", must be in
    // one text item.
    const QStringList texts = itemTexts(window->rootObject());
    for (const char* text : {"Desk Dialer", "-", "Enable", "Disable", "Vendor Name: Acme",
                             "Description: Dials from the desk", "Version: 1.2"})
        EXPECT_TRUE(texts.contains(QLatin1String(text))) << text;

    // The window must react within the model call itself, as no event loop runs between the change
    // and the check.
    model.removeConnector(0);
    EXPECT_FALSE(window->isVisible());
    // Two rows are added, the first of them "Notes", which is row 0 for the click further down.
    // Both have an empty description.
    model.addConnector(QStringLiteral("Notes"), QStringLiteral("B"), QString(), QStringLiteral("2"));
    model.addConnector(QStringLiteral("Board"), QStringLiteral("C"), QString(), QStringLiteral("3"));
    EXPECT_TRUE(window->isVisible());

    // Closing hides the window; it comes back with the next offer.
    window->close();
    EXPECT_FALSE(window->isVisible());
    // Closing left both rows in the model, so this is the step from two to three. The window must
    // show on any new row and not only when the model stops being empty.
    model.addConnector(QStringLiteral("Later"), QStringLiteral("D"), QString(), QStringLiteral("4"));
    EXPECT_TRUE(window->isVisible());

    // Enable answers the add-in in the core's model.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    // Row 0 is "Notes" now, since "Desk Dialer" was removed. The button is looked up inside this
    // row because other rows can hold a button of the same name.
    QQuickItem* row = findItem(window->rootObject(), QStringLiteral("connectorRow0"));
    ASSERT_NE(row, nullptr);
    QQuickItem* enable = findItem(row, QStringLiteral("enableButton"));
    ASSERT_NE(enable, nullptr);
    // mouseClick() takes window coordinates, so the centre of the button is mapped from its own
    // coordinates to the scene.
    const QPointF centre = enable->mapToScene(QPointF(enable->width() / 2, enable->height() / 2));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre.toPoint());
    // Enabling changes the state of the row but does not remove it, so index 0 still leads to the
    // answered add-in.
    EXPECT_EQ(model.index(0, 0).data(ConnectorModel::StateRole).toInt(), int(ConnectorData::Accepted));
    EXPECT_EQ(warnings.lines, QStringList());
}

// The texts of the update request in every situation the dialog knows.
TEST(AutoUpdateRequestDialog, TextsFollowTheUpdateAndItsDownload)
{
    struct Case {
        bool mandatory, ready, menu, available, progress;
        const char* windowTitle;
        const char* title;
        QString body;
        const char* button;
    };
    // The application's name and version are read at run time, just as the expected text needs
    // them, so the test does not depend on how the test program is named.
    const QString upToDate = QStringLiteral("%1 version %2 is the latest version.")
                                     .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    // The trailing space is part of the expected text, since the body is compared exactly.
    const QString later = QStringLiteral("New update is ready to install. You can update now or update later by "
                                         "selecting the menu item \"Check for Updates\". ");
    // The flags select the texts. An optional update started from the menu has no body, as the
    // hint about the menu item would be pointless there. An optional update that is not ready has
    // an empty button text. For a mandatory one, ready decides between installing and downloading.
    // The empty window title in the last row is not compared, because the progress branch expects
    // its own title.
    const Case cases[] = {
        {false, false, false, false, false, "Update Status", "You're up-to-date.", upToDate, "OK"},
        {false, true, false, true, false, "Update Available", "A new update is ready to install.", later, "Update Now"},
        {false, true, true, true, false, "Update Available", "A new update is ready to install.", QString(),
         "Update Now"},
        {false, false, false, true, false, "Update Available", "A new update is ready to install.", later, ""},
        {true, true, false, true, false, "Mandatory Update Available", "A new mandatory update is ready to install.",
         QStringLiteral("You must install the update to continue."), "Update Now"},
        {true, false, false, true, false, "Mandatory Update Available",
         "A new mandatory update is ready to download.",
         QStringLiteral("You should download and install the latest version to continue."), "Download and Install"},
        {true, false, false, true, true, "", "Downloading...", QString(), "Download and Install"},
    };
    QmlWarnings warnings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        QML::AutoUpdateRequestDialog dialog(c.mandatory, c.ready, c.menu, c.available);
        EXPECT_EQ(dialog.modality(), c.mandatory ? Qt::ApplicationModal : Qt::NonModal);
        EXPECT_EQ(dialog.getMinimumWindowSize(), QSize(565, 125));
        // Minimum and maximum are equal, which fixes the size of the dialog.
        EXPECT_EQ(dialog.getMaximumWindowSize(), QSize(565, 125));
        // The spy is attached before the progress bar is switched on, so it counts from the first
        // change.
        QSignalSpy progressShown(&dialog, &QML::AutoUpdateRequestDialog::showDownloadProgressChanged);
        dialog.showAndActivate();
        if (c.progress) {
            // The second call repeats the value and must stay silent. Showing the progress also
            // replaces the window title and the heading, which becomes "Downloading...".
            dialog.showDownloadProgressBar(true);
            dialog.showDownloadProgressBar(true);
            EXPECT_EQ(progressShown.count(), 1) << "only a change is announced";
            EXPECT_EQ(dialog.title(), QStringLiteral("Updating %1").arg(QCoreApplication::applicationName()));
        } else {
            EXPECT_EQ(dialog.title(), QLatin1String(c.windowTitle));
        }
        EXPECT_EQ(dialog.contentTextTitle(), QLatin1String(c.title));
        EXPECT_EQ(dialog.contentText(), c.body);
        EXPECT_EQ(dialog.buttonText(), QLatin1String(c.button));
        ASSERT_NE(dialog.rootObject(), nullptr);
        // The heading is also looked for among the visible items, which proves that the page
        // displays the property and does not merely store it.
        const QStringList texts = itemTexts(dialog.rootObject());
        EXPECT_TRUE(texts.contains(QLatin1String(c.title)));
    }
    EXPECT_EQ(warnings.lines, QStringList());
}

// What each answer emits, whether the dialog stays open, and what a later close of its window
// reports. The answers are clicks on the dialog's own buttons, as the user gives them.
TEST(AutoUpdateRequestDialog, AnswersAndClosing)
{
    enum Answer { Accept, Reject, Skip, Close, DownloadFailed };
    // The four numbers are the exact signal counts expected after the answer, before any later
    // close.
    struct Case {
        const char* name;
        bool mandatory, ready, menu, available;
        Answer answer;
        int accepted, mandatoryAccepted, rejected, skipped;
        bool staysVisible;
    };
    // Accepting a mandatory update emits its own signal in place of accepted(). The dialog then
    // closes if the update is ready, but stays open if it must still be downloaded. Accepting the
    // up-to-date notice emits none of the four signals, and neither does a failed download, which
    // only hides the dialog.
    const Case cases[] = {
        {"optional accepted", false, true, false, true, Accept, 1, 0, 0, 0, false},
        {"mandatory ready accepted", true, true, false, true, Accept, 0, 1, 0, 0, false},
        {"mandatory not ready accepted", true, false, false, true, Accept, 0, 1, 0, 0, true},
        {"up to date OK", false, false, false, false, Accept, 0, 0, 0, 0, false},
        {"mandatory rejected once", true, false, false, true, Reject, 0, 0, 1, 0, false},
        {"mandatory ready rejected once", true, true, false, true, Reject, 0, 0, 1, 0, false},
        {"optional reminded later", false, true, false, true, Reject, 0, 0, 1, 0, false},
        {"optional closed", false, true, false, true, Close, 0, 0, 1, 0, false},
        {"optional closed from the menu check", false, true, true, true, Close, 0, 0, 1, 0, false},
        {"optional skipped", false, true, false, true, Skip, 0, 0, 0, 1, false},
        {"mandatory download failed", true, false, false, true, DownloadFailed, 0, 0, 0, 0, false},
        {"optional download failed", false, true, false, true, DownloadFailed, 0, 0, 0, 0, false},
    };
    QmlWarnings warnings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QML::AutoUpdateRequestDialog dialog(c.mandatory, c.ready, c.menu, c.available);
        QSignalSpy accepted(&dialog, &QML::AutoUpdateRequestDialog::accepted);
        QSignalSpy mandatoryAccepted(&dialog, &QML::AutoUpdateRequestDialog::mandatoryUpdateAccepted);
        QSignalSpy rejected(&dialog, &QML::AutoUpdateRequestDialog::rejected);
        QSignalSpy skipped(&dialog, &QML::AutoUpdateRequestDialog::skipThisVersionUpdate);
        // The pointer turns null if the dialog is destroyed, which the check after the answer
        // relies on.
        QPointer<QML::AutoUpdateRequestDialog> alive(&dialog);
        dialog.showAndActivate();
        // The click below needs a window that is on screen with its items laid out, so exposure is
        // awaited first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
        // The ASSERT macros need a function that returns void, which this lambda is. When one
        // fails it leaves only the lambda, and the checks after the switch still run.
        const auto click = [&](const char* name) {
            QQuickItem* button = findItem(dialog.rootObject(), QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            // A hidden button still has a position, so a click there would hit whatever is shown
            // in its place. Checking visibility first turns that into a clear failure.
            ASSERT_TRUE(button->isVisible()) << name;
            const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, centre.toPoint());
        };
        switch (c.answer) {
        case Accept: click("acceptButton"); break;
        case Reject: click("rejectButton"); break;
        case Skip: click("skipButton"); break;
        case Close: dialog.close(); break;
        case DownloadFailed: dialog.downloadFailed(); break;
        }
        // Deferred deletions normally wait for the event loop. Delivering them here would expose a
        // dialog that calls deleteLater() on itself when it closes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(alive.isNull()) << "closing only hides the dialog";
        EXPECT_EQ(accepted.count(), c.accepted);
        EXPECT_EQ(mandatoryAccepted.count(), c.mandatoryAccepted);
        // Rejecting closes the window, and closing the window by itself also counts as a
        // rejection. The count of exactly 1 shows that the two paths do not both report, and the 0
        // after accepting or skipping shows that their close is not taken for a rejection.
        EXPECT_EQ(rejected.count(), c.rejected);
        EXPECT_EQ(skipped.count(), c.skipped);
        EXPECT_EQ(dialog.isVisible(), c.staysVisible);
        // Only the accepted mandatory update that is not ready gets here. Its rejected count goes
        // from 0 to 1 with this close, although the update was accepted before.
        if (c.staysVisible) {
            // The user closes the window that waits for the download: a rejection.
            dialog.close();
            EXPECT_EQ(rejected.count(), c.rejected + 1) << "the later close";
            EXPECT_FALSE(dialog.isVisible());
        }
    }
    // A mandatory update offers no skipping; called anyway, it only closes, and the close rejects.
    QML::AutoUpdateRequestDialog mandatory(true, true, false, true);
    QSignalSpy skipped(&mandatory, &QML::AutoUpdateRequestDialog::skipThisVersionUpdate);
    QSignalSpy rejected(&mandatory, &QML::AutoUpdateRequestDialog::rejected);
    mandatory.showAndActivate();
    // The slot is invoked by name, as no click is possible without a button. The true result only
    // says that the slot was found and called; the counts below show what it did.
    EXPECT_TRUE(QMetaObject::invokeMethod(&mandatory, "skipVersion"));
    EXPECT_EQ(skipped.count(), 0);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(mandatory.isVisible());
    EXPECT_EQ(warnings.lines, QStringList());
}

// Writing a property stores and announces only a change; the three flags cannot be written.
TEST(AutoUpdateRequestDialog, PropertiesAnnounceOnlyChanges)
{
    QmlWarnings warnings;
    // Optional, ready, not from the menu and available. The checks of the fixed flags further down
    // rely on these values.
    QML::AutoUpdateRequestDialog dialog(false, true, false, true);
    // The signal is kept as a SIGNAL() string so that one table can hold signals with different
    // signatures; QSignalSpy accepts this form too.
    struct Case {
        const char* property;
        QVariant first, second;
        const char* signal;
    };
    // Each first value must differ from what the dialog starts with, or the first write would be
    // no change and the count would be 0. The floats 12.5 and -1 are exact in binary, so they
    // compare equal after the round trip.
    const Case cases[] = {
        {"contentTextTitle", QStringLiteral("A"), QStringLiteral("B"), SIGNAL(contentTextTitleChanged())},
        {"contentText", QStringLiteral("x"), QStringLiteral("y"), SIGNAL(contentTextChanged())},
        {"buttonText", QStringLiteral("Go"), QStringLiteral("Stop"), SIGNAL(buttonTextChanged())},
        {"showProgressBar", true, false, SIGNAL(showDownloadProgressChanged(bool))},
        {"downloadProgress", 12.5f, -1.0f, SIGNAL(downloadProgressChanged(float))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        QSignalSpy spy(&dialog, c.signal);
        // setProperty() reports whether the property could be written, not whether its value
        // changed, so the repeated write also returns true.
        ASSERT_TRUE(dialog.setProperty(c.property, c.first));
        ASSERT_TRUE(dialog.setProperty(c.property, c.first));
        EXPECT_EQ(spy.count(), 1) << "the same value again is no change";
        EXPECT_EQ(dialog.property(c.property), c.first);
        ASSERT_TRUE(dialog.setProperty(c.property, c.second));
        EXPECT_EQ(spy.count(), 2);
        // Only the two progress signals carry an argument. The text signals have an empty argument
        // list, and reading index 0 from it would be out of range.
        if (spy.last().size() == 1)
            EXPECT_EQ(spy.last().at(0), c.second) << "the notice carries the new value";
    }
    // NaN never equals what is stored: every write announces itself.
    QSignalSpy progress(&dialog, &QML::AutoUpdateRequestDialog::downloadProgressChanged);
    dialog.setProperty("downloadProgress", std::numeric_limits<float>::quiet_NaN());
    dialog.setProperty("downloadProgress", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(progress.count(), 2);

    for (const char* fixed : {"mandatory", "triggeredByMenu", "updateAvailable"}) {
        SCOPED_TRACE(fixed);
        // An unknown name gives index -1 and an invalid property, for which isConstant() is false.
        // That matters because setProperty() also returns false for a name that is not declared,
        // so its result alone would not prove the flag exists.
        const QMetaProperty property = dialog.metaObject()->property(dialog.metaObject()->indexOfProperty(fixed));
        EXPECT_TRUE(property.isConstant());
        EXPECT_FALSE(property.isWritable());
        EXPECT_FALSE(dialog.setProperty(fixed, true));
    }
    // The mandatory flag is still false after the attempt to write true. For updateAvailable the
    // written value equals the stored one, so there the refusal shows only in the return value.
    EXPECT_FALSE(dialog.mandatory());
    EXPECT_TRUE(dialog.updateAvailable());

    // The dialog's signals and slots in the order its QML and its owner know them.
    const QMetaObject* meta = dialog.metaObject();
    // Methods inherited from the base classes come before this offset and are left out. The
    // meta-object lists signals before slots, each in order of declaration, so adding, removing or
    // moving one in the class means updating this list.
    const int offset = meta->methodOffset();
    const QStringList expected = {"accepted()", "rejected()", "contentTextChanged()", "contentTextTitleChanged()",
                                  "buttonTextChanged()", "popupContextChanged()", "mandatoryUpdateAccepted()",
                                  "skipThisVersionUpdate()", "showDownloadProgressChanged(bool)",
                                  "downloadProgressChanged(float)", "showAndActivate()", "downloadFailed()",
                                  "accept()", "reject()", "skipVersion()"};
    QStringList methods;
    for (int i = offset; i < meta->methodCount(); ++i)
        methods << QString::fromLatin1(meta->method(i).methodSignature());
    EXPECT_EQ(methods, expected);
    EXPECT_EQ(warnings.lines, QStringList());
}

TEST(CallDebugWindow, ShowsTheCallsStatisticsAndSwitchesRendering)
{
    QmlWarnings warnings;
    // The window takes the call as a plain QObject, and the test compares only its address. It is
    // declared before the window so that it outlives it.
    QObject call;
    // The factory returns the base type. The cast gives access to the debug info, which the test
    // reads through the concrete class.
    std::unique_ptr<QML::CallDebugWindowBase> window(QML::CallDebugWindowBase::CreateInstance(nullptr, &call));
    auto* debug = dynamic_cast<QML::CallDebugWindow*>(window.get());
    ASSERT_NE(debug, nullptr);
    EXPECT_EQ(window->title(), QStringLiteral("Call Debug Info"));
    ASSERT_NE(debug->debugInfo(), nullptr);
    EXPECT_EQ(debug->debugInfo()->call(), &call);
    // As a child of the window, the debug info is deleted together with it and must not be deleted
    // separately.
    EXPECT_EQ(debug->debugInfo()->parent(), window.get());
    // The page has to be loaded first, because it is the page that starts the statistics and
    // creates the group titles looked up below.
    ASSERT_TRUE(window->loadAndShow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(debug->debugInfo()->initialised()) << "the page starts the statistics";
    const QStringList texts = itemTexts(window->rootObject());
    for (const char* group : {"Video (Sent) statistics", "Video (Recv0) statistics", "Video (Recv5) statistics",
                              "Audio statistics"})
        EXPECT_TRUE(texts.contains(QLatin1String(group))) << group;

    // Exposure comes first, then activation: Qt normally triggers shortcuts only in the active
    // window, so keys sent earlier could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 30000));
    const QKeySequence renderSwitch =
            Utils::KeyboardShortcuts::getShortcut(Utils::KeyboardShortcuts::sCallDebugRenderSwitch);
    // An empty sequence would send no keys at all, and the count below would then fail without
    // showing the cause.
    ASSERT_FALSE(renderSwitch.isEmpty());
    QTest::keySequence(window.get(), renderSwitch);
    // Exactly one switch per key sequence; two would put the rendering back where it was.
    EXPECT_EQ(debug->debugInfo()->renderingSwitches(), 1);
    EXPECT_EQ(warnings.lines, QStringList());
}

TEST(PopupWindow, SetContentWidgetReplacesTheItemsAndKeepsTheirWidgets)
{
    PopupWindow popup(false, false);
    // The layout is found by its object name, so renaming it in the popup breaks this lookup.
    auto* contents = popup.findChild<QVBoxLayout*>(QStringLiteral("popupContentsLayout"));
    ASSERT_NE(contents, nullptr);
    // QPointer turns null when its label is deleted, which lets the test tell removal from the
    // layout apart from destruction. The popup is the parent and frees the labels in the end.
    QPointer<QLabel> first = new QLabel(QStringLiteral("one"), &popup);
    QPointer<QLabel> second = new QLabel(QStringLiteral("two"), &popup);
    contents->addWidget(first);
    contents->addWidget(second);
    // The spacing is a layout item without a widget. It makes the third item and checks that
    // replacing the contents also copes with an item whose widget() is null.
    contents->addSpacing(4);
    ASSERT_EQ(contents->count(), 3);

    auto* replacement = new QLabel(QStringLiteral("new"));
    popup.setContentWidget(replacement);
    // Both labels and the spacing are gone from the layout, so the count drops from 3 to 1.
    ASSERT_EQ(contents->count(), 1);
    EXPECT_EQ(contents->itemAt(0)->widget(), replacement);
    EXPECT_FALSE(first.isNull()) << "the widgets of the removed items stay with their owners";
    EXPECT_FALSE(second.isNull());

    // setContent, by contrast, deletes what the contents held.
    popup.setContent(new QLabel(QStringLiteral("last")));
    EXPECT_EQ(contents->count(), 1);
}

} // namespace
