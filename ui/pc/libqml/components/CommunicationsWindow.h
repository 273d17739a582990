#pragma once

#include "ui/pc/libqml/window/Window.h"

#include <QPointer>

namespace Models {
class TabbedCommunicationsModel;
}
namespace Providers {
class Factory;
}
namespace Ulm {
namespace Controllers {
class CommunicationSession;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {
class CommunicationSessionUiData;
class CommunicationSessionUiHelper;
class TabData;
} // namespace Utils

namespace QML {

// A communication shown in a window of its own instead of a main-window tab. The window holds the
// tab data it shows and binds it; its QML content and geometry handling come with their own work.
class CommunicationsWindow : public Window {
    Q_OBJECT
    Q_PROPERTY(QObject* commsSessionUiData READ uiDataObject CONSTANT)
public:
    CommunicationsWindow(Ulm::Sessions::SessionManagerBase* session, Utils::CommunicationSessionUiData* uiData,
                         Utils::TabData* creationUiData, const Providers::Factory* factory, bool onTop,
                         Utils::CommunicationSessionUiHelper* uiHelper, Models::TabbedCommunicationsModel* tabModel,
                         QWindow* parent = nullptr);
    ~CommunicationsWindow() override;

    Utils::CommunicationSessionUiData* getUiData() const { return m_UiData.data(); }
    // The session of the window's UI data; null when there is none or it has gone.
    Ulm::Controllers::CommunicationSession* getSession() const;
    // Binds the shown tab data to this window.
    void Activate();

    // A window that asked for attention while it could not be shown.
    bool hasPendingAlert() const { return m_PendingAlert; }
    void setPendingAlert(bool pending) { m_PendingAlert = pending; }

private:
    QObject* uiDataObject() const;

    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    QPointer<Utils::CommunicationSessionUiData> m_UiData;
    QPointer<Utils::TabData> m_CreationUiData;
    QPointer<Models::TabbedCommunicationsModel> m_TabModel;
    bool m_PendingAlert = false;
};

} // namespace QML
