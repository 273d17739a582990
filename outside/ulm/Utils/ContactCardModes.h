#pragma once

#include <QObject>

namespace Ulm {
namespace Utils {

// The modes of the contact card: none, viewing a contact, a new contact being entered, editing.
class ContactCardModes : public QObject {
    Q_OBJECT
public:
    enum Mode { None = 0, ViewMode = 1, AddMode = 2, EditMode = 3 };
    Q_ENUM(Mode)

    using QObject::QObject;
};

} // namespace Utils
} // namespace Ulm
