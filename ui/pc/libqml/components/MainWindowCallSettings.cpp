// What the call settings page's carrier panels use of the main window: the reply texts for
// declined calls, the auto-save choice for voicemails and the version line of the settings view.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Controllers/KrwChatController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QCoreApplication>

namespace QML {

void MainWindow::saveSignature(QString signature)
{
    m_SignatureText = signature;
    Ulm::Setting::Settings::setKrwSignatureText(signature, userData());
}

void MainWindow::clearActiveChatId()
{
    if (Ulm::Controllers::KrwChatController* chats = m_Session ? m_Session->krwChatController() : nullptr)
        chats->clearCurrentActiveChatId();
}

void MainWindow::saveFirstRespondMessage(QString text)
{
    Ulm::Setting::Settings::saveKrwFirstRespondMessage(text, userData());
    m_FirstRespondMessage = text;
    emit quickRespondMessageChanged();
}

void MainWindow::saveSecondRespondMessage(QString text)
{
    Ulm::Setting::Settings::saveKrwSecondRespondMessage(text, userData());
    m_SecondRespondMessage = text;
    emit quickRespondMessageChanged();
}

void MainWindow::saveThirdRespondMessage(QString text)
{
    Ulm::Setting::Settings::saveKrwThirdRespondMessage(text, userData());
    m_ThirdRespondMessage = text;
    emit quickRespondMessageChanged();
}

bool MainWindow::autoSaveVoicemail() const
{
    Ulm::Data::UserLocalDataDb* data = userData();
    return data && Ulm::Setting::Settings::getKrwAutoSaveVoicemails(data);
}

QString MainWindow::versionInfo() const
{
    return QCoreApplication::applicationVersion();
}

} // namespace QML
