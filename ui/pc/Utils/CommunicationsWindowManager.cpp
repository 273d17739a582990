#include "ui/pc/Utils/CommunicationsWindowManager.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/libqml/window/Window.h"

namespace Utils {

CommunicationsWindowManager::CommunicationsWindowManager(Ulm::Sessions::SessionManagerBase* session,
                                                         QObject* parent)
    : QObject(parent), m_Session(session)
{
}

CommunicationsWindowManager::~CommunicationsWindowManager()
{
    // The windows of a session end with it.
    for (const QPointer<QML::Window>& window : m_Windows)
        delete window.data();
}

bool CommunicationsWindowManager::Initialize(QObject* providersFactory)
{
    m_Initialized = providersFactory != nullptr && m_Session;
    return m_Initialized;
}

QList<QML::Window*> CommunicationsWindowManager::communicationWindows() const
{
    QList<QML::Window*> result;
    for (const QPointer<QML::Window>& window : m_Windows)
        if (window)
            result << window;
    return result;
}

void CommunicationsWindowManager::addCommunicationWindow(QML::Window* window)
{
    if (window)
        m_Windows << window;
}

CommunicationSessionUiData* CommunicationsWindowManager::getUiDataForCallId(int callId) const
{
    for (const QPointer<CommunicationSessionUiData>& data : m_UiData)
        if (data && data->callId() == callId)
            return data;
    return nullptr;
}

QList<CommunicationSessionUiData*> CommunicationsWindowManager::getAllUiData() const
{
    QList<CommunicationSessionUiData*> result;
    for (const QPointer<CommunicationSessionUiData>& data : m_UiData)
        if (data)
            result << data;
    return result;
}

void CommunicationsWindowManager::addUiData(CommunicationSessionUiData* data)
{
    if (!data)
        return;
    data->setParent(this);
    m_UiData << data;
}

bool CommunicationsWindowManager::ensureCommunicationControlsAreVisible(int callId, bool activate)
{
    m_Calls << QStringLiteral("ensureVisible %1 %2").arg(callId).arg(activate);
    return getUiDataForCallId(callId) != nullptr;
}

void CommunicationsWindowManager::onOpenWebTab(const QString& id, const QString& url)
{
    m_Calls << QStringLiteral("openWebTab ") + id + QLatin1Char(' ') + url;
    emit webTabOpened(id);
}

void CommunicationsWindowManager::onUpdateWebTab(const QString& id, const QString& url)
{
    m_Calls << QStringLiteral("updateWebTab ") + id + QLatin1Char(' ') + url;
}

void CommunicationsWindowManager::onCloseWebTab(const QString& id)
{
    m_Calls << QStringLiteral("closeWebTab ") + id;
}

void CommunicationsWindowManager::checkVoiceMails()
{
    m_Calls << QStringLiteral("checkVoiceMails");
}

} // namespace Utils
