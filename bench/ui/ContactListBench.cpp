// The contact list of the contacts view under load: 10,000 contacts in 200 groups fill the list,
// the offline filter is switched on and off, and a search narrows the list and ends; the same
// steps run, in turn in one run, on a plain ListView with a one-Text delegate over the same model.
// A 4 ms timer on the GUI thread measures the longest gap between its ticks: the longest stall a
// user would feel. Goal: never over 100 ms, and at most twice the plain list's.
//
//   ContactListBench [contacts (10000)] [groups (200)]
#include "bench/ui/StallMeter.h"
#include "outside/ulm/Contacts/Contact.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kContactRole = 332;
constexpr int kOfflineRole = Qt::UserRole + 40;

const char* const kSectionRoot = R"(
import QtQuick 2.15
import "qrc:/windows/MainWindow/SectionB"
KorvelSectionBContactList {
    width: 420; height: 900
    contactsModel: rows
}
)";

const char* const kPlainRoot = R"(
import QtQuick 2.15
ListView {
    width: 420; height: 900
    clip: true
    model: rows
    delegate: Text { width: ListView.view.width; height: 40; text: model.display }
}
)";


void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The rows the views show: everything, or without offline contacts, or the search's matches. A
// change of the filter resets the rows, as the store's lists do.
class Rows : public QSortFilterProxyModel {
public:
    void setHideOffline(bool hide)
    {
        beginResetModel();
        m_HideOffline = hide;
        invalidateFilter();
        endResetModel();
    }
    void setSearch(const QString& text)
    {
        beginResetModel();
        m_Search = text;
        invalidateFilter();
        endResetModel();
    }

    // What the filter reads of each source row, read once (as the core's lists keep it).
    void takeRows(QAbstractItemModel* source)
    {
        m_Rows.clear();
        for (int row = 0; row < source->rowCount(); ++row) {
            const QModelIndex index = source->index(row, 0);
            m_Rows.push_back({index.data(kContactRole).value<QObject*>() != nullptr, index.data(kOfflineRole).toBool(),
                              index.data(Qt::DisplayRole).toString()});
        }
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex&) const override
    {
        if (row < 0 || row >= int(m_Rows.size()))
            return true;
        const RowInfo& info = m_Rows[size_t(row)];
        if (!info.contact)
            return m_Search.isEmpty();
        if (m_HideOffline && info.offline)
            return false;
        return m_Search.isEmpty() || info.name.contains(m_Search, Qt::CaseInsensitive);
    }

private:
    struct RowInfo {
        bool contact;
        bool offline;
        QString name;
    };
    std::vector<RowInfo> m_Rows;
    bool m_HideOffline = false;
    QString m_Search;
};

struct Result {
    qint64 fill = 0;
    qint64 filter = 0;
    qint64 search = 0;
    qint64 worst() const { return std::max({fill, filter, search}); }
};

qint64 measure(StallMeter& meter, const std::function<void()>& run)
{
    meter.start();
    QTimer::singleShot(0, run);
    spin(600); // the frames that follow the change
    return meter.stop();
}

Result runOn(QQmlEngine& engine, const char* rootText, QStandardItemModel& source)
{
    Result result;
    Rows rows;
    QQuickWindow window;
    QQmlContext context(engine.rootContext());
    context.setContextProperty(QStringLiteral("rows"), nullptr);
    QQmlComponent component(&engine);
    if (rootText[0])
        component.setData(rootText, QUrl(QStringLiteral("qrc:/bench/Root.qml")));
    // Without a root text the rows change with no view at all: the model's own share.
    std::unique_ptr<QObject> root(rootText[0] ? component.create(&context) : new QQuickItem);
    auto* item = qobject_cast<QQuickItem*>(root.get());
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return result;
    }
    item->setParentItem(window.contentItem());
    window.resize(420, 900);
    window.show();
    spin(300);
    StallMeter meter;
    result.fill = measure(meter, [&] {
        rows.takeRows(&source);
        rows.setSourceModel(&source);
        context.setContextProperty(QStringLiteral("rows"), &rows);
    });
    result.filter = measure(meter, [&] {
        rows.setHideOffline(true);
        QTimer::singleShot(200, [&] { rows.setHideOffline(false); });
    });
    result.search = measure(meter, [&] {
        rows.setSearch(QStringLiteral("Name 12"));
        QTimer::singleShot(200, [&] { rows.setSearch(QString()); });
    });
    root.reset();
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(qml); // the program's QML files, from the static core
    Q_INIT_RESOURCE(signin); // the sign-in window's files and the controls it shares
    const int total = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    const int groups = argc > 2 ? std::max(1, atoi(argv[2])) : 200;

    // The model: a header row per group, then its contacts; every third contact is offline.
    QStandardItemModel source;
    source.setItemRoleNames({{Qt::DisplayRole, "display"}, {kContactRole, "contact"}});
    std::vector<std::unique_ptr<Ulm::Contacts::Contact>> contacts;
    const int perGroup = std::max(1, total / groups);
    for (int i = 0; i < total; ++i) {
        if (i % perGroup == 0) {
            auto* header = new QStandardItem(QStringLiteral("Group %1").arg(i / perGroup));
            source.appendRow(header);
        }
        contacts.push_back(std::make_unique<Ulm::Contacts::Contact>(QString::number(i)));
        Ulm::Contacts::Contact& contact = *contacts.back();
        QQmlEngine::setObjectOwnership(&contact, QQmlEngine::CppOwnership);
        contact.setNames(QString(), QString(), QString(), QStringLiteral("Name %1").arg(i));
        auto* item = new QStandardItem(contact.getDisplayName());
        item->setData(QVariant::fromValue<QObject*>(&contact), kContactRole);
        item->setData(i % 3 == 0, kOfflineRole);
        source.appendRow(item);
    }

    QQmlEngine engine;
    const Result model = runOn(engine, "", source);
    // In turn, in one run: the plain list, the contact list, and the plain list again.
    const Result plainFirst = runOn(engine, kPlainRoot, source);
    const Result section = runOn(engine, kSectionRoot, source);
    const Result plainAgain = runOn(engine, kPlainRoot, source);
    const Result plain{std::max(plainFirst.fill, plainAgain.fill), std::max(plainFirst.filter, plainAgain.filter),
                       std::max(plainFirst.search, plainAgain.search)};

    std::printf("ContactListBench: %d contacts in %d groups; longest GUI-thread stall (ms)\n", total, groups);
    std::printf("%-14s %8s %8s %8s\n", "list", "fill", "filter", "search");
    std::printf("%-14s %8lld %8lld %8lld\n", "no view", static_cast<long long>(model.fill),
                static_cast<long long>(model.filter), static_cast<long long>(model.search));
    std::printf("%-14s %8lld %8lld %8lld\n", "plain ListView", static_cast<long long>(plain.fill),
                static_cast<long long>(plain.filter), static_cast<long long>(plain.search));
    std::printf("%-14s %8lld %8lld %8lld\n", "contact list", static_cast<long long>(section.fill),
                static_cast<long long>(section.filter), static_cast<long long>(section.search));
    const bool met = section.worst() <= 100 && section.worst() <= 2 * std::max<qint64>(plain.worst(), 1);
    std::printf("goal (<= 100 ms and <= 2x the plain list's %lld ms): %s\n", static_cast<long long>(plain.worst()),
                met ? "met" : "NOT met");
    return 0;
}
