// The chat view of a session tab over the real session objects and the demo data: a chat opened
// with a demo contact shows the stored thread, a typed message is sent and listed, the simulated
// answer follows, and a picture of the view is saved for a person to look at
// (TESSEL_CHAT_VIEW_GRAB names the file; by default chat-view.png in the working folder).
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Simulator/SimulatorDemo.h"
#include "tests/support/TempDir.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/SpellChecker/SpellCheckerHighlighter.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Models/ChatModel.h"
#include "ui/pc/Models/Chat/ChatInfoModel.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"

#include <QBuffer>
#include <QPainter>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Session = Ulm::Controllers::CommunicationSession;

// An upper limit in milliseconds. The waits return as soon as their condition holds, so a large
// value costs time only when something fails.
constexpr int kWaitMs = 20000;

int listCount(QQuickItem* root)
{
    // The result -1 means the list item does not exist yet, which a failure message can then tell
    // apart from an empty list with 0 rows. Polling callers simply try again.
    auto* list = root->findChild<QObject*>(QStringLiteral("chatMessagesList"));
    return list ? list->property("count").toInt() : -1;
}

TEST(ChatView, ADemoChatShowsItsThreadSendsTypedTextAndListsTheAnswer)
{
    // The scenario is shared by the whole process, so a copy is kept and put back at the end of
    // the test. The short reply delay keeps the wait for the answer brief.
    Ulm::Scenario scenario = Ulm::Simulator::scenario();
    const Ulm::Scenario saved = scenario;
    scenario.chatReplyDelayMs = 50;
    scenario.chatReplyText = QStringLiteral("Great, talk soon.");
    Ulm::Simulator::setScenario(scenario);

    TestSupport::TempDir dir("tessel-chatview");
    auto manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    // The local settings are pointed at a file in the temporary directory before the demo data
    // goes in, so the test does not work on a settings file elsewhere.
    manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
    Ulm::SimulatorDemo::fill(*manager);
    // The window manager and the factory are built on raw pointers to the manager, and the factory
    // also on the window manager. This creation order therefore fixes the teardown order at the
    // end of the test.
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(manager.get());
    auto factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), windows.get(),
                                                        manager->ftController());

    // The session stays a plain pointer that this test does not delete, unlike the contact card
    // test, which creates and owns its session.
    Session* core = Ulm::Sessions::SessionScript::startChat(manager.get(), QStringLiteral("demo-ana"), false);
    ASSERT_TRUE(core);
    ASSERT_TRUE(core->chatObject());
    EXPECT_EQ(core->chatObject()->chatId(), "demo-chat-ana");
    core->setChatActive(true);
    auto uiData = std::make_unique<Utils::CommunicationSessionUiData>(core, factory.get(), manager.get(), nullptr);
    // Loads the stored thread before the view exists, so the list has its rows to show when the
    // QML is created.
    uiData->reloadChatMessages();

    {
        // The view lives in an inner block so that it is gone before uiData is reset. Its QML
        // context holds plain pointers to uiData and the message handler and must not outlive
        // them.
        QQuickView view;
        // Context properties are set before setSource because the QML looks these names up while
        // it loads.
        view.rootContext()->setContextProperty(QStringLiteral("commsSessionUiData"), uiData.get());
        view.rootContext()->setContextProperty(QStringLiteral("krMessageHandler"), manager->krMessageHandler());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(560, 640);
        view.setSource(QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")));
        // A qrc source loads at once, so the status is final here and the first QML error can be
        // printed.
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        view.show();
        // Keyboard input and the grab both need a window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kWaitMs));
        QQuickItem* root = view.rootObject();
        // The demo thread has three stored messages. The later counts and the row index 3 build on
        // this number.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listCount(root) == 3; }, kWaitMs)) << listCount(root);
        auto* name = root->findChild<QObject*>(QStringLiteral("chatName"));
        ASSERT_TRUE(name);
        EXPECT_FALSE(name->property("text").toString().isEmpty());

        // Type and press Enter.
        auto* text = root->findChild<QQuickItem*>(QStringLiteral("chatTextArea"));
        ASSERT_TRUE(text);
        // The session's spell checker watches the input's text.
        auto* spelling = qobject_cast<Utils::SpellCheckerHighlighter*>(
            uiData->property("spellCheckerHighlighter").value<QObject*>());
        ASSERT_TRUE(spelling);
        auto* typed = text->property("textDocument").value<QQuickTextDocument*>();
        ASSERT_TRUE(typed);
        // It has to be the same document object, not one with equal text: a highlighter attached
        // to another document would leave the visible input unmarked.
        EXPECT_EQ(spelling->document(), typed->textDocument());
        // Key events go to the window, which passes them to the item with focus. Without this the
        // characters would not reach the text area.
        text->forceActiveFocus();
        for (const char c : std::string("See you <b>at</b> noon"))
            QTest::keyClick(&view, c);
        // Sending and clearing the input are checked without waiting, so both must happen while
        // the key press is handled. The recorded call holds the text exactly as typed; escaping
        // belongs to display and must not alter what is sent.
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_TRUE(core->chatObject()->calls().contains("sendMessage See you <b>at</b> noon"));
        EXPECT_EQ(text->property("text").toString(), "");
        // Three stored messages, the typed one and the simulated answer make 5. The answer comes
        // after the 50 ms set above, hence the polling.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listCount(root) == 5; }, kWaitMs)) << listCount(root);
        // The typed markup shows as text.
        auto* model = uiData->messageModel();
        ASSERT_TRUE(model);
        QAbstractItemModel* rows = qobject_cast<QAbstractItemModel*>(model);
        ASSERT_TRUE(rows);
        // Rows 0 to 2 are the stored thread, so row 3 is the typed message and row 4 the answer.
        EXPECT_TRUE(rows->index(3, 0).data(Qt::DisplayRole).toString().contains("&lt;b&gt;at&lt;/b&gt;"));

        // Keeps the event loop running for a moment so that the view can finish drawing before it
        // is grabbed.
        QTest::qWait(300);
        QImage picture = view.grabWindow();
        // If the view yields no image, the same window is copied from the screen instead.
        if (picture.isNull())
            picture = view.screen()->grabWindow(view.winId()).toImage();
        EXPECT_FALSE(picture.isNull());
        const QString file = qEnvironmentVariableIsSet("TESSEL_CHAT_VIEW_GRAB")
                                 ? qEnvironmentVariable("TESSEL_CHAT_VIEW_GRAB")
                                 : QDir::current().filePath(QStringLiteral("chat-view.png"));
        EXPECT_TRUE(picture.save(file));
    }
    // Torn down in reverse order of creation, because each object was given pointers to those made
    // before it. The shared scenario is restored last, once nothing built here is using it.
    uiData.reset();
    factory.reset();
    windows.reset();
    manager.reset();
    Ulm::Simulator::setScenario(saved);
}

// The session is built directly on a contact and has no chat. With the sub-state None, the same
// QML page that shows a chat elsewhere has to show the contact card.
TEST(ChatView, ASessionWithoutSubStateShowsTheContactCardWhichSavesOntoTheContact)
{
    TestSupport::TempDir dir("tessel-cardview");
    auto manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(manager.get());
    auto factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), windows.get(),
                                                        manager->ftController());
    Ulm::Contacts::ContactPtr contact = manager->contactsManager()->putContact("41", "Ann Lee", "ann@example.com");
    // First and last name are set separately from the display name, so the later check on the last
    // name proves that saving changed it.
    contact->setFirstName("Ann");
    contact->setLastName("Lee");
    // Owned by the test. It must outlive uiData, which holds a plain pointer to it, and is
    // therefore released right after it.
    auto core = std::make_unique<Session>(contact);
    core->setInitialState(Session::None);
    auto uiData = std::make_unique<Utils::CommunicationSessionUiData>(core.get(), factory.get(), manager.get(), nullptr);
    {
        QQuickView view;
        view.rootContext()->setContextProperty(QStringLiteral("commsSessionUiData"), uiData.get());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(520, 640);
        view.setSource(QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kWaitMs));
        QQuickItem* root = view.rootObject();
        // The core shows the card in view mode.
        uiData->property("contactCardData").value<QObject*>()->setProperty("mode", 1);
        QObject* card = nullptr;
        // The predicate also stores what it finds, so card is usable as soon as the wait succeeds.
        // ASSERT stops the test here, since everything below calls into the card.
        ASSERT_TRUE(QTest::qWaitFor([&] { return (card = root->findChild<QObject*>("contactCard")) != nullptr; }, kWaitMs));
        // The card loads asynchronously: wait until its name shows (a slow build takes a while).
        const auto cardName = [&] {
            // Looked up again on each poll, because the item may be created between two polls. A
            // missing item and an empty name both give an empty string, so the wait treats them
            // alike.
            QObject* name = root->findChild<QObject*>("cardName");
            return name ? name->property("text").toString() : QString();
        };
        // The outcome of the wait is not checked here: after a timeout the next line fails and
        // shows the name actually found.
        QTest::qWaitFor([&] { return !cardName().isEmpty(); }, kWaitMs);
        EXPECT_EQ(cardName(), "Ann Lee");

        // The card's QML functions are called by name. invokeMethod returns false when no such
        // function exists, so a renamed function stops the test instead of being skipped. The name
        // is changed between startEdit and saveContact, as an edit in the card would be.
        ASSERT_TRUE(QMetaObject::invokeMethod(card, "startEdit"));
        card->setProperty("displayName", "Ann Smith");
        ASSERT_TRUE(QMetaObject::invokeMethod(card, "saveContact"));
        EXPECT_EQ(contact->getDisplayName(), "Ann Smith");
        // Saving splits the one display name field: from "Ann Smith" the last name becomes Smith,
        // replacing Lee.
        EXPECT_EQ(contact->getLastName(), "Smith");
        // Mode 1 is the view mode set earlier, so saving must also have left editing.
        EXPECT_EQ(uiData->property("contactCardData").value<QObject*>()->property("mode").toInt(), 1);
    }
    uiData.reset();
    core.reset();
    factory.reset();
    windows.reset();
    manager.reset();
}

// The chat's information lines and an inline picture between its messages, with the picture
// drawn from the attachment's bytes through the "krchatimage" provider; the view is saved for a
// person to look at (TESSEL_CHAT_MODELS_GRAB names the file; by default chat-models.png).
// Every item under the item in the visual tree (list delegates have no object parent).
void visualItems(QQuickItem* item, QList<QQuickItem*>& out)
{
    // Adds the item itself before its children, so parents precede their descendants. The list is
    // appended to and not cleared, so callers pass an empty one.
    out << item;
    for (QQuickItem* child : item->childItems())
        visualItems(child, out);
}

// Rows from three sources have to end up in one list: a message added to the chat, a line from the
// information model and a line raised by the message model itself.
TEST(ChatView, InformationLinesAndAnInlinePictureShowBetweenTheMessages)
{
    TestSupport::TempDir dir("tessel-chatmodels");
    auto manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
    Ulm::SimulatorDemo::fill(*manager);
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(manager.get());
    auto factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), windows.get(),
                                                        manager->ftController());
    Session* core = Ulm::Sessions::SessionScript::startChat(manager.get(), QStringLiteral("demo-ana"), false);
    ASSERT_TRUE(core && core->chatObject());
    core->setChatActive(true);
    auto uiData = std::make_unique<Utils::CommunicationSessionUiData>(core, factory.get(), manager.get(), nullptr);
    uiData->reloadChatMessages();
    Models::Chat::MessageModel* rows = uiData->chatMessageModel();
    ASSERT_TRUE(rows);
    // Taken before anything is added, so the later checks count only the three new rows and do not
    // depend on the length of the demo thread.
    const int stored = rows->rowCount();

    // A picture of 400 by 200 points in the messaging library's store.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(QColor("#2b6cb0"));
    QPainter painter(&image);
    painter.fillRect(40, 40, 140, 120, QColor("#f6ad55"));
    // Painting has to be finished before the image is encoded below.
    painter.end();
    QByteArray png;
    // The PNG is encoded into memory. These same bytes give the attachment its size and are what
    // the picture must later be drawn from.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Ulm::Communications::KrMessageHandler* messages = manager->krMessageHandler();
    ASSERT_TRUE(messages);
    // The path names a folder the test does not create, so the picture can only come from the
    // bytes passed along. The ids pic-1 and m-pic must match the message built below, or the row
    // would point at a different attachment.
    messages->addAttachment(KorvelMessaging::Data::KrAttachment("pic-1", "/nowhere/plan.png", "plan.png", "image/png",
                                                                uint32_t(png.size()), "m-pic"),
                            png);
    // Declared outside the view's block, so it outlives the QML engine that asks its provider for
    // pictures.
    Utils::KRChatAttachmentImageHandler pictures(messages, 1);

    using Message = Ulm::Data::Message::Data;
    Message withPicture("m-pic", core->chatObject()->contactAddress(), "The plan", Message::Incoming,
                        QDateTime::currentDateTimeUtc());
    withPicture.setAttachments({QVariantMap{{"attachmentId", "pic-1"},
                                            {"filename", "plan.png"},
                                            {"mimetype", "image/png"},
                                            {"filesize", "12 KB"},
                                            {"status", "attachment added"},
                                            {"progress", 100}}});
    // Added to the chat's own model, not to rows. The message model has to pick it up by itself,
    // and at once, because the row count is checked without waiting.
    core->chatObject()->getMessageModel()->addMessage(withPicture);
    // The name contains angle brackets and an ampersand on purpose, so that missing escaping would
    // show in the finished line.
    rows->infoModel()->onChatParticipantsAdded({"Bo <Chen> & co"});
    rows->onVideoCallDowngraded();
    ASSERT_EQ(rows->rowCount(), stored + 3);

    {
        QQuickView view;
        // Registered before the QML loads, so the first image request already finds it. The engine
        // takes ownership of the provider, so the test does not delete it.
        view.engine()->addImageProvider(QStringLiteral("krchatimage"), pictures.createImageProvider());
        view.rootContext()->setContextProperty(QStringLiteral("commsSessionUiData"), uiData.get());
        view.rootContext()->setContextProperty(QStringLiteral("krMessageHandler"), messages);
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(560, 700);
        view.setSource(QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kWaitMs));
        QQuickItem* root = view.rootObject();
        EXPECT_TRUE(QTest::qWaitFor([&] { return listCount(root) == stored + 3; }, kWaitMs)) << listCount(root);

        // The picture is loaded from the provider (ready, with the attachment's own size).
        QObject* picture = nullptr;
        // Searches the whole visual tree on each poll, as rows and their pictures may appear at
        // different times. Items without a source or status property give an empty address and 0,
        // so they drop out without a type check.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                QList<QQuickItem*> items;
                visualItems(root, items);
                for (QQuickItem* item : items) {
                    if (item->property("source").toUrl().toString() == "image://krchatimage/pic-1" &&
                        item->property("status").toInt() == 1)
                        picture = item;
                }
                return picture != nullptr;
            },
            kWaitMs));
        // A picture that did not appear has already failed the wait above. The guard avoids a null
        // pointer and lets the remaining checks and the saved view still run.
        if (picture) {
            // The full 400 by 200 must arrive; a picture scaled down on its way through the
            // provider would fail here.
            EXPECT_EQ(picture->property("sourceSize").toSize(), QSize(400, 200));
        }
        // The information lines are in the list with their names escaped.
        bool joined = false;
        // Collected afresh, because the items may have changed since the polling ended.
        QList<QQuickItem*> items;
        visualItems(root, items);
        for (QQuickItem* text : items) {
            // The bold tags are the line's own markup and stay as they are, while the brackets and
            // ampersand of the name must be escaped inside them.
            if (text->property("text").toString().contains("<b>Bo &lt;Chen&gt; &amp; co</b> joined chat."))
                joined = true;
        }
        EXPECT_TRUE(joined);

        QTest::qWait(300);
        QImage shot = view.grabWindow();
        if (shot.isNull())
            shot = view.screen()->grabWindow(view.winId()).toImage();
        EXPECT_FALSE(shot.isNull());
        const QString file = qEnvironmentVariableIsSet("TESSEL_CHAT_MODELS_GRAB")
                                 ? qEnvironmentVariable("TESSEL_CHAT_MODELS_GRAB")
                                 : QDir::current().filePath(QStringLiteral("chat-models.png"));
        EXPECT_TRUE(shot.save(file));
    }
    // The view is already gone at this point. The rest follows in reverse order of creation, with
    // the manager last because the others point to it.
    uiData.reset();
    factory.reset();
    windows.reset();
    manager.reset();
}

} // namespace
