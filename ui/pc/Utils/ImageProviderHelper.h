#pragma once

#include <QObject>

class QQmlEngine;

namespace Providers {
class Factory;
}

namespace Utils {

// Adds the image providers of a signed-in session to the shared QML engine and removes them when
// the session closes.
class ImageProviderHelper : public QObject {
    Q_OBJECT
public:
    explicit ImageProviderHelper(QObject* parent = nullptr);

    // "avatars" (contact pictures), "previews" (shared-file previews) and, with the 2D renderer,
    // "flipped".
    static void addSessionImageProviders(Providers::Factory* factory);
    // Removes "previews", "avatars" and, with the 2D renderer, "flipped"; false without an engine.
    static bool removeSessionImageProviders();
};

} // namespace Utils
