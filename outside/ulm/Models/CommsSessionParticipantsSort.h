/*
 * Orders and filters the rows of a participant list by reading each source row's participant
 * object through ParticipantRole. The comparison builds a lower-case name key per participant,
 * while the filter looks at the display name alone. The descending flag does not sort by itself:
 * it has to agree with the order given to sort(), because the own participant's place is worked
 * out from it.
 */
#pragma once

#include "outside/ulm/Models/CommsSessionParticipants.h"

#include <QSortFilterProxyModel>

namespace Ulm {
namespace Models {

// Sorts a participant list by the given name field (Helper::SortField); the user's own
// participant comes first. Rows whose display name does not contain the filter text are hidden.
class CommsSessionParticipantsSort : public QSortFilterProxyModel {
    Q_OBJECT
public:
    CommsSessionParticipantsSort(int sortField, bool descending, const QString& filterText, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent), m_SortField(sortField), m_Descending(descending), m_Filter(filterText)
    {
    }
    int sortField() const { return m_SortField; }
    void setSortField(int field)
    {
        m_SortField = field;
        // Drops the current mapping, so rows are filtered and ordered again with the new field.
        invalidate();
    }
    bool isDescending() const { return m_Descending; }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        auto* a = participantAt(left);
        auto* b = participantAt(right);
        if (!a || !b)
            return a != nullptr;
        if (a->isOwnParticipant() != b->isOwnParticipant())
            return a->isOwnParticipant() != m_Descending;
        return QString::localeAwareCompare(key(a), key(b)) < 0;
    }
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        if (m_Filter.isEmpty())
            return true;
        auto* participant = participantAt(sourceModel()->index(row, 0, parent));
        // With a filter set, a participant without a contact is hidden, as there is no name to
        // match.
        return participant && participant->getContact()
               && participant->getContact()->getDisplayName().contains(m_Filter, Qt::CaseInsensitive);
    }

private:
    static Data::CommsSessionParticipant* participantAt(const QModelIndex& index)
    {
        return qobject_cast<Data::CommsSessionParticipant*>(
                index.data(CommsSessionParticipants::ParticipantRole).value<QObject*>());
    }
    QString key(Data::CommsSessionParticipant* participant) const
    {
        const Contacts::IContact* contact = participant->getContact();
        if (!contact)
            return QString();
        const QString first = contact->getFirstName();
        const QString last = contact->getLastName();
        const QString primary = m_SortField == 1 ? last : first;
        // Someone lacking the chosen name part sorts by display name instead of gathering under an
        // empty key; lower case keeps capitals from affecting the order.
        return (primary.isEmpty() ? contact->getDisplayName() : primary).toLower();
    }

    int m_SortField;
    bool m_Descending;
    QString m_Filter;
};

} // namespace Models
} // namespace Ulm
