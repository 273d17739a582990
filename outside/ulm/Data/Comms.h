/*
 * Gives the call, voicemail, message and busy-lamp enumerations fixed numbers and registers them
 * with Qt's meta-object system.
 */
#pragma once

#include <QObject>

namespace Ulm {
namespace Data {
namespace Comms {

// Gives the namespace its own meta-object; the Q_ENUM_NS lines below need it, as there is no
// QObject class here.
Q_NAMESPACE

enum Direction { Outgoing = 0, Incoming = 1 };
Q_ENUM_NS(Direction)

enum CallLogDirection { CallLogNone = 0, CallLogMissed = 1, CallLogPlaced = 2, CallLogReceived = 3 };
Q_ENUM_NS(CallLogDirection)

enum VisualVoicemailType { VoicemailAll = 0, VoicemailAudio = 1, VoicemailVideo = 2, VoicemailFax = 3 };
Q_ENUM_NS(VisualVoicemailType)

enum MessageType { MessageAll = 0, MessageChat = 1, MessageGroupChat = 2, MessageSms = 3 };
Q_ENUM_NS(MessageType)

enum BLFContactType { BlfAll = 0, BlfBusy = 1, BlfIdle = 2 };
Q_ENUM_NS(BLFContactType)

} // namespace Comms
} // namespace Data
} // namespace Ulm
