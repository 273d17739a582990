#pragma once

#include "outside/ulm/Data/UserLocalDataDb.h"

#include <QObject>

namespace Ulm {
namespace Sessions {

// A signed-in session of the stand-in core. It grows with what the program asks of a session;
// for now it holds the user's local data.
class SessionManagerBase : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Data::UserLocalDataDb* getUserLocalDataDb() { return &m_UserLocalData; }

private:
    Data::UserLocalDataDb m_UserLocalData;
};

} // namespace Sessions
} // namespace Ulm
