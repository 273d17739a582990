#pragma once

#include "outside/ulm/Data/Comms.h"
#include "outside/ulm/Data/KrBLFInfo.h"
#include "outside/ulm/Data/TimeLineInfo.h"
#include "outside/ulm/Models/TimelineEntry.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QList>
#include <QPointer>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Contacts {
class Contacts;
}
namespace Models {

// The core's history list of one session: calls, chats and voicemails, newest first. The
// stand-in holds the entries a test or the demo data puts in, and records what the program asks.
class Timeline : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ItemTypeRole = 322,
        ModelItemRole = 331,
        ContactRole = 332,
        TimelineEntryRole = 350,
        SortRole = 359,
    };
    // Mode 0: calls and chats; 1 adds voicemails; 2 adds voicemails of the second kind too.
    Timeline(Sessions::SessionManagerBase* session, Contacts::Contacts* contacts, int mode, QObject* parent = nullptr);

    int mode() const { return m_Mode; }
    // Whether the list holds the call history, and voicemails (mode 1 and up).
    bool usesCallHistory() const { return m_UsesCallHistory; }
    bool usesVoiceMails() const { return m_Mode >= 1; }
    void setUsesCallHistory(bool uses) { m_UsesCallHistory = uses; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Entries of one type, in list order.
    QList<TimelineEntry*> getTimelineEntryForType(int type) const;
    QDateTime lastCallLogsVisitedTime() const { return m_LastCallLogsVisited; }

    // Control surface: an entry arrives (the model takes it) with its row's item type.
    void addEntry(TimelineEntry* entry, int itemType = 4);
    void removeEntry(int row);
    QStringList calls() const { return m_Calls; }

signals:
    void setNumberOfVMsToBeDeleted();
    void voicemailDeleteFailed();
    void voicemailSetReadStatusFailed();
    void clearSelectedTimelineEntry();
    void deleteTimelineCallIds(const QList<int>& ids);
    void deleteTimelineChatIds(const QStringList& ids);
    void removeSelectedItemFromPanelC(QStringList ids);

public slots:
    void setLastCallLogsVisitedTime(const QDateTime& time);
    void fetchCallLogs();
    void fetchVoiceMails();
    void refreshVoiceMails();
    void callLogFilterChanged(Ulm::Data::Comms::CallLogDirection direction);
    void voicemailTypeFilterChagned(Ulm::Data::Comms::VisualVoicemailType type);
    void pauseMedia();
    void mediaMuteChanged(bool mute);
    void mediaVolumeChanged(int volume);
    void messageTypeFilterChanged(Ulm::Data::Comms::MessageType type);
    void blfContactTypeFilterChanged(Ulm::Data::Comms::BLFContactType type);
    // Takes the record.
    void onMeetingInfoCreated(Ulm::Data::Call::KrwMeetingInfo* info);
    void onCustomMeetingDeleted(int index);
    void onCustomMeetingSaved();
    void clearMissedCalls();
    void clearMissedCallsAndVoiceMails();
    void clearMissedChatItems();
    void clearUnreadVoiceMails();
    void refreshUI();
    void onBlfInfoReceived(Ulm::Data::Call::KrBLFInfo* info);
    void onBlfContactStateChanged(Ulm::Data::Call::KrBLFInfo* info);

private:
    struct Row {
        QPointer<TimelineEntry> entry;
        int itemType;
    };
    int m_Mode;
    bool m_UsesCallHistory = true;
    QList<Row> m_Rows;
    QDateTime m_LastCallLogsVisited;
    QStringList m_Calls;
};

} // namespace Models
} // namespace Ulm
