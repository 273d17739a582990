/*
 * Builds the link of the user's room and sends it as a chat message to a list of contacts. The
 * sending loop picks one number per contact, hands the text to the session's message handler and
 * collects the contacts for whom no message id came back.
 */
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/LoggingCategories.h"

namespace Ulm {
namespace Sessions {

namespace {

// The number a contact is reached at by message: its default number, else its first one.
QString messagingNumber(const Contacts::IContact& contact)
{
    QString number = contact.defaultPhoneNumber();
    if (number.isEmpty())
        number = contact.getPhoneNumber();
    const QVariantList numbers = contact.phoneNumbers();
    if (number.isEmpty() && !numbers.isEmpty())
        number = numbers.first().toMap().value(QStringLiteral("number")).toString();
    // Reached with an empty number only when the default, the first and the listed numbers all
    // gave nothing; a contact that is not temporary then yields an empty string.
    if (number.isEmpty() && contact.isTemporary())
        number = contact.getPropertyText(Contacts::Properties::TemporaryNumber, 0);
    return number.trimmed();
}

// Keeps the digits alone, in order: "+1 (555) 010-0000" becomes "15550100000".
QString digitsOf(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

} // namespace

QString SessionManagerBase::vorraRoomUrl() const
{
    const QSharedPointer<Contacts::Contacts> contacts = contactsManager();
    const Contacts::OwnContact* own = contacts ? contacts->getOwnContact() : nullptr;
    const QString personal = own ? own->conferoMyPersonalRoomUrl() : QString();
    if (!personal.isEmpty())
        return personal;
    // Without a message handler, or when its own number holds no digit, the link ends in "me"
    // instead of a number.
    const QString number = m_MessageHandler ? digitsOf(m_MessageHandler->ownNumber()) : QString();
    return QStringLiteral("https://rooms.example.com/") + (number.isEmpty() ? QStringLiteral("me") : number);
}

QList<Contacts::ContactPtr> SessionManagerBase::sendVorraInvitation(const QList<Contacts::ContactPtr>& invitees)
{
    QList<Contacts::ContactPtr> unreached;
    const QString text = QStringLiteral("Please join in Vorra\n") + vorraRoomUrl();
    // When this is false nothing is sent, and each non-null invitee ends up in the returned list.
    const bool messaging = m_MessageHandler && m_MessageHandler->usesLibrary();
    for (const Contacts::ContactPtr& contact : invitees) {
        // Null entries are skipped and not reported back.
        if (!contact)
            continue;
        const QString number = messagingNumber(*contact);
        const QString id = messaging && !number.isEmpty() ? m_MessageHandler->sendChat(text, {number}) : QString();
        // An empty id stands for all failures alike: no messaging, no number, or a message that
        // was refused.
        if (id.isEmpty()) {
            qCWarning(appUi).noquote() << QStringLiteral("core: room invitation not sent to contact ") + contact->getId();
            unreached << contact;
            continue;
        }
        qCInfo(appUi).noquote() << QStringLiteral("core: room invitation sent to contact ") + contact->getId();
    }
    return unreached;
}

} // namespace Sessions
} // namespace Ulm
