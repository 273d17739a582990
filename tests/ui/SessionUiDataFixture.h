/*
 * Builds the objects a session's window data depends on, in dependency order, and tears them down
 * in reverse. The constructor points the user settings at a file in a temporary folder, then makes
 * the factory and the contact. Each call of make() replaces the previous session and its data, so
 * one pair exists at a time, and storedUserSetting() reads the settings file back by key.
 */
#pragma once

// A signed-in session with its window manager, provider factory and one contact ("Ann Lee",
// ann@example.com), on which a test makes one session and its window data.
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "tests/support/TempDir.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"

#include <QDir>
#include <QSettings>

#include <memory>

namespace UiTest {

struct SessionUiDataFixture {
    explicit SessionUiDataFixture(const char* folder = "tessel-uidata")
        : dir(folder)
        , session(new Ulm::Sessions::SessionManagerBase(nullptr))
        , windows(new Utils::CommunicationsWindowManager(session.get()))
    {
        userIni = QDir(QString::fromStdString(dir.str())).filePath("user_setting.ini");
        session->getUserLocalDataDb()->setFile(userIni);
        factory.reset(new Providers::Factory(session.get(), session->contactsManager(), windows.get(),
                                             session->ftController()));
        contact = session->contactsManager()->putContact("ann", "Ann Lee", "ann@example.com");
    }
    ~SessionUiDataFixture()
    {
        // The data holds a raw pointer to the core session and was built on the factory, so it
        // goes before both.
        uiData.reset();
        delete core;
        factory.reset();
        windows.reset();
    }
    // A session with Ann in the given state, its call and chat objects (taken over), and its data.
    Utils::CommunicationSessionUiData& make(uint state = Ulm::Controllers::CommunicationSession::Call,
                                            Ulm::MediaEngine::Call* call = nullptr,
                                            Ulm::Controllers::ChatInterface* chat = nullptr)
    {
        // References returned by an earlier call dangle from here on.
        uiData.reset();
        delete core;
        core = new Ulm::Controllers::CommunicationSession(contact);
        // State, call and chat are set before the data is built, so its constructor already finds
        // them in place.
        core->setInitialState(state);
        core->setCallObject(call);
        core->setChatObject(chat);
        uiData.reset(new Utils::CommunicationSessionUiData(core, factory.get(), session.get(), nullptr));
        return *uiData;
    }
    QVariant storedUserSetting(int key) const
    {
        QSettings ini(userIni, QSettings::IniFormat);
        // Key 7 reads "UserKey/7", entry 7 of the UserKey section; an absent entry gives an
        // invalid QVariant.
        return ini.value(QStringLiteral("UserKey/%1").arg(key));
    }

    // Declared first, so destroyed last, after the session whose settings file lies in it.
    TestSupport::TempDir dir;
    QString userIni;
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    Ulm::Contacts::ContactPtr contact;
    // Owned here despite the raw pointer: make() and the destructor delete it, so a test must not.
    Ulm::Controllers::CommunicationSession* core = nullptr;
    std::unique_ptr<Utils::CommunicationSessionUiData> uiData;
};

} // namespace UiTest
