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

constexpr int kWaitMs = 20000;

int listCount(QQuickItem* root)
{
    auto* list = root->findChild<QObject*>(QStringLiteral("chatMessagesList"));
    return list ? list->property("count").toInt() : -1;
}

TEST(ChatView, ADemoChatShowsItsThreadSendsTypedTextAndListsTheAnswer)
{
    Ulm::Scenario scenario = Ulm::Simulator::scenario();
    const Ulm::Scenario saved = scenario;
    scenario.chatReplyDelayMs = 50;
    scenario.chatReplyText = QStringLiteral("Great, talk soon.");
    Ulm::Simulator::setScenario(scenario);

    TestSupport::TempDir dir("tessel-chatview");
    auto manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
    Ulm::SimulatorDemo::fill(*manager);
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(manager.get());
    auto factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), windows.get(),
                                                        manager->ftController());

    Session* core = Ulm::Sessions::SessionScript::startChat(manager.get(), QStringLiteral("demo-ana"), false);
    ASSERT_TRUE(core);
    ASSERT_TRUE(core->chatObject());
    EXPECT_EQ(core->chatObject()->chatId(), "demo-chat-ana");
    core->setChatActive(true);
    auto uiData = std::make_unique<Utils::CommunicationSessionUiData>(core, factory.get(), manager.get(), nullptr);
    uiData->reloadChatMessages();

    {
        QQuickView view;
        view.rootContext()->setContextProperty(QStringLiteral("commsSessionUiData"), uiData.get());
        view.rootContext()->setContextProperty(QStringLiteral("krMessageHandler"), manager->krMessageHandler());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(560, 640);
        view.setSource(QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, kWaitMs));
        QQuickItem* root = view.rootObject();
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
        EXPECT_EQ(spelling->document(), typed->textDocument());
        text->forceActiveFocus();
        for (const char c : std::string("See you <b>at</b> noon"))
            QTest::keyClick(&view, c);
        QTest::keyClick(&view, Qt::Key_Return);
        EXPECT_TRUE(core->chatObject()->calls().contains("sendMessage See you <b>at</b> noon"));
        EXPECT_EQ(text->property("text").toString(), "");
        EXPECT_TRUE(QTest::qWaitFor([&] { return listCount(root) == 5; }, kWaitMs)) << listCount(root);
        // The typed markup shows as text.
        auto* model = uiData->messageModel();
        ASSERT_TRUE(model);
        QAbstractItemModel* rows = qobject_cast<QAbstractItemModel*>(model);
        ASSERT_TRUE(rows);
        EXPECT_TRUE(rows->index(3, 0).data(Qt::DisplayRole).toString().contains("&lt;b&gt;at&lt;/b&gt;"));

        QTest::qWait(300);
        QImage picture = view.grabWindow();
        if (picture.isNull())
            picture = view.screen()->grabWindow(view.winId()).toImage();
        EXPECT_FALSE(picture.isNull());
        const QString file = qEnvironmentVariableIsSet("TESSEL_CHAT_VIEW_GRAB")
                                 ? qEnvironmentVariable("TESSEL_CHAT_VIEW_GRAB")
                                 : QDir::current().filePath(QStringLiteral("chat-view.png"));
        EXPECT_TRUE(picture.save(file));
    }
    uiData.reset();
    factory.reset();
    windows.reset();
    manager.reset();
    Ulm::Simulator::setScenario(saved);
}

TEST(ChatView, ASessionWithoutSubStateShowsTheContactCardWhichSavesOntoTheContact)
{
    TestSupport::TempDir dir("tessel-cardview");
    auto manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(manager.get());
    auto factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), windows.get(),
                                                        manager->ftController());
    Ulm::Contacts::ContactPtr contact = manager->contactsManager()->putContact("41", "Ann Lee", "ann@example.com");
    contact->setFirstName("Ann");
    contact->setLastName("Lee");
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return (card = root->findChild<QObject*>("contactCard")) != nullptr; }, kWaitMs));
        // The card loads asynchronously: wait until its name shows (a slow build takes a while).
        const auto cardName = [&] {
            QObject* name = root->findChild<QObject*>("cardName");
            return name ? name->property("text").toString() : QString();
        };
        QTest::qWaitFor([&] { return !cardName().isEmpty(); }, kWaitMs);
        EXPECT_EQ(cardName(), "Ann Lee");

        ASSERT_TRUE(QMetaObject::invokeMethod(card, "startEdit"));
        card->setProperty("displayName", "Ann Smith");
        ASSERT_TRUE(QMetaObject::invokeMethod(card, "saveContact"));
        EXPECT_EQ(contact->getDisplayName(), "Ann Smith");
        EXPECT_EQ(contact->getLastName(), "Smith");
        EXPECT_EQ(uiData->property("contactCardData").value<QObject*>()->property("mode").toInt(), 1);
    }
    uiData.reset();
    core.reset();
    factory.reset();
    windows.reset();
    manager.reset();
}

} // namespace
