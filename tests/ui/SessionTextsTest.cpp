// The texts the session views show about a session: names, labels, titles, call states, the
// joined participant names, the number of a SIP URI, and the icons and sub-menus of call actions.
#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationSessionUiHelper.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"

#include <QAction>
#include <QMenu>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Ulm::Contacts::Contact;
using Utils::CommunicationSessionUiHelper;
using MenuActions = Utils::Actions::CommunicationsWindowMenuActions;

struct Fixture {
    Fixture()
        : manager(new Ulm::Sessions::SessionManagerBase(nullptr))
        , windows(new Utils::CommunicationsWindowManager(manager.get()))
        , enabler(new Ulm::Actions::CallServicesEnabler)
        , helper(nullptr, manager.get(), windows.get(), enabler.get())
    {
    }
    // A stored contact with first, last and display names.
    QSharedPointer<Contact> contact(const QString& id, const QString& first, const QString& last,
                                    const QString& display, const QString& number = QString())
    {
        auto c = QSharedPointer<Contact>::create(id);
        c->setNames(first, QString(), last, display);
        if (!number.isEmpty())
            c->setPropertyValue(28, number);
        manager->contactsManager()->putContact(c);
        return c;
    }
    // A session in a call state (not ready without sub-states).
    Session* session(const Ulm::Contacts::ContactPtr& c, uint state = Session::Call)
    {
        auto* s = new Session(c);
        // The sessions are children of owner and are deleted with the fixture. owner is the first
        // member, so it goes last, after helper, windows and manager.
        s->setParent(&owner);
        s->setInitialState(state);
        return s;
    }
    Ulm::MediaEngine::Call* call(Session* s, const QString& number)
    {
        auto* c = new Ulm::MediaEngine::Call(7);
        c->setPhoneNumber(number);
        // The call is attached before it is returned, and the helper reads it anew on each query.
        // Tests can therefore change the call afterwards and ask again.
        s->setCallObject(c);
        return c;
    }

    QObject owner;
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> manager;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Ulm::Actions::CallServicesEnabler> enabler;
    // The helper is given plain pointers to what the three unique_ptrs own, so the member order
    // matters: members are built in the order declared and destroyed in reverse. Standing last, it
    // is built after the objects it is given and is gone before them. Moved up, it would be handed
    // pointers from unique_ptrs that are not built yet.
    CommunicationSessionUiHelper helper;
};

TEST(SessionTexts, CallStateTexts)
{
    Fixture f;
    // Anything without a text of its own reads as Disconnected. That holds for -1 and 17 outside
    // the range as well as for 6, which lies in the middle of it, so a range check would not do in
    // place of the mapping.
    const struct {
        int state;
        const char* text;
    } cases[] = {
        {1, "Calling"},        {4, "Calling"},        {11, "Calling"},           {2, "Incoming Call"},
        {12, "Incoming Call"}, {3, "In a Call"},      {5, "In a Call"},          {7, "On Hold"},
        {8, "On Hold"},        {9, "On Hold"},        {10, "On Hold"},           {13, "Inactive sca call"},
        {14, "Ongoing Remote Call"}, {15, "Ongoing Call"}, {16, "Remote Call on Hold"}, {0, "Disconnected"},
        {6, "Disconnected"},   {17, "Disconnected"},  {-1, "Disconnected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(f.helper.getCallStateText(c.state), QString::fromLatin1(c.text)) << "state " << c.state;
}

TEST(SessionTexts, JoinParticipantNames)
{
    // The names are sorted first and then cut to three, so the alphabet and not the input order
    // decides who is shown. The rest is a count: five names give "+ 2 more", and exactly three get
    // no suffix. In the last row "anna" sorts behind the capitals and becomes the one that is
    // counted.
    const struct {
        QStringList names;
        const char* joined;
    } cases[] = {
        {{}, ""},
        {{"Zoe"}, "Zoe"},
        {{"Carl", "Ann", "Bob"}, "Ann, Bob, Carl"},
        {{"Dan", "Carl", "Ann", "Bob"}, "Ann, Bob, Carl, + 1 more"},
        {{"Eve", "Dan", "Carl", "Ann", "Bob"}, "Ann, Bob, Carl, + 2 more"},
        // Sorting is case-sensitive: capitals first.
        {{"anna", "Bob", "Carl", "Dan"}, "Bob, Carl, Dan, + 1 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommunicationSessionUiHelper::joinParticipantNames(c.names), QString::fromLatin1(c.joined))
            << c.names.join('|').toStdString();
}

TEST(SessionTexts, UriToPhoneNumber)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"sip:+12125551234@host", "2125551234"},
        {"SIP:+12125551234@host.example;user=phone", "2125551234"},
        {"sip:2125551234@host", "2125551234"},
        {"sip:alice@example.com", "alice"},
        {"+12125551234", "+12125551234"},        // no "sip:": unchanged
        {"tel:+12125551234", "tel:+12125551234"}, // likewise
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommunicationSessionUiHelper::uriToPhoneNumber(QString::fromLatin1(c.in)), QString::fromLatin1(c.out))
            << c.in;
}

TEST(SessionTexts, DisplayNamesOfTheSessionContact)
{
    Fixture f;
    // Set before a session is asked for its name, because the comparison needs it. Case is
    // ignored: "VoiceMail Box" matches "voicemail box" as a display name and also "Voicemail" plus
    // "Box" as first and last name.
    f.manager->config()->setValue(157, QStringLiteral("VoiceMail Box"));
    // First and last name win over the display name, which is used when both are empty. The second
    // form shortens the last name to its initial if there is a first name: "John S.", but plain
    // "Smith". It does not replace the mailbox name, hence "Voicemail B.".
    const struct {
        const char* first;
        const char* last;
        const char* display;
        const char* commName;
        const char* korvelName;
    } cases[] = {
        {"John", "Smith", "J. Smith (work)", "John Smith", "John S."},
        {"", "Smith", "Smithy", "Smith", "Smith"},
        {"John", "", "Johnny", "John", "John"},
        {"", "", "Front desk", "Front desk", "Front desk"},
        // The voicemail box's name, in another case: "Voicemail" in one, the name in the other.
        {"", "", "voicemail box", "Voicemail", "voicemail box"},
        {"Voicemail", "Box", "", "Voicemail", "Voicemail B."},
    };
    int id = 1;
    for (const auto& c : cases) {
        auto contact = f.contact(QString::number(id++), c.first, c.last, c.display);
        Session* s = f.session(contact);
        EXPECT_EQ(f.helper.getCommDisplayName(s), QString::fromLatin1(c.commName)) << c.display;
        EXPECT_EQ(f.helper.getCommKorvelDisplayName(s), QString::fromLatin1(c.korvelName)) << c.display;
    }
}

TEST(SessionTexts, ConferenceWithoutContactAndSessionsThatAreNotReady)
{
    Fixture f;
    Session* conference = f.session(Ulm::Contacts::ContactPtr());
    f.call(conference, "5550100")->setCallType(3);
    // Participants without a contact still count, and so does the user's own entry: three entries
    // give "(3)". The conference name does not depend on knowing anyone.
    conference->getParticipants()->addParticipant(nullptr, 1, true);
    conference->getParticipants()->addParticipant(nullptr, 2);
    conference->getParticipants()->addParticipant(nullptr, 3);
    EXPECT_EQ(f.helper.getCommDisplayName(conference), "Conference call (3)");
    EXPECT_EQ(f.helper.getCommKorvelDisplayName(conference), "Conference call");
    EXPECT_EQ(f.helper.getKrwCommDisplayName(conference), "Conference call (3)");

    Session* plain = f.session(Ulm::Contacts::ContactPtr());
    f.call(plain, "5550100");
    EXPECT_EQ(f.helper.getCommDisplayName(plain), "");
    EXPECT_EQ(f.helper.getCommCallingNumber(plain), "5550100");

    // No sub-states, or no session at all: every text is empty.
    auto ann = f.contact("a", "Ann", "Lee", "Ann Lee");
    Session* idle = f.session(ann, Session::None);
    f.call(idle, "5550101");
    QObject notASession;
    // The casts give the three elements one type, which the braced list needs. The idle session
    // has a contact and a call, so its empty texts come from the missing sub-states alone; the
    // other two show that an object of another class and null are accepted as arguments.
    for (QObject* s : {static_cast<QObject*>(idle), &notASession, static_cast<QObject*>(nullptr)}) {
        EXPECT_EQ(f.helper.getCommDisplayName(s), "");
        EXPECT_EQ(f.helper.getCommCallingNumber(s), "");
        EXPECT_EQ(f.helper.getCommContactLabel(s), "");
        EXPECT_EQ(f.helper.getKrwCommDisplayName(s), "");
        EXPECT_EQ(f.helper.getCommAvatarSource(s), "");
        EXPECT_EQ(f.helper.getCommSessionContact(s), nullptr);
        EXPECT_TRUE(f.helper.getCommCallingNumbers(s).isEmpty());
    }
}

TEST(SessionTexts, MatchedDisplayNameOfAnIncomingNumber)
{
    Fixture f;
    auto ann = f.contact("a", "Ann", "Lee", "Ann Lee", "2145557878");
    Session* s = f.session(ann);
    // The call's number has a leading +1 that the stored one lacks, and numbers added below are
    // written with dots and brackets. They match because notation and country prefix are left
    // aside in the comparison.
    f.call(s, "+12145557878");
    EXPECT_EQ(f.helper.getKrwCommDisplayName(s), "Ann Lee");
    EXPECT_EQ(f.helper.getKrwCommContactsCount(s), 1);

    f.contact("b", "Bob", "Ray", "Bob Ray", "214.555.7878");
    EXPECT_EQ(f.helper.getKrwCommDisplayName(s), "Ann Lee or Bob Ray");
    f.contact("c", "Cy", "Ng", "Cy Ng", "(214) 555-7878");
    f.contact("d", "Di", "Oh", "Di Oh", "2145557878");
    // Two names are spelled out and the rest becomes "...", while the count below still gives the
    // full 4.
    EXPECT_EQ(f.helper.getKrwCommDisplayName(s), "Ann Lee or Bob Ray or ...");
    EXPECT_EQ(f.helper.getKrwCommContactsCount(s), 4);

    // An incoming short number is replaced by the user part of the first identity URI.
    auto eve = f.contact("e", "Eve", "Park", "Eve Park", "9725550000");
    Session* in = f.session(eve);
    Ulm::MediaEngine::Call* c = f.call(in, "1234");
    c->setIncoming(true);
    // No contact stored here has the number "1234". The user part of this URI, 9725550000, belongs
    // to two contacts, and the expected text with both names shows that the lookup used it.
    c->setIdentityUris({"sip:9725550000@example.com;user=phone"});
    f.contact("g", "Gus", "Hill", "Gus Hill", "9725550000");
    EXPECT_EQ(f.helper.getKrwCommDisplayName(in), "Eve Park or Gus Hill");
}

TEST(SessionTexts, ContactLabelAndDiversion)
{
    Fixture f;
    auto ann = f.contact("a", "Ann", "Lee", "Ann Lee", "2145557878");
    // The label is stored for this very number and shown with a capital first letter, "mobile" as
    // "Mobile". Once a diversion is set below, the same call shows the "Via:" text in its place.
    ann->setNumberLabel("2145557878", "mobile");
    Session* s = f.session(ann);
    Ulm::MediaEngine::Call* call = f.call(s, "2145557878");
    EXPECT_EQ(f.helper.getCommContactLabel(s), "Mobile");

    const struct {
        const char* display;
        const char* requestUri;
        const char* label;
    } cases[] = {
        // A directory contact of the diverting number names it.
        {"Front", "sip:+19725550001@host", "Via: Kim Ode"},
        // None: the URI's display name, else the formatted number.
        {"Front desk", "sip:+19725550999@host", "Via: Front desk"},
        {"", "sip:+19725550999@host", "Via: 972.555.0999"},
    };
    f.contact("k", "Kim", "Ode", "Kim Ode", "9725550001");
    for (const auto& c : cases) {
        call->setDiversionUri(SIP::SipUri(c.display, c.requestUri));
        EXPECT_EQ(f.helper.getCommContactLabel(s), QString::fromLatin1(c.label)) << c.requestUri;
    }
    // A directory contact whose name is itself a number gives way to the URI's display name.
    f.contact("n", "", "", "9725550002", "9725550002");
    call->setDiversionUri(SIP::SipUri("Reception", "sip:9725550002@host"));
    EXPECT_EQ(f.helper.getCommContactLabel(s), "Via: Reception");

    // A session without a call has no label.
    Session* chat = f.session(ann, Session::Chat);
    EXPECT_EQ(f.helper.getCommContactLabel(chat), "");
}

TEST(SessionTexts, Titles)
{
    Fixture f;
    f.enabler->setCodes("*88", "*11");
    auto ann = f.contact("a", "Ann", "Lee", "Ann Lee");
    ann->setFormattedName("Ms. Ann Lee");

    Session* one = f.session(ann);
    EXPECT_EQ(f.helper.getFormCommunicationTitle(one), "Ms. Ann Lee");
    one->setHasAssociatedFirstCall(true);
    EXPECT_EQ(f.helper.getFormCommunicationTitle(one), "Transfer Call: Ms. Ann Lee");

    // The contact's display name is compared with the codes given to the enabler: "*88" leads to
    // the title for a parked call, "*11" to the one for pulling a call. The codes have to be set
    // before the titles are asked for.
    auto park = f.contact("p", "", "", "*88");
    auto pull = f.contact("q", "", "", "*11");
    EXPECT_EQ(f.helper.getFormCommunicationTitle(f.session(park)), "Retrieve Parked Call");
    EXPECT_EQ(f.helper.getFormCommunicationTitle(f.session(pull)), "Pull Call");

    // An incoming executive call is titled by its remote party.
    Session* exec = f.session(ann);
    Ulm::MediaEngine::Call* call = f.call(exec, "100");
    call->setExecutiveCall(true);
    call->setIncoming(true);
    call->setRemoteParty("Boss", "boss");
    EXPECT_EQ(f.helper.getFormCommunicationTitle(exec), "Boss");

    // Group chats by chat type.
    auto bob = f.contact("b", "Bob", "Ray", "Bob Ray");
    auto cy = f.contact("c", "Cy", "Ng", "Cy Ng");
    // Type 2 names the session's contact, types 3 and 4 the participants, and type 5 the subject,
    // or "Group" without one. An empty participant list drops the brackets as well. "(Owner)" is
    // appended last, after the names if there are some.
    const struct {
        int chatType;
        bool withParticipants;
        bool owner;
        const char* subject;
        const char* title;
    } cases[] = {
        {2, true, false, "", "Broadcast (Ann Lee)"},
        {3, true, false, "", "Broadcast (Bob Ray, Cy Ng)"},
        {3, false, false, "", "Broadcast"},
        {4, true, true, "", "Chat (Bob Ray, Cy Ng) (Owner)"},
        {4, false, false, "", "Chat"},
        {5, true, false, "Planning", "Planning"},
        {5, true, true, "", "Group (Owner)"},
    };
    for (const auto& c : cases) {
        Session* g = f.session(ann, Session::GroupChat);
        auto* chat = new Ulm::Controllers::ChatInterface(c.chatType);
        chat->setOwner(c.owner);
        chat->setSubject(c.subject);
        g->setChatObject(chat);
        if (c.withParticipants) {
            // Cy is added before Bob, yet the titles read "Bob Ray, Cy Ng": the names are sorted,
            // and the user's own entry is left out.
            g->getParticipants()->addParticipant(f.manager->contactsManager()->getOwnContact(), 1, true);
            g->getParticipants()->addParticipant(cy.data(), 2);
            g->getParticipants()->addParticipant(bob.data(), 3);
        }
        EXPECT_EQ(f.helper.getFormCommunicationTitle(g), QString::fromLatin1(c.title)) << c.title;
    }
    Session* groupWithoutChat = f.session(ann, Session::GroupChat);
    EXPECT_EQ(f.helper.getFormCommunicationTitle(groupWithoutChat), "Group");

    // A one-to-one broadcast is titled like a group one.
    Session* broadcast = f.session(ann, Session::Chat);
    auto* chat = new Ulm::Controllers::ChatInterface(2);
    chat->setBroadcast(true);
    broadcast->setChatObject(chat);
    EXPECT_EQ(f.helper.getFormCommunicationTitle(broadcast), "Broadcast (Ann Lee)");

    EXPECT_EQ(f.helper.getFormCommunicationTitle(nullptr), "");
}

TEST(SessionTexts, LookupsByChatAddressAndUid)
{
    Fixture f;
    auto ann = f.contact("11", "Ann", "Lee", "Ann Lee");
    ann->setAddress("ann@chat.example");
    ann->setPropertyValue(38, "uid-ann");
    ann->setName("ann.lee");
    auto bob = f.contact("12", "Bob", "", "");
    bob->setAddress("bob@chat.example");
    auto cy = f.contact("13", "Cy", "Ng", "Cy Ng");
    cy->setAddress("cy@chat.example");
    auto dee = f.contact("14", "Dee", "", "Dee");
    dee->setAddress("dee@chat.example");
    auto eve = f.contact("15", "Eve", "", "Eve");
    eve->setAddress("eve@chat.example");

    EXPECT_EQ(f.helper.getDisplayNameFromJid("ann@chat.example"), "Ann Lee");
    EXPECT_EQ(f.helper.getDisplayNameFromJid("nobody@chat.example"), "");
    EXPECT_EQ(f.helper.getContactNameFromUid("uid-ann"), "ann.lee");
    EXPECT_EQ(f.helper.getContactNameFromUid("uid-none"), "");
    EXPECT_EQ(f.helper.getAvatarIdFromJid("nobody@chat.example"), "");

    // Of the six addresses one has no contact and is skipped before the count, so five names
    // remain: three shown and "+ 2 more", not 3. Bob has neither last nor display name and appears
    // by his first name.
    EXPECT_EQ(f.helper.formParticipantList({"cy@chat.example", "bob@chat.example", "ann@chat.example",
                                            "nobody@chat.example", "eve@chat.example", "dee@chat.example"}),
              "Ann Lee, Bob, Cy Ng, + 2 more");
    EXPECT_EQ(f.helper.formParticipantList({}), "");
}

TEST(SessionTexts, AvatarSourceAndContactObject)
{
    Fixture f;
    auto ann = f.contact("a", "Ann", "Lee", "Ann Lee");
    Session* s = f.session(ann);
    EXPECT_EQ(f.helper.getCommAvatarSource(s), "");
    // The helper treats the stored text as base64 already and builds the source by putting the
    // data URI prefix before it. Without a stored text the source is empty, and no bare prefix is
    // returned.
    ann->setAvatarText("iVBORw0KGgo=");
    EXPECT_EQ(f.helper.getCommAvatarSource(s), "data:image/png;base64,iVBORw0KGgo=");
    EXPECT_EQ(f.helper.getCommSessionContact(s), ann.data());
}

TEST(SessionTexts, ConferenceNumbersAndVideoRenderers)
{
    Fixture f;
    Session* s = f.session(Ulm::Contacts::ContactPtr());
    Ulm::MediaEngine::Call* call = f.call(s, "5550100");
    call->setParticipantNumbers({"5550101", "5550102"});
    EXPECT_TRUE(f.helper.getCommCallingNumbers(s).isEmpty());
    // The numbers are present from the start but count only once the call is marked as a
    // conference; until then the list is empty.
    call->setConferenceCall(true);
    EXPECT_EQ(f.helper.getCommCallingNumbers(s), QStringList({"5550101", "5550102"}));

    // A plain item carries no renderer: the call gets an empty value.
    QQuickItem item;
    // Both calls reach the call object, one with an item and one with null, so the count is 2 and
    // the local renderer ends up null. A session in place of the call is turned down and leaves
    // the count alone.
    f.helper.setVideoRenderer(true, &item, call);
    f.helper.setVideoRenderer(false, nullptr, call, true);
    EXPECT_EQ(call->rendererChanges(), 2);
    EXPECT_EQ(call->localRenderer(), nullptr);
    // Not a call: nothing happens.
    f.helper.setVideoRenderer(true, &item, s);
    EXPECT_EQ(call->rendererChanges(), 2);

    EXPECT_FALSE(f.helper.isSessionInWin(s));
    EXPECT_EQ(f.helper.getSessionUiData(s), nullptr);
}

TEST(SessionTexts, CallMenuActionsIconsAndSubMenus)
{
    Fixture f;
    auto ann = f.contact("a", "Ann", "Lee", "Ann Lee");
    auto tom = f.contact("t", "Tom", "Lee", "Tom & Anna");
    Session* s = f.session(ann);
    Ulm::MediaEngine::Call* call = f.call(s, "100");
    call->setState(3);
    Ulm::Configuration::Config config;
    config.setValue(113, true);
    s->setConfig(&config);
    s->setCanTransferBySelf(true);
    Session* other = f.session(tom);
    f.call(other, "200");
    // The transfer menu offers what this list holds, so Tom's session gives it one entry. No such
    // list is set for conferencing, which is why that menu comes out empty further down.
    s->setTransferTargets({other});
    f.manager->commsSessionController()->addSession(s);
    f.manager->commsSessionController()->addSession(other);
    Utils::CommunicationSessionUiData uiData(s, nullptr, f.manager.get(), nullptr);
    MenuActions* actions = uiData.menuActions();
    ASSERT_NE(actions, nullptr);
    actions->activateCall();

    // Recording entries are never created, so they have no action and no icon.
    EXPECT_EQ(f.helper.getCallMenuAction(actions, MenuActions::ActionCallRecordStart), nullptr);
    EXPECT_EQ(f.helper.getCallMenuAction(actions, MenuActions::ActionCallRecordSubmenu), nullptr);
    QAction* transfer = actions->getAction(MenuActions::ActionTransferCall);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(f.helper.getCallMenuAction(actions, MenuActions::ActionTransferCall), transfer);
    EXPECT_EQ(f.helper.getCallMenuAction(nullptr, MenuActions::ActionCallRecordStart), nullptr);
    EXPECT_EQ(f.helper.getCallActionIcon(actions, s, transfer), "");

    // Transfer: one entry per session the call can go to (its name as text, "&" kept), then "New".
    const QList<QObject*> entries = f.helper.getCallSubMenu(actions, s, MenuActions::ActionTransferCall);
    ASSERT_EQ(entries.size(), 2);
    ASSERT_NE(qobject_cast<QAction*>(entries.at(0)), nullptr);
    // A single "&" in the text of a QAction marks the next character as the shortcut. Doubled, it
    // is shown as one "&", so the user reads "Tom & Anna".
    EXPECT_EQ(qobject_cast<QAction*>(entries.at(0))->text(), "Tom && Anna");
    EXPECT_EQ(entries.at(1), actions->getAction(MenuActions::ActionTransferCallNew));
    // No other session to conference with: no entries, so no "New" either.
    EXPECT_TRUE(f.helper.getCallSubMenu(actions, s, MenuActions::ActionAddParticipants).isEmpty());
    EXPECT_TRUE(f.helper.getCallSubMenu(actions, s, MenuActions::ActionCallRecordSubmenu).isEmpty());
    // A number that names no sub-menu gives an empty list, so callers can loop over the result
    // without a check.
    EXPECT_TRUE(f.helper.getCallSubMenu(actions, s, 99).isEmpty());
}

} // namespace
