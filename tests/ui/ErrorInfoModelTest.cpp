// The main window's error and information banners: raised and cleared by the core's signals,
// reconciled with the session's state, retranslated, and the carrier dialog behind "More".

#include "LogCapture.h"
#include "QtPrinting.h"

#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/Search/SignalMediator.h"
#include "outside/ulm/Sessions/KrSubSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "outside/ulm/Utils/DotNetLookUp.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateHandler.h"
#include "ui/pc/Models/ErrorInfoModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Banner = Models::ErrorInfoModel;
using Ulm::Sessions::SessionManagerBase;
using Ulm::Sessions::SubSession;

// The model with the carrier dialogs it would open recorded instead of shown.
class RecordingModel : public Models::ErrorInfoModel {
public:
    using ErrorInfoModel::ErrorInfoModel;
    using ErrorInfoModel::raiseInfo;
    using ErrorInfoModel::removeData;
    using ErrorInfoModel::updateTexts;

    struct Dialog {
        int tag;
        QString title, text, confirm, cancel, icon;
        int width, height;
    };
    QList<Dialog> dialogs;

protected:
    void showDialog(int tag, const QString& title, const QString& text, const QString& confirm, const QString& cancel,
                    const QString& icon, int width, int height) override
    {
        dialogs.append(Dialog{tag, title, text, confirm, cancel, icon, width, height});
    }
};

// A session with both sub-sessions connected and started, a version-update handler and a model
// over it (checked by Qt's model tester).
struct Fixture {
    Fixture()
    {
        session.setVersionUpdateHandler(&updates);
        session.setCallingSubSession(&calling);
        messaging.setMessageHandler(&messages);
        messaging.setVvmHandler(&vvm);
        session.setMessagingSubSession(&messaging);
        calling.setState(SubSession::Connected);
        messaging.setState(SubSession::Connected);
        session.setState(SessionManagerBase::Running);
    }
    RecordingModel& model()
    {
        if (!m_Model) {
            m_Model = std::make_unique<RecordingModel>(&session);
            m_Tester = std::make_unique<QAbstractItemModelTester>(
                m_Model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
        }
        return *m_Model;
    }
    QList<int> ids()
    {
        QList<int> result;
        for (int row = 0; row < model().rowCount(); ++row)
            result << model().entryAt(row).id;
        return result;
    }

    Ulm::VersionUpdateControl::VersionUpdateHandler updates;
    SessionManagerBase session{nullptr, Ulm::Sessions::SessionParts::none()};
    SubSession calling{SubSession::Sip};
    Ulm::Sessions::KrSubSession messaging;
    Ulm::Communications::KrMessageHandler messages;
    Ulm::Communications::KrVvmHandler vvm;

private:
    std::unique_ptr<RecordingModel> m_Model;
    std::unique_ptr<QAbstractItemModelTester> m_Tester;
};

class ErrorInfoModelTest : public ::testing::Test {
protected:
    void SetUp() override { Ulm::Setting::Settings::reset(); }
    void TearDown() override
    {
        Ulm::Utils::DotNetLookUp::setPluginRequiredDotNetAvailable(true);
        Ulm::Setting::Settings::reset();
    }
};

void emitSubSessionChange(Fixture& f)
{
    emit f.session.subSessionStateChanged(&f.session, &f.calling, f.calling.state());
}

TEST_F(ErrorInfoModelTest, BannersComeAndGoWithTheCoresSignals)
{
    struct Case {
        const char* name;
        std::function<void(Fixture&)> act;
        QList<int> ids;
        QString lastTitle;
        QString lastText;
    };
    const QString ldapTitle = QStringLiteral("Corporate Directory (LDAP) Error");
    const Case cases[] = {
        {"reconnection starts: chat, calls and directory banners give way to the network one",
         [](Fixture& f) {
             f.model().raiseInfo(Banner::KRChat);
             f.model().raiseInfo(Banner::SIP);
             f.model().raiseInfo(Banner::ReadOnlyContacts);
             f.model().ldapQueryAuthenticationFailed(true);
             f.session.setReconnecting(true);
         },
         {Banner::ReadOnlyContacts, Banner::Network}, "No connectivity",
         "No Network connection. Please verify your network connectivity and try again."},
        {"reconnection ends",
         [](Fixture& f) {
             f.session.setReconnecting(true);
             f.session.setReconnecting(false);
         },
         {}, "", ""},
        {"voicemail provisioning state 2",
         [](Fixture& f) { emit f.session.vvmProvisioningError(2); },
         {Banner::KrVisualVoiceMailError}, "VVM Service Disabled",
         "VVM service is disabled for this account. Please contact your service provider."},
        {"voicemail provisioning state 5",
         [](Fixture& f) { emit f.session.vvmProvisioningError(5); },
         {Banner::KrVisualVoiceMailError}, "New Subscriber for VVM",
         "New Subscriber for VVM. Please dial into Voicemail to set up your mailbox."},
        {"voicemail provisioning state 6",
         [](Fixture& f) { emit f.session.vvmProvisioningError(6); },
         {Banner::KrVisualVoiceMailError}, "VVM Provisioning Error",
         "VVM Provisioning Error. Something went wrong with VVM server. Please contact your service provider."},
        {"voicemail provisioning state 3 adds nothing and removes nothing",
         [](Fixture& f) {
             emit f.session.vvmProvisioningError(6);
             emit f.session.vvmProvisioningError(3);
         },
         {Banner::KrVisualVoiceMailError}, "VVM Provisioning Error",
         "VVM Provisioning Error. Something went wrong with VVM server. Please contact your service provider."},
        {"voicemail not supported, then supported",
         [](Fixture& f) {
             emit f.session.vvmNotSupported(true);
             emit f.session.vvmConnectionError(true);
             emit f.session.vvmConnectionError(false);
         },
         {}, "", ""},
        {"voicemail connection error",
         [](Fixture& f) { emit f.session.vvmConnectionError(true); },
         {Banner::KrVisualVoiceMail}, "VVM unavailable",
         "Voicemail is unavailable. Something went wrong with VVM server. Please try after some time."},
        {"a mandatory update's download error shows nothing",
         [](Fixture& f) { emit f.updates.downloadError(true); },
         {}, "", ""},
        {"a download that started and failed shows both banners",
         [](Fixture& f) {
             emit f.updates.downloadStarted();
             emit f.updates.downloadError(false);
         },
         {Banner::AutomaticUpdateDownloadInProgress, Banner::AutomaticUpdateDownloadError}, "Update download failed.",
         "There was an issue downloading the update.\nPlease try again at another time by going to File > Check for "
         "Updates."},
        {"the next download clears the error; completion clears the progress",
         [](Fixture& f) {
             emit f.updates.downloadError(false);
             emit f.updates.downloadStarted();
             emit f.updates.downloadComplete();
         },
         {}, "", ""},
        {"directory unreachable",
         [](Fixture& f) { f.model().ldapQueryAuthenticationFailed(true); },
         {Banner::LDAP}, ldapTitle, "Can not connect to LDAP server."},
        {"directory refuses the user's own credentials",
         [](Fixture& f) { f.model().ldapQueryAuthenticationFailed(false); },
         {Banner::LDAP}, ldapTitle,
         "Your LDAP credentials seem to be unavailable or invalid. You can update your credentials from the Options."},
        {"directory refuses the carrier's credentials",
         [](Fixture& f) {
             f.session.getConfiguration()->setHasLdapCredentials(true);
             f.model().ldapQueryAuthenticationFailed(false);
         },
         {Banner::LDAP}, ldapTitle,
         "Your LDAP credentials seem to be unavailable or invalid. Please contact your service provider."},
        {"directory fixed",
         [](Fixture& f) {
             f.model().ldapQueryAuthenticationFailed(false);
             f.model().ldapQueryAuthenticationFixed();
         },
         {}, "", ""},
        {"contacts become read-only",
         [](Fixture& f) { f.session.contactsManager()->setReadOnly(true); },
         {Banner::ReadOnlyContacts}, "Contact list version mismatch",
         "Contact list version mismatch - contact list is read only."},
        {"messaging client not made",
         [](Fixture& f) { emit f.session.messagingClientCreationFailed(); },
         {Banner::KrChatClientError}, "Chat unavailable",
         "Chat is unavailable. Please check your network connection to ensure that your system allows messaging. If "
         "the problem persists contact your service provider."},
        {"configuration update",
         [](Fixture& f) { f.session.setAutoReconfigureAvailable(true); },
         {Banner::AutoReconfigureAvailable}, "Configuration update is available.", " "},
        {"communications limit reached and lifted by the watcher",
         [](Fixture& f) {
             Ulm::Actions::CommsSessionWatcherEnabler watcher;
             QObject::connect(&watcher, &Ulm::Actions::Enabler::enable, &f.model(),
                              &Banner::allowedToStartNewCommsSessionChanged);
             watcher.setEnabled(false);
             watcher.setEnabled(true);
             watcher.setEnabled(false);
         },
         {Banner::CommsSessionLimit}, "No new communications allowed",
         "The maximum amount of communication windows has been reached. Please close some to open new ones."},
        {"the limit slot called by something that is no enabler changes nothing",
         [](Fixture& f) { f.model().allowedToStartNewCommsSessionChanged(); }, {}, "", ""},
        {"raising a shown banner again changes nothing, not even its texts",
         [](Fixture& f) {
             f.model().ldapQueryAuthenticationFailed(true);
             f.model().ldapQueryAuthenticationFailed(false);
             f.model().raiseInfo(Banner::LDAP);
         },
         {Banner::LDAP}, ldapTitle, "Can not connect to LDAP server."},
        {"ids without texts are never added",
         [](Fixture& f) {
             for (int id : {2, 3, 11, 22, 99, -1})
                 f.model().raiseInfo(Banner::Id(id));
         },
         {}, "", ""},
        {"outlook lost, then back",
         [](Fixture& f) {
             f.session.setOutlookAvailable(false);
             f.model().outlookFeatureChanged();
             f.session.setOutlookAvailable(true);
             f.model().outlookFeatureChanged();
         },
         {}, "", ""},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.model();
        c.act(f);
        EXPECT_EQ(f.ids(), c.ids) << c.name;
        if (!c.ids.isEmpty()) {
            const int last = f.model().rowCount() - 1;
            const QModelIndex index = f.model().index(last);
            EXPECT_EQ(index.data(Qt::DisplayRole).toString(), c.lastTitle) << c.name;
            EXPECT_EQ(index.data(Qt::StatusTipRole).toString(), c.lastText) << c.name;
            EXPECT_EQ(index.data(Banner::AllowIgnoreRole), QVariant(false)) << c.name;
        }
    }
}

TEST_F(ErrorInfoModelTest, RolesAndReadsOutsideTheRows)
{
    Fixture f;
    const QHash<int, QByteArray> roles = f.model().roleNames();
    EXPECT_EQ(roles.value(Qt::DisplayRole), "display");
    EXPECT_EQ(roles.value(Qt::StatusTipRole), "statusTip");
    EXPECT_EQ(roles.value(Banner::AllowIgnoreRole), "allowIgnore");
    f.model().raiseInfo(Banner::Network);
    EXPECT_FALSE(f.model().index(0).data(Qt::ToolTipRole).isValid());
    EXPECT_FALSE(f.model().data(f.model().index(0).sibling(1, 0), Qt::DisplayRole).isValid());
    UiTest::LogCapture log;
    f.model().infoIgnored(0);
    f.model().infoIgnored(7);
    EXPECT_EQ(f.ids(), QList<int>{Banner::Network}) << "no banner can be ignored";
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("idx >= 0 && idx < m_Data.size()")));
}

// Only the directory banner that sends the user to their own credentials offers the settings link,
// and the link opens the credentials of the Advanced page. A language change keeps the rule.
TEST_F(ErrorInfoModelTest, TheDirectoryBannerOfTheUsersOwnCredentialsLinksToTheirSettings)
{
    struct Case {
        const char* name;
        std::function<void(Fixture&)> act;
        bool settingsLink;
    };
    const Case cases[] = {
        {"the user's own credentials refused", [](Fixture& f) { f.model().ldapQueryAuthenticationFailed(false); }, true},
        {"the directory collected as not authenticated",
         [](Fixture& f) { f.model().raiseInfo(Banner::LDAP); }, true},
        {"the directory unreachable", [](Fixture& f) { f.model().ldapQueryAuthenticationFailed(true); }, false},
        {"the carrier's credentials refused",
         [](Fixture& f) {
             f.session.getConfiguration()->setHasLdapCredentials(true);
             f.model().ldapQueryAuthenticationFailed(false);
         },
         false},
        {"the unreachable directory's banner after a language change takes the table's text",
         [](Fixture& f) {
             f.model().ldapQueryAuthenticationFailed(true);
             QEvent change(QEvent::LanguageChange);
             f.model().event(&change);
         },
         true},
        {"another banner", [](Fixture& f) { f.model().raiseInfo(Banner::Network); }, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.act(f);
        ASSERT_EQ(f.model().rowCount(), 1) << c.name;
        EXPECT_EQ(f.model().index(0).data(Banner::SettingsLinkRole), QVariant(c.settingsLink)) << c.name;
    }
    Fixture f;
    EXPECT_EQ(f.model().roleNames().value(Banner::SettingsLinkRole), "settingsLink");
    QSignalSpy opened(&f.model(), qOverload<Utils::Settings::SettingsPageType::Value, Utils::Settings::SettingsSectionType::Value,
                                            Utils::Settings::SettingsItemTextId::Value>(&Banner::settingsActivated));
    f.model().openPreferencesLDAP();
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).value<Utils::Settings::SettingsPageType::Value>(), Utils::Settings::SettingsPageType::Advanced);
    EXPECT_EQ(opened.at(0).at(2).value<Utils::Settings::SettingsItemTextId::Value>(),
              Utils::Settings::SettingsItemTextId::LDAPCredentials);
}

// The status update compares the banners with the session's state while the session runs. Only
// the banners that the state calls for are its own: those raised by other signals stay until their
// own signal clears them.
TEST_F(ErrorInfoModelTest, StatusUpdatesReconcileOnlyTheBannersTheyCollect)
{
    struct Case {
        const char* name;
        std::function<void(Fixture&)> prepare;
        QList<int> ids;
    };
    const Case cases[] = {
        {"everything connected", [](Fixture&) {}, {}},
        {"calling failed", [](Fixture& f) { f.calling.setState(SubSession::Failed); }, {Banner::SIP}},
        {"calling failed but disabled", [](Fixture& f) {
             f.calling.setState(SubSession::Failed);
             f.calling.setEnabled(false);
         }, {}},
        {"calling not started yet", [](Fixture& f) {
             f.calling.setState(SubSession::Disconnected);
             f.calling.setStarted(false);
         }, {}},
        {"no calling sub-session", [](Fixture& f) { f.session.setCallingSubSession(nullptr); }, {Banner::SIP}},
        {"messaging not provisioned", [](Fixture& f) { f.messages.setProvisioned(false); }, {Banner::KRChat}},
        {"messaging wants a newer client", [](Fixture& f) {
             f.messages.setProvisioned(false);
             f.messages.setAppUpgradeAvailable(true);
         }, {Banner::AppUpgradeRequired}},
        {"no messaging sub-session", [](Fixture& f) { f.session.setMessagingSubSession(nullptr); }, {Banner::KRChat}},
        {"voicemail needs set-up", [](Fixture& f) { f.vvm.setVvmProvisioningState(5); },
         {Banner::KrVisualVoiceMailError}},
        {"directory not authenticated", [](Fixture& f) { f.session.setLdapAuthenticated(false); }, {Banner::LDAP}},
        {"all the rest", [](Fixture& f) {
             f.session.setOutlookAvailable(false);
             f.session.contactsManager()->setReadOnly(true);
             f.session.setAutoReconfigureAvailable(true);
         }, {Banner::Outlook, Banner::ReadOnlyContacts, Banner::AutoReconfigureAvailable}},
        {"reconnecting: the network banner first, calls and chat not asked", [](Fixture& f) {
             f.calling.setState(SubSession::Failed);
             f.session.setReconnecting(true);
             f.session.setOutlookAvailable(false);
         }, {Banner::Network, Banner::Outlook}},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.model();
        c.prepare(f);
        // Banners of other signals, shown before the update.
        f.model().raiseInfo(Banner::CommsSessionLimit);
        emit f.updates.downloadStarted();
        emit f.updates.downloadError(false);
        emit f.session.messagingClientCreationFailed();
        emit f.session.vvmNotSupported(true);
        const QList<int> others{Banner::CommsSessionLimit, Banner::AutomaticUpdateDownloadInProgress,
                                Banner::AutomaticUpdateDownloadError, Banner::KrChatClientError,
                                Banner::KrVisualVoiceMail};
        for (int id : others)
            ASSERT_TRUE(f.ids().contains(id)) << c.name << " " << id;

        emitSubSessionChange(f);
        QList<int> expected = others + c.ids;
        QList<int> got = f.ids();
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << c.name;
    }
}

TEST_F(ErrorInfoModelTest, StatusUpdatesWaitForTheRunningSessionAndDropWhatIsNoLongerCalledFor)
{
    Fixture f;
    f.session.setState(SessionManagerBase::Started);
    f.calling.setState(SubSession::Failed);
    f.model().raiseInfo(Banner::KRChat);
    emitSubSessionChange(f);
    EXPECT_EQ(f.ids(), QList<int>{Banner::KRChat}) << "nothing happens before the session runs";

    f.session.setState(SessionManagerBase::Running);
    emitSubSessionChange(f);
    EXPECT_EQ(f.ids(), QList<int>{Banner::SIP});
    f.calling.setState(SubSession::Connected);
    emitSubSessionChange(f);
    EXPECT_EQ(f.ids(), QList<int>{});

    // The plug-in runtime is asked once, when the model is made, and only for the features that need it.
    Ulm::Utils::DotNetLookUp::setPluginRequiredDotNetAvailable(false);
    Fixture without;
    without.model();
    emitSubSessionChange(without);
    EXPECT_EQ(without.ids(), QList<int>{}) << "features off: the runtime does not matter";
    Ulm::Setting::Settings(1, nullptr).setValue(Ulm::Setting::ApplicationKey(77), true);
    Fixture plugins;
    plugins.session.setInstallSetting(2, true);
    plugins.model();
    emitSubSessionChange(plugins);
    ASSERT_EQ(plugins.ids(), QList<int>{Banner::PluginRequiredDotNetMismatchError});
    EXPECT_EQ(plugins.model().entryAt(0).title, QStringLiteral("Plugin Integration Error"));
}

TEST_F(ErrorInfoModelTest, MoreOpensTheCarrierDialogOfTheBanner)
{
    struct Case {
        Banner::Id id;
        int vvmState;
        int tag; // -1: no dialog
    };
    const Case cases[] = {
        {Banner::Network, 0, 5},
        {Banner::SIP, 0, 7},
        {Banner::KRChat, 0, 6},
        {Banner::KrVisualVoiceMail, 0, 11},
        {Banner::KrVisualVoiceMailError, 2, 12},
        {Banner::KrVisualVoiceMailError, 5, 13},
        {Banner::KrVisualVoiceMailError, 6, -1},
        {Banner::AppUpgradeRequired, 0, 26},
        {Banner::LDAP, 0, -1},
        {Banner::Outlook, 0, -1},
        {Banner::ReadOnlyContacts, 0, -1},
        {Banner::CommsSessionLimit, 0, -1},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.vvm.setVvmProvisioningState(c.vvmState);
        if (c.id == Banner::KrVisualVoiceMailError)
            f.model().onVvmProvisioningError(c.vvmState);
        else
            f.model().raiseInfo(c.id);
        ASSERT_EQ(f.model().rowCount(), 1) << int(c.id);
        UiTest::LogCapture log;
        f.model().showExtendedInfo(0);
        EXPECT_TRUE(log.containsStart(QtInfoMsg, QStringLiteral("extended info clicked for: Id::"))) << int(c.id);
        if (c.tag < 0) {
            EXPECT_TRUE(f.model().dialogs.isEmpty()) << int(c.id);
            continue;
        }
        ASSERT_EQ(f.model().dialogs.size(), 1) << int(c.id);
        const RecordingModel::Dialog& d = f.model().dialogs.at(0);
        const QMap<Ulm::KrwDialog::DialogKey, QString> info = Ulm::KrwDialog::getKrwDialogInfo(c.tag, QString());
        EXPECT_EQ(d.tag, c.tag);
        EXPECT_EQ(d.title, info.value(Ulm::KrwDialog::Title));
        EXPECT_FALSE(d.title.isEmpty()) << c.tag;
        EXPECT_EQ(d.text, info.value(Ulm::KrwDialog::Text));
        EXPECT_EQ(d.confirm, info.value(Ulm::KrwDialog::ConfirmButton));
        EXPECT_EQ(d.cancel, info.value(Ulm::KrwDialog::CancelButton));
        EXPECT_EQ(d.icon, info.value(Ulm::KrwDialog::Icon));
        EXPECT_EQ(d.width, 22);
        EXPECT_EQ(d.height, 20);
    }

    Fixture f;
    f.model().raiseInfo(Banner::Network);
    for (int row : {-1, 1, 1000})
        f.model().showExtendedInfo(row);
    EXPECT_TRUE(f.model().dialogs.isEmpty());
}

TEST_F(ErrorInfoModelTest, WithUserKey36EveryNewBannerWithADialogOpensIt)
{
    Fixture f;
    Ulm::Setting::UserSettings(f.session.getUserLocalDataDb()).setValue(36, true);
    f.model().raiseInfo(Banner::ReadOnlyContacts);
    EXPECT_TRUE(f.model().dialogs.isEmpty()) << "no dialog for this banner";
    f.session.setReconnecting(true);
    ASSERT_EQ(f.model().dialogs.size(), 1);
    EXPECT_EQ(f.model().dialogs.at(0).tag, 5);
    f.session.setReconnecting(true);
    EXPECT_EQ(f.model().dialogs.size(), 1) << "a banner already shown is not raised again";

    // A download in progress always asks for its extended information, which it has not.
    Fixture g;
    emit g.updates.downloadStarted();
    EXPECT_TRUE(g.model().dialogs.isEmpty());
}

TEST_F(ErrorInfoModelTest, ALanguageSwitchRetranslatesTheBanners)
{
    Fixture f;
    f.model();
    f.session.setReconnecting(true);
    f.model().raiseInfo(Banner::ReadOnlyContacts);
    f.model().ldapQueryAuthenticationFailed(true);
    emit f.session.vvmProvisioningError(5);
    QSignalSpy changed(&f.model(), &QAbstractItemModel::dataChanged);

    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translations/ui_de.qm")));
    QCoreApplication::installTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.model().entryAt(0).title, QStringLiteral("Keine Verbindung"));
    EXPECT_EQ(f.model().entryAt(1).title, QStringLiteral("Kontaktlistenversion passt nicht"));
    // The directory banner takes the table's texts whatever rule built it; the voicemail error
    // keeps its own.
    EXPECT_EQ(f.model().entryAt(2).title, QStringLiteral("Corporate directory credential error"));
    EXPECT_EQ(f.model().entryAt(3).title, QStringLiteral("New Subscriber for VVM"));
    EXPECT_EQ(changed.count(), 4);

    QCoreApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.model().entryAt(0).title, QStringLiteral("No connectivity"));
}

} // namespace
