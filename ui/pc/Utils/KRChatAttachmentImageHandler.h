#pragma once

#include <QObject>

class QQuickImageProvider;

namespace Utils {

// Pictures of chat attachments for the QML views (provider "krchatimage"). Until the chat views
// keep attachments, it knows none: every request answers a null image, so QML shows its
// placeholder.
class KRChatAttachmentImageHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // A new image provider for the QML engine, which owns it.
    QQuickImageProvider* createImageProvider();
};

} // namespace Utils
