#pragma once

#include "outside/ulm/Actions/Action.h"

#include <QList>
#include <QObject>

namespace Ulm {
namespace Communications {

// Places the calls of links the desktop hands to the core, with the user's default call action.
// The stand-in records the actions it was given.
class ProtocolUriSchemeHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setCallActionType(Actions::Action::Id id) { m_Actions << id; }
    // Every action set, in order (through either entry).
    QList<Actions::Action::Id> actions() const { return m_Actions; }

public slots:
    void onDefaultCallActionChanged(Ulm::Actions::Action::Id id) { m_Actions << id; }

private:
    QList<Actions::Action::Id> m_Actions;
};

} // namespace Communications
} // namespace Ulm
