/*
 * Plays the server's part for a call service in memory. A request drops the done flag at once and
 * leaves its outcome to a zero-delay timer, so callers see the answer on a later turn of the event
 * loop. Requests and server-side controls share the same setters, which stay silent when the value
 * is already there.
 */
#include "outside/ulm/Services/CallSettingsObject.h"

#include <QPointer>
#include <QTimer>

namespace Ulm {
namespace Services {

// m_ServiceType has to be initialised before both codes, because noErrorCode() reads it; the order
// of the members in the class decides this, not the order written here.
CallSettingsObject::CallSettingsObject(int serviceType, QObject* parent)
    : QObject(parent)
    , m_ServiceType(serviceType)
    , m_ErrorCode(noErrorCode())
    , m_FailCode(noErrorCode())
{
}

int CallSettingsObject::noErrorCode() const
{
    return m_ServiceType == HideOwnNumber || m_ServiceType == AutomaticCallback ? 0 : -1;
}

void CallSettingsObject::getError(int& code, QString& text) const
{
    code = m_ErrorCode;
    text = m_ErrorText;
}

void CallSettingsObject::failNextRequests(int code, const QString& text)
{
    m_FailCode = code;
    m_FailText = text;
}

void CallSettingsObject::serverSetsActive(bool active)
{
    if (m_Active == active)
        return;
    m_Active = active;
    emit activeChanged(active);
}

void CallSettingsObject::setDone(bool done)
{
    if (m_Done == done)
        return;
    m_Done = done;
    emit doneChanged(done);
}

void CallSettingsObject::setActive(bool active)
{
    ++m_Requests;
    // A repeated state is skipped only when nothing is pending. With the service off,
    // setActive(true) and then setActive(false) before the answer queue two answers, and the
    // service ends up off.
    if (active == m_Active && m_Done)
        return;
    setDone(false);
    QTimer::singleShot(0, this, [this, active] {
        // The scripted failure is read when the answer runs, not when the request is made, and
        // stays in force until the no-error code replaces it.
        const bool succeeds = m_FailCode == noErrorCode();
        m_ErrorCode = succeeds ? noErrorCode() : m_FailCode;
        m_ErrorText = succeeds ? QString() : m_FailText;
        if (succeeds) {
            serverSetsActive(active);
        } else {
            // The request failed: the state stays, and the switch goes back to it.
            emit activeChanged(m_Active);
        }
        // The error is stored and announced before done, so a listener to doneChanged can already
        // read the final state and error.
        emit errorChanged(m_ErrorCode, 0, m_ErrorText);
        setDone(true);
    });
}

void CallSettingsObject::setRemoteOfficeNumber(const QString& number)
{
    if (m_RemoteOfficeNumber == number)
        return;
    m_RemoteOfficeNumber = number;
    emit remoteOfficeNumberChanged(number);
}

void CallSettingsObject::setForwardToPhoneNumber(const QString& number)
{
    if (m_ForwardToPhoneNumber == number)
        return;
    m_ForwardToPhoneNumber = number;
    emit forwardToPhoneNumberChanged(number);
}

void CallSettingsObject::serverReportsError(int code, const QString& text)
{
    const bool clears = code == noErrorCode();
    m_ErrorCode = clears ? noErrorCode() : code;
    m_ErrorText = clears ? QString() : text;
    emit errorChanged(m_ErrorCode, 0, m_ErrorText);
}

void CallSettingsObject::serverStartsRequest()
{
    setDone(false);
}

void CallSettingsObject::serverAnswers()
{
    setDone(true);
}

void CallSettingsObject::refetch()
{
    ++m_Refetches;
    setDone(false);
    QTimer::singleShot(0, this, [this] { setDone(true); });
}

CallForwardingNoAnswerObject::CallForwardingNoAnswerObject(QObject* parent, int rings, int rangeMin, int rangeMax)
    : CallSettingsObject(ForwardNoAnswer, parent)
    , m_Rings(rings)
    , m_RangeMin(rangeMin)
    , m_RangeMax(rangeMax)
{
}

void CallForwardingNoAnswerObject::setNumberOfRings(int rings)
{
    if (m_Rings == rings)
        return;
    m_Rings = rings;
    emit numberOfRingsChanged(rings);
}

} // namespace Services
} // namespace Ulm
