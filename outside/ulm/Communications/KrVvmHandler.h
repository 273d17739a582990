#pragma once

#include <QObject>

namespace Ulm {
namespace Communications {

// The session's visual-voicemail service as the views see it. The stand-in counts the requests
// to synchronise the voicemails and the greetings with the server.
class KrVvmHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void synchronizeVoicemailItems()
    {
        ++m_VoicemailSyncs;
        emit synchronizeRequested(QStringLiteral("voicemails"));
    }
    void synchronizeGreetingsItems()
    {
        ++m_GreetingSyncs;
        emit synchronizeRequested(QStringLiteral("greetings"));
    }
    int voicemailSyncs() const { return m_VoicemailSyncs; }
    int greetingSyncs() const { return m_GreetingSyncs; }

signals:
    void synchronizeRequested(const QString& what);

private:
    int m_VoicemailSyncs = 0;
    int m_GreetingSyncs = 0;
};

} // namespace Communications
} // namespace Ulm
