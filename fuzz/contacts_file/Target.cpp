// The user's stored contact list, read back at sign-in: any bytes give a bounded list of contacts
// and groups, or a refusal with an error text.

#include "outside/ulm/Contacts/ContactsFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    Ulm::Contacts::ContactsFile::Content content;
    QString error;
    if (!Ulm::Contacts::ContactsFile::parse(bytes, content, &error)) {
        if (error.isEmpty() || !content.contacts.isEmpty() || !content.groups.isEmpty())
            std::abort();
        return 0;
    }
    if (content.contacts.size() > Ulm::Contacts::ContactsFile::kMaxContacts
        || content.groups.size() > Ulm::Contacts::ContactsFile::kMaxGroups)
        std::abort();
    // What was read is written and read again to the same list.
    Ulm::Contacts::ContactsFile::Content again;
    if (!Ulm::Contacts::ContactsFile::parse(
                Ulm::Contacts::ContactsFile::serialize(content.contacts, content.groups), again, &error)
        || again.contacts.size() != content.contacts.size())
        std::abort();
    return 0;
}
