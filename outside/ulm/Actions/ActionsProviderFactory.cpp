/*
 * Builds action providers bound to one session and turns their triggered actions into session
 * work. Each new provider gets a configuration, the session and the withheld ids, and then, if
 * there is a session, a handler on actionStarted, which Provider::recordTrigger emits. The handler
 * takes group chats and Start Sharing out first and returns; other actions go out as the session's
 * communicationStarted signal.
 */
#include "outside/ulm/Actions/ActionsProviderFactory.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"

#include <QPointer>

namespace Ulm {
namespace Actions {

namespace {

// A contact of the session by its number id, stored or temporary.
Contacts::ContactPtr contactOfIntId(Sessions::SessionManagerBase& session, int id)
{
    // The local shared pointer keeps the store alive during the lookup. Without a store the result
    // is a null contact, which the group chat loop skips.
    const QSharedPointer<Contacts::Contacts> store = session.contactsManager();
    if (!store)
        return {};
    return store->getKnownContact(id);
}

} // namespace

// The enablers and the watcher are children of the factory and are deleted with it, so the
// pointers its getters hand out last no longer than the factory.
ActionsProviderFactory::ActionsProviderFactory(Sessions::SessionManagerBase* session, QObject* parent)
    : QObject(parent)
    , m_Session(session)
    , m_CallServicesEnabler(new CallServicesEnabler(this))
    , m_DefaultEmailAppEnabler(new DefaultEmailAppEnabler(this))
    , m_DeviceWatcher(new DeviceWatcher(this))
    , m_CommsSessionWatcherEnabler(new CommsSessionWatcherEnabler(this))
{
}

namespace {

// The communication an action is for: the source itself, or the one communication of a selection.
Controllers::CommunicationSession* sessionOf(Source* source)
{
    if (auto* shared = dynamic_cast<Controllers::CommunicationSession*>(source))
        return shared;
    // A selection of two communications gives null, as does a single member that is no
    // communication.
    if (auto* composite = dynamic_cast<SourceComposite*>(source); composite && composite->getSources().size() == 1)
        return dynamic_cast<Controllers::CommunicationSession*>(composite->getSources().first());
    return nullptr;
}

} // namespace

// The unnamed flag has no effect here.
Provider* ActionsProviderFactory::createActionsProvider(QObject* parent, bool, Configuration::Config* config) const
{
    auto* provider = new Provider(parent);
    // Without a configuration of its own a provider reads the session's.
    provider->setConfig(config ? config : (m_Session ? m_Session->config() : nullptr));
    provider->setSession(m_Session);
    for (Action::Id id : m_Withheld)
        provider->withholdAction(id);
    if (m_Session) {
        // The handler lives as long as the provider, which may outlast the session, so it holds a
        // guarded pointer and checks it on each call.
        QPointer<Sessions::SessionManagerBase> session = m_Session;
        // With the provider as context object the connection ends when it is destroyed, which
        // keeps the captured raw pointer valid.
        QObject::connect(provider, &Provider::actionStarted, provider,
                         [session, provider](const ActionData& data, const QString& number) {
                             if (!session)
                                 return;
                             // A group chat names its people by contact and number kind.
                             if (data.getId() == Action::Chat && !data.getGroupChatInfo().isEmpty()) {
                                 QStringList numbers;
                                 for (const GroupChatEntry& entry : data.getGroupChatInfo())
                                     if (const Contacts::ContactPtr contact = contactOfIntId(*session, entry.contactId))
                                         numbers << contact->getPropertyText(entry.contactPropertyType,
                                                                             entry.contactPropertyTypeIndex);
                                 // An empty QString equals a null one, so this drops every contact
                                 // that has no text for the chosen number kind and index.
                                 numbers.removeAll(QString());
                                 Sessions::SessionScript::startGroupChat(session, numbers);
                                 return;
                             }
                             // Start Sharing shares the desktop in the communication it is for;
                             // a second share at once is asked of the user first.
                             if (data.getId() == Action::StartSharing) {
                                 auto* shared = sessionOf(provider->getActionSource());
                                 Action* action = provider->getActionById(Action::StartSharing);
                                 // With A sharing and Start Sharing chosen for B, state 0 leads to
                                 // the question and no share starts. Data arriving with state 1
                                 // skips this branch and reaches startShare. A non-null shared
                                 // also means the source dereferenced below is not null.
                                 if (shared && action && data.getConfirmState() == 0
                                     && Sessions::SessionScript::anyShare(session) && !shared->isSharing()) {
                                     ActionData asked(data);
                                     asked.setConfirmState(1);
                                     provider->userConfirms(*action, asked, *provider->getActionSource());
                                     return;
                                 }
                                 // Here shared is null when the source is not exactly one
                                 // communication.
                                 Sessions::SessionScript::startShare(session, shared);
                                 return;
                             }
                             emit session->communicationStarted(data.getId(), number, data.getChatType(),
                                                                data.getMessage());
                             // A history entry's panel action opens the entry's panel session.
                             if (auto* entry = dynamic_cast<Models::TimelineEntry*>(provider->getActionSource()))
                                 Sessions::SessionScript::showEntryPanel(session, entry, data.getId());
                         });
    }
    return provider;
}

} // namespace Actions
} // namespace Ulm
