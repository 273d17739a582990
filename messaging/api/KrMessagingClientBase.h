#pragma once

#include "messaging/api/Data/KrAttach.h"
#include "messaging/api/Events/EventSources.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KorvelMessaging {

// Owns the five event sources of a client and delivers every event on a new detached thread, so the
// raising thread never waits for the host. A delivery thread shares ownership of its event source:
// it stays valid even when the client is deleted while the delivery runs; the deletion drops every
// listener first, so a delivery that has not begun calls nobody.
class KrMessagingClientBase {
public:
    KrMessagingClientBase();
    KrMessagingClientBase(const KrMessagingClientBase&) = delete;
    KrMessagingClientBase& operator=(const KrMessagingClientBase&) = delete;
    virtual ~KrMessagingClientBase();

    // Appended to "KrMessagingClient" in the delivery log lines.
    virtual std::string getName() const = 0;

    // The recipients of a message to send, checked: each accepted number once, without country
    // code, in the host's order; one Unknown (0) delivery status per number; and the participants,
    // the own number first.
    struct ValidatedRecipients {
        std::vector<std::string> recipients;
        std::vector<uint32_t> statuses;
        std::vector<std::string> participants;
    };
    using AttachmentDescription = std::map<std::string, std::string>;

    // Accepts numbers of decimal digits only (ten digits, their "+1" and "1" forms, short codes);
    // throws std::invalid_argument naming every rejected recipient.
    ValidatedRecipients validateRecipients(const std::string& ownMdn, const std::vector<std::string>& recipients);
    // One attachment row per description, in order, each for an existing regular file of an accepted
    // type and size; throws std::invalid_argument for the first description refused.
    std::vector<Data::KrAttach> validateAttachment(const std::vector<AttachmentDescription>* attachments);
    // A thumbnail to store for an attachment: a row with only its four thumbnail fields set, for an
    // existing regular file of an accepted thumbnail type and size; throws std::invalid_argument.
    Data::KrAttach validateThumbnail(AttachmentDescription thumbnail);

    void registerProvisioningEvents(Events::IProvisioning* listener);
    void unregisterProvisioningEvents(Events::IProvisioning* listener);
    void registerMessagingConnectionEvents(Events::IMessagingConnection* listener);
    void unregisterMessagingConnectionEvents(Events::IMessagingConnection* listener);
    void registerSendMessageEvents(Events::ISendMessage* listener);
    void unregisterSendMessageEvents(Events::ISendMessage* listener);
    void registerMessageManagementEvents(Events::IMessageManagement* listener);
    void unregisterMessageManagementEvents(Events::IMessageManagement* listener);
    void registerEndpointEvents(Events::IEndpoint* listener);
    void unregisterEndpointEvents(Events::IEndpoint* listener);

    void fireProvisioningEvent(const Events::ProvisioningEventArgs& args);
    void fireMessagingConnectionEvent(const Events::MessagingConnectionEventArgs& args);
    void fireSendMessageEvent(const Events::SendMessageEventArgs& args);
    void fireMessageManagementMessageEvent(const Events::MessageManagementMessageEventArgs& args);
    void fireMessageManagementConversationEvent(const Events::MessageManagementConversationEventArgs& args);
    void fireMessageManagementAttachmentEvent(const Events::MessageManagementAttachmentEventArgs& args);
    void fireEndpointEvent(const Events::EndpointEventArgs& args);

protected:
    void onProvisioningEvent(Events::ProvisioningEventArgs args);
    void onMessagingConnectionEvent(Events::MessagingConnectionEventArgs args);
    void onSendMessageEvent(Events::SendMessageEventArgs args);
    void onMessageManagementMessageEvent(Events::MessageManagementMessageEventArgs args);
    void onMessageManagementConversationEvent(Events::MessageManagementConversationEventArgs args);
    void onMessageManagementAttachmentEvent(Events::MessageManagementAttachmentEventArgs args);
    void onEndpointEvent(Events::EndpointEventArgs args);

private:
    // The registered listener of one kind (at most one): the only gate of delivery.
    template <class Source, class Listener>
    struct Slot {
        std::shared_ptr<Source> source;
        std::atomic<Listener*> listener{nullptr};
    };

    template <class Source, class Listener>
    void registerListener(Slot<Source, Listener>& slot, Listener* listener);
    template <class Source, class Listener>
    void unregisterListener(Slot<Source, Listener>& slot, Listener* listener);
    template <class Source, class Listener, class Args, class Notify>
    void launch(const char* operation, Slot<Source, Listener>& slot, Args args, Notify notify);

    std::mutex registrationMutex;
    Slot<Events::ProvisioningEvent, Events::IProvisioning> provisioning;
    Slot<Events::MessagingConnectionEvent, Events::IMessagingConnection> messagingConnection;
    Slot<Events::SendMessageEvent, Events::ISendMessage> sendMessage;
    Slot<Events::MessageManagementEvent, Events::IMessageManagement> messageManagement;
    Slot<Events::EndpointEvent, Events::IEndpoint> endpoint;
};

} // namespace KorvelMessaging
