/*
 * Turns row numbers into commands on a QItemSelectionModel and reads the selection back as rows
 * and objects. Clicks, keyboard moves and selectFirst end in select(), while the lookups by role
 * go through setCurrentIndex() with its stricter checks. No method emits a signal itself: the
 * notifications are relayed from the selection model and its model. Derived classes name the role
 * that holds a row's object and the rows where keyboard moves may stop.
 */
#include "ui/pc/Utils/SelectionHandlerBase.h"

#include "ui/pc/Utils/Checks.h"

namespace Utils {

SelectionHandlerBase::SelectionHandlerBase(QAbstractItemModel* model, QItemSelectionModel* selectionModel,
                                           QObject* parent)
    : QObject(parent)
    , m_Model(model)
    , m_SelectionModel(selectionModel)
{
    QAbstractItemModel* selected = selectionModel ? selectionModel->model() : nullptr;
    // Removing any row drops the whole selection, including rows that stay. It happens before the
    // removal, while the indexes are still valid. QItemSelectionModel::clearSelection leaves the
    // current index alone, unlike this class's own clearSelection().
    if (selected)
        ULM_CONNECT(selected, &QAbstractItemModel::rowsAboutToBeRemoved, selectionModel,
                    &QItemSelectionModel::clearSelection);
    else
        ::Ulm::nullReceiver("(selectionModel)");
    ULM_CONNECT(selectionModel, &QItemSelectionModel::currentChanged, this,
                &SelectionHandlerBase::currentIndexChanged);
    ULM_CONNECT(selectionModel, &QItemSelectionModel::selectionChanged, this,
                &SelectionHandlerBase::selectionChanged);
    // Rows that move, or a proxy that sorts again, carry the current row along without a change of
    // the current index: the views are told once the move is done.
    if (selected) {
        connect(selected, &QAbstractItemModel::rowsMoved, this, &SelectionHandlerBase::currentIndexChanged,
                Qt::QueuedConnection);
        connect(selected, &QAbstractItemModel::layoutChanged, this, &SelectionHandlerBase::currentIndexChanged,
                Qt::QueuedConnection);
    }
}

QModelIndex SelectionHandlerBase::rowIndex(int row) const
{
    return m_Model ? m_Model->index(row, 0) : QModelIndex();
}

void SelectionHandlerBase::select(int index, int modifiers)
{
    m_Modifiers = modifiers;
    if (!m_SelectionModel)
        return;
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const QModelIndex target = rowIndex(index);
    if (shift) {
        const QModelIndex current = m_SelectionModel->currentIndex();
        // The current row is the anchor, and a longer range doesn't move it, so repeated Shift
        // clicks pivot on it: with current row 3, Shift on 6 selects 3 to 6, then Shift on 1
        // selects 1 to 3. The range is built top to bottom whichever way the click went.
        const QModelIndex anchor = current.isValid() ? current : rowIndex(0);
        const QItemSelection range(anchor.row() <= target.row() ? anchor : target,
                                   anchor.row() <= target.row() ? target : anchor);
        m_SelectionModel->select(range, ctrl ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
        // A range of a single index counts as a plain click, so its row becomes the anchor for the
        // next Shift click.
        if (m_SelectionModel->selection().indexes().size() == 1)
            m_SelectionModel->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        return;
    }
    if (ctrl) {
        m_SelectionModel->select(target, m_SelectionModel->isSelected(target) ? QItemSelectionModel::Deselect
                                                                              : QItemSelectionModel::Select);
    } else {
        m_SelectionModel->select(target, QItemSelectionModel::ClearAndSelect);
    }
    // NoUpdate moves the current row without touching the selection just made. A row that Ctrl has
    // deselected still becomes current.
    m_SelectionModel->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

int SelectionHandlerBase::itemType(const QModelIndex& index) const
{
    return index.data(ItemTypeRole).toInt();
}

QObject* SelectionHandlerBase::objectAt(const QModelIndex& index) const
{
    const QVariant data = index.data(objectRole());
    if (QObject* object = data.value<QObject*>())
        return object;
    return qvariant_cast<QObject*>(data);
}

// Rows of item type 0 are skipped, which includes rows that give no type, since an invalid
// QVariant converts to 0. An object behind several selected rows is returned once. The order is
// that of selectedIndexes(), which Qt doesn't sort by row.
QList<QObject*> SelectionHandlerBase::selection() const
{
    QList<QObject*> objects;
    if (!m_SelectionModel)
        return objects;
    const QModelIndexList indexes = m_SelectionModel->selectedIndexes();
    for (const QModelIndex& index : indexes) {
        if (itemType(index) == 0)
            continue;
        QObject* object = objectAt(index);
        if (object && !objects.contains(object))
            objects << object;
    }
    return objects;
}

int SelectionHandlerBase::currentIndex() const
{
    if (!m_SelectionModel)
        return -1;
    const QModelIndex current = m_SelectionModel->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void SelectionHandlerBase::setCurrentIndex(int row)
{
    // Rows out of range or not selectable leave the selection as it was. Otherwise the row
    // replaces the selection, and the stored click modifiers don't change.
    if (!m_Model || !m_SelectionModel || row < 0 || row >= m_Model->rowCount())
        return;
    const QModelIndex index = rowIndex(row);
    if (!index.isValid() || !(m_Model->flags(index) & Qt::ItemIsSelectable))
        return;
    m_SelectionModel->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void SelectionHandlerBase::moveSelection(bool up)
{
    if (!m_Model || !m_SelectionModel || m_Model->rowCount() == 0)
        return;
    const QModelIndex current = m_SelectionModel->currentIndex();
    // Without a current row the search starts at 0 but steps first: moving down tests row 1,
    // moving up returns at once.
    int row = current.isValid() ? current.row() : 0;
    const int rows = m_Model->rowCount();
    for (;;) {
        row += up ? -1 : 1;
        if (row < 0 || row >= rows)
            return;
        // Rows that can't be selected are stepped over: with row 3 unselectable, down from 2 lands
        // on 4. There is no wrap at either end, and the selection stays if nothing is found.
        if (isSelectable(rowIndex(row))) {
            select(row, 0);
            return;
        }
    }
}

void SelectionHandlerBase::selectFirst()
{
    if (!m_Model)
        return;
    const int rows = m_Model->rowCount();
    for (int row = 0; row < rows; ++row) {
        if (isSelectable(rowIndex(row))) {
            select(row, 0);
            return;
        }
    }
}

void SelectionHandlerBase::clearSelection()
{
    // clear() drops the current index as well, so the next Shift click extends from row 0.
    if (m_SelectionModel)
        m_SelectionModel->clear();
}

void SelectionHandlerBase::selectByRole(const QVariant& value, int role)
{
    if (!m_Model || value.isNull() || !value.isValid())
        return;
    // A valid variant can still hold a null QObject pointer; matching it could hit a row that has
    // no object.
    if (value.canConvert<QObject*>() && !value.value<QObject*>())
        return;
    const QModelIndexList hits =
        m_Model->match(rowIndex(0), role, value, 1, Qt::MatchExactly);
    // Without a hit the selection stays as it is. match() stops at the first hit, so later rows
    // with the same value are not considered.
    if (!hits.isEmpty())
        setCurrentIndex(hits.first().row());
}

void SelectionHandlerBase::selectByModelItem(QVariant value)
{
    selectByRole(value, ModelItemRole);
}

void SelectionHandlerBase::selectByContact(QVariant value)
{
    selectByRole(value, ContactRole);
}

} // namespace Utils
