#pragma once

#include "outside/ulm/Models/SelectionHandler.h"

#include <QHash>
#include <QObject>

namespace Utils {

// The history list's rows as the core's timeline orders them, except while the user holds the
// order (the pointer is over the list, a row may be pressed): then the rows keep the places they
// had, a row the core moves stays where it was and a new row comes first; once released, the
// rows take the core's order again, between two clicks.
class HeldOrderSelectionHandler : public Ulm::Models::SelectionHandler {
    Q_OBJECT
public:
    explicit HeldOrderSelectionHandler(QObject* parent = nullptr);

    void setHeld(bool held);
    bool isHeld() const { return m_Held; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const QObject* entryOf(const QModelIndex& sourceIndex) const;

    bool m_Held = false;
    // The place of each row's entry when the order was held.
    QHash<const QObject*, int> m_Places;
};

} // namespace Utils
