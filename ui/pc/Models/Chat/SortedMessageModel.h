#pragma once

#include <QList>
#include <QMap>
#include <QSortFilterProxyModel>

namespace Utils {
class TextSelection;
}

namespace Models {
namespace Chat {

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
    bool sameSender(const QModelIndex& a, const QModelIndex& b) const;
    void queueRow(int row);
    void scheduleRefresh();

    QList<int> m_RowsToRefresh;
};

} // namespace Chat
} // namespace Models
