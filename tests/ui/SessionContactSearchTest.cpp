// A session's own contact search (the editions that add participants by searching contacts), and
// the session's texts after a change of the program's language.
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Application.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/Search/SearchManager.h"

#include "outside/ulm/Controllers/CommsSessionController.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Actions = Utils::Actions::CommunicationsWindowMenuActions;

bool waitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 60000);
}

// Every display text of the model's rows and of their children, one level deep (the result rows
// sit under their groups).
QStringList texts(const QAbstractItemModel* model)
{
    QStringList result;
    if (!model)
        return result;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        result << index.data().toString();
        for (int child = 0; child < model->rowCount(index); ++child)
            result << model->index(child, 0, index).data().toString();
    }
    return result;
}

// The editions are process-wide: each case sets its own and leaves the default behind.
struct Editions {
    Editions(bool plenar, bool ucaas)
    {
        Ulm::Setting::Settings::setDesktopPlenarMode(plenar);
        Ulm::Setting::Settings::setUCaaSVariant(ucaas);
    }
    ~Editions()
    {
        Ulm::Setting::Settings::setDesktopPlenarMode(false);
        Ulm::Setting::Settings::setUCaaSVariant(false);
    }
};

// The search exists in the Plenar desktop mode and in the UCaaS variant, and only there. Where it
// exists, the text typed reaches it and its rows list the contacts that match; elsewhere the
// properties are null and a typed text is refused with a failed check.
TEST(SessionContactSearch, ExistsInTheSearchingEditionsAndFindsContacts)
{
    struct Case {
        bool plenar;
        bool ucaas;
        bool searches;
    };
    const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "plenar " << c.plenar << ", ucaas " << c.ucaas);
        Editions editions(c.plenar, c.ucaas);
        UiTest::SessionUiDataFixture f("tessel-session-search");
        f.session->contactsManager()->putContact("bo", "Bo Park", "bo@example.com");
        Utils::CommunicationSessionUiData& data = f.make(Session::Call);
        auto* model = data.property("contactModel").value<QAbstractItemModel*>();
        QObject* selection = data.property("selectionHandler").value<QObject*>();
        if (!c.searches) {
            EXPECT_EQ(model, nullptr);
            EXPECT_EQ(selection, nullptr);
            UiTest::LogCapture log;
            QMetaObject::invokeMethod(&data, "searchTextChanged", Q_ARG(QString, QStringLiteral("ann")));
            data.addSearchModelsToPodHandler();
            EXPECT_EQ(log.countStart(QtCriticalMsg, "m_SearchManager failed. Returning from failed assertion"), 2) << log.lines(QtCriticalMsg).join(QLatin1Char('|')).toStdString();
            continue;
        }
        ASSERT_NE(model, nullptr);
        EXPECT_NE(selection, nullptr);
        ASSERT_NE(data.searchManager(), nullptr);
        EXPECT_EQ(data.searchManager()->context(), 4) << "the search of a session window";

        // Typed from QML: the search waits for the typing to pause, then lists the match only.
        QMetaObject::invokeMethod(&data, "searchTextChanged", Q_ARG(QString, QStringLiteral("ann")));
        EXPECT_EQ(data.searchManager()->searchText(), QStringLiteral("ann"));
        ASSERT_TRUE(waitFor([&] {
            const QStringList shown = texts(data.property("contactModel").value<QAbstractItemModel*>());
            return shown.contains("Ann Lee") && !shown.contains("Bo Park");
        })) << texts(data.property("contactModel").value<QAbstractItemModel*>()).join('|').toStdString();

        QMetaObject::invokeMethod(&data, "searchTextChanged", Q_ARG(QString, QStringLiteral("bo")));
        ASSERT_TRUE(waitFor([&] {
            const QStringList shown = texts(data.property("contactModel").value<QAbstractItemModel*>());
            return shown.contains("Bo Park") && !shown.contains("Ann Lee");
        }));
        UiTest::LogCapture log;
        data.addSearchModelsToPodHandler();
        EXPECT_EQ(log.countStart(QtCriticalMsg, "m_SearchManager failed"), 0);
    }
}

// The visible items under the item whose "text" is the given one (the list's rows are items of
// the list's content, not children of the page).
QQuickItem* itemWithText(QQuickItem* item, const QString& text)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->property("text").toString() == text && item->objectName().startsWith("addParticipantResult"))
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = itemWithText(child, text))
            return found;
    }
    return nullptr;
}

// From the session's menu (Conference With, New) the session page opens its contact search: the
// typed text lists the matching contacts, a click adds the chosen one to the session through the
// core and closes the search. Escape closes it too. Without a search the panel never shows.
TEST(SessionContactSearch, TheSessionPageAddsAParticipantFoundByName)
{
    for (bool plenar : {true, false}) {
        SCOPED_TRACE(plenar ? "plenar" : "no search");
        Editions editions(plenar, false);
        UiTest::SessionUiDataFixture f("tessel-session-add-panel");
        f.session->contactsManager()->putContact("bo", "Bo Park", "bo@example.com");
        auto* call = new Ulm::MediaEngine::Call(3);
        call->setState(3);
        Utils::CommunicationSessionUiData& data = f.make(Session::Call, call);
        // The established call may take more participants: the menu offers Conference With, New
        // (the window manager activates a session's call when it starts).
        f.core->setAllowedToInvite(true);
        data.activateCall();
        QAction* addNew = data.menuActions()->getAction(Actions::ActionAddParticipantsNew);
        ASSERT_NE(addNew, nullptr);
        ASSERT_TRUE(addNew->isEnabled());
        QQuickView view;
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.rootContext()->setContextProperty(QStringLiteral("commsSessionUiData"), &data);
        view.setSource(QUrl(QStringLiteral("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")));
        ASSERT_EQ(view.status(), QQuickView::Ready);
        view.resize(600, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        auto* panel = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("addParticipantPanel"));
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible());

        addNew->trigger();
        ASSERT_TRUE(data.addParticipantsVisible());
        if (!plenar) {
            EXPECT_FALSE(panel->isVisible()) << "nothing to search with";
            continue;
        }
        ASSERT_TRUE(panel->isVisible());
        auto* field = view.rootObject()->findChild<QQuickItem*>(QStringLiteral("addParticipantSearchField"));
        ASSERT_NE(field, nullptr);
        view.requestActivate();
        ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
        for (char key : {'b', 'o'})
            QTest::keyClick(&view, key);
        EXPECT_EQ(data.searchManager()->searchText(), QStringLiteral("bo"));
        QQuickItem* row = nullptr;
        ASSERT_TRUE(waitFor([&] {
            row = itemWithText(panel, QStringLiteral("Bo Park"));
            return row && !itemWithText(panel, QStringLiteral("Ann Lee"));
        }));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        ASSERT_TRUE(waitFor([&] { return !panel->isVisible(); }));
        EXPECT_EQ(f.session->commsSessionController()->calls().count(QStringLiteral("addParticipant bo")), 1);
        EXPECT_FALSE(data.addParticipantsVisible());
        EXPECT_EQ(field->property("text").toString(), QString());

        // Opened again, Escape closes it without adding anyone.
        addNew->trigger();
        ASSERT_TRUE(waitFor([&] { return field->hasActiveFocus(); }));
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_FALSE(data.addParticipantsVisible());
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(f.session->commsSessionController()->calls().filter(QStringLiteral("addParticipant")).size(), 1);
    }
}

// Without the session's configuration there is no search, and the failed check names it.
TEST(SessionContactSearch, NoSearchWithoutTheConfiguration)
{
    Editions editions(true, false);
    UiTest::SessionUiDataFixture f("tessel-session-search-noconfig");
    auto* core = new Session(f.contact);
    core->setInitialState(Session::Call);
    UiTest::LogCapture log;
    {
        Utils::CommunicationSessionUiData data(core, f.factory.get(), nullptr, nullptr);
        EXPECT_EQ(data.property("contactModel").value<QAbstractItemModel*>(), nullptr);
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "config failed. Returning from failed assertion")) << log.lines(QtCriticalMsg).join(QLatin1Char('|')).toStdString();
    }
    delete core;
}

// A tab's title and call state are the program's texts: a language change forms them again, also
// for a session that no window shows (the window of its own forms its title itself).
TEST(SessionUiDataLanguage, TitleAndCallStateFollowTheLanguage)
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    UiTest::SessionUiDataFixture f("tessel-session-language");
    auto* call = new Ulm::MediaEngine::Call(7);
    call->setState(3);
    Utils::CommunicationSessionUiData& group = f.make(Session::Chat | Session::GroupChat, call);
    ASSERT_EQ(group.title(), QStringLiteral("Group"));
    ASSERT_EQ(group.property("callState").toString(), QStringLiteral("In a Call"));
    QSignalSpy states(&group, &Utils::CommunicationSessionUiData::tabCallStateChanged);

    struct English {
        Application* app;
        ~English()
        {
            app->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_en"),
                               QStringLiteral(":/translations"));
        }
    } english{app};
    ASSERT_TRUE(app->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_de"),
                                   QStringLiteral(":/translations")));
    EXPECT_TRUE(waitFor([&] { return group.title() == QStringLiteral("Gruppe"); })) << group.title().toStdString();
    EXPECT_GE(states.count(), 1);
    EXPECT_EQ(group.property("callState").toString(), QStringLiteral("Im Gespräch"));

    ASSERT_TRUE(app->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_en"),
                                   QStringLiteral(":/translations")));
    EXPECT_TRUE(waitFor([&] { return group.title() == QStringLiteral("Group"); })) << group.title().toStdString();
    EXPECT_EQ(group.property("callState").toString(), QStringLiteral("In a Call"));

    // A session that has gone keeps its last title and logs nothing on a change.
    delete f.core;
    f.core = nullptr;
    const int before = states.count();
    UiTest::LogCapture log;
    ASSERT_TRUE(app->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_de"),
                                   QStringLiteral(":/translations")));
    ASSERT_TRUE(waitFor([&] { return states.count() > before; }));
    EXPECT_EQ(group.title(), QStringLiteral("Group"));
    EXPECT_EQ(group.property("callState").toString(), QString());
    EXPECT_EQ(log.countStart(QtCriticalMsg, "m_Session && m_ProvidersFactory failed"), 0);
}

} // namespace
