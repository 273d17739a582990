#pragma once

#include <QObject>

namespace Utils {

// Adds the image providers of a signed-in session to the shared QML engine and removes them when
// the session closes.
class ImageProviderHelper : public QObject {
    Q_OBJECT
public:
    explicit ImageProviderHelper(QObject* parent = nullptr);
};

} // namespace Utils
