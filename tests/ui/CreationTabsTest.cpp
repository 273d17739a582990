// Creation tabs (a new message, space, contact, group or room invitation), the creation modes and
// timeline tabs of the main window, and the copy of a selection that runs over chat messages.

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Models/ContactSelectionModel.h"
#include "outside/ulm/Search/SearchController.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/Models/Chat/SortedMessageModel.h"
#include "ui/pc/Models/CreationUiModes.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Models/TimeLineTabsModel.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Utils/I18N.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TextSelectionHelper.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Mode = Models::CreationUiModes::Mode;

// Objects closed with deleteLater are not destroyed by a plain processEvents call outside a
// running event loop, so the DeferredDelete events are sent by hand. The second pass takes those
// queued by handlers that ran in between. Tests call this before they check whether a tab has
// gone.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Creation modes and timeline tabs

TEST(CreationModes, TitlesAndAnUnknownKind)
{
    EXPECT_EQ(Models::CreationUiModes::getText(Mode::NewMessage), "New Message");
    EXPECT_EQ(Models::CreationUiModes::getText(Mode::NewConferoSpace), "New Space");
    EXPECT_EQ(Models::CreationUiModes::getText(Mode::NewContact), "New Contact");
    EXPECT_EQ(Models::CreationUiModes::getText(Mode::NewContactGroup), "New Contact Group");
    EXPECT_EQ(Models::CreationUiModes::getText(Mode::NewVorraInvitation), "New Room Invitation");
    UiTest::LogCapture log;
    // The cast makes a value that getText has no title for. The caller gets an empty string and an
    // info line in the log, not a failure.
    EXPECT_EQ(Models::CreationUiModes::getText(static_cast<Mode>(5)), QString());
    EXPECT_TRUE(log.contains(QtInfoMsg, "Unsupported mode"));

    Models::CreationUiModes modes;
    QList<Mode> selected;
    // The lambda runs directly inside setSelectedMode, so the list is filled by the time that call
    // returns.
    QObject::connect(&modes, &Models::CreationUiModes::modeSelected, [&](Mode mode) { selected << mode; });
    modes.setSelectedMode(Mode::NewContactGroup);
    EXPECT_EQ(selected, QList<Mode>{Mode::NewContactGroup});
}

TEST(TimelineTabs, ConfiguredPositionsGiveTheRows)
{
    struct Case {
        int callsPosition;
        bool voicemail;
        int voicemailPosition;
        QList<int> filterTypes;
        QList<int> positions;
    };
    // A position of 0 never reaches the rows. With (0, true, 0) calls comes out at 1 and voicemail
    // at 2, while with (3, true, 0) place 1 is free and voicemail takes it, which puts it before
    // calls at 3. Without voicemail the only row is calls, at its own position or at 1.
    const Case cases[] = {
        {0, true, 0, {0, 2}, {1, 2}},
        {3, true, 0, {2, 0}, {1, 3}},
        {1, true, 1, {0, 2}, {1, 1}}, // equal positions: calls stays first
        {2, true, 1, {2, 0}, {1, 2}},
        {0, false, 0, {0}, {1}},
        {5, false, 1, {0}, {5}},
    };
    for (const Case& c : cases) {
        Ulm::Configuration::Config config;
        // All three values are set before the model is built, so the cases cover the reading of a
        // ready configuration and not a later change to it.
        config.setValue(264, c.callsPosition);
        config.setValue(154, c.voicemail);
        config.setValue(265, c.voicemailPosition);
        Models::TimeLineTabsModel model(&config);
        const std::string what = "(" + std::to_string(c.callsPosition) + ", " + (c.voicemail ? "true" : "false")
                                 + ", " + std::to_string(c.voicemailPosition) + ")";
        QList<int> types;
        QList<int> positions;
        for (int row = 0; row < model.rowCount(); ++row) {
            types << model.index(row, 0).data(298).toInt();
            positions << model.index(row, 0).data(359).toInt();
            // The role 298 value and getFilterType are two ways to the same answer and must agree
            // for each row.
            EXPECT_EQ(model.getFilterType(row), types.last()) << what;
        }
        EXPECT_EQ(types, c.filterTypes) << what;
        EXPECT_EQ(positions, c.positions) << what;
        // A row out of range answers for the first tab.
        EXPECT_EQ(model.getFilterType(-1), c.filterTypes.first()) << what;
        // rowCount() is the first index past the end, the nearest one that must fall back.
        EXPECT_EQ(model.getFilterType(model.rowCount()), c.filterTypes.first()) << what;
        EXPECT_EQ(model.getToolTip(-1), c.filterTypes.first() == 0 ? "Recents" : "Voicemail") << what;
    }
}

TEST(TimelineTabs, IconsRolesAndTheEmptyModel)
{
    Ulm::Configuration::Config config;
    // Only voicemail is switched on here. The positions are left unset, and calls still comes
    // first.
    config.setValue(154, true);
    Models::TimeLineTabsModel model(&config);
    const QString prefix = Providers::BrandedImageProvider::instance()->pathPrefix();
    // data() without an argument asks for the display role, so the icon path is what that role
    // returns. The prefix is read from the provider, which keeps the check independent of the
    // brand in use.
    EXPECT_EQ(model.index(0, 0).data().toString(), prefix + "windows/MainList/timeline_call_tab");
    EXPECT_EQ(model.index(1, 0).data().toString(), prefix + "windows/MainList/timeline_vm_tab");
    EXPECT_EQ(model.getToolTip(0), "Recents");
    EXPECT_EQ(model.getToolTip(1), "Voicemail");
    EXPECT_FALSE(model.index(0, 0).data(Qt::UserRole).isValid());
    EXPECT_EQ(model.roleNames().value(298), "filterType");
    // Role 359 answers in data() but has no name, so C++ callers can read the position while a QML
    // delegate cannot reach it by name.
    EXPECT_FALSE(model.roleNames().contains(359));

    // A null configuration gives a model without rows. The getters still answer as for the calls
    // tab, so a caller that asks for a row gets 0 and "Recents" even though no tab exists.
    Models::TimeLineTabsModel empty(nullptr);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.getFilterType(-1), 0);
    EXPECT_EQ(empty.getFilterType(0), 0);
    EXPECT_EQ(empty.getToolTip(0), "Recents");
}

// ---- Chat text selection

QString header(const QDateTime& time)
{
    // The date follows the system locale and the time the application's own formatter, so the
    // expected text is right on a machine with any regional settings. The two-argument arg() fills
    // both places in one pass.
    return QStringLiteral("[%1 %2]").arg(QLocale::system().toString(time.date(), QLocale::ShortFormat),
                                         I18N::formatTimeNoSeconds(time.time()));
}

TEST(ChatTextSelection, ClipboardTextOfSelectionsOverMessages)
{
    const QDateTime nineFive(QDate(2026, 3, 2), QTime(9, 5, 42));
    struct Selection {
        int index;
        QString text;
        QString sender;
        QDateTime time;
    };
    struct Case {
        const char* what;
        QList<Selection> selections;
        QString expected;
    };
    const QString ann = QStringLiteral("Ann");
    // A single selection is copied bare. From two on, each text gets a prefix from what is known:
    // "[date time] Ann: " with both, "Ann: " with the sender only, "[date time]: " with the time
    // only, and none with neither. In the last case the empty text at 0 adds nothing and "x"
    // starts the result. The empty text at 2 then adds one line feed and "y" another, which gives
    // "x\n\ny".
    const Case cases[] = {
        {"nothing selected", {}, QString()},
        {"one message: bare text, although sender and time are known", {{4, "hello", ann, nineFive}}, "hello"},
        {"two from Ann, in index order",
         {{7, "second", ann, nineFive.addSecs(60)}, {3, "first", ann, nineFive}},
         header(nineFive) + " Ann: first\n" + header(nineFive.addSecs(60)) + " Ann: second"},
        {"invalid time with a sender; neither time nor sender",
         {{0, "one", ann, QDateTime()}, {1, "two", QString(), QDateTime()}},
         "Ann: one\ntwo"},
        {"a time without a sender", {{0, "a", QString(), nineFive}, {1, "b", ann, QDateTime()}},
         header(nineFive) + ": a\nAnn: b"},
        {"markup stays text; a sender with %1 fills nothing",
         {{0, "<b>x</b> %2", "%1 <i>", QDateTime()}, {1, "&amp;", QString(), QDateTime()}},
         "%1 <i>: <b>x</b> %2\n&amp;"},
        {"line separators become line feeds; zero-width spaces and image stand-ins go",
         {{0, QString::fromUtf8("a\u2028b\u200Bc\uFFFCd"), QString(), QDateTime()}},
         "a\nbcd"},
        {"leading empty texts add no line feed, later ones do",
         {{0, "", QString(), QDateTime()}, {1, "x", QString(), QDateTime()}, {2, "", QString(), QDateTime()},
          {3, "y", QString(), QDateTime()}},
         "x\n\ny"},
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    ASSERT_NE(clipboard, nullptr);
    for (const Case& c : cases) {
        // A new helper for each case keeps selections of the case before out of the result.
        Utils::TextSelectionHelper helper;
        for (const Selection& s : c.selections)
            helper.updateSelection(s.index, s.text, 0, s.text.size(), s.sender, s.time);
        // The marker shows that copy() really writes. In the case with nothing selected it must be
        // gone too, so copying an empty selection empties the clipboard.
        clipboard->setText(QStringLiteral("before"));
        helper.copy();
        EXPECT_EQ(clipboard->text(), c.expected) << c.what;
        EXPECT_EQ(helper.property("selectedText").toString(), c.expected) << c.what;
    }
}

TEST(ChatTextSelection, SelectionsAreKeptPerIndex)
{
    Utils::TextSelectionHelper helper;
    QSignalSpy changed(&helper, &Utils::TextSelectionHelper::selectedTextChanged);
    Utils::TextSelection* first = helper.initSelection(0, 5);
    // A selection that has just been started is empty: start and end are both the given position.
    EXPECT_EQ(first->selectionStart(), 5);
    EXPECT_EQ(first->selectionEnd(), 5);
    Utils::TextSelection* again = helper.initSelection(0, 2);
    // Starting again at the same index puts a new object in place of the old one. Only the address
    // of the first is compared, and it is not used after this.
    EXPECT_NE(first, again);
    EXPECT_EQ(helper.getSelection(0), again);
    helper.updateSelection(3, "three", 0, 5);
    // Two initSelection calls and one updateSelection have each been announced once.
    EXPECT_EQ(changed.count(), 3);

    // Older messages loaded in front move the selections.
    helper.adjustSelectionIndices(20);
    EXPECT_EQ(helper.getSelection(0), nullptr);
    // The same object is found at 0 + 20, so the move changes the keys and does not rebuild the
    // selections. Likewise 3 becomes 23.
    EXPECT_EQ(helper.getSelection(20), again);
    ASSERT_NE(helper.getSelection(23), nullptr);
    EXPECT_EQ(helper.getSelection(23)->selection(), "three");
    // 20 plus the largest int does not fit an int. Selections whose new index would overflow are
    // dropped, not wrapped round to a negative row.
    helper.adjustSelectionIndices(std::numeric_limits<int>::max());
    EXPECT_EQ(helper.getFullSelection(), QString()) << "no row can be that far: the selections go";

    // Deselecting clears, announces and deletes; an index without a selection changes nothing.
    helper.updateSelection(1, "one", 0, 3, "Ann");
    // The QPointer turns null when the selection is destroyed, which makes the deletion visible
    // below.
    QPointer<Utils::TextSelection> one = helper.getSelection(1);
    QSignalSpy cleared(one.data(), &Utils::TextSelection::selectionCleared);
    changed.clear();
    helper.deselectIndex(9);
    EXPECT_EQ(changed.count(), 0);
    helper.deselectIndex(1);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    // No events were processed since deselectIndex, so the selection is deleted within the call.
    // Code that holds a selection pointer must not use it after deselecting its index.
    EXPECT_TRUE(one.isNull());

    // Select All: the view hands over the whole chat's selections, which the helper takes over.
    QSignalSpy all(&helper, &Utils::TextSelectionHelper::selectAllClicked);
    helper.selectAll();
    // selectAll only asks, through the signal. The helper has no texts until setSelections
    // delivers them.
    EXPECT_EQ(all.count(), 1);
    QMap<int, Utils::TextSelection*> whole;
    for (int i = 0; i < 2; ++i) {
        auto* selection = new Utils::TextSelection();
        // Without sender and time the joined text has no prefixes, hence "0\n1" below.
        selection->set(0, 1, QString::number(i), QString(), QDateTime());
        whole.insert(i, selection);
    }
    helper.setSelections(whole);
    // The helper becomes the parent and so the owner; whoever built the map must not delete the
    // selections.
    EXPECT_EQ(whole[0]->parent(), &helper);
    EXPECT_EQ(helper.getFullSelection(), "0\n1");
    // The spy has to be attached before clearSelection, since the selection announces its clearing
    // only once.
    QSignalSpy wholeCleared(whole[1], &Utils::TextSelection::selectionCleared);
    helper.clearSelection();
    EXPECT_EQ(wholeCleared.count(), 1);
    EXPECT_EQ(helper.getFullSelection(), QString());
}

// ---- Creation tab data

struct TabFixture : UiTest::SessionUiDataFixture {
    // Adds two contacts to the session that the base fixture sets up: one with a JID and one whose
    // JID is empty, which cannot be written to in a chat.
    TabFixture() : UiTest::SessionUiDataFixture("tessel-creation-tabs")
    {
        bo = session->contactsManager()->putContact("bo", "Bo Ek", "bo@example.com");
        noJid = session->contactsManager()->putContact("cy", "Cy Number", "");
    }
    QPointer<Utils::CreationUiData> open(Mode mode)
    {
        // The result is held in a QPointer because a tab deletes itself when it closes, and the
        // tests read that from the pointer turning null.
        return windows->createUiDataForCreationUi(mode, {}, QString());
    }
    Ulm::Contacts::ContactPtr bo;
    Ulm::Contacts::ContactPtr noJid;
};

TEST(CreationTab, EachKindHasItsPageSearchAndTitle)
{
    struct Case {
        Mode mode;
        const char* page;
        bool searches;
    };
    // The last column tells whether the tab passes its search text on to the search manager. The
    // contact card and the contact group do not.
    const Case cases[] = {
        {Mode::NewMessage, "qrc:/windows/MainWindow/CreationUi/CreateChatUi.qml", true},
        {Mode::NewConferoSpace, "qrc:/windows/MainWindow/CreationUi/CreateSpaceUi.qml", true},
        {Mode::NewContact, "qrc:/windows/CommunicationsWindow/ContactCard/ContactCard.qml", false},
        {Mode::NewContactGroup, "qrc:/windows/MainWindow/CreationUi/CreateGroupUi.qml", false},
        {Mode::NewVorraInvitation, "qrc:/windows/MainWindow/CreationUi/CreateVorraInvitationUi.qml", true},
    };
    TabFixture f;
    for (const Case& c : cases) {
        QPointer<Utils::CreationUiData> tab = f.open(c.mode);
        ASSERT_TRUE(tab);
        EXPECT_EQ(tab->getSource(), c.page);
        EXPECT_EQ(tab->title(), Models::CreationUiModes::getText(c.mode));
        // The limit is there for all five kinds, not just for the group tab.
        EXPECT_EQ(tab->property("maxGroupNameLength").toInt(), 256);
        ASSERT_NE(tab->contactCardData(), nullptr);
        EXPECT_EQ(tab->contactCardData()->mode(), 2) << "the card takes a new contact";
        ASSERT_NE(tab->searchManager(), nullptr);

        QSignalSpy announced(tab.data(), &Utils::CreationUiData::searchTextChanged);
        tab->setSearchText(QStringLiteral("ann"));
        EXPECT_EQ(announced.count(), 1);
        EXPECT_EQ(tab->searchText(), "ann");
        // The tab itself keeps the text in both cases; the kinds that do not search leave the
        // manager's text empty.
        EXPECT_EQ(tab->searchManager()->searchText(), c.searches ? "ann" : "") << tab->getSource().toStdString();
        UiTest::LogCapture log;
        tab->setSearchText(QStringLiteral("ann"));
        EXPECT_EQ(announced.count(), 1) << "the same text: nothing";
        EXPECT_TRUE(log.lines(QtInfoMsg).isEmpty());
        tab->closeUi();
        settle();
        EXPECT_TRUE(tab.isNull()) << "no input: closed without asking";
    }
    UiTest::LogCapture log;
    // Built directly and not through the windows object, with a value that matches no kind. Such a
    // tab has neither page nor title, and no smiley model.
    Utils::CreationUiData odd(f.factory.get(), f.session.get(), static_cast<Mode>(7));
    EXPECT_EQ(odd.getSource(), QString());
    EXPECT_EQ(odd.title(), QString());
    EXPECT_TRUE(log.contains(QtInfoMsg, "Unsupported mode"));
    EXPECT_EQ(odd.property("smileyModel").value<QObject*>(), nullptr);
}

TEST(CreationTab, AChatThatCannotBeStartedKeepsTheTabAndItsMessage)
{
    TabFixture f;
    Ulm::Controllers::CommsSessionController& controller = *f.session->commsSessionController();
    QPointer<Utils::CreationUiData> tab = f.open(Mode::NewMessage);
    tab->contactSelectionModel()->append(f.bo);
    // Marks the tab as holding input, so that the check after the failure can show the flag was
    // not reset.
    tab->setHasInputData(true);

    controller.setChatCreationFails(true);
    QSignalSpy error(tab.data(), &Utils::CreationUiData::errorTextChanged);
    UiTest::LogCapture log;
    tab->startChatAndCloseUi(QStringLiteral("keep me"));
    // Lets a queued deletion take place, so that a tab closed by mistake would be noticed in the
    // next line.
    settle();
    ASSERT_TRUE(tab) << "the tab stays";
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Failed to create chat with contacts: bo@example.com"));
    EXPECT_EQ(error.count(), 1);
    EXPECT_FALSE(tab->errorText().isEmpty());
    EXPECT_TRUE(tab->hasInputData());
    EXPECT_EQ(f.windows->tabbedCommunicationsModel()->count(), 1);

    controller.setChatCreationFails(false);
    tab->startChatAndCloseUi(QStringLiteral("keep me"));
    // Stops the test here if no session was made, because last() must not be called on an empty
    // list.
    ASSERT_FALSE(controller.sessions().isEmpty());
    EXPECT_TRUE(controller.sessions().last()->calls().contains("sendMessage keep me 0"));
    settle();
    EXPECT_TRUE(tab.isNull()) << "the chat exists: the tab ends";
    EXPECT_EQ(f.windows->tabbedCommunicationsModel()->count(), 0);
}

TEST(CreationTab, AGroupIsMadeOnlyFromANameTheCoreTakes)
{
    TabFixture f;
    Ulm::Contacts::Contacts& store = *f.session->contactsManager();
    struct Case {
        const char* what;
        QString name;
        bool refused;
        bool closes;
    };
    // The limit is inclusive: 256 characters make a group, 257 do not. Blank names count as empty.
    // "Team" is a valid name that only the store turns down, so it shows the path where the call
    // is made and fails.
    const Case cases[] = {
        {"empty", QString(), false, false},
        {"blank", QStringLiteral(" \t "), false, false},
        {"over 256 characters", QString(257, QLatin1Char('g')), false, false},
        {"refused by the core", QStringLiteral("Team"), true, false},
        {"256 characters", QString(256, QLatin1Char('g')), false, true},
        {"a name", QStringLiteral("Friends"), false, true},
    };
    for (const Case& c : cases) {
        QPointer<Utils::CreationUiData> tab = f.open(Mode::NewContactGroup);
        tab->contactSelectionModel()->append(f.contact);
        tab->contactSelectionModel()->append(f.bo);
        // A chosen contact taken out again while the tab is open.
        tab->contactSelectionModel()->remove(1);
        // The store is shared by all cases, so the flag is set in each round; otherwise the
        // refusal of "Team" would carry over to the next names.
        store.setAddGroupFails(c.refused);
        // Groups of earlier cases remain in the store, so only the difference to this count is
        // meaningful.
        const int groups = store.groupList(false).size();
        tab->createGroupAndCloseUi(c.name);
        settle();
        EXPECT_EQ(tab.isNull(), c.closes) << c.what;
        EXPECT_EQ(store.groupList(false).size(), groups + (c.closes ? 1 : 0)) << c.what;
        if (!c.closes) {
            EXPECT_FALSE(tab->errorText().isEmpty()) << c.what;
            // A tab that stayed open is deleted by hand, so that none is left over for the next
            // case.
            delete tab.data();
        }
    }
    // Row 1 was taken out again, so only the fixture's own contact, "ann", is left in the call.
    EXPECT_TRUE(store.calls().contains("addGroup Friends -1 0 ann")) << store.calls().join('\n').toStdString();
    // The three calls are "Team", the name of 256 characters and "Friends". The other three names
    // are stopped in the tab.
    EXPECT_EQ(store.calls().filter("addGroup").size(), 3) << "names that cannot be a group never reach the core";

    // An empty choice still makes a group.
    QPointer<Utils::CreationUiData> tab = f.open(Mode::NewContactGroup);
    store.setAddGroupFails(false);
    tab->createGroupAndCloseUi(QStringLiteral("Alone"));
    // The call ends in a blank because the list of members after it is empty.
    EXPECT_TRUE(store.calls().contains("addGroup Alone -1 0 "));
    settle();
}

// Without messaging (no library behind the session) nobody is reached: the tab stays with its
// contacts and says whom the invitation missed; with nobody chosen nothing is sent.
TEST(CreationTab, ARoomInvitationThatReachesNobodyKeepsTheTab)
{
    TabFixture f;
    UiTest::LogCapture log;
    QPointer<Utils::CreationUiData> tab = f.open(Mode::NewVorraInvitation);
    tab->sendVorraInviteAndCloseUi();
    settle();
    ASSERT_TRUE(tab);
    // An empty choice is reported in the tab before any sending is tried, with a different text
    // from a failed sending.
    EXPECT_EQ(tab->errorText(), QStringLiteral("Choose the contacts to invite."));
    tab->contactSelectionModel()->append(f.bo);
    tab->sendVorraInviteAndCloseUi();
    settle();
    ASSERT_TRUE(tab) << "nothing was sent: the tab stays with its contacts";
    EXPECT_EQ(tab->contactSelectionModel()->rowCount(), 1);
    EXPECT_TRUE(tab->errorText().startsWith(QStringLiteral("The invitation could not be sent to "))) << tab->errorText().toStdString();
    EXPECT_TRUE(log.contains(QtWarningMsg, "Room invitation not sent to 1 of 1 contacts"));
}

TEST(CreationTab, TheFirstContactWithAJidMakesTheChatRowsOnce)
{
    TabFixture f;
    QPointer<Utils::CreationUiData> tab = f.open(Mode::NewMessage);
    // QSignalSpy keeps signal arguments as variants, so the pointer type has to be registered
    // before the spy sees the signal.
    qRegisterMetaType<QAbstractItemModel*>();
    QSignalSpy made(tab.data(), &Utils::CreationUiData::messageModelChanged);
    Ulm::Models::ContactSelectionModel& chosen = *tab->contactSelectionModel();

    // A contact without a JID is accepted into the choice but gives no chat to show, so no model
    // is made and nothing is announced.
    chosen.append(f.noJid);
    EXPECT_EQ(made.count(), 0);
    EXPECT_EQ(tab->sortedMessageModel(), nullptr);
    EXPECT_EQ(tab->property("messageModel").value<QObject*>(), nullptr);

    chosen.append(f.bo);
    ASSERT_EQ(made.count(), 1);
    Models::Chat::SortedMessageModel* sorted = tab->sortedMessageModel();
    ASSERT_NE(sorted, nullptr);
    // The signal carries the sorted model, not the chat model behind it.
    EXPECT_EQ(made.at(0).at(0).value<QObject*>(), static_cast<QObject*>(sorted));
    EXPECT_EQ(sorted->sourceModel(), static_cast<QAbstractItemModel*>(tab->chatMessageModel()));

    // Removing the contact with the JID leaves the rows without a source and says nothing.
    chosen.remove(1);
    EXPECT_EQ(made.count(), 1);
    EXPECT_EQ(sorted->sourceModel(), nullptr);
    EXPECT_EQ(tab->chatMessageModel(), nullptr);

    // The choice now holds the contact without a JID and this one. Rows come back as soon as any
    // chosen contact has a JID, whatever its place.
    chosen.append(f.contact);
    EXPECT_EQ(made.count(), 2);
    // The sorted model outlives the chat models and only changes its source, so a view may stay
    // bound to it.
    EXPECT_EQ(tab->sortedMessageModel(), sorted) << "the sorted rows are made once";
    EXPECT_NE(sorted->sourceModel(), nullptr);
    chosen.clear();
    EXPECT_EQ(sorted->sourceModel(), nullptr);
    tab->closeUi();
    settle();
}

TEST(CreationTab, SpaceNameAndInputFlag)
{
    TabFixture f;
    QPointer<Utils::CreationUiData> tab = f.open(Mode::NewConferoSpace);
    QSignalSpy name(tab.data(), &Utils::CreationUiData::spaceNameChanged);
    QSignalSpy input(tab.data(), &Utils::CreationUiData::hasInputDataChanged);
    tab->setSpaceName(QStringLiteral("Plans"));
    tab->setSpaceName(QStringLiteral("Plans"));
    EXPECT_EQ(name.count(), 1);
    // Written by property name, as a QML page does. Setting the same value twice is announced
    // once.
    tab->setProperty("hasInputData", true);
    tab->setProperty("hasInputData", true);
    EXPECT_EQ(input.count(), 1);
    // A tab with input would not close without asking, so the flag is taken back first.
    tab->setHasInputData(false);
    tab->closeUi();
    settle();
    EXPECT_TRUE(tab.isNull());
}

// The pages the tabs name load and reach their tab's data.
TEST(CreationTab, PagesLoadAndActOnTheirTab)
{
    TabFixture f;
    for (Mode mode : {Mode::NewMessage, Mode::NewConferoSpace, Mode::NewContact, Mode::NewContactGroup,
                      Mode::NewVorraInvitation}) {
        QPointer<Utils::CreationUiData> tab = f.open(mode);
        QQmlEngine engine;
        // Must be set before the page is created, since the page looks up this name while its
        // bindings are first evaluated.
        engine.rootContext()->setContextProperty(QStringLiteral("creationUiData"), tab.data());
        QQmlComponent component(&engine, QUrl(tab->getSource()));
        std::unique_ptr<QObject> page(component.create());
        // A page that fails to load gives a null object; the component's error text then names the
        // cause.
        ASSERT_TRUE(page) << component.errorString().toStdString();
        if (mode == Mode::NewContact) {
            QObject* card = page->findChild<QObject*>(QStringLiteral("contactCard"));
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->property("cardData").value<QObject*>(), static_cast<QObject*>(tab->contactCardData()))
                << "the session's card reads the tab's card data";
        }
        if (mode == Mode::NewContactGroup) {
            QObject* name = page->findChild<QObject*>(QStringLiteral("creationGroupName"));
            ASSERT_NE(name, nullptr);
            name->setProperty("text", QStringLiteral("Page Group"));
            // Changing the name field alone must raise the flag, as typing would, with no further
            // call from the page's user.
            EXPECT_TRUE(tab->hasInputData());
            QObject* create = page->findChild<QObject*>(QStringLiteral("creationCreateGroupButton"));
            ASSERT_NE(create, nullptr);
            // Emitting the button's signal runs its handler without a window or a mouse event.
            QMetaObject::invokeMethod(create, "clicked");
            EXPECT_TRUE(f.session->contactsManager()->calls().contains("addGroup Page Group -1 0 "));
        }
        if (mode == Mode::NewMessage) {
            tab->contactSelectionModel()->append(f.bo);
            QObject* input = page->findChild<QObject*>(QStringLiteral("creationMessageInput"));
            ASSERT_NE(input, nullptr);
            // The chat is made to fail so that the click leaves the tab and the page in place, and
            // the error and the typed text can be read.
            f.session->commsSessionController()->setChatCreationFails(true);
            input->setProperty("text", QStringLiteral("hi"));
            QMetaObject::invokeMethod(page->findChild<QObject*>(QStringLiteral("creationSendButton")), "clicked");
            QObject* error = page->findChild<QObject*>(QStringLiteral("creationError"));
            ASSERT_NE(error, nullptr);
            EXPECT_TRUE(error->property("visible").toBool());
            EXPECT_EQ(input->property("text").toString(), "hi") << "the typed message stays";
            // The controller serves the whole loop, so the failure is switched off again.
            f.session->commsSessionController()->setChatCreationFails(false);
        }
        // The page goes before its tab, because its bindings read the tab's data.
        page.reset();
        // The group tab may have closed itself after the click, so the pointer is tested before
        // use.
        if (tab) {
            tab->setHasInputData(false);
            tab->closeUi();
        }
        settle();
    }
}

} // namespace
