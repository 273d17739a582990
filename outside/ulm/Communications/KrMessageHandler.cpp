#include "outside/ulm/Communications/KrMessageHandler.h"

#include "outside/ulm/Utils/PhoneNumberParser.h"

namespace Ulm {
namespace Communications {

QString KrMessageHandler::getConversationId(const QString& number) const
{
    return QStringLiteral("conv:") + Utils::PhoneNumberParser::normalizePhoneNumber(number);
}

} // namespace Communications
} // namespace Ulm
