// The main window's search field against a large directory and message history. The scripted
// search controller holds 10,000 directory contacts and 100,000 chat messages and answers from
// these lists in batches through the event loop, as the core's back ends report. A text typed into
// the main window's search manager is timed from the end of its 1000 ms typing pause to the first
// rows of the page and to the last (every source of the page done), with the longest stall of the
// GUI thread meanwhile. Beside it, in the same run, the same rows go through a plain
// QSortFilterProxyModel with a fixed-string filter, and the ratio is printed.
//
//     SearchBench [rounds]
#include "outside/kdtoolbox/UiWatchdog.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/Search/SearchManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Ulm::Controllers::Search::ContactSearchResult;
using Ulm::Controllers::Search::ContactSearchResultPtr;
using Ulm::Controllers::Search::MessageSearchResult;
using Ulm::Controllers::Search::SearchResultList;
using Utils::Search::SearchManager;
using Page = Utils::Search::SearchPagesModel::Page;

const char* const kFirst[] = {"Anna", "Ben", "Clara", "David", "Elena", "Felix", "Greta", "Hannah", "Ivan", "Johanna",
                              "Karl", "Lena", "Marta", "Nils", "Olga", "Paul", "Rosa", "Sven", "Tanja", "Uwe"};
const char* const kLast[] = {"Adler", "Berg", "Conrad", "Dietz", "Engel", "Fuchs", "Graf", "Hahn", "Iske", "Jung",
                             "Krause", "Lang", "Mann", "Neumann", "Ott", "Peters", "Quast", "Roth", "Schulz", "Vogel"};

QString nameOf(int i)
{
    return QString::fromLatin1(kFirst[i % 20]) + QLatin1Char(' ') + QString::fromLatin1(kLast[(i / 20) % 20]) +
           QString::number(i);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Round {
    double firstMs = -1;
    double lastMs = -1;
    double stallMs = 0;
    int rows = 0;
};

// The longest gap between beats of a 2 ms timer on the GUI thread.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        m_Timer.setInterval(2);
        connect(&m_Timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_Clock.nsecsElapsed();
            m_Longest = std::max(m_Longest, now - m_Last);
            m_Last = now;
        });
    }
    void start()
    {
        m_Clock.start();
        m_Last = 0;
        m_Longest = 0;
        m_Timer.start();
    }
    double stop()
    {
        m_Timer.stop();
        return m_Longest / 1e6;
    }

private:
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    qint64 m_Last = 0;
    qint64 m_Longest = 0;
};

// One text typed into the manager (whose page fits the view); the clock starts when its pause ends.
Round searchOnce(SearchManager& manager, const QString& text)
{
    Round round;
    manager.clearSearches();
    QCoreApplication::processEvents();
    StallMeter stall;
    QElapsedTimer clock;
    clock.start();
    manager.setSearchText(text);
    const double pauseEnd = clock.nsecsElapsed() / 1e6 + manager.searchTimer()->remainingTime();
    stall.start();
    Utils::Search::SearchPage* page = manager.searchPagesModel()->getPage(manager.pageIndex());
    bool started = false;
    while (clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double now = clock.nsecsElapsed() / 1e6;
        if (!started && page && page->searchText() == text)
            started = true;
        if (!started)
            continue;
        QAbstractItemModel* model = manager.getModel();
        if (round.firstMs < 0 && model && model->rowCount() > 0)
            round.firstMs = now - pauseEnd;
        if (!page->isSearching()) {
            round.lastMs = now - pauseEnd;
            round.rows = model ? model->rowCount() : 0;
            break;
        }
    }
    round.stallMs = stall.stop();
    return round;
}

// The same rows through a plain proxy with a fixed-string filter, sorted.
double plainProxyMs(QStandardItemModel& rows, const QString& text, int& shown)
{
    QSortFilterProxyModel proxy;
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSourceModel(&rows);
    proxy.sort(0);
    QElapsedTimer clock;
    clock.start();
    proxy.setFilterFixedString(text);
    shown = proxy.rowCount();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;hx.*=false");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    Ulm::Sessions::SessionManagerBase session;
    session.config()->setValue(225, true);
    session.config()->setValue(232, 3);
    Ulm::Controllers::Search::SearchController* controller = session.searchController();
    controller->setBatchSize(100);
    // Every match is reported, so the search goes through the whole list as the plain proxy does.
    controller->setMaxResults(100000);

    QList<ContactSearchResultPtr> contacts;
    QStandardItemModel contactRows;
    for (int i = 0; i < 10000; ++i) {
        auto contact = ContactSearchResultPtr::create();
        contact->displayName = nameOf(i);
        contact->firstName = QString::fromLatin1(kFirst[i % 20]);
        contact->lastName = QString::fromLatin1(kLast[(i / 20) % 20]);
        contact->phone = QStringLiteral("+4930%1").arg(i, 6, 10, QLatin1Char('0'));
        contacts << contact;
        contactRows.appendRow(new QStandardItem(contact->displayName));
    }
    controller->setContacts(1, contacts);
    SearchResultList messages;
    QStandardItemModel messageRows;
    for (int i = 0; i < 100000; ++i) {
        auto message = QSharedPointer<MessageSearchResult>::create();
        message->chatType = 0;
        message->participants = QStringList{QString::number(i % 10000)};
        message->content = QStringLiteral("Message %1 about %2").arg(i).arg(nameOf(i % 10000));
        message->orderData = QString::number(i);
        messages << message;
        messageRows.appendRow(new QStandardItem(message->content));
    }
    controller->setMessages(messages);

    SearchManager manager(&session, controller, nullptr, 0, nullptr);
    manager.setActive(true);
    UiWatchdog watchdog;
    int blocked = 0;

    const QStringList texts{"hannah", "greta", "sven", "johanna", "clara"};
    const QList<QPair<int, const char*>> views{{1, "contacts (10,000 in the directory)"},
                                               {4, "messages (100,000 in the history)"}};
    for (const auto& view : views) {
        manager.onActiveViewChanged(view.first);
        QStandardItemModel& plainRows = view.first == 1 ? contactRows : messageRows;
        std::vector<double> first, last, stall, plain;
        int rows = 0, plainShown = 0;
        for (int r = 0; r < rounds; ++r) {
            const QString text = texts.at(r % texts.size());
            watchdog.start(100);
            const Round round = searchOnce(manager, text);
            blocked += watchdog.blockedCount();
            watchdog.stop();
            first.push_back(round.firstMs);
            last.push_back(round.lastMs);
            stall.push_back(round.stallMs);
            rows = round.rows;
            plain.push_back(plainProxyMs(plainRows, text, plainShown));
        }
        std::printf("%s, %d rounds: first rows %.1f ms, last rows %.1f ms (median), longest stall %.1f ms (max), "
                    "rows shown %d; plain proxy %.1f ms (%d rows); ratio last/plain %.2f\n",
                    view.second, rounds, median(first), median(last), *std::max_element(stall.begin(), stall.end()),
                    rows, median(plain), plainShown, median(plain) > 0 ? median(last) / median(plain) : 0.0);
    }
    std::printf("UI watchdog: GUI thread blocked over 100 ms %d times during the searches\n", blocked);
    return 0;
}
