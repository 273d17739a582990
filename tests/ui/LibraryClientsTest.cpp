// The engine stand-in on the two libraries: its message and voicemail handlers run the libraries'
// simulated clients on the shipped test databases, and the demo program lists exactly what those
// databases hold. What the databases hold is read here from their files, not through the libraries.
#include "outside/ulm/Communications/AmrAudio.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "outside/ulm/Simulator/DemoData.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/support/TesselProcess.h"
#include "tests/support/TextFile.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QLibraryInfo>
#include <QPixmap>
#include <QPluginLoader>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using Ulm::Communications::ChatSummary;
using Ulm::Communications::KrMessageHandler;
using Ulm::Communications::KrVvmHandler;
using Ulm::Communications::LibrarySetup;
using Ulm::Communications::VoicemailSummary;

// The <id> of every <record> inside the database's <section> (the stored ones, not the traffic
// that arrives later).
std::set<std::string> idsInDatabase(const std::string& file, const QString& section, const QString& record)
{
    QFile in(QString::fromStdString(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    QXmlStreamReader xml(&in);
    std::set<std::string> ids;
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            if (path.size() == 4 && path.at(1) == section && path.at(2) == record && path.at(3) == QLatin1String("id"))
                ids.insert(xml.readElementText().toStdString());
            if (xml.isEndElement())
                path.removeLast();
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return ids;
}

std::set<std::string> sampleConversations()
{
    return idsInDatabase(TESSEL_SOURCE_DIR "/messaging/test/sample/testdb.xml.in", "conversations", "conversation");
}

std::set<std::string> sampleVoicemails()
{
    return idsInDatabase(TESSEL_SOURCE_DIR "/voicemail/test/sample/testvvmdb.xml.in", "voicemails", "voicemail");
}

// Turns the event loop until the spy holds a signal (generously: only a failure waits this long).
bool waitFor(QSignalSpy& spy, int count = 1, int ms = 60000)
{
    const QDeadlineTimer deadline(ms);
    while (spy.count() < count && !deadline.hasExpired())
        spy.wait(100);
    return spy.count() >= count;
}

// The ids of a log line "…<marker>id,id,…" (the first such line from `from` on).
std::set<std::string> idsOfLine(const std::string& output, const std::string& marker, std::size_t from = 0)
{
    std::set<std::string> ids;
    const std::size_t at = output.find(marker, from);
    if (at == std::string::npos)
        return ids;
    const std::size_t start = at + marker.size();
    const std::string list = output.substr(start, output.find('\n', start) - start);
    std::size_t begin = 0;
    while (begin <= list.size()) {
        const std::size_t comma = std::min(list.find(',', begin), list.size());
        if (comma > begin)
            ids.insert(list.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return ids;
}

class LibraryHandlers : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        setup = LibrarySetup::demo(QString::fromStdString(data.str()), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        ASSERT_TRUE(setup.messagingEnabled && setup.voicemailEnabled);
    }

    Ulm::Communications::LibrarySetup setup;
    TestSupport::TempDir data{"tessel-libraries"};
};

TEST_F(LibraryHandlers, DemoDatabasesAreLaidPrivatelyOnceAndKept)
{
    for (const char* file : {"demo-messaging/testdb.xml", "demo-messaging/beach.jpg", "demo-messaging/incoming/dog.jpg",
                             "demo-voicemail/testvvmdb.xml", "demo-voicemail/greeting-custom.amr"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(data / file));
        EXPECT_EQ(fs::status(data / file).permissions() & (fs::perms::group_all | fs::perms::others_all),
                  fs::perms::none);
    }
    EXPECT_EQ(fs::status(data / "demo-voicemail").permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    // Every path of the laid database points into the folder and names a file that is there.
    const std::string db = TestSupport::readTextFile(data / "demo-voicemail/testvvmdb.xml");
    EXPECT_EQ(db.find('@'), std::string::npos);
    EXPECT_NE(db.find("<path>" + (data / "demo-voicemail").string() + "</path>"), std::string::npos);
    EXPECT_NE(db.find("<size>" + std::to_string(fs::file_size(data / "demo-voicemail/greeting-custom.amr")) + "</size>"),
              std::string::npos);
    // The mailbox holds the demo data's voicemails, each recording a private WAV file of the
    // folder; the shipped voicemails and their recordings are not laid.
    const std::set<std::string> laid = idsInDatabase((data / "demo-voicemail/testvvmdb.xml").string(), "voicemails", "voicemail");
    EXPECT_EQ(laid.size(), static_cast<std::size_t>(Ulm::Demo::DemoData::instance().voicemails.size()));
    for (const std::string& id : laid) {
        SCOPED_TRACE(id);
        const fs::path recording = data / "demo-voicemail" / (id + ".wav");
        ASSERT_TRUE(fs::exists(recording));
        EXPECT_EQ(TestSupport::readTextFile(recording).substr(0, 4), "RIFF");
        EXPECT_EQ(fs::status(recording).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
        EXPECT_NE(db.find("<size>" + std::to_string(fs::file_size(recording)) + "</size>"), std::string::npos);
    }
    for (const std::string& shipped : sampleVoicemails())
        EXPECT_EQ(laid.count(shipped), 0u) << shipped;
    EXPECT_FALSE(fs::exists(data / "demo-voicemail/alice-lunch.amr"));

    // A second start keeps the database as it is.
    TestSupport::writeTextFile(data / "demo-voicemail/testvvmdb.xml", "kept");
    EXPECT_TRUE(LibrarySetup::laySample("voicemail", QString::fromStdString((data / "demo-voicemail").string())));
    EXPECT_EQ(TestSupport::readTextFile(data / "demo-voicemail/testvvmdb.xml"), "kept");
    EXPECT_FALSE(LibrarySetup::laySample("fax", QString::fromStdString((data / "fax").string())));
}

TEST_F(LibraryHandlers, ChatsComeFromTheSimulatedClientAndASentChatIsStoredAndReportedSent)
{
    KrMessageHandler messages;
    QSignalSpy loaded(&messages, &KrMessageHandler::chatsLoaded);
    QSignalSpy states(&messages, &KrMessageHandler::sendStateChanged);
    ASSERT_TRUE(messages.startLibrary(setup));
    ASSERT_TRUE(waitFor(loaded));
    const auto chats = loaded.last().at(0).value<QList<ChatSummary>>();
    std::set<std::string> ids;
    for (const ChatSummary& chat : chats) {
        ids.insert(chat.id.toStdString());
        // The user's own number is never one of the other parties.
        EXPECT_FALSE(chat.numbers.contains(QStringLiteral("2125550100"))) << chat.id.toStdString();
        EXPECT_FALSE(chat.numbers.isEmpty());
    }
    // The shipped conversations and the demo data's own chats laid beside them.
    EXPECT_EQ(ids, idsInDatabase(setup.messagingFolder.toStdString() + "/testdb.xml", "conversations", "conversation"));
    for (const std::string& id : sampleConversations())
        EXPECT_EQ(ids.count(id), 1u) << id;
    for (int i = 1; i < chats.size(); ++i)
        EXPECT_GE(chats.at(i - 1).time, chats.at(i).time);
    const auto alice = std::find_if(chats.begin(), chats.end(),
                                    [](const ChatSummary& c) { return c.id == "C_1796893920_alice00000000001"; });
    ASSERT_NE(alice, chats.end());
    EXPECT_EQ(alice->unreadMessageIds.size(), 2);

    // A chat typed to Bob: the client stores it in Bob's conversation and reports it sent.
    const QString sent = messages.sendChat(QStringLiteral("See you at ten"), {QStringLiteral("2125550122")});
    ASSERT_FALSE(sent.isEmpty());
    const auto sentState = [&] {
        for (const QList<QVariant>& state : states)
            if (state.at(0).toString() == sent && state.at(1).toInt() == 2)
                return true;
        return false;
    };
    const QDeadlineTimer deadline(60000);
    while (!sentState() && !deadline.hasExpired())
        states.wait(100);
    EXPECT_TRUE(sentState());
    loaded.clear();
    messages.reloadChats();
    ASSERT_TRUE(waitFor(loaded));
    const auto after = loaded.last().at(0).value<QList<ChatSummary>>();
    const auto bob = std::find_if(after.begin(), after.end(),
                                  [](const ChatSummary& c) { return c.numbers == QStringList{"2125550122"}; });
    ASSERT_NE(bob, after.end());
    EXPECT_EQ(bob->latestMessage.toStdString(), "See you at ten");
    messages.stopLibrary();
    EXPECT_FALSE(messages.usesLibrary());
}

// The demo's simulated store keeps what the user did, as a server would: at the next start the
// conversation read stays read, and the messages sent are in their conversations, a new one too.
TEST_F(LibraryHandlers, WhatTheUserReadsAndSendsInTheDemoIsThereAtTheNextStart)
{
    const QString alice = QStringLiteral("C_1796893920_alice00000000001");
    const auto find = [](const QList<ChatSummary>& chats, const std::function<bool(const ChatSummary&)>& which) {
        const auto at = std::find_if(chats.begin(), chats.end(), which);
        return at == chats.end() ? ChatSummary() : *at;
    };
    QStringList aliceUnread;
    {
        KrMessageHandler messages;
        QSignalSpy loaded(&messages, &KrMessageHandler::chatsLoaded);
        QSignalSpy shown(&messages, &KrMessageHandler::krConversationLoaded);
        ASSERT_TRUE(messages.startLibrary(setup));
        ASSERT_TRUE(waitFor(loaded));
        const auto chats = loaded.last().at(0).value<QList<ChatSummary>>();
        aliceUnread = find(chats, [&](const ChatSummary& c) { return c.id == alice; }).unreadMessageIds;
        ASSERT_EQ(aliceUnread.size(), 2);
        messages.markAllMessagesReadForConversation(alice);
        const QString toBob = messages.sendChat(QStringLiteral("See you at ten <sharp> & on time"), {QStringLiteral("2125550122")});
        const QString toNew = messages.sendChat(QStringLiteral("Hello, new friend"), {QStringLiteral("2125550177")});
        ASSERT_FALSE(toBob.isEmpty());
        ASSERT_FALSE(toNew.isEmpty());
        // Both are in the store once the client tells their conversations.
        const auto told = [&](const QString& id) {
            for (const QList<QVariant>& event : shown)
                if (event.at(0).value<Ulm::Data::MessageWithContext::Data>().messageId == id)
                    return true;
            return false;
        };
        const QDeadlineTimer deadline(60000);
        while (!(told(toBob) && told(toNew)) && !deadline.hasExpired())
            shown.wait(100);
        ASSERT_TRUE(told(toBob) && told(toNew));
        messages.stopLibrary();
    }
    // Twice: a start that reads what the last one kept keeps nothing twice.
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        QString error;
        const LibrarySetup again = LibrarySetup::demo(QString::fromStdString(data.str()), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        KrMessageHandler messages;
        QSignalSpy loaded(&messages, &KrMessageHandler::chatsLoaded);
        ASSERT_TRUE(messages.startLibrary(again));
        ASSERT_TRUE(waitFor(loaded));
        const auto chats = loaded.last().at(0).value<QList<ChatSummary>>();
        // (The demo's timed traffic may have brought Alice a new message by now.)
        const ChatSummary read = find(chats, [&](const ChatSummary& c) { return c.id == alice; });
        EXPECT_EQ(read.id, alice);
        for (const QString& id : aliceUnread)
            EXPECT_FALSE(read.unreadMessageIds.contains(id)) << id.toStdString();
        const ChatSummary bob = find(chats, [](const ChatSummary& c) { return c.numbers == QStringList{"2125550122"}; });
        EXPECT_EQ(bob.latestMessage.toStdString(), "See you at ten <sharp> & on time");
        const ChatSummary fresh = find(chats, [](const ChatSummary& c) { return c.numbers == QStringList{"2125550177"}; });
        EXPECT_EQ(fresh.latestMessage.toStdString(), "Hello, new friend");
        EXPECT_EQ(fresh.unreadCount, 0);
        // Each message once in its conversation.
        Ulm::Controllers::ChatInterface chat(0);
        messages.attachChat(&chat, QStringLiteral("2125550177"));
        chat.getMessageModel()->loadMoreMessages(QString(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return chat.getMessageModel()->rowCount() > 0; }, 60000));
        EXPECT_EQ(chat.getMessageModel()->rowCount(), 1);
        messages.stopLibrary();
    }
}

// The library raises each event on a thread of its own, so a message's Sending can reach the chat
// after its Sent: the message stays sent.
TEST_F(LibraryHandlers, ASentMessageStaysSentWhenItsSendingEventComesLate)
{
    KrMessageHandler messages;
    QSignalSpy loaded(&messages, &KrMessageHandler::chatsLoaded);
    ASSERT_TRUE(messages.startLibrary(setup));
    ASSERT_TRUE(waitFor(loaded));
    Ulm::Controllers::ChatInterface chat;
    messages.attachChat(&chat, QStringLiteral("2125550122"));
    const QString text = QStringLiteral("Sent before its Sending came");
    const auto row = [&] {
        for (const auto& message : chat.getMessageModel()->getMessages())
            if (message.getContent() == text)
                return std::make_pair(message.getId(), message.getSendingStatus());
        return std::make_pair(QString(), -1);
    };
    chat.sendMessage(text);
    const QDeadlineTimer deadline(60000);
    while (row().second != 2 && !deadline.hasExpired())
        QTest::qWait(50);
    ASSERT_EQ(row().second, 2);
    emit messages.sendStateChanged(row().first, 1);
    EXPECT_EQ(row().second, 2) << "a late Sending made the sent message Sending again";
    // A later failure is still shown (the library tells it after a Sent only for a new attempt).
    emit messages.sendStateChanged(row().first, 3);
    EXPECT_EQ(row().second, 3);
    messages.stopLibrary();
}

// The demo data's chat with Ana Ortiz is a conversation of the library with her first number: a
// chat opened with that number takes the conversation's id and shows its stored messages, oldest
// first, the user's own among them; marking the conversation read reaches the library.
TEST_F(LibraryHandlers, AChatWithANumberOfALibraryConversationShowsItsStoredMessages)
{
    Ulm::Sessions::SessionManagerBase session(nullptr);
    KrMessageHandler* messages = session.krMessageHandler();
    QSignalSpy loaded(messages, &KrMessageHandler::chatsLoaded);
    ASSERT_TRUE(messages->startLibrary(setup));
    ASSERT_TRUE(waitFor(loaded));
    const auto chats = loaded.last().at(0).value<QList<ChatSummary>>();
    const auto ana = std::find_if(chats.begin(), chats.end(),
                                  [](const ChatSummary& c) { return c.numbers == QStringList{"2145550101"}; });
    ASSERT_NE(ana, chats.end());
    EXPECT_EQ(ana->unreadMessageIds.size(), 1);
    EXPECT_EQ(messages->getConversationId(QStringLiteral("+1 (214) 555-0101")), ana->id);
    EXPECT_EQ(messages->getConversationId(QStringLiteral("2125559999")).toStdString(), "conv:2125559999");

    Ulm::Controllers::CommunicationSession* chatSession =
        Ulm::Sessions::SessionScript::startChat(&session, QStringLiteral("2145550101"), false);
    ASSERT_NE(chatSession, nullptr);
    Ulm::Controllers::ChatInterface* chat = chatSession->chatObject();
    EXPECT_EQ(chat->chatId(), ana->id);
    EXPECT_EQ(chat->chatPhoneNumber().toStdString(), "2145550101");
    Ulm::Models::ChatModel* model = chat->getMessageModel();
    model->loadMoreMessages(QString(), 1);
    const auto texts = [&] {
        std::vector<std::string> shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown.push_back(model->index(row).data(Ulm::Models::ChatModel::TextRole).toString().toStdString());
        return shown;
    };
    const std::vector<std::string> stored{"Are the new mock-ups ready for Thursday?",
                                          "Nearly. I will send them over by noon.", "Perfect, thanks!"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return texts() == stored; }, 60000)) << ::testing::PrintToString(texts());
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->index(1).data(Ulm::Models::ChatModel::DirectionRole).toInt(),
              int(Ulm::Data::Message::Data::Outgoing));
    EXPECT_EQ(model->index(2).data(Ulm::Models::ChatModel::DirectionRole).toInt(),
              int(Ulm::Data::Message::Data::Incoming));

    // Opening marks the conversation read in the library.
    ASSERT_TRUE(messages->markAllMessagesReadForConversation(messages->getConversationId(QStringLiteral("2145550101"))));
    const auto anaUnread = [&] {
        const auto list = loaded.last().at(0).value<QList<ChatSummary>>();
        for (const ChatSummary& c : list)
            if (c.id == ana->id)
                return c.unreadMessageIds.size();
        return -1;
    };
    const QDeadlineTimer deadline(60000);
    while (anaUnread() != 0 && !deadline.hasExpired())
        loaded.wait(100);
    EXPECT_EQ(anaUnread(), 0);
    messages->stopLibrary();
}

// "Delete message" in a chat of a library conversation: the row goes, and the library's store no
// longer holds the message (a chat opened afterwards shows the others only).
TEST_F(LibraryHandlers, AMessageDeletedInTheChatGoesFromTheLibrarysStore)
{
    Ulm::Sessions::SessionManagerBase session(nullptr);
    KrMessageHandler* messages = session.krMessageHandler();
    QSignalSpy loaded(messages, &KrMessageHandler::chatsLoaded);
    ASSERT_TRUE(messages->startLibrary(setup));
    ASSERT_TRUE(waitFor(loaded));
    Ulm::Controllers::CommunicationSession* chatSession =
        Ulm::Sessions::SessionScript::startChat(&session, QStringLiteral("2145550101"), false);
    ASSERT_NE(chatSession, nullptr);
    const auto texts = [](Ulm::Models::ChatModel* model) {
        std::vector<std::string> shown;
        for (int row = 0; row < model->rowCount(); ++row)
            shown.push_back(model->index(row).data(Ulm::Models::ChatModel::TextRole).toString().toStdString());
        return shown;
    };
    Ulm::Models::ChatModel* model = chatSession->chatObject()->getMessageModel();
    model->loadMoreMessages(QString(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == 3; }, 60000)) << ::testing::PrintToString(texts(model));
    const QString id = model->index(1).data(Ulm::Models::ChatModel::MessageIdRole).toString();
    ASSERT_FALSE(id.isEmpty());
    chatSession->deleteKrwMessage(id);
    const std::vector<std::string> left{"Are the new mock-ups ready for Thursday?", "Perfect, thanks!"};
    EXPECT_EQ(texts(model), left);

    // The library deletes in the background: a chat opened once it is done shows the two left.
    std::vector<std::string> reopened;
    const QDeadlineTimer deadline(60000);
    while (reopened != left && !deadline.hasExpired()) {
        Ulm::Controllers::ChatInterface again(0);
        messages->attachChat(&again, QStringLiteral("2145550101"));
        again.getMessageModel()->loadMoreMessages(QString(), 1);
        if (QTest::qWaitFor([&] { return again.getMessageModel()->rowCount() > 0; }, 10000))
            reopened = texts(again.getMessageModel());
    }
    EXPECT_EQ(reopened, left);
    messages->stopLibrary();
}

// The library's attachment record reaches the program, which keeps a copy of its own: the chat's
// picture provider reads its content type and shows the picture the client decrypts for it.
TEST_F(LibraryHandlers, AnAttachmentOfTheLibraryShowsAsTheChatsPicture)
{
    KrMessageHandler messages;
    QSignalSpy loaded(&messages, &KrMessageHandler::chatsLoaded);
    ASSERT_TRUE(messages.startLibrary(setup));
    ASSERT_TRUE(waitFor(loaded));

    const QString id = QStringLiteral("A_1797062700_beach0000000001");
    const KorvelMessaging::Data::KrAttachment record = messages.getAttachment(id);
    KorvelMessaging::Data::KrAttachment copy = record;
    EXPECT_EQ(copy.getId(), id.toStdString());
    EXPECT_EQ(copy.getContentType(), "image/jpeg");
    EXPECT_EQ(copy.getFilename(), "beach.jpg");
    EXPECT_GT(copy.getSize(), 0u);

    const QImage original(QString::fromStdString((data / "demo-messaging/beach.jpg").string()));
    ASSERT_FALSE(original.isNull());
    Utils::KRChatAttachmentImageHandler pictures(&messages, 1);
    QSize size;
    const QPixmap shown = pictures.requestPixmap(id, &size, QSize());
    EXPECT_EQ(shown.size(), original.size());
    EXPECT_EQ(size, original.size());
    // An id the store does not know gives an empty record, and no picture.
    EXPECT_TRUE(messages.getAttachment(QStringLiteral("A_unknown")).getId().empty());
    messages.stopLibrary();
}

TEST_F(LibraryHandlers, AChatTypedInTheChatViewIsSentByTheLibraryAndItsSentStateComesBack)
{
    Ulm::Sessions::SessionManagerBase session(nullptr);
    KrMessageHandler* messages = session.krMessageHandler();
    ASSERT_NE(messages, nullptr);
    QSignalSpy loaded(messages, &KrMessageHandler::chatsLoaded);
    ASSERT_TRUE(messages->startLibrary(setup));
    ASSERT_TRUE(waitFor(loaded));

    // The chat view of a chat with Bob's number, as the program makes it.
    Ulm::Controllers::CommunicationSession* chatSession =
        Ulm::Sessions::SessionScript::startChat(&session, QStringLiteral("2125550122"), false);
    ASSERT_NE(chatSession, nullptr);
    ASSERT_NE(chatSession->chatObject(), nullptr);
    QSignalSpy states(chatSession->chatObject(), &Ulm::Controllers::ChatInterface::messageStateChanged);
    Utils::CommunicationsWindowManager windows(&session);
    Providers::Factory factory(&session, session.contactsManager(), &windows, session.ftController());
    {
        Utils::CommunicationSessionUiData view(chatSession, &factory, &session, nullptr);
        ASSERT_TRUE(view.sendMessage(QStringLiteral("Typed in the chat view")));
        ASSERT_TRUE(waitFor(states, 2)); // sending, then sent
        EXPECT_FALSE(states.at(0).at(0).toString().isEmpty());
        EXPECT_EQ(states.at(0).at(1).toInt(), 1);
        EXPECT_EQ(states.at(1).at(0).toString(), states.at(0).at(0).toString());
        EXPECT_EQ(states.at(1).at(1).toInt(), 2);
    }
    // Stored by the client in Bob's conversation.
    loaded.clear();
    messages->reloadChats();
    ASSERT_TRUE(waitFor(loaded));
    const auto chats = loaded.last().at(0).value<QList<ChatSummary>>();
    const auto bob = std::find_if(chats.begin(), chats.end(),
                                  [](const ChatSummary& c) { return c.numbers == QStringList{"2125550122"}; });
    ASSERT_NE(bob, chats.end());
    EXPECT_EQ(bob->latestMessage.toStdString(), "Typed in the chat view");
    messages->stopLibrary();
}

TEST_F(LibraryHandlers, VoicemailsComeFromTheSimulatedClientWithPlayableAudioAndDeleteOnTheServer)
{
    // The shipped mailbox, whose recordings are AMR-NB as a carrier's are (the demo's own
    // mailbox holds the demo data's WAV recordings).
    LibrarySetup shipped = setup;
    shipped.voicemailFolder = shipped.voicemailStoreFolder = QString::fromStdString((data / "shipped-voicemail").string());
    ASSERT_TRUE(LibrarySetup::laySample("voicemail", shipped.voicemailFolder));
    Ulm::Sessions::SessionManagerBase session(nullptr);
    KrVvmHandler& voicemails = *session.krVvmHandler(true);
    QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
    QSignalSpy answered(&voicemails, &KrVvmHandler::voicemailDeleteAnswered);
    ASSERT_TRUE(voicemails.startLibrary(shipped));
    ASSERT_TRUE(waitFor(loaded));
    const auto list = loaded.last().at(0).value<QList<VoicemailSummary>>();
    std::set<std::string> ids;
    for (const VoicemailSummary& voicemail : list) {
        SCOPED_TRACE(voicemail.id.toStdString());
        ids.insert(voicemail.id.toStdString());
        // AMR-NB audio made into WAV: 16-bit mono at 8000 Hz, a few seconds long.
        const QByteArray wav = voicemails.voicemailAudio(voicemail.attachmentId);
        ASSERT_GT(wav.size(), 44);
        EXPECT_TRUE(wav.startsWith("RIFF"));
        EXPECT_GE(wav.size() - 44, 2 * 16000);
        EXPECT_FALSE(voicemail.number.isEmpty());
    }
    EXPECT_EQ(ids, sampleVoicemails());
    for (int i = 1; i < list.size(); ++i)
        EXPECT_GT(list.at(i - 1).time, list.at(i).time);

    // The session's history lists them; playing one fetches its audio into a private WAV file.
    Ulm::Models::Timeline timeline(&session, nullptr, 1);
    loaded.clear();
    ASSERT_TRUE(waitFor(loaded));
    ASSERT_EQ(timeline.rowCount(), list.size());
    auto* played = qobject_cast<Ulm::Models::TimelineEntryVoiceMail*>(timeline.findEntry(list.at(1).id));
    ASSERT_NE(played, nullptr);
    played->downloadMedia();
    const std::string file = played->mediaSource().toStdString();
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_EQ(TestSupport::readTextFile(file).substr(0, 4), "RIFF");
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    fs::remove(file);

    // A voicemail the program deletes is gone from the client's mailbox.
    const QString victim = list.first().id;
    voicemails.deleteVoicemail(victim);
    ASSERT_TRUE(waitFor(answered));
    EXPECT_EQ(answered.first().at(0).toString(), victim);
    EXPECT_TRUE(answered.first().at(1).toBool());
    loaded.clear();
    voicemails.reloadVoicemails();
    ASSERT_TRUE(waitFor(loaded));
    const auto left = loaded.last().at(0).value<QList<VoicemailSummary>>();
    EXPECT_EQ(left.size(), list.size() - 1);
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [&](const VoicemailSummary& v) { return v.id == victim; }));

    // A new custom greeting uploaded from an audio file becomes the active one.
    QSignalSpy greetingDone(&voicemails, &KrVvmHandler::greetingAnswered);
    QSignalSpy activated(&voicemails, &KrVvmHandler::greetingActivated);
    voicemails.uploadGreeting(3, QStringLiteral(TESSEL_SOURCE_DIR "/voicemail/test/sample/media/greeting-custom.amr"), 5);
    ASSERT_TRUE(waitFor(greetingDone));
    EXPECT_TRUE(greetingDone.first().at(0).toBool());
    ASSERT_TRUE(waitFor(activated));
    EXPECT_EQ(activated.last().at(0).toInt(), 3);
    voicemails.stopLibrary();
}

// In the demo too a voicemail marked new is listed new at the next start (the simulated
// mailbox, like a server's, only ever keeps the played mark).
TEST_F(LibraryHandlers, AVoicemailMarkedNewInTheDemoIsNewAtTheNextStart)
{
    QString marked;
    {
        KrVvmHandler voicemails;
        QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
        ASSERT_TRUE(voicemails.startLibrary(setup));
        ASSERT_TRUE(waitFor(loaded));
        const auto list = loaded.last().at(0).value<QList<VoicemailSummary>>();
        const auto heard = std::find_if(list.begin(), list.end(), [](const VoicemailSummary& v) { return !v.unseen; });
        ASSERT_NE(heard, list.end()) << "the demo has a played voicemail";
        marked = heard->id;
        voicemails.markVoicemailNew(marked);
        voicemails.stopLibrary();
    }
    KrVvmHandler voicemails;
    QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
    ASSERT_TRUE(voicemails.startLibrary(setup));
    ASSERT_TRUE(waitFor(loaded));
    const auto list = loaded.last().at(0).value<QList<VoicemailSummary>>();
    const auto found = std::find_if(list.begin(), list.end(), [&](const VoicemailSummary& v) { return v.id == marked; });
    ASSERT_NE(found, list.end());
    EXPECT_TRUE(found->unseen);
    voicemails.stopLibrary();
}

// With the library module in, a voicemail client is made on a thread of the handler's (its store
// opened there, not on the caller's thread) and taken by the handler on its own thread: a list
// asked for meanwhile comes once it is taken, a call that needs it at once waits for it, and a
// stop during the making leaves nothing behind (the library is free for the next handler).
TEST_F(LibraryHandlers, AVoicemailClientBeingMadeIsWaitedForWhenNeededAndDroppedByAStop)
{
    QString attachment;
    {
        KrVvmHandler first;
        QSignalSpy loaded(&first, &KrVvmHandler::voicemailsLoaded);
        ASSERT_TRUE(first.startLibrary(setup));
        ASSERT_TRUE(waitFor(loaded));
        const auto list = loaded.last().at(0).value<QList<VoicemailSummary>>();
        ASSERT_FALSE(list.isEmpty());
        attachment = list.first().attachmentId;
        ASSERT_TRUE(first.voicemailAudio(attachment).startsWith("RIFF"));
        first.stopLibrary();
    }
    ASSERT_TRUE(Ulm::Communications::LibraryModule::isLoaded());

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        KrVvmHandler stopped;
        QSignalSpy loaded(&stopped, &KrVvmHandler::voicemailsLoaded);
        QSignalSpy failed(&stopped, &KrVvmHandler::libraryFailed);
        stopped.startLibraryWhenLoaded(setup);
        stopped.reloadVoicemails();
        EXPECT_TRUE(stopped.usesLibrary());
        stopped.stopLibrary();
        EXPECT_FALSE(stopped.usesLibrary());
        // The making's hand-over, queued before the stop, finds nothing to hand.
        QCoreApplication::processEvents();
        EXPECT_TRUE(loaded.isEmpty());
        EXPECT_TRUE(failed.isEmpty()) << failed.value(0).value(0).toString().toStdString();
    }

    KrVvmHandler voicemails;
    QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
    QSignalSpy failed(&voicemails, &KrVvmHandler::libraryFailed);
    voicemails.startLibraryWhenLoaded(setup);
    voicemails.reloadVoicemails();
    EXPECT_TRUE(voicemails.usesLibrary());
    // The recording is read from the client's store: the client is there for it at once.
    const QByteArray audio = voicemails.voicemailAudio(attachment);
    EXPECT_TRUE(audio.startsWith("RIFF")) << audio.left(16).toStdString();
    ASSERT_TRUE(waitFor(loaded));
    EXPECT_TRUE(failed.isEmpty()) << failed.value(0).value(0).toString().toStdString();
    voicemails.stopLibrary();
    EXPECT_FALSE(voicemails.usesLibrary());
}

// A session's clients start once the library module has loaded on a thread of its own. Until then
// the handlers count as using their library (the history waits for the library's lists instead
// of showing the demo's own), a list asked for meanwhile comes once the client starts, a call that
// needs the client makes it at once, and a handler that went or stopped before the load ended is
// left alone. The module loads once per process: the test runs in
// a process of its own.
TEST_F(LibraryHandlers, ClientsThatWaitForTheModuleCountAsUsedAndStartWhenNeeded)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QStringList failures;
            UiTest::check(failures, !Ulm::Communications::LibraryModule::isLoaded(), "module loaded before");
            // A handler that goes while it waits.
            auto* gone = new KrMessageHandler;
            gone->startLibraryWhenLoaded(setup);
            delete gone;
            // One stopped while it waits: it no longer counts, and nothing starts for it later.
            KrMessageHandler stopped;
            stopped.startLibraryWhenLoaded(setup);
            stopped.stopLibrary();
            UiTest::check(failures, !stopped.usesLibrary(), "stopped while waiting");

            KrVvmHandler voicemails;
            QSignalSpy voicemailsLoaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
            voicemails.startLibraryWhenLoaded(setup);
            voicemails.reloadVoicemails();
            UiTest::check(failures, voicemails.usesLibrary(), "waiting voicemail handler counts as using it");

            KrMessageHandler messages;
            QSignalSpy chats(&messages, &KrMessageHandler::chatsLoaded);
            messages.startLibraryWhenLoaded(setup);
            messages.reloadChats();
            UiTest::check(failures, messages.usesLibrary(), "waiting message handler counts as using it");
            // The plugins that the session's windows load while the module loads, then the
            // module, are loaded at once on the loading thread; the clients are not made before
            // the event loop waits: watched here without turning the loop.
            const QString controls = QLibraryInfo::location(QLibraryInfo::Qml2ImportsPath)
                + QStringLiteral("/QtQuick/Controls.2/libqtquickcontrols2plugin.so");
            QElapsedTimer sinceStart;
            sinceStart.start();
            while ((!QPluginLoader(controls).isLoaded() || !Ulm::Communications::LibraryModule::isLoaded())
                   && sinceStart.elapsed() < TestSupport::scaledMs(60000))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            UiTest::check(failures, QPluginLoader(controls).isLoaded(), "the windows' plugins are loaded at once");
            UiTest::check(failures, Ulm::Communications::LibraryModule::isLoaded(), "the module is loaded at once");
            UiTest::check(failures, !Ulm::Communications::LibraryModule::waitToMakeClients(0),
                          "the clients wait for the event loop");
            // Asked for before the event loop ever turned: the client is made for it at once.
            messages.getAttachment(QStringLiteral("A_1797062700_beach0000000001"));
            UiTest::check(failures, UiTest::waitFor([&] { return !chats.isEmpty(); }),
                          "the conversations asked for while waiting are listed");
            // The client's attachments once it has connected.
            UiTest::check(failures, UiTest::waitFor([&] {
                              return messages.getAttachment(QStringLiteral("A_1797062700_beach0000000001")).getFilename()
                                      == "beach.jpg";
                          }),
                          "an attachment of the started client");
            // The voicemail client starts by itself once the module is in, with its list.
            UiTest::check(failures, UiTest::waitFor([&] { return !voicemailsLoaded.isEmpty(); }),
                          "voicemails listed after the load");
            UiTest::check(failures, Ulm::Communications::LibraryModule::isLoaded(), "module loaded after");
            voicemails.stopLibrary();
            messages.stopLibrary();
            UiTest::check(failures, !messages.usesLibrary() && !voicemails.usesLibrary() && !stopped.usesLibrary(),
                          "stopped");
            UiTest::finish(failures, "clients started", false);
        },
        ::testing::ExitedWithCode(0), "clients started");
}

// A client's first list with conversations comes before the unread messages are read (every
// message of each conversation with unread ones is read for their ids): its conversations with
// their unread counts, then the whole list with the ids. The history shows a conversation with
// unread messages as such from the first list on. Later lists come whole only.
TEST_F(LibraryHandlers, TheFirstListComesWithTheUnreadCountsBeforeTheUnreadMessagesAreRead)
{
    KrMessageHandler messages;
    QStringList order;
    QList<ChatSummary> listed, loaded;
    QObject::connect(&messages, &KrMessageHandler::chatsListed, [&](const QList<ChatSummary>& chats) {
        order << QStringLiteral("listed");
        listed = chats;
    });
    QObject::connect(&messages, &KrMessageHandler::chatsLoaded, [&](const QList<ChatSummary>& chats) {
        // The simulated client lists nothing before it has read its database.
        if (chats.isEmpty())
            return;
        order << QStringLiteral("loaded");
        loaded = chats;
    });
    Ulm::Models::Timeline timeline(nullptr, nullptr, 1);
    bool unreadFromTheFirstList = false;
    QObject::connect(&messages, &KrMessageHandler::chatsListed, &timeline, [&](const QList<ChatSummary>& chats) {
        timeline.takeChats(chats);
        Ulm::Models::TimelineEntry* alice = timeline.findEntry("C_1796893920_alice00000000001");
        unreadFromTheFirstList = alice && alice->hasNewComms();
    });
    ASSERT_TRUE(messages.startLibrary(setup));
    messages.reloadChats();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 60000));
    ASSERT_EQ(order.value(0).toStdString(), "listed");
    ASSERT_EQ(listed.size(), loaded.size());
    int unread = 0;
    for (int i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(loaded.at(i).id.toStdString());
        EXPECT_EQ(listed.at(i).id, loaded.at(i).id);
        EXPECT_TRUE(listed.at(i).unreadMessageIds.isEmpty());
        EXPECT_EQ(listed.at(i).unreadCount, loaded.at(i).unreadMessageIds.size());
        EXPECT_EQ(loaded.at(i).unreadCount, loaded.at(i).unreadMessageIds.size());
        unread += loaded.at(i).unreadCount;
    }
    EXPECT_GT(unread, 0);
    EXPECT_TRUE(unreadFromTheFirstList);
    // A reload (the connection's, or one asked for) lists whole: no list without the ids again.
    order.clear();
    loaded.clear();
    messages.reloadChats();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }, 60000));
    EXPECT_FALSE(order.contains(QStringLiteral("listed")));
    messages.stopLibrary();
}

TEST(LibraryTimeline, LibraryListsAreMergedInPlaceAndUnknownRemovalsSkipped)
{
    Ulm::Models::Timeline timeline(nullptr, nullptr, 1);
    const QDateTime now = QDateTime::currentDateTime();
    VoicemailSummary older{"VM_old", "2125550111", now.addSecs(-600), 5, true, {}, {}};
    VoicemailSummary newer{"VM_new", "2125550122", now.addSecs(-60), 7, true, {}, {}};
    timeline.takeVoicemails({older});
    Ulm::Models::TimelineEntry* kept = timeline.findEntry("VM_old");
    ASSERT_NE(kept, nullptr);
    // A new voicemail arrives: the old entry stays the same object (a playing voicemail goes on
    // playing), the new one sorts in first.
    older.unseen = false;
    timeline.takeVoicemails({newer, older});
    ASSERT_EQ(timeline.rowCount(), 2);
    EXPECT_EQ(timeline.findEntry("VM_old"), kept);
    EXPECT_FALSE(kept->hasNewComms());
    EXPECT_EQ(timeline.index(0).data(Ulm::Models::Timeline::TimelineEntryRole).value<QObject*>(),
              timeline.findEntry("VM_new"));
    // Removals: an unknown id changes nothing; a known one leaves.
    timeline.dropLibraryEntry(Ulm::Models::TimelineEntry::VoiceMail, "VM_unknown");
    timeline.dropLibraryEntry(Ulm::Models::TimelineEntry::Chat, "VM_new");
    EXPECT_EQ(timeline.rowCount(), 2);
    timeline.dropLibraryEntry(Ulm::Models::TimelineEntry::VoiceMail, "VM_new");
    EXPECT_EQ(timeline.rowCount(), 1);
    // A list without an entry removes it.
    timeline.takeVoicemails({});
    EXPECT_EQ(timeline.rowCount(), 0);
}

TEST(LibraryAccounts, AccountsFileIsCheckedBeforeUse)
{
    TestSupport::TempDir dir("tessel-accounts");
    const std::string complete = "[account]\nnumber=2125550100\ncaFile=/ca.pem\nstoreKey=k\n"
                                 "[voicemail]\nhost=localhost\nport=10993\nuser=vm\npassword=pw\n";
    struct Case {
        const char* name;
        std::string text;
        fs::perms perms;
        bool usable;
    } cases[] = {
        {"complete voicemail account", complete, fs::perms::owner_read | fs::perms::owner_write, true},
        {"readable by others", complete, fs::perms::owner_read | fs::perms::others_read, false},
        {"no store key", "[account]\ncaFile=/ca.pem\n[voicemail]\nhost=h\nuser=u\npassword=p\n", fs::perms::owner_read,
         false},
        {"no account section", "[account]\ncaFile=/ca.pem\nstoreKey=k\n", fs::perms::owner_read, false},
        {"voicemail without password", "[account]\ncaFile=/ca.pem\nstoreKey=k\n[voicemail]\nhost=h\nuser=u\n",
         fs::perms::owner_read, false},
        {"port out of range", "[account]\ncaFile=/ca.pem\nstoreKey=k\n[voicemail]\nhost=h\nport=70000\nuser=u\npassword=p\n",
         fs::perms::owner_read, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "accounts.ini";
        fs::remove(file);
        TestSupport::writeTextFile(file, c.text);
        fs::permissions(file, c.perms);
        LibrarySetup setup;
        QString error;
        EXPECT_EQ(LibrarySetup::readAccounts(QString::fromStdString(file.string()), QString::fromStdString(dir.str()),
                                             setup, &error),
                  c.usable)
            << error.toStdString();
        if (c.usable) {
            EXPECT_FALSE(setup.simulated);
            EXPECT_TRUE(setup.voicemailEnabled);
            EXPECT_FALSE(setup.messagingEnabled);
            EXPECT_EQ(setup.voicemailPort, 10993);
            EXPECT_TRUE(fs::is_directory(setup.voicemailFolder.toStdString()));
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
    }
    EXPECT_FALSE(LibrarySetup::readAccounts(QString::fromStdString((dir / "missing.ini").string()),
                                            QString::fromStdString(dir.str()), *std::make_unique<LibrarySetup>(), nullptr));
}

TEST(LibraryAudio, AmrBecomesWavOnlyWhenWhole)
{
    QFile sample(TESSEL_SOURCE_DIR "/voicemail/test/sample/media/bob-package.amr");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray amr = sample.readAll();
    const QByteArray wav = Ulm::Communications::AmrAudio::toWav(amr);
    ASSERT_GT(wav.size(), 44);
    EXPECT_TRUE(wav.startsWith("RIFF"));
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    struct Case {
        const char* name;
        QByteArray bytes;
    } faults[] = {
        {"empty", QByteArray()},
        {"not AMR", QByteArray("RIFF0000WAVE")},
        {"cut in a frame", amr.left(amr.size() - 3)},
        {"header only and a frame byte", QByteArray("#!AMR\n\x3c", 7)},
    };
    for (const Case& c : faults) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Ulm::Communications::AmrAudio::toWav(c.bytes).isEmpty());
    }
}

// The demo program: its history lists exactly the conversations and voicemails of the shipped
// databases, and the simulated client's timed traffic (a message from a new number) shows up in
// the running program.
TEST(LibraryDemoProcess, HistoryListsTheShippedDatabasesAndTimedTrafficArrives)
{
    TestSupport::TempDir home("tessel-library-demo");
    TestSupport::TesselProcess program(home.path());
    program.setEnv("ULM_SIMULATOR_DEMO", "1");
    program.start();
    const std::string conversations = "conversations of the messaging library: ";
    const std::string voicemails = "voicemails of the voicemail library: ";
    ASSERT_TRUE(program.waitForOutput(conversations, std::chrono::seconds(120))) << program.output();
    ASSERT_TRUE(program.waitForOutput(voicemails, std::chrono::seconds(120))) << program.output();
    // The databases were laid into the user's data folder, the messaging one with the demo data's
    // chats beside the shipped conversations.
    std::string voicemailDb;
    std::string messagingDb;
    for (const auto& entry : fs::recursive_directory_iterator(program.dataHome())) {
        if (entry.path().filename() == "testvvmdb.xml")
            voicemailDb = entry.path().string();
        if (entry.path().filename() == "testdb.xml")
            messagingDb = entry.path().string();
    }
    ASSERT_FALSE(voicemailDb.empty());
    ASSERT_FALSE(messagingDb.empty());
    const std::set<std::string> stored = idsInDatabase(messagingDb, "conversations", "conversation");
    // The timeline may log its list before the library's conversations arrive (an empty list on a
    // slow machine): one of its lines lists exactly the stored conversations.
    const auto listed = [&](const std::set<std::string>& expected) {
        const std::string output = program.output();
        for (std::size_t at = output.find(conversations); at != std::string::npos;
             at = output.find(conversations, at + 1))
            if (idsOfLine(output, conversations, at) == expected)
                return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!listed(stored) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(listed(stored)) << program.output();
    for (const std::string& id : sampleConversations())
        EXPECT_EQ(stored.count(id), 1u) << id;
    // The mailbox holds the demo data's voicemails in place of the shipped ones.
    const std::set<std::string> mailbox = idsInDatabase(voicemailDb, "voicemails", "voicemail");
    EXPECT_EQ(mailbox.size(), static_cast<std::size_t>(Ulm::Demo::DemoData::instance().voicemails.size()));
    for (const std::string& shipped : sampleVoicemails())
        EXPECT_EQ(mailbox.count(shipped), 0u) << shipped;
    EXPECT_EQ(idsOfLine(program.output(), voicemails), mailbox);

    // Ten seconds after connecting, a number the databases do not know writes: a fourth
    // conversation appears in the running program.
    const std::string more = "timeline: " + std::to_string(stored.size() + 1) + " " + conversations;
    ASSERT_TRUE(program.waitForOutput(more, std::chrono::seconds(120))) << program.output();
    const std::string output = program.output();
    const std::set<std::string> later = idsOfLine(output, more);
    EXPECT_EQ(later.size(), stored.size() + 1);
    for (const std::string& id : stored)
        EXPECT_EQ(later.count(id), 1u) << id;
    EXPECT_EQ(program.terminate(), std::optional<int>(0)) << program.output();
}

} // namespace
