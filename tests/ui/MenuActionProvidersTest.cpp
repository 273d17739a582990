// The application's menu actions, the default call action and the menu-bar texts: translations
// from real catalogues, the configuration, the sort and park menus, and the user's default call
// type across restarts.

#include "outside/ulm/Actions/ActionsProviderFactory.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/Helper.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/SettingKey.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/SettingsNotifier.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Providers/DefaultCallActionProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/MenuBar/MenuBarTexts.h"
#include "ui/pc/libqml/utils/QmlHelper.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Providers::DefaultCallActionId;
using Providers::DefaultCallActionProvider;
using Providers::MenuActionId;
using Ulm::Actions::Action;
namespace MenuBar = Utils::MenuBar;

// The name that fills "%1" in the expected texts, read from the running program so that the checks
// hold whatever the test program is called.
QString app()
{
    return QCoreApplication::applicationName();
}

// --- Catalogues ---

QString findTool(const char* name)
{
    // The search path is tried first, then the usual Qt 5 tool directories, which are often not on
    // it. An empty result means that neither has the tool, and Catalogue turns that into its error
    // text.
    QString path = QStandardPaths::findExecutable(QLatin1String(name));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QLatin1String(name), {QStringLiteral("/usr/lib/qt5/bin"),
                                                                    QStringLiteral("/usr/lib/x86_64-linux-gnu/qt5/bin")});
    return path;
}

// The translation a catalogue made here gives: the source text, " @" and the note (whose "%1"
// reads "P1", so that only the text's own place holder is filled).
QString translated(const QString& source, const QString& note = QString())
{
    // For "&Exit %1" with the note "%1 is the application name" this gives "&Exit %1 @P1 is the
    // application name". QString::arg() replaces every occurrence of the lowest place holder, so a
    // "%1" left in the note would be filled too. Without a note, "Exit" becomes "Exit @".
    return source + QStringLiteral(" @") + QString(note).replace(QStringLiteral("%1"), QStringLiteral("P1"));
}

// Gives every message of a catalogue the translation above.
bool fillCatalogue(const QString& tsPath)
{
    // Copies the document token by token into memory and replaces just the translations on the
    // way. The result goes back to the same path, so nothing is written until the whole input has
    // been read.
    QFile in(tsPath);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray out;
    QXmlStreamReader reader(&in);
    QXmlStreamWriter writer(&out);
    QString source;
    QString comment;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("message")) {
            // Source and note belong to one message. Clearing them here keeps a message without a
            // note from taking over the note of the message before it.
            source.clear();
            comment.clear();
        } else if (reader.isStartElement() && reader.name() == QLatin1String("source")) {
            // readElementText() moves the reader to the end tag, so the text and the end element
            // are written by hand, and the continue keeps the general copy below from writing the
            // end tag twice.
            writer.writeCurrentToken(reader);
            source = reader.readElementText();
            writer.writeCharacters(source);
            writer.writeEndElement();
            continue;
        } else if (reader.isStartElement() && reader.name() == QLatin1String("comment")) {
            writer.writeCurrentToken(reader);
            comment = reader.readElementText();
            writer.writeCharacters(comment);
            writer.writeEndElement();
            continue;
        } else if (reader.isStartElement() && reader.name() == QLatin1String("translation")) {
            // Relies on source and comment standing before translation within a message, as
            // lupdate writes them. The new element is written without attributes, so a mark such
            // as "unfinished" is dropped as well.
            writer.writeTextElement(QStringLiteral("translation"), translated(source, comment));
            // Moves past the old translation and its children, which would otherwise be copied
            // after the new one.
            reader.skipCurrentElement();
            continue;
        }
        if (!reader.isDTD())
            writer.writeCurrentToken(reader);
    }
    // atEnd() is also true after a parse error, so the end of the loop does not mean success.
    // Checking before the file is opened for writing leaves a catalogue that cannot be parsed as
    // it was.
    if (reader.hasError())
        return false;
    in.close();
    QFile file(tsPath);
    // A short write counts as a failure too, since lrelease would otherwise read a cut-off
    // catalogue.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

// A catalogue made by lupdate from the program's sources and compiled by lrelease, installed
// while it lives.
class Catalogue {
public:
    // Does all the work in steps: extract the texts, keep a copy, fill in translations, compile,
    // load and install. A constructor has no return value, so a missing tool, a failed run or a
    // catalogue that does not load is reported through error().
    Catalogue()
    {
        const QString lupdate = findTool("lupdate");
        const QString lrelease = findTool("lrelease");
        if (lupdate.isEmpty() || lrelease.isEmpty()) {
            m_Error = QStringLiteral("lupdate or lrelease not found");
            return;
        }
        const QString root = QStringLiteral(TESSEL_SOURCE_DIR "/ui/pc/");
        QStringList arguments{QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                              QStringLiteral("-I"), QStringLiteral(TESSEL_SOURCE_DIR)};
        // Each source whose texts are compared with translated() has to be listed here. A text
        // from a file that is not listed has no entry in the catalogue and comes back
        // untranslated.
        for (const char* file : {"Utils/MenuBar/MenuBarTexts.cpp", "Providers/MenuActionProvider.h",
                                 "Providers/MenuActionProvider.cpp", "Providers/MenuActionProviderWin.cpp",
                                 "Providers/DefaultCallActionProvider.h", "Providers/DefaultCallActionProvider.cpp"})
            arguments << root + QLatin1String(file);
        const QString ts = m_Dir.filePath(QStringLiteral("menus_xx.ts"));
        const QString qm = m_Dir.filePath(QStringLiteral("menus_xx.qm"));
        arguments << QStringLiteral("-ts") << ts;
        // The order matters: readSource() has to keep lupdate's output before fillCatalogue()
        // overwrites it, and lrelease has to see the filled version. The first step that fails
        // stops the chain.
        if (!run(lupdate, arguments) || !readSource(ts) || !fillCatalogue(ts) || !run(lrelease, {QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm}))
            return;
        if (!m_Translator.load(qm)) {
            m_Error = QStringLiteral("catalogue does not load");
            return;
        }
        // Installing does not hand over ownership, so the translator is a member and has to be
        // removed before it is destroyed.
        QCoreApplication::installTranslator(&m_Translator);
        m_Installed = true;
    }
    // Later tests compare with the plain English texts, so the translator must not outlive this
    // object.
    ~Catalogue()
    {
        if (m_Installed)
            QCoreApplication::removeTranslator(&m_Translator);
    }
    QString error() const { return m_Error; }
    // The catalogue as lupdate wrote it.
    QString source() const { return m_Source; }

private:
    bool readSource(const QString& ts)
    {
        // Opened as it stands on disk, so that source() can show details such as doubled blanks in
        // a note exactly as lupdate wrote them.
        QFile file(ts);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_Source = QString::fromUtf8(file.readAll());
        return true;
    }

    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        // Puts the tool's error output into the same stream, so that one readAll() gives the whole
        // message for m_Error.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // waitForFinished() is false both after the two minutes and when the program could not
        // start. A crash shows in the exit status, an error of the tool itself in its exit code.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            m_Error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll());
            return false;
        }
        return true;
    }

    // Declared before the translator, so the directory with the compiled catalogue is removed only
    // after the translator that loaded it has gone.
    QTemporaryDir m_Dir;
    QTranslator m_Translator;
    bool m_Installed = false;
    QString m_Error;
    QString m_Source;
};

// --- Sessions ---

// A signed-in session with its factory; user settings in memory unless bound to a file.
struct Session {
    Session() : factory(&manager, manager.contactsManager(), nullptr, nullptr) {}
    // Writes to the session's configuration, which is separate from the user settings below. A
    // provider sees the values once applyConfiguration() has been given the manager.
    void configure(std::initializer_list<std::pair<int, QVariant>> values)
    {
        for (const auto& value : values)
            manager.config()->setValue(value.first, value.second);
    }
    // The database getter is not const, hence the cast; the function itself only reads. A Settings
    // object is built for each call, and a key that has no value gives an invalid QVariant, which
    // the tests compare with "nothing stored".
    QVariant userSetting(int key) const
    {
        return Ulm::Setting::Settings(0, const_cast<Ulm::Sessions::SessionManagerBase&>(manager).getUserLocalDataDb())
            .value(Ulm::Setting::UserKey(key));
    }
    void setUserSetting(int key, const QVariant& value)
    {
        Ulm::Setting::Settings(0, manager.getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(key), value);
    }

    // Declared before the factory, which takes its address in the constructor and must therefore
    // be built after it and destroyed before it.
    Ulm::Sessions::SessionManagerBase manager;
    Providers::Factory factory;
};

// Counts the writes of one user setting.
class SettingWrites {
public:
    explicit SettingWrites(int key) : m_Key(key)
    {
        // The connection has no receiver object that could end it, and the lambda keeps a pointer
        // to this counter, so the destructor has to disconnect. The database argument is ignored:
        // a write of the key counts in whichever user database it happens.
        m_Connection = QObject::connect(Ulm::Setting::Settings::getNotifier(),
                                        &Ulm::Setting::SettingsNotifier::userSettingChanged,
                                        [this](Ulm::Data::UserLocalDataDb*, int key, const QVariant&) {
                                            if (key == m_Key)
                                                ++m_Count;
                                        });
    }
    ~SettingWrites() { QObject::disconnect(m_Connection); }
    int count() const { return m_Count; }

private:
    int m_Key;
    int m_Count = 0;
    QMetaObject::Connection m_Connection;
};

// Dereferences the action without a check, so the id must name one that still exists in the
// provider.
bool visible(const Providers::MenuActionProvider& provider, MenuActionId::Value id)
{
    return provider.getAction(id)->isVisible();
}

} // namespace

// --- Texts from real catalogues ---

TEST(MenuTexts, TranslatedFromCataloguesMadeByLupdateAndLreleaseWithTheirNotes)
{
    Catalogue catalogue;
    ASSERT_TRUE(catalogue.error().isEmpty()) << catalogue.error().toStdString();

    // Menu-bar texts: the note picks the entry; the application name is filled after translation.
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EQuit),
              translated(QStringLiteral("&Exit %1"), QStringLiteral("In File/ menu on Windows platform, %1 is the application name")).arg(app()));
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EShowAppWhenSharing),
              translated(QStringLiteral("Sh&ow %1 When Sharing"), QStringLiteral("In ../Sharing/, %1 is the application name")).arg(app()));
    // Both ids share one source text and one note. The note is part of the lookup key, so its
    // doubled blank has to be the same in the code and in the catalogue; with a single blank the
    // text would come back untranslated.
    const QString viewed = translated(QStringLiteral("&Mark as Viewed"), QStringLiteral("In ../Calls/ and ../Voicemails/  menus"));
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EMarkCallAsViewed), viewed);
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EMarkVoiceMailAsViewed), viewed);
    EXPECT_TRUE(catalogue.source().contains(QStringLiteral("<comment>In ../Calls/ and ../Voicemails/  menus</comment>")))
        << "the note keeps its two blanks";
    // Two menu ids with one text between them.
    EXPECT_EQ(MenuBar::getText(MenuBar::MenuId::EConversations), MenuBar::getText(MenuBar::MenuId::ECommunication));
    EXPECT_EQ(MenuBar::getText(MenuBar::MenuId::EAddToGroup), translated(QStringLiteral("Add to Group"), QStringLiteral("In .../Profile/ menu")));
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::ECut), translated(QStringLiteral("&Cut"), QStringLiteral("In Edit/ menu")));

    // Core action texts: one source text under two notes.
    Ulm::Controllers::CommunicationSession session{Ulm::Contacts::ContactPtr{}};
    Ulm::Actions::Provider sessionProvider;
    sessionProvider.setActionSource(&session);
    // The same source "&Chat" is looked up twice, in a session window and in the contact menus.
    // The translations differ only in the note, so a lookup that ignored the note would fail one
    // of the two checks.
    EXPECT_EQ(MenuBar::getText(Action::Chat, MenuBar::Context::ECommsActions, true, &sessionProvider),
              translated(QStringLiteral("&Chat"), QStringLiteral("In Communication/ and ../any_communication/ menus")));
    EXPECT_EQ(MenuBar::getText(Action::Chat, MenuBar::Context::EContactsCommsActions, false, nullptr),
              translated(QStringLiteral("&Chat"), QStringLiteral("In Contacts/ and Contact/ menus")));
    EXPECT_EQ(MenuBar::getText(Action::AudioCall, MenuBar::Context::EVoiceMailCommsActions, true, &sessionProvider),
              translated(QStringLiteral("Audio Ca&ll"), QStringLiteral("In Contacts/, Contact/ and Voicemail/ menus")));
    // The place holder is filled after the lookup: the entry is found under "V&iew %1", and the
    // hub text goes into the translated result.
    EXPECT_EQ(MenuBar::getText(Action::ViewHub, MenuBar::Context::EContactsCommsActions, false, nullptr),
              translated(QStringLiteral("V&iew %1"), QStringLiteral("In Contacts/ and Contact/ menus, %1 will be translated Hub text"))
                  .arg(QStringLiteral("getHubTranslation")));

    // Application actions: the translator comment is the disambiguation.
    Providers::MenuActionProviderWin provider;
    // The actions have no text until this call, so it has to come before the texts are read.
    provider.retranslateActions();
    EXPECT_EQ(provider.getAction(MenuActionId::ActionAbout)->text(),
              translated(QStringLiteral("&About %1"), QStringLiteral("In File/ and application_name/ menus, %1 is the application name")).arg(app()));
    EXPECT_EQ(provider.getAction(MenuActionId::ActionQuit)->text(), translated(QStringLiteral("Exit")));
    EXPECT_EQ(provider.getAction(MenuActionId::ActionHelp)->text(), translated(QStringLiteral("&Help"), QStringLiteral("In Help/ menu")));
    EXPECT_EQ(provider.getAction(MenuActionId::ActionCallParkRetrieveSIP)->text(),
              translated(QStringLiteral("With %1"), QStringLiteral("In ../Retrieve Parked Call/ menu, %1 is the application name"))
                  .arg(app()));
    EXPECT_EQ(provider.getAction(MenuActionId::ActionCallParkRetrieveROVA)->text(),
              translated(QStringLiteral("With Phone"), QStringLiteral("In ../Retrieve Parked Call/ menu")));
    // The application's entry is named after its neighbour: with both visible it reads "With %1",
    // alone it takes the full "&Retrieve Parked Call". Hiding the other entry does not rename it
    // by itself in this test, so the texts are made again.
    provider.getAction(MenuActionId::ActionCallParkRetrieveROVA)->setVisible(false);
    provider.retranslateActions();
    EXPECT_EQ(provider.getAction(MenuActionId::ActionCallParkRetrieveSIP)->text(),
              translated(QStringLiteral("&Retrieve Parked Call"), QStringLiteral("In Calls/ menu")));
    // With neither a menu nor a parent given, the new menu belongs to the caller, here to the
    // unique_ptr.
    std::unique_ptr<QMenu> sort(provider.getSortContactsMenuItems(nullptr, nullptr));
    EXPECT_EQ(sort->title(), translated(QStringLiteral("Sort Contacts")));
    sort.reset();
    std::unique_ptr<QMenu> full(provider.getFullActionsMenu());
    QStringList subMenus;
    // Entries without a menu are plain actions or separators; the rest give the titles of the
    // sub-menus.
    for (QAction* action : full->actions())
        if (action->menu())
            subMenus << action->menu()->title();
    EXPECT_TRUE(subMenus.contains(translated(QStringLiteral("Sort Contacts")))) << subMenus.join('|').toStdString();

    // The default call action's menu, also when the language changes while it is open.
    Session signedIn;
    DefaultCallActionProvider calls;
    // Unlike the menu actions above, a call action has its text as soon as it is added.
    QAction* audio = calls.addAction(DefaultCallActionId::AudioCall, new QAction(&calls));
    calls.addAction(DefaultCallActionId::VideoCall, new QAction(&calls));
    EXPECT_EQ(audio->text(), translated(QStringLiteral("Audio Call")));
    calls.initialize(&signedIn.factory);
    QMenu* menu = calls.getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), translated(QStringLiteral("Dialing Service")));
    // popup() returns at once, where exec() would block, so the rest of the test runs while the
    // menu is open.
    menu->popup(QPoint(10, 10));
    // Both texts are emptied first, so the checks below pass only if retranslateActions() writes
    // to the open menu and to its existing actions.
    audio->setText(QString());
    menu->setTitle(QString());
    calls.retranslateActions();
    EXPECT_EQ(menu->title(), translated(QStringLiteral("Dialing Service")));
    EXPECT_EQ(audio->text(), translated(QStringLiteral("Audio Call")));
    EXPECT_EQ(calls.action(int(DefaultCallActionId::VideoCall))->text(), translated(QStringLiteral("Video Call")));
    menu->hide();
}

TEST(MenuTexts, CoreActionTextsFollowTheSessionAndTheLayout)
{
    // There is no contact behind this session, so the call object is the only state the cases
    // change.
    Ulm::Controllers::CommunicationSession session{Ulm::Contacts::ContactPtr{}};
    Ulm::Actions::Provider provider;
    provider.setActionSource(&session);
    const auto none = [&] { session.setCallObject(nullptr); };
    const auto audio = [&] { session.setCallObject(new Ulm::MediaEngine::Call(1, Ulm::MediaEngine::Call::Audio)); };
    const auto video = [&] { session.setCallObject(new Ulm::MediaEngine::Call(1, Ulm::MediaEngine::Call::Video)); };
    // Each row sets a call state and then asks for one text. The context decides whether the call
    // matters: during an audio call the video action reads "Start &Video" in a session window, but
    // stays "&Video Call" in the voicemail and contact layouts.
    const struct {
        const char* what;
        std::function<void()> state;
        int id;
        MenuBar::Context::Value context;
        bool commsStore;
        const char* text;
    } cases[] = {
        {"call in a session window", audio, Action::AudioCall, MenuBar::Context::ECommsActions, true, "End C&all"},
        {"no call, session window", none, Action::AudioCall, MenuBar::Context::ECommsActions, true, "Audio Ca&ll"},
        {"no call, voicemail layout", none, Action::AudioCall, MenuBar::Context::EVoiceMailCommsActions, true, "Audio Ca&ll"},
        {"audio-only call", audio, Action::VideoCall, MenuBar::Context::ECommsActions, true, "Start &Video"},
        {"video call", video, Action::VideoCall, MenuBar::Context::ECommsActions, true, "Stop &Video"},
        {"no call, session window", none, Action::VideoCall, MenuBar::Context::ECommsActions, true, "&Video Call"},
        {"audio call seen from the voicemail layout", audio, Action::VideoCall, MenuBar::Context::EVoiceMailCommsActions, true, "&Video Call"},
        {"contact menus", audio, Action::VideoCall, MenuBar::Context::EContactsCommsActions, false, "&Video Call"},
        {"call from other device during a call", audio, Action::OtherDeviceCall, MenuBar::Context::ECommsActions, true, "Call fro&m Other Device"},
        {"delete", none, Action::DeleteContact, MenuBar::Context::EContactsEditActions, false, "&Delete Contact"},
        {"hide hub", none, Action::HideHub, MenuBar::Context::EContactsEditActions, false, "&Hide getHubTranslation"},
    };
    UiTest::LogCapture log;
    for (const auto& c : cases) {
        // The state is set anew for each row, so rows can be added or reordered freely.
        c.state();
        EXPECT_EQ(MenuBar::getText(static_cast<Action::Id>(c.id), c.context, c.commsStore, &provider), QLatin1String(c.text)) << c.what;
    }
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty());
    session.setCallObject(nullptr);

    // For these ids the result is an empty text and exactly two critical lines, first the invalid
    // id and then the failed assertion. The log is cleared on each pass because the whole list of
    // lines is compared.
    for (int id : {7, 10, 11, 23, -1, 9999}) {
        log.clear();
        EXPECT_EQ(MenuBar::getText(static_cast<Action::Id>(id), MenuBar::Context::EMainWindow, false, nullptr), QString()) << id;
        EXPECT_EQ(log.lines(QtCriticalMsg),
                  QStringList({QStringLiteral("invalid id: ") + Action::enumToString(static_cast<Action::Id>(id)),
                               QStringLiteral("false failed")}))
            << id;
    }
    EXPECT_EQ(Action::enumToString(Action::StartSharing), QStringLiteral("Id::StartSharing"));
}

TEST(MenuTexts, TooltipsAreTheActionsTexts)
{
    QML::QmlHelper helper;
    Ulm::Actions::Provider provider;
    // Tooltips have no shortcut mark: the action that menus call "Audio Ca&ll" reads "Audio Call"
    // here.
    EXPECT_EQ(helper.getTooltip(Action::Email, &provider), QStringLiteral("Email"));
    EXPECT_EQ(helper.getTooltip(Action::AudioCall, nullptr), QStringLiteral("Audio Call"));
    // The helper stands in as an object of the wrong class; the text is the same as with no
    // provider at all.
    EXPECT_EQ(helper.getTooltip(Action::AudioCall, &helper), QStringLiteral("Audio Call")) << "not a provider";
    EXPECT_EQ(helper.getTooltip(-1, nullptr), QString());
}

// --- Application menu actions ---

TEST(MenuActionProvider, OneActionPerIdAndNoTextForOthers)
{
    Providers::MenuActionProvider provider;
    // The ids form an unbroken range that ends before LastValue, so an id added inside it is
    // covered here without a change to the test.
    for (int id = MenuActionId::ActionAbout; id < MenuActionId::LastValue; ++id) {
        QAction* action = provider.getAction(static_cast<MenuActionId::Value>(id));
        ASSERT_NE(action, nullptr) << id;
        EXPECT_EQ(action->parent(), &provider);
        // getActionText() works out a text without setting it on the action, so the action can be
        // blank while its text is already known.
        EXPECT_TRUE(action->text().isEmpty()) << "no text before the first renaming";
        EXPECT_FALSE(provider.getActionText(static_cast<MenuActionId::Value>(id)).isEmpty()) << id;
    }
    // The order counts as well: LinkedActionsRunTheCoresActions expects id 20 at index 3 of the
    // offered actions.
    EXPECT_EQ(provider.acceptedActions(),
              QList<Action::Id>({Action::Id(28), Action::Id(29), Action::Id(30), Action::Id(20), Action::Id(33), Action::Id(45)}));
    EXPECT_EQ(provider.getSourceType(), 10);

    UiTest::LogCapture log;
    for (int id : {9999, 10038, -1}) {
        const auto value = static_cast<MenuActionId::Value>(id);
        EXPECT_EQ(provider.getAction(value), nullptr) << id;
        // Cleared after getAction(), so that the single expected line comes from getActionText()
        // alone.
        log.clear();
        EXPECT_EQ(provider.getActionText(value), QString()) << id;
        EXPECT_EQ(log.lines(QtCriticalMsg), QStringList(QStringLiteral("no such action: ") + Utils::enumToString(value))) << id;
    }
    // The log still holds the lines of the last pass, the one for -1, because nothing has cleared
    // it since.
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("no such action: Value::-1")));

    // Creating an action again replaces the earlier one.
    QPointer<QAction> old = provider.getAction(MenuActionId::ActionHelp);
    QAction* fresh = provider.createAction(MenuActionId::ActionHelp);
    // The QPointer turns null within createAction(), so pointers taken earlier from getAction() do
    // not survive a second creation.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(provider.getAction(MenuActionId::ActionHelp), fresh);
    // An action deleted elsewhere is missing from then on.
    delete fresh;
    // The provider notices the deletion and returns null instead of a dangling pointer. The
    // renaming that follows has to step over the gap and still reach the other actions, as the
    // text of ActionAbout shows.
    EXPECT_EQ(provider.getAction(MenuActionId::ActionHelp), nullptr);
    provider.retranslateActions();
    EXPECT_EQ(provider.getAction(MenuActionId::ActionAbout)->text(), QStringLiteral("&About %1").arg(app()));
}

TEST(MenuActionProvider, ConfigurationShowsAndNamesTheActions)
{
    const QString park = QStringLiteral("&Retrieve Parked Call");
    // A list holding "true" is not a boolean, so it has to count as not set, even though its one
    // element would.
    const QVariant other = QVariant(QStringList{QStringLiteral("true")});
    // The park rows show how the keys combine. SIP needs 125 and 119; ROVA shows with 119 and 413,
    // even without 125. With {119, 413} SIP therefore stays hidden, ROVA shows, and both keep the
    // full text. Only when both show do they become "With ..." entries. In the last row, the texts
    // "true" and "1" count as true, so 125 with 118 shows the pull action.
    const struct {
        const char* what;
        std::initializer_list<std::pair<int, QVariant>> values;
        bool sip, rova, pull, testCall, newInvitation, copyLink, emailLink, copyGuest, emailGuest;
        QString sipText, rovaText;
    } cases[] = {
        {"nothing configured", {}, false, false, false, false, false, false, false, false, false, park, park},
        {"values of another type", {{125, other}, {119, other}, {413, other}, {98, QVariant()}},
         false, false, false, false, false, false, false, false, false, park, park},
        {"park by the application only", {{125, true}, {119, true}, {413, false}},
         true, false, false, false, false, false, false, false, false, park, park},
        {"park both ways", {{125, true}, {119, true}, {413, true}},
         true, true, false, false, false, false, false, false, false, QStringLiteral("With %1").arg(app()),
         QStringLiteral("With Phone")},
        {"park by phone only", {{119, true}, {413, true}}, false, true, false, false, false, false, false, false, false, park, park},
        {"pull and test call", {{125, true}, {118, true}, {110, true}}, false, false, true, true, false, false, false, false, false, park, park},
        {"room invitations", {{98, true}, {102, true}}, false, false, false, false, true, false, false, true, true, park, park},
        {"meeting platform", {{98, true}, {102, true}, {501, true}}, false, false, false, false, false, true, true, false, false, park, park},
        {"text values", {{125, QStringLiteral("true")}, {118, QStringLiteral("1")}}, false, false, true, false, false, false, false, false, false, park, park},
    };
    for (const auto& c : cases) {
        // A new session and provider for each row, so no value or visibility carries over from the
        // row before.
        Session session;
        session.configure(c.values);
        Providers::MenuActionProvider provider;
        // Shown on purpose beforehand: the check below then proves that applying the configuration
        // hides it, not that it merely started hidden.
        provider.getAction(MenuActionId::ActionResetGuestLink)->setVisible(true);
        provider.applyConfiguration(&session.manager);
        EXPECT_EQ(provider.session(), &session.manager);
        EXPECT_EQ(visible(provider, MenuActionId::ActionCallParkRetrieveSIP), c.sip) << c.what;
        EXPECT_EQ(visible(provider, MenuActionId::ActionCallParkRetrieveROVA), c.rova) << c.what;
        EXPECT_EQ(visible(provider, MenuActionId::ActionCallPull), c.pull) << c.what;
        EXPECT_EQ(visible(provider, MenuActionId::ActionTestCall), c.testCall) << c.what;
        EXPECT_EQ(visible(provider, MenuActionId::ActionNewVorraInvitation), c.newInvitation) << c.what;
        EXPECT_EQ(visible(provider, MenuActionId::ActionCopyMeetingLink), c.copyLink) << c.what;
        EXPECT_EQ(visible(provider, MenuActionId::ActionEmailMeetingLink), c.emailLink) << c.what;
        EXPECT_EQ(visible(provider, MenuActionId::ActionCopyGuestInvitation), c.copyGuest) << c.what;
        EXPECT_EQ(provider.getAction(MenuActionId::ActionCopyGuestInvitation)->isEnabled(), c.copyGuest) << c.what;
        EXPECT_EQ(visible(provider, MenuActionId::ActionEmailGuestInvitation), c.emailGuest) << c.what;
        EXPECT_FALSE(visible(provider, MenuActionId::ActionResetGuestLink)) << c.what << ": always hidden";
        // No retranslateActions() is called here, so applying the configuration has to name the
        // two park entries itself, after their visibility is settled.
        EXPECT_EQ(provider.getAction(MenuActionId::ActionCallParkRetrieveSIP)->text(), c.sipText) << c.what;
        EXPECT_EQ(provider.getAction(MenuActionId::ActionCallParkRetrieveROVA)->text(), c.rovaText) << c.what;
    }
}

TEST(MenuActionProvider, ParkedCallEntriesShareASubMenuOnlyWhenBothShow)
{
    const QKeySequence retrieve = Utils::KeyboardShortcuts::getShortcut(Utils::KeyboardShortcuts::sRetrieveParkedCall);
    const QKeySequence pullKey = Utils::KeyboardShortcuts::getShortcut(Utils::KeyboardShortcuts::sPullCall);
    // With an empty key sequence the comparisons below would also pass for actions that were given
    // no shortcut.
    ASSERT_FALSE(retrieve.isEmpty());

    Session both;
    both.configure({{125, true}, {119, true}, {413, true}, {118, true}});
    Providers::MenuActionProvider provider;
    provider.applyConfiguration(&both.manager);
    QMenu menu;
    provider.addRetrieveParkedCallMenuItems(&menu, nullptr);
    QAction* sip = provider.getAction(MenuActionId::ActionCallParkRetrieveSIP);
    QAction* rova = provider.getAction(MenuActionId::ActionCallParkRetrieveROVA);
    QAction* pull = provider.getAction(MenuActionId::ActionCallPull);
    // The three entries are the pull action, the sub-menu for the two park actions, and a
    // separator that closes the group.
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions().at(0), pull);
    EXPECT_EQ(pull->shortcut(), pullKey);
    QMenu* sub = menu.actions().at(1)->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->title(), QStringLiteral("Retrieve Parked Call"));
    // The application's entry comes first and so gets the shortcut. The same keys on both entries
    // would make the shortcut ambiguous in Qt, and neither would be triggered by it.
    EXPECT_EQ(sub->actions(), QList<QAction*>({sip, rova}));
    EXPECT_EQ(sip->shortcut(), retrieve);
    EXPECT_TRUE(rova->shortcut().isEmpty()) << "only the first entry carries the shortcut";
    EXPECT_TRUE(menu.actions().at(2)->isSeparator());

    // Only the phone's way: it gets the shortcut and sits in the menu itself.
    Session phone;
    phone.configure({{119, true}, {413, true}});
    Providers::MenuActionProvider second;
    second.applyConfiguration(&phone.manager);
    QMenu flat;
    second.addRetrieveParkedCallMenuItems(&flat, nullptr);
    QAction* phoneOnly = second.getAction(MenuActionId::ActionCallParkRetrieveROVA);
    EXPECT_TRUE(flat.actions().contains(phoneOnly));
    EXPECT_EQ(phoneOnly->shortcut(), retrieve);
    // A null menu() on each entry means that no sub-menu was made for a single park action.
    for (QAction* action : flat.actions())
        EXPECT_EQ(action->menu(), nullptr);
}

TEST(MenuActionProvider, MeetingActionsFollowTheOwnContactsPlatform)
{
    Session session;
    session.configure({{501, true}, {98, true}, {102, true}});
    // Obtained from the session's contacts manager, so changes made through this pointer are the
    // ones the provider sees.
    Ulm::Contacts::OwnContact* own = session.manager.contactsManager()->getOwnContact();
    ASSERT_NE(own, nullptr);
    Providers::MenuActionProvider provider;
    QSignalSpy crosslaunch(&provider, &Providers::MenuActionProvider::crosslaunchActivationChanged);

    // Without a session nothing happens.
    provider.useConferoMeetingPlatformChanged();
    EXPECT_EQ(crosslaunch.count(), 0);

    provider.applyConfiguration(&session.manager);
    provider.createActionsProvider(&session.factory);
    // The test makes these two connections itself. From here on the provider is driven by the
    // setters of the own contact and no longer by direct calls.
    QObject::connect(own, &Ulm::Contacts::OwnContact::useConferoMeetingPlatformChanged, &provider,
                     &Providers::MenuActionProvider::useConferoMeetingPlatformChanged);
    QObject::connect(own, &Ulm::Contacts::OwnContact::conferoMyPersonalRoomUrlChanged, &provider,
                     &Providers::MenuActionProvider::useConferoMeetingPlatformUrlChanged);
    own->setUseConferoMeetingPlatform(true);
    ASSERT_EQ(crosslaunch.count(), 1);
    EXPECT_TRUE(crosslaunch.last().at(0).toBool());
    // With the platform on but no room address, both groups are hidden: the room invitations
    // because they belong to the other mode, the meeting links because there is nothing to link
    // to.
    for (MenuActionId::Value id : {MenuActionId::ActionNewVorraInvitation, MenuActionId::ActionCopyMeetingLink,
                                   MenuActionId::ActionEmailMeetingLink, MenuActionId::ActionCopyGuestInvitation,
                                   MenuActionId::ActionEmailGuestInvitation})
        EXPECT_FALSE(visible(provider, id)) << id << ": no room yet";

    // Set before the address, because the provider works out the enabled state when the address
    // changes. The mail entry is then visible but disabled, while copying the link needs no mail
    // program.
    session.factory.getDefaultEmailAppEnabler()->setDefaultMailApp(false);
    own->setConferoMyPersonalRoomUrl(QStringLiteral("https://meet.example.org/r/1"));
    EXPECT_TRUE(visible(provider, MenuActionId::ActionCopyMeetingLink));
    EXPECT_TRUE(provider.getAction(MenuActionId::ActionCopyMeetingLink)->isEnabled());
    EXPECT_TRUE(visible(provider, MenuActionId::ActionEmailMeetingLink));
    EXPECT_FALSE(provider.getAction(MenuActionId::ActionEmailMeetingLink)->isEnabled()) << "no mail program";
    session.factory.getDefaultEmailAppEnabler()->setDefaultMailApp(true);
    // A different address makes the change signal run the slot again, which now finds a mail
    // program.
    own->setConferoMyPersonalRoomUrl(QStringLiteral("https://meet.example.org/r/2"));
    EXPECT_TRUE(provider.getAction(MenuActionId::ActionEmailMeetingLink)->isEnabled());

    // Off the platform the room invitations come back.
    own->setUseConferoMeetingPlatform(false);
    EXPECT_FALSE(crosslaunch.last().at(0).toBool());
    EXPECT_TRUE(visible(provider, MenuActionId::ActionNewVorraInvitation));
    EXPECT_TRUE(visible(provider, MenuActionId::ActionEmailGuestInvitation));
    EXPECT_TRUE(provider.getAction(MenuActionId::ActionEmailGuestInvitation)->isEnabled());
    EXPECT_FALSE(visible(provider, MenuActionId::ActionCopyMeetingLink));

    // Guest links: enabled by the server, the mail entry only with a mail program.
    QMetaObject::invokeMethod(&provider, "enableGuestActions", Q_ARG(bool, true));
    EXPECT_FALSE(visible(provider, MenuActionId::ActionResetGuestLink)) << "enabling does not show it";
    // Changed before the next call, which works out the mail entry again: copying the invitation
    // stays enabled while mailing it does not.
    session.factory.getDefaultEmailAppEnabler()->setDefaultMailApp(false);
    QMetaObject::invokeMethod(&provider, "invitationReady", Q_ARG(QString, QString()), Q_ARG(QString, QString()));
    EXPECT_TRUE(provider.getAction(MenuActionId::ActionCopyGuestInvitation)->isEnabled());
    EXPECT_FALSE(provider.getAction(MenuActionId::ActionEmailGuestInvitation)->isEnabled());
    QMetaObject::invokeMethod(&provider, "showCallCenterAction", Q_ARG(bool, false));
    EXPECT_FALSE(visible(provider, MenuActionId::ActionCallCenterQueues));
}

TEST(MenuActionProvider, LinkedActionsRunTheCoresActions)
{
    Session session;
    Providers::MenuActionProvider provider;
    provider.applyConfiguration(&session.manager);
    provider.createActionsProvider(&session.factory);
    // Created by createActionsProvider() with the menu provider as both its parent and its action
    // source, as the next checks show.
    Ulm::Actions::Provider* core = provider.coreProvider();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->parent(), &provider);
    EXPECT_EQ(core->actionSource(), static_cast<Ulm::Actions::Source*>(&provider));
    EXPECT_EQ(core->acceptedActions(), provider.acceptedActions());
    const QList<Ulm::Actions::ActionData> offered = provider.getActions();
    // One entry for each accepted id, in the same order, which puts id 20 at index 3.
    ASSERT_EQ(offered.size(), 6);
    EXPECT_EQ(offered.at(3).getId(), 20);

    const struct {
        MenuActionId::Value id;
        int core;
    } links[] = {{MenuActionId::ActionCallParkRetrieveSIP, 28}, {MenuActionId::ActionCallParkRetrieveROVA, 29},
                 {MenuActionId::ActionCallPull, 30}, {MenuActionId::ActionAddContact, 20}, {MenuActionId::ActionTestCall, 33}};
    // Triggering the visible menu action must reach the linked core action exactly once. Each row
    // uses a different core action, so a count of 1 also rules out two entries linked to the same
    // one.
    for (const auto& link : links) {
        provider.getAction(link.id)->trigger();
        EXPECT_EQ(core->getActionById(static_cast<Action::Id>(link.core))->triggerCount(), 1) << link.id;
    }
    // A second binding replaces the first; the actions run once each, on the new provider.
    QPointer<Ulm::Actions::Provider> first = core;
    provider.createActionsProvider(&session.factory);
    // The earlier core provider is deleted during the second call, so a pointer from
    // coreProvider() is not valid across it.
    EXPECT_TRUE(first.isNull());
    // The new provider starts counting at zero. A result of 1 shows that the menu action was
    // linked to the new one, and linked once.
    provider.getAction(MenuActionId::ActionCallPull)->trigger();
    EXPECT_EQ(provider.coreProvider()->getActionById(Action::Id(30))->triggerCount(), 1);
}

TEST(MenuActionProvider, SortMenuKeepsTheSettingAndOneConnectionPerAction)
{
    Session session;
    // Keys 0 and 1 are read back below through the check marks for offline contacts and profile
    // photos. They get different values, so that a mix-up of the two would show. Key 2, the sort
    // order, is left unset.
    session.setUserSetting(0, true);
    session.setUserSetting(1, false);
    Providers::MenuActionProvider provider;
    provider.applyConfiguration(&session.manager);
    UiTest::LogCapture log;

    QPointer<QMenu> menu = provider.getSortContactsMenuItems(nullptr, nullptr);
    ASSERT_FALSE(menu.isNull());
    QAction* byFirst = provider.getAction(MenuActionId::ActionContactSortByFirstName);
    QAction* byLast = provider.getAction(MenuActionId::ActionContactSortByLastName);
    QAction* offline = provider.getAction(MenuActionId::ActionContactShowOfflineContacts);
    QAction* photos = provider.getAction(MenuActionId::ActionContactShowProfilePhotos);
    // Two sort entries, a separator, then the two display options.
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_TRUE(menu->actions().at(2)->isSeparator());
    EXPECT_FALSE(byFirst->isChecked()) << "no stored order counts as last name";
    EXPECT_TRUE(byLast->isChecked());
    EXPECT_TRUE(offline->isChecked());
    EXPECT_FALSE(photos->isChecked());

    // A menu without a parent goes once it closes.
    emit menu->aboutToHide();
    // The menu may be deleted through the event loop, so its end is waited for instead of checked
    // at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isNull(); }, 30000));

    // Built twice, each action is connected once and nothing is logged.
    std::unique_ptr<QMenu> again(provider.getSortContactsMenuItems(nullptr, nullptr));
    QMenu parent;
    // With a parent given, the menu belongs to that parent and is not wrapped in a unique_ptr.
    QMenu* child = provider.getSortContactsMenuItems(nullptr, &parent);
    EXPECT_EQ(child->parent(), &parent);
    // Starts counting after the menus are built, so only the writes of the triggers below are
    // counted.
    SettingWrites writes(2);
    // Three menus have used this action by now. If each had added its own connection, one trigger
    // would write the setting three times.
    byFirst->trigger();
    EXPECT_EQ(writes.count(), 1);
    // The order is compared as text, the form in which the test also stores it further down.
    EXPECT_EQ(session.userSetting(2).toString(), QString::number(Ulm::Models::Helper::FIRST_NAME));
    EXPECT_TRUE(byFirst->isChecked());
    EXPECT_FALSE(byLast->isChecked());
    byLast->trigger();
    EXPECT_EQ(writes.count(), 2);
    EXPECT_EQ(session.userSetting(2).toString(), QString::number(Ulm::Models::Helper::LAST_NAME));
    EXPECT_TRUE(byLast->isChecked());
    EXPECT_FALSE(byFirst->isChecked());
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty()) << log.lines(QtCriticalMsg).join('\n').toStdString();

    // The stored choices come back in a new menu.
    session.setUserSetting(2, QString::number(Ulm::Models::Helper::FIRST_NAME));
    // Both options are the reverse of their first values, so check marks left over from the
    // earlier menus cannot pass for freshly read ones.
    session.setUserSetting(0, false);
    session.setUserSetting(1, true);
    QMenu given;
    // A menu handed in is filled and returned itself, with no new one made. The check marks are
    // read through the pointers taken earlier, because the provider uses the same actions in each
    // menu.
    EXPECT_EQ(provider.getSortContactsMenuItems(&given, nullptr), &given);
    EXPECT_TRUE(byFirst->isChecked());
    EXPECT_FALSE(offline->isChecked());
    EXPECT_TRUE(photos->isChecked());

    // Sorting by furigana leaves no choice of name.
    Ulm::Models::Helper::setFuriganaSelected(true);
    // Changing the flag does not reach the provider here, so the sort entries are updated
    // explicitly.
    provider.updateContactSortActions();
    EXPECT_FALSE(byFirst->isVisible());
    EXPECT_FALSE(byLast->isVisible());
    // The flag is static and shared by the whole process, so it has to be reset before the test
    // ends.
    Ulm::Models::Helper::setFuriganaSelected(false);
    // Renaming also settles the visibility of the sort entries, so no second
    // updateContactSortActions() is needed.
    provider.retranslateActions();
    EXPECT_TRUE(byFirst->isVisible());
    EXPECT_EQ(byFirst->text(), QStringLiteral("Sort by First Name"));
}

// --- Default call action ---

namespace {

// A default call provider with the three call types, as the application makes it.
struct Calls {
    Calls()
    {
        // The signal carries this enum, and QSignalSpy can record only registered types, so the
        // registration has to come before a test creates its spy.
        qRegisterMetaType<Ulm::Actions::Action::Id>();
        for (DefaultCallActionId type :
             {DefaultCallActionId::AudioCall, DefaultCallActionId::CallFromOtherDevice, DefaultCallActionId::VideoCall})
            actions << provider.addAction(type, new QAction(&provider));
    }
    // The numbers are the values of DefaultCallActionId: 0 audio, 1 other device, 2 video. The
    // result is null once the provider has dropped that type.
    QAction* audio() const { return provider.action(0); }
    QAction* otherDevice() const { return provider.action(1); }
    QAction* video() const { return provider.action(2); }

    DefaultCallActionProvider provider;
    // Watches the action objects themselves, apart from what the provider still lists, so that a
    // test can see when they are really deleted.
    QList<QPointer<QAction>> actions;
};

} // namespace

TEST(DefaultCallAction, StoredChoiceMeetsTheAllowedCallTypes)
{
    // An invalid QVariant marks the row in which the setting is not written at all.
    const QVariant none;
    const QList<Action::Id> all;
    // The stored numbers 4, 5 and 6 mean audio, video and other device; anything else falls back
    // to audio. If the wanted type is withheld, the next allowed one is taken: without audio that
    // is the other device, not video. The last row stores 4294967301, which is 2^32 + 5: cut to 32
    // bits it would read as 5, so the range has to be checked before the value is narrowed. One
    // allowed type leaves nothing to choose, hence no menu.
    const struct {
        const char* what;
        QVariant stored;
        QList<Action::Id> withheld;
        Action::Id selected;
        bool menu;
    } cases[] = {
        {"nothing stored", none, all, Action::AudioCall, true},
        {"video stored", 5, all, Action::VideoCall, true},
        {"other device stored", 6, all, Action::OtherDeviceCall, true},
        {"video stored, only audio allowed", 5, {Action::VideoCall, Action::OtherDeviceCall}, Action::AudioCall, false},
        {"audio stored, no audio", 4, {Action::AudioCall}, Action::OtherDeviceCall, true},
        {"nothing allowed", 5, {Action::AudioCall, Action::VideoCall, Action::OtherDeviceCall}, Action::InvalidId, false},
        {"zero", 0, all, Action::AudioCall, true},
        {"not a call", 7, all, Action::AudioCall, true},
        {"negative", -1, all, Action::AudioCall, true},
        {"text", QStringLiteral("video"), all, Action::AudioCall, true},
        {"number as text", QStringLiteral("6"), all, Action::OtherDeviceCall, true},
        {"huge", QStringLiteral("99999999999999999999"), all, Action::AudioCall, true},
        {"huge number", qint64(1) << 40, all, Action::AudioCall, true},
        {"huge number ending like video", (qint64(1) << 32) + 5, all, Action::AudioCall, true},
    };
    for (const auto& c : cases) {
        Session session;
        if (c.stored.isValid())
            session.setUserSetting(29, c.stored);
        // The withheld types are read during initialize(), so they have to be set before it.
        session.factory.setWithheldActions(c.withheld);
        Calls calls;
        QSignalSpy changed(&calls.provider, &DefaultCallActionProvider::defaultCallActionChanged);
        SettingWrites writes(29);
        calls.provider.initialize(&session.factory);
        EXPECT_EQ(calls.provider.defaultCallAction(), c.selected) << c.what;
        // The default is announced exactly once, even when it is audio or when no call type is
        // left.
        ASSERT_EQ(changed.count(), 1) << c.what;
        EXPECT_EQ(changed.at(0).at(0).value<Action::Id>(), c.selected) << c.what;
        EXPECT_EQ(writes.count(), 0) << c.what << ": initialising writes nothing";
        // The stored value stays as it was even when it cannot be used, so a video choice that is
        // withheld in this session is still there for a later one.
        EXPECT_EQ(session.userSetting(29), c.stored) << c.what;
        // The actions of call types that are not allowed go.
        for (int type = 0; type < 3; ++type) {
            // The type order is audio, other device, video, whereas the core ids run audio 4,
            // video 5, other device 6, so the index cannot simply be added to 4.
            const Action::Id id = type == 0 ? Action::AudioCall : type == 1 ? Action::OtherDeviceCall : Action::VideoCall;
            EXPECT_EQ(calls.provider.action(type) != nullptr, !c.withheld.contains(id)) << c.what << " type " << type;
        }
        EXPECT_EQ(calls.provider.getMenu() != nullptr, c.menu) << c.what;
        // The second request has to give the same answer, also when the first one returned null.
        EXPECT_EQ(calls.provider.getMenu() != nullptr, c.menu) << c.what << ", asked again";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Actions that were dropped may still wait for the event loop to delete them, so
                // the living ones are counted until three minus the withheld types are left.
                int alive = 0;
                for (const QPointer<QAction>& action : calls.actions)
                    alive += action ? 1 : 0;
                return alive == 3 - c.withheld.size();
            },
            30000))
            << c.what;
    }
}

TEST(DefaultCallAction, MenuChecksAndStoresTheChoice)
{
    Session session;
    Calls calls;
    calls.provider.initialize(&session.factory);
    EXPECT_EQ(calls.provider.provider()->actionSource(), static_cast<Ulm::Actions::Source*>(&calls.provider));
    EXPECT_EQ(calls.provider.getSourceType(), 11);
    EXPECT_EQ(calls.provider.getActions().size(), 3);

    SettingWrites writes(29);
    QMenu* menu = calls.provider.getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(calls.provider.getMenu(), menu);
    EXPECT_EQ(menu->title(), QStringLiteral("Dialing Service"));
    // The order follows the type values, not the core ids.
    EXPECT_EQ(menu->actions(), QList<QAction*>({calls.audio(), calls.otherDevice(), calls.video()}));
    EXPECT_TRUE(calls.audio()->isChecked());
    // Nothing was stored before, and initialize() writes nothing, so this 4 comes from building
    // the menu: checking the current default also stores it.
    EXPECT_EQ(session.userSetting(29).toInt(), 4);

    QSignalSpy changed(&calls.provider, &DefaultCallActionProvider::defaultCallActionChanged);
    calls.video()->trigger();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<Action::Id>(), Action::VideoCall);
    EXPECT_TRUE(calls.video()->isChecked());
    EXPECT_FALSE(calls.audio()->isChecked());
    EXPECT_EQ(session.userSetting(29).toInt(), 5);

    // The current default again: no announcement, but checked and stored again.
    const int before = writes.count();
    calls.video()->trigger();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(calls.video()->isChecked());
    EXPECT_GT(writes.count(), before);

    // Triggering the core's call runs through the linked action.
    EXPECT_EQ(calls.provider.provider()->getActionById(Action::VideoCall)->triggerCount(), 2);

    // A caller that is no action changes nothing.
    UiTest::LogCapture log;
    // Called by name, the slot has no sending action to read a type from. It has to log the failed
    // assertion and return before it touches the default or announces anything.
    QMetaObject::invokeMethod(&calls.provider, "actionTriggered");
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("action failed. Returning from failed assertion")));
    EXPECT_EQ(calls.provider.defaultCallAction(), Action::VideoCall);
    EXPECT_EQ(changed.count(), 1);

    // The type pointer is optional; with null, only the action is looked up.
    QAction* stray = calls.provider.findAction(static_cast<Action::Id>(7), nullptr);
    EXPECT_EQ(stray, nullptr);
    DefaultCallActionId type = DefaultCallActionId::AudioCall;
    EXPECT_EQ(calls.provider.findAction(static_cast<Action::Id>(7), &type), nullptr);
    // The variable held AudioCall before the call, so None shows that a failed search overwrites
    // it. Its value 3 lies just past the three real types 0 to 2.
    EXPECT_EQ(type, DefaultCallActionId::None);
    EXPECT_EQ(int(type), 3);
    EXPECT_EQ(calls.provider.findAction(Action::OtherDeviceCall, &type), calls.otherDevice());
    EXPECT_EQ(type, DefaultCallActionId::CallFromOtherDevice);
    EXPECT_EQ(DefaultCallActionProvider::getActionText(DefaultCallActionId::None), QString());

    // A second action for a type replaces the first.
    QPointer<QAction> old = calls.audio();
    // The new action comes without a parent, text or check state. The provider makes it checkable
    // and names it, and leaves it unchecked because video is the default at this point.
    QAction* fresh = calls.provider.addAction(DefaultCallActionId::AudioCall, new QAction);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(fresh->isCheckable());
    EXPECT_FALSE(fresh->isChecked());
    EXPECT_EQ(fresh->text(), QStringLiteral("Audio Call"));
}

TEST(DefaultCallAction, ChoiceWithoutMenuIsKept)
{
    Session session;
    Calls calls;
    calls.provider.initialize(&session.factory);
    QSignalSpy changed(&calls.provider, &DefaultCallActionProvider::defaultCallActionChanged);
    // getMenu() has not been called in this test, so the choice has to work through the action
    // alone.
    calls.otherDevice()->trigger();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(calls.provider.defaultCallAction(), Action::OtherDeviceCall);
    EXPECT_FALSE(calls.otherDevice()->isChecked()) << "no menu shows a check mark";
    // Storing does not depend on the check mark: 6 is written although no menu exists.
    EXPECT_EQ(session.userSetting(29).toInt(), 6) << "the choice outlives the session";
}

// The choice made without a menu is read back by the next start of the program.
TEST(DefaultCallAction, ChoiceWithoutMenuSurvivesARestart)
{
    // The test plays two parts. Started normally it finds no step and acts as the parent, which
    // runs this same program twice; a child finds its step here and does the real work.
    const QByteArray step = qgetenv("TESSEL_DEFAULT_CALL_STEP");
    if (!step.isEmpty()) {
        Session session;
        // Ties the user settings to a file instead of memory, so that they can outlive the
        // process. It has to happen before initialize(), which reads the stored choice.
        session.manager.getUserLocalDataDb()->setFile(QDir::home().filePath(QStringLiteral("user_setting.ini")));
        Calls calls;
        calls.provider.initialize(&session.factory);
        if (step == "choose") {
            // Makes sure the first start finds no earlier choice; a video default already in the
            // file would let the test pass without storing anything.
            ASSERT_EQ(calls.provider.defaultCallAction(), Action::AudioCall);
            calls.video()->trigger();
        }
        // In the "read" step nothing has been triggered, so video can only come from the file
        // written by the "choose" step.
        EXPECT_EQ(calls.provider.defaultCallAction(), Action::VideoCall);
        // Ends the child here. Going on would start further children, and those would do the same.
        return;
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The order matters, since the second child reads what the first has stored. The children run
    // one after the other, and the first has ended before the second starts.
    for (const char* which : {"choose", "read"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both children get the same directory, which keeps the file between the two runs and is
        // deleted with the QTemporaryDir at the end.
        env.insert(QStringLiteral("TESSEL_UI_TEST_HOME"), home.path());
        env.insert(QStringLiteral("TESSEL_DEFAULT_CALL_STEP"), QLatin1String(which));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The filter repeats the name of this very test, so renaming the test means changing this
        // string too.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=DefaultCallAction.ChoiceWithoutMenuSurvivesARestart")});
        ASSERT_TRUE(child.waitForFinished(300000)) << which;
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << which << "\n" << output.toStdString();
        // Google Test also exits with 0 when the filter matches nothing, so the exit code alone
        // would hide a wrong name. The summary line proves that one test really ran.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << which << "\n" << output.toStdString();
    }
}
