// The contact card's flows out of the card: the existence check, adding, deleting with and
// without the question, and the directory sync through the scripted core.
#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/ContactCardData.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Models::FieldData;
using Ulm::Contacts::Contact;
using Ulm::Controllers::Search::SearchController;
using Utils::ContactCardData;

// Follows a card from a user's step to its effect in the contact store: saving, deleting and
// matching against the directory. A test chooses how the scripted search controller answers,
// drives the card, and then reads the store, the card's signals and the open message windows.
// Answers and windows can arrive through the event loop, so the tests wait for a condition with
// this limit instead of checking at once.
constexpr int kWaitMs = 2000;

// Differs from a plain card fixture in that its cards get the search controller, so building or
// saving a card can send a directory request. The cards hold raw pointers into it and must be
// destroyed first.
struct FlowFixture {
    FlowFixture()
    {
        manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
        factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), nullptr, nullptr);
        // Requests stay open until a test picks an answer, so no reply comes in unasked while a
        // card is being set up.
        search()->setSyncAnswer(SearchController::NoSyncAnswer);
    }
    // The windows are closed and their deferred deletion is carried out while the factory and the
    // manager still exist. A window left over would also be listed by boxes() in a later test.
    ~FlowFixture()
    {
        // Boxes the flows opened go with the test.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<Dialogs::MessageWindow*>(widget))
                widget->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        factory.reset();
        manager.reset();
    }
    QSharedPointer<Ulm::Contacts::Contacts> contacts() const { return manager->contactsManager(); }
    SearchController* search() const { return manager->searchController(); }
    Ulm::Configuration::Config* config() const { return manager->config(); }
    std::unique_ptr<ContactCardData> card(const Ulm::Contacts::ContactPtr& contact)
    {
        auto made = std::make_unique<ContactCardData>(manager.get(), contacts(), contact, config(), factory.get(),
                                                      search());
        // The scripted core leaves the card's "add to contacts" to the program, which stores it.
        return made;
    }
    QSharedPointer<Contact> stored(const QString& id, const QString& name, const QString& address = QString())
    {
        return contacts()->putContact(id, name, address).staticCast<Contact>();
    }
    // Writes user setting 32 into the same store the session reads, so a card that already exists
    // follows it at its next deletion.
    void askBeforeDeleting(bool ask)
    {
        Ulm::Setting::Settings(0, manager->getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(32), ask);
    }
    // The question boxes open now, by title.
    static QStringList boxes()
    {
        QStringList titles;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<Dialogs::MessageWindow*>(widget) && widget->isVisible())
                titles << widget->windowTitle();
        return titles;
    }

    TestSupport::TempDir dir{"tessel-cardflows"};
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    std::unique_ptr<Providers::Factory> factory;
};

// Deleting has two steps: the card asks and remembers that it did, and the confirmation then acts
// only on a card with a pending question. Both cards hear the same answers here, but only Ann's
// has asked.
TEST(ContactCardFlows, AConfirmedDeleteRemovesOnlyTheContactOfTheCardThatAsked)
{
    FlowFixture f;
    // Keeps the directory out of this test, which is about the answers to the question.
    f.search()->setContactSyncPossible(false);
    auto ann = f.stored("7", "Ann Lee");
    auto bob = f.stored("8", "Bob Young");
    auto annCard = f.card(ann);
    auto bobCard = f.card(bob);
    QSignalSpy annClosed(annCard.get(), &ContactCardData::close);
    QSignalSpy bobClosed(bobCard.get(), &ContactCardData::close);

    annCard->deleteContact();
    EXPECT_TRUE(annCard->deletePending()) << "user setting 32 is on by default";
    EXPECT_TRUE(f.contacts()->getContact("7")) << "nothing goes before the answer";
    // Confirmations reach both cards (as once every card that showed a dialog heard them).
    for (ContactCardData* card : {annCard.get(), bobCard.get()}) {
        // The confirmation of a different dialog comes first. For Bob's card neither answer may
        // have an effect.
        card->handleKrwDialogCallback(Ulm::KrwDialog::DeleteCallLog, Ulm::KrwDialog::Confirmed);
        card->handleKrwDialogCallback(Ulm::KrwDialog::DeleteContact, Ulm::KrwDialog::Confirmed);
    }
    EXPECT_FALSE(f.contacts()->getContact("7"));
    EXPECT_TRUE(f.contacts()->getContact("8")) << "the other card's contact stays";
    EXPECT_EQ(annClosed.count(), 2) << "the removal and the answer close the card once each";
    EXPECT_EQ(bobClosed.count(), 0);
    // A second confirmation finds nothing pending.
    annCard->handleKrwDialogCallback(Ulm::KrwDialog::DeleteContact, Ulm::KrwDialog::Confirmed);
    // The store logs its calls by name, so one entry shows that the repeated confirmation did not
    // try a second removal.
    EXPECT_EQ(f.contacts()->calls().filter("removeContact").size(), 1);

    // Without the question the contact goes at once.
    f.askBeforeDeleting(false);
    // The setting changed after the card was built, and it still applies: the contact goes inside
    // this call and nothing stays pending.
    bobCard->deleteContact();
    EXPECT_FALSE(bobCard->deletePending());
    EXPECT_FALSE(f.contacts()->getContact("8"));
    EXPECT_GE(bobClosed.count(), 1);
}

// The check looks for another stored contact with the same IM address. It has to leave out the
// contact on the card, or saving an edit of Ann would collide with Ann herself.
TEST(ContactCardFlows, TheExistenceCheckIgnoresTheShownContactAndEmptyAddresses)
{
    FlowFixture f;
    f.search()->setContactSyncPossible(false);
    auto ann = f.stored("7", "Ann Lee", "ann@example.com");
    ann->setListProperty(90, {"2145550001"});

    // Editing and saving a stored contact with an IM address.
    auto card = f.card(ann);
    card->setMode(3);
    // Entry 0 is the number loaded from property 90, so this replaces "2145550001" and adds
    // nothing.
    card->updateKrwContactField(FieldData::WorkCommunicationGroup, FieldData::DirectPhoneField, 0, "2145550002");
    EXPECT_FALSE(card->checkIfContactExists());
    card->addContact();
    EXPECT_EQ(card->mode(), 3);
    EXPECT_EQ(ann->getListProperty(90), QStringList{"2145550002"});

    // A new contact with that IM address is refused: add mode, nothing stored.
    auto other = f.card(nullptr);
    other->setMode(3);
    other->contact()->setChatAddress("ann@example.com");
    other->updateKrwContactField(FieldData::WorkCommunicationGroup, FieldData::DirectPhoneField, 0, "2145550003");
    QSignalSpy modes(other.get(), &ContactCardData::modeChanged);
    other->addContact();
    // The refusal moves the card from mode 3 to mode 2 with a single signal, and the typed number
    // stays on the card without reaching the contact.
    EXPECT_EQ(other->mode(), 2);
    EXPECT_EQ(modes.count(), 1);
    EXPECT_TRUE(other->contact()->getListProperty(90).isEmpty());
    EXPECT_FALSE(other->presenceTimerActive());

    // Without an IM address there is nothing to compare.
    other->contact()->setChatAddress(QString());
    // Many contacts may lack an IM address; comparing empty with empty would make each of them a
    // duplicate.
    EXPECT_FALSE(other->checkIfContactExists());
}

TEST(ContactCardFlows, AnAutomaticDirectoryAppliesASingleMatchAndAddsTheContact)
{
    FlowFixture f;
    f.config()->setValue(31, QStringLiteral("automatic"));
    // Set before the card is built, because building a card for a new contact already sends a
    // request.
    f.search()->setSyncAnswer(SearchController::OneMatch, {{6, "Ann"}, {8, "Lee"}, {13, "ann@corp.example"}});
    auto card = f.card(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !card->syncingPossible(); }, kWaitMs))
            << "the construction's sync of the new contact ends with its answer";
    // The next request is left open, which keeps syncingPossible() true until the save below sends
    // its own.
    f.search()->setSyncAnswer(SearchController::NoSyncAnswer);
    card->syncContactIfPossible();
    EXPECT_TRUE(card->syncingPossible());
    f.search()->setSyncAnswer(SearchController::OneMatch, {{6, "Ann"}, {8, "Lee"}, {13, "ann@corp.example"}});
    card->setMode(2);
    card->addKrwContactField(FieldData::WorkCommunicationGroup, FieldData::EmailField);
    card->updateKrwContactField(FieldData::WorkCommunicationGroup, FieldData::EmailField, 0, "ann@example.com");
    QSignalSpy added(card.get(), &ContactCardData::contactAdded);
    // Taken after the earlier requests, so the check after the save measures that one alone.
    const int syncs = f.search()->requests();
    card->addContact();
    // The card is in view mode as soon as the call returns, but contactAdded comes with the event
    // loop, so the contact may be checked only after the wait below.
    EXPECT_EQ(card->mode(), 1);
    EXPECT_EQ(f.search()->requests(), syncs + 1) << "saving asks the directory once";
    EXPECT_FALSE(card->syncingPossible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return added.count() == 1; }, kWaitMs));
    // The two addresses do not overwrite each other: the directory's goes to property 13, the
    // typed one stays in list 96.
    EXPECT_EQ(card->contact()->getPropertyValue(13).toString(), "ann@corp.example");
    EXPECT_EQ(card->contact()->getListProperty(96), QStringList{"ann@example.com"});
    EXPECT_FALSE(card->contact()->isTemporary());
    // The program stored the new contact once, with what the card holds.
    ASSERT_EQ(f.contacts()->storedContacts().size(), 1);
    EXPECT_EQ(f.contacts()->storedContacts().first()->getListProperty(96), QStringList{"ann@example.com"});

    // A second save never syncs again.
    card->syncContactIfPossible();
    // Counted after the explicit call, so whatever that call did is not held against the save.
    const int later = f.search()->requests();
    card->setMode(3);
    card->addContact();
    EXPECT_EQ(f.search()->requests(), later);
}

TEST(ContactCardFlows, MatchesOutsideAnAutomaticDirectory)
{
    // One row is a directory answer met in a given mode. A single match can be imported only in
    // view mode; in add mode it opens a window instead. Several matches leave syncingPossible()
    // on, while a single match or an error turns it off.
    struct Case {
        const char* what;
        SearchController::SyncAnswer answer;
        int mode;
        bool importPossible;
        bool syncingAfter;
        const char* box; // empty: none
    };
    const Case cases[] = {
            {"one match in view mode", SearchController::OneMatch, 1, true, false, ""},
            {"one match in add mode", SearchController::OneMatch, 2, false, false, "Match Found"},
            {"several in add mode", SearchController::SeveralMatches, 2, false, true, "Multiple Matches Found"},
            {"several in view mode", SearchController::SeveralMatches, 1, false, true, ""},
            {"an error outside an add", SearchController::SyncFails, 1, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowFixture f;
        auto ann = f.stored("7", "Ann Lee", "ann@example.com");
        auto card = f.card(ann);
        card->setMode(c.mode);
        // Chosen only after the card is built and in its mode, so the answer belongs to the
        // request sent below and not to an earlier one.
        f.search()->setSyncAnswer(c.answer, {{6, "Ann"}, {8, "Lee"}});
        QSignalSpy syncing(card.get(), &ContactCardData::syncingPossibleChanged);
        card->syncContactIfPossible();
        // Still true right after the call, since the answer is delivered by the event loop turns
        // that follow.
        ASSERT_TRUE(card->syncingPossible());
        QTest::qWait(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(card->importFromDirectoryPossible(), c.importPossible);
        EXPECT_EQ(card->syncingPossible(), c.syncingAfter);
        // The flag was on before the request, so the one signal possible is the switch to off;
        // several matches leave it on and send none.
        EXPECT_EQ(syncing.count(), c.syncingAfter ? 0 : 1);
        // Tests for a non-empty title. A window may appear a little after the answer, hence the
        // wait; rows without one expect no window at all.
        if (*c.box) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return FlowFixture::boxes().contains(c.box); }, kWaitMs))
                    << FlowFixture::boxes().join(", ").toStdString();
        } else {
            EXPECT_TRUE(FlowFixture::boxes().isEmpty());
        }
    }
}

TEST(ContactCardFlows, ImportingFromTheDirectoryOverwritesWhenTheUserAgrees)
{
    FlowFixture f;
    auto ann = f.stored("7", "Ann Lee", "ann@example.com");
    auto card = f.card(ann);
    card->setMode(1);
    f.search()->setSyncAnswer(SearchController::OneMatch, {{6, "Ann"}, {8, "Lee"}, {27, "2145550100"}});
    card->syncContactIfPossible();
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->importFromDirectoryPossible(); }, kWaitMs));
    // Opens a question and changes nothing yet: property 27 is still unset when it is looked at
    // below.
    card->importFromDirectory();
    Dialogs::MessageWindow* box = nullptr;
    // The window is found by its title among the top-level widgets, since the card gives no access
    // to it. A change of the title breaks this search.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == "Import Information")
            box = qobject_cast<Dialogs::MessageWindow*>(widget);
    ASSERT_TRUE(box);
    EXPECT_FALSE(ann->getPropertyValue(27).isValid());
    // Stands for the user's consent. The import may follow through the event loop, so the value is
    // waited for.
    box->dialog()->accept();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ann->getPropertyValue(27).toString() == "2145550100"; }, kWaitMs));
}

// The directory answers a card that moved on to another contact: the late answer is not offered
// for the contact shown now, whose own answer is.
TEST(ContactCardFlows, ALateDirectoryAnswerForTheContactShownBeforeIsIgnored)
{
    FlowFixture f;
    auto ann = f.stored("7", "Ann Lee", "ann@example.com");
    auto bob = f.stored("8", "Bob Young", "bob@example.com");
    auto card = f.card(ann);
    card->setMode(1);
    // The fixture leaves requests unanswered, so this one is still open when the card changes
    // contact. Both results are later finished by hand, in the order the test needs.
    card->syncContactIfPossible();
    // A QPointer, so a result that is deleted early fails the assertion below instead of being
    // used after its end.
    QPointer<Ulm::Controllers::Search::ContactSyncResult> annAnswer = f.search()->lastResult();
    ASSERT_TRUE(annAnswer);
    card->setContact(bob);
    card->syncContactIfPossible();
    QPointer<Ulm::Controllers::Search::ContactSyncResult> bobAnswer = f.search()->lastResult();
    ASSERT_TRUE(bobAnswer);
    ASSERT_NE(annAnswer, bobAnswer);

    // Ann's answer arrives while Bob is shown. Taking it would offer "2145550111" for Bob, and it
    // would also end the wait for Bob's own answer.
    annAnswer->finish({{6, "Ann"}, {8, "Lee"}, {27, "2145550111"}}, false);
    EXPECT_FALSE(card->importFromDirectoryPossible());
    EXPECT_TRUE(card->syncingPossible()) << "Bob's sync still runs";
    bobAnswer->finish({{6, "Bob"}, {8, "Young"}, {27, "2145550122"}}, false);
    ASSERT_TRUE(card->importFromDirectoryPossible());
    card->importFromDirectory();
    Dialogs::MessageWindow* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == "Import Information")
            box = qobject_cast<Dialogs::MessageWindow*>(widget);
    ASSERT_TRUE(box);
    box->dialog()->accept();
    // Bob gets the number from his own answer, and Ann, whose answer was dropped, gets none.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bob->getPropertyValue(27).toString() == "2145550122"; }, 60000));
    EXPECT_FALSE(ann->getPropertyValue(27).isValid());
}

// The setting decides which field is worth a request. With value 385 on, the IM address is looked
// up under key 43 and the e-mail asks nothing; with it off, the e-mail is looked up under key 13.
// A city triggers no request.
TEST(ContactCardFlows, FieldSyncsFollowTheImAddressSetting)
{
    struct Case {
        bool xmpp;
        int fieldType;
        QList<int> keys; // empty: no sync
    };
    const Case cases[] = {
            {true, FieldData::EmailField, {}},
            {false, FieldData::EmailField, {13}},
            {false, FieldData::CityField, {}},
            {false, FieldData::MobilePhoneField, {28}},
            {true, FieldData::JidField, {43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fieldType);
        FlowFixture f;
        f.config()->setValue(385, c.xmpp);
        auto card = f.card(f.stored("7", "Ann Lee"));
        // Building the card may have sent a request of its own, so the count starts here.
        const int before = f.search()->requests();
        const bool wasPossible = card->syncingPossible();
        UiTest::LogCapture log;
        QMetaObject::invokeMethod(card.get(), "trySyncing", Q_ARG(int, c.fieldType));
        EXPECT_EQ(f.search()->requests(), before + (c.keys.isEmpty() ? 0 : 1));
        // A sync runs in the trace scope "field" of the application's logger.
        const QStringList lines = log.lines(QtDebugMsg);
        const int opened = lines.indexOf(QStringLiteral("[AppLogger] > field"));
        const int closed = lines.indexOf(QStringLiteral("[AppLogger] < field"));
        // Both lines must be there, the closing one after the opening one. A missing line gives
        // index -1 and makes the condition false, which is what a field without a sync expects.
        EXPECT_EQ(opened >= 0 && closed > opened, !c.keys.isEmpty()) << lines.join("\n").toStdString();
        if (!c.keys.isEmpty()) {
            EXPECT_EQ(f.search()->lastKeys(), c.keys);
        }
        // A request for a single field leaves the state of the whole contact's sync as it was, on
        // or off.
        EXPECT_EQ(card->syncingPossible(), wasPossible);
    }
}

} // namespace

namespace {

// Guards against two ways of losing data on an update: storing a second contact beside the first,
// and writing the card's older state over properties the card did not touch.
TEST(ContactCardFlows, UpdatingAStoredContactSavesItInPlaceKeepingWhatTheEditLeft)
{
    FlowFixture f;
    f.search()->setContactSyncPossible(false);
    auto cleo = f.stored("12", "Cleo Marsh", "cleo@example.com");
    cleo->setPropertyValue(Ulm::Contacts::Properties::WorkPhone, QStringLiteral("2125550133"));
    cleo->setPropertyValue(Ulm::Contacts::Properties::FirstName, QStringLiteral("Cleo"));
    const int before = f.contacts()->storedContacts().size();
    auto card = f.card(cleo);
    card->setMode(3);
    // The edit gives the contact a mobile number; "Update" saves the card.
    cleo->setPropertyValue(Ulm::Contacts::Properties::MobilePhone, QStringLiteral("2125550134"));
    card->addContact();

    EXPECT_EQ(f.contacts()->storedContacts().size(), before) << "an edit makes no second contact";
    // Compares the objects and not just the id, so a replacement stored under "12" would fail too.
    ASSERT_EQ(f.contacts()->getContact("12"), cleo);
    EXPECT_EQ(cleo->getPropertyValue(Ulm::Contacts::Properties::WorkPhone).toString(), "2125550133");
    EXPECT_EQ(cleo->getPropertyValue(Ulm::Contacts::Properties::MobilePhone).toString(), "2125550134");
    EXPECT_EQ(cleo->getPropertyValue(Ulm::Contacts::Properties::FirstName).toString(), "Cleo");
    // Counting by name finds a duplicate that was stored under another id.
    int named = 0;
    for (const Ulm::Contacts::ContactPtr& each : f.contacts()->storedContacts())
        named += each->getDisplayName() == QStringLiteral("Cleo Marsh") ? 1 : 0;
    EXPECT_EQ(named, 1);
}

} // namespace

#include "outside/ulm/Client.h"
#include "outside/ulm/Simulator.h"

namespace {

// The demo's contacts carry their numbers and e-mail where the card shows them: Ben Kato's card
// lists his work number and e-mail, Ana Ortiz's her mobile number among the personal ones.
TEST(ContactCardFlows, TheDemoContactsCardsShowTheirNumbers)
{
    Ulm::Scenario scenario;
    scenario.demo = true;
    // The scenario is global and has to be set before the client is made. The inner block ends the
    // cards, the factory and the client before it is set back.
    Ulm::Simulator::setScenario(scenario);
    {
        Ulm::Client client(nullptr, nullptr);
        Ulm::Sessions::SessionManagerBase* session = client.openSession(Ulm::Sessions::SessionParts());
        const QSharedPointer<Ulm::Contacts::Contacts> contacts = session->contactsManager();
        Providers::Factory factory(session, contacts, nullptr, nullptr);
        // Collects the values of each role in each row, and copes with a null model. The bars make
        // a search match a whole value: "|Direct|" is not found in a longer text such as "Direct
        // Line".
        const auto texts = [](QAbstractItemModel* model) {
            QStringList found;
            for (int row = 0; model && row < model->rowCount(); ++row)
                for (int role : model->roleNames().keys())
                    found << model->index(row, 0).data(role).toString();
            // Every value between bars, whatever order the role hash gives them in this run.
            return QLatin1Char('|') + found.join(QLatin1Char('|')) + QLatin1Char('|');
        };
        ContactCardData ben(session, contacts, contacts->getContact(QStringLiteral("demo-ben")), session->config(), &factory,
                            session->searchController());
        // View mode loads the lists, so it comes before they are read. The check looks for the
        // label of the entry's type, not for the number itself.
        ben.setMode(1);
        EXPECT_TRUE(texts(ben.workFieldsModel()).contains(QStringLiteral("|Direct|"))) << texts(ben.workFieldsModel()).toStdString();
        ContactCardData ana(session, contacts, contacts->getContact(QStringLiteral("demo-ana")), session->config(), &factory,
                            session->searchController());
        ana.setMode(1);
        EXPECT_TRUE(texts(ana.personalFieldsModel()).contains(QStringLiteral("|Mobile Phone|")))
            << texts(ana.personalFieldsModel()).toStdString();
        EXPECT_TRUE(texts(ana.workFieldsModel()).contains(QStringLiteral("|Email Address|")));
    }
    // Back to the default, or later tests in the same run would start with the demo's contacts.
    Ulm::Simulator::setScenario(Ulm::Scenario());
}

} // namespace

namespace {

// A new contact the card saves is the stored contact from then on (the card shows it, its star is
// the list's, its numbers are callable); a temporary contact added (the dial pad's, a history
// row's) stays what it is, and the store keeps a contact of its number.
TEST(ContactCardFlows, ASavedNewContactIsTheStoredContactTheCardShows)
{
    FlowFixture f;
    f.search()->setContactSyncPossible(false);
    auto card = f.card(nullptr);
    ASSERT_TRUE(card->contact());
    EXPECT_TRUE(card->contact()->isTemporary());
    card->setMode(2);
    // Provides the empty work entry that the next line fills at index 0.
    card->addDefaultFields();
    card->updateKrwContactField(FieldData::WorkCommunicationGroup, FieldData::DirectPhoneField, 0, "2145550178");
    card->contact()->setDisplayName(QStringLiteral("Rhea Novak"));
    // Watches for the card switching to another object. None is expected, because the temporary
    // contact itself becomes the stored one, with an id and without its temporary mark.
    QSignalSpy swapped(card.get(), &ContactCardData::contactChanged);
    card->addContact();

    ASSERT_EQ(f.contacts()->storedContacts().size(), 1);
    const Ulm::Contacts::ContactPtr stored = f.contacts()->storedContacts().first();
    EXPECT_EQ(stored, card->contact()) << "the card shows the stored contact itself";
    EXPECT_EQ(swapped.count(), 0);
    EXPECT_FALSE(stored->isTemporary());
    EXPECT_FALSE(stored->getId().isEmpty());
    EXPECT_EQ(f.contacts()->getContactByPhoneNumberKorvel("2145550178", false), stored);
    ASSERT_EQ(stored->allTelephoneNumbers().size(), 1);
    EXPECT_EQ(stored->allTelephoneNumbers().first().toMap().value("phoneNumber").toString(), "2145550178");
    // Set through the store by id and read through the card; it shows there only because both hold
    // the same object.
    f.contacts()->addFavourite(stored->getId());
    EXPECT_TRUE(card->contact()->isFavourite());
    // Saved again, it is saved where it is.
    card->setMode(3);
    card->addContact();
    EXPECT_EQ(f.contacts()->storedContacts().size(), 1);

    // A temporary contact of a number is no stored contact; the store keeps one with its number.
    const Ulm::Contacts::ContactPtr typed = f.contacts()->createContact(-1);
    typed->setTemporary(true);
    typed->setPropertyValue(Ulm::Contacts::Properties::TemporaryNumber, QStringList{"2145550179"});
    f.contacts()->addContact(typed, true, false, true);
    EXPECT_TRUE(typed->isTemporary());
    EXPECT_FALSE(f.contacts()->isStoredContact(typed.data()));
    const Ulm::Contacts::ContactPtr kept = f.contacts()->getContactByPhoneNumberKorvel("2145550179", false);
    ASSERT_TRUE(kept);
    EXPECT_NE(kept, typed);
    // The kept contact has no name of its own, so its number serves as the display name.
    EXPECT_EQ(kept->getDisplayName(), "2145550179");
}

} // namespace
