#include "outside/ulm/Search/SearchDemo.h"

#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QDateTime>

namespace Ulm {
namespace Controllers {
namespace Search {

void fillDemoSearchData(Sessions::SessionManagerBase* session)
{
    SearchController* controller = session ? session->searchController() : nullptr;
    if (!controller)
        return;
    Configuration::Config* config = session->config();
    if (!config->value(225).isValid())
        config->setValue(225, true);
    if (!config->value(232).isValid())
        config->setValue(232, 2);
    // The demo has a directory to search: its view gets a button.
    if (!config->value(192).isValid())
        config->setValue(192, true);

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
    int n = 0;
    for (const auto& person : kPeople) {
        auto contact = ContactSearchResultPtr::create();
        contact->firstName = QString::fromLatin1(person[0]);
        contact->lastName = QString::fromLatin1(person[1]);
        contact->displayName = contact->firstName + QLatin1Char(' ') + contact->lastName;
        contact->jid = contact->firstName.toLower() + QLatin1Char('.') + contact->lastName.toLower() +
                       QStringLiteral("@demo.example");
        contact->phone = QStringLiteral("+1555010%1").arg(n, 2, 10, QLatin1Char('0'));
        contact->setValue(4, QStringLiteral("Demo Corp"));
        contact->setValue(5, QString::fromLatin1(person[2]));
        (n % 3 == 0 ? corporate : directory) << contact;
        ++n;
    }
    controller->setContacts(1, directory);
    controller->setContacts(7, corporate);
    // The enterprise directory holds everyone.
    controller->setContacts(2, directory + corporate);

    static const char* const kMessages[][3] = {
        {"alice.moreau@demo.example", "Alice Moreau", "Can we move the sales review to Thursday?"},
        {"bruno.keller@demo.example", "Bruno Keller", "The build is green again, thanks for the fix."},
        {"hana.sato@demo.example", "Hana Sato", "New mock-ups for the search page are in the shared folder."},
        {"priya.raman@demo.example", "Priya Raman", "Search results now show the sender and the time."},
        {"alice.moreau@demo.example", "Alice Moreau", "Lunch at noon? The new place near the station."},
        {"jonas.berg@demo.example", "Jonas Berg", "Review of the release notes before Friday, please."},
    };
    SearchResultList messages;
    const QDateTime now = QDateTime::currentDateTime();
    int i = 0;
    for (const auto& text : kMessages) {
        auto message = QSharedPointer<MessageSearchResult>::create();
        message->chatType = 0;
        message->participants = QStringList{QString::fromLatin1(text[0])};
        message->conversationContext = QString::fromLatin1(text[0]);
        // The conversation's other party, whom opening the message chats with.
        auto party = QSharedPointer<Contacts::Contact>::create(QStringLiteral("search-") + message->conversationContext);
        party->setNames(QString(), QString(), QString(), QString::fromLatin1(text[1]));
        party->setAddress(message->conversationContext);
        message->contextContact = party;
        message->sender = QString::fromLatin1(text[1]);
        message->content = QString::fromLatin1(text[2]);
        message->timestamp = now.addSecs(-3600 * (i + 1));
        message->orderData = message->timestamp.toString(Qt::ISODate);
        message->messageContext = QStringLiteral("demo-%1").arg(i++);
        messages << message;
    }
    controller->setMessages(messages);
}

} // namespace Search
} // namespace Controllers
} // namespace Ulm
