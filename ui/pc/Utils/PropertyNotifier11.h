#pragma once

#include "outside/ulm/Utils/PropertyNotifier.h"

#include <functional>

namespace Utils {

// A core property notifier whose boolean and object values can be computed from the watched
// object instead of read from the property (for example: a "mode" integer → "item visible").
class PropertyNotifier11 : public Ulm::Utils::PropertyNotifier
{
    Q_OBJECT

public:
    PropertyNotifier11(QObject* object, const char* propertyName, QMetaType::Type type,
                       QObject* parent = nullptr);

    void setBoolGetter(std::function<bool()> getter);
    void setObjectGetter(std::function<QObject*()> getter);

    bool getAsBool() const override;
    QObject* getAsObject() const override;

private:
    std::function<bool()> m_BoolGetter;
    std::function<QObject*()> m_ObjectGetter;
};

} // namespace Utils
