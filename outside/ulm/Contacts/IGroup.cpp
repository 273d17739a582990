#include "outside/ulm/Contacts/IGroup.h"

namespace Ulm {
namespace Contacts {

IGroup::IGroup(int id, const QString& name, QObject* parent)
    : QObject(parent)
    , m_Id(id)
    , m_Name(name)
{
}

void IGroup::setName(const QString& name)
{
    if (name == m_Name)
        return;
    m_Name = name;
    emit nameChanged();
}

} // namespace Contacts
} // namespace Ulm
