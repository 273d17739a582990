#pragma once

#include "outside/ulm/Actions/Action.h"

#include <QVariant>

namespace Ulm {
namespace Actions {

// The arguments of one action: its id, the contact property it works on, and a free value.
class ActionData {
public:
    ActionData() = default;
    explicit ActionData(int id, int contactPropertyType = 0, const QVariant& property = QVariant())
        : m_Id(id), m_ContactPropertyType(contactPropertyType), m_Property(property)
    {
    }

    int getId() const { return m_Id; }
    int getContactPropertyType() const { return m_ContactPropertyType; }
    QVariant getProperty() const { return m_Property; }

private:
    int m_Id = 0;
    int m_ContactPropertyType = 0;
    QVariant m_Property;
};

} // namespace Actions
} // namespace Ulm
