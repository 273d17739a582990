#pragma once

#include <QObject>
#include <QStringList>

namespace Ulm {
namespace Sessions {

// The SIP side of a session: the waiting voice messages and capability requests.
class TundraSipSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void requestCapabilityForPhone(const QString& number) { m_Calls << QStringLiteral("capability ") + number; }
    QStringList calls() const { return m_Calls; }

signals:
    // Waiting voice messages as the message-waiting notice tells them.
    void voiceMessageCount(int count);

private:
    QStringList m_Calls;
};

} // namespace Sessions
} // namespace Ulm
