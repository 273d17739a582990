#pragma once

#include "messaging/api/KrMessagingClientBase.h"

namespace KorvelMessaging {

// The real client's event helper; its delivery lines begin "KrMessagingClient::".
class KrMessagingClientHelper : public KrMessagingClientBase {
public:
    std::string getName() const override { return ""; }
};

} // namespace KorvelMessaging
