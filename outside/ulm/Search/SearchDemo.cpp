/*
 * Fills the session's search controller with made-up people and switches searching on where the
 * configuration is silent. One pass over a fixed table builds the contacts and splits them into
 * two lists, which are then set for types 1 and 7 and, joined, for type 2. It does nothing without
 * a session or a search controller.
 */
#include "outside/ulm/Search/SearchDemo.h"

#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"


namespace Ulm {
namespace Controllers {
namespace Search {

void fillDemoSearchData(Sessions::SessionManagerBase* session)
{
    SearchController* controller = session ? session->searchController() : nullptr;
    if (!controller)
        return;
    Configuration::Config* config = session->config();
    // Only an absent value is invalid. A stored false is valid, so a setting already made is kept;
    // the same holds for the two settings below.
    if (!config->value(225).isValid())
        config->setValue(225, true);
    if (!config->value(232).isValid())
        config->setValue(232, 2);
    // The demo has a directory to search: its view gets a button.
    if (!config->value(192).isValid())
        config->setValue(192, true);

    // First name, last name and the text stored as value 5 of the contact.
    static const char* const kPeople[][3] = {
        {"Alice", "Moreau", "Sales"},      {"Aaron", "Fischer", "Support"}, {"Amelia", "Novak", "Finance"},
        {"Bruno", "Keller", "Engineering"}, {"Carla", "Rossi", "Marketing"}, {"Daniel", "Weber", "Engineering"},
        {"Eva", "Lindqvist", "Legal"},     {"Farah", "Haddad", "Sales"},    {"George", "Okafor", "Operations"},
        {"Hana", "Sato", "Design"},        {"Ines", "Duarte", "Support"},   {"Jonas", "Berg", "Engineering"},
        {"Karin", "Vogel", "Finance"},     {"Leo", "Marchetti", "Sales"},   {"Maya", "Cohen", "Design"},
        {"Nora", "Jensen", "Marketing"},   {"Oscar", "Ruiz", "Operations"}, {"Priya", "Raman", "Engineering"},
        {"Quentin", "Leroy", "Legal"},     {"Rosa", "Almeida", "Support"},  {"Samir", "Aziz", "Sales"},
        {"Tara", "Walsh", "Finance"},      {"Umar", "Siddiqui", "Design"},  {"Vera", "Petrova", "Marketing"},
    };
    QList<ContactSearchResultPtr> directory;
    QList<ContactSearchResultPtr> corporate;
    // Numbers the people for two uses: the phone suffix and the split between the lists. Every
    // third person from the first (0, 3, 6 and so on) goes to corporate, so the 24 rows give 8
    // there and 16 in directory.
    int n = 0;
    for (const auto& person : kPeople) {
        auto contact = ContactSearchResultPtr::create();
        contact->firstName = QString::fromLatin1(person[0]);
        contact->lastName = QString::fromLatin1(person[1]);
        contact->displayName = contact->firstName + QLatin1Char(' ') + contact->lastName;
        contact->jid = contact->firstName.toLower() + QLatin1Char('.') + contact->lastName.toLower() +
                       QStringLiteral("@demo.example");
        // The number is padded to two digits, so 7 gives "+155501007" and all phones have the same
        // length.
        contact->phone = QStringLiteral("+1555010%1").arg(n, 2, 10, QLatin1Char('0'));
        contact->setValue(4, QStringLiteral("Demo Corp"));
        contact->setValue(5, QString::fromLatin1(person[2]));
        (n % 3 == 0 ? corporate : directory) << contact;
        ++n;
    }
    // setContacts replaces a type's list, so filling the same session again leaves no duplicates.
    controller->setContacts(1, directory);
    controller->setContacts(7, corporate);
    // The enterprise directory holds everyone.
    controller->setContacts(2, directory + corporate);

    // The chat messages searched are those the session holds (SearchController).
}

} // namespace Search
} // namespace Controllers
} // namespace Ulm
