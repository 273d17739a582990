#pragma once

#include <QFileInfo>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Communications {

// The session's visual-voicemail service as the views see it. The stand-in counts the requests
// to synchronise the voicemails and the greetings with the server.
class KrVvmHandler : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // A playable file for a voicemail's audio: a WAV file as it is, else the WAV beside an AMR
    // file of the same name; empty when there is none.
    Q_INVOKABLE QString getWavFromAMR(const QString& path) const
    {
        const QFileInfo info(path);
        if (info.suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0)
            return info.exists() ? path : QString();
        const QString wav = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".wav");
        return QFileInfo::exists(wav) ? wav : QString();
    }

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
    // Drops the voicemails and greetings kept on this computer (counted).
    void resetVVMData() { ++m_Resets; }
    int resets() const { return m_Resets; }
    int voicemailSyncs() const { return m_VoicemailSyncs; }
    int greetingSyncs() const { return m_GreetingSyncs; }

signals:
    void synchronizeRequested(const QString& what);

private:
    int m_VoicemailSyncs = 0;
    int m_GreetingSyncs = 0;
    int m_Resets = 0;
};

} // namespace Communications
} // namespace Ulm
