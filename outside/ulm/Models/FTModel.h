/*
 * Keeps one chat's transfers in the order addTransfer receives them and serves them to views as
 * rows. The model holds guarded pointers and does not own the transfers, so a deleted transfer
 * leaves a row with an empty value until removeAllTransfers clears the list. The unread count is
 * kept apart from the rows: addTransfer raises it when asked to alert, and setFTUnread brings it
 * back to zero.
 */
#pragma once

#include "outside/ulm/Data/FTAdapter.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QPointer>

namespace Ulm {
namespace Models {

// The file transfers of one chat, oldest first; each row's transfer at role 343 (also its
// secondary sort value). The stand-in holds the transfers a test adds.
class FTModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles : int { TransferRole = 343 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_Transfers.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() < 0 || index.row() >= m_Transfers.size())
            return {};
        // Null once the transfer has been deleted elsewhere; the row itself remains, hence the
        // null checks in the cases below.
        Data::FTAdapter* ft = m_Transfers.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return ft ? ft->getFileName() : QString();
        case TransferRole:
            return QVariant::fromValue<QObject*>(ft);
        case 292:
            return ft ? ft->getSender() : QString();
        case 293:
            return ft ? ft->getDateTime().toLocalTime() : QDateTime();
        case 294:
            return ft ? ft->getDateTime().toUTC() : QDateTime();
        // A deleted transfer gives 0 here, since the null check comes before the sender is read.
        case 297:
            // 1: sent by the user.
            return ft && ft->getSender().isEmpty() ? 1 : 0;
        default:
            return {};
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{Qt::DisplayRole, "display"}, {TransferRole, "transfer"}};
    }

    int getUnreadFTCount() const { return m_Unread; }
    // Only a change to read has an effect, and it clears the whole count whatever the time; the
    // signal is sent only if the count was not already 0.
    void setFTUnread(bool unread, const QDateTime& time)
    {
        Q_UNUSED(time)
        if (!unread && m_Unread != 0) {
            m_Unread = 0;
            emit unreadFTCountChanged();
        }
    }
    void deleteHistory() { removeAllTransfers(); }
    Data::FTAdapter* getFt(const QString& id) const
    {
        for (Data::FTAdapter* ft : m_Transfers)
            if (ft && ft->objectName() == id)
                return ft;
        return nullptr;
    }
    // Null for an empty list, and also when the last row's transfer has been deleted.
    Data::FTAdapter* getLastFt() const { return m_Transfers.isEmpty() ? nullptr : m_Transfers.last().data(); }
    void removeAllTransfers()
    {
        // With no rows the range below would run from 0 to -1, which beginRemoveRows does not
        // accept.
        if (m_Transfers.isEmpty())
            return;
        beginRemoveRows(QModelIndex(), 0, m_Transfers.size() - 1);
        m_Transfers.clear();
        endRemoveRows();
    }

    // Control surface: a transfer (named by its object name as id) joins the chat.
    void addTransfer(Data::FTAdapter* ft, bool alertUi)
    {
        beginInsertRows(QModelIndex(), m_Transfers.size(), m_Transfers.size());
        m_Transfers.append(ft);
        endInsertRows();
        if (alertUi) {
            ++m_Unread;
            emit unreadFTCountChanged();
        }
        // Sent last, so a listener already finds the row and the new unread count in place.
        emit newFTAdded(ft, alertUi);
    }

signals:
    void newFTAdded(Ulm::Data::FTAdapter* ft, bool alertUi);
    void unreadFTCountChanged();

private:
    QList<QPointer<Data::FTAdapter>> m_Transfers;
    int m_Unread = 0;
};

} // namespace Models
} // namespace Ulm
