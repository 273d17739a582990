// The C++ faces of the program's QML: every member that the shipped QML calls, assigns or reads on
// an object the C++ publishes exists on that object's meta-object with the right kind (a call needs
// a method or signal, an assignment a writable property, a read any member). The QML is read from
// the program's resources; the published objects are the real ones of a signed-in main window where
// the window makes them, else the classes that are published.
#include "tests/ui/MainWindowContextNames.h"
#include "tests/ui/SessionWindow.h"
#include "outside/ulm/LoginHandler.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Utils/TabData.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/LoginWindow.h"
#include "ui/pc/libqml/items/Logger.h"
#include "ui/pc/libqml/utils/ApplicationAdapter.h"
#include "ui/pc/libqml/utils/QmlHelper.h"
#include "ui/pc/libqml/utils/StelmDefs.h"
#include "ui/pc/libqml/window/FullScreenVideoWindow.h"

#include <QDirIterator>
#include <QFile>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <vector>

namespace {

enum class Use { Call, Assign, Read };

const char* useName(Use use)
{
    switch (use) {
    case Use::Call:
        return "call";
    case Use::Assign:
        return "assignment";
    case Use::Read:
        return "read";
    }
    return "";
}

// One object the C++ publishes to QML, the names the QML reaches it by, and the resource folders
// where those names mean this object.
struct Face {
    QString name;
    const QMetaObject* meta = nullptr;
    QStringList prefixes;
    QRegularExpression scope;
    // Names of calls that go through a named-member helper (backend("member", ...)) or a table of
    // names (the filter bars' setters and values).
    bool backendHelpers = false;
    // Files of the scope that another window loads as its root (their rootWindow is that window).
    QRegularExpression except = QRegularExpression(QStringLiteral("^$"));
    // A second class whose members count as well: the QML is loaded by both (chat panels show in a
    // tab of the main window and in a communications window).
    const QMetaObject* also = nullptr;
};

struct Reference {
    QString file;
    int line = 0;
    QString member;
    Use use = Use::Read;
};

// The program's QML and JavaScript files, from the resources.
std::map<QString, QString> programQml()
{
    std::map<QString, QString> files;
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.qml"), QStringLiteral("*.js")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Qt's own resources under :/qt-project.org are no program QML.
        if (path.startsWith(QLatin1String(":/qt-project.org")))
            continue;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files[path] = QString::fromUtf8(file.readAll());
    }
    return files;
}

// The text with line comments blanked (not a "//" inside a URL such as qrc:// or http://).
QString withoutComments(const QString& text)
{
    QString out = text;
    static const QRegularExpression comment(QStringLiteral("(^|[^:\"'])//[^\\n]*"));
    QRegularExpressionMatchIterator it = comment.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int from = m.capturedStart() + m.capturedLength(1);
        for (int i = from; i < m.capturedEnd(); ++i)
            out[i] = QLatin1Char(' ');
    }
    return out;
}

Use useAfter(const QString& text, int at)
{
    int i = at;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    if (i < text.size() && text.at(i) == QLatin1Char('('))
        return Use::Call;
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('=') && text.at(i + 1) != QLatin1Char('='))
        return Use::Assign;
    return Use::Read;
}

int lineOf(const QString& text, int at)
{
    return text.left(at).count(QLatin1Char('\n')) + 1;
}

std::vector<Reference> referencesTo(const Face& face, const std::map<QString, QString>& files)
{
    std::vector<Reference> found;
    for (const auto& [path, raw] : files) {
        if (!face.scope.match(path).hasMatch() || face.except.match(path).hasMatch())
            continue;
        const QString text = withoutComments(raw);
        // A property of the file that holds the object itself ("property var window: rootWindow")
        // names it as well, there and as a member of the file's items ("container.window.x").
        QStringList prefixes = face.prefixes;
        static const QRegularExpression holder(
                QStringLiteral("property\\s+(?:var|QtObject)\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*:\\s*([^\\n]*)"));
        QRegularExpressionMatchIterator held = holder.globalMatch(text);
        while (held.hasNext()) {
            const QRegularExpressionMatch m = held.next();
            for (const QString& prefix : face.prefixes) {
                const QRegularExpression whole(QStringLiteral("\\b%1\\b(?!\\s*[.\\[(])").arg(prefix));
                const QRegularExpression member(QStringLiteral("\\b%1\\s*[.\\[(]").arg(prefix));
                if (whole.match(m.captured(2)).hasMatch() && !member.match(m.captured(2)).hasMatch()
                    && !prefixes.contains(m.captured(1)))
                    prefixes << m.captured(1);
            }
        }
        for (const QString& prefix : prefixes) {
            const QRegularExpression member(QStringLiteral("\\b%1\\.([A-Za-z_][A-Za-z0-9_]*)").arg(prefix));
            QRegularExpressionMatchIterator it = member.globalMatch(text);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                found.push_back({path, lineOf(text, m.capturedStart()), m.captured(1), useAfter(text, m.capturedEnd())});
            }
        }
        // The filter bars' table names the window's setter and value of each bar as strings, and
        // the search field's target member is returned by name.
        if (face.backendHelpers && path.endsWith(QLatin1String("/FilterBars.js"))) {
            static const QRegularExpression named(QStringLiteral(
                    "(?:\"(setter|value)\"\\s*:|(return))\\s*\"([A-Za-z_][A-Za-z0-9_]*)\""));
            QRegularExpressionMatchIterator it = named.globalMatch(text);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                found.push_back({path, lineOf(text, m.capturedStart()), m.captured(3),
                                 m.captured(1) == QLatin1String("value") ? Use::Read : Use::Call});
            }
        }
        if (face.backendHelpers) {
            static const QRegularExpression helper(
                    QStringLiteral("\\bbackend(Value)?\\(\\s*\"([A-Za-z_][A-Za-z0-9_]*)\""));
            QRegularExpressionMatchIterator it = helper.globalMatch(text);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                found.push_back({path, lineOf(text, m.capturedStart()), m.captured(2),
                                 m.captured(1).isEmpty() ? Use::Call : Use::Read});
            }
        }
    }
    return found;
}

// What the meta-object offers under a name.
struct Offer {
    bool method = false;
    bool property = false;
    bool writable = false;
    bool enumKey = false;
};

Offer offerOf(const QMetaObject* meta, const QString& name)
{
    Offer offer;
    const QByteArray wanted = name.toLatin1();
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == wanted)
            offer.method = true;
    }
    const int property = meta->indexOfProperty(wanted.constData());
    if (property >= 0) {
        offer.property = true;
        offer.writable = meta->property(property).isWritable();
    }
    for (int i = 0; i < meta->enumeratorCount(); ++i) {
        bool ok = false;
        meta->enumerator(i).keyToValue(wanted.constData(), &ok);
        offer.enumKey = offer.enumKey || ok;
    }
    return offer;
}

// The fault of a use, or an empty text.
QString faultOf(const Offer& offer, Use use)
{
    // A name that a QML object gives every object.
    if (!offer.method && !offer.property && !offer.enumKey)
        return QStringLiteral("no such member");
    switch (use) {
    case Use::Call:
        return offer.method ? QString() : QStringLiteral("a call of a property");
    case Use::Assign:
        if (offer.method && !offer.property)
            return QStringLiteral("an assignment to an invokable");
        return offer.writable ? QString() : QStringLiteral("an assignment to a read-only property");
    case Use::Read:
        return QString();
    }
    return QString();
}

// Faults that the issues after this test mend; each mend removes its line. A line whose fault is
// gone fails the test, so the table never hides a mend. The key: face, member, use.
struct Known {
    const char* face;
    const char* member;
    Use use;
    const char* issue;
};
// The issues by number and title.
const char kMainWindowIssue[] =
        "issue 87: Open any conversation, search and filter contacts, keep favourites, reach Settings and place a "
        "test call from the main window";
// Found by this test, in QML that the main window's issue owns but does not list among its faults.
const char kMainWindowQmlUnlisted[] = "issue 87 owns the main window's QML; no issue names this fault yet";
const std::vector<Known> kKnown = {
};

const Known* knownFault(const QString& face, const QString& member, Use use)
{
    for (const Known& known : kKnown) {
        if (face == QLatin1String(known.face) && member == QLatin1String(known.member) && use == known.use)
            return &known;
    }
    return nullptr;
}

TEST(QmlContract, EveryMemberTheQmlUsesOnAPublishedObjectExistsWithItsKind)
{
    const std::map<QString, QString> files = programQml();
    ASSERT_GT(files.size(), 100u) << "the program's QML is not in the resources";

    UiTest::SessionWindow w;
    ASSERT_TRUE(w.activate());
    const QRegularExpression mainScope(QStringLiteral("^:/(windows/MainWindow/|modules/)"));
    std::vector<Face> faces = {
        {QStringLiteral("main window"), w.window->metaObject(), {QStringLiteral("rootWindow"), QStringLiteral("backend")},
         QRegularExpression(QStringLiteral("^:/windows/MainWindow/")), true,
         // The full-screen voicemail video and the contact hover card are roots of windows of their own.
         QRegularExpression(QStringLiteral("/(VoiceMailFullScreenVideo|ContactMouseOver)\\.qml$"))},
        {QStringLiteral("contact hover card window"), &QML::ContactMouseOver::staticMetaObject, {QStringLiteral("rootWindow")},
         QRegularExpression(QStringLiteral("^:/windows/MainWindow/ContactMouseOver\\.qml$")), false},
        // The history list holds the window in its own window property.
        {QStringLiteral("main window (history container)"), w.window->metaObject(), {QStringLiteral("window")},
         QRegularExpression(QStringLiteral("^:/windows/MainWindow/History/")), false},
        // The settings controls reach the main window through their mainWindow property.
        {QStringLiteral("main window (settings controls)"), w.window->metaObject(), {QStringLiteral("mainWindow")},
         QRegularExpression(QStringLiteral("^:/")), false},
        // The session views show in the main window's tabs and in communications windows; both give
        // them the main window as rootWindow.
        {QStringLiteral("main window (session views)"), w.window->metaObject(), {QStringLiteral("rootWindow")},
         QRegularExpression(QStringLiteral("^:/windows/CommunicationsWindow/")), false},
        {QStringLiteral("session UI data"), &Utils::CommunicationSessionUiData::staticMetaObject,
         {QStringLiteral("uiData"), QStringLiteral("sessionData"), QStringLiteral("commsSessionUiData")},
         QRegularExpression(QStringLiteral("^:/windows/CommunicationsWindow/")), false},
        {QStringLiteral("creation UI data"), &Utils::CreationUiData::staticMetaObject,
         {QStringLiteral("uiData"), QStringLiteral("creationUiData")},
         QRegularExpression(QStringLiteral("^:/windows/MainWindow/CreationUi/")), false},
        {QStringLiteral("full-screen video window"), &QML::FullScreenVideoWindow::staticMetaObject,
         {QStringLiteral("rootWindow")}, QRegularExpression(QStringLiteral("/VoiceMailFullScreenVideo\\.qml$")), false},
        // A tab's data is a session's UI data or a creation tab's: members of either count.
        {QStringLiteral("tab data"), &Utils::CommunicationSessionUiData::staticMetaObject, {QStringLiteral("tabData")},
         QRegularExpression(QStringLiteral("^:/windows/MainWindow/TabbedCommunications/")), false,
         QRegularExpression(QStringLiteral("^$")), &Utils::CreationUiData::staticMetaObject},
        {QStringLiteral("login window"), &QML::LoginWindow::staticMetaObject, {QStringLiteral("rootWindow")},
         QRegularExpression(QStringLiteral("^:/windows/LoginWindow/")), false},
        {QStringLiteral("login handler"), &Ulm::LoginHandler::staticMetaObject, {QStringLiteral("loginHandler")},
         QRegularExpression(QStringLiteral("^:/")), false},
        {QStringLiteral("QmlHelper singleton"), &QML::QmlHelper::staticMetaObject, {QStringLiteral("QmlHelper")},
         QRegularExpression(QStringLiteral("^:/")), false},
        {QStringLiteral("AppInfo singleton"), &QML::ApplicationAdapter::staticMetaObject, {QStringLiteral("AppInfo")},
         QRegularExpression(QStringLiteral("^:/")), false},
        {QStringLiteral("UxConstants singleton"), &QML::StelmDefs::staticMetaObject, {QStringLiteral("UxConstants")},
         QRegularExpression(QStringLiteral("^:/")), false},
    };
    // The main window's context properties, as activate() published them.
    QStringList nullProperties;
    for (const QString& name : UiTest::mainWindowContextNames()) {
        QObject* object = w.window->childContext()->contextProperty(name).value<QObject*>();
        if (!object) {
            nullProperties << name;
            continue;
        }
        faces.push_back({QStringLiteral("context property %1 (%2)").arg(name, QLatin1String(object->metaObject()->className())),
                         object->metaObject(), {name}, mainScope, false});
    }

    std::set<std::string> knownSeen;
    int checked = 0;
    std::printf("Published objects checked (uses found):\n");
    for (const Face& face : faces) {
        const std::vector<Reference> references = referencesTo(face, files);
        std::printf("  %s: %zu\n", face.name.toUtf8().constData(), references.size());
        QSet<QString> reported;
        for (const Reference& r : references) {
            ++checked;
            Offer offer = offerOf(face.meta, r.member);
            if (face.also) {
                const Offer other = offerOf(face.also, r.member);
                offer.method = offer.method || other.method;
                offer.property = offer.property || other.property;
                offer.writable = offer.writable || other.writable;
                offer.enumKey = offer.enumKey || other.enumKey;
            }
            const QString fault = faultOf(offer, r.use);
            if (fault.isEmpty())
                continue;
            const QString where = QStringLiteral("%1:%2: %3.%4 (%5): %6")
                                          .arg(r.file).arg(r.line).arg(face.name, r.member,
                                                                       QLatin1String(useName(r.use)), fault);
            const QString baseFace = face.name.section(QStringLiteral(" ("), 0, 0);
            if (const Known* known = knownFault(baseFace, r.member, r.use)) {
                knownSeen.insert(std::string(known->face) + "." + known->member + "." + useName(known->use));
                if (!reported.contains(where)) {
                    reported.insert(where);
                    std::printf("  known fault (%.8s): %s\n", known->issue, where.toUtf8().constData());
                }
                continue;
            }
            if (!reported.contains(where)) {
                reported.insert(where);
                ADD_FAILURE() << where.toStdString();
            }
        }
    }
    for (const Known& known : kKnown) {
        EXPECT_TRUE(knownSeen.count(std::string(known.face) + "." + known.member + "." + useName(known.use)))
            << known.face << "." << known.member << " (" << useName(known.use)
            << ") is no fault any more: remove it from the table";
    }
    EXPECT_GT(checked, 200);
    std::printf("Published as null, so not checked: %s\n", nullProperties.join(QStringLiteral(", ")).toUtf8().constData());
    std::printf("Not seen by this test: members reached without a published name (the window is its QML's context "
                "object, so bare names resolve to its members); rootWindow in the shared controls under modules/ "
                "(it is whichever window loads them); objects handed out by models and members (contacts, timeline "
                "entries, sessions, participants: contact.setFavorite and the like); names held in variables or "
                "properties of another name (var w = rootWindow; x.window.member); members named by a computed "
                "string; the settings window (no C++ window loads SettingsWindow.qml); QML singletons written in "
                "QML (KorvelSingleton).\n");
}

} // namespace
