#include "outside/ulm/Communications/LibraryClients.h"

#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"

#include <QFileInfo>
#include <QPointer>

#include <memory>
#include <utility>

namespace Ulm {
namespace Communications {

void LibraryClients::start(Sessions::SessionManagerBase& session, bool demo)
{
    KrMessageHandler* messages = session.krMessageHandler();
    KrVvmHandler* voicemails = session.krVvmHandler(true);
    if (!messages && !voicemails)
        return;
    QString dataFolder = session.getDataPath();
    if (dataFolder.isEmpty())
        dataFolder = Setting::Settings::path(1);
    // What the accounts file names ("Messages and voicemails"), once it is read.
    auto services = std::make_shared<QString>();
    auto storeKeyTold = std::make_shared<bool>(false);
    auto notice = [messages, services, storeKeyTold](const QString& text) {
        qCWarning(appUi).noquote() << "libraries:" << text;
        if (!messages)
            return;
        if (!text.contains(QLatin1String(LibraryModule::StoreKeyRefused))) {
            messages->queueNotice(QStringLiteral("Service unavailable"), text);
            return;
        }
        // Both stores have the one key: a key that opens neither is told once.
        if (std::exchange(*storeKeyTold, true))
            return;
        messages->queueNotice(
            QStringLiteral("Service unavailable"),
            QStringLiteral("%1 unavailable: %2. The stores are left as they are: put the key they were made "
                           "with back as storeKey in %3.")
                .arg(services->isEmpty() ? QStringLiteral("Messages and voicemails") : *services,
                     QLatin1String(LibraryModule::StoreKeyRefused), LibrarySetup::accountsFile()));
    };
    if (messages && voicemails)
        QObject::connect(voicemails, &KrVvmHandler::libraryFailed, messages,
                         [notice](const QString& text) { notice(text); });
    if (messages)
        QObject::connect(messages, &KrMessageHandler::libraryFailed, messages,
                         [notice](const QString& text) { notice(text); });
    if (voicemails) {
        // The server's greeting changes, as the session reports them to the program.
        Sessions::SessionManagerBase* owner = &session;
        auto current = std::make_shared<QPointer<GreetingsData>>();
        QObject::connect(voicemails, &KrVvmHandler::greetingActivated, owner, [owner, current](int type) {
            if (*current)
                (*current)->deleteLater();
            *current = new GreetingsData(type, owner);
            emit owner->activeVoicemailGreetingChanged(*current);
        });
        // A deleted greeting reaches the program through the session's own connection.
    }

    LibrarySetup setup;
    QString error;
    const QString accounts = LibrarySetup::accountsFile();
    if (QFileInfo::exists(accounts)) {
        // The user's own accounts, even when the file is refused: the demo's data is not theirs.
        if (messages)
            messages->setOwnAccounts(true);
        if (voicemails)
            voicemails->setOwnAccounts(true);
        if (!LibrarySetup::readAccounts(accounts, dataFolder, setup, &error)) {
            notice(error);
            return;
        }
        qCInfo(appUi).noquote() << "libraries: accounts of" << accounts;
        *services = setup.messagingEnabled && setup.voicemailEnabled
            ? QStringLiteral("Messages and voicemails")
            : setup.messagingEnabled ? QStringLiteral("Messages") : QStringLiteral("Voicemails");
    } else if (demo) {
        setup = LibrarySetup::demo(dataFolder, &error);
        if (!error.isEmpty())
            notice(QStringLiteral("demo databases: ") + error);
    } else {
        return;
    }
    // A CA file that cannot be read leaves its library trusting no server: said at once, not
    // only as the servers' refusals later.
    QStringList unreadable;
    for (const QString& ca : {setup.voicemailEnabled ? setup.voicemailCaFile : QString(),
                              setup.messagingEnabled ? setup.messagingCaFile : QString()}) {
        const QFileInfo file(ca);
        if (!setup.simulated && !ca.isEmpty() && !unreadable.contains(ca) && (!file.isFile() || !file.isReadable()))
            unreadable << ca;
    }
    for (const QString& ca : unreadable)
        notice(QStringLiteral("The CA file %1 is missing or cannot be read: no server is trusted until it can be "
                              "(caFile in %2)")
                   .arg(ca, accounts));
    // The clients start once the library module has loaded on a thread of its own: the session's
    // windows come meanwhile, and what the clients hold fills in as they start.
    if (messages && setup.messagingEnabled)
        messages->startLibraryWhenLoaded(setup);
    if (voicemails && setup.voicemailEnabled)
        voicemails->startLibraryWhenLoaded(setup);
}

} // namespace Communications
} // namespace Ulm
