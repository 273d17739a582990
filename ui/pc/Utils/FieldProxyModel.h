#pragma once

#include <QList>
#include <QSortFilterProxyModel>

namespace Utils {

// Sorts the rows of a contact card section by a fixed order of field types (names last name
// first when the core reports furigana ordering). Without an order, rows pass through in list
// order as long as nobody sorts.
class FieldProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FieldProxyModel(QObject* parent);
    ~FieldProxyModel() override;

    // Rebuilds the order (furigana may have changed) and sorts.
    void resetFieldOrder();
    QList<int> fieldOrder() const { return m_FieldOrder; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QList<int> m_FieldOrder;
};

} // namespace Utils
