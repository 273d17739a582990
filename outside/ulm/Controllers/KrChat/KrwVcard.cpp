#include "outside/ulm/Controllers/KrChat/KrwVcard.h"

#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Contacts/Contacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QRegExp>
#include <QStringList>

namespace Ulm {
namespace Controllers {
namespace KrChat {

namespace {

int s_NextId = 0;

} // namespace

KrwVcard::KrwVcard(QSharedPointer<Contacts::Contacts> contacts)
    : m_Contacts(contacts)
{
}

Contacts::ContactPtr KrwVcard::convertToContact(const KorvelMessaging::Data::KrAttachment&, const QByteArray& content)
{
    const QSharedPointer<Contacts::Contacts> store = m_Contacts.toStrongRef();
    if (!store || content.isEmpty() || content.size() > kMaximumSize)
        return {};
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QRegExp(QStringLiteral("\r?\n")));
    int first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    if (first >= lines.size() || lines.at(first).trimmed().compare(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive))
        return {};
    bool ended = false;
    QString formatted;
    QString family;
    QString given;
    QList<QPair<int, QString>> numbers;
    for (int i = first + 1; i < lines.size() && !ended; ++i) {
        const QString& line = lines.at(i);
        const int colon = line.indexOf(QLatin1Char(':'));
        if (line.trimmed().compare(QLatin1String("END:VCARD"), Qt::CaseInsensitive) == 0) {
            ended = true;
            continue;
        }
        if (colon <= 0)
            continue;
        const QString name = line.left(colon).section(QLatin1Char(';'), 0, 0).trimmed().toUpper();
        const QString parameters = line.left(colon).toUpper();
        const QString value = line.mid(colon + 1).trimmed();
        if (name == QLatin1String("FN")) {
            formatted = value;
        } else if (name == QLatin1String("N")) {
            family = value.section(QLatin1Char(';'), 0, 0);
            given = value.section(QLatin1Char(';'), 1, 1);
        } else if (name == QLatin1String("TEL") && !value.isEmpty()) {
            const int key = parameters.contains(QLatin1String("WORK")) ? 27
                            : parameters.contains(QLatin1String("HOME")) ? 29 : 28;
            numbers << qMakePair(key, value);
        }
    }
    if (!ended)
        return {};
    auto contact = QSharedPointer<Contacts::Contact>::create(QString::number(-1000 - s_NextId++));
    const QString display = !formatted.isEmpty() ? formatted : (given + QLatin1Char(' ') + family).trimmed();
    contact->setNames(given, QString(), family, display);
    contact->setTypedEntries(numbers);
    for (const auto& number : numbers) {
        if (!contact->getPropertyValue(number.first).isValid())
            contact->setPropertyValue(number.first, number.second);
    }
    contact->setTemporary(true);
    store->keepContact(contact);
    return contact;
}

bool KrwVcard::saveAsFile(const KorvelMessaging::Data::KrAttachment& attachment, const QString& folder)
{
    const QString source = QString::fromStdString(attachment.getPath());
    QString name = QFileInfo(QString::fromStdString(attachment.getFilename())).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || folder.isEmpty() ||
        !QFileInfo(source).isFile())
        return false;
    const QDir target(folder);
    if (!target.exists())
        return false;
    QString path = target.filePath(name);
    // A file of that name stays: the copy is numbered.
    for (int n = 1; QFileInfo::exists(path) && n < 1000; ++n)
        path = target.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(" (%1).").arg(n) +
                               QFileInfo(name).suffix());
    return QFile::copy(source, path);
}

} // namespace KrChat
} // namespace Controllers
} // namespace Ulm
