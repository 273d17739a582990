#pragma once

#include "ui/pc/Utils/Settings/Helpers/RingSignalHelper.h"
#include "ui/pc/Utils/Settings/PageContentProvider.h"

#include <QHash>
#include <QPointer>
#include <QUrl>

namespace Utils {
class SessionStateWatcherEnabler;

namespace Settings {

// The Services page: the switch of the hub of apps (with a link to it) and the options of the
// window of monitored team lines, with the ring signal of those lines. The line options appear
// once the busy-lamp controller has the user's monitored list.
class ServicesPageHandler : public PageContentProvider {
    Q_OBJECT
public:
    explicit ServicesPageHandler(QObject* parent);
    ~ServicesPageHandler() override;

    void populateSection(SettingsSection* section, const SettingsConfig& config, QObject* parent) override;
    QString getDescriptionText(const SettingsItem& item, bool silent) override;
    QString getErrorText(const SettingsItem& item, bool silent) override;
    QString getText(const SettingsItem& item, bool silent) override;
    bool setText(const SettingsItem& item, const QString& text) override;
    QStringList getValues(const SettingsItem& item, bool silent) override;

    // One call-centre agent state: its id, display name and status text.
    struct QueueState {
        QString id;
        QString displayName;
        QString statusText;
    };

signals:
    void activeCalls(bool activeCalls);
    void ringSignalsChanged(const QStringList& ringSignals);
    void ringSignalChanged(const QString& ringSignal);
    void openFileDialog(const QString& title, const QString& path, const QStringList& namefilters);
    void requestPresenceRules();
    void queuesStatusChanged(const QString& statusDescription);
    void enableQueueDropDowns(bool enable);

protected:
    bool event(QEvent* event) override;

private slots:
    void blfControllerReady(bool ready);
    void ringSignalFileSelected(const QUrl& fileUrl);
    void playRingSignal();
    void presenceRuleChanged();
    void callCenterServiceAssigned(bool assigned);
    void callCenterQueueNameReceived(const QString& queueServiceId, const QString& queueName);
    void addCallCenterAgentItems();
    void queuesStateChanged();
    void uploadCallCenterDetails();
    void callCenterAgentDataPublished(bool success);
    void sendPresenceRulesRequest();
    void sendCallCenterAgentDetailsRequest();
    void modifyMeetingPlatformSection();

private:
    void initSection(const SettingsConfig& config);
    void populateHubSettings(SettingsSection* section, QObject* parent);
    void populateRallinSettings(SettingsSection* section, QObject* parent);
    void updateRingSignals();
    Ulm::Data::UserLocalDataDb* userLocalData() const;

    QPointer<SessionStateWatcherEnabler> m_XmppStateEnabler;
    QPointer<SessionStateWatcherEnabler> m_NetworkEnabler;
    QPointer<SettingsItem> m_RallinColumn;
    QList<Helpers::RingSignal> m_RingSignalFiles;
    QList<StringsPair> m_RingSignals;
    QString m_CurrentRingSignal;
    QHash<int, QString> m_PresenceForwardNumbers;
    QPointer<SettingsItem> m_QueuesColumn;
    QPointer<SettingsItem> m_MeetingMethodColumn;
    QList<QueueState> m_QueueStates;
    int m_CurrentQueueState = -1;
    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
};

} // namespace Settings
} // namespace Utils
