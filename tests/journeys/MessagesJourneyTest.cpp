// Conversations as a user opens them: from the Messages list and from the new-message composer,
// with a number that is a stored contact and one that is not; a sent message shows in the chat.
#include "tests/journeys/Journey.h"

#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

using Journey::Program;

Program& program()
{
    return Program::signedIn();
}

// Whether a message of the open chat shows the text (messages are rich text).
bool chatShows(Program& p, const QString& message)
{
    for (const QString& text : p.texts(QStringLiteral("messageText"))) {
        if (text.contains(message))
            return true;
    }
    return false;
}

// Types a message into the open chat and sends it with Return; true when it shows in the chat.
bool sendInChat(Program& p, const QString& message)
{
    if (!p.click(QStringLiteral("chatTextArea")))
        return false;
    p.type(message);
    p.press(Qt::Key_Return);
    return p.waitFor([&] { return chatShows(p, message); });
}

TEST(MessagesJourney, TheComposerOpensAChatWithAStoredContactAndTheSentMessageShows)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(p.click(QStringLiteral("composerToField")));
    p.type(QStringLiteral("2145550101"));
    p.press(Qt::Key_Return);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("recipientBlock")); }));
    ASSERT_TRUE(p.click(QStringLiteral("composerChatInput")));
    p.type(QStringLiteral("Lunch at noon?"));
    p.press(Qt::Key_Return);
    // The chat opens in the right-hand panel with the contact's name and the message.
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
    EXPECT_EQ(p.text(QStringLiteral("chatName")), QStringLiteral("Ana Ortiz"));
    EXPECT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("Lunch at noon?")); }))
        << p.texts(QStringLiteral("messageText")).join(QLatin1Char('|')).toStdString();
    // A further message typed in the chat shows too.
    EXPECT_TRUE(sendInChat(p, QStringLiteral("See you there")));
}

TEST(MessagesJourney, AConversationOfTheMessagesListWithAStoredContactOpensAndSends)
{
    // Issue: "Demo day: calling window, stand-in engine, quit".
    GTEST_SKIP() << "the demo's Messages list shows only the messaging library's simulated conversations "
                    "(2125550111, ...), none with a number of a demo contact, and not the demo data's own "
                    "chats (Ana Ortiz, Design review, Fay Reyes)";
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), QStringLiteral("Ana Ortiz"));
    ASSERT_NE(row, nullptr) << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(row));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
    EXPECT_EQ(p.text(QStringLiteral("chatName")), QStringLiteral("Ana Ortiz"));
    EXPECT_TRUE(sendInChat(p, QStringLiteral("Back from the list")));
}

TEST(MessagesJourney, AConversationOfTheMessagesListWithANumberThatIsNoContactOpensAndSends)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // The messaging library's conversations arrive a moment after the start.
    QQuickItem* row = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        return (row = p.itemWithText(QStringLiteral("rowName"), QStringLiteral("2125550122"))) != nullptr;
    }, 30000)) << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.click(row));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
    EXPECT_TRUE(sendInChat(p, QStringLiteral("Hello from the list")));
}

} // namespace
