// The people of a session and its chat as the session's window data serves them: the participant
// models and their rebinding, adding participants by contact or address, the contact-card modes,
// the participant menus and actions, choosing and sending files, and the current sharer.
#include "outside/ulm/Communications/CallActionsHandler.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Models/CommsSessionParticipantsSort.h"
#include "outside/ulm/Models/GroupedParticipants.h"
#include "outside/ulm/Models/Helper.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Actions/ParticipantMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/ParticipantSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Utils::CommsUIDefs;
using Utils::CommunicationSessionUiData;
using Participants = Ulm::Models::CommsSessionParticipants;

// The session data fixture with the contact store at hand and the session's calls by prefix.
struct Fixture : UiTest::SessionUiDataFixture {
    Fixture() : SessionUiDataFixture("tessel-participants") {}
    // The sort field is set through a static call, so it belongs to the process and not to this
    // fixture. A test that switches to LAST_NAME would leave that order to the tests run after it;
    // putting FIRST_NAME back here undoes this even when an ASSERT ends the test early.
    ~Fixture() { Ulm::Models::Helper::setPrimarySortField(Ulm::Models::Helper::FIRST_NAME); }
    CommunicationSessionUiData& make(uint state, Ulm::Controllers::ChatInterface* chat = nullptr)
    {
        return SessionUiDataFixture::make(state, nullptr, chat);
    }
    Ulm::Contacts::Contacts& contacts() { return *session->contactsManager(); }
    // Keeps the calls that begin with the prefix, in the order the core recorded them. The prefix
    // counts at the start alone, unlike QStringList::filter, which other tests here use and which
    // also finds the text in the middle of an entry.
    QStringList sessionCalls(const QString& prefix) const
    {
        QStringList kept;
        for (const QString& call : core->calls())
            if (call.startsWith(prefix))
                kept << call;
        return kept;
    }
};

QStringList namesIn(const QAbstractItemModel* model)
{
    QStringList names;
    for (int row = 0; model && row < model->rowCount(); ++row)
        names << model->index(row, 0).data(Qt::DisplayRole).toString();
    return names;
}

// The order in which the three participant-model signals arrive.
struct SignalOrder {
    explicit SignalOrder(CommunicationSessionUiData& data)
    {
        QObject::connect(&data, &CommunicationSessionUiData::groupedParticipantsChanged, &guard,
                         [this] { seen << "grouped"; });
        QObject::connect(&data, &CommunicationSessionUiData::participantsChanged, &guard,
                         [this] { seen << "participants"; });
        QObject::connect(&data, &CommunicationSessionUiData::participantsSortedNoGroupChanged, &guard,
                         [this] { seen << "sortedNoGroup"; });
    }
    // Context object of the three connections. When it is destroyed, Qt cuts them, so no lambda
    // can run with a dead this. The loop below relies on that, since it makes a new SignalOrder
    // per pass on the same, longer-lived data object.
    QObject guard;
    QStringList seen;
};

// Two chains start at the session's participants: grouped, then sorted, then the selection model
// that the "participants" property serves, and beside it a sorted list without groups. Rebinding
// has to reach the heads of both, which is why the test checks the source model of each and not
// just the signals.
TEST(SessionParticipants, ModelsFollowTheSessionsParticipantsAndTheSameModelAgainChangesNothing)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call);
    Participants* source = f.core->getParticipants();
    ASSERT_TRUE(source);
    EXPECT_EQ(data.participantsSource(), source);
    ASSERT_TRUE(data.groupedParticipants());
    EXPECT_EQ(data.groupedParticipants()->sourceModel(), source);
    EXPECT_EQ(data.sortedParticipants()->sourceModel(), data.groupedParticipants());
    EXPECT_EQ(data.participantsSelection()->sourceModel(), data.sortedParticipants());
    EXPECT_EQ(data.participantsSortedNoGroup()->sourceModel(), source);
    EXPECT_EQ(data.property("participants").value<QAbstractItemModel*>(), data.participantsSelection());

    struct Case {
        const char* what;
        bool fresh;    // a new participants model, or the one shown
        bool emits;
    };
    // The rows build on one another, as the data object outlives the loop. The second row installs
    // a new model, and the third offers that very model again; in another order the third would
    // test something else.
    const Case cases[] = {
            {"the same model", false, false},
            {"a new model", true, true},
            {"that model again", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Participants* next = c.fresh ? new Participants(f.core) : data.participantsSource();
        // Taken before the rebind, so that the later checks can tell a rebuilt object from a kept
        // one. After setParticipants the two old pointers serve for comparison alone and are not
        // dereferenced, because the objects behind them may be gone.
        Ulm::Models::GroupedParticipants* grouped = data.groupedParticipants();
        Utils::ParticipantSelectionHandler* handler = data.participantSelectionHandler();
        SignalOrder order(data);
        data.setParticipants(next);
        EXPECT_EQ(data.participantsSource(), next);
        if (c.emits) {
            EXPECT_EQ(order.seen, (QStringList{"grouped", "participants", "sortedNoGroup"}));
            EXPECT_NE(data.groupedParticipants(), grouped);
            EXPECT_EQ(data.groupedParticipants()->sourceModel(), next);
            EXPECT_EQ(data.participantsSortedNoGroup()->sourceModel(), next);
            EXPECT_NE(data.participantSelectionHandler(), handler);
            // A rebind makes a new selection handler, and the selection list has to take over that
            // handler's selection model. If it stayed with the old one, rows selected through the
            // new handler would not show as selected in the list.
            EXPECT_EQ(data.participantsSelection()->selectionModel(),
                      data.participantSelectionHandler()->selectionModel());
        } else {
            EXPECT_TRUE(order.seen.isEmpty());
            EXPECT_EQ(data.groupedParticipants(), grouped);
            EXPECT_EQ(data.participantSelectionHandler(), handler);
        }
    }

    // No model is no change either.
    SignalOrder order(data);
    // Null is ignored and not taken as a request to clear: no signal comes and the last model
    // stays bound, so views go on having a source.
    data.setParticipants(nullptr);
    EXPECT_TRUE(order.seen.isEmpty());
    EXPECT_NE(data.participantsSource(), nullptr);
}

TEST(SessionParticipants, RowsSortByTheUsersNameFieldOwnFirstAndOnlyParticipantsAreSelectable)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call);
    auto zoe = QSharedPointer<Ulm::Contacts::Contact>::create("7");
    zoe->setNames("Zoe", QString(), "Adams", "Zoe Adams");
    auto bob = QSharedPointer<Ulm::Contacts::Contact>::create("8");
    bob->setNames("Bob", QString(), "Young", "Bob Young");
    f.contacts().putContact(zoe);
    f.contacts().putContact(bob);
    Participants* source = f.core->getParticipants();
    // The insertion order is chosen to match none of the expected ones: Zoe comes before Bob, and
    // the user's own entry sits between them. A list that merely kept its source order would fail.
    // The second argument is the id by which rows are fetched further down.
    source->addParticipant(zoe.data(), 1);
    source->addParticipant(f.contacts().getOwnContact(), 2, true);
    source->addParticipant(bob.data(), 3);

    // Row 0 is the user, checked separately below, so mid(1) leaves the two others. Their names
    // sort in opposite ways by the two fields: "Bob" comes before "Zoe", but "Adams" before
    // "Young", which puts Zoe first after the switch.
    EXPECT_EQ(namesIn(data.participantsSelection()).mid(1), (QStringList{"Bob Young", "Zoe Adams"}));
    EXPECT_EQ(namesIn(data.participantsSortedNoGroup()).mid(1), (QStringList{"Bob Young", "Zoe Adams"}));
    auto* first = qobject_cast<Ulm::Data::CommsSessionParticipant*>(
            data.participantsSelection()->index(0, 0).data(Participants::ParticipantRole).value<QObject*>());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isOwnParticipant());

    Ulm::Models::Helper::setPrimarySortField(Ulm::Models::Helper::LAST_NAME);
    data.primarySortFieldChanged();
    EXPECT_EQ(namesIn(data.participantsSelection()).mid(1), (QStringList{"Zoe Adams", "Bob Young"}));
    EXPECT_EQ(namesIn(data.participantsSortedNoGroup()).mid(1), (QStringList{"Zoe Adams", "Bob Young"}));

    // A change of owner re-sorts both lists (the core tells only that it changed).
    Ulm::Data::CommsSessionParticipant* bobRow = source->getParticipantById(3);
    Ulm::Data::CommsSessionParticipant* ownRow = source->getParticipantById(2);
    bobRow->setOwnParticipant(true);
    ownRow->setOwnParticipant(false);
    source->announceOwnerChange();
    EXPECT_EQ(namesIn(data.participantsSelection()).first(), "Bob Young");
    EXPECT_EQ(namesIn(data.participantsSortedNoGroup()).first(), "Bob Young");
    bobRow->setOwnParticipant(false);
    ownRow->setOwnParticipant(true);
    source->announceOwnerChange();

    // The handler hands QML the participants of the selected rows; they are never dragged as text.
    Utils::ParticipantSelectionHandler* handler = data.participantSelectionHandler();
    // With the owner restored and LAST_NAME still in force the rows are own, Zoe, Bob, so row 1 is
    // Zoe. Without the restoring lines above Bob would lead, and this index could mean another
    // person.
    handler->select(1, 0);
    const QList<QObject*> selected = handler->selectionAsParticipantsList();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(qobject_cast<Ulm::Data::CommsSessionParticipant*>(selected.first())->getContact(), zoe.data());
    EXPECT_EQ(handler->selectionAsString(), QString());

    // The conference's action handler reaches the participant menus.
    Ulm::Communications::CallActionsHandler conference;
    source->setCallActionsHandler(&conference);
    EXPECT_EQ(data.participantActions()->callActionsHandler(), &conference);
}

TEST(SessionParticipants, AddingByAddressLooksTheContactUpAndNeverReusesTheOwnEntries)
{
    struct Case {
        const char* what;
        QString uri;
        int contactId;
        QString expected;    // the ids text the session is given; empty: nothing added
        bool temporary;      // a temporary contact was made for the address
    };
    // An address nobody holds adds nothing. A contact found for the address is named by its id,
    // unless it is the user, the session's contact or one without id, for which a temporary
    // contact is made. An id given by the caller is used directly: 12 goes to the session as it
    // is, though this test stores no contact under it.
    const Case cases[] = {
            {"an address no contact holds", "sip:nobody@example.com", -1, QString(), false},
            {"a stored contact's address", "bob@example.com", -1, "7", false},
            {"the session's own contact", "ann@example.com", -1, "<temporary>", true},
            {"the user's own entry", "me@example.com", -1, "<temporary>", true},
            {"a contact without id", "noid@example.com", -1, "<temporary>", true},
            {"an id given with the address", "5551234", 12, "12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.contacts().putContact("7", "Bob Young", "bob@example.com");
        // An id of "0" counts as no id. The contact is found by its address, yet cannot be named
        // to the session by that id, which leads to a temporary contact.
        f.contacts().putContact("0", "Nobody Known", "noid@example.com");
        auto me = QSharedPointer<Ulm::Contacts::Contact>::create("42");
        me->setNames("Me", QString(), "Myself", "Me Myself");
        me->setAddress("me@example.com");
        me->setOwnContact(true);
        f.contacts().putContact(me);
        CommunicationSessionUiData& data = f.make(Session::Call);
        const int temporariesBefore = f.contacts().temporaryContacts().size();
        UiTest::LogCapture log;
        data.addParticipant(c.uri, c.contactId);
        EXPECT_TRUE(log.contains(QtInfoMsg, "ConfCall addParticipant: selected: " + c.uri));
        const QList<Ulm::Contacts::ContactPtr> temporaries = f.contacts().temporaryContacts();
        EXPECT_EQ(temporaries.size() - temporariesBefore, c.temporary ? 1 : 0);
        QString expected = c.expected;
        // The id of a temporary contact is not known when the table is written, so "<temporary>"
        // is replaced by the id of the one just made. The isEmpty test keeps last() off an empty
        // list, which Qt does not allow; in that case the marker stays and the comparison below
        // fails as well.
        if (c.temporary && !temporaries.isEmpty()) {
            const Ulm::Contacts::ContactPtr made = temporaries.last();
            EXPECT_TRUE(made->isTemporary());
            EXPECT_EQ(made->getPropertyValue(27).toString(), c.uri);
            EXPECT_EQ(made->getPropertyValue(90).toStringList(), QStringList{c.uri});
            expected = made->getId();
        }
        if (expected.isEmpty())
            EXPECT_TRUE(f.sessionCalls("addParticipants").isEmpty());
        else
            EXPECT_EQ(f.sessionCalls("addParticipants"), QStringList{"addParticipants " + expected + " " + c.uri});
    }
}

TEST(SessionParticipants, AddingAContactGoesThroughTheSessionControllerAndNullIsAFailedCheck)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call);
    Ulm::Controllers::CommsSessionController* controller = f.session->commsSessionController();
    UiTest::LogCapture log;
    data.addParticipant(static_cast<Ulm::Contacts::IContact*>(nullptr));
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "sourceContact"));
    EXPECT_TRUE(controller->calls().filter("addParticipant").isEmpty());
    data.addParticipant(f.contact.data());
    EXPECT_EQ(controller->calls().filter("addParticipant"), QStringList{"addParticipant ann"});
}

TEST(SessionParticipants, ContactCardModesSwitchThePaneTheWindowAndTheNewContactForm)
{
    struct Case {
        const char* what;
        uint state;
        int mode;
        bool readOnlyStore;
        CommsUIDefs::InfoPaneView pane;
        int raised;
        QString title;    // null: the title stays
        bool defaultFields;
    };
    // The pane follows the card when the session has communication; with Session::None the window
    // is raised but the pane stays None. A group chat answers mode 1 with the room information and
    // raises nothing. The new-contact title and the default fields need mode 2 and a store that
    // can be written.
    const Case cases[] = {
            {"viewing in a call", Session::Call, 1, false, CommsUIDefs::VCard, 1, QString(), false},
            {"viewing without communication", Session::None, 1, false, CommsUIDefs::None, 1, QString(), false},
            {"a new contact", Session::None, 2, false, CommsUIDefs::None, 1, "New Contact", true},
            {"a new contact, store read-only", Session::None, 2, true, CommsUIDefs::None, 1, QString(), false},
            {"a group chat", Session::Chat | Session::GroupChat, 1, false, CommsUIDefs::RoomInfo, 0, QString(), false},
            {"none", Session::Call, 0, false, CommsUIDefs::None, 0, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.contacts().setReadOnly(c.readOnlyStore);
        CommunicationSessionUiData& data = f.make(c.state);
        const QString titleBefore = data.title();
        QSignalSpy raised(&data, &CommunicationSessionUiData::showAndActivateWindow);
        // Emitting the core's signal takes the path of a mode change that comes from the core,
        // whereas the part after the loop calls the setter. With a read-only store mode 2 arrives
        // as 2 and is kept as 4, so neither the title nor the default fields of a new contact
        // appear.
        emit f.core->contactCardModeChanged(c.mode);
        // A read-only store shows the card read-only (mode 4).
        EXPECT_EQ(data.contactCardMode(), c.readOnlyStore && c.mode != 0 ? 4 : c.mode);
        EXPECT_EQ(data.infoPaneView(), c.pane);
        EXPECT_EQ(raised.count(), c.raised);
        EXPECT_EQ(data.title(), c.title.isNull() ? titleBefore : c.title);
        EXPECT_EQ(data.contactCardData()->hasDefaultFields(), c.defaultFields);
    }

    // Leaving the card (mode 0) while it is shown returns the pane to the room information.
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call);
    data.setContactCardMode(1);
    ASSERT_EQ(data.infoPaneView(), CommsUIDefs::VCard);
    // Mode 0 has two outcomes. The last row of the table sends it with no card shown, and the pane
    // stays None; here the card is open, which the ASSERT above secures, and the pane goes to
    // RoomInfo.
    data.setContactCardMode(0);
    EXPECT_EQ(data.infoPaneView(), CommsUIDefs::RoomInfo);
}

TEST(SessionParticipants, ClosingTheCardClosesASessionThatIsOnlyTheCard)
{
    struct Case {
        const char* what;
        uint state;
        bool closes;
    };
    const Case cases[] = {
            {"a card without communication", Session::None, true},
            {"a card beside a call", Session::Call, false},
            {"a group chat's card", Session::Chat | Session::GroupChat, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        CommunicationSessionUiData& data = f.make(c.state);
        data.setContactCardMode(1);
        // The card reports its closing by signal, and the session data decides what that means.
        // Without communication the card was all the session had, so the core is asked to close; a
        // call or a group chat lives on.
        emit data.contactCardData()->close();
        EXPECT_EQ(f.core->calls().contains("close"), c.closes);
        if (c.state & Session::GroupChat)
            EXPECT_EQ(data.contactCardMode(), 0);
        else
            EXPECT_EQ(data.infoPaneView(), CommsUIDefs::None);
    }
}

TEST(SessionParticipants, AParticipantsProfileOpensInTheSessionsCard)
{
    Fixture f;
    // Profiles are offered in group sessions.
    CommunicationSessionUiData& data = f.make(Session::Call | Session::GroupChat);
    Ulm::Contacts::ContactPtr bob = f.contacts().putContact("7", "Bob Young", "bob@example.com");
    Ulm::Data::CommsSessionParticipant* participant = f.core->getParticipants()->addParticipant(bob.data(), 4);

    // From the participant's context menu.
    std::unique_ptr<QMenu> menu;
    QPoint at;
    QObject guard;
    // The receiver of openMenu takes the menu over, here into the unique_ptr. guard is declared
    // after menu and at, so it is destroyed before them, and the connection ends before the
    // variables the lambda writes to.
    QObject::connect(&data, &CommunicationSessionUiData::openMenu, &guard,
                     [&](QMenu* opened, QPoint pos, bool, Utils::Menu::MenuModel*) {
                         menu.reset(opened);
                         at = pos;
                     });
    QSignalSpy raised(&data, &CommunicationSessionUiData::showAndActivateWindow);
    data.showParticipantPopupMenu({participant}, QPoint(3, 4));
    ASSERT_TRUE(menu);
    EXPECT_EQ(at, QPoint(3, 4));
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions().first()->text(), "View Profile");
    EXPECT_EQ(menu->actions().last()->text(), "Edit Profile");
    // The directory knows Bob with a work number the stored contact lacks.
    Ulm::Controllers::Search::SearchController* directory = f.session->searchController();
    directory->setContactSyncPossible(true);
    directory->setSyncAnswer(Ulm::Controllers::Search::SearchController::OneMatch,
                             {{6, "Bob"}, {8, "Young"}, {27, "2145550100"}});
    menu->actions().first()->trigger();
    EXPECT_EQ(data.contactCardData()->contact(), bob);
    EXPECT_EQ(data.contactCardData()->mode(), 1);
    EXPECT_EQ(data.contactCardData()->actionsProvider()->actionSource(), bob.data());
    // The card matched Bob against the directory: its answer can be imported.
    EXPECT_TRUE(QTest::qWaitFor([&] { return data.contactCardData()->importFromDirectoryPossible(); }, 60000));
    EXPECT_EQ(data.infoPaneView(), CommsUIDefs::VCard);
    EXPECT_EQ(raised.count(), 1);

    // Asked by the core for a session without communication: the card changes, the pane stays.
    Fixture g;
    CommunicationSessionUiData& idle = g.make(Session::None);
    QSignalSpy idleRaised(&idle, &CommunicationSessionUiData::showAndActivateWindow);
    g.core->requestParticipantContactCard(bob, 1);
    EXPECT_EQ(idle.contactCardData()->contact(), bob);
    EXPECT_EQ(idle.infoPaneView(), CommsUIDefs::None);
    EXPECT_EQ(idleRaised.count(), 0);
}

TEST(SessionParticipants, PopupMenusOpenEvenWithoutParticipantsAndGoWithTheirParticipant)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call);
    QStringList order;
    QObject guard;
    QObject::connect(&data, &CommunicationSessionUiData::aboutToOpenMenu, &guard, [&] { order << "about"; });
    QObject::connect(&data, &CommunicationSessionUiData::aboutToOpenOwnParticipantPopupMenu, &guard,
                     [&] { order << "own"; });
    QList<QMenu*> opened;
    QObject::connect(&data, &CommunicationSessionUiData::openMenu, &guard, [&](QMenu* menu, QPoint, bool, Utils::Menu::MenuModel*) {
        order << "open";
        opened << menu;
    });

    data.showOwnParticipantPopupMenu();
    EXPECT_EQ(order, (QStringList{"about", "own", "open"}));

    // Objects that are no participants are skipped; the menu of no participant still opens.
    order.clear();
    QObject notAParticipant;
    data.showParticipantPopupMenu({&notAParticipant});
    EXPECT_EQ(order, (QStringList{"about", "open"}));
    ASSERT_EQ(opened.size(), 2);
    ASSERT_EQ(opened.at(1)->actions().size(), 1);
    EXPECT_EQ(opened.at(1)->actions().first()->text(), "Private Group Chat");

    // A participant's menu goes when the participant goes.
    Ulm::Data::CommsSessionParticipant* participant = f.core->getParticipants()->addParticipant(f.contact.data(), 9);
    data.showParticipantPopupMenu({participant});
    ASSERT_EQ(opened.size(), 3);
    QPointer<QMenu> menu = opened.at(2);
    f.core->getParticipants()->removeParticipant(9);
    // deleteLater takes effect when the event loop runs, and this test runs none. Sending the
    // DeferredDelete events by hand carries out the deletion now; without this line the menu could
    // still exist at the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.isNull());
    // The first two menus are still alive and were handed to this receiver, so the test frees
    // them. Entry 2 is left out: that menu is already deleted and its raw pointer is dead.
    delete opened.at(0);
    delete opened.at(1);

    // Without a window to open it, the menu is not made to linger.
    QObject::disconnect(&data, &CommunicationSessionUiData::openMenu, &guard, nullptr);
    QSignalSpy about(&data, &CommunicationSessionUiData::aboutToOpenMenu);
    data.showParticipantPopupMenu({f.core->getParticipants()->addParticipant(f.contact.data(), 10)});
    EXPECT_EQ(about.count(), 1);
}

// Focus moves through the window system; the offscreen platform reports it as events.
bool focusOn(QWindow* window)
{
    // requestActivate is a request and not a switch: the focus changes when the platform's event
    // is handled. Up to 20 rounds of event processing are granted, none if the window already has
    // the focus. The result tells whether it worked, and callers wrap it in ASSERT_TRUE, as the
    // later checks mean nothing without the focus.
    window->requestActivate();
    for (int i = 0; i < 20 && QGuiApplication::focusWindow() != window; ++i)
        QCoreApplication::processEvents();
    return QGuiApplication::focusWindow() == window;
}

TEST(SessionParticipants, TheHoverCardOpensOnlyOverTheFocusedSessionWindow)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call);
    Ulm::Data::CommsSessionParticipant* participant = f.core->getParticipants()->addParticipant(f.contact.data(), 5);
    const QVariant variant = QVariant::fromValue<QObject*>(participant);

    // Not bound to a window, or its window without the focus: no card.
    data.showParticipantMouseOver(variant);
    EXPECT_EQ(data.participantMouseOver(), nullptr);
    QML::Window sessionWindow;
    QML::Window other;
    data.connectWindowSpecificSignals(&sessionWindow, false);
    sessionWindow.show();
    other.show();
    ASSERT_TRUE(focusOn(&other));
    data.showParticipantMouseOver(variant);
    EXPECT_EQ(data.participantMouseOver(), nullptr);

    ASSERT_TRUE(focusOn(&sessionWindow));
    data.showParticipantMouseOver(QVariant());
    EXPECT_EQ(data.participantMouseOver(), nullptr);
    data.showParticipantMouseOver(variant);
    ASSERT_NE(data.participantMouseOver(), nullptr);
    EXPECT_TRUE(data.participantMouseOver()->isVisible());
    EXPECT_EQ(data.participantMouseOver()->contact(), f.contact.data());

    // A contact given as such is shown as itself.
    data.showParticipantMouseOver(QVariant::fromValue<QObject*>(f.contact.data()), true);
    EXPECT_EQ(data.participantMouseOver()->contact(), f.contact.data());

    // The pointer is moved 50 pixels past the bottom right corner of the card, so that the card is
    // told to hide while the pointer is off it. Otherwise the result could depend on where the
    // pointer happened to be.
    QCursor::setPos(data.participantMouseOver()->frameGeometry().bottomRight() + QPoint(50, 50));
    data.hideParticipantMouseOver();
    EXPECT_FALSE(data.participantMouseOver()->isVisible());
    // Both windows are locals declared after the fixture and so are destroyed before it. The data
    // object has to let go of sessionWindow while that window still exists.
    data.disconnectWindowSpecificSignals();
}

TEST(SessionParticipants, ParticipantActionsRunOnTheParticipantsContactOnly)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call);
    Ulm::Actions::Provider* provider = data.participantActionsProvider();
    ASSERT_TRUE(provider);
    Ulm::Data::CommsSessionParticipant* participant = f.core->getParticipants()->addParticipant(f.contact.data(), 5);

    data.triggerParticipantAction(QVariant::fromValue<QObject*>(participant), 8);
    EXPECT_EQ(provider->actionSource(), f.contact.data());
    ASSERT_EQ(provider->triggeredActions().size(), 1);
    EXPECT_EQ(int(provider->triggeredActions().first()), 8);

    // Three inputs that hold no participant: another QObject, an empty variant and a string. Each
    // is dropped without a trigger, so the count stays at the 1 left by the valid call above.
    QObject other;
    data.triggerParticipantAction(QVariant::fromValue<QObject*>(&other), 9);
    data.triggerParticipantAction(QVariant(), 9);
    data.triggerParticipantDefaultAction(QVariant(QStringLiteral("text")));
    EXPECT_EQ(provider->triggeredActions().size(), 1);
}

TEST(SessionParticipants, InvitingToAMeetingNamesTheChatsKnownParticipants)
{
    Fixture f;
    f.contacts().putContact("7", "Bob Young", "bob@example.com");
    auto* chat = new Ulm::Controllers::ChatInterface(1);
    // The addresses are looked up in the contact store, and the known ones are named by id in the
    // order of this list. The middle address has no contact and is left out without a gap, which
    // gives "ann,7".
    chat->setParticipantAddresses({"ann@example.com", "stranger@example.com", "bob@example.com"});
    CommunicationSessionUiData& data = f.make(Session::Chat | Session::GroupChat, chat);
    QSignalSpy invited(&data, &CommunicationSessionUiData::startAndInviteToVorra);
    data.inviteParticipantsToVorra();
    ASSERT_EQ(invited.count(), 1);
    EXPECT_EQ(invited.first().at(0).toString(), "ann,7");
}

TEST(SessionFiles, ActivatingAChatTwiceOpensOneDialogPerConfirmation)
{
    Fixture f;
    auto* chat = new Ulm::Controllers::ChatInterface(0);
    CommunicationSessionUiData& data = f.make(Session::Chat, chat);
    QSignalSpy dialogs(&data, &CommunicationSessionUiData::openFileSelectionDialog);

    // Asked for before the chat is activated (a moment after it opens), the answer still opens the
    // dialog: the user's Send File is not lost.
    data.sendFile();
    EXPECT_EQ(dialogs.count(), 1);
    // Activated twice, one confirmation still opens one dialog.
    data.activateChat();
    data.activateChat();
    data.sendFile();
    // Two sendFile calls make two checks, one each, whatever the number of activations. If the
    // second activateChat connected again, the second confirmation would open two dialogs, and the
    // count below would be 3 and not 2.
    EXPECT_EQ(chat->calls().filter("checkFileTransferSupport").size(), 2);
    EXPECT_EQ(dialogs.count(), 2);

    // A peer without a device that takes files opens no dialog; the chat shows why.
    data.reloadChatMessages();
    ASSERT_TRUE(data.chatMessageModel());
    // From here the peer answers that it takes no files. The dialog count stays at 2, and the
    // refusal becomes an info row at the end of the message list; that list has to exist
    // beforehand, which is why the messages are loaded first.
    chat->setFileTransferSupported(false);
    data.sendFile();
    EXPECT_EQ(dialogs.count(), 2);
    Models::Chat::MessageModel* rows = data.chatMessageModel();
    const int last = rows->rowCount() - 1;
    ASSERT_GE(last, 0);
    EXPECT_EQ(rows->index(last).data(Models::Chat::MessageModel::ItemTypeRole).toInt(),
              Models::Chat::MessageModel::TypeInfoMessage);
    EXPECT_EQ(rows->index(last).data(Qt::DisplayRole).toString(),
              "File transfer cancelled, contact unable to receive files.");
}

TEST(SessionFiles, AGroupChatOpensTheDialogAtOnceAndFollowsItsSubjectOnce)
{
    Fixture f;
    auto* chat = new Ulm::Controllers::ChatInterface(1);
    CommunicationSessionUiData& data = f.make(Session::Chat | Session::GroupChat, chat);
    QSignalSpy dialogs(&data, &CommunicationSessionUiData::openFileSelectionDialog);
    // In a group chat sendFile asks for the dialog directly: no support check is recorded and no
    // activation is needed, unlike the one-to-one chat above, where the peer's answer comes in
    // between.
    data.sendFile();
    EXPECT_EQ(dialogs.count(), 1);
    EXPECT_TRUE(chat->calls().filter("checkFileTransferSupport").isEmpty());

    data.activateChat();
    data.activateChat();
    UiTest::LogCapture log;
    chat->setSubject("Budget");
    // Counting the log lines reveals a doubled connection: had both activations connected to the
    // subject, one setSubject would log setRoomTitle twice. The capture starts after the
    // activations, so a title set by them is not counted.
    EXPECT_EQ(log.countStart(QtDebugMsg, "setRoomTitle"), 1);
    // A confirmation in a group chat is not this object's business.
    emit chat->fileTransferSupportConfirmed();
    EXPECT_EQ(dialogs.count(), 1);
}

TEST(SessionFiles, ChosenFilesAreSentWhenTheyExistAndTheUserIsToldOtherwise)
{
    Fixture f;
    const QString present = QDir(QString::fromStdString(f.dir.str())).filePath("report.pdf");
    {
        // The inner block ends the life of the QFile, which closes it and flushes its buffer. The
        // file is complete on disk before a path to it is used.
        QFile file(present);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4");
    }
    const QString gone = QDir(QString::fromStdString(f.dir.str())).filePath("gone.png");

    struct Case {
        const char* what;
        QList<QUrl> files;
        QStringList sent;
        int told;
    };
    // A URL is sent if it names a local file that exists; a missing file, a folder and an https
    // address are refused. The last row shows that one refusal does not stop the rest: the present
    // file is sent, and the user is told once about the missing one.
    const Case cases[] = {
            {"the dialog was cancelled", {}, {}, 0},
            {"an existing file", {QUrl::fromLocalFile(present)}, {"sendFile " + present}, 0},
            {"a file that is gone", {QUrl::fromLocalFile(gone)}, {}, 1},
            {"a folder", {QUrl::fromLocalFile(QString::fromStdString(f.dir.str()))}, {}, 1},
            {"a remote address", {QUrl("https://example.com/x.pdf")}, {}, 1},
            {"one gone, one there", {QUrl::fromLocalFile(gone), QUrl::fromLocalFile(present)}, {"sendFile " + present}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* chat = new Ulm::Controllers::ChatInterface(0);
        CommunicationSessionUiData& data = f.make(Session::Chat, chat);
        QSignalSpy told(&data, &CommunicationSessionUiData::messageNotSent);
        data.activateChat();
        data.sendFile();
        if (!c.files.isEmpty())
            data.transferFiles(c.files);
        EXPECT_EQ(chat->calls().filter("sendFile"), c.sent);
        EXPECT_EQ(told.count(), c.told);
    }
}

TEST(SessionFiles, WithoutChatNothingIsSentAndTheUserIsTold)
{
    Fixture f;
    CommunicationSessionUiData& data = f.make(Session::Call);
    QSignalSpy dialogs(&data, &CommunicationSessionUiData::openFileSelectionDialog);
    QSignalSpy told(&data, &CommunicationSessionUiData::messageNotSent);
    UiTest::LogCapture log;
    data.activateChat();
    // The call session has no chat, which is logged as a failed check. activateChat and sendFile
    // together tell the user once; transferFiles then tells the user itself, which takes the count
    // from 1 to 2.
    data.sendFile();
    EXPECT_EQ(dialogs.count(), 0);
    EXPECT_EQ(told.count(), 1);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "m_Session->getChatInterface() failed"));
    data.transferFiles({QUrl::fromLocalFile("/etc/hostname")});
    EXPECT_EQ(told.count(), 2);
}

TEST(SessionSharer, TheSharerIsNamedByItsContactOrItsAddress)
{
    struct Case {
        const char* what;
        QString sharer;
        QStringList named;
    };
    // The contact's name is used when there is one; an unknown address or a contact without a name
    // falls back to the address as given. When the share ends, currentSharerChanged is not emitted
    // at all, so the expected list is empty and not a list holding one empty text.
    const Case cases[] = {
            {"the share ended", QString(), {}},
            {"a known contact", "ann@example.com", {"Ann Lee"}},
            {"an unknown address", "carol@example.com", {"carol@example.com"}},
            {"a contact without name", "blank@example.com", {"blank@example.com"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.contacts().putContact("9", QString(), "blank@example.com");
        CommunicationSessionUiData& data = f.make(Session::Call | Session::Share);
        QSignalSpy named(&data, &CommunicationSessionUiData::currentSharerChanged);
        f.core->changeSharer(c.sharer);
        QStringList names;
        for (const QList<QVariant>& args : named)
            names << args.at(0).toString();
        EXPECT_EQ(names, c.named);
    }
}

TEST(SessionSimulator, ThePeerSendsFilesAndTakesTheFilesItIsSent)
{
    Ulm::Sessions::SessionManagerBase manager(nullptr);
    Session* chatSession = Ulm::Sessions::SessionScript::startChat(&manager, "Dana", true);
    ASSERT_TRUE(chatSession);
    Ulm::Controllers::ChatInterface* chat = chatSession->getChatInterface();
    ASSERT_TRUE(chat);
    // The session comes with its people: the user and the peer.
    const QList<Ulm::Data::CommsSessionParticipant*> people = chatSession->getParticipants()->participants();
    ASSERT_EQ(people.size(), 2);
    EXPECT_TRUE(people.at(0)->isOwnParticipant());
    EXPECT_EQ(people.at(1)->getContact(), chatSession->getContact().data());
    QSignalSpy received(chat, &Ulm::Controllers::ChatInterface::messageReceived);
    Ulm::Sessions::SessionScript::receiveFile(chatSession, "minutes.txt");
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(chat->getText(), "minutes.txt");
    EXPECT_TRUE(chat->isLastFileTransferNewer());

    UiTest::LogCapture log;
    // The peer answers inside sendFile: the log line is there without any event processing in
    // between. It names the file without its directory, "plan.pdf" for "/home/user/plan.pdf".
    chat->sendFile("/home/user/plan.pdf");
    EXPECT_TRUE(log.contains(QtInfoMsg, "core: Dana accepted the file plan.pdf"));
    Ulm::Sessions::SessionScript::end(&manager, chatSession);
}

} // namespace
