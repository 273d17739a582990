// Painting the monochrome icons in the style's colours. "Recolouring touches every pixel of each
// requested icon once per request; icons are small, and QML caches images by URL", so an icon is
// recoloured again only after a colour change. These measure one recolouring, and one load of an
// icon file with its recolouring (what a cache miss costs), at icon sizes.
#include "ui/pc/Providers/BrandedImageProvider.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using Providers::BrandedImageProvider;

// A black glyph (a filled, anti-aliased circle) on a transparent square, like the icons drawn in
// the resources.
QImage icon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(1, 1, side - 2, side - 2);
    return image;
}

// The copy of the icon is made outside the timed part, so only the pixels' pass is measured.
void RecolorIcon(benchmark::State& state)
{
    const QImage source = icon(static_cast<int>(state.range(0)));
    const QColor target(0x1e, 0x88, 0xe5);
    for (auto _ : state) {
        state.PauseTiming();
        QImage image = source.copy();
        state.ResumeTiming();
        BrandedImageProvider::recolorImage(image, target, Qt::black);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
    state.SetLabel("items = pixels");
}

void LoadColoredIcon(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("icon.png"));
    icon(static_cast<int>(state.range(0))).save(path);
    const QColor target(0x1e, 0x88, 0xe5);
    for (auto _ : state)
        benchmark::DoNotOptimize(BrandedImageProvider::loadColoredImage(path, Qt::black, target).constBits());
}

} // namespace

BENCHMARK(RecolorIcon)->Arg(24)->Arg(48)->Arg(256);
BENCHMARK(LoadColoredIcon)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
