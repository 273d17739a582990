// The session's action-provider factory and its helpers, on a stand-in session: the actions the
// program carries out, the confirmations, the group error box, groups and contacts, and the
// configuration QML reads.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ConfigXML.h"
#include "ui/pc/Providers/MediaAudioHelper.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Providers/ToggleAudioDeviceMenuHelper.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Widgets/InputWidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Ulm::Actions::Action;
using Ulm::Actions::ActionData;
using Ulm::Contacts::Contact;

// Records the URLs the desktop was asked to open, per scheme.
class UrlSink : public QObject {
    Q_OBJECT
public:
    // Holds the URLs in the order of arrival; the test empties the list before each case.
    QStringList opened;
public slots:
    // Has to be a slot, because QDesktopServices calls its handler by the name given at
    // registration, with the URL as argument.
    void open(const QUrl& url) { opened << url.toString(); }
};

// A session with its factory, as the application makes them when the session opens.
struct SessionFixture {
    // The members are built in the order of their declaration: the session first, then the window
    // manager, which gets a raw pointer to it. The factory follows in the body because it needs
    // both.
    explicit SessionFixture(const Ulm::Sessions::SessionParts& parts = Ulm::Sessions::SessionParts())
        : session(new Ulm::Sessions::SessionManagerBase(nullptr, parts))
        , windows(new Utils::CommunicationsWindowManager(session.get()))
    {
        // Switched on before the factory and the provider exist, so code that reads the
        // configuration while they are built already sees it.
        session->config()->setValue(125, true);
        factory.reset(new Providers::Factory(session.get(), session->contactsManager(), windows.get(),
                                             session->ftController()));
        provider = factory->createActionsProvider(factory.get(), false, session->config());
    }
    // Tears down in reverse order: the factory was given pointers to the window manager and the
    // session, and the window manager one to the session, which goes last with the members.
    ~SessionFixture()
    {
        factory.reset();
        windows.reset();
    }
    Ulm::Contacts::Contacts& contacts() { return *session->contactsManager(); }
    QSharedPointer<Contact> contact(const QString& id, const QString& name, const QString& address)
    {
        // The store hands out a more general pointer type; the static cast does no check and
        // relies on the store creating objects of type Contact.
        return contacts().putContact(id, name, address).staticCast<Contact>();
    }
    // Mind the order: here the property comes before its type, while ActionData takes the type
    // first. A call that needs only a type therefore passes an empty QVariant() before it.
    void trigger(int id, Ulm::Actions::Source& source, const QVariant& property = QVariant(), int propertyType = 0)
    {
        provider->userTriggered(ActionData(id, propertyType, property), source);
    }

    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    // Not owned by the fixture: it is made by the factory, nothing here deletes it, and it must
    // not be used once a test has reset the factory.
    Ulm::Actions::Provider* provider = nullptr;
};

// Joins the captured lines by message type, debug first and critical last, not by time. That
// serves searches for a text but says nothing about the order of messages.
QString allText(const UiTest::LogCapture& log)
{
    QStringList all;
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        all << log.lines(type);
    return all.join('\n');
}

// Finds a button by its exact label, for boxes that don't use the standard captions. Returns null
// when no button matches, which the caller has to check before clicking.
QPushButton* buttonWithText(Dialogs::MessageWindow* box, const QString& text)
{
    for (QAbstractButton* button : box->ui_message_window_dialog.buttonBox->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

TEST(ProviderFactory, OpenUrlActionOpensOnlyWebAndMailAddressesOnTheNextTurn)
{
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/directory?id=7", true},
        {"http://example.org/", true},
        {"HTTPS://example.org/upper", true},
        {"mailto:anna@example.org", true},
        {"file:///etc/passwd", false},
        {"smb://server/share/setup.exe", false},
        {"javascript:alert(1)", false},
        {"example.org/no-scheme", false},
        {"http:///no-host", false},
        {"", false},
    };
    UrlSink sink;
    // The refused schemes get a handler too, so that a URL let through by mistake lands in the
    // sink, where the count shows it, and doesn't start a program on the desktop.
    for (const char* scheme : {"http", "https", "mailto", "file", "smb", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &sink, "open");
    SessionFixture fixture;
    auto contact = fixture.contact("1", "Anna Berg", "anna@example.org");
    for (const Case& c : cases) {
        sink.opened.clear();
        UiTest::LogCapture log;
        fixture.trigger(Action::OpenUrl, *contact, QString::fromLatin1(c.url));
        // The trigger may only schedule the opening. The sink must still be empty here, and the
        // URL arrives while the next line handles pending events.
        EXPECT_TRUE(sink.opened.isEmpty()) << c.url << ": opened before the next turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(sink.opened.size(), c.opened ? 1 : 0) << c.url;
        // A refusal also has to leave a log line; the check of the first character exempts a URL
        // that has no characters at all.
        if (!c.opened && *c.url) {
            EXPECT_TRUE(allText(log).contains("Refusing to open a URL of scheme")) << c.url << allText(log).toStdString();
        }
    }
    // The handlers are registered for the whole process and point at the local sink, so they must
    // go before it is destroyed, or later tests would call into a dead object.
    for (const char* scheme : {"http", "https", "mailto", "file", "smb", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST(ProviderFactory, CopyPhoneNumberPutsTheValueOnTheClipboardAndSkipsAnEmptyOne)
{
    SessionFixture fixture;
    auto contact = fixture.contact("1", "Anna Berg", "anna@example.org");
    contact->setPropertyValue(Contact::MobilePhone, QStringLiteral("+1 214 555 0101"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text as a marker: if it is still there after the next trigger, nothing was written,
    // not even an empty value.
    clipboard->setText(QStringLiteral("before"));

    // WorkPhone was not set on this contact, only MobilePhone, so the action finds no value for
    // the requested type.
    fixture.trigger(Action::CopyPhoneNumber, *contact, QVariant(), Contact::WorkPhone);
    EXPECT_EQ(clipboard->text(), QStringLiteral("before")) << "an empty value leaves the clipboard";

    fixture.trigger(Action::CopyPhoneNumber, *contact, QVariant(), Contact::MobilePhone);
    EXPECT_EQ(clipboard->text(), QStringLiteral("+1 214 555 0101"));
    // A selection beside the clipboard exists on some platforms only, so it is checked just where
    // the platform offers it. The next test covers X11 for certain.
    if (clipboard->supportsSelection()) {
        EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("+1 214 555 0101"));
    }

    // Two contacts are no single contact: nothing is copied.
    auto other = fixture.contact("2", "Bo Chen", "bo@example.org");
    other->setPropertyValue(Contact::MobilePhone, QStringLiteral("999"));
    // The composite takes raw pointers, so both contacts must outlive it. Each has a mobile
    // number, so the unchanged clipboard is due to there being two sources, not to a missing
    // value.
    Ulm::Actions::ContactSourceComposite both;
    both.addSource(contact.data());
    both.addSource(other.data());
    fixture.trigger(Action::CopyPhoneNumber, both, QVariant(), Contact::MobilePhone);
    EXPECT_EQ(clipboard->text(), QStringLiteral("+1 214 555 0101"));
}

// Under an X server the number goes to both the clipboard and the selection. The test runs itself
// again under Xvfb on the xcb platform and checks there.
TEST(ProviderFactory, CopyPhoneNumberReachesTheX11ClipboardAndSelection)
{
    // The variable tells the inner run from the outer one. Without this branch and its return,
    // each run would start another one under Xvfb without end.
    if (qEnvironmentVariableIsSet("TESSEL_UNDER_XVFB")) {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        SessionFixture fixture;
        auto contact = fixture.contact("1", "Anna Berg", "anna@example.org");
        contact->setPropertyValue(Contact::WorkPhone, QStringLiteral("214 555 0199"));
        fixture.trigger(Action::CopyPhoneNumber, *contact, QVariant(), Contact::WorkPhone);
        QClipboard* clipboard = QGuiApplication::clipboard();
        // An assertion first, because without selection support the two reads below would not be
        // about two separate places.
        ASSERT_TRUE(clipboard->supportsSelection());
        EXPECT_EQ(clipboard->text(QClipboard::Clipboard), QStringLiteral("214 555 0199"));
        EXPECT_EQ(clipboard->text(QClipboard::Selection), QStringLiteral("214 555 0199"));
        return;
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TESSEL_UNDER_XVFB", "1");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("QT_QUICK_BACKEND");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // With -a xvfb-run picks a free display number, so runs side by side don't collide. The filter
    // limits the child to this very test and has to follow any renaming of it.
    child.start("xvfb-run", {"-a", QCoreApplication::applicationFilePath(),
                             "--gtest_filter=ProviderFactory.CopyPhoneNumberReachesTheX11ClipboardAndSelection"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // GoogleTest also exits with 0 when the filter matches nothing, so the line reporting one
    // passed test is what proves that the inner run checked something.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(ProviderFactory, FavouritesAutoSubscribeOnlyWhereTheyShould)
{
    struct Case {
        const char* name;
        bool favourite;
        bool subscribed;
        const char* address;
        bool ucaas;
        bool added;
        bool subscribes;
    };
    // The last two columns are the expectations. Adding is skipped only for a contact that is a
    // favourite already; subscribing also needs that it isn't subscribed yet, has an address, and
    // that the UCaaS variant is off.
    const Case cases[] = {
        {"plain", false, false, "anna@example.org", false, true, true},
        {"already favourite", true, false, "anna@example.org", false, false, false},
        {"already subscribed", false, true, "anna@example.org", false, true, false},
        {"no address", false, false, "", false, true, false},
        {"UCaaS", false, false, "anna@example.org", true, true, false},
    };
    for (const Case& c : cases) {
        SessionFixture fixture;
        auto contact = fixture.contact("1", "Anna Berg", QString::fromLatin1(c.address));
        // Set directly on the contact, which leaves no entry in the store's list of calls, so the
        // checks below see just what the action did.
        contact->setFavourite(c.favourite);
        contact->setSubscribed(c.subscribed);
        Ulm::Setting::Settings::setUCaaSVariant(c.ucaas);
        UiTest::LogCapture log;
        fixture.trigger(Action::SetAsFavorite, *contact);
        // The variant is a static setting shared by the whole process, so it is put back right
        // after the trigger, before an expectation or the next case can be influenced by it.
        Ulm::Setting::Settings::setUCaaSVariant(false);
        EXPECT_EQ(fixture.contacts().calls().contains("addFavourite 1"), c.added) << c.name;
        EXPECT_EQ(contact->subscribeCalls(), c.subscribes ? 1 : 0) << c.name;
        EXPECT_EQ(allText(log).contains("Auto-subscribing favourite contact anna@example.org"), c.subscribes) << c.name;
    }

    SessionFixture fixture;
    auto contact = fixture.contact("1", "Anna Berg", "anna@example.org");
    contact->setFavourite(true);
    fixture.trigger(Action::RemoveFromFavorites, *contact);
    fixture.trigger(Action::Unsubscribe, *contact);
    // Compares the whole list, so it also shows that Unsubscribe goes to the contact itself and
    // makes no recorded call on the store.
    EXPECT_EQ(fixture.contacts().calls(), QStringList{"removeFavourite 1"});
    EXPECT_EQ(contact->unsubscribeCalls(), 1);
}

TEST(ProviderFactory, AddToContactsSynchronisesTheStoredTwin)
{
    SessionFixture fixture;
    // A directory contact that is not in the store yet: its stored twin is synchronised.
    auto found = QSharedPointer<Contact>::create(QStringLiteral("dir-1"));
    found->setNames(QString(), QString(), QString(), QStringLiteral("anna"));
    found->setAddress(QStringLiteral("anna@example.org"));
    found->setOrigins(true, false);
    UiTest::LogCapture log;
    fixture.trigger(Action::AddToContacts, *found);
    EXPECT_TRUE(fixture.contacts().calls().contains("addContact dir-1"));
    EXPECT_TRUE(allText(log).contains("Adding manually: anna <anna@example.org>")) << allText(log).toStdString();
    Ulm::Controllers::Search::SearchController* search = fixture.session->searchController();
    ASSERT_EQ(search->requests(), 1);
    EXPECT_EQ(search->lastKeys(), QList<int>{43});
    Ulm::Controllers::Search::ContactSyncResult* result = search->lastResult();
    ASSERT_TRUE(result);
    // The stored twin has an id of its own, here the directory id with -stored appended, so
    // looking up dir-1 would not be the way to reach it.
    auto twin = fixture.contacts().getContact(QStringLiteral("dir-1-stored")).staticCast<Contact>();
    ASSERT_TRUE(twin);
    EXPECT_EQ(result->getContact(), twin.data()) << "the stored twin, not the directory entry";

    // Several matches change nothing; one match writes the found properties.
    result->finish({{Contact::WorkPhone, QStringLiteral("100")}}, true);
    EXPECT_FALSE(twin->getPropertyValue(Contact::WorkPhone).isValid());
    result->finish({{Contact::WorkPhone, QStringLiteral("100")}}, false);
    EXPECT_EQ(twin->getPropertyValue(Contact::WorkPhone).toString(), QStringLiteral("100"));

    // A contact whose address does not start with its name and has no typed entries is left alone.
    auto plain = QSharedPointer<Contact>::create(QStringLiteral("dir-2"));
    // Here the address starts with bchen and the name with Bo, so the condition met by the first
    // contact fails.
    plain->setNames(QString(), QString(), QString(), QStringLiteral("Bo Chen"));
    plain->setAddress(QStringLiteral("bchen@example.org"));
    plain->setOrigins(true, false);
    fixture.trigger(Action::AddToContacts, *plain);
    // Still the one request from the first contact; the counter is not reset between the two
    // halves.
    EXPECT_EQ(search->requests(), 1);
}

// A participant of a session is the source of its menu's actions: they act on its contact.
TEST(ProviderFactory, ParticipantActionsActOnTheParticipantsContact)
{
    // Each row brings its own check as a function, since the actions leave their traces in
    // different places: the store's list of calls or the clipboard.
    struct Case {
        const char* name;
        int action;
        int propertyType;
        std::function<bool(SessionFixture&, Contact&)> done;
    };
    const Case cases[] = {
        {"Add to Contacts", Action::AddToContacts, 0,
         [](SessionFixture& f, Contact&) { return f.contacts().calls().contains("addContact dir-1"); }},
        {"Copy Phone Number", Action::CopyPhoneNumber, Contact::MobilePhone,
         [](SessionFixture&, Contact&) {
             return QGuiApplication::clipboard()->text() == QStringLiteral("+1 214 555 0111");
         }},
        {"favourite", Action::SetAsFavorite, 0,
         [](SessionFixture& f, Contact&) { return f.contacts().calls().contains("addFavourite dir-1"); }},
    };
    for (const Case& c : cases) {
        SessionFixture fixture;
        // Like a directory entry, this contact isn't in the store, so the actions can reach it
        // through the participant alone.
        auto contact = QSharedPointer<Contact>::create(QStringLiteral("dir-1"));
        contact->setNames(QString(), QString(), QString(), QStringLiteral("anna"));
        contact->setAddress(QStringLiteral("anna@example.org"));
        contact->setOrigins(true, false);
        contact->setPropertyValue(Contact::MobilePhone, QStringLiteral("+1 214 555 0111"));
        // Resets the clipboard for each case, so that the copy check can't succeed on a number
        // left by an earlier test.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The participant gets a raw pointer; the shared pointer declared before it keeps the
        // contact alive until the participant is gone.
        Ulm::Data::CommsSessionParticipant participant(contact.data());
        // The participant is made the provider's current source and is also passed along with the
        // trigger below, so both ways to the source lead to the same contact.
        fixture.provider->setActionSource(&participant);
        fixture.trigger(c.action, participant, QVariant(), c.propertyType);
        EXPECT_TRUE(c.done(fixture, *contact)) << c.name << ": " << fixture.contacts().calls().join(", ").toStdString();
    }
}

TEST(ProviderFactory, ConfirmationsTriggerAtOnceOrAfterTheShareQuestion)
{
    SessionFixture fixture;
    auto contact = fixture.contact("1", "Anna Berg", "anna@example.org");
    for (Action::Id id : {Action::AnswerCall, Action::AudioCall, Action::VideoCall}) {
        Action action(id);
        fixture.provider->userConfirms(action, ActionData(id), *contact);
        // Checked without running the event loop: for these three actions the trigger has to
        // happen inside userConfirms itself.
        EXPECT_EQ(action.triggerCount(), 1) << id;
        EXPECT_EQ(UiTest::visibleMessageBox(), nullptr) << "no question for " << id;
    }

    for (bool yes : {true, false}) {
        Action share(Action::StartSharing);
        // Returns while the question is still open, so the box can be examined and the trigger
        // count must still be 0.
        fixture.provider->userConfirms(share, ActionData(Action::StartSharing), *contact);
        Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirm Share"));
        EXPECT_EQ(share.triggerCount(), 0) << "nothing before the answer";
        QPointer<Dialogs::MessageWindow> guard(box);
        box->ui_message_window_dialog.buttonBox->button(yes ? QDialogButtonBox::Yes : QDialogButtonBox::No)->click();
        // Two turns, so that work which the first one queues is also done before the triggers are
        // counted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(share.triggerCount(), yes ? 1 : 0) << "answered " << yes;
    }

    // The action goes away while the question is open: the answer triggers nothing.
    auto share = std::make_unique<Action>(Action::StartSharing);
    fixture.provider->userConfirms(*share, ActionData(Action::StartSharing), *contact);
    Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
    ASSERT_TRUE(box);
    share.reset();
    box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Yes)->click();
    QCoreApplication::processEvents();
}

TEST(ProviderFactory, GroupCommunicationErrorTexts)
{
    struct Case {
        int max;
        bool existing;
        const char* text;
    };
    // The flag picks the wording for a running communication or a new one. A maximum of 0 in a
    // running one gets its own sentence, "any more contacts", while 3 is written into the text as
    // a number.
    const Case cases[] = {
        {5, false,
         "Initiating group communication failed. You cannot select more than 5 contacts to start a group "
         "communication with. Check your selection and try again."},
        {0, true,
         "Failed to add contacts to the communication. You cannot add any more contacts to your group "
         "communication."},
        {3, true,
         "Failed to add contacts to the communication. You cannot add more than 3 contacts to your group "
         "communication. Check your selection and try again."},
    };
    for (const Case& c : cases) {
        SessionFixture fixture;
        // Arrives queued from the core.
        emit fixture.session->commsSessionController()->groupCommunicationError(c.max, c.existing);
        // The signal is delivered through the event loop, so directly after the emit no box may
        // exist yet; the turn below brings the report and the box.
        EXPECT_EQ(UiTest::visibleMessageBox() ? 1 : 0, 0) << "not before the queued report and the next turn";
        QCoreApplication::processEvents();
        Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
        ASSERT_TRUE(box) << c.max;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(box->icon(), QStyle::SP_MessageBoxInformation);
        // Closes the box before the next case, whose first check expects that no message box is
        // visible.
        box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Ok)->click();
        QCoreApplication::processEvents();
    }
}

TEST(ProviderFactory, GroupMembershipFollowsTheSendersData)
{
    SessionFixture fixture;
    auto a = fixture.contact("11", "A", "a@example.org");
    auto b = fixture.contact("12", "B", "b@example.org");
    QAction single;
    // The action's data carries the group, its CONTACT_ID property the contact.
    single.setData(7);
    single.setProperty("CONTACT_ID", 11);
    // The slot receives neither group nor contact; it has to read them from the object that sent
    // the signal. That is why the test goes through a connection and doesn't call the slot
    // directly.
    QObject::connect(&single, &QAction::triggered, fixture.factory.get(), &Providers::Factory::addToGroupTriggered);
    single.trigger();
    EXPECT_EQ(a->groupIds(), QList<int>{7});
    EXPECT_TRUE(b->groupIds().isEmpty());

    Utils::Menu::MenuItem several(QStringLiteral("Add"), nullptr);
    several.setData(8);
    // The property may also hold a list. 99 belongs to no contact and must not keep 11 and 12 from
    // joining group 8, nor cause a failure.
    several.setProperty("CONTACT_ID", QVariantList{11, 12, 99});
    QObject::connect(&several, &Utils::Menu::MenuItem::triggered, fixture.factory.get(),
                     &Providers::Factory::addToGroupTriggered);
    several.trigger();
    // The new group is appended: the contact keeps 7 from the first half and isn't moved from one
    // group to the other.
    EXPECT_EQ(a->groupIds(), (QList<int>{7, 8}));
    EXPECT_EQ(b->groupIds(), QList<int>{8});

    // Without data nothing changes, and the failed precondition is logged.
    QAction empty;
    // A contact but no group. The slot must return before it changes anything, so both memberships
    // of contact 11 are still there afterwards.
    empty.setProperty("CONTACT_ID", 11);
    QObject::connect(&empty, &QAction::triggered, fixture.factory.get(), &Providers::Factory::removeFromGroupTriggered);
    UiTest::LogCapture log;
    empty.trigger();
    EXPECT_EQ(a->groupIds(), (QList<int>{7, 8}));
    EXPECT_TRUE(allText(log).contains("data.isValid() failed. Returning from failed assertion")) << allText(log).toStdString();
}

TEST(ProviderFactory, GroupRenamedThroughTheGroupNameDialog)
{
    SessionFixture fixture;
    Ulm::Contacts::IGroup* group = fixture.contacts().putGroup(5, QStringLiteral("Team"));
    QAction edit;
    edit.setData(5);
    QObject::connect(&edit, &QAction::triggered, fixture.factory.get(), &Providers::Factory::editGroupTriggered);
    // Returns with the dialog open, without waiting for an answer, so the test can type into it
    // afterwards.
    edit.trigger();
    Widgets::GroupNameInput* dialog = nullptr;
    // The slot doesn't hand the dialog back, so it is searched among the top-level windows. The
    // visibility check passes over dialogs that are closed but not yet deleted.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* input = qobject_cast<Widgets::GroupNameInput*>(widget); input && input->isVisible())
            dialog = input;
    ASSERT_TRUE(dialog);
    QPointer<Widgets::GroupNameInput> guard(dialog);
    QLineEdit* line = dialog->form().nameEdit;
    EXPECT_EQ(line->text(), QStringLiteral("Team"));
    // A blank name cannot be accepted.
    line->clear();
    // Three spaces make the field non-empty but the name still blank, so a check for mere
    // emptiness would wrongly enable the button.
    QTest::keyClicks(line, QStringLiteral("   "));
    EXPECT_FALSE(dialog->form().buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
    // Removes the spaces first, since the typed keys would otherwise be added after them.
    line->clear();
    QTest::keyClicks(line, QStringLiteral("Support"));
    dialog->form().buttonBox->button(QDialogButtonBox::Ok)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(group->getName(), QStringLiteral("Support"));

    // The factory going away closes an open dialog.
    edit.trigger();
    // A guarded pointer, because the dialog may be hidden or deleted when the factory goes; it
    // turns null on deletion, and the last expectation accepts either outcome.
    QPointer<Widgets::GroupNameInput> second;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* input = qobject_cast<Widgets::GroupNameInput*>(widget); input && input->isVisible())
            second = input;
    ASSERT_TRUE(second);
    // Resetting here is compatible with the fixture's destructor, which then finds an empty
    // pointer and does nothing for the factory.
    fixture.factory.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.isNull() || !second->isVisible());
}

TEST(ProviderFactory, GroupAndContactRemovalAskUnlessTheUserSaidNotTo)
{
    // The limit is 30 characters: exactly 30 pass unchanged, 31 are cut to 30 and get three dots.
    EXPECT_EQ(Providers::Factory::shortenedName(QString(30, 'x')), QString(30, 'x'));
    EXPECT_EQ(Providers::Factory::shortenedName(QString(31, 'x')), QString(30, 'x') + "...");

    {
        SessionFixture fixture;
        // One character over the limit, so the question has to show 30 letters and the dots, while
        // the removal itself goes by the id 5.
        fixture.contacts().putGroup(5, QString(31, 'g'));
        QAction remove;
        remove.setData(5);
        QObject::connect(&remove, &QAction::triggered, fixture.factory.get(), &Providers::Factory::removeGroupTriggered);
        remove.trigger();
        Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->ui_message_window_dialog.messageText->text(),
                  "Are you sure you want to remove " + QString(30, 'g') + "... group from your list?");
        EXPECT_TRUE(fixture.contacts().getGroup(5));
        // The button has a caption of its own, so it is found by its text and not by a standard
        // role.
        QPushButton* yes = buttonWithText(box, QStringLiteral("Remove Group"));
        ASSERT_TRUE(yes);
        // As the default button it is what the Enter key presses.
        EXPECT_TRUE(yes->isDefault());
        yes->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(fixture.contacts().getGroup(5), nullptr);
    }
    {
        SessionFixture fixture;
        // Stored before the action is triggered. User setting 31 governs the question for groups;
        // contacts have their own, 32, used in the last block.
        Ulm::Setting::UserSettings(fixture.session->getUserLocalDataDb()).setValue(31, false);
        fixture.contacts().putGroup(6, QStringLiteral("Quiet"));
        QAction remove;
        remove.setData(6);
        QObject::connect(&remove, &QAction::triggered, fixture.factory.get(), &Providers::Factory::removeGroupTriggered);
        remove.trigger();
        EXPECT_EQ(UiTest::visibleMessageBox(), nullptr);
        // The group is gone as soon as the trigger returns; without a question no turn of the
        // event loop is needed.
        EXPECT_EQ(fixture.contacts().getGroup(6), nullptr);
    }
    {
        // The contact question blocks: answer it from the event loop, No first, then Yes.
        SessionFixture fixture;
        auto contact = fixture.contact("1", "", "anna@example.org");
        // The order matters, because the store's list of calls grows through both rounds: after a
        // Yes the entry would still be there and the check for No would fail.
        for (auto answer : {QDialogButtonBox::No, QDialogButtonBox::Yes}) {
            QString text;
            // Armed before the trigger, which doesn't return until the question is answered; the
            // timer fires in the event loop that the question runs. If no box is found, the text
            // stays empty and the comparison below fails.
            QTimer::singleShot(0, [&text, answer] {
                Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
                if (!box)
                    return;
                text = box->ui_message_window_dialog.messageText->text();
                box->ui_message_window_dialog.buttonBox->button(answer)->click();
            });
            fixture.trigger(Action::DeleteContact, *contact);
            EXPECT_EQ(text, QStringLiteral("Are you sure you want to remove anna@example.org from your contact list?"));
            EXPECT_EQ(fixture.contacts().calls().contains("removeContact 1"), answer == QDialogButtonBox::Yes);
        }
    }
    {
        SessionFixture fixture;
        Ulm::Setting::UserSettings(fixture.session->getUserLocalDataDb()).setValue(32, false);
        auto contact = fixture.contact("1", "Anna", "anna@example.org");
        fixture.trigger(Action::DeleteContact, *contact);
        // No timer is needed here: with setting 32 off the trigger doesn't block, and the removal
        // is recorded when it returns.
        EXPECT_TRUE(fixture.contacts().calls().contains("removeContact 1"));
    }
}

TEST(ProviderFactory, OutlookQuestionOnlyWhileAFeatureIsConfiguredAndUnanswered)
{
    struct Case {
        const char* name;
        bool contactsFeature;   // 227
        bool calendarFeature;   // 417 and 12
        bool contactsStored;    // user setting 64
        bool calendarStored;    // user setting 63
        bool asks;
    };
    // Only the setting that belongs to a configured feature counts. With the calendar alone, a
    // stored contacts setting doesn't prevent the question, and a missing one doesn't cause it.
    const Case cases[] = {
        {"nothing configured", false, false, false, false, false},
        {"contacts, never answered", true, false, false, false, true},
        {"contacts, answered", true, false, true, false, false},
        {"calendar only, its setting stored", false, true, false, true, false},
        {"calendar, never answered", false, true, true, false, true},
        {"both answered", true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SessionFixture fixture;
        fixture.session->config()->setValue(227, c.contactsFeature);
        fixture.session->config()->setValue(417, c.calendarFeature);
        fixture.session->config()->setValue(12, c.calendarFeature);
        Ulm::Setting::UserSettings settings(fixture.session->getUserLocalDataDb());
        // The stored value is false, and it still counts as answered: what matters is that the
        // setting exists, not what it says.
        if (c.contactsStored)
            settings.setValue(64, false);
        if (c.calendarStored)
            settings.setValue(63, false);
        // Has to watch before the call below, because without a question the signal is sent during
        // that call.
        QSignalSpy accepted(fixture.factory.get(), &Providers::Factory::outlookFirstRunQueryAccepted);
        fixture.factory->showOutlookFirstRunDialog();
        Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
        EXPECT_EQ(box != nullptr, c.asks) << c.name;
        // Without a question the signal must have come already; with one it has to wait for the
        // answer, so the count is still 0.
        EXPECT_EQ(accepted.count(), c.asks ? 0 : 1) << c.name;
        if (box) {
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Outlook integration"));
            // The answer is announced twice, by the factory and by the session, so each gets its
            // own spy.
            QSignalSpy answered(fixture.session.get(), &Ulm::Sessions::SessionManagerBase::outlookFirstRunDialogAccepted);
            box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Yes)->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(accepted.count(), 1) << c.name;
            EXPECT_EQ(answered.count(), 1) << c.name;
            // The calendar controller is told about the answer in both asking rows, also in the
            // one where just the contacts feature is configured.
            EXPECT_EQ(fixture.session->outlookCalendarController()->responses(), QList<bool>{true}) << c.name;
        }
    }

    // A change of either setting, from wherever it comes, closes an open question.
    for (int key : {63, 64}) {
        SessionFixture fixture;
        fixture.session->config()->setValue(227, true);
        fixture.factory->showOutlookFirstRunDialog();
        Dialogs::MessageWindow* box = UiTest::visibleMessageBox();
        ASSERT_TRUE(box);
        // Written through a separate settings object on the same database, so the factory has to
        // notice changes that it didn't make itself.
        Ulm::Setting::UserSettings(fixture.session->getUserLocalDataDb()).setValue(key, true);
        // The closing is deferred by one turn, so the box can still be used here; after the events
        // are processed the test no longer touches this pointer.
        EXPECT_TRUE(box->isVisible()) << "closed on the next turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(UiTest::visibleMessageBox(), nullptr) << key;
    }
}

TEST(ProviderFactory, AvailabilityVoteNeedsTheConfigurationAndAService)
{
    struct Case {
        const char* name;
        QList<int> on;
        bool enabled;
    };
    // Keys 238, 239 and 396 are needed together, plus at least one service, for which 247 or 249
    // alone is enough. In the third row 240 is on but can't make up for the missing 239.
    const Case cases[] = {
        {"all three and one service", {238, 239, 396, 247}, true},
        {"no service", {238, 239, 396}, false},
        {"239 missing", {238, 396, 240}, false},
        {"last service only", {238, 239, 396, 249}, true},
    };
    for (const Case& c : cases) {
        SessionFixture fixture;
        for (int key : c.on)
            fixture.session->config()->setValue(key, true);
        QAction incoming;
        // A QAction starts out enabled, so the two false rows show that the enabler really took
        // control of it.
        fixture.factory->getAvailabilityEnabler()->aggregate(&incoming);
        // Sent once the configuration is set and the action is attached, so the state checked next
        // rests on the complete input.
        emit fixture.session->getCallSettingsHandler()->servicesReady();
        EXPECT_EQ(incoming.isEnabled(), c.enabled) << c.name;
    }
}

TEST(ProviderFactory, ConfigurationForQml)
{
    struct TransferCase {
        const char* text;
        int type;
    };
    // The names are matched with their case: talk-first gives 1, Talk-First gives 0 like any text
    // that isn't known.
    for (const TransferCase& c : {TransferCase{"talk-first", 1}, TransferCase{"blind", 2}, TransferCase{"full", 3},
                                  TransferCase{"Talk-First", 0}, TransferCase{"", 0}})
        EXPECT_EQ(Providers::ConfigXML::transferTypeFromText(QString::fromLatin1(c.text)), c.type) << c.text;

    Ulm::Sessions::SessionManagerBase session;
    Ulm::Configuration::Config& config = *session.config();
    {
        // The configuration changes between the blocks, and each block builds a new object, so the
        // expectations hold no matter if a value is read at construction or on demand.
        Providers::ConfigXML xml(&session, nullptr);
        EXPECT_TRUE(xml.isRovaOnly()) << "chat, audio, presence and 358 all off";
        EXPECT_FALSE(xml.groupMessagingEnabled());
    }
    // Of the keys set here, 494 is half of what group messaging needs; 162 below is the other
    // half. The text under 180 is there to be read as a number of days.
    config.setValue(494, true);
    config.setValue(358, true);
    config.setValue(180, QStringLiteral("not a number"));
    config.setValue(198, QStringList{"Mr", "Mrs"});
    {
        Providers::ConfigXML xml(&session, nullptr);
        EXPECT_FALSE(xml.isRovaOnly());
        EXPECT_FALSE(xml.groupMessagingEnabled()) << "494 alone does not enable group messaging";
        EXPECT_EQ(xml.messageRetentionTimeDays(), 0) << "a value of another type reads as 0";
        EXPECT_EQ(xml.contactsNameReplaceKeywords(), (QStringList{"Mr", "Mrs"}));
    }
    config.setValue(162, true);
    Providers::ConfigXML xml(&session, nullptr);
    EXPECT_TRUE(xml.groupMessagingEnabled());
    EXPECT_EQ(xml.property("chatEnabled").toBool(), true) << "QML reads the properties";
    // The signal is declared in the base class, so the spy names that class, while the object is
    // the derived one.
    QSignalSpy changes(&xml, &QML::ConfigXML::voiceMailEnabledChanged);
    session.getVoiceMailNumberHelper()->setVoiceMailEnabled(true);
    session.getVoiceMailNumberHelper()->setVoiceMailEnabled(false);
    // The value is already false at this point, so no third signal may come. This setter differs
    // from that of the profile-picture helper, which announces each call.
    xml.setVoiceMailEnabled(false);
    EXPECT_EQ(changes.count(), 2);
}

TEST(ProviderFactory, AudioHelperKeepsTheVolumeAcrossSessionsAndTheDeviceItemsActAsRadioItems)
{
    // Has to be stored before the helper is created, which takes its starting volume from there
    // and passes it to the handler: 35 in the next check.
    Ulm::Setting::Settings::applicationSettings().setValue(39, 35);
    Ulm::MediaEngine::IMediaHandlerAudio handler;
    auto helper = std::make_unique<Providers::MediaAudioHelper>(&handler, nullptr);
    EXPECT_EQ(handler.getOutputVolume(), 35);
    QSignalSpy volume(helper.get(), &Providers::MediaAudioHelper::systemVolumeChanged);
    helper->setSystemVolume(60);
    ASSERT_EQ(volume.count(), 1);
    // The new volume travels as the signal's first argument, so listeners needn't ask the helper
    // for it.
    EXPECT_EQ(volume.at(0).at(0).toInt(), 60);

    Providers::ToggleAudioDeviceMenuHelper toggle(true, helper.get(), nullptr);
    Utils::Menu::MenuItem* menu = toggle.getCreateToggleAudioDeviceMenu();
    EXPECT_EQ(toggle.getCreateToggleAudioDeviceMenu(), menu) << "built once";
    EXPECT_EQ(menu->text(), QStringLiteral("Set Audio Device"));
    EXPECT_EQ(toggle.headsetItem()->text(), QStringLiteral("Headset"));
    EXPECT_EQ(toggle.speakerItem()->text(), QStringLiteral("Speakers"));
    EXPECT_TRUE(toggle.speakerItem()->isChecked());
    EXPECT_FALSE(toggle.headsetItem()->isChecked());
    // One change has three effects: the headset item is checked, the handler switches to the
    // headset, and the speaker item loses its mark.
    toggle.headsetItem()->setIsChecked(true);
    EXPECT_TRUE(handler.getHeadset());
    EXPECT_FALSE(toggle.speakerItem()->isChecked());
    // Unchecking the active item has no effect. The device changes by checking the other item, so
    // exactly one of the two stays marked.
    toggle.headsetItem()->setIsChecked(false);
    EXPECT_TRUE(toggle.headsetItem()->isChecked()) << "the device in use stays checked";
    toggle.speakerItem()->setIsChecked(true);
    EXPECT_FALSE(handler.getHeadset());
    EXPECT_FALSE(toggle.headsetItem()->isChecked());

    helper.reset();
    // Read once the helper is gone: 60 has replaced the 35 from the beginning, so a helper made
    // for the next session would start with it.
    EXPECT_EQ(Ulm::Setting::Settings::applicationSettings().value(39).toInt(), 60);
}

// The audio-device menu follows the program's language.
TEST(ProviderFactory, AudioDeviceMenuFollowsTheLanguage)
{
    // The translators are set through the program's own application class, so the test binary has
    // to run with an instance of it and not with a plain QApplication.
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    Ulm::MediaEngine::IMediaHandlerAudio handler;
    Providers::MediaAudioHelper helper(&handler, nullptr);
    Providers::ToggleAudioDeviceMenuHelper toggle(true, &helper, nullptr);
    // Built while the interface is still English, so the existing items have to change their
    // texts; building a new menu would prove nothing.
    Utils::Menu::MenuItem* menu = toggle.getCreateToggleAudioDeviceMenu();
    EXPECT_TRUE(menu->getAggregator()->isEnabled() && menu->getAggregator()->isVisible());
    ASSERT_TRUE(app->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_de"),
                                   QStringLiteral(":/translations")));
    // The new texts may take some turns of the event loop. The wait keeps it running until the
    // title changes, for at most 10 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->text() == QStringLiteral("Audiogerät festlegen"); }, 10000))
        << menu->text().toStdString();
    // The word is the same in German, so it is the speaker item that shows whether the entries
    // were translated along with the title.
    EXPECT_EQ(toggle.headsetItem()->text(), QStringLiteral("Headset"));
    EXPECT_EQ(toggle.speakerItem()->text(), QStringLiteral("Lautsprecher"));
    // Checks the way back, and also leaves the process in English for the tests that follow, which
    // compare with English texts.
    ASSERT_TRUE(app->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_en"),
                                   QStringLiteral(":/translations")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->text() == QStringLiteral("Set Audio Device"); }, 10000))
        << menu->text().toStdString();
    EXPECT_EQ(toggle.speakerItem()->text(), QStringLiteral("Speakers"));
}

} // namespace

#include "ProviderFactoryTest.moc"
