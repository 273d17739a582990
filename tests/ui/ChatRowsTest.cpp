// The chat rows the chat view reads: the display JSON of a message (its text escaped, links made
// anchors), the stored history, and which links and received files the desktop is asked to open.
#include "outside/ulm/Controllers/ChatInterface.h"
#include "tests/support/TempDir.h"
#include "tests/ui/OpenedUrls.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/Chat/SortedMessageModel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Models::Chat::MessageModel;
using Models::Chat::SortedMessageModel;

// messageHtml is called without a MessageModel object, so each row is a plain text-in, HTML-out
// check. Escaping and link making have to work together: in the example.com row the query stays
// inside the link, while the full stop after b=1 is left outside the anchor.
TEST(ChatRows, MessageTextIsEscapedAndLinksBecomeAnchors)
{
    const struct {
        QString text;
        QString html;
    } cases[] = {
        {"<b>bold</b> & \"q\"", "&lt;b&gt;bold&lt;/b&gt; &amp; &quot;q&quot;"},
        {"two\nlines", "two<br>lines"},
        {"see https://example.com/a?b=1.", "see <a href=\"https://example.com/a?b=1\">https://example.com/a?b=1</a>."},
        {"www.example.com", "<a href=\"http://www.example.com\">www.example.com</a>"},
        {"mail mailto:ann@example.com", "mail <a href=\"mailto:ann@example.com\">mailto:ann@example.com</a>"},
        // Other schemes stay text.
        {"javascript:alert(1) file:///etc/passwd smb://host/share",
         "javascript:alert(1) file:///etc/passwd smb://host/share"},
        // A link hidden in markup is text too.
        {"<a href=\"file:///x\">y</a>", "&lt;a href=&quot;file:///x&quot;&gt;y&lt;/a&gt;"},
        // Bidirectional overrides are dropped; zero-width characters never reach a link target.
        {QString::fromUtf8("abc\u202Egpj.exe"), "abcgpj.exe"},
        {QString::fromUtf8("http://exa\u200Bmple.com"),
         QString::fromUtf8("<a href=\"http://example.com\">http://exa\u200Bmple.com</a>")},
        {"nothttp://x", "nothttp://x"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the printed
    // input tells which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(MessageModel::messageHtml(c.text), c.html) << c.text.toStdString();
}

TEST(ChatRows, DisplayJsonStatusDeletionAndAttachments)
{
    // Declared before the model that points to it, so it is destroyed after that model.
    Ulm::Models::ChatModel chat;
    MessageModel model(&chat, nullptr, nullptr, {});
    using Message = Ulm::Data::Message::Data;
    chat.addMessage(Message("m1", "ann@example.com", "hi <there>", Message::Incoming, QDateTime::currentDateTimeUtc()));
    // A message with no text at all, only an attachment. The list is set before the message is
    // added, so the check does not depend on later changes to withFile reaching the chat.
    Message withFile("m2", "", "", Message::Outgoing, QDateTime::currentDateTimeUtc());
    withFile.setAttachments({QVariantMap{{"attachmentId", "a1"}, {"filename", "x.png"}, {"mimetype", "image/png"}}});
    chat.addMessage(withFile);
    // Nothing is added to the chat here, yet the model gains row 2: information lines share the
    // row numbering with messages.
    model.onFtRejectedByExtension();
    // Reads the display role afresh on each call, so the checks after setStatus and setDeleting
    // see the current state and not an earlier snapshot.
    const auto json = [&](int row) {
        return QJsonDocument::fromJson(model.index(row).data(Qt::DisplayRole).toString().toUtf8()).object();
    };
    EXPECT_EQ(json(0).value("message").toString(), "hi &lt;there&gt;");
    // Without attachments the key is absent, which is different from an empty array.
    EXPECT_FALSE(json(0).contains("attachmentlist"));
    EXPECT_EQ(json(1).value("attachmentlist").toArray().at(0).toObject().value("attachmentId").toString(), "a1");
    EXPECT_EQ(model.index(2).data(MessageModel::ItemTypeRole).toInt(), MessageModel::TypeInfoMessage);
    // An information row returns plain text here, not JSON, so a reader has to look at
    // ItemTypeRole before parsing the display role.
    EXPECT_EQ(model.index(2).data(Qt::DisplayRole).toString(), "Type of selected file(s) is not allowed to be sent.");
    EXPECT_TRUE(model.index(2).data(MessageModel::ShowReadMoreLinkRole).toBool());
    EXPECT_EQ(model.index(0).data(MessageModel::DirectionRole).toInt(), int(Message::Incoming));
    EXPECT_EQ(model.index(1).data(MessageModel::DirectionRole).toInt(), int(Message::Outgoing));

    // Both changes go to the chat by message id and must show through the model without the row
    // being added again. Marking the message as deleting leaves its delivery status in place.
    chat.setStatus("m1", "Delivered");
    chat.setDeleting("m1");
    EXPECT_EQ(json(0).value("status").toString(), "Delivered");
    EXPECT_EQ(json(0).value("deletingStatus").toString(), "DELETING");
}

TEST(ChatRows, HistoryLoadsOnceAndSentMessagesAreAnsweredAfterTheSetDelay)
{
    Ulm::Controllers::ChatInterface chat;
    chat.setIdentity("chat-1", "Ann Lee", "ann@example.com", "2145557878");
    chat.setHistory({{"h1", "ann@example.com", "Hello", QDateTime::currentDateTimeUtc().addSecs(-60)},
                     {"h2", "", "Hi Ann", QDateTime::currentDateTimeUtc().addSecs(-30)}});
    MessageModel model(chat.getMessageModel(), nullptr, nullptr, {});
    // The spies are attached before the first load, otherwise its signals would go uncounted.
    QSignalSpy done(&model, &MessageModel::krwMessageProcesseDone);
    QSignalSpy incoming(&model, &MessageModel::incomingMessage);
    QSignalSpy outgoing(&model, &MessageModel::outgoingMessage);
    model.loadRecentMessages();
    // The repeat must add nothing. A second real load would raise the signal count from 2 to 4.
    model.loadRecentMessages();
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(done.count(), 2);

    chat.setAutoReply("Got it", 0);
    // The outgoing signal is counted straight after this call, so it has to be emitted inside it.
    // The answer must come later through the event loop, even with a delay of 0: wait() only
    // notices signals emitted while it is running.
    chat.sendMessage("Are you there?");
    EXPECT_EQ(outgoing.count(), 1);
    EXPECT_TRUE(incoming.wait(2000));
    EXPECT_EQ(incoming.at(0).at(0).toString(), "Got it");
    EXPECT_EQ(incoming.at(0).at(1).toString(), "ann@example.com");
    // Two stored messages, the sent one and its answer.
    EXPECT_EQ(model.rowCount(), 4);
}

TEST(ChatRows, OnlyWebAndMailLinksAreOpened)
{
    MessageModel model(nullptr, nullptr, nullptr, {});
    // The recorders exist before any link is opened. Those for file, smb and javascript are there
    // to show that a refused link causes no request at all, beyond openLink returning false.
    UiTest::OpenedUrls http("http"), https("https"), mailto("mailto"), file("file"), smb("smb"), js("javascript");
    const struct {
        const char* link;
        bool opened;
    } cases[] = {
        {"https://example.com", true},  {"http://example.com/x", true}, {"mailto:ann@example.com", true},
        {"HTTPS://EXAMPLE.COM", true},  {"file:///etc/passwd", false},  {"javascript:alert(1)", false},
        {"smb://host/share", false},    {"/etc/passwd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model.openLink(c.link), c.opened) << c.link;
    // Two https links, one http and one mailto make 4. The upper-case address counts as https, so
    // the scheme is matched regardless of case.
    EXPECT_EQ(http.urls.size() + https.urls.size() + mailto.urls.size(), 4);
    EXPECT_TRUE(file.urls.isEmpty());
    EXPECT_TRUE(smb.urls.isEmpty());
    EXPECT_TRUE(js.urls.isEmpty());
}

TEST(ChatRows, AttachmentsOpenWhenSafeOrConfirmedButNeverWhenProhibited)
{
    TestSupport::TempDir dir("tessel-chatrows");
    const QDir folder(QString::fromStdString(dir.str()));
    // Returns the full path. The file is closed when f goes out of scope, so the bytes are on disk
    // before the model looks at them.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString png = folder.filePath("photo.png");
    image.save(png);
    const QString text = write("notes.txt", "plain words\n");
    // An ELF program that claims to be a picture.
    const QString liar = write("cat.jpg", QByteArray("\x7f" "ELF\x02\x01\x01", 7) + QByteArray(64, '\0'));
    // Plain text like notes.txt, yet expected to need confirmation.
    const QString script = write("run.sh", "#!/bin/sh\necho hi\n");
    const QString prohibitedPng = write("banned.gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;");

    MessageModel model(nullptr, nullptr, nullptr, {});
    // The parsed list is joined to "gif,exe,bat", so banned.gif is covered although the setting
    // was written as "*.GIF".
    model.setProhibitedExtensions({MessageModel::parseExtensionList(" *.GIF; .exe, bat ").join(',')});
    UiTest::OpenedUrls opened("file");

    // Confirmation turns a refusal into an opening only for the disguised program and the script.
    // It does not lift a prohibited extension, and it cannot open a file that does not exist.
    const struct {
        QString path;
        bool safe;
        bool openedUnconfirmed;
        bool openedConfirmed;
    } cases[] = {
        {png, true, true, true},
        {text, true, true, true},
        {liar, false, false, true},
        {script, false, false, true},
        {prohibitedPng, false, false, false},
        {folder.filePath("missing.png"), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(model.isSafeToOpen(c.path), c.safe) << c.path.toStdString();
        EXPECT_EQ(model.openAttachment(c.path, false), c.openedUnconfirmed) << c.path.toStdString();
        EXPECT_EQ(model.openAttachment(c.path, true), c.openedConfirmed) << c.path.toStdString();
    }
    // The picture and the text file open twice each, the disguised program and the script once
    // each: 2 + 2 + 1 + 1 = 6.
    EXPECT_EQ(opened.urls.size(), 6);
    for (const QUrl& url : opened.urls)
        EXPECT_TRUE(url.isLocalFile());
}

TEST(ChatRows, ExtensionListParsing)
{
    // Semicolons and commas both separate entries. Spaces, the star and the dot are stripped and
    // letters lowered; the gap between the two commas is skipped, and the second exe is dropped
    // while first-seen order is kept.
    EXPECT_EQ(MessageModel::parseExtensionList(" *.GIF; .exe, bat ,,exe"), QStringList({"gif", "exe", "bat"}));
    EXPECT_TRUE(MessageModel::parseExtensionList("").isEmpty());
}

} // namespace
