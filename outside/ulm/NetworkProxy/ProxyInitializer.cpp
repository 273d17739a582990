#include "outside/ulm/NetworkProxy/ProxyInitializer.h"

#include <QTimer>

namespace Ulm {
namespace NetworkProxy {
namespace {
bool finishesByItself = true;
}

ProxyInitializer::ProxyInitializer(QObject* parent)
    : QObject(parent)
{
    if (finishesByItself)
        QTimer::singleShot(0, this, &ProxyInitializer::finish);
}

void ProxyInitializer::finish()
{
    if (m_Finished)
        return;
    m_Finished = true;
    emit finished();
}

void ProxyInitializer::setFinishesByItself(bool on)
{
    finishesByItself = on;
}

} // namespace NetworkProxy
} // namespace Ulm
