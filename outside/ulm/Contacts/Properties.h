#pragma once

#include <QObject>

namespace Ulm {
namespace Contacts {

// The keys of a contact's properties as the core numbers them (the ones QML names).
class Properties : public QObject {
    Q_OBJECT
public:
    enum Key { Invalid = -1, NamePrefix = 4, FirstName = 6, LastName = 8, NameSuffix = 9, WorkPhone = 27,
               MobilePhone = 28, HomePhone = 29, Extension = 30, MiddleName = 48, TemporaryNumber = 90 };
    Q_ENUM(Key)

    using QObject::QObject;
};

} // namespace Contacts
} // namespace Ulm
