#include "voicemail/test/KrVisualVoicemailClientTestHelper.h"

namespace KorvelVisualVoicemail {

KrVisualVoicemailClientTestHelper::KrVisualVoicemailClientTestHelper(
    std::function<Data::StatusConfig()> statusConfig)
    : statusConfig(std::move(statusConfig))
{
}

KrVisualVoicemailClientTestHelper::~KrVisualVoicemailClientTestHelper() = default;

std::string KrVisualVoicemailClientTestHelper::getClientTypeName() const { return "Test"; }

Data::StatusConfig KrVisualVoicemailClientTestHelper::getStatusConfig() { return statusConfig(); }

} // namespace KorvelVisualVoicemail
