#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

namespace KorvelMessaging {
namespace Data {
class KrAttachment;
}
} // namespace KorvelMessaging

namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Controllers {
namespace KrChat {

// Turns a chat's vCard attachment into a contact, and saves the attachment as a file. The
// contact it makes is kept by the contact store but is in no list.
class KrwVcard {
public:
    explicit KrwVcard(QSharedPointer<Contacts::Contacts> contacts);

    // A contact with the card's names, numbers, e-mail, postal and web addresses, birthday, notes,
    // company and picture, held by the store in no list; null when the content is no vCard (see
    // Contacts::VcardReader for what is read and its bounds).
    Contacts::ContactPtr convertToContact(const KorvelMessaging::Data::KrAttachment& attachment,
                                          const QByteArray& content);
    // Copies the attachment's stored file into the folder under its own file name (any folder
    // part of the name is dropped); false when nothing was written.
    bool saveAsFile(const KorvelMessaging::Data::KrAttachment& attachment, const QString& folder);

    static constexpr int kMaximumSize = 1024 * 1024;

private:
    QWeakPointer<Contacts::Contacts> m_Contacts;
};

} // namespace KrChat
} // namespace Controllers
} // namespace Ulm
