#pragma once

#include <QObject>

namespace Ulm {
namespace KrwLog {

// The upload of the program's logs to the carrier's diagnostics service. The stand-in uploads
// nothing: a test or the demo sets whether an upload is under way and how the last one ended.
class TundraLogHandler : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY isUploadingChanged)
    Q_PROPERTY(bool isLastUploadSuccessful READ isLastUploadSuccessful NOTIFY isLastUploadSuccessfulChanged)
public:
    using QObject::QObject;

    bool isUploading() const { return m_Uploading; }
    bool isLastUploadSuccessful() const { return m_LastUploadSuccessful; }

    // Control surface.
    void setUploading(bool uploading);
    void setLastUploadSuccessful(bool successful);

signals:
    void isUploadingChanged();
    void isLastUploadSuccessfulChanged();

private:
    bool m_Uploading = false;
    bool m_LastUploadSuccessful = false;
};

} // namespace KrwLog
} // namespace Ulm
