// Conversations as a user opens them: from the Messages list and from the new-message composer,
// with a number that is a stored contact and one that is not; an opened conversation shows its
// earlier messages, is read and names its tab, and a sent message shows in the chat.
#include "tests/journeys/Journey.h"

#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/SettingsValueBool.h"
#include "ui/pc/TesselApplication.h"
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QScreen>
#include <QUrl>
#include <QQuickWindow>
#include <QTest>


#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Journey::Program;

Program& program()
{
    return Program::signedIn();
}

// The ids of the messages the open chat's list holds. A row the list keeps for reuse (its message
// deleted, or scrolled away) still carries the message it showed, though the list no longer draws
// it; only a row of a message the list holds counts as shown.
QSet<QString> chatMessageIds(Program& p)
{
    QSet<QString> ids;
    QQuickItem* list = p.item(QStringLiteral("chatMessagesList"));
    auto* model = list ? qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>()) : nullptr;
    if (!model)
        return ids;
    const int role = model->roleNames().key("messageId", -1);
    for (int row = 0; role >= 0 && row < model->rowCount(); ++row)
        ids.insert(model->index(row, 0).data(role).toString());
    return ids;
}

// The id of the message whose row holds an item ("chatMessage:<id>"); empty outside a chat row.
QString chatRowIdOf(QQuickItem* item)
{
    const QLatin1String prefix("chatMessage:");
    for (QQuickItem* up = item; up; up = up->parentItem())
        if (up->objectName().startsWith(prefix))
            return up->objectName().mid(prefix.size());
    return QString();
}

// Whether a message of the open chat shows the text (messages are rich text).
bool chatShows(Program& p, const QString& message)
{
    const QStringList shown = p.texts(QStringLiteral("messageText"));
    if (std::none_of(shown.begin(), shown.end(), [&](const QString& text) { return text.contains(message); }))
        return false;
    const QSet<QString> held = chatMessageIds(p);
    for (QQuickItem* text : p.items(QStringLiteral("messageText"))) {
        const QString shownText = text->property("text").toString();
        if (!shownText.contains(message) || !shown.contains(shownText))
            continue;
        const QString id = chatRowIdOf(text);
        if (id.isEmpty() || held.contains(id))
            return true;
    }
    return false;
}

// Whether `seen` holds while the open chat shows its first messages or while it shows its last,
// as a user finds a message by scrolling (the list makes only the rows in view, and a message that
// arrives scrolls the chat to its end).
bool seenInChat(Program& p, const std::function<bool()>& seen)
{
    QQuickItem* list = p.item(QStringLiteral("chatMessagesList"));
    if (!list)
        return false;
    for (const char* end : {"positionViewAtBeginning", "positionViewAtEnd"}) {
        QMetaObject::invokeMethod(list, end);
        p.settle();
        if (seen())
            return true;
    }
    return false;
}

// The name of the Messages list's marked row (the open conversation's).
QString markedRowName(Program& p)
{
    QQuickItem* list = p.item(QStringLiteral("historyList"));
    if (!list)
        return QStringLiteral("<no list>");
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row),
                              Q_ARG(int, list->property("currentIndex").toInt()));
    if (!row)
        return QStringLiteral("<no row>");
    for (QQuickItem* item : p.items(QStringLiteral("rowName")))
        for (QQuickItem* up = item; up; up = up->parentItem())
            if (up == row)
                return item->property("text").toString();
    return QStringLiteral("<no name>");
}

// Clicks the Messages list's row of that name once it is listed, until the list marks it. The
// list is loaded again while the library's conversations come in, and a row whose conversation
// changes is made anew: a click whose press and release fall on either side of that is lost (as
// it would be under a user's hand), and the row is looked up and clicked again.
bool clickListRow(Program& p, const QString& name, int timeoutMs = 60000)
{
    return p.waitFor([&] {
        QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), name);
        return row && p.click(row) && p.waitFor([&] { return markedRowName(p) == name; }, 10000);
    }, timeoutMs);
}

// The open chat's tab is named so.
bool tabNamed(Program& p, const QString& name)
{
    return p.waitFor([&] { return p.texts(QStringLiteral("communicationTabTitle")).contains(name); });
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

// The texts of the open chat's messages in the order its list shows them, top to bottom (a row
// that is no text message counts as empty).
QStringList shownMessages(Program& p)
{
    p.settle();
    QStringList texts;
    QQuickItem* list = p.item(QStringLiteral("chatMessagesList"));
    if (!list)
        return texts;
    // Each row is scrolled into view as a user reads the chat (the list makes only the rows in
    // view: a message that arrives scrolls it to its end, past the first rows); the chat is left
    // at its end, where it rests.
    const int contain = 4; // ListView.Contain
    const int count = list->property("count").toInt();
    for (int row = 0; row < count; ++row) {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, contain));
        p.settle();
        QQuickItem* delegate = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, row));
        const QList<QQuickItem*> text = delegate ? p.items(QStringLiteral("messageText"), nullptr) : QList<QQuickItem*>();
        QString shown;
        for (QQuickItem* item : text)
            for (QQuickItem* up = item; up; up = up->parentItem())
                if (up == delegate) {
                    shown = item->property("text").toString();
                    break;
                }
        texts << shown;
    }
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    return texts;
}

// Whether each of the messages shows in the chat, in this order (others may show between them).
bool showInOrder(Program& p, const QStringList& messages)
{
    const QStringList shown = shownMessages(p);
    int at = 0;
    for (const QString& message : messages) {
        while (at < shown.size() && !shown.at(at).contains(message))
            ++at;
        if (at == shown.size())
            return false;
        ++at;
    }
    return true;
}

// An earlier conversation of the messaging library, opened from the Messages list: the chat shows
// its stored messages oldest first, the conversation is read (its badge goes, and the library is
// told, so the badge stays gone when the list is loaded again), the tab names the number, and
// what the user types next goes into the chat.
TEST(MessagesJourney, AnOpenedConversationShowsItsMessagesIsReadAndTakesWhatIsTyped)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    const QString alice = QStringLiteral("C_1796893920_alice00000000001");
    Ulm::Communications::KrMessageHandler* messages = p.application()->currentSession()->krMessageHandler();
    ASSERT_NE(messages, nullptr);
    bool libraryRead = false;
    const QMetaObject::Connection loaded = QObject::connect(
            messages, &Ulm::Communications::KrMessageHandler::chatsLoaded,
            [&](const QList<Ulm::Communications::ChatSummary>& chats) {
                for (const Ulm::Communications::ChatSummary& chat : chats)
                    if (chat.id == alice)
                        libraryRead = chat.unreadMessageIds.isEmpty();
            });

    // The row's unread badge (looked up each time: a reloaded list may make the row anew).
    const auto badgeShown = [&] {
        QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), QStringLiteral("212.555.0111"));
        QQuickItem* badge = row ? p.sibling(row, QStringLiteral("unreadBadge")) : nullptr;
        return badge && badge->isVisible();
    };
    ASSERT_TRUE(clickListRow(p, QStringLiteral("212.555.0111")))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));

    EXPECT_TRUE(p.waitFor([&] {
        return showInOrder(p, {QStringLiteral("Morning! Are we still on for the beach on Saturday?"),
                               QStringLiteral("north car park"), QStringLiteral("Did you get home all right?"),
                               QStringLiteral("Call me when you can.")});
    })) << shownMessages(p).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tabNamed(p, QStringLiteral("212.555.0111")))
        << p.texts(QStringLiteral("communicationTabTitle")).join(QLatin1Char('|')).toStdString();

    EXPECT_TRUE(p.waitFor([&] { return !badgeShown(); }));
    EXPECT_TRUE(p.waitFor([&] { return libraryRead; }, 30000)) << "the library still counts unread messages";
    p.settle();
    EXPECT_FALSE(badgeShown());
    QObject::disconnect(loaded);

    // Typed at once, without a click in the input.
    p.type(QStringLiteral("Typed straight away"));
    p.press(Qt::Key_Return);
    EXPECT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("Typed straight away")); }))
        << shownMessages(p).join(QLatin1Char('|')).toStdString();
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
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("chatName")) == QLatin1String("Ana Ortiz"); }))
        << p.text(QStringLiteral("chatName")).toStdString();
    EXPECT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("Lunch at noon?")); }))
        << p.texts(QStringLiteral("messageText")).join(QLatin1Char('|')).toStdString();
    // A further message typed in the chat shows too.
    EXPECT_TRUE(sendInChat(p, QStringLiteral("See you there")));
}

TEST(MessagesJourney, AConversationOfTheMessagesListWithAStoredContactOpensAndSends)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // The demo data's chat with Ana Ortiz is a conversation of the messaging library, listed by
    // her name.
    ASSERT_TRUE(clickListRow(p, QStringLiteral("Ana Ortiz")))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("chatName")) == QLatin1String("Ana Ortiz"); }))
        << p.text(QStringLiteral("chatName")).toStdString();
    EXPECT_TRUE(p.waitFor([&] {
        return showInOrder(p, {QStringLiteral("Are the new mock-ups ready for Thursday?"),
                               QStringLiteral("Nearly. I will send them over by noon."), QStringLiteral("Perfect, thanks!")});
    })) << shownMessages(p).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tabNamed(p, QStringLiteral("Ana Ortiz")))
        << p.texts(QStringLiteral("communicationTabTitle")).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(sendInChat(p, QStringLiteral("Back from the list")));
}

TEST(MessagesJourney, AConversationOfTheMessagesListWithANumberThatIsNoContactOpensAndSends)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // The messaging library's conversations arrive a moment after the start.
    ASSERT_TRUE(clickListRow(p, QStringLiteral("212.555.0122")))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
    EXPECT_TRUE(sendInChat(p, QStringLiteral("Hello from the list")));
}

QStringList rowOrder(Program& p);

// A message that arrives in a conversation of the messaging library raises a toast with the
// sender and the text; a click on the toast opens that chat, and the Messages list marks its row
// (also once the list has taken the library's updates).
TEST(MessagesJourney, AMessageThatArrivesShowsAToastThatOpensItsChat)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QObject* root = p.mainWindow()->rootObject();
    ASSERT_NE(root, nullptr);
    // The demo's messaging client brings the new messages of 2125550111 a moment after the start.
    QQuickWindow* toast = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        for (const QVariant& open : root->property("openChatToasts").toList()) {
            auto* window = qobject_cast<QQuickWindow*>(open.value<QObject*>());
            if (window && window->property("number").toString() == QLatin1String("2125550111"))
                toast = window;
        }
        return toast != nullptr;
    }, 60000));
    const auto toastText = [&](const char* name) {
        QQuickItem* item = p.item(QLatin1String(name), toast);
        return item ? item->property("text").toString() : QStringLiteral("<none>");
    };
    EXPECT_EQ(toastText("chatToastName"), QStringLiteral("212.555.0111"));
    // A number has no initials: the toast shows the default picture for its sender.
    QQuickItem* avatar = p.item(QStringLiteral("chatToastAvatar"), toast);
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->isVisible());
    EXPECT_EQ(avatar->property("initials").toString(), QString());
    // The message's text shows with the user's messaging previews on (off by default).
    EXPECT_EQ(toastText("chatToastText"), QStringLiteral("New message"));
    Ulm::Utils::SettingsValueBool preview(39, false, p.application()->currentSession()->getUserLocalDataDb());
    preview.setValue(true);
    const std::unique_ptr<void, std::function<void(void*)>> previewOff(&preview, [&](void*) { preview.setValue(false); });
    EXPECT_EQ(toastText("chatToastText"), QStringLiteral("Home safe, talk tomorrow!"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(toast, 20000));
    // The toast's content slides in from the right; a press during the slide would be a drag.
    ASSERT_TRUE(p.waitFor([&] {
        QQuickItem* content = p.item(QStringLiteral("chatToastContent"), toast);
        return content && qFuzzyIsNull(content->x());
    }));
    ASSERT_TRUE(p.click(p.item(QStringLiteral("chatToastArea"), toast)));

    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
    EXPECT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("Home safe, talk tomorrow!")); }));
    EXPECT_TRUE(tabNamed(p, QStringLiteral("212.555.0111")))
        << p.texts(QStringLiteral("communicationTabTitle")).join(QLatin1Char('|')).toStdString();
    // The marked row of the list is the open conversation, also once the list has settled: the
    // conversation's new message has taken its row above the demo's earlier conversations (the
    // demo's later traffic may come above it), and the mark went with it.
    const auto above = [](const QStringList& order, const QString& upper, const QString& lower) {
        return order.contains(upper) && order.contains(lower) && order.indexOf(upper) < order.indexOf(lower);
    };
    EXPECT_TRUE(p.waitFor([&] {
        const QStringList order = rowOrder(p);
        return markedRowName(p) == QLatin1String("212.555.0111")
               && above(order, QStringLiteral("212.555.0111"), QStringLiteral("Ana Ortiz"))
               && above(order, QStringLiteral("212.555.0111"), QStringLiteral("Fay Reyes"));
    })) << rowOrder(p).join(QLatin1Char('|')).toStdString() << ", marked: " << markedRowName(p).toStdString();
}

// A group conversation of the messaging library opens from the Messages list as a group chat:
// its stored messages show, and its participants are the user and the conversation's people.
TEST(MessagesJourney, AGroupConversationOfTheMessagesListOpensWithItsPeople)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(clickListRow(p, QStringLiteral("212.555.0111, 212.555.0133")))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("chatPanel")); }));
    EXPECT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("The cake is ready")); }));
    const auto participants = [&] {
        QStringList names;
        for (int row = 0; row < 4; ++row)
            if (QQuickItem* item = p.item(QStringLiteral("participantRow%1").arg(row)))
                for (QQuickItem* child : item->childItems())
                    if (child->property("text").isValid())
                        names << child->property("text").toString();
        names.sort();
        return names;
    };
    EXPECT_TRUE(p.waitFor([&] {
        return participants() == QStringList{"212.555.0111", "212.555.0133", "Jordan Reyes"};
    })) << participants().join(QLatin1Char('|')).toStdString();
}

// The shown items of that objectName whose property holds the part.
QList<QQuickItem*> shownWith(Program& p, const QString& objectName, const char* property, const QString& part)
{
    p.settle();
    QList<QQuickItem*> found;
    for (QQuickItem* item : p.items(objectName))
        if (item->isVisible() && item->property(property).toString().contains(part))
            found << item;
    return found;
}

// The attachment id a thumbnail shows ("image://krchatimage/<id>").
QString thumbnailId(QQuickItem* thumbnail)
{
    return thumbnail ? thumbnail->property("source").toUrl().toString().section(QLatin1Char('/'), -1) : QString();
}

// The attachments the demo's messages speak of show in their conversations: the pictures as
// thumbnails of their content, the contact card with the person's name, the voice memo with a
// player; a picture the user sends shows its own thumbnail, and the core knows it by the id its
// row shows it by.
TEST(MessagesJourney, TheAttachmentsOfTheMessagesShowAndASentPictureShowsItsThumbnail)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Ulm::Communications::KrMessageHandler* messages = p.application()->currentSession()->krMessageHandler();
    ASSERT_NE(messages, nullptr);
    const auto showsPicture = [&](QQuickItem* thumbnail) {
        const QString id = thumbnailId(thumbnail);
        return !id.isEmpty() && messages->getAttachment(id).getContentType().rfind("image/", 0) == 0
               && !messages->getAttachmentContent(id).isEmpty();
    };

    ASSERT_TRUE(clickListRow(p, QStringLiteral("212.555.0111, 212.555.0133")))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.waitFor([&] {
        return seenInChat(p, [&] { return chatShows(p, QStringLiteral("Sharing Carol's card")); });
    }));
    EXPECT_TRUE(p.waitFor([&] {
        return seenInChat(p, [&] {
            return !shownWith(p, QStringLiteral("attachmentName"), "text", QStringLiteral("Carol Reyes")).isEmpty();
        });
    })) << p.texts(QStringLiteral("attachmentName")).join(QLatin1Char('|')).toStdString();
    // Two pictures, wherever the chat is scrolled to each.
    QSet<QString> pictures;
    EXPECT_TRUE(p.waitFor([&] {
        return seenInChat(p, [&] {
            for (QQuickItem* picture : shownWith(p, QStringLiteral("attachmentThumbnail"), "source", QStringLiteral("image://krchatimage/")))
                if (showsPicture(picture))
                    pictures.insert(thumbnailId(picture));
            return pictures.size() >= 2;
        });
    })) << p.texts(QStringLiteral("attachmentName")).join(QLatin1Char('|')).toStdString();

    // The garage's voice memo comes with a player.
    ASSERT_TRUE(clickListRow(p, QStringLiteral("212.555.0144")))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("I left you a voice memo")); }));
    EXPECT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("attachmentPlayButton")); }));

    // The user sends a picture of their own from the attachment menu.
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("garage-receipt.png"));
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path, "PNG"));
    ASSERT_TRUE(p.click(QStringLiteral("attachButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Attach file (Max 5 MB)")); }))
        << p.menuEntries().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Attach file (Max 5 MB)")));
    QQuickItem* input = p.item(QStringLiteral("chatTextArea"));
    ASSERT_TRUE(input);
    QQuickItem* loader = nullptr;
    for (QQuickItem* up = input; up && !loader; up = up->parentItem())
        loader = up->findChild<QQuickItem*>(QStringLiteral("chatFileDialogLoader"));
    ASSERT_TRUE(loader);
    QObject* picker = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (picker = loader->property("item").value<QObject*>()) != nullptr; }));
    QMetaObject::invokeMethod(picker, "fileChosen", Q_ARG(QUrl, QUrl::fromLocalFile(path)),
                              Q_ARG(QUrl, QUrl::fromLocalFile(QDir::homePath())));
    QMetaObject::invokeMethod(picker, "close");
    QMetaObject::invokeMethod(picker, "closed");
    QQuickItem* sent = nullptr;
    EXPECT_TRUE(p.waitFor([&] {
        for (QQuickItem* name : shownWith(p, QStringLiteral("attachmentName"), "text", QStringLiteral("garage-receipt.png")))
            if (QQuickItem* thumbnail = p.sibling(name, QStringLiteral("attachmentThumbnail")))
                sent = thumbnail;
        return sent && showsPicture(sent);
    })) << p.texts(QStringLiteral("attachmentName")).join(QLatin1Char('|')).toStdString() << " "
        << thumbnailId(sent).toStdString();
    if (sent)
        EXPECT_EQ(messages->getAttachment(thumbnailId(sent)).getContentType(), "image/png");
}

// The latest-message line of the Messages list's row of that name ("<no row>" when not listed).
QString rowStatusOf(Program& p, const QString& name)
{
    QQuickItem* row = p.itemWithText(QStringLiteral("rowName"), name);
    QQuickItem* status = row ? p.sibling(row, QStringLiteral("rowStatus")) : nullptr;
    return status ? status->property("text").toString() : QStringLiteral("<no row>");
}

// Whether a shown tab of the communication area shows an unread count.
bool aTabShowsUnread(Program& p)
{
    p.settle();
    for (QQuickItem* count : p.items(QStringLiteral("communicationTabUnreadCount")))
        if (count->isVisible() && count->parentItem() && count->parentItem()->isVisible())
            return true;
    return false;
}

// A one-to-one chat opened from the Messages list: its row follows what the user sends (a text,
// then a picture), and the open chat's tab counts nothing as unread for the answers the user
// sees arrive in it.
TEST(MessagesJourney, TheListFollowsWhatIsSentInAOneToOneChatAndTheOpenChatCountsNothingUnread)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    ASSERT_TRUE(clickListRow(p, QStringLiteral("212.555.0122")))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("Thanks, listening now.")); }));
    ASSERT_TRUE(sendInChat(p, QStringLiteral("See you at the meeting")));
    EXPECT_TRUE(p.waitFor([&] { return rowStatusOf(p, QStringLiteral("212.555.0122")) == QLatin1String("See you at the meeting"); }))
        << rowStatusOf(p, QStringLiteral("212.555.0122")).toStdString();
    // The other side answers in the open chat: the user sees it, nothing is counted unread.
    ASSERT_TRUE(p.waitFor([&] { return chatShows(p, QStringLiteral("Thanks, got it.")); }));
    EXPECT_TRUE(p.waitFor([&] { return !aTabShowsUnread(p); }))
        << p.texts(QStringLiteral("communicationTabUnreadCount")).join(QLatin1Char('|')).toStdString();

    // A picture sent from the attachment menu: the row says so.
    const QString path = QDir(QDir::homePath()).filePath(QStringLiteral("agenda.png"));
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    ASSERT_TRUE(image.save(path, "PNG"));
    ASSERT_TRUE(p.click(QStringLiteral("attachButton")));
    ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Attach file (Max 5 MB)")); }));
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Attach file (Max 5 MB)")));
    QQuickItem* loader = nullptr;
    for (QQuickItem* up = p.item(QStringLiteral("chatTextArea")); up && !loader; up = up->parentItem())
        loader = up->findChild<QQuickItem*>(QStringLiteral("chatFileDialogLoader"));
    ASSERT_TRUE(loader);
    QObject* picker = nullptr;
    ASSERT_TRUE(p.waitFor([&] { return (picker = loader->property("item").value<QObject*>()) != nullptr; }));
    QMetaObject::invokeMethod(picker, "fileChosen", Q_ARG(QUrl, QUrl::fromLocalFile(path)),
                              Q_ARG(QUrl, QUrl::fromLocalFile(QDir::homePath())));
    QMetaObject::invokeMethod(picker, "close");
    QMetaObject::invokeMethod(picker, "closed");
    EXPECT_TRUE(p.waitFor([&] { return rowStatusOf(p, QStringLiteral("212.555.0122")) == QLatin1String("Picture"); }))
        << rowStatusOf(p, QStringLiteral("212.555.0122")).toStdString();
}

// The names of the Messages list's rows, top to bottom as shown.
QStringList rowOrder(Program& p)
{
    p.settle();
    QList<QPair<qreal, QString>> rows;
    for (QQuickItem* name : p.items(QStringLiteral("rowName")))
        if (name->isVisible() && name->window() == p.windows().value(0))
            rows << qMakePair(name->mapToScene(QPointF(0, 0)).y(), name->property("text").toString());
    std::sort(rows.begin(), rows.end());
    QStringList names;
    for (const auto& row : rows)
        names << row.second;
    return names;
}

// While the pointer is over the Messages list its rows stay where they are (a row whose
// conversation changes keeps its place and shows its new text); once the pointer leaves, the row
// moves to where its time puts it.
TEST(MessagesJourney, TheListKeepsItsRowsStillUnderThePointerAndMovesThemOnceItLeaves)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    // The demo's traffic has come: the garage's new conversation is listed.
    ASSERT_TRUE(p.waitFor([&] {
        const QStringList names = rowOrder(p);
        return names.contains(QStringLiteral("212.555.0144")) && names.contains(QStringLiteral("212.555.0122"))
               && names.indexOf(QStringLiteral("212.555.0122")) > 0;
    })) << rowOrder(p).join(QLatin1Char('|')).toStdString();
    QQuickItem* list = p.item(QStringLiteral("historyList"));
    ASSERT_NE(list, nullptr);
    QQuickWindow* window = p.windows().value(0);
    const QPointF over = list->mapToScene(QPointF(list->width() / 2, 30));
    QTest::mouseMove(window, over.toPoint());
    p.settle();
    const QStringList before = rowOrder(p);

    // A message of the user's from another of their devices changes a lower row's conversation.
    Ulm::Communications::KrMessageHandler* messages = p.application()->currentSession()->krMessageHandler();
    ASSERT_FALSE(messages->sendChat(QStringLiteral("Sent from my phone"), {QStringLiteral("2125550122")}).isEmpty());
    ASSERT_TRUE(p.waitFor([&] { return rowStatusOf(p, QStringLiteral("212.555.0122")) == QLatin1String("Sent from my phone"); }))
        << rowStatusOf(p, QStringLiteral("212.555.0122")).toStdString();
    EXPECT_EQ(rowOrder(p), before);

    // The pointer leaves the list: the row moves up.
    QQuickItem* panel = p.item(QStringLiteral("historyContainer"));
    ASSERT_NE(panel, nullptr);
    const QPointF away = panel->mapToScene(QPointF(panel->width() + 200, panel->height() / 2));
    QTest::mouseMove(window, away.toPoint());
    EXPECT_TRUE(p.waitFor([&] { return rowOrder(p).value(0) == QLatin1String("212.555.0122"); }))
        << rowOrder(p).join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

// A chat toast goes where it covers none of the program's windows: with the main window at the
// screen's top right, where toasts come first, the toast comes elsewhere; and it goes by itself.
TEST(MessagesJourney, AChatToastCoversNoWindowOfTheProgramAndGoesByItself)
{
    Journey::Program& p = Journey::Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QWindow* main = p.mainWindow();
    ASSERT_NE(main->screen(), nullptr);
    const QRect area = main->screen()->availableGeometry();
    const QRect before = main->geometry();
    main->resize(qMin(main->width(), area.width() / 2), qMin(main->height(), area.height() - 100));
    main->setPosition(area.right() + 1 - main->width(), area.top());
    ASSERT_TRUE(p.waitFor([&] { return main->x() == area.right() + 1 - main->width(); }));
    QVariant made;
    ASSERT_TRUE(QMetaObject::invokeMethod(p.mainWindow()->rootObject(), "chatMessageReceived", Q_RETURN_ARG(QVariant, made),
                                          Q_ARG(QVariant, QStringLiteral("chat-toast-journey|Are you there?")),
                                          Q_ARG(QVariant, QStringLiteral("2125550177")),
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(nullptr)),
                                          Q_ARG(QVariant, QVariantList())));
    QPointer<QQuickWindow> toast = qobject_cast<QQuickWindow*>(made.value<QObject*>());
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return toast && toast->isVisible(); }));
    EXPECT_TRUE(area.contains(toast->geometry()));
    EXPECT_FALSE(toast->geometry().intersects(main->frameGeometry()))
        << "toast at " << toast->x() << "," << toast->y() << " over the main window at " << main->x() << ","
        << main->y() << " " << main->width() << "x" << main->height();
    // Nobody clicks it: it goes by itself.
    EXPECT_TRUE(p.waitFor([&] { return !toast || !toast->isVisible(); }));
    main->setGeometry(before);
}

} // namespace

namespace {

// The message of the open chat whose text holds the words (its bubble), as shown.
QQuickItem* messageShowing(Program& p, const QString& words)
{
    p.settle();
    const QSet<QString> held = chatMessageIds(p);
    for (QQuickItem* text : p.items(QStringLiteral("messageText")))
        if (text->isVisible() && text->property("text").toString().contains(words) && held.contains(chatRowIdOf(text)))
            return text->parentItem();
    return nullptr;
}

// Answers the open question of a chat's row (its title given) with its Delete.
bool confirmDelete(Program& p, const QString& title)
{
    return p.waitFor([&] { return p.visible(QStringLiteral("tesselDialogConfirm")); })
           && p.text(QStringLiteral("tesselDialogTitle")) == title && p.click(QStringLiteral("tesselDialogConfirm"))
           && p.waitFor([&] { return !p.visible(QStringLiteral("tesselDialogConfirm")); });
}

// A picture deleted from its message with the attachment's "Delete attachment" leaves the chat at
// once (the message's text stays) and its downloaded file leaves the disk; a message deleted with
// "Delete message" leaves the chat. Both stay gone at the next sign-in, when the messaging
// library's store is read again.
TEST(MessagesJourney, ADeletedAttachmentAndADeletedMessageStayGoneAtTheNextSignIn)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    Ulm::Communications::KrMessageHandler* messages = p.application()->currentSession()->krMessageHandler();
    ASSERT_NE(messages, nullptr);
    const QString picture = QStringLiteral("beach.jpg");
    const QString pictureText = QStringLiteral("Look what we missed this morning");
    const QString ownText = QStringLiteral("10 o'clock at the north car park");
    const auto openAlice = [&] {
        return clickListRow(p, QStringLiteral("212.555.0111")) && p.waitFor([&] {
                   return seenInChat(p, [&] { return chatShows(p, pictureText) && chatShows(p, ownText); });
               });
    };
    const auto pictureShows = [&] {
        return seenInChat(p, [&] { return !shownWith(p, QStringLiteral("attachmentName"), "text", picture).isEmpty(); });
    };
    // The demo's new conversations have come first (the garage's is the last): one that comes while
    // a menu of the chat is open moves the list and its chat under the pointer.
    ASSERT_TRUE(p.waitFor([&] { return p.texts(QStringLiteral("rowName")).contains(QStringLiteral("212.555.0144")); }))
        << p.texts(QStringLiteral("rowName")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(openAlice()) << p.texts(QStringLiteral("messageText")).join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.waitFor(pictureShows)) << p.texts(QStringLiteral("attachmentName")).join(QLatin1Char('|')).toStdString();
    const QString id = QStringLiteral("A_1797062700_beach0000000001");
    const KorvelMessaging::Data::KrAttachment record = messages->getAttachment(id);
    const QString file = QDir(QString::fromStdString(record.getPath())).filePath(QString::fromStdString(record.getFilename()));
    const QString thumbnail = QDir(QString::fromStdString(record.getThumbnailPath()))
                                  .filePath(QString::fromStdString(record.getThumbnailFilename()));
    ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    ASSERT_TRUE(QFileInfo(thumbnail).isFile()) << thumbnail.toStdString();

    // The picture's menu: Delete attachment, asked first.
    QQuickItem* box = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        return seenInChat(p, [&] {
            const QList<QQuickItem*> names = shownWith(p, QStringLiteral("attachmentName"), "text", picture);
            for (QQuickItem* up = names.isEmpty() ? nullptr : names.first(); up && !box; up = up->parentItem())
                if (up->objectName() == QLatin1String("attachmentBox"))
                    box = up;
            return box && p.click(box, Qt::RightButton)
                   && p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Delete attachment")); }, 5000);
        });
    })) << p.menuEntries().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Delete attachment")));
    ASSERT_TRUE(confirmDelete(p, QStringLiteral("Delete File?")));
    EXPECT_TRUE(p.waitFor([&] { return !pictureShows(); })) << "the picture leaves its message";
    EXPECT_TRUE(seenInChat(p, [&] { return chatShows(p, pictureText); })) << "the message's text stays";
    EXPECT_TRUE(p.waitFor([&] { return !QFileInfo::exists(file) && !QFileInfo::exists(thumbnail); }))
        << "the downloaded file and its thumbnail leave the disk";

    // The user's own message: Delete message, asked first. Its menu is opened once the picture's
    // menu has gone (a slow machine may still show that one, which has a "Delete message" of its own).
    ASSERT_TRUE(p.waitFor([&] { return p.menuEntries().isEmpty(); })) << p.menuEntries().join(QLatin1Char('|')).toStdString();
    QQuickItem* bubble = nullptr;
    ASSERT_TRUE(p.waitFor([&] {
        return seenInChat(p, [&] { return (bubble = messageShowing(p, ownText)) != nullptr; })
               && p.click(bubble, Qt::RightButton)
               && p.waitFor([&] { return p.menuEntries().contains(QStringLiteral("Delete message")); }, 5000);
    })) << p.menuEntries().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(p.chooseMenuEntry(QStringLiteral("Delete message")));
    ASSERT_TRUE(confirmDelete(p, QStringLiteral("Delete Message?")));
    EXPECT_TRUE(p.waitFor([&] { return !seenInChat(p, [&] { return chatShows(p, ownText); }); }))
        << "the message leaves the chat";

    // The next sign-in reads the library's store again: neither comes back.
    ASSERT_TRUE(p.signOut());
    ASSERT_TRUE(p.signInAgain()) << p.why().toStdString();
    ASSERT_TRUE(clickListRow(p, QStringLiteral("212.555.0111")));
    ASSERT_TRUE(p.waitFor([&] { return seenInChat(p, [&] { return chatShows(p, pictureText); }); }));
    EXPECT_FALSE(seenInChat(p, [&] { return chatShows(p, ownText); })) << "the deleted message stays deleted";
    EXPECT_FALSE(pictureShows()) << "the deleted picture stays deleted";
}

} // namespace

namespace {

// A chat toast already up moves out of the way of a window of the program that opens after it:
// the calling window, opened beside the main window at the screen's top right, where the toast is.
TEST(MessagesJourney, AChatToastMovesAsideForTheCallingWindowThatOpensUnderIt)
{
    Journey::Program& p = Journey::Program::signedIn();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QWindow* main = p.mainWindow();
    ASSERT_NE(main->screen(), nullptr);
    const QRect area = main->screen()->availableGeometry();
    const QRect before = main->geometry();
    // The main window leaves room for the calling window (240 wide, 28 to its right) near the
    // screen's right edge, and the toast's first place, the screen's top right, is clear of it.
    main->resize(qMin(main->width(), area.width() / 2), qMin(main->height(), area.height() - 100));
    const int x = area.right() + 1 - 40 - 240 - 28 - main->frameGeometry().width();
    main->setPosition(x, area.top());
    ASSERT_TRUE(p.waitFor([&] { return main->x() == x; }));
    QVariant made;
    ASSERT_TRUE(QMetaObject::invokeMethod(p.mainWindow()->rootObject(), "chatMessageReceived", Q_RETURN_ARG(QVariant, made),
                                          Q_ARG(QVariant, QStringLiteral("chat-toast-aside|Call me?")),
                                          Q_ARG(QVariant, QStringLiteral("2125550178")),
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(nullptr)),
                                          Q_ARG(QVariant, QVariantList())));
    QPointer<QQuickWindow> toast = qobject_cast<QQuickWindow*>(made.value<QObject*>());
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(p.waitFor([&] { return toast && toast->isVisible(); }));
    ASSERT_FALSE(toast->geometry().intersects(main->frameGeometry()));
    ASSERT_TRUE(p.click(QStringLiteral("tabButtonDialer")));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("callModalDialField")); }));
    QQuickWindow* calling = p.windowOf(QStringLiteral("callModalDialField"));
    ASSERT_NE(calling, nullptr);
    // The toast is still up (it goes by itself only later) and no longer over the calling window.
    EXPECT_TRUE(p.waitFor([&] {
        return toast && toast->isVisible() && !toast->geometry().intersects(calling->frameGeometry())
            && !toast->geometry().intersects(main->frameGeometry());
    })) << "toast at " << (toast ? toast->x() : -1) << "," << (toast ? toast->y() : -1) << ", calling window at "
        << calling->x() << "," << calling->y() << " " << calling->width() << "x" << calling->height();
    if (toast)
        toast->close();
    p.click(QStringLiteral("tabButtonDialer"));
    EXPECT_TRUE(p.waitFor([&] { return !calling->isVisible(); }));
    main->setGeometry(before);
}

// A messaging line that is down is told in one notice, whose text follows the cause in place
// however often the line fails again, and which goes by itself once the line is up.
TEST(MessagesJourney, AMessagingOutageIsOneNoticeThatFollowsTheCauseAndGoesWhenTheLineIsBack)
{
    Program& p = program();
    ASSERT_TRUE(p.ready()) << p.why().toStdString();
    QML::MainWindow* main = p.mainWindow();
    ASSERT_NE(main, nullptr);
    const auto tell = [main](const QString& text) {
        return QMetaObject::invokeMethod(main, "lineNoticeReceived", Q_ARG(QString, QStringLiteral("Service unavailable")),
                                         Q_ARG(QString, text));
    };
    const QString down = QStringLiteral("Messaging connection failed: the messaging server is not reachable");
    ASSERT_TRUE(tell(down));
    ASSERT_TRUE(p.waitFor([&] { return p.visible(QStringLiteral("tesselDialogText")); }));
    EXPECT_EQ(p.text(QStringLiteral("tesselDialogTitle")), QStringLiteral("Service unavailable"));
    EXPECT_EQ(p.text(QStringLiteral("tesselDialogText")), down);
    const QString refused = QStringLiteral("Messaging connection failed: the messaging server refused the login");
    ASSERT_TRUE(tell(refused));
    EXPECT_TRUE(p.waitFor([&] { return p.text(QStringLiteral("tesselDialogText")) == refused; }))
        << p.text(QStringLiteral("tesselDialogText")).toStdString();
    EXPECT_EQ(p.items(QStringLiteral("messagingOutageNotice")).size(), 1);
    ASSERT_TRUE(tell(QString()));
    EXPECT_TRUE(p.waitFor([&] { return !p.visible(QStringLiteral("tesselDialogText")); }));
}

} // namespace
