#pragma once

#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"

#include <QList>
#include <QObject>

namespace Ulm {
namespace MediaEngine {
class CallBasePtr;
class CallControllerBase;
} // namespace MediaEngine
} // namespace Ulm

namespace Utils {

class MenuActionStore;

// The four menu-bar entries of a ringing call (accept through the server interface, answer with
// audio, answer with video, decline): shown and enabled exactly as they fit the one ringing call,
// each wired to the call's operation. With no ringing call, or more than one, all four are hidden
// and disabled. The handler only votes on the entries and wires their triggers.
class IncomingCallHandler : public QObject {
    Q_OBJECT
public:
    IncomingCallHandler(const MenuActionStore& store, const MenuBarLayout& layout,
                        const Ulm::MediaEngine::CallControllerBase* callController, QObject* parent);

private slots:
    void onIncomingCall(Ulm::MediaEngine::CallBasePtr* call);
    void onCallStateChanged(Ulm::MediaEngine::CallBasePtr* call);
    void onCallDestroyed(QObject* call);
    void onVideoDeviceAvailabilityChanged(bool available);

private:
    void connectCall(const Ulm::MediaEngine::CallBasePtr* call) const;
    void disconnectCall(const Ulm::MediaEngine::CallBasePtr* call) const;
    void processCalls() const;

    const MenuActionStore& m_Store;
    MenuBarLayout m_Layout;
    // The ringing calls in arrival order (the core's; not owned).
    QList<Ulm::MediaEngine::CallBasePtr*> m_Calls;
    bool m_VideoAvailable = false;
};

} // namespace Utils
