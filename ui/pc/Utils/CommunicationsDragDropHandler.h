#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "ui/pc/Utils/DroppedIds.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QSignalMapper;

namespace Dialogs {
class MessageWindow;
}
namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Controllers {
class CommsSessionController;
class CommunicationSession;
} // namespace Controllers
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

class CommunicationSessionUiHelper;

// Decides whether contacts or active communications dragged onto a session may be dropped there,
// and carries the drop out: adds the people, or asks whether to transfer, start a conference or
// chat. The dragged text is decimal contact ids joined by ","; it may come from any program, so
// every part is read as a number and only ids of known contacts or sessions are kept.
class CommunicationsDragDropHandler : public QObject {
    Q_OBJECT
public:
    enum DropType : int {
        SingleCommunication = 1,
        SingleContact = 2,
        MultipleCommunications = 3,
        MultipleContacts = 4,
    };
    Q_ENUM(DropType)

    // A drag carrying more ids than this, or a longer text, is refused as a whole.
    static constexpr int kMaxDroppedIds = DroppedIds::kMaxIds;
    static constexpr int kMaxDropTextLength = DroppedIds::kMaxTextLength;

    CommunicationsDragDropHandler(Ulm::Sessions::SessionManagerBase* session, bool transferOnDrop,
                                  CommunicationSessionUiHelper* uiHelper, QObject* parent);

    Q_INVOKABLE void handleDropOnCommunication(Ulm::Controllers::CommunicationSession* session, const QString& ids,
                                               bool containsContacts);
    Q_INVOKABLE bool checkDropAllowed(Ulm::Controllers::CommunicationSession* session, const QString& ids,
                                      bool containsContacts);
    Q_INVOKABLE QString mergeSelections(const QString& actives, const QString& contacts) const;
    Q_INVOKABLE bool isAnyContactOffline(const QString& ids) const;

    // The dragged text as it will be used: every part a decimal id of a known contact or session,
    // in order, joined by ","; empty when nothing is left or the text is too long.
    QString sanitizeIds(const QString& ids) const;
    static DropType getDropType(const QString& ids, bool containsContacts);

public slots:
    void transferButtonClicked(const QString& ids);
    void addSessionToConference(const QString& ids);
    void chatButtonClicked(const QString& ids);

private:
    void handleSingleItemDrop(Ulm::Controllers::CommunicationSession* target, const QString& id, bool noTransfer);
    void handleMultipleItemsDrop(Ulm::Controllers::CommunicationSession* target, const QString& ids,
                                 bool containsContacts);
    void createTransferOrConferenceDialog(Ulm::Controllers::CommunicationSession* target,
                                          Ulm::Controllers::CommunicationSession* dragged, const QString& draggedName,
                                          const QString& targetName, const QString& ids, bool allowedToInvite,
                                          bool canTransfer);
    QSignalMapper* getCreateSignalMapper(QAbstractButton* button, const QString& text);
    void addDelayedParticipants(Ulm::Controllers::CommunicationSession* session, const QString& ids,
                                QAbstractButton* button, Dialogs::MessageWindow* box);
    bool canInviteContacts(Ulm::Controllers::CommunicationSession* session, const QString& ids) const;
    Ulm::Controllers::CommunicationSession* sessionOf(const QString& id) const;
    Ulm::Contacts::ContactPtr contactOf(const QString& id) const;
    Ulm::Contacts::IContact* storedContactOf(const QString& id) const;

    QPointer<Ulm::Controllers::CommsSessionController> m_SessionController;
    QSharedPointer<Ulm::Contacts::Contacts> m_Contacts;
    CommunicationSessionUiHelper* m_UiHelper = nullptr;
    bool m_TransferOnDrop = false;
};

} // namespace Utils
