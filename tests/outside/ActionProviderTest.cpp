// The stand-in core's actions for a source: each action's state follows the contact behind the
// source, and the registered enablers decide whether new communications may start.
#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contact.h"

#include <gtest/gtest.h>

namespace {

using Ulm::Actions::Action;

TEST(ActionProvider, AContactsActionsFollowItsState)
{
    Ulm::Actions::Provider provider;
    provider.setAcceptedActions({Action::SetAsFavorite, Action::RemoveFromFavorites, Action::Subscribe,
                                 Action::Unsubscribe, Action::AddToContacts, Action::DeleteContact, Action::Email,
                                 Action::EndAllCalls, Action::JoinRoom},
                                false);
    Ulm::Contacts::Contact stored(QStringLiteral("7"));
    stored.setDisplayName(QStringLiteral("Ann"));
    stored.setChatAddress(QStringLiteral("sip:ann@x"));
    Ulm::Contacts::Contact stranger(QStringLiteral("-1"));
    stranger.setTemporary(true);
    const auto enabled = [&](Action::Id id) { return provider.getActionById(id)->isEnabled(); };
    struct Case {
        const char* what;
        std::function<void()> state;
        Ulm::Actions::Source* source;
        QList<Action::Id> on;
    };
    const Case cases[] = {
        {"stored", [] {}, &stored, {Action::SetAsFavorite, Action::Subscribe, Action::DeleteContact}},
        {"favourite and subscribed",
         [&] {
             stored.setFavourite(true);
             stored.setSubscribed(true);
         },
         &stored, {Action::RemoveFromFavorites, Action::Unsubscribe, Action::DeleteContact}},
        {"with an e-mail address", [&] { stored.setCardField("email", QStringLiteral("ann@x")); }, &stored,
         {Action::RemoveFromFavorites, Action::Unsubscribe, Action::DeleteContact, Action::Email}},
        {"temporary", [] {}, &stranger, {Action::AddToContacts}},
    };
    for (const Case& c : cases) {
        c.state();
        provider.setActionSource(c.source);
        for (Action::Id id : provider.acceptedActions())
            EXPECT_EQ(enabled(id), c.on.contains(id)) << c.what << " " << Action::enumToString(id).toStdString();
    }
}

// A communication may start only while every registered enabler allows one; the core switches on
// again only what it switched off, and a state the test set stays.
TEST(ActionProvider, NewCommunicationsFollowTheEnablers)
{
    Ulm::Actions::Provider provider;
    provider.setAcceptedActions({Action::AudioCall, Action::Chat}, false);
    Ulm::Contacts::Contact ann(QStringLiteral("7"));
    provider.setActionSource(&ann);
    Ulm::Actions::CommsSessionWatcherEnabler limit;
    provider.registerActionEnabler(&limit);
    Action* call = provider.getActionById(Action::AudioCall);
    EXPECT_TRUE(call->isEnabled());
    limit.setEnabled(false);
    EXPECT_FALSE(provider.getActionById(Action::AudioCall)->isEnabled());
    limit.setEnabled(true);
    EXPECT_TRUE(provider.getActionById(Action::AudioCall)->isEnabled());
    // Switched off by someone else: the core leaves it off.
    Action* chat = provider.getActionById(Action::Chat);
    chat->setEnabled(false);
    EXPECT_FALSE(provider.getActionById(Action::Chat)->isEnabled());
    provider.addAction(Action::AudioCall, false);
    EXPECT_FALSE(provider.getActionById(Action::AudioCall)->isEnabled());
}

} // namespace
