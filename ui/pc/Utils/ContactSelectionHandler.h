#pragma once

#include "outside/ulm/Contacts/Contacts.h"
#include "ui/pc/Utils/SelectionHandlerBase.h"

#include <QSharedPointer>

namespace Utils {

// Selection of a contact list: every row can be selected and its object is the row's contact.
class ContactSelectionHandler : public SelectionHandlerBase {
    Q_OBJECT
public:
    ContactSelectionHandler(QAbstractItemModel* model, QItemSelectionModel* selectionModel,
                            QSharedPointer<Ulm::Contacts::Contacts> contacts, QObject* parent = nullptr)
        : SelectionHandlerBase(model, selectionModel, parent), m_Contacts(contacts)
    {
    }

    // The selected contacts, each once, in selection order.
    QList<Ulm::Contacts::IContact*> selectedContacts() const;
    // The selected contacts the user may remove, each once, in selection order.
    QList<QObject*> getRemovableSelectedContacts() const;

protected:
    // The numeric identifiers of the selected contacts, comma separated.
    QString selectionAsStringImpl() override;
    int objectRole() const override { return ContactRole; }
    bool isSelectable(const QModelIndex&) const override { return true; }

private:
    QWeakPointer<Ulm::Contacts::Contacts> m_Contacts;
};

} // namespace Utils
