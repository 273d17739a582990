#pragma once

#include <QString>

namespace Ulm {

// The user part of a chat address: "room42@conference.example.com/desk" gives "room42"; an
// address without an at sign stays as it is (without its resource).
inline QString jidToUser(const QString& jid)
{
    const int slash = jid.indexOf(QLatin1Char('/'));
    const QString bare = slash < 0 ? jid : jid.left(slash);
    const int at = bare.indexOf(QLatin1Char('@'));
    return at < 0 ? bare : bare.left(at);
}

} // namespace Ulm
