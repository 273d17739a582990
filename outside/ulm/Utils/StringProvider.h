#pragma once

#include <QString>

namespace Ulm {
namespace Utils {

// Texts the core asks of the program (the program translates them).
class StringProvider {
public:
    virtual ~StringProvider() = default;
    // The text for a participant without a name; empty when emptyWanted is set.
    virtual QString unknownText(bool emptyWanted) const = 0;
};

} // namespace Utils
} // namespace Ulm
