#pragma once

#include <QObject>

namespace Ulm {
namespace Models {

// The contact groups list of the core; QML reads its group kinds.
class Groups : public QObject {
    Q_OBJECT
public:
    enum GroupType { Favorites = 0, Custom = 1, Directory = 2, Other = 3 };
    Q_ENUM(GroupType)

    using QObject::QObject;
};

} // namespace Models
} // namespace Ulm
