#pragma once

#include "messaging/imap/ImapAgent.h"
#include "messaging/imap/ImapCommands.h"

#include <string>

namespace KorvelMessaging {
namespace Imap {

// Sends the user's typing indications (XTYPE) to the IMAP store.
class XtypeAgent : public ImapAgent {
public:
    static constexpr int MaxAttempts = 2;
    static constexpr const char* XtypeTemplate = "XTYPE \"__USERMDN__|__OTHERPARTICIPANTS__|TYPING=__STATUS__\"";

    explicit XtypeAgent(Poco::PriorityNotificationQueue* queue);
    ~XtypeAgent() override;

    void processXtypeCommand(XtypeCommand* command);
    void parseXtypeCmdResponseData(const std::string& response);

protected:
    void processCommand(ImapCommand* command) override;
};

} // namespace Imap
} // namespace KorvelMessaging
