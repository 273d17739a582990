#pragma once

// A signed-in user's session manager with its window manager, provider factory, notification
// manager and the call and chat helpers, on which a test makes sessions (each with a stranger of
// the given name as its contact) and their window data.
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/AudioPlayer.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/support/TempDir.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/Utils/WindowManagerCallHelper.h"
#include "ui/pc/Utils/WindowManagerChatHelper.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

#include <QDir>

#include <memory>
#include <vector>

namespace UiTest {

struct SessionToasts {
    using Session = Ulm::Controllers::CommunicationSession;
    using CommunicationSessionUiData = Utils::CommunicationSessionUiData;

    explicit SessionToasts(const char* folder = "tessel-toasts")
        : dir(folder)
        , session(new Ulm::Sessions::SessionManagerBase(nullptr))
        , windows(new Utils::CommunicationsWindowManager(session.get()))
    {
        session->getUserLocalDataDb()->setFile(QDir(QString::fromStdString(dir.str())).filePath("user.ini"));
        factory.reset(new Providers::Factory(session.get(), session->contactsManager(), windows.get(),
                                             session->ftController()));
        notifications.m_ProviderFactory = factory.get();
        callHelper.Initialize(session.get(), factory.get(), windows.get(), &notifications);
        chatHelper.setup(session->contactsManager(), session.get(), factory.get());
    }
    ~SessionToasts()
    {
        notifications.removeNotifications();
        uiData.clear();
        cores.clear();
        factory.reset();
        windows.reset();
    }
    // A session with a stranger (not in the contact list) as its contact.
    CommunicationSessionUiData* make(uint state, Ulm::MediaEngine::Call* call = nullptr,
                                     Ulm::Controllers::ChatInterface* chat = nullptr, const QString& name = "Ann")
    {
        Ulm::Contacts::ContactPtr contact =
            session->contactsManager()->putContact(name.toLower(), name, name.toLower() + "@example.com");
        contact->setTemporary(true);
        auto* core = new Session(contact);
        core->setInitialState(state);
        core->setCallObject(call);
        core->setChatObject(chat);
        cores.emplace_back(core);
        uiData.emplace_back(new CommunicationSessionUiData(core, factory.get(), session.get(), nullptr));
        return uiData.back().get();
    }
    static Ulm::MediaEngine::Call* incoming(int id, const QString& display = "Ann", const QString& user = "ann")
    {
        auto* call = new Ulm::MediaEngine::Call(id);
        call->setIncoming(true);
        call->setAlerting(true);
        call->setRemoteParty(display, user);
        call->setIdentityUris({QStringLiteral("sip:") + user + "@example.com"});
        return call;
    }
    bool ringing() const { return callHelper.incomingSound()->isPlaying(); }
    // How often the player's sound started on the audio engine's (simulated) output.
    static int starts(const Utils::Sounds::TemporaryFilePlayer* player)
    {
        return player && player->audioPlayer() ? player->audioPlayer()->startCount() : 0;
    }
    // A toast of the type for a new session with a contact of that name.
    QML::CommunicationNotification* toast(QML::CommunicationNotification::NotificationType type, const QString& name)
    {
        const uint state = type == QML::CommunicationNotification::CallNotification ? Session::Call : Session::Chat;
        return notifications.showNotification(make(state, nullptr, nullptr, name), type);
    }

    TestSupport::TempDir dir;
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    NotificationManager notifications;
    Utils::WindowManagerCallHelper callHelper;
    Utils::WindowManagerChatHelper chatHelper{&notifications};
    std::vector<std::unique_ptr<Session>> cores;
    // Declared after the sessions so that the UI data goes first.
    struct Holder : std::vector<std::unique_ptr<CommunicationSessionUiData>> {
        ~Holder() { clear(); }
    } uiData;
};

} // namespace UiTest
