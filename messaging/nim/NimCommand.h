#pragma once

#include "common/Agent/BaseCommand.h"
#include "messaging/api/NimEnums.h"

#include <string>

namespace KorvelMessaging {
namespace Nim {

// Base of every command queued to a cloud-store agent; its kind never changes.
class NimCommand : public Korvel::Shared::Agent::BaseCommand {
public:
    using Ptr = Poco::AutoPtr<NimCommand>;

    explicit NimCommand(Enums::NimCommandType commandType) : commandType(commandType) {}

    Enums::NimCommandType getCommandType() const { return commandType; }
    // "[commandType=<name>]"
    virtual std::string toString() const;

protected:
    ~NimCommand() override = default;

private:
    const Enums::NimCommandType commandType;
};

} // namespace Nim
} // namespace KorvelMessaging
