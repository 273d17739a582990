/*
 * Reads and drives the row selection of the communications list. The two selectionAs methods take
 * the objects of the selected rows, keep those that are communication sessions with a contact, and
 * turn them into text or a contact list. The two others go the opposite way, from a session in the
 * model to a selected row, and do nothing without a model and a selection model.
 */
#include "ui/pc/Utils/ActiveSelectionHandler.h"

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"

namespace Utils {
namespace {

const int kCallStateInCall = 3;

} // namespace

QString ActiveSelectionHandler::selectionAsStringImpl()
{
    // Repeats stay: sessions with contacts 7, 9 and 7 give "7,9,7", while selectionAsContacts
    // lists that first contact once.
    QStringList ids;
    const QList<QObject*> objects = selection();
    for (QObject* object : objects) {
        auto* session = qobject_cast<Ulm::Controllers::CommunicationSession*>(object);
        if (!session)
            continue;
        const Ulm::Contacts::ContactPtr contact = session->getContact();
        if (contact)
            ids << QString::number(contact->getIntId());
    }
    return ids.join(QLatin1Char(','));
}

QList<QObject*> ActiveSelectionHandler::selectionAsContacts()
{
    QList<QObject*> contacts;
    const QList<QObject*> objects = selection();
    for (QObject* object : objects) {
        auto* session = qobject_cast<Ulm::Controllers::CommunicationSession*>(object);
        if (!session || !session->getContact())
            continue;
        QObject* contact = session->getContact().data();
        if (!contacts.contains(contact))
            contacts << contact;
    }
    return contacts;
}

void ActiveSelectionHandler::selectSession(QObject* session)
{
    if (!session || !model() || !selectionModel())
        return;
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QModelIndex index = model()->index(row, 0);
        if (objectAt(index) == session && isSelectable(index)) {
            // Makes the row current as well as selected, replacing any earlier selection.
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}

void ActiveSelectionHandler::activeSelectionSessionLookup()
{
    qCDebug(appUi) << "Entering Utils::ActiveSelectionHandler::activeSelectionSessionLookup";
    if (!model() || !selectionModel() || model()->rowCount() == 0)
        return;
    // Row 0 alone is examined; a call in row 1 is not found.
    const QModelIndex first = model()->index(0, 0);
    auto* session = qobject_cast<Ulm::Controllers::CommunicationSession*>(objectAt(first));
    if (!session || !session->callActive() || session->getCallState() != kCallStateInCall)
        return;
    qCInfo(appUi) << "Found comm session to be selected!";
    selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
}

} // namespace Utils
