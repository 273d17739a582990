#pragma once

#include "messaging/nim/NimCommand.h"

namespace KorvelMessaging {
namespace Nim {

// Asks the change-polling agent for one pass over the changes since the stored last event time.
class NimSyncCommand : public NimCommand {
public:
    NimSyncCommand() : NimCommand(Enums::NimCommandType::Sync) {}

protected:
    ~NimSyncCommand() override = default;
};

} // namespace Nim
} // namespace KorvelMessaging
