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
    // Where a session is in its life, and why it failed.
    enum State { None = 0, Starting = 1, Started = 2, Stopping = 3, Stopped = 4 };
    Q_ENUM(State)
    enum Error { NoError = 0, ForcedLogout = 1, SessionExpired = 2, ConfigurationError = 3, NetworkError = 4 };
    Q_ENUM(Error)

    using QObject::QObject;

    Data::UserLocalDataDb* getUserLocalDataDb() { return &m_UserLocalData; }

private:
    Data::UserLocalDataDb m_UserLocalData;
};

} // namespace Sessions
} // namespace Ulm
