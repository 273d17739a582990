#pragma once

namespace Ulm {
namespace Utils {
class StringProvider;
}

namespace Models {

// The core's participant list of a communication session; here only its text provider.
class CommsSessionParticipants {
public:
    static void setStringProvider(Utils::StringProvider* provider);
    static Utils::StringProvider* stringProvider();
};

} // namespace Models
} // namespace Ulm
