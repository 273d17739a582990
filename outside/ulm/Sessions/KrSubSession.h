#pragma once

#include "outside/ulm/Sessions/SubSession.h"

#include <QPointer>

namespace Ulm {
namespace Communications {
class KrMessageHandler;
class KrVvmHandler;
} // namespace Communications
namespace Sessions {

// The carrier's messaging connection: a sub-session with the message handler and the visual
// voicemail handler that run over it (either may be missing).
class KrSubSession : public SubSession {
    Q_OBJECT
public:
    explicit KrSubSession(Type type = SelfContained, QObject* parent = nullptr) : SubSession(type, parent) {}

    Communications::KrMessageHandler* messageHandler() const { return m_MessageHandler.data(); }
    Communications::KrVvmHandler* vvmHandler() const { return m_VvmHandler.data(); }
    // Control surface.
    void setMessageHandler(Communications::KrMessageHandler* handler) { m_MessageHandler = handler; }
    void setVvmHandler(Communications::KrVvmHandler* handler) { m_VvmHandler = handler; }

private:
    QPointer<Communications::KrMessageHandler> m_MessageHandler;
    QPointer<Communications::KrVvmHandler> m_VvmHandler;
};

} // namespace Sessions
} // namespace Ulm
