#include "outside/ulm/Contacts/IContact.h"

namespace Ulm {
namespace Contacts {
namespace {
QString language;
int updates = 0;
} // namespace

void IContact::initializeFuriganaSelected(const QString& value)
{
    language = value;
}

void IContact::updateFuriganaSelected()
{
    ++updates;
}

QString IContact::furiganaLanguage()
{
    return language;
}

int IContact::furiganaUpdateCount()
{
    return updates;
}

} // namespace Contacts
} // namespace Ulm
