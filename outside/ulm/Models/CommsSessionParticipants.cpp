#include "outside/ulm/Models/CommsSessionParticipants.h"

namespace Ulm {
namespace Models {
namespace {
Utils::StringProvider* g_Provider = nullptr;
}

void CommsSessionParticipants::setStringProvider(Utils::StringProvider* provider)
{
    g_Provider = provider;
}

Utils::StringProvider* CommsSessionParticipants::stringProvider()
{
    return g_Provider;
}

} // namespace Models
} // namespace Ulm
