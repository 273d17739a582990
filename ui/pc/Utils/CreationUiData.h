#pragma once

#include "ui/pc/Models/CreationUiModes.h"
#include "ui/pc/Utils/TabData.h"

#include <QPointer>

namespace Dialogs {
class MessageWindow;
}
namespace Providers {
class Factory;
}
namespace Ulm {
namespace Models {
class ContactSelectionModel;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

// A tab in which the user composes something new (a message, a space, a contact, a group, a room
// invitation) before any session exists: the kind, the contacts chosen and the space name. The
// tab ends itself (deleteLater) once the user has finished or cancelled.
class CreationUiData : public TabData {
    Q_OBJECT
    Q_PROPERTY(QObject* contactSelectionModel READ contactSelectionModelObject CONSTANT)
    Q_PROPERTY(bool hasInputData READ hasInputData WRITE setHasInputData NOTIFY hasInputDataChanged)
    Q_PROPERTY(int mode READ modeValue CONSTANT)
    Q_PROPERTY(QString title READ modeTitle CONSTANT)
    Q_PROPERTY(QString spaceName READ spaceName NOTIFY spaceNameChanged)
public:
    CreationUiData(const Providers::Factory* factory, Ulm::Sessions::SessionManagerBase* sessionManager,
                   Models::CreationUiModes::Mode mode, QObject* parent = nullptr);
    ~CreationUiData() override;

    Models::CreationUiModes::Mode mode() const { return m_Mode; }
    Ulm::Models::ContactSelectionModel* contactSelectionModel() const { return m_ContactSelectionModel; }
    QString spaceName() const { return m_SpaceName; }
    void setSpaceName(const QString& name);
    bool hasInputData() const { return m_HasInputData; }
    void setHasInputData(bool hasInputData);
    Dialogs::MessageWindow* closeConfirmation() const;

    // Sends the first message of a new chat and ends the tab.
    Q_INVOKABLE void startChatAndCloseUi(const QString& message);
    // The page that shows the tab's content; empty for an unknown kind.
    Q_INVOKABLE QString getSource() const;

signals:
    void hasInputDataChanged(bool hasInputData);
    void startChat(QString message);
    void spaceNameChanged(QString spaceName);

public slots:
    // Never closes at once: without input the tab goes on the next turn, with input the user is
    // asked first. Returns false.
    bool closeUi() override;

protected:
    bool event(QEvent* event) override;

private:
    QObject* contactSelectionModelObject() const;
    int modeValue() const { return static_cast<int>(m_Mode); }
    QString modeTitle() const { return Models::CreationUiModes::getText(m_Mode); }

    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    Models::CreationUiModes::Mode m_Mode;
    QString m_SpaceName;
    Ulm::Models::ContactSelectionModel* m_ContactSelectionModel = nullptr;
    QPointer<Dialogs::MessageWindow> m_CloseConfirmationDialog;
    QPointer<const Providers::Factory> m_Factory;
    bool m_HasInputData = false;
};

} // namespace Utils
