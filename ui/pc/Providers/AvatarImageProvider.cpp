/*
 * Turns a QML image id into a pixmap. requestPixmap takes the text before the first slash as the
 * contact key and asks contactAvatar for the picture; when that yields nothing,
 * defaultAvatarResource derives a default picture from the whole id. The result is scaled to the
 * requested size and, with the 2D renderer, cut with the shared mask. The contacts are held
 * weakly, so a request that arrives after they are gone still gets a default picture.
 */
#include "ui/pc/Providers/AvatarImageProvider.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QPainter>

namespace Providers {
namespace {

// Contact fields, as the core numbers them, under which a request id may name a contact.
const int kLookupFieldFirst = 38;
const int kLookupFieldSecond = 86;

const char* const kConversationPrefix = "ConferoConversationId";

// A default picture: the style's branded copy when the style recolours it, else the resource.
QImage defaultImage(const QString& resource)
{
    QML::Style* style = QML::Style::instance();
    const QString relative = resource.mid(2); // without ":/"
    if (style && style->isBrandedImage(relative)) {
        QImage branded(QStringLiteral(":/png_input_images/") + style->getOriginalImagePath(relative));
        // A branded copy that fails to load is not an error: the plain resource is returned below.
        if (!branded.isNull())
            return branded;
    }
    return QImage(resource);
}

} // namespace

AvatarImageProvider::AvatarImageProvider(QSharedPointer<Ulm::Contacts::Contacts> contacts, QObject* parent)
    : QObject(parent)
    , QQuickImageProvider(QQmlImageProviderBase::Pixmap)
    , m_Contacts(contacts)
{
}

// The circle's mask is an SVG picture: read when a picture is first cut, so that making the
// provider (with every session) loads no SVG support.
const QPixmap& AvatarImageProvider::mask() const
{
    const std::lock_guard<std::mutex> lock(m_MaskLock);
    if (!m_MaskRead) {
        // Set whatever the load yields, so a failed load is not repeated for every picture. As
        // m_Mask is written only here, the returned reference stays valid after the lock is
        // released.
        m_MaskRead = true;
        m_Mask = QPixmap(QStringLiteral(":/avatarmask.svg"));
    }
    return m_Mask;
}

QString AvatarImageProvider::defaultAvatarResource(const QString& id)
{
    static const char* const kNames[] = {"avatar_callonly", "avatar_group", "avatar_mention",
                                         "avatar_room",     "avatar_chat",  "avatar_space"};
    QString name = QStringLiteral("avatar");
    for (const char* candidate : kNames) {
        if (id.endsWith(QLatin1String(candidate))) {
            name = QLatin1String(candidate);
            break;
        }
    }
    // The size counts only when it stands directly before the name: "default/_small/avatar_group"
    // gives ":/presence/avatar_group_small.png", while "abc/small" matches neither list and gives
    // ":/presence/avatar_regular.png".
    QString size = QStringLiteral("_regular");
    for (const char* candidate : {"_mini", "_small", "_large"}) {
        if (id.endsWith(QLatin1String(candidate) + QLatin1Char('/') + name)) {
            size = QLatin1String(candidate);
            break;
        }
    }
    return QStringLiteral(":/presence/") + name + size + QStringLiteral(".png");
}

QPixmap AvatarImageProvider::contactAvatar(const QString& key) const
{
    // The strong reference keeps the contacts alive until the lookup is done, even if their owner
    // lets go meanwhile.
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Contacts.toStrongRef();
    if (!contacts)
        return QPixmap();
    // The key is tried as a contact id first, then as the value of each lookup field; the first
    // hit wins.
    Ulm::Contacts::ContactPtr contact = contacts->getContact(key);
    if (!contact)
        contact = contacts->getContactByField(kLookupFieldFirst, key);
    if (!contact)
        contact = contacts->getContactByField(kLookupFieldSecond, key);
    if (!contact)
        return QPixmap();
    Ulm::Presence::PresenceData* presence = contact->getPresence();
    return presence ? presence->getAvatar() : QPixmap();
}

QPixmap AvatarImageProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    TESSEL_ASSERT_RETURN_VALUE(!id.isEmpty(), QPixmap());

    QPixmap picture;
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() == 3 && parts.first() == QLatin1String(kConversationPrefix)) {
        qCCritical(appUi).noquote() << Q_FUNC_INFO
                                    << "Not possible to get Confero avatar when Confero isn't enabled.";
    } else {
        const QString key = parts.first();
        // An id such as "/x" has an empty key; it and "default" in any case skip the contact
        // lookup.
        if (!key.isEmpty() && key.compare(QLatin1String("default"), Qt::CaseInsensitive) != 0)
            picture = contactAvatar(key);
    }

    if (picture.isNull())
        picture = QPixmap::fromImage(defaultImage(defaultAvatarResource(id)));

    if (requestedSize.width() > 0 && requestedSize.height() > 0 && !picture.isNull()) {
        const QSize wanted = requestedSize;
        // The aspect ratio is kept, so the result can be smaller than requested: a 100x50 picture
        // asked for at 40x40 becomes 40x20.
        picture = picture.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (Ulm::Setting::Settings::is2dRendererEnabled()) {
            QPixmap canvas(wanted);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            painter.setOpacity(1.0);
            painter.drawPixmap(0, 0, picture);
            // DestinationIn keeps what is already on the canvas only in proportion to the mask's
            // alpha, so the picture must be drawn before the mask.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.drawPixmap(0, 0, mask().scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            // Painting has to end before the canvas is shared with the returned pixmap.
            painter.end();
            picture = canvas;
        }
    }

    if (size)
        *size = picture.size();
    return picture;
}

} // namespace Providers
