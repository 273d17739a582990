// The QML logging singleton: the level filter, the encoded line, secrets hashed in values and
// object dumps, and the engine's warnings reported once per text.
#include "outside/ulm/Logging/Logger.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/HashedHex.h"
#include "tests/support/qml/QmlFaultGate.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/items/Logger.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace DiagnosticsFixture {

// An object with an enumeration, a pointer to another object, its parent and a URL.
class Node : public QObject {
    Q_OBJECT
    Q_PROPERTY(Colour colour READ colour CONSTANT)
    Q_PROPERTY(QObject* next READ next CONSTANT)
    Q_PROPERTY(QObject* parent READ parent CONSTANT)
    Q_PROPERTY(QUrl address READ address CONSTANT)
public:
    enum Colour : int { Red = 0, Green = 1 }; // any number is a value: a value without a key
    Q_ENUM(Colour)

    explicit Node(QObject* parent = nullptr) : QObject(parent) {}

    Colour colour() const { return m_Colour; }
    QObject* next() const { return m_Next; }
    QUrl address() const { return m_Address; }

    Colour m_Colour = Green;
    QObject* m_Next = nullptr;
    QUrl m_Address;
};

} // namespace DiagnosticsFixture

namespace {

using DiagnosticsFixture::Node;
using QML::Logger;

class QmlLoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ulm::Setting::Settings::reset();
        registerQmlTypes();
    }
    void TearDown() override
    {
        Ulm::Logging::clearLevel("QmlLogger");
        Ulm::Setting::Settings::reset();
    }

    static QString hashed(const char* secret) { return Ulm::Utils::toHashedHex(QString::fromUtf8(secret)); }

    Logger logger;
};

// The mended filter: a level passes when it is at least as severe as the configured one.
TEST_F(QmlLoggerTest, LevelFilterBySwitchAndConfiguredLevel)
{
    const Logger::Level levels[] = {Logger::EFatal, Logger::EError, Logger::EWarning,
                                    Logger::EInfo,  Logger::EDebug, Logger::ETrace};
    struct Case {
        bool basicLogging;
        int configured;
        const char* passing; // one character per level above, most severe first
        bool failedCheck;
    };
    const Case cases[] = {
        {true, 0, "000000", false},     {true, 1, "100000", false},    {true, 2, "110000", false},
        {true, 4, "111000", false},     {true, 16, "111100", false},   {true, 32, "111110", false},
        {true, 64, "111111", false},    {true, 256, "111111", false},  {true, 65535, "111111", false},
        {true, 3, "000000", true},      {true, 8, "000000", true},     {true, -1, "000000", true},
        {true, 65536, "000000", true},  {false, 64, "000000", false},  {false, 8, "000000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "basic " << c.basicLogging << ", configured " << c.configured);
        // The logger reads both at every call: no new logger per case.
        Ulm::Setting::Settings::applicationSettings().setValue(48, c.basicLogging);
        Ulm::Logging::setLevel("QmlLogger", c.configured);
        UiTest::LogCapture log;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(logger.isEnabled(levels[i]), c.passing[i] == '1') << "level " << levels[i];
        EXPECT_EQ(logger.isEnabled(Logger::EUndefined), logger.isEnabled(Logger::EError));
        EXPECT_EQ(log.count(QtCriticalMsg, "false failed"), c.failedCheck ? 8 : 0);
    }
}

TEST_F(QmlLoggerTest, EncodeGivesOneValidJsonLineBehindTheMarker)
{
    EXPECT_EQ(logger.encode(Logger::EDebug, QString()), "5SKawX38bP{\"Level\":32,\"Message\":\"\"}");
    EXPECT_EQ(logger.encode(Logger::EDebug, "x"), "5SKawX38bP{\"Level\":32,\"Message\":\"x\"}");

    const QString lone = QString(QChar(0xD800)) + "a" + QChar(0xDC00);
    const QString replaced = QString(QChar::ReplacementCharacter) + "a" + QChar(QChar::ReplacementCharacter);
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString big(1 << 20, QLatin1Char('a'));
    big[10] = '"';
    big[20] = '\n';
    struct Case {
        int level;
        QString message;
        QString expected;
    };
    const Case cases[] = {
        {Logger::EError, "say \"hi\" \\ now", "say \"hi\" \\ now"},
        {Logger::EWarning, "one\ntwo\r\nthree\tfour", "one\ntwo\r\nthree\tfour"},
        {Logger::EInfo, QString::fromUtf8("nul\0inside", 10), QString::fromUtf8("nul\0inside", 10)},
        {Logger::ETrace, lone, replaced},
        {Logger::ETrace, pair, pair},
        {Logger::EFatal, big, big},
        {7, "outside the enumeration", "outside the enumeration"},
    };
    for (const Case& c : cases) {
        const QString line = logger.encode(static_cast<Logger::Level>(c.level), c.message);
        ASSERT_TRUE(line.startsWith(Logger::lineMarker()));
        EXPECT_FALSE(line.contains('\n'));
        EXPECT_FALSE(line.contains('\r'));
        EXPECT_FALSE(line.contains(QChar(0)));
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line.mid(10).toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << c.message.left(40).toStdString();
        EXPECT_EQ(document.object().value("Level").toInt(), c.level);
        EXPECT_EQ(document.object().value("Message").toString(), c.expected);
    }
    const QString marker = Logger::lineMarker();
    EXPECT_EQ(marker.size(), 10);
    for (QChar c : marker)
        EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128);
}

TEST_F(QmlLoggerTest, UrlSecretsAreHashed)
{
    struct Case {
        const char* url;
        QString expected;
    };
    const Case cases[] = {
        {"https://h.example/p?a=1&Token=abc&PWD=xyz",
         QString("https://h.example/p?a=1&Token=%1&PWD=%2").arg(hashed("abc"), hashed("xyz"))},
        {"https://bob:s3cret@h.example/", QString("https://bob:%1@h.example/").arg(hashed("s3cret"))},
        {"https://bob:p%40ss@h.example/", QString("https://bob:%1@h.example/").arg(hashed("p@ss"))},
        // Repeated keys each hashed, in their order; other keys and values stay as written.
        {"https://h.example/?ToKeN=t1&x=1&token=t2&hubLoginToken=t3&password=t4",
         QString("https://h.example/?ToKeN=%1&x=1&token=%2&hubLoginToken=%3&password=%4")
             .arg(hashed("t1"), hashed("t2"), hashed("t3"), hashed("t4"))},
        {"https://h.example/?q=a%26b&note=x+y&pwd=p%26q+r#part",
         QString("https://h.example/?q=a%26b&note=x+y&pwd=%1#part").arg(hashed("p&q+r"))},
        {"https://h.example/?tokens=keep&user=me", "https://h.example/?tokens=keep&user=me"},
        {"https://h.example/path", "https://h.example/path"},
    };
    for (const Case& c : cases) {
        const QVariant result = logger.toLoggable(QVariant(QUrl(QString::fromUtf8(c.url))));
        ASSERT_EQ(result.userType(), QMetaType::QUrl) << c.url;
        EXPECT_EQ(result.toUrl().toString(QUrl::FullyEncoded).toStdString(), c.expected.toStdString());
    }
    // Only URL values are touched.
    EXPECT_EQ(logger.toLoggable(QString("https://bob:s3cret@h.example/")), QVariant("https://bob:s3cret@h.example/"));
    EXPECT_EQ(logger.toLoggable(42), QVariant(42));
}

TEST_F(QmlLoggerTest, PropertyAsLoggable)
{
    Node node;
    node.m_Address = QUrl("https://h.example/?token=abc");
    EXPECT_EQ(logger.toLoggable(&node, "colour"), QVariant("DiagnosticsFixture::Node::Green"));
    EXPECT_EQ(logger.toLoggable(&node, "address").toUrl().query(), "token=" + hashed("abc"));
    EXPECT_FALSE(logger.toLoggable(&node, "noSuchProperty").isValid());

    node.m_Colour = static_cast<Node::Colour>(9);
    EXPECT_EQ(logger.toLoggable(&node, "colour"), QVariant("DiagnosticsFixture::Node::"));

    UiTest::LogCapture log;
    EXPECT_FALSE(logger.toLoggable(nullptr, "colour").isValid());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "item failed. Returning from failed assertion with return value"));
}

TEST_F(QmlLoggerTest, ObjectTreeDumpStopsAtFiveLevelsAndShowsParentsAsPointers)
{
    Node holder;
    // A ring of two nodes: the depth ends the walk.
    auto* a = new Node(&holder);
    auto* b = new Node(&holder);
    a->m_Next = b;
    b->m_Next = a;
    a->m_Address = QUrl("https://h.example/?pwd=secret1");
    a->setProperty("extra", 5);

    const auto dump = [&](int depth, bool forLogger = true) {
        const QJsonDocument document = QJsonDocument::fromJson(logger.toJson(a, depth, forLogger).toUtf8());
        EXPECT_TRUE(document.isObject());
        return document.object();
    };
    const QRegularExpression pointer("^0x[0-9a-f]{8,}$");

    const QJsonObject shallow = dump(1);
    EXPECT_EQ(shallow.value("__class__").toString(), "DiagnosticsFixture::Node");
    EXPECT_EQ(shallow.value("colour").toString(), "DiagnosticsFixture::Node::Green");
    EXPECT_EQ(shallow.value("extra").toInt(), 5);
    EXPECT_TRUE(pointer.match(shallow.value("next").toString()).hasMatch());
    EXPECT_TRUE(pointer.match(shallow.value("parent").toString()).hasMatch());
    EXPECT_FALSE(shallow.value("address").toString().contains("secret1"));
    EXPECT_TRUE(dump(1, false).value("address").toString().contains("secret1"));

    // Depth 7 is cut to five levels: four nested objects, then a pointer; parents are always pointers.
    QJsonObject level = dump(7);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pointer.match(level.value("parent").toString()).hasMatch());
        ASSERT_TRUE(level.value("next").isObject());
        level = level.value("next").toObject();
    }
    EXPECT_TRUE(pointer.match(level.value("next").toString()).hasMatch());
    EXPECT_EQ(logger.toJson(a), logger.toJson(a, 3, true));

    UiTest::LogCapture log;
    EXPECT_EQ(logger.toJson(nullptr), QString());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "item failed. Returning from failed assertion with return value"));
}

TEST_F(QmlLoggerTest, EachWarningTextIsReportedOnceForAllEngines)
{
    QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine();
    ASSERT_NE(engine, nullptr);
    // Every instance hears the shared engine: the engine's own singleton, this test's, and one more
    // that stands for the singleton of another engine.
    auto* singleton = engine->singletonInstance<Logger*>(qmlTypeId("Quillon", 2, 0, "Logger"));
    ASSERT_NE(singleton, nullptr);
    Logger other;
    QSignalSpy first(&logger, &Logger::qmlWarningMessageAdded);
    QSignalSpy second(&other, &Logger::qmlWarningMessageAdded);
    QSignalSpy third(singleton, &Logger::qmlWarningMessageAdded);
    const auto reports = [&] { return first.size() + second.size() + third.size(); };
    // The faults this test makes on purpose, to see them reported.
    const TestSupport::QmlFaultGate::ExpectedFault broken(
            QRegularExpression(QStringLiteral("^file:///diagnostics/broken(Too)?\\.qml:2: ReferenceError: noSuchName")));

    const auto load = [engine](const char* name) {
        QQmlComponent component(engine);
        component.setData("import QtQuick 2.15\nItem { width: noSuchName }\n",
                          QUrl(QStringLiteral("file:///diagnostics/%1.qml").arg(QLatin1String(name))));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_NE(object, nullptr);
    };
    load("broken");
    load("broken");
    ASSERT_EQ(reports(), 1);
    const QSignalSpy& reported = !first.isEmpty() ? first : !second.isEmpty() ? second : third;
    const QString text = reported.at(0).at(0).toString();
    EXPECT_TRUE(text.startsWith("file:///diagnostics/broken.qml:2")) << text.toStdString();
    EXPECT_TRUE(text.contains("noSuchName"));

    load("brokenToo");
    EXPECT_EQ(reports(), 2);
}

TEST_F(QmlLoggerTest, StackTraceWritesTheStackAndJsLogNothing)
{
    UiTest::LogCapture log;
    logger.jsLog(Logger::EFatal, "not logged");
    EXPECT_TRUE(log.lines(QtDebugMsg).filter("not logged").isEmpty());
    logger.stackTrace();
    EXPECT_TRUE(log.containsStart(QtDebugMsg, "[Backtrace] Stack of"));
}

} // namespace

#include "QmlLoggerTest.moc"
