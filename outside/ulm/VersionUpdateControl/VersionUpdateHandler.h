#pragma once

#include "outside/ulm/VersionUpdateControl/VersionUpdateData.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace VersionUpdateControl {

// Finds and downloads new versions of the program; here its download signals, which tests and the
// demo emit, and its channels and automatic-update flag, which the control surface sets.
class VersionUpdateHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    using UpdateChannel = VersionUpdateData::UpdateChannel;

    QList<UpdateChannel> getAvailableUpdateChannels() const { return m_Channels; }
    UpdateChannel getCurrentUpdateChannel() const { return m_Current; }
    bool isAutomaticUpdateOn() const { return m_AutomaticUpdateOn; }

    // Control surface: the channels the service offers (announced), the channel it picks when the
    // current one goes away (announced as chosen on availability), whether automatic updates are
    // available (announced).
    void setAvailableUpdateChannels(const QList<UpdateChannel>& channels)
    {
        m_Channels = channels;
        emit updateChannelsChanged(channels);
    }
    void setCurrentUpdateChannel(UpdateChannel channel) { m_Current = channel; }
    void announceChannelOnAvailability(UpdateChannel channel) { emit updateChannelChangedOnAvailability(channel); }
    void setAutomaticUpdateAvailable(bool available) { emit automaticUpdateEnabledChanged(available); }
    int channelChangeCount() const { return m_ChannelChanges; }

    // The state the updater relaunches into (0: the program starts again after the install);
    // set by tests.
    int getApplicationState() const { return m_ApplicationState; }
    void setApplicationState(int state) { m_ApplicationState = state; }
    // The argument text handed to the updater before it starts: recorded, in order.
    void setArgumentsForUpdater(const QString& arguments) { m_ArgumentsForUpdater << arguments; }
    QStringList argumentsForUpdater() const { return m_ArgumentsForUpdater; }

public slots:
    void setAutomaticUpdateOn(bool on) { m_AutomaticUpdateOn = on; }
    void onUpdateChannelChanged(Ulm::VersionUpdateControl::VersionUpdateData::UpdateChannel channel)
    {
        m_Current = channel;
        ++m_ChannelChanges;
    }

signals:
    void updateChannelsChanged(QList<Ulm::VersionUpdateControl::VersionUpdateData::UpdateChannel> channels);
    void automaticUpdateEnabledChanged(bool enabled);
    void updateChannelChangedOnAvailability(Ulm::VersionUpdateControl::VersionUpdateData::UpdateChannel channel);
    void downloadStarted();
    void downloadComplete();
    // A download failed; a mandatory update cannot be put off.
    void downloadError(bool isMandatory);

private:
    QList<UpdateChannel> m_Channels;
    UpdateChannel m_Current = VersionUpdateData::None;
    bool m_AutomaticUpdateOn = false;
    int m_ChannelChanges = 0;
    int m_ApplicationState = 0;
    QStringList m_ArgumentsForUpdater;

    // ---- Update checks ----
public:
    // Whether a newer version waits (control surface beside).
    bool getUpdateAvailable() const { return m_UpdateAvailable; }
    void setUpdateAvailable(bool available) { m_UpdateAvailable = available; }
    // Starts an update check; the three arguments are recorded as "a b c", in order.
    void checkForUpdate(int a, int b, int c) { m_UpdateChecks << QStringLiteral("%1 %2 %3").arg(a).arg(b).arg(c); }
    QStringList updateChecks() const { return m_UpdateChecks; }

private:
    bool m_UpdateAvailable = false;
    QStringList m_UpdateChecks;
};

} // namespace VersionUpdateControl
} // namespace Ulm
