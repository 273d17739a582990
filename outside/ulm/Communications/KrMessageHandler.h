#pragma once

#include "outside/ulm/Data/MessageWithContext.h"

#include <QObject>
#include <QString>
#include <QStringList>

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

    // The conversation with one number ("conv:" and the normalised number in the stand-in), and
    // marking all its messages read (recorded for tests).
    QString getConversationId(const QString& number) const;
    void markAllMessagesReadForConversation(const QString& conversationId) { m_MarkedRead << conversationId; }
    QStringList markedRead() const { return m_MarkedRead; }

signals:
    void krConversationUpdated(const Ulm::Data::MessageWithContext::Data& data);
    void krConversationLoaded(const Ulm::Data::MessageWithContext::Data& data);
    void showFileError(QString title, QString text);
    void showAppUpgradePopup(QString title, QString text);
    void resetSelfBadgeCount(QString conversationId);

private:
    QStringList m_MarkedRead;
};

} // namespace Communications
} // namespace Ulm
