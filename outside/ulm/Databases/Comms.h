#pragma once

#include <QObject>

namespace Ulm {
namespace Databases {

// The session's communications database (conversations and their messages). The stand-in holds
// nothing; it is handed to the models that read the conversations.
class Comms : public QObject {
public:
    using QObject::QObject;
};

} // namespace Databases
} // namespace Ulm
