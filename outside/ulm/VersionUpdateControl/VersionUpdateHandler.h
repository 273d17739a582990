#pragma once

#include <QObject>

namespace Ulm {
namespace VersionUpdateControl {

// Finds and downloads new versions of the program; here only its download signals, which tests
// and the demo emit.
class VersionUpdateHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void downloadStarted();
    void downloadComplete();
    // A download failed; a mandatory update cannot be put off.
    void downloadError(bool isMandatory);
};

} // namespace VersionUpdateControl
} // namespace Ulm
