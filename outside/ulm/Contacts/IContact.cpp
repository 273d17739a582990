#include "outside/ulm/Contacts/IContact.h"

namespace Ulm {
namespace Contacts {
namespace {
QString language;
} // namespace

void IContact::initializeFuriganaSelected(const QString& value)
{
    language = value;
}

void IContact::updateFuriganaSelected()
{
}

QString IContact::furiganaLanguage()
{
    return language;
}

} // namespace Contacts
} // namespace Ulm
