// The models behind a chat: the information lines, the flat rows of messages, lines and transfers,
// their time order and grouping, the files picked to send and the attachment pictures.
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Models/ChatModel.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Models/FTModel.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/OpenedUrls.h"
#include "ui/pc/Models/AttachmentsToSendModel.h"
#include "ui/pc/Models/Chat/ChatInfoModel.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/Chat/SortedMessageModel.h"
#include "ui/pc/Utils/KRChatAttachmentImageHandler.h"
#include "ui/pc/Utils/TextSelection.h"

#include <QAbstractItemModelTester>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPixmap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Models::Chat::ChatInfoModel;
using Models::Chat::MessageModel;
using Models::Chat::SortedMessageModel;
using Message = Ulm::Data::Message::Data;
using Participant = Ulm::Data::CommsSessionParticipant;

void processEvents()
{
    // The second pass picks up work that handlers of the first pass have queued.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Fails the test when a model tester reported a broken rule.
void expectNoModelFailures(const UiTest::LogCapture& log)
{
    // In Warning mode the Qt model tester does not stop the program; it logs a line with "FAIL!"
    // for each broken rule, and those lines are turned into test failures here.
    for (const QString& line : log.lines(QtWarningMsg))
        EXPECT_FALSE(line.contains("FAIL!")) << line.toStdString();
}

// A chat of two contacts (Ann and Bo) in a store, with its message model and sorted model.
struct Chat {
    Chat()
    {
        contacts->putContact("7", "Ann Lee", "ann@example.com");
        contacts->putContact("8", "Bo <Chen> & co", "bo@example.com");
        // The contact store is what lets the rows turn a sender's address into a name and a
        // contact.
        rows = std::make_unique<MessageModel>(&chat, nullptr, nullptr, contacts);
        sorted.setSourceModel(rows.get());
        // A sort proxy keeps its source's order until sort is called once; from then on new rows
        // are placed by the sort rule as they arrive.
        sorted.sort(0, Qt::AscendingOrder);
    }
    // An empty sender makes the message outgoing, any other one incoming. The time is given in
    // local time and stored as UTC.
    void add(const QString& id, const QString& sender, const QDateTime& localTime, const QString& text = "hi")
    {
        chat.addMessage(Message(id, sender, text, sender.isEmpty() ? Message::Outgoing : Message::Incoming,
                                localTime.toUTC()));
    }
    // Reads through the sorted model, so row is the place on screen and not the order in which
    // messages were added.
    QVariant at(int row, int role) const { return sorted.index(row, 0).data(role); }

    // Members are destroyed from the last to the first: the sorted model, then its source, then
    // the chat and the contacts that the source reads.
    QSharedPointer<Ulm::Contacts::Contacts> contacts = QSharedPointer<Ulm::Contacts::Contacts>::create();
    Ulm::Models::ChatModel chat;
    std::unique_ptr<MessageModel> rows;
    SortedMessageModel sorted;
};

QDateTime local(const char* text)
{
    // The text carries no zone, so Qt takes it as local time; the day-change cases therefore cross
    // midnight in whatever zone the test runs.
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
}

TEST(ChatModels, RowsFollowTheRulesOfItemModelsThroughEveryChange)
{
    UiTest::LogCapture log;
    // Kept on the heap so that the test can destroy the chat while both models still exist.
    auto chat = std::make_unique<Ulm::Models::ChatModel>();
    Ulm::Models::FTModel transfers;
    MessageModel rows(chat.get(), nullptr, nullptr, {});
    SortedMessageModel sorted;
    sorted.setSourceModel(&rows);
    sorted.sort(0);
    // Both testers are attached while the models are empty, so they check each insertion and
    // removal that follows, in the source and in the sorted model.
    QAbstractItemModelTester rowsTester(&rows, QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester sortedTester(&sorted, QAbstractItemModelTester::FailureReportingMode::Warning);

    const QDateTime t0 = QDateTime::currentDateTimeUtc().addDays(-1);
    // History is held back from the rows until loadRecentMessages is called below.
    chat->setHistory({Message("h1", "ann@example.com", "old", Message::Incoming, t0)});
    chat->addMessage(Message("m1", "ann@example.com", "a", Message::Incoming, t0.addSecs(10)));
    rows.onVideoCallDowngraded();
    rows.loadRecentMessages();
    chat->addMessage(Message("m2", "", "b", Message::Outgoing, t0.addSecs(20)));
    auto* ft = new Ulm::Data::FTAdapter(&transfers);
    ft->setFile("ann@example.com", "x.png", 10, "/tmp/x.png");
    // Five seconds puts the transfer between h1 at 0 s and m1 at 10 s, although it is added last.
    ft->setDateTime(t0.addSecs(5));
    transfers.addTransfer(ft, false);
    // The transfer was added before the model is connected, so connecting has to bring in the
    // existing ones too.
    rows.setFtModel(&transfers);
    // Three messages (h1, m1, m2), one information line and one transfer.
    EXPECT_EQ(rows.rowCount(), 5);
    EXPECT_EQ(sorted.index(0, 0).data(MessageModel::MessageIdRole).toString(), "h1");
    EXPECT_EQ(sorted.index(1, 0).data(MessageModel::ItemTypeRole).toInt(), MessageModel::TypeFileTransfer);
    // Queued refreshes run while the testers watch and before the rows change again.
    processEvents();
    rows.disconnectFTModel();
    // Disconnecting takes away the transfer's row alone; the messages and the information line
    // stay.
    EXPECT_EQ(rows.rowCount(), 4);
    rows.deleteHistory();
    // Deleting the history also removes the information line, not just the three messages.
    EXPECT_EQ(rows.rowCount(), 0);
    // Gives the models a row to lose when the chat goes away.
    chat->addMessage(Message("m3", "ann@example.com", "c", Message::Incoming, t0.addSecs(30)));
    processEvents();

    // The core drops the chat under the view: no rows, no crash, and a logged failed precondition.
    chat.reset();
    // The source and the sorted model must both drop the row at once, without waiting for the
    // event loop.
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(sorted.rowCount(), 0);
    EXPECT_FALSE(rows.data(rows.index(0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(rows.isLastMessageLoaded());
    rows.onNoResourcesSupportingFileTransferFound();
    // Without a chat this call adds no information line.
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_ChatModel failed"));
    expectNoModelFailures(log);
}

TEST(ChatModels, RowsJoinMessagesInformationLinesAndNameTheirSenders)
{
    Chat c;
    const QDateTime t = local("2026-03-02T10:00:00.000");
    // The empty sender makes m2 the user's own message.
    c.add("m1", "ann@example.com", t);
    c.add("m2", "", t.addSecs(1));
    c.add("m3", "nobody@example.com", t.addSecs(2));
    c.rows->onVideoCallDowngraded();
    c.rows->onNoResourcesSupportingFileTransferFound();
    MessageModel& rows = *c.rows;
    ASSERT_EQ(rows.rowCount(), 5);
    // The source model keeps the kinds in blocks: rows 0 to 2 are the messages, rows 3 and 4 the
    // information lines. Mixing them by time is left to the sorted model.
    EXPECT_EQ(rows.index(1).data(MessageModel::ItemTypeRole).toInt(), MessageModel::TypeChatMessage);
    EXPECT_EQ(rows.index(3).data(MessageModel::ItemTypeRole).toInt(), MessageModel::TypeInfoMessage);
    // The role's type depends on the kind of row: messages give text, information lines give a
    // date.
    EXPECT_EQ(rows.index(0).data(MessageModel::DateStringRole).userType(), QMetaType::QString);
    EXPECT_EQ(rows.index(3).data(MessageModel::DateStringRole).userType(), QMetaType::QDate);
    // Known contact, own message ("Me": the own contact has no name), unknown sender as its id.
    EXPECT_EQ(rows.index(0).data(MessageModel::SenderRole).toString(), "Ann Lee");
    EXPECT_EQ(rows.index(1).data(MessageModel::SenderRole).toString(), "Me");
    EXPECT_EQ(rows.index(2).data(MessageModel::SenderRole).toString(), "nobody@example.com");
    EXPECT_NE(rows.index(0).data(MessageModel::ContactRole).value<Ulm::Contacts::IContact*>(), nullptr);
    EXPECT_EQ(rows.index(2).data(MessageModel::ContactRole).value<Ulm::Contacts::IContact*>(), nullptr);
    // A row past the end gives an invalid index, and so an invalid value.
    EXPECT_FALSE(rows.index(1000).data(MessageModel::SenderRole).isValid());
    const QHash<int, QByteArray> names = rows.roleNames();
    // QML delegates bind to these names as strings, so renaming a role breaks the view without a
    // compile error.
    for (const char* name : {"itemType", "dateString", "isFirstMessage", "clusterRole", "showReadMoreLink", "sender"})
        EXPECT_TRUE(names.values().contains(name)) << name;

    // The own contact's name replaces "Me"; a participant's recorded name wins over the store's.
    c.contacts->getOwnContact()->setNames("Zoe", QString(), "Kay", "Zoe Kay");
    Ulm::Models::CommsSessionParticipants participants;
    auto ann = c.contacts->getCreateContact("ann@example.com", false, false);
    participants.addParticipant(ann.data(), 1);
    // The name is changed for the time of setParticipants and set back afterwards, so the recorded
    // name and the store's name differ. A lookup in the store at reading time would give "Ann Lee"
    // below.
    ann->setDisplayName("Ann (room)");
    MessageModel named(&c.chat, nullptr, nullptr, c.contacts);
    named.setParticipants(&participants);
    ann->setDisplayName("Ann Lee");
    EXPECT_EQ(named.index(1).data(MessageModel::SenderRole).toString(), "Zoe Kay");
    EXPECT_EQ(named.index(0).data(MessageModel::SenderRole).toString(), "Ann (room)");

    // The participants' chat events become information lines after the messages.
    const int before = named.rowCount();
    participants.announceJoined({"Cy"});
    participants.announceLeft("Cy", Participant::AffiliationMember, Participant::LeaveLeft);
    participants.announceGuestPending("Gus");
    participants.announceGuestAccepted("Gus");
    participants.announceRenamed(7, "Someone");
    // Five announcements, four lines: joining, leaving, pending and accepted each add one, and the
    // renaming adds none.
    ASSERT_EQ(named.rowCount(), before + 4);
    EXPECT_TRUE(named.index(before).data(Qt::DisplayRole).toString().startsWith("<b>Cy</b> joined chat."));
    EXPECT_TRUE(named.index(before + 3).data(Qt::DisplayRole).toString().startsWith("<b>Gus</b> joined chat."));
    EXPECT_EQ(named.index(before + 1).data(MessageModel::ItemTypeRole).toInt(), MessageModel::TypeInfoMessage);
}

TEST(ChatModels, TypingTextsNameTheTypers)
{
    Chat c;
    // The spy counts one signal for each of the four calls below.
    QSignalSpy changed(c.rows.get(), &MessageModel::typingNotificationChanged);
    // The first case shows that addresses match without regard to case. One typer takes "is", two
    // are joined by a comma and take "are", and an unknown typer appears by address. Names are
    // given as they are here, with no HTML escaping of "<Chen>".
    const struct {
        QStringList typers;
        QString text;
    } cases[] = {
        {{"ANN@example.com"}, "Ann Lee is typing..."},
        {{"ann@example.com", "bo@example.com"}, "Ann Lee, Bo <Chen> & co are typing..."},
        {{"stranger@example.com"}, "stranger@example.com is typing..."},
        {{}, ""},
    };
    for (const auto& t : cases) {
        c.rows->typersChanged(t.typers);
        EXPECT_EQ(c.rows->typingNotification(), t.text) << t.typers.join(',').toStdString();
    }
    EXPECT_EQ(changed.count(), 4) << "an empty list still announces the change";
}

TEST(ChatModels, LoadingMoreHistoryEndsOnlyAfterTheLoadedRows)
{
    Chat c;
    c.chat.setHistory({Message("h1", "ann@example.com", "old", Message::Incoming, QDateTime::currentDateTimeUtc())});
    QSignalSpy loading(c.rows.get(), &MessageModel::loadingMoreHistoryChanged);
    QSignalSpy done(c.rows.get(), &MessageModel::krwMessageProcesseDone);
    // The call announces loading, inserts the rows and reports them done before it returns. The
    // end of loading is queued, so a view that reacts to it already has the new rows.
    c.rows->loadRecentMessages();
    ASSERT_EQ(loading.count(), 1);
    EXPECT_TRUE(loading.at(0).at(0).toBool());
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(c.rows->rowCount(), 1);
    processEvents();
    // The closing signal needs the event loop; it carries false.
    ASSERT_EQ(loading.count(), 2);
    EXPECT_FALSE(loading.at(1).at(0).toBool());
}

// Times are local; each case is two rows, the first before the second.
TEST(ChatModels, GroupingRolesByTimeSenderAndKind)
{
    // The two flags and the cluster role follow different limits. At 59 s the rows share a group;
    // at 61 s both flags are set on both rows, yet the cluster of the first is still FIRST. That
    // lasts at 4 minutes, and at 6 minutes it becomes FIRSTLAST. Across midnight, 20 s apart, it
    // is the other way round: the flags join the rows, while the second row's cluster changes to
    // FIRSTLAST.
    const struct {
        const char* name;
        const char* first;
        const char* firstSender;
        const char* second;
        const char* secondSender;
        // When set, the first row is a file transfer from firstSender and not a message; the
        // second row is a message in every case.
        bool transferTie;
        // isFirst/isLast of row 0 and row 1, and their cluster roles.
        bool first0, last0, first1, last1;
        const char* cluster0;
        const char* cluster1;
    } cases[] = {
        {"59 s", "2026-03-02T10:00:00.000", "ann@example.com", "2026-03-02T10:00:59.000", "ann@example.com", false,
         true, false, false, true, "FIRST", "LAST"},
        {"61 s", "2026-03-02T10:00:00.000", "ann@example.com", "2026-03-02T10:01:01.000", "ann@example.com", false,
         true, true, true, true, "FIRST", "LAST"},
        {"4 min", "2026-03-02T10:00:00.000", "ann@example.com", "2026-03-02T10:04:00.000", "ann@example.com", false,
         true, true, true, true, "FIRST", "LAST"},
        {"6 min", "2026-03-02T10:00:00.000", "ann@example.com", "2026-03-02T10:06:00.000", "ann@example.com", false,
         true, true, true, true, "FIRSTLAST", "LAST"},
        {"midnight", "2026-03-02T23:59:50.000", "ann@example.com", "2026-03-03T00:00:10.000", "ann@example.com",
         false, true, false, false, true, "FIRST", "FIRSTLAST"},
        {"senders", "2026-03-02T10:00:00.000", "ann@example.com", "2026-03-02T10:00:01.000", "", false, true, true,
         true, true, "FIRSTLAST", "LAST"},
        // A transfer at the same millisecond as a message comes first, and a transfer always ends
        // its group.
        {"transfer tie", "2026-03-02T10:00:00.123", "ann@example.com", "2026-03-02T10:00:00.123", "ann@example.com",
         true, true, true, true, true, "FIRST", "LAST"},
    };
    for (const auto& t : cases) {
        Chat c;
        Ulm::Models::FTModel transfers;
        // The later row is added first, so a correct order can only come from sorting and not from
        // the order of insertion.
        c.add("m-second", t.secondSender, local(t.second));
        if (t.transferTie) {
            auto* ft = new Ulm::Data::FTAdapter(&transfers);
            // The row needs no file on disk; the path is left empty.
            ft->setFile(t.firstSender, "x.png", 10, QString());
            ft->setDateTime(local(t.first));
            transfers.addTransfer(ft, false);
            c.rows->setFtModel(&transfers);
        } else {
            c.add("m-first", t.firstSender, local(t.first));
        }
        // Stops the test when a row is missing, because the checks below read rows 0 and 1.
        ASSERT_EQ(c.sorted.rowCount(), 2) << t.name;
        if (t.transferTie)
            EXPECT_EQ(c.at(0, MessageModel::ItemTypeRole).toInt(), MessageModel::TypeFileTransfer) << t.name;
        else
            EXPECT_EQ(c.at(0, MessageModel::MessageIdRole).toString(), "m-first") << t.name;
        EXPECT_EQ(c.at(0, SortedMessageModel::IsFirstMessageRole).toBool(), t.first0) << t.name;
        EXPECT_EQ(c.at(0, SortedMessageModel::IsLastMessageRole).toBool(), t.last0) << t.name;
        EXPECT_EQ(c.at(1, SortedMessageModel::IsFirstMessageRole).toBool(), t.first1) << t.name;
        EXPECT_EQ(c.at(1, SortedMessageModel::IsLastMessageRole).toBool(), t.last1) << t.name;
        EXPECT_EQ(c.at(0, SortedMessageModel::ClusterRole).toString(), t.cluster0) << t.name;
        EXPECT_EQ(c.at(1, SortedMessageModel::ClusterRole).toString(), t.cluster1) << t.name;
        // With two rows, row 2 is just past the end: the index is invalid and so is the value.
        EXPECT_FALSE(c.sorted.data(c.sorted.index(2, 0), SortedMessageModel::ClusterRole).isValid());
    }
}

// The message model hands the sorted model each row's grouping values in one call; the same rows
// given role by role (a plain item model with the message model's values) group the same way:
// messages of two contacts and of the user, a day change, a gap and a file transfer.
TEST(ChatModels, GroupingFromTheRowsValuesMatchesTheRolesOneByOne)
{
    Chat c;
    Ulm::Models::FTModel transfers;
    // Ten minutes before midnight: a3 at 900 s falls on 00:05:00 of the next day, and the transfer
    // follows at 00:05:10.
    const QDateTime t = local("2026-03-02T23:50:00.000");
    c.add("a1", "ann@example.com", t);
    c.add("a2", "ann@example.com", t.addSecs(20));
    c.add("o1", "", t.addSecs(30));
    c.add("o2", "", t.addSecs(50));
    c.add("b1", "bo@example.com", t.addSecs(70));
    // 330 s after b1, long enough to part two messages of the same sender.
    c.add("b2", "bo@example.com", t.addSecs(400));
    c.add("a3", "ann@example.com", t.addSecs(900)); // the next day
    auto* ft = new Ulm::Data::FTAdapter(&transfers);
    ft->setFile("ann@example.com", "x.png", 10, QString());
    ft->setDateTime(t.addSecs(910));
    transfers.addTransfer(ft, false);
    c.rows->setFtModel(&transfers);

    // A standard item model answers one role at a time, which makes the sorted model take its
    // other way of reading the same values.
    QStandardItemModel copy;
    for (int row = 0; row < c.rows->rowCount(); ++row) {
        auto* item = new QStandardItem;
        // The roles copied for sorting and grouping. If grouping comes to depend on another role,
        // it has to be added here, or the copy will group differently.
        for (int role : {int(MessageModel::ItemTypeRole), int(MessageModel::UtcTimeRole),
                         int(MessageModel::LocalTimeRole), int(MessageModel::SenderKeyRole),
                         int(MessageModel::SenderRole), int(MessageModel::MessageIdRole),
                         int(MessageModel::FileTransferSortRole)})
            item->setData(c.rows->index(row, 0).data(role), role);
        // The model takes ownership of the item.
        copy.appendRow(item);
    }
    SortedMessageModel plain;
    plain.setSourceModel(&copy);
    plain.sort(0, Qt::AscendingOrder);

    // Writes a row as its id, the two flags and the cluster role. "a1 F- FIRST" is first but not
    // last in its group; a row without a cluster role ends in a space, as in "o1 F- ".
    const auto grouping = [](const SortedMessageModel& sorted) {
        QStringList rows;
        for (int row = 0; row < sorted.rowCount(); ++row) {
            const QModelIndex index = sorted.index(row, 0);
            rows << QString("%1 %2%3 %4")
                        .arg(index.data(MessageModel::MessageIdRole).toString())
                        .arg(index.data(SortedMessageModel::IsFirstMessageRole).toBool() ? "F" : "-")
                        .arg(index.data(SortedMessageModel::IsLastMessageRole).toBool() ? "L" : "-")
                        .arg(index.data(SortedMessageModel::ClusterRole).toString());
        }
        return rows;
    };
    const QStringList fromValues = grouping(c.sorted);
    ASSERT_EQ(fromValues.size(), 8);
    // Includes the transfer in the eighth row, whose grouping is compared between the two ways but
    // not spelled out below.
    EXPECT_EQ(fromValues, grouping(plain));
    // Fixed values as well, since two ways that share a mistake would still agree. a1 and a2 are
    // 20 s apart and join; b1 and b2 are 330 s apart and each stands alone; a3 is last in its
    // group although Ann's transfer follows 10 s later.
    EXPECT_EQ(fromValues.mid(0, 7), QStringList({"a1 F- FIRST", "a2 -L LAST", "o1 F- ", "o2 -L LAST", "b1 FL LAST",
                                                 "b2 FL LAST", "a3 FL FIRST"}));
}

// The grouping that was read once follows rows that come and go afterwards: a message of another
// sender between two of Ann's splits her run, and its removal joins the run again, also when
// another message comes before anything is read again (as many rows as before).
TEST(ChatModels, GroupingReadBeforeAChangeFollowsIt)
{
    Chat c;
    const QDateTime t = local("2026-03-02T10:00:00.000");
    c.add("a1", "ann@example.com", t);
    c.add("a2", "ann@example.com", t.addSecs(20));
    // Each call reads all roles of all rows, so grouping kept from an earlier read would show up
    // in the next one if it were stale.
    const auto grouping = [&] {
        QStringList rows;
        for (int row = 0; row < c.sorted.rowCount(); ++row)
            rows << QString("%1 %2%3 %4")
                        .arg(c.at(row, MessageModel::MessageIdRole).toString())
                        .arg(c.at(row, SortedMessageModel::IsFirstMessageRole).toBool() ? "F" : "-")
                        .arg(c.at(row, SortedMessageModel::IsLastMessageRole).toBool() ? "L" : "-")
                        .arg(c.at(row, SortedMessageModel::ClusterRole).toString());
        return rows;
    };
    EXPECT_EQ(grouping(), QStringList({"a1 F- FIRST", "a2 -L LAST"}));

    // At 10 s it lands between a1 at 0 s and a2 at 20 s, so both neighbours change although
    // neither row was touched.
    c.add("b1", "bo@example.com", t.addSecs(10));
    EXPECT_EQ(grouping(), QStringList({"a1 FL FIRSTLAST", "b1 FL LAST", "a2 FL LAST"}));

    // Positions count in the order of adding, not by time, and both ends are included: a1 is 0, a2
    // is 1 and b1 is 2.
    c.chat.removeMessages(2, 2); // b1, the chat's third message
    c.add("a3", "ann@example.com", t.addSecs(30));
    // Three rows before and three after, so a check of the row count alone would not notice the
    // change.
    ASSERT_EQ(c.sorted.rowCount(), 3);
    // a2 is now in the middle, 20 s after a1 and 10 s before a3, so it has neither flag and no
    // cluster role.
    EXPECT_EQ(grouping(), QStringList({"a1 F- FIRST", "a2 -- ", "a3 -L LAST"}));

    // The chat emptied and filled again: rows of the same places, other senders.
    c.chat.deleteHistory();
    // Two rows in the places of earlier ones but with other senders: grouping kept by row number
    // would give the wrong result.
    c.add("b2", "bo@example.com", t.addSecs(40));
    c.add("a4", "ann@example.com", t.addSecs(50));
    EXPECT_EQ(grouping(), QStringList({"b2 FL FIRSTLAST", "a4 FL LAST"}));
}

TEST(ChatModels, NeighboursAreRefreshedOnceTheEventLoopRuns)
{
    Chat c;
    const QDateTime t = local("2026-03-02T10:00:00.000");
    // Ten minutes apart, so m0 to m5 sit at 0, 600, up to 3000 s, with room to insert between
    // them.
    for (int i = 0; i < 6; ++i)
        c.add(QString("m%1").arg(i), "ann@example.com", t.addSecs(600 * i));
    // Runs the refreshes queued by the six insertions, so the spy sees just those of the changes
    // below.
    processEvents();
    QSignalSpy changed(&c.sorted, &QAbstractItemModel::dataChanged);
    // Expects each signal to cover a single row and to name just the grouping roles, then returns
    // the rows and clears the spy for the next step.
    const auto refreshedRows = [&] {
        QList<int> rows;
        for (const auto& args : changed) {
            const QModelIndex top = args.at(0).value<QModelIndex>();
            EXPECT_EQ(top, args.at(1).value<QModelIndex>());
            EXPECT_EQ(args.at(2).value<QVector<int>>(), QVector<int>({348, 349, 394}));
            rows << top.row();
        }
        // The order in which the neighbours are refreshed is not part of the rule, so the rows are
        // sorted before comparing.
        std::sort(rows.begin(), rows.end());
        changed.clear();
        return rows;
    };

    // An insertion between rows 1 and 2 refreshes both, after the event loop.
    c.add("between", "ann@example.com", t.addSecs(900));
    // Nothing is sent during the insertion itself; the refresh waits for the event loop.
    EXPECT_TRUE(changed.isEmpty());
    processEvents();
    // 900 s lies between m1 at 600 s and m2 at 1200 s. The new message becomes row 2 and moves m2
    // from row 2 to row 3, so the rows to refresh are 1 and 3, counted after the insertion.
    EXPECT_EQ(refreshedRows(), QList<int>({1, 3}));

    // A removed block (the core deletes m2 to m4, sorted rows 3 to 5 of 7): the rows before and
    // after it are refreshed, the one after it (m5) sitting at the block's start now.
    c.chat.removeMessages(2, 4);
    // m0, m1, "between" and m5 remain. "between" was added last, at position 6 of the chat, and so
    // lies outside the removed positions 2 to 4.
    ASSERT_EQ(c.sorted.rowCount(), 4);
    EXPECT_TRUE(changed.isEmpty());
    processEvents();
    EXPECT_EQ(refreshedRows(), QList<int>({2, 3}));
    EXPECT_EQ(c.at(3, MessageModel::MessageIdRole).toString(), "m5");
}

TEST(ChatModels, MessagesAreFoundByIdAndSelectedWhole)
{
    Chat c;
    // With no messages the search gives -1 and the selection is an empty map, not a null or an
    // error.
    EXPECT_EQ(c.sorted.getIndexOfMessage("x"), -1);
    EXPECT_TRUE(c.sorted.getWholeSelection().isEmpty());
    const QDateTime t = local("2026-03-02T10:00:00.000");
    c.add("abc-def", "ann@example.com", t, "hello there");
    // The text starts with a right-to-left override, so selecting whole messages also meets a
    // character that is not visible.
    c.add("second", "", t.addSecs(1), QString::fromUtf8("\u202Eright to left"));
    // Ids are compared without regard to case.
    EXPECT_EQ(c.sorted.getIndexOfMessage("ABC-DEF"), 0);
    EXPECT_EQ(c.sorted.getIndexOfMessage("second"), 1);
    EXPECT_EQ(c.sorted.getIndexOfMessage("third"), -1);
    // The keys are the sorted rows.
    const QMap<int, Utils::TextSelection*> selections = c.sorted.getWholeSelection();
    ASSERT_EQ(selections.size(), 2);
    // The end is the length of the text: "hello there" has 11 characters.
    EXPECT_EQ(selections[0]->selectionEnd(), 11);
    EXPECT_EQ(selections[0]->selection(), "hello there");
    EXPECT_EQ(selections[0]->sender(), "Ann Lee");
    EXPECT_EQ(selections[1]->sender(), "Me");
    // The selection gives the time as the same moment that was passed in as local time, though the
    // chat stores UTC.
    EXPECT_EQ(selections[0]->time(), t);
    // The caller owns the selections; qDeleteAll on a map deletes its values.
    qDeleteAll(selections);
}

TEST(ChatModels, InformationLinesNameParticipantsEscapedAndUpdateByKey)
{
    ChatInfoModel info(nullptr, {}, nullptr);
    QSignalSpy changed(&info, &QAbstractItemModel::dataChanged);
    const QDateTime now = QDateTime::currentDateTime();
    // The last argument is the key. A second call with the key "k" replaces the text, the times
    // and the link flag of the existing line, so the count stays at one and dataChanged is sent
    // once.
    info.addOrUpdateInfoMessage("one", now, now.toUTC(), false, false, "k");
    info.addOrUpdateInfoMessage("two", now.addSecs(5), now.addSecs(5).toUTC(), true, false, "k");
    ASSERT_EQ(info.rowCount(), 1);
    EXPECT_EQ(info.index(0).data(Qt::DisplayRole).toString(), "two");
    EXPECT_TRUE(info.index(0).data(ChatInfoModel::ShowReadMoreLinkRole).toBool());
    EXPECT_EQ(info.index(0).data(ChatInfoModel::UtcTimeRole).toDateTime(), now.addSecs(5).toUTC());
    EXPECT_EQ(changed.count(), 1);
    // An empty key never matches an existing line, so these two calls add two lines.
    info.addOrUpdateInfoMessage("three", now, now.toUTC(), false, false, QString());
    info.addOrUpdateInfoMessage("four", now, now.toUTC(), false, false, QString());
    EXPECT_EQ(info.rowCount(), 3);
    // A role the model does not answer gives an invalid value, as does a row before the first.
    EXPECT_FALSE(info.index(0).data(296).isValid());
    EXPECT_FALSE(info.index(-1).data(Qt::DisplayRole).isValid());
    info.clear();
    EXPECT_EQ(info.rowCount(), 0);

    // Cuts at the first ". ", which drops the trailing time, and puts the full stop back. It would
    // cut too early for a name that contains ". ".
    const auto line = [&](int row) {
        // The time at the end varies; the rest is fixed.
        return info.index(row).data(Qt::DisplayRole).toString().section(". ", 0, 0) + ".";
    };
    info.onChatParticipantsAdded({"<a&b>", "second"});
    // One call adds one line, and with two names in the list the line shows the first. The name is
    // escaped because the line itself is HTML.
    EXPECT_EQ(line(0), "<b>&lt;a&amp;b&gt;</b> joined chat.");
    // Direction overrides in a name cannot turn the rest of the line around; zero-width stays.
    info.onChatParticipantsAdded({QString::fromUtf8("Eve\u202E\u2066x\u200By")});
    EXPECT_EQ(line(1), QString::fromUtf8("<b>Evex\u200By</b> joined chat."));
    // A name with a place holder is not filled in again.
    info.onGuestParticipantAccepted("%2 %1");
    // Filling the name in first and the time in a later step would replace the "%2" inside the
    // name; the text must come out unchanged.
    EXPECT_EQ(line(2), "<b>%2 %1</b> joined chat.");
    // An empty list of names adds nothing.
    info.onChatParticipantsAdded({});
    EXPECT_EQ(info.rowCount(), 3);
    info.onGuestParticipantPending("Gus");
    EXPECT_EQ(line(3), "<b>Gus</b> is requesting to join your room.");
    info.onShowAddUsersInfo();
    // Compared in full, since this line has no time at its end.
    EXPECT_EQ(info.index(4).data(Qt::DisplayRole).toString(),
              "Drag and drop contacts from the contact list to add them as participants to this chat.");
    info.onRoomClosed();
    // Closing the room adds no line.
    EXPECT_EQ(info.rowCount(), 5);
}

TEST(ChatModels, LeaveTextsByAffiliationAndReason)
{
    // The affiliation decides as much as the reason. LeaveLeft reads "left chat" for a member but
    // "was declined" for AffiliationOwner, and LeaveServerError names the server error for
    // AffiliationOwner but reads "was dismissed" for AffiliationNone.
    const struct {
        Participant::ChatAffiliation affiliation;
        Participant::ParticipantLeaveReason reason;
        const char* text;
    } cases[] = {
        {Participant::AffiliationMember, Participant::LeaveLeft, "<b>Ann</b> left chat."},
        {Participant::AffiliationMember, Participant::LeaveKicked, "<b>Ann</b> was dismissed."},
        {Participant::AffiliationNone, Participant::LeaveServerError, "<b>Ann</b> was dismissed."},
        {Participant::AffiliationOwner, Participant::LeaveServerError,
         "<b>Ann</b> failed to join your room due to a server error."},
        {Participant::AffiliationOwner, Participant::LeaveLeft,
         "<b>Ann</b> requested to join your room, and was declined."},
    };
    for (const auto& c : cases) {
        // A fresh model for each case, so the line to check is always row 0.
        ChatInfoModel info(nullptr, {}, nullptr);
        info.onChatParticipantRemoved("Ann", c.affiliation, c.reason);
        ASSERT_EQ(info.rowCount(), 1);
        const QString text = info.index(0).data(Qt::DisplayRole).toString();
        // Only the start is compared because the line goes on after the fixed text.
        EXPECT_TRUE(text.startsWith(c.text)) << text.toStdString();
    }
}

TEST(ChatModels, SharingLinesResolveNamesAndLinkOnlyWebAddresses)
{
    auto contacts = QSharedPointer<Ulm::Contacts::Contacts>::create();
    contacts->putContact("7", "Ann Lee", "ann@example.com");
    ChatInfoModel info(nullptr, contacts, nullptr);
    // The old and the new sharer are the same, so nothing changed and no line is added.
    info.onCurrentSharerChanged("ann@example.com/desk", "ann@example.com/desk");
    EXPECT_EQ(info.rowCount(), 0);
    // An empty old sharer means that nobody was sharing: one line, for the start. The name is
    // found although the address has "/desk" behind it.
    info.onCurrentSharerChanged("", "ann@example.com/desk");
    ASSERT_EQ(info.rowCount(), 1);
    EXPECT_TRUE(info.index(0).data(Qt::DisplayRole).toString().startsWith("<b>Ann Lee</b> started sharing."));
    // A change from one sharer to another gives two lines, the stop before the start, which makes
    // three in all. The unknown sharer appears by address.
    info.onCurrentSharerChanged("ann@example.com", "stranger@example.com");
    ASSERT_EQ(info.rowCount(), 3);
    EXPECT_TRUE(info.index(1).data(Qt::DisplayRole).toString().startsWith("<b>Ann Lee</b> stopped sharing."));
    EXPECT_TRUE(info.index(2).data(Qt::DisplayRole).toString().startsWith("<b>stranger@example.com</b> started"));

    // Without a sharer or without an address there is nothing to announce, so both calls leave the
    // count at three.
    info.onExternalShareStarted("", "https://meet.example.com/j/1");
    info.onExternalShareStarted("ann@example.com", "");
    EXPECT_EQ(info.rowCount(), 3);

    // Built without a chat or contacts; it serves here just to open links.
    MessageModel opener(nullptr, nullptr, nullptr, {});
    // Each recorder collects the addresses opened with its scheme, so an address that should stay
    // closed shows up in a list.
    UiTest::OpenedUrls https("https"), file("file"), js("javascript"), custom("tessel-x");
    // The last address begins like a web address but holds a quote and markup, which would break
    // out of the href attribute if it were linked.
    const struct {
        QString address;
        bool link;
    } cases[] = {
        {"https://meet.example.com/j/1?a=1&b=2", true},
        {"http://meet.example.com/j/2", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tessel-x://run?cmd=1", false},
        {"https://\"><img src=x>", false},
    };
    for (const auto& c : cases) {
        info.onExternalShareStarted("ann@example.com", c.address);
        const QString text = info.index(info.rowCount() - 1).data(Qt::DisplayRole).toString();
        EXPECT_TRUE(text.startsWith("<b>Ann Lee</b> started sharing.")) << text.toStdString();
        EXPECT_EQ(text.contains("<a "), c.link) << text.toStdString();
        // The address is shown in its escaped form in every case, also when it does not become a
        // link.
        EXPECT_TRUE(text.contains(c.address.toHtmlEscaped())) << text.toStdString();
        // Takes the link out of the line as a click would deliver it, with "&amp;" turned back
        // into "&". A line without a link opens nothing.
        const QRegularExpressionMatch href = QRegularExpression("href=\"([^\"]*)\"").match(text);
        if (href.hasMatch())
            opener.openLink(href.captured(1).replace("&amp;", "&"));
    }
    ASSERT_EQ(https.urls.size(), 1);
    // The second parameter survives escaping in the line and unescaping on the click; an address
    // cut at "&" would end after a=1.
    EXPECT_EQ(https.urls.at(0).toString(), "https://meet.example.com/j/1?a=1&b=2");
    EXPECT_TRUE(file.urls.isEmpty());
    EXPECT_TRUE(js.urls.isEmpty());
    EXPECT_TRUE(custom.urls.isEmpty());
}

TEST(ChatModels, NoMessageTextOrInformationLineReachesTheLog)
{
    // Turns on debug output for every category before the models are built; otherwise the most
    // detailed lines would not be written and the check would pass without looking at them.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    UiTest::LogCapture log;
    {
        // The chat lives in this inner block, so lines logged while it is destroyed are captured
        // too.
        Chat c;
        const QString secret = "SECRET-7f3a words";
        c.chat.setHistory({Message("h", "ann@example.com", secret + " old", Message::Incoming,
                                   QDateTime::currentDateTimeUtc())});
        c.rows->loadRecentMessages();
        c.add("m1", "ann@example.com", QDateTime::currentDateTime(), secret);
        c.add("m2", "", QDateTime::currentDateTime(), secret);
        c.rows->onFtRejectedByExtension();
        c.rows->infoModel()->onChatParticipantsAdded({"SECRET-7f3a Name"});
        c.rows->infoModel()->addOrUpdateInfoMessage(secret, QDateTime::currentDateTime(),
                                                    QDateTime::currentDateTimeUtc(), false, false, "key");
        // Reads each named role of each row, since a text could also be logged while a view asks
        // for data.
        for (int row = 0; row < c.sorted.rowCount(); ++row) {
            for (int role : c.sorted.roleNames().keys())
                c.sorted.index(row, 0).data(role);
        }
        processEvents();
    }
    // The rules apply to the whole process; clearing them keeps the tests that follow from running
    // with debug output on.
    QLoggingCategory::setFilterRules(QString());
    int lines = 0;
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg}) {
        for (const QString& line : log.lines(type)) {
            ++lines;
            EXPECT_FALSE(line.contains("SECRET-7f3a")) << line.toStdString();
            EXPECT_FALSE(line.contains("not allowed to be sent")) << line.toStdString();
        }
    }
    // Shows that the capture worked at debug level. Without such a line, the checks in the loop
    // could pass on an empty log.
    EXPECT_TRUE(log.containsStart(QtDebugMsg, "Information line added")) << "the verbose lines were captured";
    EXPECT_GT(lines, 0);
}

// Picture bytes of a 400 by 200 image in a format.
QByteArray pictureBytes(const char* format)
{
    // Twice as wide as high, so a scaled result shows whether the proportions were kept.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An expectation, because the asserting macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

TEST(ChatModels, AttachmentPicturesDecodeByTheirRecordedType)
{
    Ulm::Communications::KrMessageHandler messages;
    // The content is handed over as bytes, with a placeholder path, so the pictures below do not
    // depend on files on disk.
    const auto add = [&](const char* id, const char* type, const QByteArray& content) {
        messages.addAttachment(KorvelMessaging::Data::KrAttachment(id, "/nowhere", "f", type, 1, "m"), content);
    };
    const QByteArray png = pictureBytes("PNG");
    add("png", "image/png", png);
    add("jpeg", "image/jpeg", pictureBytes("JPG"));
    add("bmp", "image/bmp", pictureBytes("BMP"));
    // From here to "upper" the bytes are good pictures and just the recorded type is off. All
    // three must fail: the type is matched exactly, case included, and the decoder follows it and
    // not the content.
    add("jpg-typed", "image/jpg", pictureBytes("JPG"));
    add("png-as-gif", "image/gif", png);
    add("upper", "IMAGE/PNG", png);
    add("truncated", "image/png", png.left(png.size() / 3));
    add("garbage", "image/bmp", QByteArray(100, 'x'));
    // No content is a different case from bad content: it gives the generic icon, while bytes that
    // cannot be decoded give a null picture.
    add("empty", "image/png", QByteArray());
    // A few bytes that claim a picture of 60000 by 60000 points.
    QByteArray bomb = png.left(33);
    bomb[16] = 0; bomb[17] = 0; bomb[18] = char(0xEA); bomb[19] = 0x60;
    bomb[20] = 0; bomb[21] = 0; bomb[22] = char(0xEA); bomb[23] = 0x60;
    add("huge", "image/png", bomb + png.mid(33));

    // A GIF written by hand (Qt writes none): 2 by 1 points.
    const QByteArray gif = QByteArray::fromHex("47494638396102000100800000ff000000ff002c00000000020001000002024c01003b");
    add("gif", "image/gif", gif);

    QImage icon(":/korvel/images/FileTypeIcons/image@3x.png");
    // The icon's size is an expected value below, so a missing resource must stop the test here.
    ASSERT_FALSE(icon.isNull());

    Utils::KRChatAttachmentImageHandler handler(&messages, 1);
    // Sizes keep the proportions: 400 by 200 asked for as 100 by 100 becomes 100 by 50. A negative
    // side turns scaling off, even when the other is set. A zero side leaves the choice to the
    // other one, so 0 by 50 also gives 100 by 50, and two zeros give the full size. An invalid
    // expected size stands for a null picture.
    const struct {
        const char* id;
        QSize requested;
        QSize expected;
    } cases[] = {
        {"png", QSize(-1, -1), QSize(400, 200)},
        {"png", QSize(100, 100), QSize(100, 50)},
        {"jpeg", QSize(100, 100), QSize(100, 50)},
        {"bmp", QSize(40, 40), QSize(40, 20)},
        {"gif", QSize(-1, -1), QSize(2, 1)},
        {"png", QSize(100, -1), QSize(400, 200)},
        {"png", QSize(100, 0), QSize(100, 50)},
        {"png", QSize(0, 50), QSize(100, 50)},
        {"png", QSize(0, 0), QSize(400, 200)},
        {"jpg-typed", QSize(-1, -1), QSize()},
        {"png-as-gif", QSize(-1, -1), QSize()},
        {"upper", QSize(-1, -1), QSize()},
        {"truncated", QSize(-1, -1), QSize()},
        {"garbage", QSize(-1, -1), QSize()},
        {"huge", QSize(-1, -1), QSize()},
        {"empty", QSize(-1, -1), icon.size()},
        {"empty", QSize(36, 36), QSize(36, 36)},
        {"unknown-id", QSize(-1, -1), icon.size()},
    };
    for (const auto& c : cases) {
        // A value no picture can have, so the check below fails if the handler leaves the size
        // unwritten.
        QSize size(-7, -7);
        const QPixmap pixmap = handler.requestPixmap(c.id, &size, c.requested);
        if (c.expected.isValid())
            EXPECT_EQ(pixmap.size(), c.expected) << c.id;
        EXPECT_EQ(pixmap.isNull(), !c.expected.isValid()) << c.id;
        // The reported size must match on failure too: a null pixmap measures 0 by 0.
        EXPECT_EQ(size, pixmap.size()) << c.id;
    }
    // The generic icon is the program's own picture.
    QSize size;
    // Images of different formats compare as unequal even when they look the same, so both are
    // converted to one format first.
    EXPECT_EQ(handler.requestPixmap("empty", &size, QSize(-1, -1)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              icon.convertToFormat(QImage::Format_ARGB32_Premultiplied));

    // An empty id: an empty picture and the size left alone.
    QSize untouched(5, 5);
    EXPECT_TRUE(handler.requestPixmap(QString(), &untouched, QSize(10, 10)).isNull());
    EXPECT_EQ(untouched, QSize(5, 5));

    // The provider the QML engine owns asks the handler while it lives.
    std::unique_ptr<QQuickImageProvider> provider;
    {
        Utils::KRChatAttachmentImageHandler shortLived(&messages, 1);
        // The caller owns the returned provider, which lets it outlive the handler here as it may
        // when the QML engine holds it.
        provider.reset(shortLived.createImageProvider());
        EXPECT_EQ(provider->requestPixmap("png", &size, QSize(100, 100)).size(), QSize(100, 50));
    }
    // With the handler gone, the provider must give a null picture and not reach into the
    // destroyed object.
    EXPECT_TRUE(provider->requestPixmap("png", &size, QSize(100, 100)).isNull());
}

TEST(ChatModels, AttachmentsToSendListRealFilesInTheOrderPicked)
{
    UiTest::LogCapture log;
    TestSupport::TempDir dir("tessel-attachments");
    const QDir folder(QString::fromStdString(dir.str()));
    // The file is closed when f goes out of scope, so its size on disk is final once the path has
    // been returned.
    const auto write = [&](const QString& name, int bytes) {
        QFile f(folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return f.fileName();
    };
    const QString a = write("a.txt", 12);
    // Markup characters and a direction override in the name, which the model has to keep
    // unchanged in the path.
    const QString b = write(QString::fromUtf8("b <&> \u202Efdp.exe"), 3000);
    Ulm::Models::AttachmentsToSendModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    model.addAttachment(QUrl::fromLocalFile(a));
    model.addAttachment(QUrl::fromLocalFile(b));
    model.addAttachment(QUrl::fromLocalFile(a));
    model.addAttachment(QUrl::fromLocalFile(folder.filePath("missing.bin")));
    // Every pick gets a row: the same file twice is listed twice, and a file that does not exist
    // is listed with size 0.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.index(0).data(Ulm::Models::AttachmentsToSendModel::FileNameRole).toString(), "a.txt");
    EXPECT_EQ(model.index(1).data(Ulm::Models::AttachmentsToSendModel::AbsoluteFilePathRole).toString(), b);
    EXPECT_EQ(model.index(1).data(Ulm::Models::AttachmentsToSendModel::FileSizeRole).toLongLong(), 3000);
    EXPECT_EQ(model.index(2).data(Ulm::Models::AttachmentsToSendModel::FileNameRole).toString(), "a.txt");
    EXPECT_EQ(model.index(3).data(Ulm::Models::AttachmentsToSendModel::FileSizeRole).toLongLong(), 0);
    // The view binds to the role's name, so the number and the name have to stay paired.
    EXPECT_EQ(model.roleNames().value(341), "fileName");

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // One before the first row and one past the last of four: both are ignored, with no removal
    // signal.
    model.removeAttachment(-1);
    model.removeAttachment(4);
    EXPECT_EQ(removed.count(), 0);
    model.removeAttachment(0);
    // Removal goes by row and not by path, so the second entry of a.txt stays and b moves up to
    // row 0.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0).data(Ulm::Models::AttachmentsToSendModel::AbsoluteFilePathRole).toString(), b);

    log.clear();
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    // A role outside the model's own gives an invalid value and logs a failed precondition.
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "false failed"));
    // Row 7 does not exist, so sibling gives an invalid index and the data is invalid as well.
    EXPECT_FALSE(model.data(model.index(0).sibling(7, 0), 341).isValid());
    expectNoModelFailures(log);
}

} // namespace
