#pragma once

#include <QItemSelectionModel>
#include <QPointer>
#include <QSortFilterProxyModel>

namespace Ulm {
namespace Models {

// A pass-through proxy that lets a list's rows report whether they are selected.
class SelectionHandler : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSelectionModel(QItemSelectionModel* selectionModel) { m_SelectionModel = selectionModel; }
    QItemSelectionModel* selectionModel() const { return m_SelectionModel; }

private:
    QPointer<QItemSelectionModel> m_SelectionModel;
};

} // namespace Models
} // namespace Ulm
