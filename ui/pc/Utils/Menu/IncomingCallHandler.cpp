/*
 * Keeps a list of the calls that are ringing and turns it into votes on a menu's answer and
 * decline entries. A call enters through the controller's signal, or from the calls already there
 * at construction, and leaves when its state moves on or its object dies. While listed, it is
 * wired to the entries. Each change of the list or of video availability ends in processCalls,
 * which works the votes out afresh from the list, so the list has to be up to date before that
 * call.
 */
#include "ui/pc/Utils/Menu/IncomingCallHandler.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/CallBasePtr.h"
#include "outside/ulm/MediaEngine/CallControllerBase.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"

namespace Utils {

namespace {

// Call kinds answered through the server interface, and the states in which calls ring.
constexpr int kServerCallKind1 = 2;
constexpr int kServerCallKind2 = 5;
// Which ringing value applies depends on the kind: a call of kind 2 or 5 rings in state 0, one of
// another kind in state 12.
constexpr int kServerCallRinging = 0;
constexpr int kCallRinging = 12;

bool isServerCall(const Ulm::MediaEngine::CallBasePtr* call)
{
    const int kind = call->getCallKind();
    return kind == kServerCallKind1 || kind == kServerCallKind2;
}

} // namespace

IncomingCallHandler::IncomingCallHandler(const MenuActionStore& store, const MenuBarLayout& layout,
                                         const Ulm::MediaEngine::CallControllerBase* callController, QObject* parent)
    : QObject(parent)
    , m_Store(store)
    , m_Layout(layout)
{
    if (callController) {
        ULM_CONNECT(callController, &Ulm::MediaEngine::CallControllerBase::incomingCall, this,
                    &IncomingCallHandler::onIncomingCall);
        // Calls that arrived before this handler existed send it no signal, so they take the same
        // way as new ones; those not ringing are turned away there.
        const QList<Ulm::MediaEngine::CallBasePtr*> calls = callController->getCalls();
        for (Ulm::MediaEngine::CallBasePtr* call : calls)
            onIncomingCall(call);
        // Without a video handler m_VideoAvailable stays false, so answering with video is not
        // offered even for a call that has video.
        if (Ulm::MediaEngine::IMediaHandlerVideo* videoHandler = callController->GetMediaHandlerVideo()) {
            m_VideoAvailable = videoHandler->isVideoDeviceAvailable();
            ULM_CONNECT(videoHandler, &Ulm::MediaEngine::IMediaHandlerVideo::videoDeviceAvailabilityChanged, this,
                        &IncomingCallHandler::onVideoDeviceAvailabilityChanged);
        }
    }
    // Also when a call was taken: the video handler may have changed what the entries show.
    processCalls();
}

void IncomingCallHandler::onIncomingCall(Ulm::MediaEngine::CallBasePtr* call)
{
    TESSEL_ASSERT_RETURN(call);
    const int ringingState = isServerCall(call) ? kServerCallRinging : kCallRinging;
    if (call->getCallState() != ringingState)
        return;
    // A call listed twice would be wired twice, and one trigger would then reach it twice.
    TESSEL_ASSERT_RETURN(!m_Calls.contains(call));
    connectCall(call);
    m_Calls.append(call);
    processCalls();
}

void IncomingCallHandler::onCallStateChanged(Ulm::MediaEngine::CallBasePtr* call)
{
    if (!call || call->getCallState() == kCallRinging)
        return;
    // Unwired before it leaves the list: a connection left behind would still act on this call
    // when the entries next serve another one.
    disconnectCall(call);
    ULM_CHECK(m_Calls.removeAll(call) == 1);
    processCalls();
}

// Nothing is disconnected here, since Qt drops the connections of a destroyed object itself.
void IncomingCallHandler::onCallDestroyed(QObject* call)
{
    // The object is no call any more by now: compared by address only, never cast down.
    int removed = 0;
    // Runs backwards, so a removal does not shift the rows still to be looked at.
    for (int i = m_Calls.size() - 1; i >= 0; --i) {
        if (static_cast<QObject*>(m_Calls.at(i)) == call) {
            m_Calls.removeAt(i);
            ++removed;
        }
    }
    Ulm::checkFailed(removed > 0, "m_Calls.removeAll(static_cast<Ulm::MediaEngine::CallBasePtr*>(call)) > 0");
    processCalls();
}

void IncomingCallHandler::onVideoDeviceAvailabilityChanged(bool available)
{
    m_VideoAvailable = available;
    processCalls();
}

void IncomingCallHandler::connectCall(const Ulm::MediaEngine::CallBasePtr* call) const
{
    using Ulm::MediaEngine::CallBasePtr;
    auto* self = const_cast<IncomingCallHandler*>(this);
    auto* mutableCall = const_cast<CallBasePtr*>(call);
    ULM_CONNECT(call, &Ulm::MediaEngine::CallBasePtr::callStateChanged, self, &IncomingCallHandler::onCallStateChanged);
    ULM_CONNECT(call, &QObject::destroyed, self, &IncomingCallHandler::onCallDestroyed);
    for (const MenuBarLayout::Item& item : m_Layout.getSubItems()) {
        TESSEL_ASSERT_CONTINUE(item.getType() == MenuBar::ItemType::EMenuBarAction);
        Menu::MenuItem* menuItem = m_Store.findMenuItem(item.getId());
        if (!menuItem)
            continue;
        // The trigger's checked argument is not passed on.
        switch (item.getId()) {
        case MenuBar::ActionId::EAcceptIncomingRovaCall:
        case MenuBar::ActionId::EAnswerIncomingCallWithAudio:
            // The call is the receiver, which lets disconnectCall take off one call's wiring and
            // leave that of another ringing call in place.
            ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, mutableCall,
                        &Ulm::MediaEngine::CallBasePtr::acceptAudioOnly);
            break;
        case MenuBar::ActionId::EAnswerIncomingCallWithVideo:
            ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, mutableCall, &Ulm::MediaEngine::CallBasePtr::accept);
            break;
        case MenuBar::ActionId::EDeclineIncomingCall:
            ULM_CONNECT(menuItem, &Menu::MenuItem::triggered, mutableCall, &Ulm::MediaEngine::CallBasePtr::decline);
            break;
        default:
            break;
        }
    }
}

void IncomingCallHandler::disconnectCall(const Ulm::MediaEngine::CallBasePtr* call) const
{
    // disconnect() returns true only if it removed something, so the check also confirms that
    // connectCall ran for this call.
    ULM_CHECK(call->disconnect(this));
    for (const MenuBarLayout::Item& item : m_Layout.getSubItems()) {
        Menu::MenuItem* menuItem = m_Store.findMenuItem(item.getId());
        TESSEL_ASSERT_BREAK(menuItem);
        ULM_CHECK(menuItem->disconnect(call));
    }
}

void IncomingCallHandler::processCalls() const
{
    bool serverCall = false;
    bool localCall = false;
    bool videoCall = false;
    // One call of kind 2 without video, for example, gives serverCall true and the other two
    // false: accept and decline show, both answer entries stay hidden.
    if (m_Calls.size() == 1) {
        const Ulm::MediaEngine::CallBasePtr* call = m_Calls.first();
        serverCall = isServerCall(call);
        localCall = !serverCall;
        // Independent of the kind: a server call with video shows accept and answer-with-video
        // together.
        videoCall = call->hasVideo() && m_VideoAvailable;
    }
    for (const MenuBarLayout::Item& item : m_Layout.getSubItems()) {
        TESSEL_ASSERT_CONTINUE(item.getType() == MenuBar::ItemType::EMenuBarAction);
        bool value = false;
        switch (item.getId()) {
        case MenuBar::ActionId::EAcceptIncomingRovaCall:
            value = serverCall;
            break;
        case MenuBar::ActionId::EAnswerIncomingCallWithAudio:
            value = localCall;
            break;
        case MenuBar::ActionId::EAnswerIncomingCallWithVideo:
            value = videoCall;
            break;
        case MenuBar::ActionId::EDeclineIncomingCall:
            value = serverCall || localCall;
            break;
        default:
            qCCritical(appUi).noquote() << QStringLiteral("invalid type: ") + enumToString(item.getType());
            TESSEL_ASSERT_CONTINUE(false);
        }
        Menu::MenuItem* menuItem = m_Store.findMenuItem(item.getId());
        TESSEL_ASSERT_CONTINUE(menuItem);
        AggregationEnabler* aggregator = menuItem->getAggregator();
        if (!aggregator)
            continue;
        aggregator->setEnabledBySender(value, this);
        aggregator->setVisibleBySender(value, this);
    }
}

} // namespace Utils
