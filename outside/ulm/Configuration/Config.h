#pragma once

#include <QHash>
#include <QVariant>

namespace Ulm {
namespace Configuration {

// The service configuration of the stand-in core: numbered values that the carrier provisions.
// A key never provisioned reads as an invalid QVariant.
class Config
{
public:
    QVariant value(int key) const { return m_Values.value(key); }
    void setValue(int key, const QVariant& value) { m_Values.insert(key, value); }

private:
    QHash<int, QVariant> m_Values;
};

} // namespace Configuration
} // namespace Ulm
