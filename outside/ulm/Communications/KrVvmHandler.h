#pragma once

#include "outside/ulm/Communications/GreetingsData.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTimer>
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
    int voicemailSyncs() const { return m_VoicemailSyncs; }
    int greetingSyncs() const { return m_GreetingSyncs; }

    // The server's greeting of a kind, or null. The handler keeps it.
    GreetingsData* getGreetingsDataForType(KorvelVisualVoicemail::Enums::GreetingType type) const
    {
        return m_Greetings.value(int(type));
    }
    // Makes the greeting the active one; the handler owns it from now on. The server answers on a
    // later turn of the event loop: the greeting as the active one, or a failure when scripted.
    void setActiveGreeting(GreetingsData* greeting)
    {
        if (!greeting)
            return;
        greeting->setParent(this);
        ++m_SavedGreetings;
        QPointer<GreetingsData> saved(greeting);
        const bool fail = m_FailNextSave;
        m_FailNextSave = false;
        QTimer::singleShot(0, this, [this, saved, fail] {
            if (!saved)
                return;
            if (fail) {
                delete saved.data();
                emit savingGreetingFailed();
                return;
            }
            if (saved->kind() == int(KorvelVisualVoicemail::Enums::GreetingType::Name)
                || saved->kind() == int(KorvelVisualVoicemail::Enums::GreetingType::Custom)) {
                delete m_Greetings.value(saved->kind());
                m_Greetings.insert(saved->kind(), saved.data());
            }
            // The previous active greeting goes unless the server keeps it as its kind's greeting.
            if (m_Active && m_Active.data() != saved.data() && !m_Greetings.values().contains(m_Active.data()))
                delete m_Active.data();
            m_Active = saved.data();
            emit activeGreetingChanged(saved.data());
        });
    }
    GreetingsData* activeGreeting() const { return m_Active.data(); }
    int savedGreetings() const { return m_SavedGreetings; }

    // Test control: the server holds a greeting of the kind (replacing an earlier one).
    void setServerGreeting(int kind, const QString& folder, const QString& fileName, int duration)
    {
        auto* greeting = new GreetingsData(kind, this);
        greeting->setFolder(folder);
        greeting->setFileName(fileName);
        greeting->setDuration(duration);
        delete m_Greetings.value(kind);
        m_Greetings.insert(kind, greeting);
    }
    // Test control: the next save fails.
    void failNextGreetingSave() { m_FailNextSave = true; }
    // Test control: the server deletes the greeting of the kind.
    void deleteServerGreeting(KorvelVisualVoicemail::Enums::GreetingType type)
    {
        GreetingsData* greeting = m_Greetings.take(int(type));
        if (greeting == m_Active.data())
            m_Active.clear();
        delete greeting;
        emit greetingDeleted(type);
    }

signals:
    void synchronizeRequested(const QString& what);
    void activeGreetingChanged(Ulm::Communications::GreetingsData* greeting);
    void savingGreetingFailed();
    void greetingDeleted(KorvelVisualVoicemail::Enums::GreetingType type);

private:
    QHash<int, GreetingsData*> m_Greetings;
    QPointer<GreetingsData> m_Active;
    bool m_FailNextSave = false;
    int m_SavedGreetings = 0;
    int m_VoicemailSyncs = 0;
    int m_GreetingSyncs = 0;
};

} // namespace Communications
} // namespace Ulm
