#pragma once

// Pieces shared by the client's conversation, message and attachment operations.

#include "messaging/api/Utils/Logger.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace KorvelMessaging {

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
