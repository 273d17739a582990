// The rows of a long chat: 10,000 messages of several senders go through the chat message model
// and its time-sorted model, every row's grouping roles (first, last, cluster) are read once, then
// one message arrives and its grouping roles and the refreshed neighbours are read after the event
// loop ran. Beside it, in the same run, the same rows go into a QStandardItemModel under a plain
// QSortFilterProxyModel sorted on the UTC time (role 294), each row's sender and time are read once,
// and one row is appended. The medians of the rounds and the ratio of the totals are printed.
//
//     ChatModelBench [messages (10000)] [rounds (7)] [no-contacts]
//
// With "no-contacts" the chat has no contact store, so the senders' names are their ids: the
// difference shows what the store's lookups cost.
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Models/ChatModel.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/Chat/SortedMessageModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Message = Ulm::Data::Message::Data;
using Models::Chat::MessageModel;
using Models::Chat::SortedMessageModel;

const char* const kSenders[] = {"", "ann@example.com", "bo@example.com", "cy@example.com", "dee@example.com"};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer& clock)
{
    return clock.nsecsElapsed() / 1e6;
}

// The messages of the chat: runs of one sender, gaps of seconds to hours, some at equal times.
QList<Message> makeMessages(int count)
{
    QList<Message> messages;
    QDateTime time = QDateTime::fromString(QStringLiteral("2026-01-05T08:00:00.000Z"), Qt::ISODateWithMs);
    unsigned seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    int sender = 0;
    for (int i = 0; i < count; ++i) {
        if (next() % 4 == 0)
            sender = int(next() % 5);
        const unsigned gap = next() % 10;
        time = time.addMSecs(gap < 5 ? qint64(next() % 50) * 1000 : gap < 9 ? qint64(next() % 600) * 1000
                                                                           : qint64(next() % 20000) * 1000);
        messages << Message(QStringLiteral("m%1").arg(i), QString::fromLatin1(kSenders[sender]),
                            QStringLiteral("message %1").arg(i), sender == 0 ? Message::Outgoing : Message::Incoming,
                            time);
    }
    return messages;
}

struct Result {
    double loadMs = 0;
    double readMs = 0;
    double arriveMs = 0;
};

Result runChatModels(const QList<Message>& messages, const QSharedPointer<Ulm::Contacts::Contacts>& contacts)
{
    Result r;
    Ulm::Models::ChatModel chat;
    for (const Message& m : messages.mid(0, messages.size() - 1))
        chat.addMessage(m);
    QElapsedTimer clock;
    clock.start();
    MessageModel rows(&chat, nullptr, nullptr, contacts);
    SortedMessageModel sorted;
    sorted.setSourceModel(&rows);
    sorted.sort(0, Qt::AscendingOrder);
    r.loadMs = msSince(clock);

    clock.restart();
    int firsts = 0;
    const int n = sorted.rowCount();
    for (int row = 0; row < n; ++row) {
        const QModelIndex at = sorted.index(row, 0);
        firsts += at.data(SortedMessageModel::IsFirstMessageRole).toBool();
        firsts += at.data(SortedMessageModel::IsLastMessageRole).toBool();
        firsts += at.data(SortedMessageModel::ClusterRole).toString().size();
    }
    r.readMs = msSince(clock);

    clock.restart();
    chat.addMessage(messages.last());
    QCoreApplication::processEvents();
    const int last = sorted.rowCount() - 1;
    for (int row = std::max(0, last - 1); row <= last; ++row) {
        const QModelIndex at = sorted.index(row, 0);
        firsts += at.data(SortedMessageModel::IsFirstMessageRole).toBool();
        firsts += at.data(SortedMessageModel::IsLastMessageRole).toBool();
        firsts += at.data(SortedMessageModel::ClusterRole).toString().size();
    }
    r.arriveMs = msSince(clock);
    if (firsts < 0)
        std::puts("");
    return r;
}

Result runPlainProxy(const QList<Message>& messages)
{
    Result r;
    const auto item = [](const Message& m) {
        auto* it = new QStandardItem(m.getContent());
        it->setData(m.getSender(), 292);
        it->setData(m.getLocalTimestamp(), 293);
        it->setData(m.getUtcTimestamp(), 294);
        it->setData(0, 322);
        return it;
    };
    QStandardItemModel source;
    for (const Message& m : messages.mid(0, messages.size() - 1))
        source.appendRow(item(m));
    QElapsedTimer clock;
    clock.start();
    QSortFilterProxyModel proxy;
    proxy.setSortRole(294);
    proxy.setSourceModel(&source);
    proxy.sort(0, Qt::AscendingOrder);
    r.loadMs = msSince(clock);

    clock.restart();
    int size = 0;
    const int n = proxy.rowCount();
    for (int row = 0; row < n; ++row) {
        const QModelIndex at = proxy.index(row, 0);
        size += at.data(292).toString().size();
        size += at.data(293).toDateTime().isValid();
    }
    r.readMs = msSince(clock);

    clock.restart();
    source.appendRow(item(messages.last()));
    QCoreApplication::processEvents();
    const QModelIndex at = proxy.index(proxy.rowCount() - 1, 0);
    size += at.data(292).toString().size() + at.data(293).toDateTime().isValid();
    r.arriveMs = msSince(clock);
    if (size < 0)
        std::puts("");
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const bool withContacts = !(argc > 3 && qstrcmp(argv[3], "no-contacts") == 0);
    auto contacts = QSharedPointer<Ulm::Contacts::Contacts>::create();
    contacts->putContact(QStringLiteral("7"), QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"));
    contacts->putContact(QStringLiteral("8"), QStringLiteral("Bo Chen"), QStringLiteral("bo@example.com"));
    contacts->putContact(QStringLiteral("9"), QStringLiteral("Cy Dorn"), QStringLiteral("cy@example.com"));
    const QList<Message> messages = makeMessages(count);

    std::vector<double> load, read, arrive, total, plainLoad, plainRead, plainArrive, plainTotal;
    for (int round = 0; round < rounds; ++round) {
        const Result chat =
            runChatModels(messages, withContacts ? contacts : QSharedPointer<Ulm::Contacts::Contacts>());
        const Result plain = runPlainProxy(messages);
        load.push_back(chat.loadMs);
        read.push_back(chat.readMs);
        arrive.push_back(chat.arriveMs);
        total.push_back(chat.loadMs + chat.readMs);
        plainLoad.push_back(plain.loadMs);
        plainRead.push_back(plain.readMs);
        plainArrive.push_back(plain.arriveMs);
        plainTotal.push_back(plain.loadMs + plain.readMs);
        std::printf("round %d: chat models sort %.1f ms, grouping read %.1f ms, arrival %.2f ms | plain proxy sort "
                    "%.1f ms, read %.1f ms, arrival %.2f ms\n",
                    round + 1, chat.loadMs, chat.readMs, chat.arriveMs, plain.loadMs, plain.readMs, plain.arriveMs);
    }
    const double ratio = median(total) / median(plainTotal);
    std::printf("%d messages, medians of %d rounds\n", count, rounds);
    std::printf("chat models: sort %.1f ms, grouping roles of every row %.1f ms, total %.1f ms, one arriving "
                "message %.2f ms (goal <= 16 ms)\n",
                median(load), median(read), median(total), median(arrive));
    std::printf("plain proxy: sort %.1f ms, read %.1f ms, total %.1f ms, one arriving row %.2f ms\n",
                median(plainLoad), median(plainRead), median(plainTotal), median(plainArrive));
    std::printf("ratio chat models / plain proxy: %.2f (goal <= 3)\n", ratio);
    return 0;
}
