#pragma once

// Pieces shared by the client's conversation, message and attachment operations.

#include "messaging/api/KrMessagingClient.h"
#include "messaging/api/Utils/Logger.h"
#include "messaging/api/Utils/Translate.h"

#include <cstdint>
#include <future>
#include <stdexcept>
#include <string>
#include <vector>

namespace KorvelMessaging {

inline const char* flag(bool value) { return value ? "1" : "0"; }

inline std::string stateText(Enums::MessagingConnectionState state)
{
    return Utils::Translate::MessagingConnectionStateToString(state);
}

// The IMAP store's part of the connection flags as the operations log it.
inline std::string msaStateLine(const KrMessagingClient::ConnectionFlags& flags)
{
    return "msaMessagingConnectionState = " + stateText(flags.msa) + ", msaMessagingConnectStateValid = " +
           flag(flags.msaValid) + ", msaMessagingConnectStateValidToUse = " + flag(flags.msaValidToUse);
}

// The cloud store's part of the connection flags as the operations log it.
inline std::string nimStateLine(const KrMessagingClient::ConnectionFlags& flags)
{
    return "nimMessagingConnectionState = " + stateText(flags.nim) +
           ", nimMessagingConnectStateValid = " + flag(flags.nimValid);
}

template <class Work>
auto KrMessagingClient::startTask(const std::string& operation, Work work) -> std::future<decltype(work())>
{
    TaskToken token = beginTask(operation);
    return std::async(std::launch::async, [work = std::move(work), token = std::move(token)]() mutable {
        TaskToken held(std::move(token));
        return work();
    });
}

// An id of its kind is non-empty and begins with its prefix ("C_", "M_", "A_"); otherwise the
// Error line p + label " Invalid [" id "]" and std::invalid_argument with that text.
inline void checkIdPrefix(const std::string& p, const std::string& id, const char* prefix, const char* label)
{
    if (id.rfind(prefix, 0) == 0)
        return;
    const std::string what = std::string(label) + " Invalid [" + id + "]";
    Utils::Logger::getInstance().error(p + what);
    throw std::invalid_argument(what);
}

// The first `limit` rows of a listing (all of them when limit < 1), and after them every further
// row whose time equals that of the last one taken: a limit never cuts a run of equal times.
template <class Out, class Row, class TimeOf, class Convert>
std::vector<Out> takeWithTies(const std::vector<Row>& rows, std::int32_t limit, const TimeOf& timeOf,
                              const Convert& convert)
{
    std::vector<Out> taken;
    std::uint64_t lastTime = 0;
    for (const Row& row : rows) {
        if (limit >= 1 && taken.size() >= static_cast<std::size_t>(limit) && timeOf(row) != lastTime)
            break;
        taken.push_back(convert(row));
        lastTime = timeOf(row);
    }
    return taken;
}

} // namespace KorvelMessaging
