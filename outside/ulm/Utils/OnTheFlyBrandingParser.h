#pragma once

#include <QMap>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Utils {

// Reads the carrier's branding delivered at run time. Here nothing is downloaded: a test or the
// demo hands colours and image sources in with deliver(), and the parser reports them as the real
// one would after parsing.
class OnTheFlyBrandingParser : public QObject {
    Q_OBJECT
public:
    explicit OnTheFlyBrandingParser(QObject* parent = nullptr);
    ~OnTheFlyBrandingParser() override;

    // The most recently made parser, or null.
    static OnTheFlyBrandingParser* instance();

    // Simulation: colour id → "#rrggbb", image name → source URL.
    void deliver(const QMap<QString, QString>& colors, const QMap<QString, QString>& imageSources);

signals:
    void colorsParsed(const QMap<QString, QString>& colors);
    void imagesSourceParsed(const QMap<QString, QString>& imageSources);
    void imageDownloadingFinished();
};

} // namespace Utils
} // namespace Ulm
