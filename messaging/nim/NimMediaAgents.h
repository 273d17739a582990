#pragma once

#include "messaging/nim/NimAgent.h"
#include "messaging/nim/NimGetMessagesCommand.h"
#include "messaging/nim/NimUploadUrlCommand.h"

namespace KorvelMessaging {
namespace Nim {

// Progress of the transfers. Every transfer of a known size reports 0 when it starts; an upload
// reports 100 when it ends, a download only when the last tick had not seen the whole body (its
// Add event says it is complete). In between, ticks every this many ms report steps of at least
// this many percent, so how many come depends on how fast the body moves: on a fast link, none.
// Like every event of the client, each is delivered on a thread of its own, so a host may see a
// download's 0 after the attachment's Add.
constexpr bool DownloadProgressReporting = true;
constexpr bool UploadProgressReporting = true;
constexpr int MediaProgressDelta = 10;
constexpr int MediaProgressIntervalMillis = 10;

// Uploads an outgoing attachment to the media handler's upload URL; once the cloud store took it
// (200) the multimedia message goes out on the push channel. Any other outcome fails the message.
class NimUploadUrlAgent : public NimAgent {
public:
    using NimAgent::NimAgent;
    void processUploadUrlCommand(NimUploadUrlCommand* command);

protected:
    void processCommand(NimCommand* command) override;
};

// Downloads an incoming attachment and stores it with its row; only a 2xx answer is stored.
class NimDownloadUrlAgent : public NimAgent {
public:
    using NimAgent::NimAgent;
    void processDownloadUrlCommand(NimDownloadUrlCommand* command);

protected:
    void processCommand(NimCommand* command) override;
};

} // namespace Nim
} // namespace KorvelMessaging
