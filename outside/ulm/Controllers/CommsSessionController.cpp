#include "outside/ulm/Controllers/CommsSessionController.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Simulator.h"

namespace Ulm {
namespace Controllers {
namespace {

int& answerOverride()
{
    static int value = -1;
    return value;
}

} // namespace

bool CommsSessionController::handleTelAndCalltoUrl(const QString& url)
{
    m_Calls << QStringLiteral("url ") + url;
    qCInfo(appUi).noquote() << QStringLiteral("core: handleTelAndCalltoUrl [") + url + QLatin1Char(']');
    return answerOverride() >= 0 ? answerOverride() == 1 : Simulator::scenario().callUrlAnswer;
}

void CommsSessionController::setTelAndCalltoAnswer(bool answer)
{
    answerOverride() = answer ? 1 : 0;
}

} // namespace Controllers
} // namespace Ulm
