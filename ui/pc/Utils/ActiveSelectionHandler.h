#pragma once

#include "ui/pc/Utils/SelectionHandlerBase.h"

namespace Utils {

// Selection of the active communications list: rows of item type 2, whose object is the row's
// communication session.
class ActiveSelectionHandler : public SelectionHandlerBase {
    Q_OBJECT
public:
    using SelectionHandlerBase::SelectionHandlerBase;

    // The contact identifiers of the selected sessions, separated by ",".
    Q_INVOKABLE QString selectionAsString() { return selectionAsStringImpl(); }
    // The contacts of the selected sessions, each once, in selection order.
    Q_INVOKABLE QList<QObject*> selectionAsContacts();
    // Selects the row of that session alone (a row shown by a list of its own, whose row numbers
    // are not this model's); nothing when the session has no row.
    Q_INVOKABLE void selectSession(QObject* session);

public slots:
    // Selects row 0 when its session is in an active call (the current row is not moved).
    void activeSelectionSessionLookup();

protected:
    QString selectionAsStringImpl() override;
    int objectRole() const override { return CommunicationSessionRole; }
    bool isSelectable(const QModelIndex& index) const override { return itemType(index) == 2; }
};

} // namespace Utils
