// The roads into a conversation, as a user takes them: the new-message composer with one or more
// contacts, a contact's other number, the search, a call placed beside an open chat. Each road
// ends in the conversation it names, and a message reaches exactly the people the user chose.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

using Journey::Program;

Program& program()
{
    return Program::signedIn();
}

bool chatShows(Program& p, const QString& message)
{
    for (const QString& text : p.texts(QStringLiteral("messageText")))
        if (text.contains(message))
            return true;
    return false;
}

// Types part of a contact's name into the composer's "To:" field and clicks the contact the
// search finds (its row shows the typed part in bold).
bool pickInComposer(Program& p, const QString& typed, const QString& rowText)
{
    if (!p.click(QStringLiteral("composerToField")))
        return false;
    p.type(typed);
    return p.waitFor([&] {
        QQuickItem* row = p.itemWithText(QStringLiteral("contactName"), rowText);
        return row && p.click(row);
    });
}

// The names of the people of the core's chat sessions that are under way, one sorted list per
// session ("|"-joined), the user left out.
QStringList chatSessionsPeople(Program& p)
{
    QStringList sessions;
    Ulm::Controllers::CommsSessionController* controller =
            p.application()->currentSession()->commsSessionController();
    for (Ulm::Controllers::CommunicationSession* session : controller->sessions()) {
        if (!session || session->hasEnded() || !session->getChatInterface() || !session->getParticipants())
            continue;
        QStringList names;
        for (Ulm::Data::CommsSessionParticipant* participant : session->getParticipants()->getParticipants())
            if (participant && participant->getId() != 1 && participant->getContact())
                names << participant->getContact()->getDisplayName();
        names.sort();
        sessions << names.join(QLatin1Char('|'));
    }
    return sessions;
}

// Two contacts picked in the composer: the message goes to a conversation of exactly those two,
// never to a group of the library that holds other people.
TEST(ChatRoadsJourney, AMessageToTwoPickedContactsGoesToAConversationOfExactlyThem)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(pickInComposer(p, QStringLiteral("Ben"), QStringLiteral("<b>Ben</b> Kato")))
        << p.texts(QStringLiteral("contactName")).join('|').toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("recipientBlock")).size() == 1; }));
    ASSERT_TRUE(pickInComposer(p, QStringLiteral("Eli"), QStringLiteral("<b>Eli</b> Voss")))
        << p.texts(QStringLiteral("contactName")).join('|').toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("recipientBlock")).size() == 2; }));
    ASSERT_TRUE(p.click(QStringLiteral("composerChatInput")));
    const QString message = QStringLiteral("Only for Ben and Eli");
    p.type(message);
    p.press(Qt::Key_Return);

    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")) && chatShows(p, message); }))
        << p.texts(QStringLiteral("messageText")).join('|').toStdString();
    EXPECT_TRUE(p.waitFor([&] { return chatSessionsPeople(p).contains(QStringLiteral("Ben Kato|Eli Voss")); }))
        << chatSessionsPeople(p).join(QStringLiteral(" / ")).toStdString();

    // The library's group of other people does not show the message.
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), QStringLiteral("212.555.0111, 212.555.0133"));
        return row && p.click(row);
    })) << p.texts(QStringLiteral("rowName")).join('|').toStdString();
    ASSERT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("The cake is ready")); }));
    EXPECT_FALSE(chatShows(p, message));
}

// A new group of stored contacts: its row in the Messages list names the people, as its header
// does, not their numbers.
TEST(ChatRoadsJourney, ANewGroupsRowNamesItsPeopleAsItsHeaderDoes)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(pickInComposer(p, QStringLiteral("Ben"), QStringLiteral("<b>Ben</b> Kato")));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("recipientBlock")).size() == 1; }));
    ASSERT_TRUE(pickInComposer(p, QStringLiteral("Eli"), QStringLiteral("<b>Eli</b> Voss")));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("recipientBlock")).size() == 2; }));
    ASSERT_TRUE(p.click(QStringLiteral("composerChatInput")));
    p.type(QStringLiteral("Dinner on Friday?"));
    p.press(Qt::Key_Return);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")) && chatShows(p, QStringLiteral("Dinner on Friday?")); }));

    const auto namesBoth = [](const QString& text) {
        return text.contains(QLatin1String("Ben Kato")) && text.contains(QLatin1String("Eli Voss"));
    };
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("groupChatName")) && namesBoth(p.text(QStringLiteral("groupChatName"))); }))
        << p.text(QStringLiteral("groupChatName")).toStdString();
    EXPECT_TRUE(p.waitFor([&] {
        for (const QString& name : p.texts(QStringLiteral("rowName")))
            if (namesBoth(name))
                return true;
        return false;
    })) << p.texts(QStringLiteral("rowName")).join('|').toStdString();
    // No row of the conversation reads the numbers.
    for (const QString& name : p.texts(QStringLiteral("rowName")))
        EXPECT_FALSE(name.contains(QLatin1String("214555"))) << name.toStdString();
}

// The composer as it opens: the keys go to "To:"; a number entered there joins the recipients and
// the keys move on to the message field, which is framed and shows its placeholder; Enter there
// sends, and the send button does too.
TEST(ChatRoadsJourney, TheComposerTakesTheRecipientThenTheMessageFromTheKeyboard)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* to = p.item(QStringLiteral("composerToField"));
        return to && to->isVisible() && to->hasActiveFocus();
    }));
    p.type(QStringLiteral("2145550144"));
    p.press(Qt::Key_Return);
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("recipientBlock")).size() == 1; }))
        << p.text(QStringLiteral("composerToField")).toStdString();
    QQuickItem* input = p.item(QStringLiteral("composerChatInput"));
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(p.waitFor([&] { return input->hasActiveFocus(); }));
    EXPECT_TRUE(p.visible(QStringLiteral("composerChatPlaceholder")));
    EXPECT_EQ(p.text(QStringLiteral("composerChatPlaceholder")), QStringLiteral("Enter Text"));
    EXPECT_TRUE(p.visible(QStringLiteral("composerSendButton")));
    const QString message = QStringLiteral("Typed after the number");
    p.type(message);
    EXPECT_FALSE(p.visible(QStringLiteral("composerChatPlaceholder")));
    p.press(Qt::Key_Return);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")) && chatShows(p, message); }))
        << p.texts(QStringLiteral("messageText")).join('|').toStdString();

    // Again, sent with the button.
    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("composerToField"))->hasActiveFocus(); }));
    p.type(QStringLiteral("2145550145"));
    p.press(Qt::Key_Return);
    ASSERT_TRUE(p.waitFor([&] { return p.item(QStringLiteral("composerChatInput"))->hasActiveFocus(); }));
    p.type(QStringLiteral("Sent with the button"));
    ASSERT_TRUE(p.click(QStringLiteral("composerSendButton")));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")) && chatShows(p, QStringLiteral("Sent with the button")); }));
}

// A contact with two numbers: the number chooser names each number's kind, a message to the
// second number opens its conversation without the library being asked for one it does not
// hold, and the Messages list says which number each of the contact's conversations is for.
TEST(ChatRoadsJourney, AMessageToAContactsSecondNumberIsAConversationThatSaysItsNumber)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // Lines come from every thread of the program.
    QStringList notFound;
    static std::mutex seenLock;
    static QStringList* seen = nullptr;
    static std::atomic<QtMessageHandler> chained{nullptr};
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    {
        const std::lock_guard<std::mutex> lock(seenLock);
        seen = &notFound;
    }
    chained = before;
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (text.contains(QLatin1String("Not Found"))) {
            const std::lock_guard<std::mutex> lock(seenLock);
            if (seen)
                seen->append(text);
        }
        if (const QtMessageHandler next = chained.load())
            next(type, context, text);
    });
    struct Restore {
        QtMessageHandler handler;
        ~Restore()
        {
            qInstallMessageHandler(handler);
            const std::lock_guard<std::mutex> lock(seenLock);
            seen = nullptr;
        }
    } restore{before};

    ASSERT_TRUE(p.click(QStringLiteral("newMessageButton")));
    ASSERT_TRUE(pickInComposer(p, QStringLiteral("Fay"), QStringLiteral("<b>Fay</b> Reyes")))
        << p.texts(QStringLiteral("contactName")).join('|').toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.openMenu() || !p.menuEntries().isEmpty(); }));
    const QStringList entries = p.menuEntries();
    EXPECT_TRUE(entries.contains(QStringLiteral("Home 214.555.0106"))) << entries.join('|').toStdString();
    ASSERT_TRUE(entries.contains(QStringLiteral("Mobile 214.555.0116"))) << entries.join('|').toStdString();
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Mobile 214.555.0116")));
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("recipientBlock")).size() == 1; }));
    ASSERT_TRUE(p.click(QStringLiteral("composerChatInput")));
    const QString message = QStringLiteral("To your mobile");
    p.type(message);
    p.press(Qt::Key_Return);
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")) && chatShows(p, message); }))
        << p.texts(QStringLiteral("messageText")).join('|').toStdString();
    {
        const std::lock_guard<std::mutex> lock(seenLock);
        EXPECT_TRUE(notFound.isEmpty()) << notFound.join('|').toStdString();
    }

    // Each of Fay's rows says its number's kind.
    const auto kinds = [&] {
        QStringList found;
        for (QQuickItem* name : p.items(QStringLiteral("rowName")))
            if (name->isVisible() && name->property("text").toString() == QLatin1String("Fay Reyes"))
                if (QQuickItem* kind = p.sibling(name, QStringLiteral("rowNumberKind")))
                    found << (kind->isVisible() ? kind->property("text").toString() : QString());
        found.sort();
        return found;
    };
    EXPECT_TRUE(p.waitFor([&] { return kinds() == QStringList{"Home", "Mobile"}; })) << kinds().join('|').toStdString();
}

// A chat the other side started (a stored contact writes in): its toast opens it, and the call
// button of its header calls the contact's number, as in a chat the user started.
TEST(ChatRoadsJourney, TheCallButtonOfAChatTheOtherSideStartedCallsTheirNumber)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Ulm::Sessions::SessionManagerBase* session = p.application()->currentSession();
    ASSERT_NE(Ulm::Sessions::SessionScript::startChat(session, QStringLiteral("Gina Park"), true), nullptr);
    QQuickWindow* toast = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        toast = p.windowOf(QStringLiteral("toastAccept"));
        return toast != nullptr && toast->isExposed();
    }));
    ASSERT_TRUE(p.waitFor([&] { return p.click(p.item(QStringLiteral("toastAccept"), toast)); }));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")) && p.visible(QStringLiteral("callButton")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("chatName")) == QLatin1String("Gina Park"); }))
        << p.text(QStringLiteral("chatName")).toStdString();
    ASSERT_TRUE(p.click(QStringLiteral("callButton")));
    EXPECT_TRUE(p.waitFor([&] {
        return p.visible(QStringLiteral("incomingName")) && p.text(QStringLiteral("incomingName")).startsWith(QLatin1String("Gina P"));
    })) << p.text(QStringLiteral("incomingName")).toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("cancelOutgoing")); }));
    ASSERT_TRUE(p.click(QStringLiteral("cancelOutgoing")));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("cancelOutgoing")); }));
}

// A group chat names its people in its header and its tab, and each message a member wrote shows
// who wrote it.
TEST(ChatRoadsJourney, AGroupChatNamesItsPeopleAndEachMessageItsSender)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), QStringLiteral("212.555.0111, 212.555.0133"));
        return row && p.click(row);
    })) << p.texts(QStringLiteral("rowName")).join('|').toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")) && chatShows(p, QStringLiteral("The cake is ready")); }));
    // People known only by their numbers are named by them, in the one format numbers are shown in.
    const auto namesBoth = [](const QString& text) {
        return text.contains(QLatin1String("212.555.0111")) && text.contains(QLatin1String("212.555.0133"));
    };
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("groupChatName")) && namesBoth(p.text(QStringLiteral("groupChatName"))); }))
        << p.text(QStringLiteral("groupChatName")).toStdString();
    EXPECT_TRUE(p.waitFor([&] {
        for (const QString& title : p.texts(QStringLiteral("communicationTabTitle")))
            if (namesBoth(title))
                return true;
        return false;
    })) << p.texts(QStringLiteral("communicationTabTitle")).join('|').toStdString();
    // The members' messages carry their senders.
    const auto senders = [&] {
        QStringList shown;
        for (QQuickItem* sender : p.items(QStringLiteral("messageSender")))
            if (sender->isVisible() && !sender->property("text").toString().isEmpty())
                shown << sender->property("text").toString();
        return shown;
    };
    EXPECT_TRUE(p.waitFor([&] { return senders().contains(QStringLiteral("212.555.0133")); }))
        << senders().join('|').toStdString();
}

} // namespace
