#pragma once

#include "outside/ulm/Data/MessageWithContext.h"

#include <QObject>
#include <QString>

namespace Ulm {
namespace Communications {

// The session's chat messages as the views see them: conversations change and load, attachments
// fail, and the badge of the user's own messages resets.
class KrMessageHandler : public QObject {
    Q_OBJECT
public:
    explicit KrMessageHandler(QObject* parent = nullptr) : QObject(parent)
    {
        qRegisterMetaType<Ulm::Data::MessageWithContext::Data>("Ulm::Data::MessageWithContext::Data");
    }

signals:
    void krConversationUpdated(const Ulm::Data::MessageWithContext::Data& data);
    void krConversationLoaded(const Ulm::Data::MessageWithContext::Data& data);
    void showFileError(QString title, QString text);
    void showAppUpgradePopup(QString title, QString text);
    void resetSelfBadgeCount(QString conversationId);
};

} // namespace Communications
} // namespace Ulm
