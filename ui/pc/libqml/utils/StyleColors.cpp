// The style's colours from outside its built-in palette: the image colour groups, colour CSV
// files and the colours of on-the-fly branding.

#include "ui/pc/libqml/utils/Style.h"

#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "ui/pc/Utils/Assertions.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QVariantMap>

namespace QML {

namespace {

const QString kColorGroupingsFile = QStringLiteral(":/png_color_groupings.json");
// A colour file has one font key per platform: exportCsv writes both, importCsv reads the one for
// the system it runs on.
const QString kFontKeyMac = QStringLiteral("defaultFontFamilyMac");
const QString kFontKeyWin = QStringLiteral("defaultFontFamilyWin");

QString localPath(const QUrl& url)
{
    // QML file dialogs hand over file URLs; a plain path (no scheme) is taken as it is.
    if (url.isLocalFile())
        return url.toLocalFile();
    // Other schemes give an empty path, which QFile cannot open, so an import or export then ends
    // without effect.
    return url.scheme().isEmpty() ? url.path() : QString();
}

} // namespace

// Reduces the state variants of an image to one key for m_imageColors: call_active_hover.png loses
// .png, then _hover, then _active, and becomes call. The parts are removed wherever they occur,
// folder names included, so keys must be built and looked up through this method.
QString Style::getImageBaseName(const QString& path)
{
    QString base = path;
    for (const char* part : {".png", "_hover", "_active", "_normal"})
        base.remove(QLatin1String(part), Qt::CaseSensitive);
    return base;
}

bool Style::isBrandedImage(const QString& path) const
{
    return m_imageColors.contains(getImageBaseName(path));
}

void Style::readImageColors()
{
    QFile colorGroupingsFile(kColorGroupingsFile);
    TESSEL_ASSERT_RETURN(colorGroupingsFile.exists());
    // A file that cannot be opened leaves the map empty, and isBrandedImage then answers false.
    if (!colorGroupingsFile.open(QIODevice::ReadOnly))
        return;

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(colorGroupingsFile.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        qCWarning(appUi).noquote() << "Parsing " + kColorGroupingsFile + " failed with error: " + parseError.errorString();
    TESSEL_ASSERT_RETURN(parseError.error == QJsonParseError::NoError);

    // Each group lists its images and one colour id per state, shared by all of them.
    const QVariantMap groups = document.toVariant().toMap();
    for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
        const QVariantMap members = group.value().toMap();
        const QStringList images = members.value(QStringLiteral("input_images")).toStringList();
        for (const QString& path : images) {
            ImageColors colors;
            colors.normal = members.value(QStringLiteral("color_normal")).toString();
            colors.active = members.value(QStringLiteral("color_active")).toString();
            colors.hover = members.value(QStringLiteral("color_hover")).toString();
            colors.activeHover = members.value(QStringLiteral("color_active_hover")).toString();
            colors.resourcePath = path;
            // Variants of one image share a key, so the last one read supplies the resourcePath
            // and the colour ids.
            m_imageColors.insert(getImageBaseName(path), colors);
        }
    }
}

QColor Style::getImageColor(const QString& imagePath) const
{
    TESSEL_ASSERT_RETURN_VALUE(isBrandedImage(imagePath), QColor(0, 0, 0, 255));
    // The const operator[] of QMap returns a copy; binding it to a const reference keeps it alive
    // until the method ends.
    const ImageColors& colors = m_imageColors[getImageBaseName(imagePath)];
    QString id;
    // The suffix _active_hover.png also ends in _hover.png, so it has to be tested before the
    // plain hover case. A path without a state suffix gets the normal colour.
    if (imagePath.endsWith(QLatin1String("_active.png")))
        id = colors.active;
    else if (imagePath.endsWith(QLatin1String("_active_hover.png")))
        id = colors.activeHover;
    else if (imagePath.endsWith(QLatin1String("_hover.png")))
        id = colors.hover;
    else
        id = colors.normal;
    return getColor(id);
}

// Maps any state variant back to the path listed in the groupings file.
QString Style::getOriginalImagePath(const QString& image) const
{
    const QString imageBase = getImageBaseName(image);
    TESSEL_ASSERT_RETURN_VALUE(isBrandedImage(imageBase), QString());
    return m_imageColors.value(imageBase).resourcePath;
}

void Style::exportCsv(const QUrl& filename, bool exportFont, int level)
{
    QMap<QString, QString> records;
    // name() writes #rrggbb, so opacity is not exported. That fits setColor, which refuses longer
    // forms on import.
    for (const QString& id : colorNames(level))
        records.insert(id, m_Colors.value(id).color.name());
    if (exportFont) {
        records.insert(kFontKeyMac, m_fontFamily);
        records.insert(kFontKeyWin, m_fontFamily);
    }

    QByteArray bytes;
    for (auto it = records.constBegin(); it != records.constEnd(); ++it)
        bytes += (it.key() + QLatin1Char(',') + it.value() + QStringLiteral("\r\n")).toUtf8();

    QFile file(localPath(filename));
    // Truncate replaces an existing file; if opening fails, nothing is written or reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
}

void Style::importCsv(const QUrl& filename, int level)
{
    if (!Ulm::Setting::Settings::isOnTheFlyBrandingEnabled())
        return;
    QFile file(localPath(filename));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString fontKey = Ulm::Utils::SystemInfo::isMacOs() ? kFontKeyMac : kFontKeyWin;

    // Splitting at either character copes with all common line endings; the empty part between \r
    // and \n is skipped.
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    QMap<QString, QString> records;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(lineBreak, Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
        // An id is never empty and never holds a space; such records cannot name a colour.
        if (fields.size() == 2 && !fields.at(0).isEmpty() && !fields.at(0).contains(QLatin1Char(' ')))
            records.insert(fields.at(0), fields.at(1));
    }

    for (auto it = records.constBegin(); it != records.constEnd(); ++it) {
        if (it.key() == fontKey) {
            // Forced, so fontFamilyChanged is sent even if the file names the current family.
            setFontFamily(it.value(), true);
            continue;
        }
        // Ids not in the palette count as Advanced, so they are added only by an import at that
        // level.
        const Level idLevel = levelOf(it.key());
        if (idLevel <= level)
            setColor(it.key(), it.value(), idLevel, false, true);
    }
    // At Advanced nothing is derived again: colours the file does not name keep their current
    // values.
    if (level < Advanced)
        updateDerivedColors(false);
    emitColorsChangedIfEngine();
}

void Style::colorsCsvFilePathChanged(const QUrl& filename)
{
    importCsv(filename, Advanced);
}

// Replaces earlier edits by the recorded defaults, then lays the branding over them. The branding
// values become the new defaults, so a later setDefaults returns to them.
void Style::setOnTheFlyBrandingColors(const QMap<QString, QString>& colors)
{
    if (!Ulm::Setting::Settings::isOnTheFlyBrandingEnabled())
        return;
    setDefaults(Advanced, false);
    m_brandingUpdate = true;
    for (auto it = colors.constBegin(); it != colors.constEnd(); ++it)
        setColor(it.key(), it.value(), levelOf(it.key()), false, true);
    // Has to run while m_brandingUpdate is still set, so that applyColor records the derived
    // colours as defaults too.
    updateDerivedColors(false);
    m_brandingUpdate = false;
    emitColorsChangedIfEngine();
}

} // namespace QML
