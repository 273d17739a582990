#include "outside/ulm/Sessions/SessionModel.h"

namespace Ulm {
namespace Sessions {

SessionModel::SessionModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int SessionModel::rowCount(const QModelIndex& parent) const
{
    return 0;
}

QVariant SessionModel::data(const QModelIndex& index, int role) const
{
    return QVariant();
}

} // namespace Sessions
} // namespace Ulm
