// Renders the program's pictures from SVG: the icons of the installed icon theme and the
// program's own logo, as the table icons.map names them.
//
//   tessel_render_icons <table> <theme folder> <own folder> <output folder>
//
// A row of the table is "<resource path> <source> <size> <paint>":
// - resource path: where the picture lives in the program's resources (":/<path>");
// - source: "theme:<name>" (an SVG of the theme's scalable folder, without ".svg") or
//   "own:<file>" (an SVG of the program's own folder);
// - size: "<n>" or "<w>x<h>" in pixels; the picture is centred and keeps its proportions;
// - paint: "mask" (pure black with the coverage kept in alpha, the form the style recolours),
//   "#rrggbb" (every painted pixel in that colour), "keep" (the SVG's own colours) or
//   "#rrggbb/#rrggbb" (a tile: the second colour fills the picture, the icon in the first colour
//   takes the middle 60 %, as the default avatars have it).
// Pictures under "png_input_images/" get a second copy at twice the size under
// "png_input_images/retina/", which the branded image provider loads on high-density screens.
// A ".ico" resource path is written in the Windows icon format.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

struct Row
{
    QString path;
    QString source;
    QSize size;
    QString paint;
    int line = 0;
};

bool parseSize(const QString& text, QSize& size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    bool okW = false;
    bool okH = false;
    const int w = parts.value(0).toInt(&okW);
    const int h = parts.size() > 1 ? parts.value(1).toInt(&okH) : w;
    if (parts.size() == 1)
        okH = okW;
    if (!okW || !okH || w <= 0 || h <= 0 || w > 1024 || h > 1024 || parts.size() > 2)
        return false;
    size = QSize(w, h);
    return true;
}

QImage render(QSvgRenderer& svg, const QSize& size, const QString& paint);

bool isTile(const QString& paint)
{
    const QStringList colours = paint.split(QLatin1Char('/'));
    return colours.size() == 2 && colours[0].startsWith(QLatin1Char('#')) && QColor(colours[0]).isValid()
        && colours[1].startsWith(QLatin1Char('#')) && QColor(colours[1]).isValid();
}

QImage renderTile(QSvgRenderer& svg, const QSize& size, const QString& paint)
{
    const QStringList colours = paint.split(QLatin1Char('/'));
    QImage tile(size, QImage::Format_ARGB32_Premultiplied);
    tile.fill(QColor(colours[1]));
    const QSize inner(qMax(1, size.width() * 3 / 5), qMax(1, size.height() * 3 / 5));
    const QImage icon = render(svg, inner, colours[0]);
    QPainter painter(&tile);
    painter.drawImage(QPoint((size.width() - inner.width()) / 2, (size.height() - inner.height()) / 2), icon);
    painter.end();
    return tile.convertToFormat(QImage::Format_ARGB32);
}

QImage render(QSvgRenderer& svg, const QSize& size, const QString& paint)
{
    if (isTile(paint))
        return renderTile(svg, size, paint);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF own = svg.defaultSize().isEmpty() ? QSizeF(size) : QSizeF(svg.defaultSize());
        const QSizeF fitted = own.scaled(QSizeF(size), Qt::KeepAspectRatio);
        const QRectF target((size.width() - fitted.width()) / 2.0, (size.height() - fitted.height()) / 2.0,
                            fitted.width(), fitted.height());
        svg.render(&painter, target);
    }
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (paint == QLatin1String("keep"))
        return image;
    const QRgb colour = paint == QLatin1String("mask") ? qRgb(0, 0, 0) : QColor(paint).rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xFF000000u) | (colour & 0x00FFFFFFu);
    }
    return image;
}

bool save(const QImage& image, const QString& file)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    const bool ico = file.endsWith(QLatin1String(".ico"));
    return image.save(file, ico ? "ICO" : "PNG");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <table> <theme folder> <own folder> <output folder>\n", argv[0]);
        return 2;
    }
    const QString table = QString::fromLocal8Bit(argv[1]);
    const QDir theme(QString::fromLocal8Bit(argv[2]));
    const QDir own(QString::fromLocal8Bit(argv[3]));
    const QDir out(QString::fromLocal8Bit(argv[4]));

    QFile file(table);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QList<Row> rows;
    QTextStream in(&file);
    int number = 0;
    bool failed = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++number;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        Row row;
        row.line = number;
        if (fields.size() != 4 || !parseSize(fields[2], row.size)) {
            std::fprintf(stderr, "%s:%d: expected \"<path> <source> <size> <paint>\"\n", argv[1], number);
            failed = true;
            continue;
        }
        row.path = fields[0];
        row.source = fields[1];
        row.paint = fields[3];
        if (row.paint != QLatin1String("mask") && row.paint != QLatin1String("keep") && !isTile(row.paint)
            && !(row.paint.startsWith(QLatin1Char('#')) && QColor(row.paint).isValid())) {
            std::fprintf(stderr, "%s:%d: unknown paint %s\n", argv[1], number, qPrintable(row.paint));
            failed = true;
            continue;
        }
        rows.append(row);
    }

    for (const Row& row : qAsConst(rows)) {
        QString svgFile;
        if (row.source.startsWith(QLatin1String("theme:")))
            svgFile = theme.filePath(row.source.mid(6) + QStringLiteral(".svg"));
        else if (row.source.startsWith(QLatin1String("own:")))
            svgFile = own.filePath(row.source.mid(4));
        QSvgRenderer svg(svgFile);
        if (svgFile.isEmpty() || !svg.isValid()) {
            std::fprintf(stderr, "%s:%d: cannot load the picture %s (%s)\n", argv[1], row.line,
                         qPrintable(row.source), qPrintable(svgFile));
            failed = true;
            continue;
        }
        if (!save(render(svg, row.size, row.paint), out.filePath(row.path))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(row.path)));
            failed = true;
            continue;
        }
        const QString inputs = QStringLiteral("png_input_images/");
        if (row.path.startsWith(inputs)) {
            const QString retina = inputs + QStringLiteral("retina/") + row.path.mid(inputs.size());
            if (!save(render(svg, row.size * 2, row.paint), out.filePath(retina))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(retina)));
                failed = true;
            }
        }
    }
    return failed ? 1 : 0;
}
