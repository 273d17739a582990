/*
 * Turns vCard bytes into a temporary contact and copies a chat attachment's stored file to a
 * chosen folder. The conversion parses the bytes into a VcardData, creates a contact under a fresh
 * number, fills its names, numbers and addresses, writes the picture to disk and finally hands the
 * contact to the store. Saving is independent of that: it needs neither the store nor the parsed
 * card.
 */
#include "outside/ulm/Controllers/KrChat/KrwVcard.h"

#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/VcardReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStandardPaths>
#include <QStringList>

namespace Ulm {
namespace Controllers {
namespace KrChat {

namespace {

// Shared by all instances and back at zero in each new process: the first card gets 900000, the
// next 900001. The number advances only after a card was read.
int s_NextId = 0;
// Identifiers of the contacts made from vCards.
constexpr int kFirstId = 900000;

} // namespace

// Only a weak reference stays behind, so this object does not keep the store alive.
KrwVcard::KrwVcard(QSharedPointer<Contacts::Contacts> contacts)
    : m_Contacts(contacts)
{
}

Contacts::ContactPtr KrwVcard::convertToContact(const KorvelMessaging::Data::KrAttachment&, const QByteArray& content)
{
    // The strong reference holds the store for the whole conversion. If the store is already gone,
    // the result is null, just as for unreadable content.
    const QSharedPointer<Contacts::Contacts> store = m_Contacts.toStrongRef();
    Contacts::VcardData card;
    if (!store || !Contacts::VcardReader::read(content, &card))
        return {};
    // Positive identifiers, apart from those of stored contacts, so that the card can ask the
    // store for the contact by its number.
    auto contact = QSharedPointer<Contacts::Contact>::create(QString::number(kFirstId + s_NextId++));
    // Trimming covers a missing half: given name "Ann" without a family name gives "Ann", not
    // "Ann" with a trailing space.
    const QString display = !card.formattedName.isEmpty() ? card.formattedName
                                                           : (card.givenName + QLatin1Char(' ') + card.familyName).trimmed();
    contact->setNames(card.givenName, QString(), card.familyName, display);
    contact->setNamePrefix(card.prefix);
    contact->setMiddleName(card.middleName);
    contact->setNameSuffix(card.suffix);
    contact->setNameCompany(card.organization);
    contact->setNotes(card.note);
    // The numbers by kind (work, mobile, home), as the lists show them.
    QList<QPair<int, QString>> numbers;
    QVariantList phones;
    for (const auto& phone : card.phones) {
        // Several property keys fold into one kind, and any key not named here becomes 28. Keys 91
        // and 99 both give 27, while the original key is kept in the phones list and the list
        // property.
        const int kind = phone.first == 90 || phone.first == 91 || phone.first == 99 ? 27
                         : phone.first == 93 || phone.first == 94 || phone.first == 105 ? 29 : 28;
        numbers << qMakePair(kind, phone.second);
        phones << QVariantMap{{QStringLiteral("callablePhoneNumber"), phone.second},
                              {QStringLiteral("propertyKey"), phone.first}};
        // Appends to the list held so far, so two numbers with the same key both stay.
        contact->setListProperty(phone.first, contact->getListProperty(phone.first) << phone.second);
    }
    contact->setTypedEntries(numbers);
    for (const auto& number : numbers) {
        // The first number of a kind wins: with keys 91 and 99 both under 27, the second does not
        // replace the first.
        if (!contact->getPropertyValue(number.first).isValid())
            contact->setPropertyValue(number.first, number.second);
    }
    QVariantList emails;
    for (const auto& email : card.emails) {
        emails << QVariantMap{{QStringLiteral("email"), email.second}, {QStringLiteral("propertyKey"), email.first}};
        contact->setListProperty(email.first, contact->getListProperty(email.first) << email.second);
    }
    QVariantList addresses;
    for (const auto& address : card.addresses) {
        addresses << QVariantMap{{QStringLiteral("address"), address.second},
                                 {QStringLiteral("propertyKey"), address.first}};
        contact->setListProperty(address.first, contact->getListProperty(address.first) << address.second);
    }
    contact->setVcfLists(phones, emails, addresses);
    contact->setListProperty(97, card.workUrls);
    contact->setListProperty(101, card.personalUrls);
    contact->setListProperty(103, card.occasions);
    // A failure in any picture step only leaves the contact without a picture; the contact is
    // still returned.
    if (!card.photo.isEmpty()) {
        // The picture goes into the user's own data folder, readable by the user only.
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                               QStringLiteral("/vcard-pictures");
        if (QDir().mkpath(folder)) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            const QString path = folder + QLatin1Char('/') + contact->getId() + QStringLiteral(".img");
            QFile file(path);
            // Identifiers repeat after a restart, so a picture file of an earlier run may have
            // this name; truncating drops its old bytes.
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                // Permissions are narrowed before the first photo byte is written.
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                if (file.write(card.photo) == card.photo.size()) {
                    contact->storeAvatarPath(path);
                    contact->setAvatarThumbnailPath(path);
                }
            }
        }
    }
    // Set before the store receives the contact, so the store gets it already marked and filled.
    contact->setTemporary(true);
    store->keepContact(contact);
    return contact;
}

bool KrwVcard::saveAsFile(const KorvelMessaging::Data::KrAttachment& attachment, const QString& folder)
{
    const QString source = QString::fromStdString(attachment.getPath());
    // Reduces a name such as "a/b/card.vcf" to "card.vcf"; a name ending in ".." still yields
    // "..", hence the check that follows.
    QString name = QFileInfo(QString::fromStdString(attachment.getFilename())).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || folder.isEmpty() ||
        !QFileInfo(source).isFile())
        return false;
    // The target folder must exist already; it is not created here.
    const QDir target(folder);
    if (!target.exists())
        return false;
    // With "card.vcf" taken, "card (1).vcf" is tried next, then "card (2).vcf", up to 999.
    QString path = target.filePath(name);
    // A file of that name stays: the copy is numbered.
    for (int n = 1; QFileInfo::exists(path) && n < 1000; ++n)
        path = target.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(" (%1).").arg(n) +
                               QFileInfo(name).suffix());
    // QFile::copy does not overwrite, so if the last numbered name is taken too, this returns
    // false.
    return QFile::copy(source, path);
}

} // namespace KrChat
} // namespace Controllers
} // namespace Ulm
