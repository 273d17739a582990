/*
 * Holds the state an advanced presence dialog works on and turns the dialog's answers into one
 * publication on the own contact's presence data. openAdvancedPresence stores the state and then
 * asks for the dialog; publishAdvancedPresence later joins that stored state with the values
 * passed in. The presence data is held weakly, so it may go away first, and then nothing is
 * published. The two text methods only map state numbers to translated names.
 */
#include "ui/pc/Utils/PresenceHelper.h"

#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Presence/PresenceState.h"
#include "ui/pc/Utils/Checks.h"

#include <QMenu>

namespace Utils {

PresenceHelper::PresenceHelper(Ulm::Presence::PresenceData* ownPresence, QObject* parent)
    : QObject(parent)
    , m_OwnPresence(ownPresence)
{
    if (ownPresence)
        ULM_CONNECT(ownPresence, &Ulm::Presence::PresenceData::transferNumberChanged, this,
                    &PresenceHelper::ownPresenceTransferNumberChanged);
}

PresenceHelper::~PresenceHelper()
{
    // The menu is made without a parent, so it is deleted here. If something else deleted it
    // before, the QPointer is null and the delete does nothing.
    delete m_AvailabilityMenu.data();
}

QMenu* PresenceHelper::availabilityMenu()
{
    // The QPointer turns null when the menu is deleted elsewhere, so the next call makes a new
    // one.
    if (!m_AvailabilityMenu)
        m_AvailabilityMenu = new QMenu(tr("Availability"));
    return m_AvailabilityMenu.data();
}

void PresenceHelper::setAdvancedPresenceState(int state)
{
    // Setting the same state again emits nothing, which also keeps a two-way property binding from
    // looping.
    if (state == m_AdvancedPresenceState)
        return;
    m_AdvancedPresenceState = state;
    emit advancedPresenceStateChanged();
}

void PresenceHelper::openAdvancedPresence(int state)
{
    // The state has to be stored before the signal, since a dialog opened by it reads
    // advancedPresenceState.
    setAdvancedPresenceState(state);
    emit openAdvancedPresenceDialog();
}

QString PresenceHelper::customStateToText(int state) const
{
    using P = Ulm::Presence::PresenceData;
    switch (state) {
    case P::Unavailable: return tr("Unavailable");
    case P::OutOfOffice: return tr("Out of Office");
    case P::Vacation: return tr("Vacation");
    case P::BusinessTrip: return tr("Business Trip");
    case P::GoneForDay: return tr("Gone for the Day");
    case P::Training: return tr("Training");
    case P::Lunch: return tr("Lunch");
    case P::Meeting: return tr("Meeting");
    case P::TemporarilyOut: return tr("Temporarily Out");
    default: return QString();
    }
}

QString PresenceHelper::availabilityText(QObject* presence) const
{
    // A null pointer or an object of another class fails the cast and gives an empty text.
    auto* data = qobject_cast<Ulm::Presence::PresenceData*>(presence);
    if (!data)
        return QString();
    using S = Ulm::Presence::PresenceState;
    switch (data->state()) {
    case S::Available: return tr("Available");
    case S::Away: return tr("Away");
    case S::Busy: return tr("Busy");
    case S::DoNotDisturb: return tr("Do Not Disturb");
    case S::OnThePhone: return tr("On the Phone");
    case S::Offline: return tr("Offline");
    default: return QString();
    }
}

void PresenceHelper::publishAdvancedPresence(QDateTime until, QString transferNumber, bool ringReminder,
                                             bool alertMeFirst, int numberOfRings)
{
    if (!ULM_CHECK(m_OwnPresence))
        return;
    Ulm::Presence::PresenceData::Publication publication;
    // The state is not a parameter: it is the one last stored by setAdvancedPresenceState, 0 if
    // there was none.
    publication.state = m_AdvancedPresenceState;
    publication.until = until;
    publication.transferNumber = transferNumber;
    publication.ringReminder = ringReminder;
    publication.alertMeFirst = alertMeFirst;
    publication.numberOfRings = numberOfRings;
    m_OwnPresence->publishAdvancedPresence(publication);
}

} // namespace Utils
