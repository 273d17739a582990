#pragma once

#include <QMetaType>
#include <QObject>

// The enumerations of the settings screens, each held by a gadget so that QML names its values
// (SettingsItemType.Switch) and log lines print them ("Value::Switch"). Each is an int underneath,
// so that a number from outside that names no value can still be held and checked.
namespace Utils {
namespace Settings {

// The control an item is shown with.
class SettingsItemType {
    Q_GADGET
public:
    enum Value : int {
        Switch = 0, Checkbox = 1, RadioButtonGroup = 2, RadioButton = 3,
        DropDown = 4, Button = 5, Label = 6, Link = 7,
        InputField = 8, PasswordInputField = 9, PhoneNumberInputField = 10, ShortcutInputField = 11,
        LevelIndicator = 12, VolumeSlider = 13, SideBySideItems = 14, Column = 15,
        SwitchWithColumn = 16, DropDownWithColumn = 17, RadioButtonWithPhoneNumberEdit = 18, RadioButtonWithCheckBox = 19,
        RadioButtonWithEditOnSeparateLine = 20, RadioButtonWithPhoneNumberEditOnSeparateLine = 21, FerrowAnywhereLocation = 22, Credentials = 23,
        ButtonSecondary = 24, CallForwarding = 25, ProxySelection = 26, SimultaneousRingDetail = 27,
        NumberOfRingsDropDown = 28, SelectableLabel = 29, UserProfile = 30, RespondMessages = 31,
        CallForwardingKorvel = 32, SystemPreferences = 33, DownloadLocation = 34, ImportGoogleContacts = 35,
        ImportOutlookContacts = 36, DeactivateDevices = 37, SendLogs = 38, TestCall = 39,
        ConferenceAccount = 40, ImportLocalContacts = 41, DownloadCSVTemplate = 42, VoicemailSettingsKorvel = 43,
        Troubleshoot = 44, TundraSettings = 45
    };
    Q_ENUM(Value)
    static bool isValid(int value);
};

// The setting or text an item stands for; from NoError on, the error texts.
class SettingsItemTextId {
    Q_GADGET
public:
    enum Value : int {
        Invalid = -1, None = 0, Languages = 1,
        SignInAutomatically = 2, RunOnStartup = 3, UpdatePassword = 4,
        CurrentPassword = 5, NewPassword = 6, ForgotPassword = 7,
        VerifyNewPassword = 8, RememberPassword = 9, AskBeforeDeletingContact = 10,
        AskBeforeDeletingHistoryInformation = 11, AskBeforePublishingLocation = 12, AskBeforeEndingCommunication = 13,
        AskBeforeHoldingCall = 14, PlayIncomingMessageTone = 15, DeviceId = 16,
        EnablePopupErrors = 17, EnableTooltips = 18, EnableSingleClick = 19,
        EnableMessagingPreview = 20, EnableMessagingPopout = 21, EnableDarkMode = 22,
        EnableSpellChecker = 23, EnableSpellCheckerAutoCapitalization = 24, SpaceNotificationsDescription = 25,
        SpaceNotificationsAllMessages = 26, SpaceNotificationsMentionsOnly = 27, SpaceNotificationsOff = 28,
        ShowUserProfile = 29, SystemPreferences = 30, DownloadLocation = 31,
        ImportGoogleContacts = 32, ImportOutlookContacts = 33, RegisterDefaultCalling = 34,
        LaunchCallingWindowOnStartup = 35, KeepCallingWindowOnTop = 36, Headset = 37,
        Speakers = 38, HeadsetOutputDevices = 39, HeadsetInputDevices = 40,
        SpeakerOutputDevices = 41, SpeakerInputDevices = 42, OutputDevices = 43,
        InputDevices = 44, InputLevelIndicator = 45, MicrophoneVolumeSlider = 46,
        SpeakerVolumeSlider = 47, StartCallWithAudioMuted = 48, RingingDevices = 49,
        RingSignalLabel = 50, RingSignals = 51, RingSignalsPlayButton = 52,
        VideoCaptureDevices = 53, StartCallWithVideoOn = 54, VideoSizes = 55,
        TestCall = 56, DoNotDisturb = 57, AnonymousCallRejection = 58,
        CallForwarding = 59, CallForwardingAlways = 60, CallForwardingWhenBusy = 61,
        CallForwardingWhenUnanswered = 62, CallForwardingWhenUnreachable = 63, SimultaneousRing = 64,
        SimultaneousRingNumbers = 65, SimultaneousRingHelpText = 66, SimultaneousRingDontRingWhenOnACall = 67,
        SimultaneousRingDetail = 68, RemoteOffice = 69, RemoteOfficeHelpText = 70,
        RemoteOfficeNumber = 71, CallWaiting = 72, FerrowAnywhere = 73,
        FerrowAnywhereHelpText = 74, FerrowAnywhereAlertAllLocationsClickToDial = 75, FerrowAnywhereLocation = 76,
        RespondWithMessagesText = 77, CallForwardingKorvelText = 78, VoicemailSettingsKorvelText = 79,
        RegisterNow = 80, AutomaticCallback = 81, HighlightCall = 82,
        HighlightCallHelpText = 83, HighlightCallKeySequence = 84, HighlightCallServicesLinkText = 85,
        HideNumber = 86, RegisterCallHelpText = 87, ReviewBeforeDialing = 88,
        ReviewBeforeDialingHelpText = 89, VoicemailService = 90, SendAllCallsToVoicemail = 91,
        SendBusyCallsToVoicemail = 92, SendUnansweredCallsToVoicemail = 93, WhenAMessageArrives = 94,
        UseUnifiedMessaging = 95, UsePhoneMessageWaitingIndicator = 96, ForwardItToThisEmailAddress = 97,
        ForwardItToThisEmailAddressInput = 98, NotifyOfAnyNewMessages = 99, NotifyOfAnyNewMessagesEmailAddress = 100,
        EmailACarbonCopyOfMessageTo = 101, EmailACarbonCopyOfMessageToEmailAddress = 102, PressZeroToTransferTo = 103,
        PressZeroToTransferToNumber = 104, NumberOfRingsBeforeGreeting = 105, DoNotAllowCallerToLeaveMessage = 106,
        DisconnectCallAfterGreeting = 107, ForwardCallAfterGreetingTo = 108, ForwardCallAfterGreetingToNumber = 109,
        VoicemailServiceOff = 110, EnableHub = 111, LinkHubDesc = 112,
        LinkHub = 113, ShowRallinWindow = 114, AlwaysOnTop = 115,
        OpenWhenTeamMemberRings = 116, BringToFrontWhenLineRings = 117, AlwaysAskBeforeClosingWindow = 118,
        ChooseSoundLabel = 119, ChooseSound = 120, ChooseSoundPlayButton = 121,
        PresenceRulesHelpText = 122, PresenceRuleAvailable = 123, PresenceRuleAvailableNoRules = 124,
        PresenceRuleAvailableForwardTo = 125, PresenceRuleAvailableForwardToSetNumber = 126, PresenceRuleAvailableSilentAlertMode = 127,
        PresenceRuleAway = 128, PresenceRuleAwayNoRules = 129, PresenceRuleAwayForwardTo = 130,
        PresenceRuleAwayForwardToSetNumber = 131, PresenceRuleAwaySilentAlertMode = 132, PresenceRuleBusy = 133,
        PresenceRuleBusyNoRules = 134, PresenceRuleBusyForwardTo = 135, PresenceRuleBusyForwardToSetNumber = 136,
        PresenceRuleBusySilentAlertMode = 137, PresenceRuleOffline = 138, PresenceRuleOfflineNoRules = 139,
        PresenceRuleOfflineForwardTo = 140, PresenceRuleOfflineForwardToSetNumber = 141, PresenceRuleOfflineSilentAlertMode = 142,
        ShowQueuesWindow = 143, NoQueuesAssigned = 144, QueuesStates = 145,
        QueuesStatusText = 146, QueuesLineName = 147, QueuesLineAvailability = 148,
        MeetingMethodVorra = 149, MeetingMethodConfero = 150, MeetingMethodConferoUrlInput = 151,
        EnableLync = 152, EnableLyncHelpText = 153, EnableOutlookContactSearch = 154,
        EnableOutlookCalendar = 155, EnableOutlookPlugin = 156, EnableOutlookPluginHelpText = 157,
        ManageExtensionsHelpText = 158, ConnectorName = 159, ConnectorConnected = 160,
        ConnectorVendor = 161, ConnectorDescription = 162, ConnectorVersion = 163,
        EnableBasicLogging = 164, EnableAdvancedLogging = 165, SendAnalytics = 166,
        ClearAllLogs = 167, OpenFolder = 168, ProxyRestartText = 169,
        DMUrl = 170, SIPCredentials = 171, XMPPCredentials = 172,
        ROVACredentials = 173, LDAPCredentials = 174, CallBridge = 175,
        VorraDialInNumber = 176, VorraHostPin = 177, VorraPin1 = 178,
        VorraPin2 = 179, ClearAllCookies = 180, EnableAutomaticUpdate = 181,
        UpdateChannels = 182, ConferoUserName = 183, DeviceLists = 184,
        SendLog = 185, Troubleshoot = 186, TundraSettings = 187,
        AMRNB = 188, AMRNBPriority = 189, AMRNBPayloadType = 190,
        AMR12_20 = 191, AMR10_20 = 192, AMR7_95 = 193,
        AMR7_40 = 194, AMR6_70 = 195, AMR5_90 = 196,
        AMR5_15 = 197, AMR4_75 = 198, AMRWB = 199,
        AMRWBPriority = 200, AMRWBPayloadType = 201, AMR23_85 = 202,
        AMR23_05 = 203, AMR19_85 = 204, AMR18_25 = 205,
        AMR15_85 = 206, AMR14_25 = 207, AMR12_65 = 208,
        AMR8_85 = 209, AMR6_60 = 210, OrvaneConfero = 211,
        BlueJeans = 212, Zoom = 213, LocalContacts = 214,
        DownloadTemplate = 215, WebpopSwitch = 216, WebpopURL = 217,
        NoError = 218, NewPasswordEmpty = 219, VerifyPasswordDifferentFromNewPassword = 220,
        PasswordUpdateFailed = 221, SettingStartupMissingPrivilegesError = 222, SettingStartupFailed = 223,
        DoNotDisturbError = 224, AnonymousCallRejectionError = 225, CallForwardingAlwaysError = 226,
        CallForwardingWhenBusyError = 227, CallForwardingWhenUnansweredError = 228, CallForwardingWhenUnreachableError = 229,
        SimultaneousRingError = 230, SimultaneousRingNoNumberError = 231, RemoteOfficeError = 232,
        CallWaitingError = 233, FerrowAnywhereError = 234, FerrowAnywhereNoActiveLocationError = 235,
        AutomaticCallbackError = 236, ErrorSettingKeySequence = 237, HideNumberError = 238,
        VoicemailServiceError = 239, QueuesPublishFailed = 240, MeetingMethodDisableNote = 241,
        WebpopError = 242, OutlookPluginIntegrationError = 243, LyncPluginIntegrationError = 244,
        PluginRequiredDotNetNotFoundError = 245
    };
    Q_ENUM(Value)
    // True when the number names a value of the enumeration.
    static bool isValid(int value);
};

// The sections a page can have.
class SettingsSectionType {
    Q_GADGET
public:
    enum Value : int {
        Invalid = -1, Language = 0, Login = 1,
        UserProfile = 2, CallingWindow = 3, Notifications = 4,
        SpaceNotifications = 5, Appearance = 6, DeviceID = 7,
        Accessibility = 8, SystemPreferences = 9, DownloadLocation = 10,
        ImportGoogleContacts = 11, ImportOutlookContacts = 12, SoftwareUpdate = 13,
        Audio = 14, Video = 15, TestCall = 16,
        IncomingCalls = 17, IncomingCallFeatures = 18, IncomingCallDoNotDisturb = 19,
        IncomingCallAnonymousCallRejection = 20, IncomingCallForwarding = 21, IncomingCallForwardingKorvel = 22,
        IncomingCallRespondMessages = 23, IncomingVoicemailSettingsKorvel = 24, OutgoingCalls = 25,
        SupplementaryServicesAndHighlightCall = 26, RegisterCall = 27, Voicemail = 28,
        Hub = 29, Rallin = 30, PresenceRules = 31,
        Queues = 32, MeetingMethod = 33, PluginIntegrationSettings = 34,
        ExtensionSettings = 35, ManageExtensions = 36, Troubleshoot = 37,
        Proxy = 38, Credentials = 39, Cookies = 40,
        DeviceLists = 41, E911AddressUpdate = 42, SendLog = 43,
        TundraSettings = 44, AMRNB = 45, AMRWB = 46,
        AddConferenceAccount = 47, AddCloudContacts = 48, AddLocalContacts = 49
    };
    Q_ENUM(Value)
    static bool isValid(int value);
};

// The pages of the settings.
class SettingsPageType {
    Q_GADGET
public:
    enum Value : int {
        Invalid = -1, General = 0, Media = 1,
        IncomingCalls = 2, OutgoingCalls = 3, Voicemail = 4,
        Services = 5, Extensions = 6, Advanced = 7,
        AMR = 8, AddContacts = 9, AddConferencing = 10
    };
    Q_ENUM(Value)
    static bool isValid(int value);
};

} // namespace Settings
} // namespace Utils

Q_DECLARE_METATYPE(Utils::Settings::SettingsItemType::Value)
Q_DECLARE_METATYPE(Utils::Settings::SettingsItemTextId::Value)
Q_DECLARE_METATYPE(Utils::Settings::SettingsSectionType::Value)
Q_DECLARE_METATYPE(Utils::Settings::SettingsPageType::Value)
