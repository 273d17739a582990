// A vCard file from another person's chat, read into the parts of a contact. Any bytes give a
// refusal or a card whose texts hold no more than the input and whose picture stays in bounds.

#include "outside/ulm/Contacts/VcardReader.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 2 << 20)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    Ulm::Contacts::VcardData card;
    if (!Ulm::Contacts::VcardReader::read(bytes, &card))
        return 0;
    using Reader = Ulm::Contacts::VcardReader;
    if (card.photo.size() > Reader::kMaximumPhotoSize + 3)
        std::abort();
    const int length = QString::fromUtf8(bytes).size();
    long total = card.formattedName.size() + card.familyName.size() + card.givenName.size() + card.middleName.size()
                 + card.prefix.size() + card.suffix.size() + card.organization.size() + card.note.size();
    for (const auto* list : {&card.phones, &card.emails, &card.addresses}) {
        if (list->size() > Reader::kMaximumEntries)
            std::abort();
        for (const auto& entry : *list)
            total += entry.second.size();
    }
    for (const QStringList* list : {&card.workUrls, &card.personalUrls, &card.occasions}) {
        if (list->size() > Reader::kMaximumEntries)
            std::abort();
        for (const QString& text : *list)
            total += text.size();
    }
    // N and ADR share one line's text among their parts; every other text is one line's value.
    if (total > 2L * length)
        std::abort();
    return 0;
}
