#include "outside/ulm/NetworkProxy/ProxyInitializer.h"

#include <QTimer>

namespace Ulm {
namespace NetworkProxy {

ProxyInitializer::ProxyInitializer(QObject* parent)
    : QObject(parent)
{
    QTimer::singleShot(0, this, &ProxyInitializer::finish);
}

void ProxyInitializer::finish()
{
    if (m_Finished)
        return;
    m_Finished = true;
    emit finished();
}

} // namespace NetworkProxy
} // namespace Ulm
