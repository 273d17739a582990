// The main window's carrier service pages: the emergency address with the user's profile, the
// confirmation of the address on a new network, and the devices registered for the user's line.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/hx2/Logger.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/KrwProvision/krwE911ChangeHandler.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/NetworkInterfaceMonitor.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/SharedKeys.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QJsonObject>
#include <QMetaEnum>

#include <memory>

namespace QML {
namespace {

using E911Status = Utils::Settings::GeneralPageHandler::E911AddressStatus;
using Utils::Settings::GeneralPageHandler;
using RequestType = Ulm::KrwNetwork::Enums::KrwRequestType;
using Ulm::KrwProvision::krwE911ChangeHandler;
using Ulm::Setting::Settings;

const int kUserInfoSetting = 108;
const int kAcceptedCode = 0;
const int kAlternativesCode = 13025;
const int kGeneralPage = 0;
const int kRegisteredDevicesPage = 7;
const char* const kAlertIcon = "qrc:/korvel/images/Other/alert-icon.png";
const QString kThisDeviceSuffix = QStringLiteral(" (this device)");
const QString kDeactivateAll = QStringLiteral("De-Activate All");
// What an address from the server may hold: values beyond this length are cut, entries beyond
// this count dropped. Addresses are a few short lines; the bounds only keep hostile answers small.
const int kLongestAddressValue = 256;
const int kMostAddressEntries = 64;

// The address keys of the server and the keys the user information keeps them under (made on
// first use: the shared keys are other files' globals).
const QStringList& serverAddressKeys()
{
    static const QStringList keys{SharedKeys::kHouseNumber, SharedKeys::kRoad,  SharedKeys::kLocation,
                                  SharedKeys::kCity,        SharedKeys::kState, SharedKeys::kZip};
    return keys;
}
const QStringList& localAddressKeys()
{
    static const QStringList keys{SharedKeys::kStreetNumber, SharedKeys::kStreetName, SharedKeys::kLocation,
                                  SharedKeys::kCity,         SharedKeys::kState,      SharedKeys::kZip};
    return keys;
}

void prodInfo(const QString& text)
{
    qCInfo(appUiProd).noquote() << text;
}

QString statusName(int status)
{
    const QMetaEnum names = QMetaEnum::fromType<E911Status>();
    const char* name = names.valueToKey(status);
    return name ? QString::fromLatin1(name) : QString::number(status);
}

QString handlerStatusName(int status)
{
    const QMetaEnum names = QMetaEnum::fromType<krwE911ChangeHandler::Status>();
    const char* name = names.valueToKey(status);
    return name ? QString::fromLatin1(name) : QString::number(status);
}

// An address as the server sent it, cut to the bounds above.
QHash<QString, QString> bounded(const QHash<QString, QString>& address)
{
    QHash<QString, QString> kept;
    for (auto it = address.cbegin(); it != address.cend() && kept.size() < kMostAddressEntries; ++it)
        kept.insert(it.key().left(kLongestAddressValue), it.value().left(kLongestAddressValue));
    // The address keys are never the ones dropped.
    for (const QString& key : serverAddressKeys())
        if (address.contains(key))
            kept.insert(key, address.value(key).left(kLongestAddressValue));
    return kept;
}

// One connection per answer of a request; the first answer that arrives drops them all, so a
// request is answered once and an unanswered alternative never fires later for another request.
class AnswerGroup {
public:
    void add(const QMetaObject::Connection& connection) { m_Connections << connection; }
    void drop()
    {
        for (const QMetaObject::Connection& connection : qAsConst(m_Connections))
            QObject::disconnect(connection);
        m_Connections.clear();
    }

private:
    QList<QMetaObject::Connection> m_Connections;
};

} // namespace

// ---- Emergency address and user profile

QString MainWindow::loggedInUserPhoneNumber() const
{
    return Settings::getLoginUsername();
}

QString MainWindow::loggedInUserDeviceName() const
{
    return Settings::getKrwUserDeviceName();
}

void MainWindow::setE911AddressStatus(E911Status status, bool announce)
{
    m_E911AddressStatus = status;
    if (announce)
        emit e911AddressStatusChanged();
}

void MainWindow::fetchE911Address()
{
    updateAddressInE911ChangeHandler();
    retrieveE911Address(false);
}

void MainWindow::retrieveE911Address(bool withoutErrorHandling)
{
    setE911AddressStatus(GeneralPageHandler::E911_Fetching);
    if (m_Client) {
        auto group = std::make_shared<AnswerGroup>();
        group->add(connect(m_Client, &Ulm::Client::showE911AddressToUpdate, this,
                           [this, group](QHash<QString, QString> address) {
                               group->drop();
                               showE911AddressToUpdate(address);
                           }));
        // An error of an unreported retrieval still ends the fetching, so the editor does not
        // stay busy; only the notice is left out.
        group->add(connect(m_Client, &Ulm::Client::handleE911AddressError, this,
                           [this, group, withoutErrorHandling](RequestType type, QString errorCode, QString statusCode) {
                               group->drop();
                               if (withoutErrorHandling) {
                                   qCInfo(appUi) << "MainWindow Called handleE911AddressError (not reported)";
                                   setE911AddressStatus(GeneralPageHandler::E911_Error);
                               } else {
                                   handleE911AddressError(type, errorCode, statusCode);
                               }
                           }));
    }
    emit sendRetrieve911AddressRequest();
}

void MainWindow::showE911AddressToUpdate(QHash<QString, QString> address)
{
    prodInfo(QStringLiteral("krwE911ChangeHandler - show e911 address to update"));
    m_E911Address = bounded(address);
    saveAddressToUserInfo(m_E911Address);
    updateAddressInE911ChangeHandler();
    setE911AddressStatus(GeneralPageHandler::E911_Fetched);
}

void MainWindow::saveAddressToUserInfo(const QHash<QString, QString>& address)
{
    bool any = false;
    for (const QString& key : serverAddressKeys())
        any = any || !address.value(key).isEmpty();
    if (!any)
        return;
    QHash<QString, QVariant> info = Settings::getKrwUserInfoHash();
    for (int i = 0; i < serverAddressKeys().size(); ++i)
        info.insert(localAddressKeys().at(i), address.value(serverAddressKeys().at(i)));
    Settings::applicationSettings().setValue(kUserInfoSetting, info);
}

QHash<QString, QString> MainWindow::localE911Address() const
{
    const QHash<QString, QVariant> info = Settings::getKrwUserInfoHash();
    QHash<QString, QString> address;
    for (const QString& key : localAddressKeys())
        if (info.contains(key))
            address.insert(key, info.value(key).toString());
    return address;
}

void MainWindow::updateAddressInE911ChangeHandler()
{
    prodInfo(QStringLiteral("krwE911ChangeHandler - Fetching from local address"));
    const QHash<QString, QString> address = localE911Address();
    // The user's home address stays out of the log: the keys show what was handed over.
    for (const QString& key : localAddressKeys())
        if (address.contains(key))
            prodInfo(QStringLiteral("krwE911ChangeHandler - Address key: ") + key);
    krwE911ChangeHandler::getInstance()->updateE911Address(
        address.value(SharedKeys::kStreetNumber), address.value(SharedKeys::kStreetName),
        address.value(SharedKeys::kLocation), address.value(SharedKeys::kCity), address.value(SharedKeys::kState),
        address.value(SharedKeys::kZip));
}

void MainWindow::updateUserProfile(QString displayName, QString namePrefix, QString nameSuffix, QString firstName,
                                   QString middleName, QString lastName, QString company, QString position,
                                   QString deviceName, QString streetNumber, QString streetName, QString location,
                                   QString city, QString state, QString zip, bool partialValidation)
{
    prodInfo(QStringLiteral("krwE911ChangeHandler - Update user profile"));
    const QStringList values{displayName, namePrefix, nameSuffix, firstName,  middleName, lastName, company, position,
                             deviceName,  streetNumber, streetName, location, city,       state,    zip};
    m_SentProfile.clear();
    for (int i = 0; i < SharedKeys::kUserInfoKeys.size(); ++i) {
        m_E911Address.insert(SharedKeys::kUserInfoKeys.at(i), values.at(i));
        m_SentProfile.insert(SharedKeys::kUserInfoKeys.at(i), values.at(i));
    }
    setE911AddressStatus(GeneralPageHandler::E911_Updating);
    if (m_Client) {
        auto group = std::make_shared<AnswerGroup>();
        group->add(connect(m_Client, &Ulm::Client::handleE911AddressResponse, this,
                           [this, group](RequestType type, int errCode, QList<QHash<QString, QString>> address) {
                               // An answer to another kind of request leaves this one waiting.
                               if (type == Ulm::KrwNetwork::Enums::UpdateE911Address)
                                   group->drop();
                               handleE911AddressResponse(type, errCode, address);
                           }));
        group->add(connect(m_Client, &Ulm::Client::handleE911AddressError, this,
                           [this, group](RequestType type, QString errorCode, QString statusCode) {
                               group->drop();
                               handleE911AddressError(type, errorCode, statusCode);
                           }));
        m_Client->sendUpdateAddressRequest(deviceName, streetNumber, streetName, location, city, state, zip,
                                           partialValidation);
    }
}

void MainWindow::handleE911AddressResponse(RequestType reqType, int errCode, QList<QHash<QString, QString>> address)
{
    qCInfo(appUi) << "MainWindow Called handleE911AddressResponse";
    if (reqType != Ulm::KrwNetwork::Enums::UpdateE911Address)
        return;
    if (errCode == kAcceptedCode) {
        m_E911AddressStatus = GeneralPageHandler::E911_Updated;
        // The profile as sent: a retrieval answered meanwhile has replaced the shown address.
        const QHash<QString, QString>& sent = m_SentProfile;
        const QString deviceName = sent.value(SharedKeys::kDeviceName);
        const QString displayName = sent.value(SharedKeys::kDisplayName);
        saveAddressToUserInfo({{SharedKeys::kHouseNumber, sent.value(SharedKeys::kStreetNumber)},
                               {SharedKeys::kRoad, sent.value(SharedKeys::kStreetName)},
                               {SharedKeys::kLocation, sent.value(SharedKeys::kLocation)},
                               {SharedKeys::kCity, sent.value(SharedKeys::kCity)},
                               {SharedKeys::kState, sent.value(SharedKeys::kState)},
                               {SharedKeys::kZip, sent.value(SharedKeys::kZip)}});
        updateAddressInE911ChangeHandler();
        // The softphone name is the device's name, kept apart from the user's credentials.
        if (Settings::getKrwUserDeviceName() != deviceName) {
            Settings::setKrwUserDeviceName(deviceName);
            Settings::setKrwDeviceNameChangeStatus(true);
        }
        auto* own = qobject_cast<Ulm::Contacts::OwnContact*>(ownContact());
        if (!displayName.isEmpty()) {
            Settings::setKrwUsername(displayName);
            if (own)
                own->setDisplayName(displayName);
        }
        const QString prefix = sent.value(SharedKeys::kPrefix);
        const QString suffix = sent.value(SharedKeys::kSuffix);
        const QString first = sent.value(SharedKeys::kFirstName);
        const QString middle = sent.value(SharedKeys::kMiddleName);
        const QString last = sent.value(SharedKeys::kLastName);
        const QString company = sent.value(SharedKeys::kCompany);
        const QString position = sent.value(SharedKeys::kPosition);
        Settings::setKrwUserNamePrefix(prefix);
        Settings::setKrwUserNameSuffix(suffix);
        Settings::setKrwUserFirstName(first);
        Settings::setKrwUserMiddleName(middle);
        Settings::setKrwUserLastName(last);
        Settings::setKrwUserCompany(company);
        Settings::setKrwUserPosition(position);
        if (own) {
            own->setNamePrefix(prefix);
            own->setNameSuffix(suffix);
            own->setFirstName(first);
            own->setMiddleName(middle);
            own->setLastName(last);
            own->setNameCompany(company);
            own->setNamePosition(position);
        }
        emit e911AddressStatusChanged();
        if (Settings::shouldRenewKrwUlmMEToken())
            emit deviceNameChanged(true);
    } else if (errCode == kAlternativesCode) {
        m_SuggestedAddresses.clear();
        for (const QHash<QString, QString>& suggestion : address) {
            if (m_SuggestedAddresses.size() >= kMostAddressEntries)
                break;
            m_SuggestedAddresses << bounded(suggestion);
        }
        setE911AddressStatus(GeneralPageHandler::E911_AlternateAddressFound);
    } else {
        setE911AddressStatus(GeneralPageHandler::E911_Error);
        emit showKrwError(QString::number(errCode), QString(), Ulm::KrwNetwork::Enums::UpdateE911Address);
    }
}

void MainWindow::handleE911AddressError(RequestType reqType, QString errorCode, QString statusCode)
{
    qCInfo(appUi) << "MainWindow Called handleE911AddressError";
    const bool reported = reqType == Ulm::KrwNetwork::Enums::UpdateE911Address
                          || reqType == Ulm::KrwNetwork::Enums::RetrieveE911Address;
    setE911AddressStatus(GeneralPageHandler::E911_Error, reported);
    if (reported)
        emit showKrwError(errorCode, statusCode, reqType);
}

QVariant MainWindow::getSuggestedAddress()
{
    if (m_SuggestedAddresses.isEmpty())
        return QVariant();
    QVariantList list;
    for (const QHash<QString, QString>& suggestion : qAsConst(m_SuggestedAddresses)) {
        QVariantMap map;
        for (auto it = suggestion.cbegin(); it != suggestion.cend(); ++it)
            map.insert(it.key(), it.value());
        map.insert(QStringLiteral("selected"), false);
        list << map;
    }
    return list;
}

void MainWindow::activateE911AddressSection()
{
    if (!m_SettingsModel || m_SettingsModel->activePageType() != kGeneralPage)
        return;
    if (auto* page = qobject_cast<Utils::Settings::SettingsPage*>(m_SettingsModel->activePage()))
        page->setSectionVisible(Utils::Settings::SettingsSectionType::E911AddressUpdate, false);
}

void MainWindow::onNewNetworkIdFound()
{
    prodInfo(QStringLiteral("krwE911ChangeHandler - On New network found"));
    if (krwE911ChangeHandler::getInstance()->getStatus() != krwE911ChangeHandler::NewNetworkFound)
        return;
    prodInfo(QStringLiteral("krwE911ChangeHandler - Invoke new netWorkIdFoundChanged"));
    emit newNetworkIdFoundChanged();
}

void MainWindow::onNewNetworkIdFoundChanged()
{
    prodInfo(QStringLiteral("krwE911ChangeHandler - E911 Address status : Network available changed - ")
             + statusName(m_E911AddressStatus));
    const QString address = krwE911ChangeHandler::getInstance()->getCombinedE911Address();
    prodInfo(QStringLiteral("krwE911ChangeHandler - Inside on Network Available Changed"));
    // Without an address there is nothing to accept: only "Change" is offered.
    showKorvelDialog(Ulm::KrwDialog::ConfirmEmergencyAddress, this, QStringLiteral("Confirm Emergency Address"),
                     address, address.isEmpty() ? QString() : QStringLiteral("Accept"), QStringLiteral("Change"),
                     QLatin1String(kAlertIcon), 22, 20);
}

void MainWindow::saveNetworkDetails()
{
    krwE911ChangeHandler* handler = krwE911ChangeHandler::getInstance();
    if (handler->getStatus() != krwE911ChangeHandler::NewNetworkFound)
        return;
    prodInfo(QStringLiteral("krwE911ChangeHandler - Update User Profile"));
    Ulm::Utils::NetworkInterfaceMonitor* monitor = m_Session ? m_Session->getNetworkInterfaceMonitor() : nullptr;
    if (!monitor)
        return;
    const bool wireless = monitor->isWifiConnected();
    prodInfo(QStringLiteral("krwE911ChangeHandler - is Wireless - ") + (wireless ? "true" : "false"));
    handler->setStatus(krwE911ChangeHandler::SavingNetwork);
    handler->saveNetworkAccessPointId(wireless ? monitor->getBSSID() : monitor->getIPAddress(), wireless);
}

// The answers of the new-network confirmation ("Accept" confirms, "Change" cancels).
void MainWindow::confirmEmergencyAddressAnswered(bool accepted)
{
    krwE911ChangeHandler* handler = krwE911ChangeHandler::getInstance();
    if (accepted) {
        saveNetworkDetails();
        handler->setStatus(krwE911ChangeHandler::Answered);
        return;
    }
    prodInfo(QStringLiteral("krwE911ChangeHandler - Change button clicked - status: ")
             + handlerStatusName(handler->getStatus()));
    if (handler->getStatus() != krwE911ChangeHandler::NewNetworkFound)
        return;
    if (m_SettingsModel)
        m_SettingsModel->activatePage(Utils::Settings::SettingsPageType::Value(kGeneralPage),
                                      Utils::Settings::SettingsSectionType::Invalid,
                                      Utils::Settings::SettingsItemTextId::Invalid);
    emit shouldEditE911AdressChanged();
    invokeRoot("showSettingsAndScrollE911Section");
    emit showE911Section();
    saveNetworkDetails();
    handler->setStatus(krwE911ChangeHandler::Answered);
}

// ---- Registered devices

void MainWindow::showRegisteredDevicesList()
{
    m_IsFetchingRegisteredDevices = true;
    emit fetchingRegisteredDevicesChanged();
    if (!m_Client)
        return;
    auto group = std::make_shared<AnswerGroup>();
    group->add(connect(m_Client, &Ulm::Client::krwDeviceListResponse, this, [this, group](QJsonArray prids) {
        group->drop();
        krwDeviceListResponse(prids);
    }));
    group->add(connect(m_Client, &Ulm::Client::getDeviceListRequestFailed, this,
                       [this, group](QString errorCode, QString statusCode) {
                           group->drop();
                           getDeviceListRequestFailed(errorCode, statusCode);
                       }));
    m_Client->sendGetDeviceListRequest();
}

void MainWindow::activeSettingsPageTypeChanged(Utils::Settings::SettingsPageType::Value pageType)
{
    if (static_cast<int>(pageType) != kRegisteredDevicesPage)
        return;
    showRegisteredDevicesList();
    m_IsFetchingRegisteredDevices = true;
    emit fetchingRegisteredDevicesChanged();
}

void MainWindow::krwDeviceListResponse(QJsonArray prids)
{
    QJsonArray records;
    for (const QJsonValue& value : prids)
        if (value.isObject())
            records << value;
    // No devices: the list stays, but the request is over.
    if (records.isEmpty()) {
        m_IsFetchingRegisteredDevices = false;
        emit fetchingRegisteredDevicesChanged();
        return;
    }
    qCInfo(appUi) << "Device Exits";
    const QString thisPrid = Settings::getKrwPrId();
    QVariantList list;
    list.reserve(records.size() + 1);
    for (const QJsonValue& value : qAsConst(records)) {
        const QJsonObject device = value.toObject();
        const QString prid = device.value(QStringLiteral("PRID")).toString();
        const bool thisDevice = !thisPrid.isEmpty() && prid == thisPrid;
        QString name = device.value(QStringLiteral("DevName")).toString();
        if (thisDevice)
            name += kThisDeviceSuffix;
        list << QVariantMap{{QStringLiteral("DevId"), device.value(QStringLiteral("DevId")).toString()},
                            {QStringLiteral("DevName"), name},
                            {QStringLiteral("PRID"), prid},
                            {QStringLiteral("deactivateAll"), false},
                            {QStringLiteral("isThisDevice"), thisDevice}};
    }
    list << QVariantMap{{QStringLiteral("DevName"), kDeactivateAll}, {QStringLiteral("deactivateAll"), true}};
    m_RegisteredDevicesList = list;
    m_RegisteredDeviceRecords = records;
    m_IsFetchingRegisteredDevices = false;
    emit registeredDevicesListChanged();
    emit fetchingRegisteredDevicesChanged();
}

void MainWindow::getDeviceListRequestFailed(QString errorCode, QString statusCode)
{
    m_RegisteredDevicesList.clear();
    m_RegisteredDeviceRecords = QJsonArray();
    m_IsFetchingRegisteredDevices = false;
    emit registeredDevicesListChanged();
    emit fetchingRegisteredDevicesChanged();
    if (m_SettingsModel && static_cast<int>(m_SettingsModel->activePageType()) == kRegisteredDevicesPage)
        emit showKrwError(errorCode, statusCode, Ulm::KrwNetwork::Enums::GetDeviceList);
}

void MainWindow::deactivateDevices(int index)
{
    const int rows = m_RegisteredDevicesList.size();
    if (index < 0 || index >= rows)
        return;
    // The last row removes every device: the records the server sent, not the rows as shown.
    if (index == rows - 1)
        sendDeactivation(m_RegisteredDeviceRecords);
    else
        sendDeactivation(QJsonArray{m_RegisteredDeviceRecords.at(index)});
}

void MainWindow::deactivateDevices(int index, QString prid)
{
    if (index < 0 || index >= m_RegisteredDevicesList.size())
        return;
    if (m_RegisteredDevicesList.at(index).toMap().value(QStringLiteral("PRID")).toString() != prid)
        return;
    deactivateDevices(index);
}

void MainWindow::sendDeactivation(const QJsonArray& devices)
{
    m_IsFetchingRegisteredDevices = true;
    emit fetchingRegisteredDevicesChanged();
    // The outcomes reach the window through its lasting connections to the client, once each.
    if (m_Client)
        m_Client->deactivateDevices(devices);
}

void MainWindow::deactivateDevicesRequestSuccess()
{
    showRegisteredDevicesList();
}

void MainWindow::deactivateDevicesRequestFailed(QString errorCode, QString statusCode)
{
    m_IsFetchingRegisteredDevices = false;
    emit registeredDevicesListChanged();
    emit fetchingRegisteredDevicesChanged();
    emit showKrwError(errorCode, statusCode, Ulm::KrwNetwork::Enums::DeactivateDevices);
}

void MainWindow::thisDeviceDeactivated()
{
    Hx::Logger::write("AppLogger", QStringLiteral("thisDeviceDeactivated"));
    m_RegisteredDevicesList.clear();
    m_RegisteredDeviceRecords = QJsonArray();
    m_IsFetchingRegisteredDevices = false;
    if (m_Session) {
        if (Ulm::Communications::KrVvmHandler* voicemail = m_Session->krVvmHandler(false))
            voicemail->resetVVMData();
        if (Ulm::Communications::KrMessageHandler* messages = m_Session->krMessageHandler())
            messages->resetMessageData();
    }
    Hx::Logger::write("AppLogger", QStringLiteral("Call startLogoutForDeviceDeactivation"));
    emit startLogoutForDeviceDeactivation();
}

} // namespace QML
