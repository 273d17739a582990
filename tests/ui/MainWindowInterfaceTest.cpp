// What the main window's QML sees of the program: the module's types, the small helpers, the
// contact pictures, the text helpers, the answers about screens, activation and the window's
// behaviour.
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/KrwLog/TundraLogHandler.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/FakePlatform.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/XServer.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/MainWindowContextNames.h"
#include "tests/ui/OpenedUrls.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Providers/AvatarImageProvider.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/BadgeHandler.h"
#include "ui/pc/Utils/CommunicationsDragDropHandler.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/Utils/HelpInterface.h"
#include "ui/pc/Utils/I18N.h"
#include "ui/pc/Utils/LoginUiHelper.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/Utils/StringUtils.h"
#include "ui/pc/Utils/SupportedLanguages.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/utils/QmlClipboardAdapter.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using Ulm::Setting::Settings;

// Compiles the source against the shared engine, tries to create it and returns the text of the
// first error. value(0) on an empty list gives a default QQmlError, so source that loads cleanly
// yields an empty string rather than a crash.
QString qmlError(const char* source)
{
    QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine();
    QQmlComponent component(engine);
    // The address only names the source in messages and serves as base for relative paths; the QML
    // itself comes from the argument.
    component.setData(source, QUrl(QStringLiteral("qrc:/interface-test.qml")));
    std::unique_ptr<QObject> object(component.create());
    return component.errors().value(0).description();
}

// Covers the QML module as a page sees it: refused types, enumeration values, and names that must
// stay unregistered for now.
TEST(QmlModule, UncreatableTypesRefuseWithTheirNameAndRegistrationHappensOnce)
{
    registerQmlTypes();
    const int callType = qmlTypeId("Quillon", 2, 0, "Call");
    // qmlTypeId gives -1 for an unknown type, so the rest makes sense only once this id is 0 or
    // more.
    ASSERT_GE(callType, 0);
    registerQmlTypes(); // nothing more
    // A repeated registration would add a second type under the same name; an unchanged id shows
    // that the second call left the first one in place.
    EXPECT_EQ(qmlTypeId("Quillon", 2, 0, "Call"), callType);

    // Each round builds a two-line document, for instance "import Quillon 2.0" followed by "Call
    // {}", and expects "Call cannot be created from QML". The message must begin with the QML name
    // exactly as registered.
    for (const char* name : {"Call", "Presence", "TimelineEntry", "ContactProperties", "Communication", "MenuActionId"}) {
        const QByteArray source = QByteArray("import Quillon 2.0\n") + name + " {}";
        EXPECT_EQ(qmlError(source.constData()), QString::fromLatin1(name) + QStringLiteral(" cannot be created from QML"));
    }
    // Enumerations and constants read from QML.
    QQmlComponent component(Utils::SharedQmlEngineHelper::getSharedQmlEngine());
    // The values are read through bindings, as a page would read them. Easing.OutQuart belongs to
    // QtQuick, so that comparison is made inside QML and only its result comes back. None of the
    // expected values equals a property's default (0 or false), so a name that fails to resolve
    // cannot pass unnoticed.
    component.setData("import QtQuick 2.0\nimport Quillon 2.0\nQtObject {\n"
                      " property int small: UxConstants.motionSmall\n"
                      " property bool quart: UxConstants.easingOut === Easing.OutQuart\n"
                      " property int voiceMail: TimelineEntry.VoiceMail\n"
                      " property int accepted: ConnectorData.Accepted\n"
                      " property int invalid: ContactProperties.Invalid }",
                      QUrl(QStringLiteral("qrc:/constants-test.qml")));
    std::unique_ptr<QObject> object(component.create());
    // The properties below are read through this pointer, so a failed creation has to end the test
    // here, with the component's errors as the message.
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    EXPECT_EQ(object->property("small").toInt(), 200);
    EXPECT_TRUE(object->property("quart").toBool());
    EXPECT_EQ(object->property("voiceMail").toInt(), 2);
    EXPECT_EQ(object->property("accepted").toInt(), 1);
    EXPECT_EQ(object->property("invalid").toInt(), -1);

    // The rows whose classes come with later work register nothing yet.
    const QStringList awaited = QML::awaitedQmlTypes();
    std::cout << "QML types still awaited: " << awaited.join(QStringLiteral(", ")).toStdString() << std::endl;
    // A name on the awaited list must have no registered type. Whoever registers one of these
    // classes has to take its name off the list as well, or this loop fails.
    for (const QString& name : awaited)
        EXPECT_LT(qmlTypeId("Quillon", 2, 0, name.toLatin1().constData()), 0) << name.toStdString();
}

// Pure functions without a window or session: each expectation pins down a boundary or a tie that
// a rewrite could easily shift.
TEST(SmallHelpers, SizesVideoNamesRangesAndDistances)
{
    // The unit changes at exactly 1024 of the smaller one and is chosen before rounding: 1048575
    // bytes is still below a megabyte, so it is divided by 1024 to 1023.999 and shown as "1024.0
    // KB". Bytes carry no decimal, and a negative size stays in bytes.
    const struct {
        qint64 bytes;
        const char* text;
    } sizes[] = {{-5, "-5 B"}, {1023, "1023 B"}, {1024, "1.0 KB"}, {1048575, "1024.0 KB"},
                 {1048576, "1.0 MB"}, {1073741824LL, "1.0 GB"}};
    for (const auto& c : sizes)
        EXPECT_EQ(I18N::formatSize(c.bytes), QLatin1String(c.text)) << c.bytes;

    EXPECT_EQ(I18N::videoSizeText(12), QStringLiteral("Small"));
    EXPECT_EQ(I18N::videoSizeText(31), QStringLiteral("HD"));
    // A number without a name gives an empty text, not a neighbour's name.
    EXPECT_EQ(I18N::videoSizeText(13), QString());

    using Ranges = QList<QPair<int, int>>;
    // Pairs are start and length. {0, 5} covers 0 to 4 and {3, 4} covers 3 to 6, so they join to
    // {0, 7}. {7, 2} starts right after that end; ranges that only touch stay apart.
    EXPECT_EQ(Utils::mergeTextRanges(Ranges{{0, 5}, {3, 4}, {7, 2}, {10, 1}}), (Ranges{{0, 7}, {7, 2}, {10, 1}}));
    // The same range given twice comes back once.
    EXPECT_EQ(Utils::mergeTextRanges(Ranges{{2, 3}, {2, 3}}), (Ranges{{2, 3}}));
    EXPECT_EQ(Utils::mergeTextRanges(Ranges{}), Ranges{});

    // Two replacements (k to s, e to i) and one added g make 3.
    EXPECT_EQ(Utils::levenshteinDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
    // Against an empty text the distance is the length of the other one.
    EXPECT_EQ(Utils::levenshteinDistance(QString(), QStringLiteral("abc")), 3);
    // Case counts: A and a are different letters, which costs one replacement.
    EXPECT_EQ(Utils::levenshteinDistance(QStringLiteral("Abc"), QStringLiteral("abc")), 1);

    // For "-05:30" the minutes carry the sign too: the shift is -(18000 + 1800) = -19800 seconds
    // from UTC.
    const QDateTime expected = QDateTime::currentDateTimeUtc().addSecs(-(5 * 3600 + 30 * 60));
    const QDateTime shifted = I18N::currentDateTimeForUtcOffset(QStringLiteral("-05:30"));
    EXPECT_EQ(shifted.timeSpec(), Qt::LocalTime);
    // The result is labelled local time although its digits are those of the requested offset.
    // Relabelling the same digits as UTC keeps the machine's own time zone out of the subtraction;
    // the 5 seconds allow for the time between the two clock readings.
    EXPECT_LE(qAbs(QDateTime(shifted.date(), shifted.time(), Qt::UTC).secsTo(expected)), 5);
}

// Shows how free text from the clipboard is reduced to what a dial pad or the call field accepts.
TEST(SmallHelpers, DialPadAndCallFieldTextFromTheClipboard)
{
    // With both flags set, "ext" turns into a comma: "Dial 5-12 ext 3" becomes "512,3". Without
    // pasting the word is simply dropped, giving "5123". The dtmf flag decides whether #, * and
    // commas survive. A plus is kept only at the front, so the one before 9 disappears, and an
    // "ext" with no digits before it leaves no leading comma.
    const struct {
        const char* clipboard;
        bool dtmf;
        bool pasting;
        const char* dialpad;
    } dialpad[] = {
        {"Dial 5-12 ext 3", true, true, "512,3"},
        {"Dial 5-12 ext 3", true, false, "5123"},
        {"+1 (555) 0101 #*, +9", true, false, "+15550101#*,9"},
        {"+1 (555) 0101 #*, +9", false, false, "+155501019"},
        {"ext: x 44", true, true, "44"},
    };
    for (const auto& c : dialpad)
        EXPECT_EQ(QmlClipboardAdapter::dialpadText(QLatin1String(c.clipboard), c.dtmf, c.pasting),
                  QLatin1String(c.dialpad))
            << c.clipboard;

    // Outer spaces, brackets and inner spaces go, while the tel: prefix stays in front of the
    // cleaned number.
    EXPECT_EQ(QmlClipboardAdapter::phoneNumberOrTelUri(QStringLiteral(" tel:+1 (5) 2 ")), QStringLiteral("tel:+152"));
    // Only the first plus is kept, as in the dial pad text.
    EXPECT_EQ(QmlClipboardAdapter::phoneNumberOrTelUri(QStringLiteral("+1 +5")), QStringLiteral("+15"));
    // A sip address is not reduced to digits: it keeps its letters and parameters and loses just
    // the angle brackets.
    EXPECT_EQ(QmlClipboardAdapter::phoneNumberOrTelUri(QStringLiteral("sip:ann@example.com;x=<y>")),
              QStringLiteral("sip:ann@example.com;x=y"));

    // The same filter through an adapter object, which works on the text it was last given instead
    // of taking it as an argument.
    QmlClipboardAdapter adapter;
    adapter.setText(QStringLiteral("call 0101"));
    EXPECT_EQ(adapter.getText(), QStringLiteral("call 0101"));
    EXPECT_EQ(adapter.getDialpadText(true, true), QStringLiteral("0101"));
}

// The installer leaves a numeric language id as text; it has to lead to a supported language code
// or to an empty string.
TEST(SmallHelpers, InstallerLanguageByItsLanguageId)
{
    // Fills the name and id tables that the next lines read.
    I18N::loadSupportedLanguages();
    EXPECT_EQ(I18N::languageNames().value(QStringLiteral("de")), QStringLiteral("Deutsch"));
    EXPECT_EQ(I18N::languageIds().value(QStringLiteral("en")), QStringLiteral("1033"));
    EXPECT_FALSE(I18N::languageIds().contains(QStringLiteral("sv"))) << "listed, not supported";

    // The key is opened through the platform services with the path that I18N itself supplies, so
    // the values written here are the ones getInstallerLanguage looks up.
    std::unique_ptr<QSettings> registry = Platform::services().openUserRegistryKey(I18N::installerRegistryKey());
    ASSERT_NE(registry, nullptr);
    // Two ids lead to a code, 1031 to de and 3084 to fr_CA. An id without a supported language, a
    // word and an empty text all give an empty code. The invalid QVariant stands for a missing
    // value, which is a different case from an empty one that was stored.
    const struct {
        QVariant value;
        const char* code;
    } cases[] = {{QStringLiteral("1031"), "de"}, {QStringLiteral("3084"), "fr_CA"}, {QStringLiteral("1053"), ""},
                 {QStringLiteral("german"), ""}, {QStringLiteral(""), ""}, {QVariant(), ""}};
    for (const auto& c : cases) {
        if (c.value.isValid())
            registry->setValue(QStringLiteral("Installer Language"), c.value);
        else
            registry->remove(QStringLiteral("Installer Language"));
        // Pushes the pending change out before the language is read back by other code.
        registry->sync();
        EXPECT_EQ(I18N::getInstallerLanguage(), QLatin1String(c.code)) << c.value.toString().toStdString();
    }
    // Leaves the key without the value, so a later reader does not find the last case.
    registry->remove(QStringLiteral("Installer Language"));
}

// Both page addresses come from settings and get the language added; the help page also gets the
// context it was opened from.
TEST(SmallHelpers, HelpAndForgotPasswordPagesCarryContextAndLanguage)
{
    // The two addresses are static settings shared by the whole process, so they are kept here and
    // put back at the end.
    const QString helpAddress = Settings::KHelpFileUrl;
    const QString forgotAddress = Settings::KForgotPasswordUrl;
    // The value under key 54 is what must appear as the lang parameter below.
    Settings::applicationSettings().setValue(54, QStringLiteral("fr_CA"));
    UiTest::OpenedUrls opened(QStringLiteral("https"));

    Settings::KHelpFileUrl = QStringLiteral("https://help.example.com/tessel/index.html?v=3");
    // Contexts that break a carelessly joined address: an unescaped & would end the value after
    // "calls ", an unescaped # would turn "2" into the fragment, and outer spaces could be trimmed
    // away.
    const char* const contexts[] = {"contactsView", "calls & chats", "page#2", " spaced out "};
    for (const char* context : contexts) {
        // Emptied before each call, so the size of 1 below counts that call alone.
        opened.urls.clear();
        Utils::HelpInterface::openHelpUrl(QString::fromUtf8(context));
        ASSERT_EQ(opened.urls.size(), 1) << context;
        const QUrl url = opened.urls.first();
        EXPECT_EQ(url.host(), QStringLiteral("help.example.com"));
        EXPECT_TRUE(url.fragment().isEmpty()) << context;
        const QUrlQuery query(url);
        // The query already present in the configured address has to survive the additions.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("v")), QStringLiteral("3"));
        // Full decoding is needed for the comparison, since the default form may leave reserved
        // characters percent-encoded.
        EXPECT_EQ(query.queryItemValue(QStringLiteral("context"), QUrl::FullyDecoded), QString::fromUtf8(context));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("lang")), QStringLiteral("fr_CA"));
    }

    // With no help address configured, asking for help opens nothing at all.
    Settings::KHelpFileUrl.clear();
    opened.urls.clear();
    Utils::HelpInterface::openHelpUrl(QStringLiteral("contactsView"));
    EXPECT_TRUE(opened.urls.isEmpty());

    // Spaces around the configured address are trimmed, and lang joins the existing a=1 with an
    // ampersand.
    Settings::KForgotPasswordUrl = QStringLiteral("  https://example.com/reset?a=1 ");
    EXPECT_EQ(Utils::LoginUiHelper::forgotPasswordUrl(), QUrl(QStringLiteral("https://example.com/reset?a=1&lang=fr_CA")));
    // An empty setting gives an empty address instead of one made of the language alone.
    Settings::KForgotPasswordUrl.clear();
    EXPECT_TRUE(Utils::LoginUiHelper::forgotPasswordUrl().isEmpty());

    Settings::KHelpFileUrl = helpAddress;
    Settings::KForgotPasswordUrl = forgotAddress;
    Settings::applicationSettings().remove(54);
}

// Loads a picture in the one format that all comparisons below use: QImage equality also compares
// the pixel format, so equal pictures in different formats would count as different. A path that
// does not exist gives a null image.
QImage resourceImage(const QString& resource)
{
    return QImage(resource).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Goes through the provider's answers by id, then by requested size, by renderer, and finally
// without a contact store.
TEST(AvatarProvider, DefaultPicturesContactPicturesAndTheMask)
{
    auto contacts = QSharedPointer<Ulm::Contacts::Contacts>::create();
    Ulm::Contacts::ContactPtr ann = contacts->putContact(QStringLiteral("17"), QStringLiteral("Ann"),
                                                         QStringLiteral("sip:ann@example.com"));
    auto* annContact = static_cast<Ulm::Contacts::Contact*>(ann.data());
    // The values under 38 and 86 are further ids for the same contact: "ann-38" and "ann-86" must
    // find Ann's picture just as "17" does.
    annContact->setPropertyValue(38, QStringLiteral("ann-38"));
    annContact->setPropertyValue(86, QStringLiteral("ann-86"));
    QPixmap picture(40, 40);
    // One flat colour, unlike the default pictures, makes it certain whose picture was served.
    picture.fill(QColor(200, 10, 10));
    annContact->getPresence()->setAvatar(picture);
    Providers::AvatarImageProvider provider(contacts);

    // An id starting with "default/", in either case, names a built-in picture. A part such as
    // "_mini" moves to the end of the file name, so "default/_mini/avatar_room" leads to
    // avatar_room_mini.png; without it the regular one is used. Other ids are looked up as
    // contacts, with or without "/small", and an unknown one falls back to the regular avatar.
    const struct {
        const char* id;
        const char* resource; // null: Ann's own picture
    } cases[] = {
        {"default/_large/avatar_group", ":/presence/avatar_group_large.png"},
        {"default/avatar", ":/presence/avatar_regular.png"},
        {"DEFAULT/avatar", ":/presence/avatar_regular.png"},
        {"default/", ":/presence/avatar_regular.png"},
        {"default/_mini/avatar_room", ":/presence/avatar_room_mini.png"},
        {"default/_small/avatar_callonly", ":/presence/avatar_callonly_small.png"},
        {"unknown-contact", ":/presence/avatar_regular.png"},
        {"unknown-contact/small", ":/presence/avatar_regular.png"},
        {"ConferoConversationId/room-1/9321", ":/presence/avatar_regular.png"},
        {"17", nullptr},
        {"17/small", nullptr},
        {"ann-38", nullptr},
        {"ann-86", nullptr},
    };
    // With this renderer off the pictures come back uncut and can be compared whole.
    Settings::setIs2dRendererEnabled(false);
    for (const auto& c : cases) {
        QSize size;
        const QPixmap served = provider.requestPixmap(QLatin1String(c.id), &size, QSize(0, 0));
        const QImage expected = c.resource ? resourceImage(QLatin1String(c.resource))
                                           : picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Two null images compare as equal, so a mistyped resource path must stop the test before
        // the comparison.
        ASSERT_FALSE(expected.isNull()) << c.id;
        EXPECT_EQ(served.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected) << c.id;
        // The size handed back through the pointer has to be that of the served picture, not the 0
        // by 0 that was asked for.
        EXPECT_EQ(size, expected.size()) << c.id;
    }

    // A meeting-room picture is refused once per request, with the reason.
    {
        UiTest::LogCapture log;
        // The size pointer may be null; the capture lives only in this block, so messages from the
        // requests above are not counted.
        provider.requestPixmap(QStringLiteral("ConferoConversationId/room-1/1"), nullptr, QSize(0, 0));
        EXPECT_EQ(log.lines(QtCriticalMsg).filter(QStringLiteral("when Confero isn't enabled")).size(), 1);
    }
    // An empty id gives nothing; sizes of 0 or below leave the picture as it is.
    EXPECT_TRUE(provider.requestPixmap(QString(), nullptr, QSize(32, 32)).isNull());
    // One dimension of 0 or less is enough to switch scaling off, even when the other is valid, as
    // this and the next request show.
    EXPECT_EQ(provider.requestPixmap(QStringLiteral("17"), nullptr, QSize(-5, 20)).size(), QSize(40, 40));
    EXPECT_EQ(provider.requestPixmap(QStringLiteral("17"), nullptr, QSize(20, 0)).size(), QSize(40, 40));

    // Scaled, and with the 2D renderer cut to a circle: corners clear, centre kept.
    const QImage square = provider.requestPixmap(QStringLiteral("17"), nullptr, QSize(20, 20)).toImage();
    EXPECT_EQ(square.size(), QSize(20, 20));
    // An opaque corner here proves that the clear corners below come from the circle and not from
    // the scaling.
    EXPECT_EQ(qAlpha(square.pixel(0, 0)), 255);
    // The setting is global, so it is on for exactly one request and off again before anything is
    // checked.
    Settings::setIs2dRendererEnabled(true);
    QSize size;
    const QImage round = provider.requestPixmap(QStringLiteral("17"), &size, QSize(20, 20)).toImage();
    Settings::setIs2dRendererEnabled(false);
    EXPECT_EQ(size, QSize(20, 20));
    // In a picture 20 pixels wide the last column and row are 19.
    for (const QPoint corner : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19)})
        EXPECT_EQ(qAlpha(round.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(round.pixel(10, 10)), 255);
    // The centre must show Ann's red of 200, not merely something opaque; 150 leaves room for
    // scaling.
    EXPECT_GT(qRed(round.pixel(10, 10)), 150);

    // The store gone: the default picture.
    Providers::AvatarImageProvider orphan(contacts);
    // Drops the test's references to the store and the contact. The fallback below works only if
    // the providers do not keep the store alive themselves; otherwise Ann's picture would still be
    // served.
    contacts.reset();
    ann.reset();
    // A default QSize is -1 by -1, which again means no scaling.
    EXPECT_EQ(orphan.requestPixmap(QStringLiteral("17"), nullptr, QSize()).toImage().convertToFormat(
                  QImage::Format_ARGB32_Premultiplied),
              resourceImage(QStringLiteral(":/presence/avatar_regular.png")));
}

// A client with one open session, its factory and window manager, and the main window over them.
struct Session {
    // Builds from the bottom up: the client gets its configuration before a session is opened, and
    // the window comes last because it is handed pointers to everything made before it.
    Session()
        : client(new Ulm::Client(nullptr, nullptr))
    {
        client->setConfig(std::make_unique<Ulm::Configuration::Config>());
        session = client->openSession(Ulm::Sessions::SessionParts());
        windows.reset(new Utils::CommunicationsWindowManager(session));
        factory.reset(new Providers::Factory(session, session->contactsManager(), windows.get(), session->ftController()));
        window.reset(new QML::MainWindow(client.get(), factory.get(), nullptr, windows.get(), nullptr, false));
    }
    // Takes things down in the reverse order, since the window and the factory hold bare pointers
    // to what was built earlier. No event loop runs here, so objects waiting on deleteLater are
    // deleted explicitly and do not linger into the next test.
    ~Session()
    {
        window.reset();
        factory.reset();
        windows.reset();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::unique_ptr<Ulm::Client> client;
    // Obtained from the client and never deleted here; not to be used once the client is gone.
    Ulm::Sessions::SessionManagerBase* session = nullptr;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    std::unique_ptr<QML::MainWindow> window;
};

// Resets the settings on both sides of every test, so no stored key passes from one test to the
// next in either direction.
class MainWindowInterface : public ::testing::Test {
protected:
    void SetUp() override { Settings::reset(); }
    void TearDown() override { Settings::reset(); }
};

// Text functions that the QML calls on the window, checked without activating it.
TEST_F(MainWindowInterface, TextHelpers)
{
    Session s;
    QML::MainWindow& w = *s.window;
    // Only runs of spaces shrink to one; tabs are left alone, and so is the single space after
    // them.
    EXPECT_EQ(w.stripExtraSpaces(QStringLiteral("two     words\t\t x")), QStringLiteral("two words\t\t x"));
    // A br tag becomes a line break and other tags vanish with their attributes. Entities are not
    // decoded, and the lone < in "3 < 4" is not mistaken for a tag.
    EXPECT_EQ(w.stripHTMLtagsEtc(QStringLiteral("one<br>two <b>bold</b> &amp; <span a=\"1\">x</span> 3 < 4")),
              QStringLiteral("one\ntwo bold &amp; x 3 < 4"));
    QFont font;
    // A size in pixels keeps the text widths independent of the screen's resolution setting.
    font.setPixelSize(12);
    EXPECT_EQ(w.getElidedText(QStringLiteral("fits"), font, 500), QStringLiteral("fits"));
    const QString elided = w.getElidedText(QStringLiteral("a rather long text that cannot fit"), font, 60);
    // A shortened text ends in the single ellipsis character, not in three dots.
    EXPECT_TRUE(elided.endsWith(QChar(0x2026))) << elided.toStdString();
    // The position found may not lie beyond the width given, even for a text that is far longer.
    EXPECT_LE(w.findTextX(QStringLiteral("word word word word word word"), font, 80), 80);
    EXPECT_GT(w.findTextX(QStringLiteral("word"), font, 80), 0);
    // The face lies beyond the 16-bit range and takes two QChars, hence the conversion from UCS-4.
    EXPECT_EQ(w.getUnicodeStringForCode(QStringLiteral(":)")), QString::fromUcs4(U"\U0001F642"));
    // The list has five fixed places, with the first and last empty here and the three words
    // between them. An empty name still yields five entries, so a caller can index without
    // checking the length.
    EXPECT_EQ(w.getKrwNameProperyMapFromDisplayName(QStringLiteral("Ann Marie Smith")),
              (QList<QString>{QString(), QStringLiteral("Ann"), QStringLiteral("Marie"), QStringLiteral("Smith"),
                              QString()}));
    EXPECT_EQ(w.getKrwNameProperyMapFromDisplayName(QString()).size(), 5);
    EXPECT_FALSE(w.chatHistoryLastUpdated().isValid());
}

// Screen questions, the minimum height under different configurations, and the calling window's
// stored place.
TEST_F(MainWindowInterface, ScreensHeightsAndTheCallingWindow)
{
    Session s;
    QML::MainWindow& w = *s.window;
    QScreen* screen = w.screen();
    ASSERT_NE(screen, nullptr);
    const QSize available = screen->availableSize();
    EXPECT_EQ(w.getScreenSize(), available);
    // 80 percent of each side, rounded separately: an available 1024 by 768 would give 819 by 614.
    EXPECT_EQ(w.getUsableScreenSize(), QSize(qRound(available.width() * 0.8), qRound(available.height() * 0.8)));
    // The screen is identified to QML by its address, passed as a whole number.
    EXPECT_EQ(w.getCurrentScreen(), static_cast<qlonglong>(reinterpret_cast<quintptr>(screen)));
    // The point is looked up on the screen, but the answer is the available area, without panels
    // or docks.
    EXPECT_EQ(w.getContainingScreen(screen->geometry().center().x(), screen->geometry().center().y()),
              screen->availableGeometry());
    EXPECT_EQ(w.getCallModelDockerY(screen->name()), static_cast<float>(screen->availableGeometry().top()));
    // An unknown screen name docks at 0 instead of failing.
    EXPECT_EQ(w.getCallModelDockerY(QStringLiteral("no such screen")), 0.0f);

    const int menuBar = Platform::services().menuBarHeight();
    // 588 is the height with nothing configured; the platform's menu bar always comes on top.
    EXPECT_EQ(w.getMinimumHeight(), 588 + menuBar);
    // 464 and 419 each switch on a height, stored under 467 and 421, which is added to 532. The
    // result never drops below 588: 80 + 532 = 612 counts, 20 + 532 = 552 does not. With both on,
    // the larger height is used, not the sum, and 485 adds 28 at the end: 90 + 532 + 28 = 650.
    const struct {
        QMap<int, QVariant> values;
        int height;
    } configs[] = {
        {{{485, true}}, 616},
        {{{464, true}, {467, 80}}, 80 + 532},
        {{{464, true}, {467, 20}}, 588},
        {{{419, true}, {421, 70}}, 70 + 532},
        {{{464, true}, {467, 90}, {419, true}, {421, 70}, {485, true}}, 90 + 532 + 28},
    };
    for (const auto& c : configs) {
        // A fresh configuration for each case keeps earlier keys out. The window must pick up the
        // replaced one on its next answer, without being rebuilt.
        auto config = std::make_unique<Ulm::Configuration::Config>();
        for (auto it = c.values.begin(); it != c.values.end(); ++it)
            config->setValue(it.key(), it.value());
        s.client->setConfig(std::move(config));
        EXPECT_EQ(w.getMinimumHeight(), c.height + menuBar);
    }

    const QStringList lines = w.screenInfo().split(QStringLiteral("\r\n"));
    // Four general lines and two for each screen, with Windows line ends between them.
    EXPECT_EQ(lines.size(), 4 + 2 * QGuiApplication::screens().size());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("numScreens: ")));
    EXPECT_TRUE(lines.at(lines.size() - 3).startsWith(QStringLiteral("Desktop  width:")));
    // Either kind of desktop change must announce new screen information once, whatever number
    // comes with it.
    QSignalSpy screenInfo(&w, &QML::MainWindow::screenInfoChanged);
    w.desktopResized(0);
    w.desktopScreenCountChanged(1);
    EXPECT_EQ(screenInfo.count(), 2);

    w.callingWindowXChanged(11);
    w.callingWindowYChanged(22);
    w.callingWindowWidthChanged(333);
    w.callingWindowHeightChanged(444);
    // Each change is written to its own key at once: x, y, width and height under 159 to 162.
    for (const auto& kv : {qMakePair(159, 11), qMakePair(160, 22), qMakePair(161, 333), qMakePair(162, 444)})
        EXPECT_EQ(Settings::applicationSettings().value(kv.first).toInt(), kv.second) << kv.first;
    EXPECT_FALSE(w.launchCallingWindowOnStartup());
    // The answer is read from the settings at each call, so the changed value shows immediately.
    Settings::applicationSettings().setValue(151, true);
    EXPECT_TRUE(w.launchCallingWindowOnStartup());
}

// A recoloured icon is written to disk and handed to QML as a file address; the checks cover its
// name, place and access rights.
TEST_F(MainWindowInterface, RecolouredIconsLiveInAPrivateFolder)
{
    Session s;
    const QString url = s.window->getBrandedImage(QStringLiteral("qrc:/korvel/images/Other/arrow-left.png"),
                                                  QColor(0, 0, 0), QColor(Qt::white));
    const QFileInfo file(QUrl(url).toLocalFile());
    // The name joins the source folder, the new colour and the file name, so the same icon in
    // another colour gets a file of its own.
    EXPECT_EQ(file.fileName(), QStringLiteral("Other_#ffffff_arrow-left.png"));
    EXPECT_TRUE(file.exists());
    // The user's cache folder, never the shared temporary folder itself.
    EXPECT_TRUE(file.absoluteFilePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)));
    EXPECT_NE(file.absolutePath(), QDir::tempPath());
    const QFileInfo folder(file.absolutePath());
    // Masks out everything but the owner's rights; what remains must be empty, so group and others
    // can neither read nor enter the folder.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // Widths are answered while the program's style exists.
    std::unique_ptr<QML::Style> style;
    // Created only when no style exists yet; an existing instance is used and left alone.
    if (!QML::Style::instance())
        style.reset(new QML::Style());
    EXPECT_EQ(s.window->getImageWidth(QStringLiteral(":/presence/avatar_large.png")), 96);
    // A picture that cannot be loaded has width 0.
    EXPECT_EQ(s.window->getImageWidth(QStringLiteral(":/no/such.png")), 0);
}

// Follows one activation from the context it fills, through the finished page, to the window's
// first geometry and calls into the QML root.
TEST_F(MainWindowInterface, ActivationFillsTheContextAndCentresAFirstStart)
{
    Session s;
    QML::MainWindow& w = *s.window;
    // Connected before activate(), because the signal counted below is raised during that call.
    QSignalSpy singleClick(&w, &QML::MainWindow::singleClickModeChanged);
    EXPECT_TRUE(w.activate());
    ASSERT_NE(w.childContext(), nullptr);
    // Every name the QML reads is set in the window's context (some of them to null).
    QStringList missing;
    // A name that was never set gives an invalid QVariant, while one set to a null object gives a
    // valid one. So this finds forgotten names without objecting to deliberate nulls.
    for (const QString& name : UiTest::mainWindowContextNames())
        if (!w.childContext()->contextProperty(name).isValid())
            missing << name;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    EXPECT_NE(w.childContext()->contextProperty(QStringLiteral("focusHelper")).value<QObject*>(), nullptr);
    EXPECT_EQ(w.childContext()->contextProperty(QStringLiteral("badgeHandler")).value<QObject*>(),
              static_cast<QObject*>(w.getBadgeHandler()));
    // Each object the window built reaches QML as that object.
    const auto context = [&](const char* name) {
        return w.childContext()->contextProperty(QLatin1String(name)).value<QObject*>();
    };
    // Pairs each context name with the object the window's own accessor returns, so a model wired
    // to the wrong name is noticed.
    const QList<QPair<const char*, QObject*>> built{
        {"dialerContactModel", w.listProxy(QStringLiteral("dialer"))},
        {"contactModelSectionC", w.listProxy(QStringLiteral("sectionC"))},
        {"contactModelTesselGroup", w.tesselContactGroups()},
        {"contactModelSectionCFavorites", w.listProxy(QStringLiteral("sectionCFavorites"))},
        {"dialerSelectionHandler", w.dialerContactSelectionHandler()},
        {"conversationSelectionHandler", w.conversationSelectionHandler()},
        {"meetingsTimelineModel", w.listProxy(QStringLiteral("meetings"))},
        {"Logger", s.session->getTundraLogHandler()},
        {"commsDragDropHandler", w.commsDragDropHandler()},
    };
    for (const auto& property : built) {
        // Without this check, a null on both sides would pass as a match.
        EXPECT_NE(property.second, nullptr) << property.first;
        EXPECT_EQ(context(property.first), property.second) << property.first;
    }
    EXPECT_EQ(context("Logger"), context("TundraLogHandler"));
    // The stand-in communications controller has no guest helper.
    EXPECT_EQ(context("guestHelper"), nullptr);
    QQmlEngine* engine = w.engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(engine->imageProvider(QStringLiteral("badge")), nullptr);
    EXPECT_NE(engine->imageProvider(QStringLiteral("krchatimage")), nullptr);
    EXPECT_EQ(singleClick.count(), 1);
    // The view starts empty and becomes the messages once the page is complete.
    EXPECT_EQ(w.currentViewName(), QString());
    // The empty view name above shows that the page is not finished yet; wait() runs the event
    // loop so that it can complete, for at most 30 seconds.
    QSignalSpy ready(&w, &QML::MainWindow::activeViewReady);
    EXPECT_TRUE(ready.wait(30000));
    EXPECT_EQ(w.currentViewName(), QStringLiteral("chatHistoryView"));
    EXPECT_EQ(w.getHelpContext(), QStringLiteral("chatHistoryView"));

    // No saved geometry: at least the minimum size, centred on the screen.
    const QRect shown = w.geometry();
    EXPECT_GE(shown.width(), 628);
    EXPECT_GE(shown.height(), 482);
    // The wanted height is cut to the screen, but not below 482. With a minimum height of 588, an
    // available height of 768 gives 588, 550 gives 550 and 400 gives 482.
    EXPECT_EQ(shown.height(), qMin(w.getMinimumHeight(), qMax(482, w.screen()->availableGeometry().height())));
    // Whole-number centres and halved margins may be off by one in each direction, hence a
    // distance of up to 2.
    EXPECT_LE((shown.center() - w.screen()->availableGeometry().center()).manhattanLength(), 2);
    EXPECT_EQ(w.leftAreaWidth(), 404);
    EXPECT_EQ(w.communicationAreaWidth(), 672);

    // The root's functions are there; a missing one is logged with the call's text.
    QSignalSpy dialpad(&w, &QML::MainWindow::dialpadText);
    UiTest::LogCapture log;
    // The first function exists in the QML root and the second does not, so only the second may
    // log a failure. Between them dialpadText is raised once, with an empty text.
    w.clearSearchField();
    w.nextContact();
    EXPECT_EQ(dialpad.count(), 1);
    EXPECT_EQ(dialpad.value(0).value(0).toString(), QString());
    EXPECT_FALSE(log.contains(QtCriticalMsg, QStringLiteral("QMetaObject::invokeMethod(rootObject(), \"clearSearchField\") failed")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("QMetaObject::invokeMethod(rootObject(), \"nextContact\") failed")));
    w.onMessages(7, 0);
    // The first number has to arrive in the root's property; the second one, 0, must not replace
    // it.
    EXPECT_EQ(w.rootObject()->property("voiceMailMessagesCount").toInt(), 7);
}

// Window behaviour on a real shown window: closing, focus reports, size limits and staying on top.
TEST_F(MainWindowInterface, CloseHidesFocusIsReportedAndSizesAreBounded)
{
    // A desktop with a notification area: closing only hides the window.
    FakePlatform platform;
    // Declared after the fake platform and therefore destroyed before it, so the window still
    // finds that platform while it is taken down.
    Session s;
    QML::MainWindow& w = *s.window;
    w.activate();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, 60000));
    // Turns null if the window is deleted, which a plain reference could not show.
    QPointer<QML::MainWindow> alive(&w);
    w.close();
    // Carries out any deletion that closing may have scheduled; without it a doomed window would
    // still look alive in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive);
    EXPECT_FALSE(w.isVisible());

    // Both signals write into one list, so their order is checked along with their number: the
    // window's state first, then the program's.
    QStringList order;
    QObject::connect(&w, &QML::MainWindow::mainWindowFocusedChanged, [&](bool focused) {
        order << QStringLiteral("focused %1").arg(focused);
    });
    QObject::connect(&w, &QML::MainWindow::appInFocusStateChanged, [&] { order << QStringLiteral("app"); });
    // Sent straight to the window, so the sequence does not depend on a window manager granting
    // focus. Of the four events only the second and fourth change the state, and each adds two
    // entries.
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&w, &in); // already focused: nothing
    QCoreApplication::sendEvent(&w, &out);
    QCoreApplication::sendEvent(&w, &out); // no change: nothing
    QCoreApplication::sendEvent(&w, &in);
    EXPECT_EQ(order, (QStringList{"focused 0", "app", "focused 1", "app"}));

    EXPECT_EQ(w.getMinimumWindowSize(), QSize(628, 482));
    const QRect available = w.screen()->availableGeometry();
    // Only the title bar's height is taken off the available area; the width is used in full.
    EXPECT_EQ(w.getMaximumWindowSize(), QSize(available.width(), available.height() - w.frameMargins().top()));

    // The call reports success in both directions, and key 90 follows the state each time.
    EXPECT_TRUE(w.setAlwaysOnTop(true));
    EXPECT_TRUE(Settings::applicationSettings().value(90).toBool());
    EXPECT_TRUE(w.setAlwaysOnTop(false));
    EXPECT_FALSE(Settings::applicationSettings().value(90).toBool());
}

} // namespace

namespace {

// An X server with two screens (Xinerama heads) for one test, stopped with the test.
class TwoScreenServer {
public:
    // Starts the server with screens of 800 by 600 and 1024 by 768, joined by Xinerama. RANDR is
    // switched off, so the heads are reported through Xinerama. The display name stays empty when
    // no server could be started.
    TwoScreenServer()
    {
        m_Display = UiTest::startXvfb(m_Server, {QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("800x600x24"), QStringLiteral("-screen"),
                                                 QStringLiteral("1"), QStringLiteral("1024x768x24"),
                                                 QStringLiteral("+xinerama"), QStringLiteral("-extension"),
                                                 QStringLiteral("RANDR")});
    }
    ~TwoScreenServer() { UiTest::stopProcess(m_Server); }
    QString display() const { return m_Display; }

private:
    QProcess m_Server;
    QString m_Display;
};

// A value of the environment for the test's child processes, put back afterwards.
class ScopedEnv {
public:
    // The old value is read in the initialiser list, before the body overwrites it. Whether the
    // variable existed is kept apart, because qgetenv returns the same empty array for an unset
    // variable and an empty one.
    ScopedEnv(const char* name, const QByteArray& value) : m_Name(name), m_Old(qgetenv(name)), m_Had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // A variable that was not set before is removed again, not left behind as an empty one.
        if (m_Had)
            qputenv(m_Name, m_Old);
        else
            qunsetenv(m_Name);
    }

private:
    // Kept as a pointer, not copied: the name must outlive the object, as a string literal does.
    const char* m_Name;
    QByteArray m_Old;
    bool m_Had;
};

// The heads of this server both start at the origin: a point inside only the larger one names
// that one, a point in both names the first.
TEST(MainWindowTwoScreens, ContainingScreenDockingAndASavedPlaceOnNoScreen)
{
    // In this style the child process starts the program anew and runs this test again up to
    // EXPECT_EXIT, so it builds its own QGuiApplication from the environment set below.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in a new process of this program on the server's display; that process
    // starts no server of its own (one it started would outlive it and hold its output open).
    std::unique_ptr<TwoScreenServer> server;
    // Declared after the server, so the environment is restored before the server is stopped.
    std::unique_ptr<ScopedEnv> platform;
    std::unique_ptr<ScopedEnv> display;
    // The restarted child already runs on xcb and skips this block, which is how it avoids
    // starting a second server.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        server = std::make_unique<TwoScreenServer>();
        if (server->display().isEmpty())
            GTEST_SKIP() << "no X server for two screens";
        platform = std::make_unique<ScopedEnv>("QT_QPA_PLATFORM", "xcb");
        display = std::make_unique<ScopedEnv>("DISPLAY", server->display().toLatin1());
    }
    // The block runs only in the child, whose gtest expectations would not reach the parent.
    // Failures are therefore collected in a list, and the parent judges by the exit code 0 and the
    // closing text on the error output.
    EXPECT_EXIT(
        {
            QStringList failures;
            Settings::reset();
            const QList<QScreen*> screens = QGuiApplication::screens();
            UiTest::check(failures, screens.size() == 2, QStringLiteral("%1 screens").arg(screens.size()));
            if (screens.size() == 2) {
                // Lives in the inner block, so window and client are gone before the process
                // finishes.
                Session s;
                QML::MainWindow& w = *s.window;
                // The order of the screens is not assumed; the narrower one is picked by its
                // width.
                QScreen* small = screens.at(0)->size().width() < screens.at(1)->size().width() ? screens.at(0)
                                                                                                : screens.at(1);
                QScreen* large = small == screens.at(0) ? screens.at(1) : screens.at(0);
                // 900, 700 lies outside 800 by 600 but inside 1024 by 768, so only the large head
                // contains it.
                UiTest::check(failures, w.getContainingScreen(900, 700) == large->availableGeometry(), "large head");
                // 100, 100 lies on both heads, and the first in the list has to win.
                UiTest::check(failures, w.getContainingScreen(100, 100) == screens.at(0)->availableGeometry(),
                              "first head");
                for (QScreen* screen : screens)
                    UiTest::check(failures,
                                  w.getCallModelDockerY(screen->name()) == float(screen->availableGeometry().top()),
                                  QStringLiteral("docking on ") + screen->name());
                UiTest::check(failures, w.getCallModelDockerY(QStringLiteral("gone")) == 0.0f, "docking on none");
                UiTest::check(failures, w.screenInfo().startsWith(QStringLiteral("numScreens: 2")), "screen info");

                // A place saved on a screen that is gone: centred on a screen that exists.
                Settings::applicationSettings().setValue(33, 3000);
                // 33 to 36 hold x, y, width and height. The corner 3000, 2000 is beyond both
                // heads, while 700 by 520 fits on either, so only the place needs correcting. They
                // are set before activate(), which applies them.
                Settings::applicationSettings().setValue(34, 2000);
                Settings::applicationSettings().setValue(35, 700);
                Settings::applicationSettings().setValue(36, 520);
                w.activate();
                const QRect shown = w.geometry();
                UiTest::check(failures, shown.size() == QSize(700, 520), "saved size kept");
                // screenAt gives null for a point on no screen, so this fails if the saved place
                // was taken over unchanged.
                UiTest::check(failures, QGuiApplication::screenAt(shown.center()) != nullptr, "on a screen");
            }
            UiTest::finish(failures, "two screens done", false);
        },
        ::testing::ExitedWithCode(0), "two screens done");
}

} // namespace
