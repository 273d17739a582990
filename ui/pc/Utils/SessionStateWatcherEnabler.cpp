/*
 * Reduces two facts, sub-session started and session reconnecting, to the single result of
 * isSessionEnabled(). Each callback changes its own half and passes the other back unchanged to
 * update(), which compares the result before and after.
 */
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"

namespace Utils {
namespace {

constexpr int kStartedState = Ulm::Sessions::SubSession::Connected;

} // namespace

SessionStateWatcherEnabler::SessionStateWatcherEnabler(const Ulm::Sessions::SessionManagerBase* session, int type,
                                                       QObject* parent)
    : QObject(parent), m_Type(type)
{
    auto* manager = const_cast<Ulm::Sessions::SessionManagerBase*>(session);
    if (!manager) {
        Ulm::nullReceiver("(session)");
        // m_Started is still false here, so a watcher without a session stays disabled.
        return;
    }
    ULM_CONNECT(manager, &Ulm::Sessions::SessionManagerBase::subSessionStateChanged, this,
                &SessionStateWatcherEnabler::cbSubSessionStateChanged);
    ULM_CONNECT(manager, &Ulm::Sessions::SessionManagerBase::sessionReconnectionChanged, this,
                &SessionStateWatcherEnabler::cbReconnectionStateChanged);

    // Only an enabled direct sub-session of a SipSession watcher is asked for its state. The
    // others count as started until their first state change arrives.
    bool started = true;
    const Ulm::Sessions::SubSession* direct = manager->directSubSession();
    if (type == SipSession && direct && direct->isEnabled())
        started = direct->getState() == kStartedState;
    // m_Reconnecting is still true from its initialiser, so this call can't enable anything yet.
    // The next one brings in the network: started with network available gives off, then on.
    update(started, m_Reconnecting);
    update(m_Started, !manager->networkAvailable());
}

void SessionStateWatcherEnabler::connect(AggregationEnabler* enabler)
{
    if (!enabler)
        return;
    // sessionEnabled reports changes only, so the present state has to be handed over first.
    enabler->setEnabledBySender(isSessionEnabled(), this);
    ULM_CONNECT(this, &SessionStateWatcherEnabler::sessionEnabled, enabler, &AggregationEnabler::setEnabled);
}

bool SessionStateWatcherEnabler::follows(int subSessionType) const
{
    switch (m_Type) {
    case SipSession: return subSessionType == Ulm::Sessions::SubSession::Sip;
    case XmppSession: return subSessionType == Ulm::Sessions::SubSession::Xmpp;
    case NetworkSession: return subSessionType == Ulm::Sessions::SubSession::Web;
    case ConferoSession: return subSessionType == Ulm::Sessions::SubSession::Confero;
    }
    return false;
}

void SessionStateWatcherEnabler::cbSubSessionStateChanged(Ulm::Sessions::SessionManagerBase*,
                                                         const Ulm::Sessions::SubSession* subSession,
                                                         Ulm::Sessions::SubSession::State state)
{
    // State changes of sub-sessions that this watcher doesn't follow must not touch m_Started.
    if (!subSession || !follows(subSession->type()))
        return;
    // Any state other than kStartedState counts as not started.
    update(state == kStartedState, m_Reconnecting);
}

void SessionStateWatcherEnabler::cbReconnectionStateChanged(Ulm::Sessions::SessionManagerBase*, bool reconnecting)
{
    update(m_Started, reconnecting);
}

void SessionStateWatcherEnabler::update(bool started, bool reconnecting)
{
    // Taken before the members change. Starting while still reconnecting goes from false to false
    // and emits nothing.
    const bool before = isSessionEnabled();
    m_Started = started;
    m_Reconnecting = reconnecting;
    const bool after = isSessionEnabled();
    if (after != before)
        emit sessionEnabled(after);
}

// ---- Settings rows

void SessionStateWatcherEnabler::connect(Settings::SettingsItem* item)
{
    if (!item)
        return;
    ULM_CONNECT(this, &SessionStateWatcherEnabler::sessionEnabled, item, &Settings::SettingsItem::setEnabled);
}

} // namespace Utils
