#include "outside/ulm/Simulator/SimulatorDemo.h"

#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionModel.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Simulator/DemoData.h"

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QPixmap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>

namespace Ulm {
namespace {

void copyPerson(const Demo::Person& person, Contacts::Contact& contact)
{
    contact.setNames(person.firstName, QString(), person.lastName, person.displayName());
    contact.setAddress(person.address);
    contact.setTypedEntries(person.numbers);
    // The numbers under their property keys too, as the core's contacts carry them: one number
    // as text, several of one kind as a list.
    QMap<int, QStringList> byKind;
    for (const auto& entry : person.numbers)
        byKind[entry.first] << entry.second;
    for (auto it = byKind.cbegin(); it != byKind.cend(); ++it)
        contact.setPropertyValue(it.key(), it.value().size() == 1 ? QVariant(it.value().first()) : QVariant(it.value()));
    // And in the lists the contact card shows: work direct (90) and main (91) numbers, personal
    // direct (93) and mobile (95) numbers, and the work e-mail (96).
    const QList<QPair<int, int>> cardLists = {{Contacts::IContact::WorkPhone, 90}, {Contacts::IContact::Extension, 91},
                                              {Contacts::IContact::HomePhone, 93}, {Contacts::IContact::MobilePhone, 95}};
    for (const auto& list : cardLists)
        if (byKind.contains(list.first))
            contact.setPropertyValue(list.second, byKind.value(list.first));
    if (person.address.contains(QLatin1Char('@')))
        contact.setPropertyValue(96, QStringList{person.address});
    for (int group : person.groups)
        contact.joinGroup(group);
    contact.setFavourite(person.favourite);
    if (!person.source.isEmpty())
        contact.setCardField("contactType", person.source);
    contact.setSubscribed(true);
    if (Presence::PresenceData* presence = contact.getPresence())
        presence->setState(person.presence, person.note);
}

// The program's main window once it is on the screen.
QQuickWindow* shownMainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->inherits("QML::MainWindow") && quick->isVisible() && quick->isExposed())
            return quick;
    }
    return nullptr;
}

// The demo's SIP registration comes up once the program shows its main window, which follows the
// sub-sessions from then on: the carrier's services (call forwarding, ...) can then be used.
void connectSipOnceTheMainWindowShows(Sessions::SessionManagerBase& session)
{
    auto* timer = new QTimer(&session);
    timer->setInterval(100);
    QPointer<Sessions::SessionManagerBase> guarded = &session;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, guarded] {
        if (!guarded || !shownMainWindow())
            return;
        timer->stop();
        timer->deleteLater();
        Sessions::SessionModel* model = guarded->getSessionModel();
        for (int row = 0; model && row < model->rowCount(); ++row) {
            Sessions::SubSession* sub = model->subSessionAt(row);
            if (sub && sub->type() == Sessions::SubSession::Sip) {
                qCInfo(appUi) << "simulator: SIP registered";
                guarded->changeSubSessionState(sub, Sessions::SubSession::Connected);
            }
        }
    });
    timer->start();
}

} // namespace

void SimulatorDemo::fill(Sessions::SessionManagerBase& session)
{
    const Demo::DemoData& data = Demo::DemoData::instance();
    // The demo user has the call settings page with do not disturb and anonymous call rejection.
    session.getConfiguration()->setValue(238, true);
    // Audio calls are provisioned: a connected call can be held and resumed.
    session.getConfiguration()->setValue(125, true);
    // The call-settings menu: Do Not Disturb, forwarding of every call and the two settings
    // shortcuts.
    // The demo carrier's call controls have their own transfer, conference and park buttons (199-201).
    for (int key : {199, 200, 201, 427, 428, 432, 433, 438})
        session.getConfiguration()->setValue(key, true);
    if (Controllers::CallSettingsHandler* callSettings = session.getCallSettingsHandler()) {
        callSettings->addService(Services::CallSettingsObject::DoNotDisturb);
        callSettings->addService(Services::CallSettingsObject::AnonymousCallRejection);
        callSettings->addService(Services::CallSettingsObject::ForwardAlways)
                ->setForwardToPhoneNumber(QStringLiteral("+15550142"));
        callSettings->addService(Services::CallSettingsObject::ForwardBusy);
        callSettings->addService(Services::CallSettingsObject::ForwardNoAnswer);
        // The demo's server applies each forwarding change a moment after it is sent.
        callSettings->answerForwardRequestsAfter(300);
        callSettings->setReady();
    }
    // The demo has no company directory to match new contacts against.
    if (Controllers::Search::SearchController* search = session.searchController())
        search->setContactSyncPossible(false);
    const QSharedPointer<Contacts::Contacts> store = session.contactsManager();
    if (!store)
        return;
    if (Contacts::OwnContact* own = store->getOwnContact())
        copyPerson(data.own, *own);
    // The remembered device signs in as the demo user's number.
    if (Setting::Settings::getLoginUsername().isEmpty() && !data.own.numbers.isEmpty())
        Setting::Settings::setLoginUsername(data.own.numbers.first().second);
    Setting::Settings::setKrwUserInfo(QStringLiteral("firstName"), data.own.firstName);
    Setting::Settings::setKrwUserInfo(QStringLiteral("lastName"), data.own.lastName);
    if (!data.own.company.isEmpty())
        Setting::Settings::setKrwUserCompany(data.own.company);
    // The user's contact list as the last session left it; the demo's at the first start (or after
    // a damaged file).
    const QString dataPath = session.getDataPath();
    const bool kept = store->bindFile(dataPath.isEmpty() ? QString() : dataPath + QStringLiteral("/contacts.json"));
    if (kept) {
        // Presence comes from the network, not from the file.
        for (const Demo::Person& person : data.contacts) {
            const Contacts::ContactPtr contact = store->getContact(person.id);
            if (Presence::PresenceData* presence = contact ? contact->getPresence() : nullptr)
                presence->setState(person.presence, person.note);
        }
    } else {
        for (const Demo::Group& group : data.groups)
            store->putGroup(group.id, group.name);
        QList<QSharedPointer<Contacts::Contact>> contacts;
        for (const Demo::Person& person : data.contacts) {
            auto contact = QSharedPointer<Contacts::Contact>::create(person.id);
            copyPerson(person, *contact);
            contacts << contact;
        }
        store->putContacts(contacts);
    }
    connectSipOnceTheMainWindowShows(session);
    qCInfo(appUi).noquote() << QStringLiteral("simulator: demo data in the session: %1 contacts, %2 groups, %3 calls, "
                                              "%4 chats, %5 voicemails")
                                   .arg(data.contacts.size())
                                   .arg(data.groups.size())
                                   .arg(data.calls.size())
                                   .arg(data.chats.size())
                                   .arg(data.voicemails.size());
}

void SimulatorDemo::grabMainWindow(Sessions::SessionManagerBase& session, const QString& file, const QString& view)
{
    // Looks every 100 ms; once the window is there, it has a second to lay out and load its
    // pictures before the grab.
    auto* timer = new QTimer(&session);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, file, view] {
        QQuickWindow* window = shownMainWindow();
        if (!window)
            return;
        timer->stop();
        timer->deleteLater();
        // The view asked for is shown first, as a click on its button would.
        QQuickItem* activeView = window->contentItem() ? window->contentItem()->findChild<QQuickItem*>(
                                                             QStringLiteral("activeView"))
                                                       : nullptr;
        if (!view.isEmpty() && activeView)
            activeView->setState(view);
        QPointer<QQuickWindow> guarded = window;
        QTimer::singleShot(1000, window, [guarded, file] {
            if (!guarded)
                return;
            // The scene graph's own grab; where its back end cannot read its output back (the
            // software renderer on the offscreen platform), the screen's picture of the window.
            QImage picture = guarded->grabWindow();
            if (picture.isNull() && guarded->screen())
                picture = guarded->screen()->grabWindow(guarded->winId()).toImage();
            if (!picture.isNull() && picture.save(file, "PNG"))
                qCInfo(appUi).noquote() << QStringLiteral("simulator: main window picture saved to ") + file;
            else
                qCWarning(appUi).noquote() << QStringLiteral("simulator: main window picture (%1x%2) not saved to %3")
                                                  .arg(picture.width())
                                                  .arg(picture.height())
                                                  .arg(file);
        });
    });
    timer->start();
}

} // namespace Ulm
