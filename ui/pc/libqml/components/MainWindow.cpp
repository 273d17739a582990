#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/utils/AppTitle.h"

namespace QML {
namespace {

const char* const kMainWindowQml = "qrc:/windows/MainWindow/MainWindow.qml";

} // namespace

MainWindow::MainWindow(Ulm::Client* client, Providers::Factory* factory, Providers::MenuActionProvider*,
                       Utils::CommunicationsWindowManager*, Utils::Settings::SettingsModel*, bool onTop,
                       QWindow*)
    : Window(onTop, false, true, nullptr)
    , m_Client(client)
    , m_Factory(factory)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(getAppTitle(QString()));
    if (m_Factory)
        m_ActionsProvider = m_Factory->createActionsProvider(this, false, nullptr);
    m_ContactMouseOver = new ContactMouseOver(m_Factory);
    m_ContactMouseOver->activate();
}

MainWindow::~MainWindow()
{
    qCInfo(appUi) << "Called destruct ~MainWindow";
    delete m_ContactMouseOver.data();
}

void MainWindow::activate()
{
    setContextProperty(QStringLiteral("mainWindow"), this);
    loadQML(QLatin1String(kMainWindowQml), true);
    m_Activated = true;
}

void MainWindow::createBlfWindow(bool create)
{
    m_BlfWindowCreated = create;
}

void MainWindow::loadSetupProfileImage()
{
    m_Calls << QStringLiteral("loadSetupProfileImage");
}

void MainWindow::showContactMouseOver(QVariant contact)
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->setContact(contact.value<QObject*>(), false, QString(), QString(), false, false);
}

void MainWindow::showChatContactMouseOver(QVariant contact, QString message, QString timestamp,
                                          bool isArchivedConversation, bool isVorra)
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->setContact(contact.value<QObject*>(), false, message, timestamp, isArchivedConversation,
                                       isVorra);
}

void MainWindow::showSpaceMouseOver(QVariant conversation, QString message, QString timestamp,
                                    bool isArchivedConversation, bool isConferoSpace)
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->setConversation(conversation.value<QObject*>(), message, timestamp,
                                            isArchivedConversation, isConferoSpace);
}

void MainWindow::hideContactMouseOver()
{
    if (m_ContactMouseOver)
        m_ContactMouseOver->hide();
}

void MainWindow::onShortcutCallTriggered(QString addr, bool& accepted, bool)
{
    m_Calls << QStringLiteral("shortcutCall ") + addr;
    accepted = true;
}

void MainWindow::preferencesChanged()
{
    m_Calls << QStringLiteral("preferencesChanged");
}

void MainWindow::onFuriganaSelectedChanged()
{
    m_Calls << QStringLiteral("furiganaSelectedChanged");
}

void MainWindow::customHubUrlClicked(QString url)
{
    m_Calls << QStringLiteral("customHubUrlClicked ") + url;
}

void MainWindow::cbSessionClosed()
{
    m_Calls << QStringLiteral("sessionClosed");
}

void MainWindow::setDefaultCallAction(Ulm::Actions::Action::Id defaultCallAction)
{
    m_DefaultCallAction = defaultCallAction;
    if (m_ActionsProvider)
        m_ActionsProvider->setDefaultCallAction(defaultCallAction);
}

void MainWindow::onCallParkHandler(QString mdn)
{
    m_Calls << QStringLiteral("callPark ") + mdn;
}

} // namespace QML
