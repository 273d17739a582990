/*
 * Checks the pictures that two image providers give to QML: icons recoloured to the style's
 * colours, and a grabbed item turned upside down. The providers, the style and the QML engine are
 * shared by the whole process, so SetUp borrows or creates them and TearDown puts the colours
 * back. Tests of what is on screen run showWindow, waitUntilReady and grab in that order and
 * compare single points; the others call the providers directly. A colour change reaches the
 * branded provider as a signal and gives it a new path prefix, so a test has to change colours
 * before it reads the prefix.
 */
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Providers/FlippedImageProvider.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Providers::BrandedImageProvider;
using Providers::FlippedImageProvider;
using QML::Style;

class ImageProvidersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ulm::Setting::Settings::reset();
        // The application's engine when there is one: the process-wide providers already belong
        // to it, and an engine owns the providers added to it.
        if (!engine())
            ownEngine = std::make_unique<Utils::SharedQmlEngineHelper>(nullptr);
        // The program's style when the application made one (a second one would take its place
        // as the process's style, and leave none once deleted); its colours go back to the
        // defaults at the end.
        if (!Style::hasInstance())
            ownStyle = std::make_unique<Style>();
        style = Style::instance();
        // Asked first because an engine owns its providers: adding the same instance again under
        // its id would make the engine let go of the very object it is being given.
        if (!engine()->imageProvider(BrandedImageProvider::kProviderId))
            engine()->addImageProvider(BrandedImageProvider::kProviderId, BrandedImageProvider::instance());
        // Makes every colour change count up the provider's number. The connection is kept so that
        // TearDown can cut it; otherwise each test would add another one, and a single change
        // would count several times.
        colours = QObject::connect(style, &Style::colorsChanged, BrandedImageProvider::instance(),
                                   &BrandedImageProvider::updateNumber);
    }

    void TearDown() override
    {
        // Cut before the defaults are restored, so that this last colour change no longer counts
        // through the test's own connection. The defaults in turn have to be set while the style
        // still exists.
        QObject::disconnect(colours);
        style->setDefaults(Style::Advanced, true);
        ownStyle.reset();
        ownEngine.reset();
        // A closed window's scene graph hands its textures over for deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Asked for on each call instead of being stored, since an engine made by SetUp lasts for one
    // test only.
    static QQmlEngine* engine() { return Utils::SharedQmlEngineHelper::getSharedQmlEngine(); }

    // Shows a white window holding the given QML items and returns it once every image loaded.
    std::unique_ptr<QQuickWindow> showWindow(const QByteArray& items)
    {
        QQmlComponent component(engine());
        // The items become the body of the Window, so they may also hold properties and functions.
        // The page has an empty URL and therefore no folder of its own, so image sources have to
        // be complete URLs.
        component.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                          "Window { width: 64; height: 64; visible: true; color: 'white'\n" + items + "\n}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        EXPECT_TRUE(object) << component.errorString().toStdString();
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(object.release()));
        if (window) {
            // This waits for the window to be exposed; the images are waited for by name with
            // waitUntilReady.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), 60000));
        }
        return window;
    }

    // A frame drawn after every image loaded, as the window shows it.
    static QImage grab(QQuickWindow* window)
    {
        // The spy is set up before the update is requested, so the frame cannot be swapped
        // unnoticed in between.
        QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
        window->update();
        EXPECT_TRUE(swapped.wait(60000));
        // The offscreen platform's screen hands out what the window's backing store holds.
        return window->screen()->grabWindow(window->winId()).toImage();
    }

    // A missing item ends only this helper, because an ASSERT returns from the function it stands
    // in; the failure is recorded and the calling test goes on.
    static void waitUntilReady(QQuickWindow* window, const char* imageName)
    {
        auto* image = window->findChild<QQuickItem*>(imageName);
        ASSERT_TRUE(image);
        // Image.Ready is 1.
        EXPECT_TRUE(QTest::qWaitFor([&] { return image->property("status").toInt() == 1; }, 60000))
            << imageName << " status " << image->property("status").toInt();
    }

    // These two are filled only if SetUp had to create the object and stay null when the
    // application already has one, so resetting them never touches what the application owns.
    std::unique_ptr<Utils::SharedQmlEngineHelper> ownEngine;
    std::unique_ptr<Style> ownStyle;
    Style* style = nullptr;
    QMetaObject::Connection colours;
};

// The first point of a picture whose opacity lies in [low, high] (the icons are drawn by the theme,
// so a test looks for its solid and its half-covered points instead of naming them).
QPoint pointWithAlpha(const QImage& image, int low, int high)
{
    // Searches row by row from the top. If no point fits, the result is (-1, -1), so callers check
    // that x is not negative before they use it as a position.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= low && qAlpha(image.pixel(x, y)) <= high)
                return QPoint(x, y);
    return QPoint(-1, -1);
}

// Compares each channel by itself and ignores alpha. The small default tolerance leaves room for
// rounding while drawing.
bool sameColour(QRgb actual, const QColor& expected, int tolerance = 2)
{
    return qAbs(qRed(actual) - expected.red()) <= tolerance && qAbs(qGreen(actual) - expected.green()) <= tolerance
        && qAbs(qBlue(actual) - expected.blue()) <= tolerance;
}

TEST_F(ImageProvidersTest, QmlImageShowsTheIconInTheStyleColourOfItsState)
{
    style->changeColor("PrimaryButton", "#ff0000"); // SelectedIcon becomes red, Icon stays gray
    // Read after the colour change, because that change replaces the prefix.
    const QString prefix = BrandedImageProvider::instance()->pathPrefix();
    auto window = showWindow(QStringLiteral(
        "Image { objectName: 'normal'; x: 0; y: 0; source: '%1windows/Toolbar/chat_normal.png' }\n"
        "Image { objectName: 'hover'; x: 32; y: 0; source: '%1windows/Toolbar/chat_hover.png' }\n"
        "Image { objectName: 'missed'; x: 0; y: 32; width: 32; height: 32; sourceSize.width: 32; "
        "sourceSize.height: 32; source: '%1windows/MainList/history_missed_normal.png' }")
                                 .arg(prefix)
                                 .toUtf8());
    ASSERT_TRUE(window);
    waitUntilReady(window.get(), "normal");
    waitUntilReady(window.get(), "hover");
    waitUntilReady(window.get(), "missed");

    const QImage shot = grab(window.get());
    ASSERT_FALSE(shot.isNull());
    // The uncoloured picture serves as a map of where the icon is solid and where its edge is half
    // covered. The normal icon is drawn unscaled at (0, 0), so its points have the same positions
    // in the window, and those of the hover icon lie 32 further right.
    const QImage chat(":/png_input_images/windows/Toolbar/chat_normal.png");
    const QPoint solid = pointWithAlpha(chat, 255, 255);
    const QPoint half = pointWithAlpha(chat, 120, 136);
    ASSERT_GE(solid.x(), 0);
    ASSERT_GE(half.x(), 0);
    const QColor icon = style->getColor("Icon");
    const QColor red(255, 0, 0);
    EXPECT_TRUE(sameColour(shot.pixel(solid), icon)) << std::hex << shot.pixel(solid);
    EXPECT_TRUE(sameColour(shot.pixel(solid + QPoint(32, 0)), red)) << std::hex << shot.pixel(solid + QPoint(32, 0));
    // A half-covered point is the icon colour over the white window.
    const double a = qAlpha(chat.pixel(half)) / 255.0;
    // Blends each channel with white by the point's alpha: with alpha 128, a is about 0.502, and a
    // channel of 100 becomes 50 + 127 = 177. The comparison below allows 6 instead of 2, since
    // drawing a half-covered point rounds more than once.
    const QColor rim(qRound(icon.red() * a + 255 * (1 - a)), qRound(icon.green() * a + 255 * (1 - a)),
                     qRound(icon.blue() * a + 255 * (1 - a)));
    EXPECT_TRUE(sameColour(shot.pixel(half), rim, 6)) << std::hex << shot.pixel(half);
    // The 16 x 16 icon scaled to 32 x 32 in "SymbolicRed": the middle of a solid 2 x 2 block.
    const QImage missed(":/png_input_images/windows/MainList/history_missed_normal.png");
    QPoint block(-1, -1);
    // Both loops stop at the first block found, and the y + 1 and x + 1 limits keep all four
    // points inside the picture.
    for (int y = 0; y + 1 < missed.height() && block.x() < 0; ++y)
        for (int x = 0; x + 1 < missed.width() && block.x() < 0; ++x)
            if (qAlpha(missed.pixel(x, y)) == 255 && qAlpha(missed.pixel(x + 1, y)) == 255
                && qAlpha(missed.pixel(x, y + 1)) == 255 && qAlpha(missed.pixel(x + 1, y + 1)) == 255)
                block = QPoint(x, y);
    ASSERT_GE(block.x(), 0);
    // Doubling turns the 2 x 2 block into 4 x 4 points, and adding 2 lands near its centre, where
    // smoothing mixes in no neighbours. A block at (3, 4) covers (6, 40) to (9, 43) in the window,
    // and the point taken is (8, 42).
    const QPoint scaled(2 * block.x() + 2, 32 + 2 * block.y() + 2);
    EXPECT_TRUE(sameColour(shot.pixel(scaled), style->getColor("SymbolicRed"))) << std::hex << shot.pixel(scaled);
    // A point away from the icons has to stay white, so the colouring does not spill into the
    // window.
    EXPECT_TRUE(sameColour(shot.pixel(60, 60), Qt::white));
}

TEST_F(ImageProvidersTest, ColourChangesGiveANewPrefixAndNewColours)
{
    BrandedImageProvider* provider = BrandedImageProvider::instance();
    const QString before = provider->pathPrefix();
    EXPECT_TRUE(before.startsWith("image://branded_imgs/"));
    // The signal connected in SetUp runs updateNumber during this call. QML caches pictures by
    // their URL, so without a new prefix it could go on showing the old colour.
    style->changeColor("PrimaryButton", "#00ff00");
    const QString after = provider->pathPrefix();
    EXPECT_NE(after, before);

    QSize size;
    // An engine passes a provider only the part of the URL after the provider's name, so the test
    // cuts off the same part and leaves the number, a slash and the path.
    const QImage image = provider->requestImage(after.mid(QStringLiteral("image://branded_imgs/").size())
                                                    + "windows/Toolbar/chat_active.png",
                                                &size, QSize());
    ASSERT_FALSE(image.isNull());
    const QPoint solid = pointWithAlpha(image, 255, 255);
    ASSERT_GE(solid.x(), 0);
    EXPECT_EQ(QColor::fromRgba(image.pixel(solid)), QColor(0, 255, 0));
}

TEST_F(ImageProvidersTest, CounterWrapsAfterTenThousandChanges)
{
    BrandedImageProvider* provider = BrandedImageProvider::instance();
    const QString first = provider->pathPrefix();
    // The numbers repeat after 10000 steps: starting from 42, 9999 updates lead to 41 and one more
    // back to 42. The check in between makes sure that the prefix does not come back a step early.
    for (int i = 0; i < 9999; ++i)
        provider->updateNumber();
    EXPECT_NE(provider->pathPrefix(), first);
    provider->updateNumber();
    EXPECT_EQ(provider->pathPrefix(), first);
    // Removes the slash at the end before reading the number. Text that is not a number would read
    // as 0, which the next check catches by building the prefix again from the number.
    const int number = first.mid(QStringLiteral("image://branded_imgs/").size()).chopped(1).toInt();
    EXPECT_EQ(first, QStringLiteral("image://branded_imgs/%1/").arg(number));
    EXPECT_LT(number, 10000);
}

TEST_F(ImageProvidersTest, RequestedSizesAndUnknownPaths)
{
    BrandedImageProvider* provider = BrandedImageProvider::instance();
    QSize size;
    // The sizes asked for decide the result: (0, 0) gives the picture's own 24 x 16, (16, 16)
    // gives exactly that without keeping the proportions, and (16, 0) counts as no size because
    // one side is missing.
    QImage image = provider->requestImage("0/windows/InfoPane/leave_space.png", &size, QSize(0, 0));
    EXPECT_EQ(image.size(), QSize(24, 16));
    EXPECT_EQ(size, QSize(24, 16));
    image = provider->requestImage("0/windows/InfoPane/leave_space.png", &size, QSize(16, 16));
    EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(size, QSize(16, 16));
    image = provider->requestImage("0/windows/InfoPane/leave_space.png", &size, QSize(16, 0));
    EXPECT_EQ(image.size(), QSize(24, 16));

    // Starts here so that it covers only the request for an unknown path, which has to return a
    // null image and log a critical message. Only the start of that message is compared, because
    // the value printed at its end is left open.
    UiTest::LogCapture log;
    image = provider->requestImage("0/windows/Nowhere/icon.png", &size, QSize());
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "style->isBrandedImage(imagePath) failed. Returning from failed "
                                                 "assertion with return value "));
}

TEST_F(ImageProvidersTest, RecolouringKeepsAlphaAndLeavesOtherColours)
{
    // Three points for three rules: half-transparent black, a colour one step away from black, and
    // fully transparent black. The format does not premultiply alpha, so the channels read back
    // exactly as they were set.
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 0, 128));
    image.setPixel(1, 0, qRgba(1, 0, 0, 255));
    image.setPixel(2, 0, qRgba(0, 0, 0, 0));
    // The new colour comes before the one it replaces; loadColoredImage below takes them the other
    // way round. The match is exact, so a red of 1 already keeps its colour.
    BrandedImageProvider::recolorImage(image, QColor(10, 20, 30), QColor(0, 0, 0, 255));
    EXPECT_EQ(image.pixel(0, 0), qRgba(10, 20, 30, 128));
    EXPECT_EQ(image.pixel(1, 0), qRgba(1, 0, 0, 255));
    // Only the alpha counts here, since the colour of a fully transparent point cannot be seen.
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 0);

    const QImage loaded = BrandedImageProvider::loadColoredImage(
        "qrc:/png_input_images/windows/Toolbar/chat_normal.png", QColor(0, 0, 0), QColor(1, 2, 3));
    ASSERT_FALSE(loaded.isNull());
    const QPoint solid = pointWithAlpha(loaded, 255, 255);
    ASSERT_GE(solid.x(), 0);
    EXPECT_EQ(loaded.pixel(solid), qRgba(1, 2, 3, 255));
}

TEST_F(ImageProvidersTest, FlippedProviderMirrorsTheLastGrab)
{
    FlippedImageProvider* flipped = FlippedImageProvider::instance();
    if (!engine()->imageProvider(FlippedImageProvider::kProviderId))
        engine()->addImageProvider(FlippedImageProvider::kProviderId, flipped);
    engine()->rootContext()->setContextProperty("flippedImages", flipped);

    // Red is on top and blue below, so a vertical flip can be seen. grabToImage works in the
    // background and calls its function after a later frame, which is why the test then waits for
    // flippedSource to be filled.
    auto window = showWindow(
        "Item { objectName: 'source'; width: 20; height: 10\n"
        "  Rectangle { width: 20; height: 5; color: 'red' }\n"
        "  Rectangle { y: 5; width: 20; height: 5; color: 'blue' } }\n"
        "property string flippedSource: ''\n"
        "function grab() { findSource().grabToImage(function(result) {"
        " flippedSource = flippedImages.toImageSource(result) }) }\n"
        "function findSource() { return contentItem.children[0] }");
    ASSERT_TRUE(window);
    QMetaObject::invokeMethod(window.get(), "grab");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->property("flippedSource").toString().isEmpty(); }, 60000));
    const QString source = window->property("flippedSource").toString();
    EXPECT_TRUE(source.startsWith("image://flipped/"));

    QSize size;
    // The id is left empty, because the provider hands out the last grab and does not need a name
    // to find it.
    const QImage image = flipped->requestImage(QString(), &size, QSize(0, 0));
    ASSERT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(size, QSize(20, 10));
    // Row y now shows the former row 9 - y: row 1 comes from row 8, which was blue, and row 8 from
    // row 1, which was red.
    EXPECT_EQ(QColor(image.pixel(5, 1)), QColor(Qt::blue));
    EXPECT_EQ(QColor(image.pixel(5, 8)), QColor(Qt::red));
    // Unlike the branded provider, this one keeps the proportions: 20 x 10 fitted into 10 x 10
    // gives 10 x 5.
    EXPECT_EQ(flipped->requestImage(QString(), &size, QSize(10, 10)).size(), QSize(10, 5));

    // Every call hands out the next source, and a null grab keeps the image.
    const int number = source.mid(QStringLiteral("image://flipped/").size()).toInt();
    EXPECT_EQ(flipped->toImageSource(nullptr), QStringLiteral("image://flipped/%1").arg(number + 1));
    EXPECT_EQ(flipped->requestImage(QString(), &size, QSize()).size(), QSize(20, 10));
}

} // namespace
