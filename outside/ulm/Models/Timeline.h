#pragma once

#include "outside/ulm/Data/Comms.h"
#include "outside/ulm/Data/KrBLFInfo.h"
#include "outside/ulm/Communications/GreetingsData.h"
#include "outside/ulm/Communications/LibraryRecords.h"
#include "outside/ulm/Data/TimeLineInfo.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Models/TimelineEntry.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Contacts {
class Contacts;
}
namespace Controllers {
class CommunicationSession;
}
namespace Models {
class TimelineEntryMeetings;

// The core's history list of one session: calls, chats and voicemails, newest first. The
// stand-in holds the entries a test or the demo data puts in, and records what the program asks.
class Timeline : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool voicemailRetrievalFailed READ voicemailRetrievalFailed NOTIFY retrievalFailedChanged)
    Q_PROPERTY(bool calllogsRetrievalFailed READ calllogsRetrievalFailed NOTIFY retrievalFailedChanged)
    Q_PROPERTY(int newChatsCount READ newChatsCount NOTIFY newChatsCountChanged)
    Q_PROPERTY(int newCallsCount READ newCallsCount NOTIFY newCallsCountChanged)
    Q_PROPERTY(int unreadVoiceMailsCount READ unreadVoiceMailsCount NOTIFY newVoiceMailsCountChanged)
    Q_PROPERTY(int blfContactOnCallCount READ blfContactOnCallCount NOTIFY blfContactOnCallCountChanged)
public:
    enum Role {
        ItemTypeRole = 322,
        ModelItemRole = 331,
        ContactRole = 332,
        TimelineEntryRole = 350,
        SortRole = 359,
        SubTypeRole = 0x1000 + 1,
        UserNameRole,
        TimestampRole,
        DeleteStatusRole,
        IsSelectedRole,
        IsAdHocRoomRole,
        DateGroupRole,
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

    // The counts behind the main window's badges: chats with unread messages, calls not seen yet,
    // unheard voicemails, and busy-lamp contacts on a call (a busy-lamp state of 1).
    int newChatsCount() const { return m_NewChats; }
    int newCallsCount() const { return m_NewCalls; }
    int unreadVoiceMailsCount() const { return m_UnreadVoiceMails; }
    int blfContactOnCallCount() const { return m_BlfOnCall; }

    // Entries of one type, in list order.
    QList<TimelineEntry*> getTimelineEntryForType(int type) const;
    QDateTime lastCallLogsVisitedTime() const { return m_LastCallLogsVisited; }

    // Control surface: an entry arrives (the model takes it) with its row's item type; a batch
    // arrives as one insertion.
    void addEntry(TimelineEntry* entry, int itemType = 4);
    void addEntries(const QList<TimelineEntry*>& entries, int itemType = 4);
    void removeEntry(int row);
    void clearEntries();
    QStringList calls() const { return m_Calls; }
    void setNetworkAvailable(bool available) { m_NetworkAvailable = available; }
    // How the core answers a voicemail deletion (Deleted unless a test says otherwise).
    void setDeleteAnswer(Communications::DeleteStatus status) { m_DeleteAnswer = status; }
    void setRetrievalFailed(bool voicemails, bool callLogs);
    bool voicemailRetrievalFailed() const { return m_VoicemailRetrievalFailed; }
    bool calllogsRetrievalFailed() const { return m_CalllogsRetrievalFailed; }
    QString entryToBeDeleted() const { return m_ToBeDeleted; }
    // The entry with this message id or chat id, or null.
    TimelineEntry* findEntry(const QString& id) const;
    // Whether the chats, or the voicemails, come from the session's library clients.
    bool chatsFromLibrary() const;
    bool voicemailsFromLibrary() const;

    // The libraries' lists: the entries of the kind become exactly these (kept entries are
    // updated in place, new ones go where their time sorts them, missing ones leave).
    void takeChats(const QList<Ulm::Communications::ChatSummary>& chats);
    void takeVoicemails(const QList<Ulm::Communications::VoicemailSummary>& voicemails);
    // A library reported a conversation or voicemail gone; an unknown id is logged and skipped.
    void dropLibraryEntry(int type, const QString& id);

    Q_INVOKABLE bool networkAvailable() const { return m_NetworkAvailable; }
    Q_INVOKABLE void setTimelineEntryToBeDeleted(const QString& id);
    Q_INVOKABLE void deleteSelectedTimelineChatIds(const QStringList& ids);
    Q_INVOKABLE void deleteSelectedTimelineVVMs(const QStringList& ids);
    Q_INVOKABLE void deleteSelectedTimelineCallIds(const QStringList& ids);
    // Deletes the voicemail that setTimelineEntryToBeDeleted prepared (the voicemail panel's
    // confirmed Delete); nothing when the prepared entry is no voicemail.
    Q_INVOKABLE void deleteSeletedVoicemailEntry();
    Q_INVOKABLE QStringList getUnreadMsgIds(QObject* entry) const;
    Q_INVOKABLE int getUnreadMsgCount(QObject* entry) const;
    Q_INVOKABLE void fetchMoreChatThreads() { m_Calls << QStringLiteral("fetchMoreChatThreads"); }

signals:
    void setNumberOfVMsToBeDeleted();
    void voicemailDeleteFailed();
    void voicemailSetReadStatusFailed();
    void clearSelectedTimelineEntry();
    void deleteTimelineCallIds(const QList<int>& ids);
    void deleteTimelineChatIds(const QStringList& ids);
    void removeSelectedItemFromPanelC(QStringList ids);
    void retrievalFailedChanged();
    void newChatsCountChanged();
    void newCallsCountChanged();
    void newVoiceMailsCountChanged();
    void blfContactOnCallCountChanged();

public slots:
    // Asks the core to delete one voicemail; the session reports the outcome.
    void deleteVoiceMail(const QString& id);
    // The outcome of a deletion: a deleted voicemail leaves the list, a failed one stays.
    void removeVoiceMailMessage(const QString& id, Ulm::Communications::DeleteStatus status);
    void voiceMailListReceived(QList<Ulm::Data::Call::TimeLineInfo*> list);
    // A confirmed deletion dialog: deletes the prepared entry when the tag is the one of its kind.
    void handleKrwDialogCallback(Ulm::KrwDialog::DialogTag tag, Ulm::KrwDialog::DialogAction action);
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
    // Tells the views that the row's data changed (an unknown row is skipped).
    void refreshRow(int row);
    void onBlfInfoReceived(Ulm::Data::Call::KrBLFInfo* info);
    void onBlfContactStateChanged(Ulm::Data::Call::KrBLFInfo* info);

private:
    struct Row {
        QPointer<TimelineEntry> entry;
        int itemType;
    };
    void removeRows(const std::function<bool(const TimelineEntry&)>& matches);
    // The meeting rooms' rows, in their order; a room's row leaves with the record it was made of.
    QList<TimelineEntryMeetings*> meetingEntries() const;
    void dropMeeting(TimelineEntryMeetings* meeting);
    void placeMeetings();
    int meetingPlace(const TimelineEntryMeetings& meeting) const;
    // The calls of the user's call log that the user deleted, as the call log's server keeps them
    // (in the user's local data, so that they stay deleted at the next start), at most the newest
    // kMaxDeletedCalls.
    QStringList deletedCalls() const;
    void noteDeletedCalls(const QStringList& ids);
    static constexpr int kMaxDeletedCalls = 1000;
    void clearNew(std::initializer_list<int> types);
    void connectLibraries();
    // Records each call the session's core plays as a history entry once its session ends.
    void connectCalls();
    void recordCall(const Controllers::CommunicationSession& session, bool incoming, const QDateTime& start,
                    int connectedSeconds);
    // Whether a call entry passes the call log's direction filter (other entries always do).
    bool passesCallLogFilter(const TimelineEntry& entry) const;
    // Inserts the entry where its time sorts it (newest first).
    void insertSorted(TimelineEntry* entry, int itemType = 4);
    // Tells the views an entry changed; a row whose (new) time sorts it elsewhere goes there.
    void notifyChanged(TimelineEntry* entry);
    // Counts the new entries of each kind again and tells of each count that changed.
    void updateCounts();
    void updateBlfCount();
    // Counts again whenever the entry's seen state changes.
    void watchEntry(TimelineEntry* entry);
    // The stored contact that holds the number; for a number no stored contact holds, the
    // row's temporary contact (one per number, number under key 90), which a stored holder of
    // the number replaces.
    Contacts::IContact* contactOf(const QString& number);
    // The names of the people of the numbers, ", "-joined: a stored contact by its name, any
    // other number by itself.
    QString peopleTitle(const QStringList& numbers);
    // Gives every one-number row without a stored contact its number's contact, and every group
    // of the library the names of its people.
    void resolveContacts();

    // The meeting record each meeting row was made of (the records are the timeline's children).
    QHash<QObject*, QPointer<Data::Call::KrwMeetingInfo>> m_MeetingRecords;
    QPointer<Sessions::SessionManagerBase> m_Session;
    QPointer<Contacts::Contacts> m_Contacts;
    // A look at the rows' contacts is due once the contacts' change is done.
    bool m_ResolvePending = false;
    int m_Mode;
    bool m_UsesCallHistory = true;
    QList<Row> m_Rows;
    bool m_NetworkAvailable = true;
    Communications::DeleteStatus m_DeleteAnswer = Communications::Deleted;
    bool m_VoicemailRetrievalFailed = false;
    bool m_CalllogsRetrievalFailed = false;
    QString m_ToBeDeleted;
    QDateTime m_LastCallLogsVisited;
    QStringList m_Calls;
    Data::Comms::CallLogDirection m_CallLogDirection = Data::Comms::CallLogNone;
    // Call entries the direction filter holds back, with their rows' item types.
    QList<Row> m_FilteredOut;
    QHash<QString, QSharedPointer<Contacts::IContact>> m_TemporaryContacts;
    int m_NewChats = 0;
    int m_NewCalls = 0;
    int m_UnreadVoiceMails = 0;
    int m_BlfOnCall = 0;
    QList<QPointer<Data::Call::KrBLFInfo>> m_BlfInfos;

public slots:
    // Marks every missed and unread entry as seen (recorded as "clearMissedHistory").
    void clearMissedHistory() { m_Calls << QStringLiteral("clearMissedHistory"); }
};

} // namespace Models
} // namespace Ulm
