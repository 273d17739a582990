#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Contacts {

// What one vCard (3.0, and the 2.1 forms still sent) says about a person, with the core's
// property keys for its numbers (90-95, 99, 105), e-mail addresses (96, 100) and postal addresses
// (98, 102).
struct VcardData {
    QString formattedName;
    QString familyName;
    QString givenName;
    QString middleName;
    QString prefix;
    QString suffix;
    QString organization;
    QString note;
    QList<QPair<int, QString>> phones;
    QList<QPair<int, QString>> emails;
    QList<QPair<int, QString>> addresses;
    QStringList workUrls;
    QStringList personalUrls;
    QStringList occasions;
    // The decoded picture (inline only; a picture by address is not fetched).
    QByteArray photo;
};

// Reads the first card of a vCard file. The file comes from another person's chat: every size is
// bounded and the text is read in one pass, without recursion.
class VcardReader {
public:
    static constexpr int kMaximumSize = 1024 * 1024;
    static constexpr int kMaximumLines = 4096;
    static constexpr int kMaximumValueLength = 4096;
    static constexpr int kMaximumEntries = 64;
    static constexpr int kMaximumPhotoSize = 512 * 1024;

    // False when the content is no vCard (too large, no BEGIN:VCARD first, no END:VCARD).
    static bool read(const QByteArray& content, VcardData* card);
};

} // namespace Contacts
} // namespace Ulm
