#pragma once

#include "outside/ulm/Contacts/Contact.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QString>

namespace Ulm {
namespace Contacts {

// The user's own contact list as the core keeps it between runs: the contacts (names, numbers,
// card fields, groups, favourite state) and the user's groups, one JSON file in the user's data
// folder. Presence is no part of it: it comes from the network at each sign-in.
class ContactsFile {
public:
    struct Group {
        int id = 0;
        QString name;
        int position = 0;
    };
    struct Content {
        QList<QSharedPointer<Contact>> contacts;
        QList<Group> groups;
    };

    // A file larger than this, or holding more entries, is no file of ours.
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    static constexpr int kMaxContacts = 20000;
    static constexpr int kMaxGroups = 1000;
    static constexpr int kMaxPropertiesPerContact = 200;
    static constexpr int kMaxListEntries = 100;
    static constexpr int kMaxTextLength = 4096;

    // Reads a file's bytes; false (content empty, error set) when they are not a contact list.
    static bool parse(const QByteArray& bytes, Content& content, QString* error = nullptr);
    static QByteArray serialize(const QList<QSharedPointer<Contact>>& contacts, const QList<Group>& groups);

    // Reads the file. Missing: false, nothing said. Damaged (unreadable, oversized, not a contact
    // list): moved aside to "<file>.damaged" (replacing an older one), a warning logged, false.
    static bool read(const QString& path, Content& content);
    // Writes the file whole (a new file renamed over the old one, owner-only); false on a fault.
    static bool write(const QString& path, const QByteArray& bytes);
};

} // namespace Contacts
} // namespace Ulm
