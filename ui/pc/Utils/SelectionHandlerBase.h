#pragma once

#include <QAbstractItemModel>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

namespace Utils {

// Selects the rows of one QML list: turns clicks with keyboard modifiers into selection commands
// on a selection model over the list's model, keeps the current row in step with the view, and
// hands the objects of the selected rows to QML. All selection state lives in the selection
// model; the handler keeps only the modifiers of the last click.
class SelectionHandlerBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<QObject*> selection READ selection CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)

public:
    // Roles the list models answer.
    enum Role {
        ItemTypeRole = 322,
        ModelItemRole = 331,
        ContactRole = 332,
        ParticipantRole = 334,
        CommunicationSessionRole = 347,
        TimelineEntryRole = 350,
    };

    SelectionHandlerBase(QAbstractItemModel* model, QItemSelectionModel* selectionModel, QObject* parent);

    // The click rule: Shift extends from the current row (or row 0), Ctrl toggles or adds.
    Q_INVOKABLE void select(int index, int modifiers);
    Q_INVOKABLE QString selectionAsString() { return selectionAsStringImpl(); }

    QList<QObject*> selection() const;
    int currentIndex() const;
    void setCurrentIndex(int row);

    // Moves to the next selectable row up or down from the current one (row 0 when none).
    void moveSelection(bool up);
    // Selects the first selectable row.
    void selectFirst();

    // The modifiers of the last click.
    int modifiers() const { return m_Modifiers; }
    QAbstractItemModel* model() const { return m_Model; }
    QItemSelectionModel* selectionModel() const { return m_SelectionModel; }

signals:
    void currentIndexChanged();
    void selectionChanged(QItemSelection selected, QItemSelection deselected);

public slots:
    void clearSelection();
    void selectByModelItem(QVariant value);
    void selectByContact(QVariant value);

protected:
    // The selection as text for drag and drop.
    virtual QString selectionAsStringImpl() = 0;
    // The role whose data is the row's object.
    virtual int objectRole() const = 0;
    // Whether keyboard moves may stop on the row.
    virtual bool isSelectable(const QModelIndex& index) const = 0;

    int itemType(const QModelIndex& index) const;
    QObject* objectAt(const QModelIndex& index) const;

private:
    QModelIndex rowIndex(int row) const;
    void selectByRole(const QVariant& value, int role);

    QPointer<QAbstractItemModel> m_Model;
    QPointer<QItemSelectionModel> m_SelectionModel;
    int m_Modifiers = 0;
};

} // namespace Utils
