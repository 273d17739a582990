// The menu side of a session's UI data: the session's actions provider as a model and the
// deletion of its chat history.
#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/Checks.h"

namespace Utils {

QAbstractItemModel* CommunicationSessionUiData::actionsProviderModel() const
{
    return m_SessionActionsProvider;
}

void CommunicationSessionUiData::deleteChatHistory()
{
    qCInfo(appUi) << "Deleting chat history for communication: " << m_Session.data();
    Dialogs::MessageWindow* question = Dialogs::MessageWindow::showQuestion(
            tr("Confirm Removal"), tr("Are you sure you want to delete the chat history?"), false,
            QDialogButtonBox::Yes | QDialogButtonBox::No, false, false);
    if (!question)
        return;
    const QPointer<Ulm::Controllers::CommunicationSession> session = m_Session;
    ULM_CONNECT(question, &Dialogs::MessageWindow::messageAccepted, this, [session] {
        if (session)
            session->deleteChatHistory();
    });
}

} // namespace Utils
