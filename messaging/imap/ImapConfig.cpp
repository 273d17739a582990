/*
 * Renders the three sync marks as one bracketed line of text, which the connection manager writes
 * to its log.
 */
#include "messaging/imap/ImapConfig.h"

namespace KorvelMessaging::Imap {

std::string ImapConfig::toString() const
{
    return "[maxLastUid=" + std::to_string(mMaxLastUid) + "][maxPrimaryXmcr=" + std::to_string(mMaxPrimaryXmcr)
        + "][maxSecondaryXmcr=" + std::to_string(mMaxSecondaryXmcr) + "]";
}

} // namespace KorvelMessaging::Imap
