#pragma once

#include "ui/pc/Utils/SelectionHandlerBase.h"

namespace Utils {

// Selection of a session's participant list: only participant rows (kind 3) can be selected, and
// a row's object is its participant.
class ParticipantSelectionHandler : public SelectionHandlerBase {
    Q_OBJECT
public:
    ParticipantSelectionHandler(QAbstractItemModel* model, QItemSelectionModel* selectionModel,
                                QObject* parent = nullptr)
        : SelectionHandlerBase(model, selectionModel, parent)
    {
    }

    // The participant objects of the selected rows.
    Q_INVOKABLE QList<QObject*> selectionAsParticipantsList() const { return selection(); }

protected:
    // Participants are not dragged as text.
    QString selectionAsStringImpl() override { return QString(); }
    int objectRole() const override { return ParticipantRole; }
    bool isSelectable(const QModelIndex& index) const override { return itemType(index) == 3; }
};

} // namespace Utils
