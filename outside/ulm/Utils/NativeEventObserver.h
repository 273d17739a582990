#pragma once

#include <QObject>
#include <QWindow>

namespace Ulm {
namespace Utils {

// Reports what the core learns from the native window system: clicks in a window's frame and the
// desktop being shown. Linux gives the core no such source; a test emits the signals itself.
class NativeEventObserver : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void windowNCAreaClicked(WId window);
    void desktopVisibleChanged(bool visible);
};

} // namespace Utils
} // namespace Ulm
