#include "ui/pc/Utils/CreationUiData.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/ContactSelectionModel.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Checks.h"

#include <QEvent>
#include <QPushButton>

namespace Utils {

CreationUiData::CreationUiData(const Providers::Factory* factory, Ulm::Sessions::SessionManagerBase* sessionManager,
                               Models::CreationUiModes::Mode mode, QObject* parent)
    : TabData(parent), m_SessionManager(sessionManager), m_Mode(mode), m_Factory(factory)
{
    m_ContactSelectionModel = new Ulm::Models::ContactSelectionModel(
        sessionManager ? sessionManager->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>(), this);
    setTitle(Models::CreationUiModes::getText(m_Mode));
}

CreationUiData::~CreationUiData()
{
    delete m_CloseConfirmationDialog.data();
}

Dialogs::MessageWindow* CreationUiData::closeConfirmation() const
{
    return m_CloseConfirmationDialog.data();
}

QObject* CreationUiData::contactSelectionModelObject() const
{
    return m_ContactSelectionModel;
}

void CreationUiData::setSpaceName(const QString& name)
{
    if (name == m_SpaceName)
        return;
    m_SpaceName = name;
    emit spaceNameChanged(name);
}

void CreationUiData::setHasInputData(bool hasInputData)
{
    if (hasInputData == m_HasInputData)
        return;
    m_HasInputData = hasInputData;
    emit hasInputDataChanged(hasInputData);
}

void CreationUiData::startChatAndCloseUi(const QString& message)
{
    emit startChat(message);
    deleteLater();
}

QString CreationUiData::getSource() const
{
    switch (m_Mode) {
    case Models::CreationUiModes::Mode::NewMessage:
        return QStringLiteral("qrc:/windows/MainWindow/CreationUi/CreateChatUi.qml");
    case Models::CreationUiModes::Mode::NewConferoSpace:
        return QStringLiteral("qrc:/windows/MainWindow/CreationUi/CreateSpaceUi.qml");
    case Models::CreationUiModes::Mode::NewContact:
        return QStringLiteral("qrc:/windows/CommunicationsWindow/ContactCard/ContactCard.qml");
    case Models::CreationUiModes::Mode::NewContactGroup:
        return QStringLiteral("qrc:/windows/MainWindow/CreationUi/CreateGroupUi.qml");
    case Models::CreationUiModes::Mode::NewVorraInvitation:
        return QStringLiteral("qrc:/windows/MainWindow/CreationUi/CreateVorraInvitationUi.qml");
    }
    qCInfo(appUi) << "Unsupported mode";
    return QString();
}

bool CreationUiData::closeUi()
{
    if (!m_HasInputData) {
        deleteLater();
        return false;
    }
    if (m_CloseConfirmationDialog) {
        m_CloseConfirmationDialog->raise();
        m_CloseConfirmationDialog->activateWindow();
        return false;
    }
    m_CloseConfirmationDialog = Dialogs::MessageWindow::showQuestion(
        tr("Close Tab"), tr("The information you've entered will not be saved. Do you want to continue?"),
        m_Factory ? m_Factory->isWindowAlwaysOnTop() : false, QDialogButtonBox::Cancel, false, false);
    Dialogs::MessageWindow* box = m_CloseConfirmationDialog.data();
    if (!box)
        return false;
    QPushButton* close = box->ui_message_window_dialog.buttonBox->addButton(tr("Close Tab"),
                                                                           QDialogButtonBox::AcceptRole);
    close->setDefault(true);
    close->setFocus();
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageAccepted, this, &QObject::deleteLater);
    ULM_CONNECT(box, &Dialogs::MessageWindow::messageRejected, box, &QObject::deleteLater);
    return false;
}

bool CreationUiData::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setTitle(Models::CreationUiModes::getText(m_Mode));
    return TabData::event(event);
}

} // namespace Utils
