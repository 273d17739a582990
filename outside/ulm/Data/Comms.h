#pragma once

#include <QObject>

namespace Ulm {
namespace Data {
namespace Comms {

Q_NAMESPACE

enum Direction { Outgoing = 0, Incoming = 1 };
Q_ENUM_NS(Direction)

enum CallLogDirection { CallLogNone = 0, CallLogMissed = 1, CallLogPlaced = 2, CallLogReceived = 3 };
Q_ENUM_NS(CallLogDirection)

enum VisualVoicemailType { VoicemailAll = 0, VoicemailAudio = 1, VoicemailVideo = 2, VoicemailFax = 3 };
Q_ENUM_NS(VisualVoicemailType)

} // namespace Comms
} // namespace Data
} // namespace Ulm
