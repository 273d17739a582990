// Every picture that the program names by a fixed text exists: the qrc: paths and ":/" resource
// paths of the QML and the C++, the carrier images that KorvelSingleton.imagePath() names, the
// pictures that QML names relative to its own file, and every branded image of the style's colour
// groups (with its hover and active forms), each loaded by a QML Image through the engine's
// providers as the program's windows load them.
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Providers/AvatarImageProvider.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Providers/ResourceImageProvider.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>

namespace {

using Providers::BrandedImageProvider;
using QML::Style;

const QString kSource = QStringLiteral(TESSEL_SOURCE_DIR);

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Image URL -> the first file that names it.
using Found = std::map<QString, QString>;

void add(Found& found, const QString& url, const QString& file)
{
    found.emplace(url, QFileInfo(file).fileName());
}

// The fixed image names of the program's sources.
Found collectNamedImages()
{
    Found found;
    const QString prefix = BrandedImageProvider::instance()->pathPrefix();
    const QRegularExpression qrc(QString::fromUtf8(R"re(["'](?:qrc)?(:/[A-Za-z0-9_@/.\-]+\.(?:png|svg|ico|jpg|gif))["'])re"));
    const QRegularExpression singleton(QString::fromUtf8(R"re(imagePath\(\s*"([A-Za-z]+)"\s*,\s*"([A-Za-z0-9_@\-]+)"\s*\))re"));
    const QRegularExpression relative(QString::fromUtf8(R"re(["']((?:\.\./)+[A-Za-z0-9_@/.\-]+\.(?:png|svg))["'])re"));
    // Pictures of the resources through the "resource_imgs" provider: the resource they name.
    const QRegularExpression resource(QString::fromUtf8(R"re(["']image://resource_imgs/([A-Za-z0-9_@/.\-]+\.png)["'])re"));
    // Branded images: a resource path of the recoloured set, named with or without the provider's prefix.
    const QRegularExpression branded(QString::fromUtf8(R"re(["'](windows/[A-Za-z]+/[A-Za-z0-9_]+\.png)["'])re"));

    const QStringList roots = {kSource + "/ui/qml", kSource + "/ui/pc", kSource + "/outside/ulm"};
    for (const QString& root : roots) {
        QDirIterator it(root, {"*.qml", "*.js", "*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString text = readText(file);
            for (auto m = qrc.globalMatch(text); m.hasNext();)
                add(found, QStringLiteral("qrc") + m.next().captured(1), file);
            for (auto m = singleton.globalMatch(text); m.hasNext();) {
                const auto match = m.next();
                add(found, QStringLiteral("qrc:/korvel/images/%1/%2.png").arg(match.captured(1), match.captured(2)), file);
            }
            for (auto m = resource.globalMatch(text); m.hasNext();)
                add(found, QStringLiteral("qrc:/") + m.next().captured(1), file);
            for (auto m = branded.globalMatch(text); m.hasNext();) {
                const QString name = m.next().captured(1);
                // The colour table's own suffixes are built into names, not pictures by themselves.
                add(found, prefix + name, file);
            }
            if (file.endsWith(QLatin1String(".qml"))) {
                // Relative to the QML file's own place in the resources (":/" is the folder ui/qml).
                const QString dir = QFileInfo(file).absolutePath().mid((kSource + "/ui/qml").size());
                for (auto m = relative.globalMatch(text); m.hasNext();) {
                    const QUrl base(QStringLiteral("qrc:") + dir + QStringLiteral("/"));
                    add(found, base.resolved(QUrl(m.next().captured(1))).toString(), file);
                }
            }
        }
    }
    return found;
}

// Every image of the style's colour groups, in each of its four forms.
Found collectBrandedImages()
{
    Found found;
    const QString prefix = BrandedImageProvider::instance()->pathPrefix();
    QFile file(QStringLiteral(":/png_color_groupings.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject groups = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_FALSE(groups.isEmpty());
    for (const QString& group : groups.keys()) {
        const QJsonObject colours = groups.value(group).toObject();
        for (const QJsonValue& value : colours.value("input_images").toArray()) {
            const QString path = value.toString();
            add(found, prefix + path, group);
            const QString base = Style::getImageBaseName(path);
            // The forms that the group gives a colour for.
            const std::pair<const char*, const char*> forms[] = {
                {"color_hover", "_hover.png"}, {"color_active", "_active.png"}, {"color_active_hover", "_active_hover.png"}};
            for (const auto& form : forms)
                if (colours.contains(QLatin1String(form.first)))
                    add(found, prefix + base + QLatin1String(form.second), group);
        }
    }
    return found;
}

class ImageResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Ulm::Setting::Settings::reset();
        if (!engine())
            ownEngine = std::make_unique<Utils::SharedQmlEngineHelper>(nullptr);
        if (!Style::instance())
            style = std::make_unique<Style>();
        if (!engine()->imageProvider(BrandedImageProvider::kProviderId))
            engine()->addImageProvider(BrandedImageProvider::kProviderId, BrandedImageProvider::instance());
    }

    void TearDown() override
    {
        style.reset();
        ownEngine.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QQmlEngine* engine() { return Utils::SharedQmlEngineHelper::getSharedQmlEngine(); }

    // Loads every URL by an Image of a QML window; returns the URLs that did not load.
    QStringList loadAll(const Found& urls, int* loaded)
    {
        QStringList list;
        for (const auto& entry : urls)
            list << entry.first;
        QQmlComponent windowComponent(engine());
        windowComponent.setData("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                                "Window { width: 64; height: 64; visible: true }",
                                QUrl());
        std::unique_ptr<QObject> object(windowComponent.create());
        EXPECT_TRUE(object) << windowComponent.errorString().toStdString();
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        if (!window)
            return list;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window, 60000));
        QQmlComponent imageComponent(engine());
        imageComponent.setData("import QtQuick 2.15\nImage { width: 16; height: 16 }", QUrl());
        QList<QQuickItem*> images;
        for (const QString& url : list) {
            auto* image = qobject_cast<QQuickItem*>(imageComponent.create());
            EXPECT_TRUE(image) << imageComponent.errorString().toStdString();
            if (!image)
                continue;
            image->setParent(window->contentItem());
            image->setParentItem(window->contentItem());
            image->setProperty("source", QUrl(url));
            images << image;
        }
        EXPECT_EQ(images.size(), list.size());
        // Image.Loading is 2: wait until none is loading any more.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QQuickItem* image : images)
                    if (image->property("status").toInt() == 2)
                        return false;
                return true;
            },
            60000));
        QStringList failed;
        *loaded = 0;
        for (QQuickItem* image : images) {
            const bool ready = image->property("status").toInt() == 1 // Image.Ready
                && image->property("sourceSize").toSize().width() > 0;
            if (ready)
                ++*loaded;
            else
                failed << image->property("source").toUrl().toString();
        }
        return failed;
    }

    std::unique_ptr<Utils::SharedQmlEngineHelper> ownEngine;
    std::unique_ptr<Style> style;
};

TEST_F(ImageResourcesTest, EveryImageTheProgramNamesLoads)
{
    Found all = collectNamedImages();
    const Found branded = collectBrandedImages();
    all.insert(branded.begin(), branded.end());
    // The program's fixed pictures that no QML names by text.
    for (const char* path : {"qrc:/app_icon.ico", "qrc:/windows/LoginWindow/login_window_bg.png",
                             "qrc:/korvel/images/Other/info-icon.png", "qrc:/korvel/images/Other/logoTessel.png"})
        all.emplace(QString::fromLatin1(path), QStringLiteral("program"));
    // The default avatars of every kind and size, as the avatar provider names them.
    for (const char* kind : {"avatar", "avatar_callonly", "avatar_group", "avatar_mention", "avatar_room", "avatar_chat",
                             "avatar_space"})
        for (const char* size : {"", "_mini", "_small", "_large"})
            all.emplace(QStringLiteral("qrc")
                            + Providers::AvatarImageProvider::defaultAvatarResource(
                                QStringLiteral("default/%1/%2").arg(QLatin1String(size), QLatin1String(kind))),
                        QStringLiteral("avatar provider"));
    ASSERT_GT(all.size(), 150u);

    UiTest::LogCapture log;
    int loaded = 0;
    const QStringList failed = loadAll(all, &loaded);
    for (const QString& url : failed)
        ADD_FAILURE() << url.toStdString() << " (named in " << all[url].toStdString() << ") does not load";
    EXPECT_FALSE(log.containsStart(QtCriticalMsg, "style->isBrandedImage(imagePath) failed"));
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty()) << log.lines(QtCriticalMsg).join('\n').toStdString();
    for (const QString& line : log.lines(QtWarningMsg)) {
        EXPECT_FALSE(line.contains("Failed to get image") || line.contains("Cannot open")) << line.toStdString();
    }
    std::cout << "Loaded " << loaded << " of " << all.size() << " images named by the program" << std::endl;
    RecordProperty("images_loaded", loaded);
}

// The resource pictures' provider: the picture of the resource its id names, at the size asked
// for, and nothing for a name the resources do not hold (a file system path among them).
TEST(ResourceImageProviderTest, ServesTheResourcePictureItsIdNames)
{
    Providers::ResourceImageProvider provider;
    const QImage file(QStringLiteral(":/korvel/images/Other/arrow-left.png"));
    ASSERT_FALSE(file.isNull());

    QSize size;
    const QImage whole = provider.requestImage(QStringLiteral("korvel/images/Other/arrow-left.png"), &size, QSize());
    EXPECT_EQ(whole.size(), file.size());
    EXPECT_EQ(size, file.size());
    EXPECT_EQ(whole.convertToFormat(QImage::Format_ARGB32), file.convertToFormat(QImage::Format_ARGB32));

    const QImage scaled = provider.requestImage(QStringLiteral("korvel/images/Other/arrow-left.png"), &size,
                                                QSize(8, 8));
    EXPECT_EQ(scaled.size(), file.size().scaled(QSize(8, 8), Qt::KeepAspectRatio));
    EXPECT_EQ(size, scaled.size());

    for (const char* id : {"korvel/images/Other/no-such-picture.png", "../../etc/passwd", "etc/hostname"}) {
        EXPECT_TRUE(provider.requestImage(QString::fromLatin1(id), &size, QSize()).isNull()) << id;
        EXPECT_TRUE(size.isEmpty()) << id;
    }
}

// The pictures that the style recolours are monochrome black with their shape in the alpha, as the
// recolouring (which replaces black) expects.
TEST_F(ImageResourcesTest, RecolouredPicturesAreBlackMasks)
{
    int checked = 0;
    for (const auto& entry : collectBrandedImages()) {
        QString path = entry.first.mid(BrandedImageProvider::instance()->pathPrefix().size());
        if (!Style::instance()->isBrandedImage(path))
            continue;
        const QString resource = Style::instance()->getOriginalImagePath(path);
        for (const QString& folder : {QStringLiteral(":/png_input_images/"), QStringLiteral(":/png_input_images/retina/")}) {
            const QImage image = QImage(folder + resource).convertToFormat(QImage::Format_ARGB32);
            ASSERT_FALSE(image.isNull()) << (folder + resource).toStdString();
            bool painted = false;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    if (qAlpha(p) == 0)
                        continue;
                    painted = true;
                    ASSERT_EQ(p & 0x00FFFFFFu, 0u) << (folder + resource).toStdString() << " at " << x << "," << y;
                }
            EXPECT_TRUE(painted) << (folder + resource).toStdString();
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

} // namespace
