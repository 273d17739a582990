/*
 * Defines the abstract set of configuration values that QML binds to, while a subclass supplies
 * them through pure virtual getters. Apart from voice mail, the properties are CONSTANT: QML reads
 * them without expecting a change signal, so their values have to hold for the object's lifetime.
 * Voice mail availability may change while the interface is up and carries its own notification.
 */
#pragma once

#include <QObject>
#include <QStringList>

namespace QML {

// What QML reads of the signed-in session's configuration to decide which buttons, panes and
// features to show. The session supplies the values (Providers::ConfigXML).
class ConfigXML : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool playingFileIntoCall READ playingFileIntoCall CONSTANT)
    Q_PROPERTY(int callTransferType READ callTransferType CONSTANT)
    Q_PROPERTY(bool offlineMsgIndicatorEnabled READ offlineMsgIndicatorEnabled CONSTANT)
    Q_PROPERTY(bool conferenceBridgeAutoDetect READ conferenceBridgeAutoDetect CONSTANT)
    Q_PROPERTY(bool roomsUseUVS READ roomsUseUVS CONSTANT)
    Q_PROPERTY(bool conferenceModeratorControls READ conferenceModeratorControls CONSTANT)
    Q_PROPERTY(bool presenceEnabled READ presenceEnabled CONSTANT)
    Q_PROPERTY(bool locationEnabled READ locationEnabled CONSTANT)
    Q_PROPERTY(bool projectRoomsEnabled READ projectRoomsEnabled CONSTANT)
    Q_PROPERTY(bool vorraEnabled READ vorraEnabled CONSTANT)
    Q_PROPERTY(bool crossLaunchRoomEnabled READ crossLaunchRoomEnabled CONSTANT)
    Q_PROPERTY(bool voiceMailEnabled READ voiceMailEnabled NOTIFY voiceMailEnabledChanged)
    Q_PROPERTY(bool visualVoiceMailEnabled READ visualVoiceMailEnabled CONSTANT)
    Q_PROPERTY(QObject* bannerUrlLoader READ bannerUrlLoader CONSTANT)
    Q_PROPERTY(int bannerHeight READ bannerHeight CONSTANT)
    Q_PROPERTY(bool xmppEnabled READ xmppEnabled CONSTANT)
    Q_PROPERTY(bool chatEnabled READ chatEnabled CONSTANT)
    Q_PROPERTY(bool isRovaOnly READ isRovaOnly CONSTANT)
    Q_PROPERTY(bool chatImSyncEnabled READ chatImSyncEnabled CONSTANT)
    Q_PROPERTY(bool audioCallsEnabled READ audioCallsEnabled CONSTANT)
    Q_PROPERTY(bool transferButtonEnabled READ transferButtonEnabled CONSTANT)
    Q_PROPERTY(bool conferenceButtonEnabled READ conferenceButtonEnabled CONSTANT)
    Q_PROPERTY(bool callParkButtonEnabled READ callParkButtonEnabled CONSTANT)
    Q_PROPERTY(int messageRetentionTimeDays READ messageRetentionTimeDays CONSTANT)
    Q_PROPERTY(bool groupMessagingEnabled READ groupMessagingEnabled CONSTANT)
    Q_PROPERTY(int numberOfRingsRangeMax READ numberOfRingsRangeMax CONSTANT)
    Q_PROPERTY(int numberOfRingsRangeMin READ numberOfRingsRangeMin CONSTANT)
    Q_PROPERTY(QStringList contactsNameReplaceKeywords READ contactsNameReplaceKeywords CONSTANT)
    Q_PROPERTY(bool isConferoOnlyChat READ isConferoOnlyChat CONSTANT)
    Q_PROPERTY(bool groupMessagingUsePlenarStyleParticipantManagement READ
                   groupMessagingUsePlenarStyleParticipantManagement CONSTANT)

public:
    // callTransferType passes these numbers as a plain int, so a subclass and the QML that reads
    // them have to agree on them; 2, for example, stands for BlindCT.
    enum CallTransferType { NoCT = 0, TalkFirstCT = 1, BlindCT = 2, FullCT = 3 };
    // Makes the names usable from QML once the type is registered there, so bindings need not
    // repeat the numbers.
    Q_ENUM(CallTransferType)

    using QObject::QObject;

    // A getter added here also needs a Q_PROPERTY line, or QML cannot read it as a property, and
    // an override in the concrete class, or that class stays abstract.
    virtual bool playingFileIntoCall() const = 0;
    virtual bool offlineMsgIndicatorEnabled() const = 0;
    virtual bool conferenceBridgeAutoDetect() const = 0;
    virtual bool roomsUseUVS() const = 0;
    virtual bool conferenceModeratorControls() const = 0;
    virtual int callTransferType() const = 0;
    virtual bool presenceEnabled() const = 0;
    virtual bool locationEnabled() const = 0;
    virtual bool projectRoomsEnabled() const = 0;
    virtual bool vorraEnabled() const = 0;
    virtual bool crossLaunchRoomEnabled() const = 0;
    // The one value with a change signal: when it changes, the subclass has to emit
    // voiceMailEnabledChanged, or bindings keep the old answer.
    virtual bool voiceMailEnabled() const = 0;
    virtual bool visualVoiceMailEnabled() const = 0;
    // QML does not take ownership of an object read through a property, so the implementation
    // stays responsible for its lifetime.
    virtual QObject* bannerUrlLoader() const = 0;
    virtual int bannerHeight() const = 0;
    virtual bool xmppEnabled() const = 0;
    virtual bool chatEnabled() const = 0;
    virtual bool isRovaOnly() const = 0;
    virtual bool chatImSyncEnabled() const = 0;
    virtual bool audioCallsEnabled() const = 0;
    virtual bool transferButtonEnabled() const = 0;
    virtual bool conferenceButtonEnabled() const = 0;
    virtual bool callParkButtonEnabled() const = 0;
    virtual bool groupMessagingEnabled() const = 0;
    virtual int messageRetentionTimeDays() const = 0;
    virtual int numberOfRingsRangeMax() const = 0;
    virtual int numberOfRingsRangeMin() const = 0;
    virtual QStringList contactsNameReplaceKeywords() const = 0;
    virtual bool isConferoOnlyChat() const = 0;
    virtual bool groupMessagingUsePlenarStyleParticipantManagement() const = 0;

signals:
    // The parameter carries the new value to signal handlers; a binding ignores it and calls the
    // getter again, so the getter has to return the new value by the time this is emitted.
    void voiceMailEnabledChanged(bool isVoiceMailEnabled);
};

} // namespace QML
