#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QSortFilterProxyModel>

namespace Utils {
class TextSelection;
}

namespace Models {
namespace Chat {

// A source model that gives, in one call, the values of a row that the grouping roles compare:
// the row's kind (role 322), its UTC time (294) in milliseconds, its local date (293) and its
// sender key (1292, as a kind character and an id: two keys are equal when both parts are).
// The source keeps nothing: the values are read from the row on every call (the sorted model
// below keeps the last few rows' values until the source changes).
class GroupingSource {
public:
    struct Values {
        int itemType = 0;
        qint64 utcMsecs = 0;
        QDate localDate;
        bool hasKey = false;
        QChar keyKind;
        QString keyId;
    };
    // False (values untouched) when the row is not one of the source's. The local date (a time
    // zone conversion, the dearest of the values) is read only when asked for.
    virtual bool groupingValues(int sourceRow, Values& values, bool withLocalDate) const = 0;

protected:
    ~GroupingSource() = default;
};

// The rows of a chat in time order (messages, information lines and file transfers together),
// with how each row groups with its neighbours: first or last of a run of one sender, and the
// cluster marks ("FIRST" opens a day, "LAST" ends a run of one sender within five minutes). When
// rows come or go, the rows beside them are announced again in one pass of the event loop.
class SortedMessageModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum Roles : int {
        SenderRole = 292,
        LocalTimeRole = 293,
        UtcTimeRole = 294,
        MessageIdRole = 301,
        TextRole = 318,
        ItemTypeRole = 322,
        FileTransferSortRole = 343,
        IsFirstMessageRole = 348,
        IsLastMessageRole = 349,
        ClusterRole = 394,
        SenderKeyRole = 1292,
    };

    explicit SortedMessageModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    void setSourceModel(QAbstractItemModel* sourceModel) override;
    QHash<int, QByteArray> roleNames() const override;

    // Every row's whole text as a selection (new objects without parent: the caller owns them).
    Q_INVOKABLE QMap<int, Utils::TextSelection*> getWholeSelection() const;
    // The first row whose message id equals the id, ignoring case; -1 when none does.
    Q_INVOKABLE int getIndexOfMessage(const QString& messageId) const;
    Q_INVOKABLE void notifyDataChanges();

public slots:
    void onRowsInserted(const QModelIndex& parent, int start, int end);
    void onRowsRemoved(const QModelIndex& parent, int start, int end);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool isBreak(int before, int after) const;
    // The grouping values of a source row: from the source in one call when it is a
    // GroupingSource, else role by role.
    GroupingSource::Values valuesOf(const QModelIndex& sourceIndex, bool withLocalDate = false) const;
    bool sameSender(const QModelIndex& a, const GroupingSource::Values& va, const QModelIndex& b,
                    const GroupingSource::Values& vb) const;
    void queueRow(int row);
    void scheduleRefresh();

    QList<int> m_RowsToRefresh;
    // The values of the rows read last, by source row: a row's three grouping roles, read one
    // after the other by its delegate, compare it with its two neighbours, and the next row's
    // compare two of the same rows again. Emptied by every change of the source (data, rows,
    // layout, reset), so a kept value is never older than the row.
    struct KeptValues {
        int sourceRow = -1;
        bool withLocalDate = false;
        GroupingSource::Values values;
    };
    mutable KeptValues m_Kept[4];
    mutable int m_NextKept = 0;
    QList<QMetaObject::Connection> m_SourceConnections;
    void forgetValues();
    // The source as a GroupingSource (nullptr when it is none), found once per source: a cast on
    // every read would cost more than the values.
    QAbstractItemModel* m_GroupingModel = nullptr;
    const GroupingSource* m_GroupingSource = nullptr;
};

} // namespace Chat
} // namespace Models
