#pragma once

#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"

#include <QObject>

namespace Ulm {
namespace Actions {
class Provider;
}
namespace Controllers {
class CommunicationSession;
}
} // namespace Ulm

namespace Utils {

class MenuActionStore;

// Binds the menu bar's core communication entries (chat, audio call, call from another device,
// video call) to the session's core actions: their texts follow the session, their triggers reach
// the actions (queued, after the menu has closed) and the actions decide whether they are enabled.
class CommsActionsHandler : public QObject {
    Q_OBJECT
public:
    CommsActionsHandler(const MenuActionStore& store, const MenuBarLayout& layout,
                        const Ulm::Controllers::CommunicationSession* session,
                        const Ulm::Actions::Provider* provider, QObject* parent);
    ~CommsActionsHandler() override;

public slots:
    void onCheckActions();

private:
    const MenuActionStore* m_Store;
    MenuBarLayout m_Layout;
    const Ulm::Actions::Provider* m_ActionsProvider;
};

} // namespace Utils
