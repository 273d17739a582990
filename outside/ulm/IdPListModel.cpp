/*
 * Presents an empty list for any parent and counts each request to open a page.
 */
#include "outside/ulm/IdPListModel.h"

namespace Ulm {

int IdPListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 0;
}

QVariant IdPListModel::data(const QModelIndex&, int) const
{
    return QVariant();
}

void IdPListModel::openSelectedUrl()
{
    ++m_Opened;
}

} // namespace Ulm
