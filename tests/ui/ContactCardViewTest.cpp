// A session's contact card page over its card data: the page's Save adds a new contact (with the
// directory's one or several matches), its delete button removes the shown contact with or
// without the question, and the window's Save and Cancel entries act on the page.
#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ContactCardData.h"

#include <QDir>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Models::FieldData;
using Session = Ulm::Controllers::CommunicationSession;
using Ulm::Controllers::Search::SearchController;
using Utils::ContactCardData;

// Loads the QML card page over a real session and drives it through its own functions and
// properties, then checks the card data and the contact store. The view helper builds the manager,
// factory, session, UI data and window in dependency order and takes them down in reverse. Its
// show() must succeed before a test touches the card, the page or its children, since these do not
// exist earlier. One test covers deletion, one the saving of a new contact, and one the window's
// entries.
constexpr int kWaitMs = 10000;

// A session without communication whose window shows the card page.
struct CardView {
    // The contact has to come from this object's own manager, so the caller passes a function and
    // not a contact. It runs while the view is half built: the manager, windows and factory exist,
    // but the session, UI data and card do not.
    explicit CardView(const Ulm::Contacts::ContactPtr& (*contactOf)(CardView&))
    {
        manager->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini"));
        windows = std::make_unique<Utils::CommunicationsWindowManager>(manager.get());
        factory = std::make_unique<Providers::Factory>(manager.get(), manager->contactsManager(), windows.get(),
                                                       manager->ftController());
        contact = contactOf(*this);
        core = std::make_unique<Session>(contact);
        core->setInitialState(Session::None);
    }
    ~CardView()
    {
        // Users go before what they use: the QML view refers to the UI data, which was given plain
        // pointers to the session, factory and manager. The directory is a member destroyed after
        // this body, so it outlasts the manager.
        view.reset();
        uiData.reset();
        core.reset();
        factory.reset();
        windows.reset();
        manager.reset();
    }
    // Builds the session's UI data and shows its page.
    QObject* show()
    {
        uiData = std::make_unique<Utils::CommunicationSessionUiData>(core.get(), factory.get(), manager.get(), nullptr);
        // A plain pointer obtained from the UI data, not owned here; it is null until show() runs.
        card = uiData->contactCardData();
        view = std::make_unique<QQuickView>();
        // Must precede setSource, because the page's bindings look this name up while it loads.
        view->rootContext()->setContextProperty(QStringLiteral("commsSessionUiData"), uiData.get());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(520, 640);
        view->setSource(QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")));
        // QML errors end here with null, which the tests' ASSERT_TRUE(page) reports.
        if (view->status() != QQuickView::Ready)
            return nullptr;
        view->show();
        // Mode 1 is the view mode, whose header the wait below looks for.
        card->setMode(1);
        QObject* page = nullptr;
        // The page is made asynchronously: it is ready once its view-mode header shows.
        const bool ready = QTest::qWaitFor([&] {
            page = view->rootObject()->findChild<QObject*>("contactCard");
            QObject* header = page ? page->findChild<QObject*>("cardHeader") : nullptr;
            return header && header->property("visible").toBool();
        }, kWaitMs);
        // On a timeout the result is null even if the page was found, so callers never get one
        // that is not ready.
        return ready ? page : nullptr;
    }
    // Needs a successful show(), as it goes through the root object; gives null if no object has
    // that name.
    QObject* child(const char* name) const { return view->rootObject()->findChild<QObject*>(name); }

    TestSupport::TempDir dir{"tessel-cardview"};
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> manager = std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr);
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    Ulm::Contacts::ContactPtr contact;
    std::unique_ptr<Session> core;
    std::unique_ptr<Utils::CommunicationSessionUiData> uiData;
    ContactCardData* card = nullptr;
    std::unique_ptr<QQuickView> view;
};

const Ulm::Contacts::ContactPtr& storedAnn(CardView& v)
{
    // The constructor takes a reference, so the pointer must outlive this call. Each call replaces
    // the contact held for the previous view.
    static Ulm::Contacts::ContactPtr held;
    held = v.manager->contactsManager()->putContact("41", "Ann Lee", "ann@example.com");
    held->setListProperty(90, {"2145550001"});
    return held;
}

// A number the user called, not yet a contact: the card makes a new contact from it.
const Ulm::Contacts::ContactPtr& aNumber(CardView& v)
{
    static Ulm::Contacts::ContactPtr held;
    // The temporary flag marks a contact that is not yet saved; saving has to clear it.
    held = v.manager->contactsManager()->createContact(-1);
    held->setTemporary(true);
    held->setListProperty(92, {"2145550777"});
    return held;
}

TEST(ContactCardView, TheDeleteButtonRemovesTheContactWithOrWithoutTheQuestion)
{
    for (const bool ask : {false, true}) {
        SCOPED_TRACE(ask);
        CardView v(storedAnn);
        // Decides whether deletion asks first; written before show(), so it is in place when the
        // page is built.
        Ulm::Setting::Settings(0, v.manager->getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(32), ask);
        QObject* page = v.show();
        ASSERT_TRUE(page);
        ASSERT_TRUE(QMetaObject::invokeMethod(page, "startEdit"));
        EXPECT_EQ(v.card->mode(), 3);
        QObject* button = v.child("deleteContactButton");
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->property("visible").toBool());
        // Without the question the contact is deleted during the click itself, so the spy has to
        // be listening beforehand.
        QSignalSpy closed(v.card, &ContactCardData::close);
        // Emits the button's signal directly, which needs no mouse event or window focus.
        ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
        if (ask) {
            // The question (shown by the main window) is answered.
            EXPECT_TRUE(v.manager->contactsManager()->getContact("41"));
            // Stands in for the user's answer. Until it arrives the contact must still be in the
            // store, as checked above.
            v.card->handleKrwDialogCallback(Ulm::KrwDialog::DeleteContact, Ulm::KrwDialog::Confirmed);
        }
        EXPECT_FALSE(v.manager->contactsManager()->getContact("41"));
        EXPECT_GE(closed.count(), 1);
    }
}

// Saves the same temporary contact under three directory answers. The contact is added in each
// case; only a single match also fills in the directory's number.
TEST(ContactCardView, SavingANewContactAddsItWithTheDirectorysMatch)
{
    struct Case {
        const char* what;
        SearchController::SyncAnswer answer;
        QString directoryNumber; // empty: none applied
    };
    const Case cases[] = {
            {"one match", SearchController::OneMatch, "9725550100"},
            {"several matches", SearchController::SeveralMatches, QString()},
            {"directory error", SearchController::SyncFails, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardView v(aNumber);
        v.manager->config()->setValue(31, QStringLiteral("automatic"));
        QObject* page = v.show();
        ASSERT_TRUE(page);
        // The directory answers the sync of the save.
        ASSERT_TRUE(v.card->syncingPossible());
        // Every case offers the same value for property 27, so the answer kind alone decides
        // whether it reaches the contact: "9725550100" for one match, empty for several matches or
        // an error.
        v.manager->searchController()->setSyncAnswer(c.answer, {{27, "9725550100"}});
        // Mode 2 edits a contact yet to be added; entering it must not store anything, so the
        // contact is still temporary.
        v.uiData->setContactCardMode(2);
        ASSERT_EQ(v.card->mode(), 2);
        EXPECT_TRUE(v.card->contact()->isTemporary());
        EXPECT_EQ(v.card->getContactFieldValue(FieldData::WorkCommunicationGroup, 0), "2145550777");
        QSignalSpy added(v.card, &ContactCardData::contactAdded);
        page->setProperty("displayName", "Ann Lee");
        ASSERT_TRUE(QMetaObject::invokeMethod(page, "saveContact"));
        // The directory's answer may arrive after saveContact has returned, so the test waits for
        // the signal before it reads the result.
        ASSERT_TRUE(QTest::qWaitFor([&] { return added.count() >= 1; }, kWaitMs));
        EXPECT_EQ(v.card->mode(), 1);
        // Taken from the card again after the save, so the checks apply to the contact that the
        // card now shows.
        const Ulm::Contacts::ContactPtr saved = v.card->contact();
        EXPECT_FALSE(saved->isTemporary());
        EXPECT_EQ(saved->getDisplayName(), "Ann Lee");
        EXPECT_EQ(saved->getListProperty(92), QStringList{"2145550777"});
        EXPECT_EQ(saved->getPropertyValue(27).toString(), c.directoryNumber);
        // Looks up by pointer: the object on the card must be the one in the store, not merely an
        // equal copy.
        EXPECT_TRUE(v.manager->contactsManager()->getContactPtr(saved.data()));
    }
}

TEST(ContactCardView, TheWindowsSaveAndCancelEntriesActOnTheEdit)
{
    CardView v(storedAnn);
    QObject* page = v.show();
    ASSERT_TRUE(page);
    ASSERT_TRUE(QMetaObject::invokeMethod(page, "startEdit"));
    // Changes the page's own text only; the contact keeps "Ann Lee" until a save, which is why
    // cancelling has nothing to undo.
    page->setProperty("displayName", "Ann Smith");
    // Emitted on the card as the window's entry would do it. The mode is checked with no wait, so
    // the page has to react within the emission.
    emit v.card->cancelEdit();
    EXPECT_EQ(v.card->mode(), 1);
    EXPECT_EQ(v.contact->getDisplayName(), "Ann Lee");

    ASSERT_TRUE(QMetaObject::invokeMethod(page, "startEdit"));
    page->setProperty("displayName", "Ann Smith");
    emit v.card->saveDetails();
    EXPECT_EQ(v.card->mode(), 1);
    EXPECT_EQ(v.contact->getDisplayName(), "Ann Smith");
    // In view mode neither entry does anything.
    emit v.card->saveDetails();
    emit v.card->cancelEdit();
    EXPECT_EQ(v.card->mode(), 1);
}

} // namespace
