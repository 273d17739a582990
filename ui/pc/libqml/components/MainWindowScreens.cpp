// The main window's answers about screens, its minimum height, the calling window's geometry and
// branded images.
#include "ui/pc/libqml/components/MainWindow.h"

// The members' own classes, which the window's guarded pointers need complete.
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QQuickItem>

#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>
#include <cmath>

namespace QML {
namespace {

// These numbers are the keys handed to applicationSettings(), so renumbering one would lose touch
// with the value already stored under it.
enum ApplicationKey { LaunchCallingWindowOnStartup = 151, KeepCallingWindowOnTop = 152, CallingWindowX = 159,
                      CallingWindowY = 160, CallingWindowWidth = 161, CallingWindowHeight = 162 };
// Each custom header height is a pair: one key switches it on, the other holds the height.
// getMinimumHeight() reads the height only when its switch is true.
enum ConfigKey { CustomHeaderHeightFirst = 419, CustomHeaderHeightFirstValue = 421, CustomHeaderHeight = 464,
                 CustomHeaderHeightValue = 467, ExecutiveSelector = 485 };

// Given for both width and height when the window has no screen, so that a caller limiting its
// size by the answer is not squeezed to nothing.
const int kLargestSize = 16777215;
const double kUsableShare = 0.8;
const int kBaseHeaderHeight = 56;
const int kContentHeight = 532;
const int kExecutiveSelectorHeight = 28;

void storeApplicationInt(int key, int value)
{
    Ulm::Setting::Settings::applicationSettings().setValue(key, value);
}

// "Screen 0 left:..." lines: the available geometry, the pixel ratio and the four DPI values.
QString dpiText(qreal logicalX, qreal logicalY, qreal physicalX, qreal physicalY)
{
    return QStringLiteral(" logicalDpiX:%1 logicalDpiY:%2 physicalDpiX:%3 physicalDpiY:%4")
        .arg(logicalX)
        .arg(logicalY)
        .arg(physicalX)
        .arg(physicalY);
}

} // namespace

// A point that lies on no screen, such as one left over from an unplugged monitor, falls back to
// the primary screen. The answer is the available geometry, which leaves out panels and docks
// where the platform reports them, and it is a null rectangle when there is no screen at all.
QRect MainWindow::getContainingScreen(int x, int y)
{
    qCDebug(appUi).noquote() << QStringLiteral("****** POSITION (mainWindow): %1, %2").arg(x).arg(y);
    QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect MainWindow::getPrimaryScreen()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->availableGeometry() : QRect();
}

QSize MainWindow::getScreenSize()
{
    QScreen* current = screen();
    return current ? current->availableSize() : QSize(kLargestSize, kLargestSize);
}

QSize MainWindow::getUsableScreenSize()
{
    QScreen* current = screen();
    if (!current)
        return QSize(kLargestSize, kLargestSize);
    // Worked example: 1366 x 768 available gives 1092.8 and 614.4, which become 1093 and 614 once
    // 0.5 is added and the fraction dropped.
    const QSize available = current->availableSize();
    // Halves round up.
    return QSize(static_cast<int>(std::floor(available.width() * kUsableShare + 0.5)),
                 static_cast<int>(std::floor(available.height() * kUsableShare + 0.5)));
}

// The screen's address serves as an identity to compare with an earlier answer, and it is 0
// without a screen. It must not be turned back into a pointer, since the screen may be gone by
// then.
qlonglong MainWindow::getCurrentScreen()
{
    return static_cast<qlonglong>(reinterpret_cast<quintptr>(screen()));
}

// Adds up the parts stacked in the window. With no configuration this is 56 + 532 = 588 plus the
// menu bar; a custom header of 80 and the executive selector make it 80 + 532 + 28 = 640 plus the
// menu bar. A custom header can only raise the base: 40, or a text that is no number, leaves it at
// 56. CustomHeaderHeight wins when both switches are on.
int MainWindow::getMinimumHeight()
{
    int header = kBaseHeaderHeight;
    if (config()) {
        if (configBool(CustomHeaderHeight))
            header = qMax(kBaseHeaderHeight, configValue(CustomHeaderHeightValue).toInt());
        else if (configBool(CustomHeaderHeightFirst))
            header = qMax(kBaseHeaderHeight, configValue(CustomHeaderHeightFirstValue).toInt());
    }
    const int executives = config() && configBool(ExecutiveSelector) ? kExecutiveSelectorHeight : 0;
    return header + kContentHeight + executives + Platform::services().menuBarHeight();
}

// The answer is the top of the available area in desktop coordinates, so it is above 0 under a top
// panel and may be negative for a screen placed above the primary one. An unknown name gives 0.
// The loop does not stop at a match, so the last of several screens with the same name decides.
float MainWindow::getCallModelDockerY(QString screenName)
{
    qCDebug(appUi).noquote() << QStringLiteral("getCallModelDockerY for Screen: ") + screenName;
    float dockerY = 0.0f;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* candidate : screens) {
        qCDebug(appUi) << "Got screen: " << candidate->name() << candidate;
        if (candidate->name() == screenName) {
            const QRect rect = candidate->availableGeometry();
            dockerY = static_cast<float>(rect.top());
            qCDebug(appUi) << "Screen matched: " << screenName << "rect::" << rect;
        }
    }
    qCDebug(appUi) << "dockerY: " << dockerY;
    return dockerY;
}

QString MainWindow::screenInfo() const
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QString text = QStringLiteral("numScreens: %1").arg(screens.size());
    for (int i = 0; i < screens.size(); ++i) {
        const QScreen* each = screens.at(i);
        const QRect rect = each->availableGeometry();
        text += QStringLiteral("\r\nScreen %1 left:%2 top:%3 width:%4 height:%5 pixelRatio:%6\r\n")
                    .arg(i)
                    .arg(rect.x())
                    .arg(rect.y())
                    .arg(rect.width())
                    .arg(rect.height())
                    .arg(each->devicePixelRatio(), 0, 'g', 6);
        text += dpiText(each->logicalDotsPerInchX(), each->logicalDotsPerInchY(), each->physicalDotsPerInchX(),
                        each->physicalDotsPerInchY());
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    // The virtual geometry spans all screens of the desktop, unlike the per-screen lines above:
    // two 1920 x 1080 screens side by side give 3840 x 1080. Without a primary screen the size is
    // reported as 0 x 0 and the ratio as 1.
    const QRect desktop = primary ? primary->virtualGeometry() : QRect();
    text += QStringLiteral("\r\nDesktop  width:%1 height:%2\r\n devicePixelRatioF:%3\r\n")
                .arg(desktop.width())
                .arg(desktop.height())
                .arg(primary ? primary->devicePixelRatio() : 1.0, 0, 'g', 6);
    if (primary)
        text += dpiText(primary->logicalDotsPerInchX(), primary->logicalDotsPerInchY(),
                        primary->physicalDotsPerInchX(), primary->physicalDotsPerInchY());
    return text;
}

bool MainWindow::launchCallingWindowOnStartup() const
{
    return Ulm::Setting::Settings::applicationSettings().value(LaunchCallingWindowOnStartup, false).toBool();
}

bool MainWindow::keepCallingWindowOnTop() const
{
    return Ulm::Setting::Settings::applicationSettings().value(KeepCallingWindowOnTop, false).toBool();
}

// No range check here or for y, unlike the sizes below: a window on a monitor to the left of or
// above the primary one rightly has negative coordinates.
void MainWindow::callingWindowXChanged(int x)
{
    storeApplicationInt(CallingWindowX, x);
}

void MainWindow::callingWindowYChanged(int y)
{
    storeApplicationInt(CallingWindowY, y);
}

// A window on its way between states may report no size at all; a stored 0 would give the next
// start an invisible window, so only a real size is kept.
void MainWindow::callingWindowWidthChanged(int width)
{
    if (width > 0)
        storeApplicationInt(CallingWindowWidth, width);
}

void MainWindow::callingWindowHeightChanged(int height)
{
    if (height > 0)
        storeApplicationInt(CallingWindowHeight, height);
}

namespace {

// The name is shared by the writer and the reader below. The place lies in the user's own data,
// apart from the X and Y keys in the application settings.
const QString kCallingWindowPosition = QStringLiteral("callingWindowPosition");

} // namespace

void MainWindow::callingWindowPlacedByUser(int x, int y)
{
    // Without user data the place is dropped silently, and callingWindowUserPosition() then
    // answers with an invalid variant.
    if (Ulm::Data::UserLocalDataDb* data = userData())
        data->setNamedValue(kCallingWindowPosition, QPoint(x, y));
}

QVariant MainWindow::callingWindowUserPosition() const
{
    Ulm::Data::UserLocalDataDb* data = userData();
    if (!data)
        return {};
    // The file is the user's: anything but a point on a screen of this desktop is no place.
    const QVariant kept = data->namedValue(kCallingWindowPosition);
    if (kept.type() != QVariant::Point)
        return {};
    const QPoint place = kept.toPoint();
    // A place is good only while a screen still shows it. With two 1920-wide screens side by side,
    // (2500, 300) is on the second; once that is unplugged no screen contains it and the caller
    // gets an invalid variant. The same holds for a point under a panel, as the available area is
    // tested.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(place))
            return place;
    return {};
}

int MainWindow::getImageWidth(QString imagePath)
{
    Providers::BrandedImageProvider* provider = Providers::BrandedImageProvider::instance();
    Style* style = Style::instance();
    // Either singleton may be missing; the width is then 0, the same answer as for a picture that
    // cannot be read.
    TESSEL_ASSERT_RETURN_VALUE(provider && style, 0);
    QString path = imagePath;
    if (path.startsWith(provider->pathPrefix()))
        path.remove(0, provider->pathPrefix().size());
    // The base name serves only to ask whether the image is branded: "mic_hover.png" loses ".png"
    // and then "_hover", leaving "mic". The lookup of the original file below still gets the path
    // with its state and extension.
    QString base = path;
    for (const char* part : {".png", "_hover", "_active", "_normal"})
        base.remove(QLatin1String(part));
    const QString file = style->isBrandedImage(base)
        ? QStringLiteral(":/png_input_images/") + style->getOriginalImagePath(path)
        : imagePath;
    // The width from the picture's header: the toolbar asks for it as the window is made, and
    // decoding the whole picture for it was most of the call.
    QImageReader reader(file);
    const QSize size = reader.size();
    if (size.isValid())
        return size.width();
    // Not every image format can tell its size from the header, so an invalid size leads to a full
    // decode before the picture is given up as 0 wide.
    QImage image;
    image.load(file);
    return image.isNull() ? 0 : image.width();
}

QString MainWindow::brandedImageFolder()
{
    // Private to the user: recoloured icons are written under fixed names, so a shared folder
    // would let another user plant or swap them.
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/branded-images");
    // The folder has to exist before its permissions can be set. An existing folder is fine for
    // mkpath(), and its permissions are narrowed again on each call.
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString MainWindow::getBrandedImage(QString img, QColor fromColor, QColor targetColor)
{
    Providers::BrandedImageProvider::instance();
    const QImage image = Providers::BrandedImageProvider::loadColoredImage(img, fromColor, targetColor);
    const QFileInfo info(img);
    // The parent folder's name and the target colour go into the file name, so that equal names
    // from different folders, or one icon in two colours, do not overwrite each other:
    // "icons/call/mute.png" in red becomes "call_#ff0000_mute.png".
    const QString fileName = QFileInfo(info.path()).fileName() + QLatin1Char('_') + targetColor.name()
                             + QLatin1Char('_') + info.fileName();
    const QString path = QDir::toNativeSeparators(brandedImageFolder() + QLatin1Char('/') + fileName);
    // fromLocalFile() is needed for the '#' of the colour: it is escaped there, while in a URL put
    // together by hand it would begin a fragment and cut the file name short.
    const QString url = QUrl::fromLocalFile(path).toString();
    qCDebug(appUi).noquote() << QStringLiteral("New image file name: ") + url;
    // A failed save only leaves a warning. The URL is returned either way, and may then name no
    // file or one from an earlier call.
    if (!image.save(path))
        qCWarning(appUi).noquote() << QStringLiteral("Could not save ") + path;
    return url;
}

} // namespace QML
