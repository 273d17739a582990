#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Models {

// The messages of one chat as the core lists them; QML reads its message kinds.
class ChatModel : public QObject {
    Q_OBJECT
public:
    enum MessageType { Text = 0, File = 1, System = 2, Image = 3 };
    Q_ENUM(MessageType)

    using QObject::QObject;

    // The stored source of a message; control surface: setMessageSource.
    QString getMessageSource(const QString& messageId) const { return m_Sources.value(messageId); }
    void setMessageSource(const QString& messageId, const QString& source) { m_Sources.insert(messageId, source); }

private:
    QHash<QString, QString> m_Sources;
};

} // namespace Models
} // namespace Ulm
