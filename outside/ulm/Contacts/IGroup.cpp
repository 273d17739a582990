#include "outside/ulm/Contacts/IGroup.h"

namespace Ulm {
namespace Contacts {

IGroup::IGroup(int id, const QString& name, QObject* parent)
    : QObject(parent)
    , m_Id(id)
    , m_Name(name)
{
}

} // namespace Contacts
} // namespace Ulm
