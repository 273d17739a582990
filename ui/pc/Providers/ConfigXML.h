/*
 * Implements the QML-facing configuration interface on top of members that the constructor fills
 * from a session. The getters return those members without locking or computing anything, so they
 * are cheap enough for bindings. Only setVoiceMailEnabled changes a member after construction and
 * announces it; a new session's configuration needs a new object.
 */
#pragma once

#include "ui/pc/libqml/utils/ConfigXML.h"

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Providers {

// The session's configuration as QML reads it: read once when the session opens; only the
// voicemail flag follows the core while the session lasts.
class ConfigXML : public QML::ConfigXML {
    Q_OBJECT
public:
    // The session may be null, in which case the object reports the defaults given at the members
    // below. The session pointer is not kept.
    ConfigXML(Ulm::Sessions::SessionManagerBase* session, QObject* parent);

    bool playingFileIntoCall() const override { return m_PlayingFileIntoCall; }
    bool offlineMsgIndicatorEnabled() const override { return m_OfflineMsgIndicatorEnabled; }
    bool conferenceBridgeAutoDetect() const override { return m_ConferenceBridgeAutoDetect; }
    bool roomsUseUVS() const override { return m_RoomsUseUVS; }
    bool conferenceModeratorControls() const override { return m_ConferenceModeratorControls; }
    // Holds a CallTransferType value, passed as int; NoCT when the configured text is not
    // recognised.
    int callTransferType() const override { return m_CallTransferType; }
    bool presenceEnabled() const override { return m_PresenceEnabled; }
    bool locationEnabled() const override { return m_LocationEnabled; }
    bool projectRoomsEnabled() const override { return m_ProjectRoomsEnabled; }
    bool vorraEnabled() const override { return m_VorraEnabled; }
    bool crossLaunchRoomEnabled() const override { return m_CrossLaunchRoomEnabled; }
    // The one getter whose result can change during the object's life; voiceMailEnabledChanged
    // tells when.
    bool voiceMailEnabled() const override { return m_VoiceMailEnabled; }
    bool visualVoiceMailEnabled() const override { return m_VisualVoiceMailEnabled; }
    // No banner is offered by this implementation: there is no loader, and the height of 0 below
    // reserves no space for one.
    QObject* bannerUrlLoader() const override { return nullptr; }
    int bannerHeight() const override { return 0; }
    bool xmppEnabled() const override { return m_XmppEnabled; }
    bool chatEnabled() const override { return m_ChatEnabled; }
    // Derived rather than read: true when chat, audio calls, presence and one further key are all
    // off.
    bool isRovaOnly() const override { return m_IsRovaOnly; }
    bool chatImSyncEnabled() const override { return m_ChatImSyncEnabled; }
    bool audioCallsEnabled() const override { return m_AudioCallsEnabled; }
    bool transferButtonEnabled() const override { return m_TransferButtonEnabled; }
    bool conferenceButtonEnabled() const override { return m_ConferenceButtonEnabled; }
    bool callParkButtonEnabled() const override { return m_CallParkButtonEnabled; }
    // Already includes the chat flag, so callers need not check chatEnabled as well.
    bool groupMessagingEnabled() const override { return m_GroupMessagingEnabled; }
    int messageRetentionTimeDays() const override { return m_MessageRetentionTimeDays; }
    // The two limits are passed on as configured; nothing here checks that the minimum is below
    // the maximum.
    int numberOfRingsRangeMax() const override { return m_NumberOfRingsRangeMax; }
    int numberOfRingsRangeMin() const override { return m_NumberOfRingsRangeMin; }
    QStringList contactsNameReplaceKeywords() const override { return m_ContactsNameReplaceKeywords; }
    bool isConferoOnlyChat() const override { return m_IsConferoOnlyChat; }
    bool groupMessagingUsePlenarStyleParticipantManagement() const override { return m_PlenarStyleParticipants; }

    // "talk-first", "blind" and "full" (exactly so); anything else is no transfer.
    static CallTransferType transferTypeFromText(const QString& text);

public slots:
    // Also the slot for the voicemail helper's signal. It is connected directly, so it runs in the
    // thread that emits the signal.
    void setVoiceMailEnabled(bool voiceMailEnabled);

private:
    // The initial values matter: they are what QML sees when the constructor returns early for
    // want of a configuration.
    bool m_PlayingFileIntoCall = false;
    bool m_OfflineMsgIndicatorEnabled = false;
    bool m_ConferenceBridgeAutoDetect = false;
    bool m_RoomsUseUVS = false;
    bool m_ConferenceModeratorControls = false;
    int m_CallTransferType = NoCT;
    bool m_PresenceEnabled = false;
    bool m_LocationEnabled = false;
    bool m_ProjectRoomsEnabled = false;
    bool m_VorraEnabled = false;
    bool m_CrossLaunchRoomEnabled = false;
    bool m_VoiceMailEnabled = false;
    bool m_VisualVoiceMailEnabled = false;
    bool m_XmppEnabled = false;
    bool m_ChatEnabled = false;
    // Stays false without a configuration, although all the flags it is derived from are false
    // too.
    bool m_IsRovaOnly = false;
    bool m_ChatImSyncEnabled = false;
    bool m_AudioCallsEnabled = false;
    bool m_TransferButtonEnabled = false;
    bool m_ConferenceButtonEnabled = false;
    bool m_CallParkButtonEnabled = false;
    bool m_GroupMessagingEnabled = false;
    int m_MessageRetentionTimeDays = 0;
    int m_NumberOfRingsRangeMax = 0;
    int m_NumberOfRingsRangeMin = 0;
    QStringList m_ContactsNameReplaceKeywords;
    bool m_IsConferoOnlyChat = false;
    bool m_PlenarStyleParticipants = false;
};

} // namespace Providers
