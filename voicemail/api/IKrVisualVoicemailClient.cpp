#include "voicemail/api/IKrVisualVoicemailClient.h"

namespace KorvelVisualVoicemail {

IKrVisualVoicemailClient::IKrVisualVoicemailClient() = default;
IKrVisualVoicemailClient::IKrVisualVoicemailClient(const IKrVisualVoicemailClient&) = default;
IKrVisualVoicemailClient& IKrVisualVoicemailClient::operator=(const IKrVisualVoicemailClient&) = default;
IKrVisualVoicemailClient::~IKrVisualVoicemailClient() = default;

} // namespace KorvelVisualVoicemail
