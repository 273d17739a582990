#pragma once

#include "voicemail/api/KrVisualVoicemailClientBase.h"

#include <functional>

namespace KorvelVisualVoicemail {

// The simulated client's event helper: its delivery lines begin "KrVisualVoicemailClientTest::", and
// its account settings are the simulated client's own, read through the function it is given.
class KORVEL_VVM_INTERNAL_API KrVisualVoicemailClientTestHelper : public KrVisualVoicemailClientBase {
public:
    explicit KrVisualVoicemailClientTestHelper(std::function<Data::StatusConfig()> statusConfig);
    ~KrVisualVoicemailClientTestHelper() override;

    std::string getClientTypeName() const override;
    Data::StatusConfig getStatusConfig() override;

private:
    std::function<Data::StatusConfig()> statusConfig;
};

} // namespace KorvelVisualVoicemail
