#pragma once

#include <QMap>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Utils {

// Keeps downloaded branding images. The stand-in "downloads" by remembering the sources: each
// save reports a changed cached image and the end of the download.
class OnTheFlyBrandingCacheHelper : public QObject {
    Q_OBJECT
public:
    explicit OnTheFlyBrandingCacheHelper(QObject* parent = nullptr);


public slots:
    void saveImagesToCache(const QMap<QString, QString>& imageSources);

signals:
    void cachedImageChanged();
    void imageDownloadingFinished();

private:
    QMap<QString, QString> m_Cached;
};

} // namespace Utils
} // namespace Ulm
