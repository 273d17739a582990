#pragma once

#include "outside/ulm/Contacts/Contacts.h"

#include <mutex>
#include <QObject>
#include <QPixmap>
#include <QQuickImageProvider>
#include <QWeakPointer>

namespace Providers {

// The QML image provider "avatars": a contact's picture as the core holds it, or one of the
// program's default pictures, scaled to the requested size and, when the program draws with the
// 2D renderer, cut to a circle.
//
// Ids: "<contact id>" or "<contact id>/small"; "default/[_mini/|_small/|_large/]<name>" for a
// default picture; "ConferoConversationId/<id>/<n>" for a web-meeting picture, which is never
// served (the default picture comes instead).
class AvatarImageProvider : public QObject, public QQuickImageProvider {
    Q_OBJECT
public:
    explicit AvatarImageProvider(QSharedPointer<Ulm::Contacts::Contacts> contacts, QObject* parent = nullptr);

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The resource name of the default picture for a request id.
    static QString defaultAvatarResource(const QString& id);

private:
    QPixmap contactAvatar(const QString& key) const;
    const QPixmap& mask() const;

    QWeakPointer<Ulm::Contacts::Contacts> m_Contacts;
    // Pictures may be asked for on the image reader's thread too: the mask is read once.
    mutable std::mutex m_MaskLock;
    mutable bool m_MaskRead = false;
    mutable QPixmap m_Mask;
};

} // namespace Providers
