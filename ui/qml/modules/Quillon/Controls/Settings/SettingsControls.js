.pragma library

// Which control file shows an item, by the item's type (the numbers of SettingsItemType) and the
// set of views. A type missing from a table has no control in that set: its row logs
// "no file for type: <n>" and shows nothing. Pages that bring controls of their own add their
// rows here.

var Type = {
    Switch: 0, Checkbox: 1, RadioButtonGroup: 2, RadioButton: 3, DropDown: 4, Button: 5, Label: 6, Link: 7,
    InputField: 8, PasswordInputField: 9, PhoneNumberInputField: 10, ShortcutInputField: 11,
    LevelIndicator: 12, VolumeSlider: 13, SideBySideItems: 14, Column: 15, SwitchWithColumn: 16,
    DropDownWithColumn: 17, FerrowAnywhereLocation: 22, Credentials: 23, ButtonSecondary: 24,
    CallForwarding: 25, ProxySelection: 26, SimultaneousRingDetail: 27, NumberOfRingsDropDown: 28,
    SelectableLabel: 29, UserProfile: 30, RespondMessages: 31, CallForwardingKorvel: 32,
    SystemPreferences: 33, DownloadLocation: 34, ImportGoogleContacts: 35, ImportOutlookContacts: 36,
    DeactivateDevices: 37, SendLogs: 38, TestCall: 39, ConferenceAccount: 40, ImportLocalContacts: 41,
    DownloadCSVTemplate: 42, VoicemailSettingsKorvel: 43, Troubleshoot: 44, TundraSettings: 45
}

// The carrier set (the main window's settings view).
var carrier = {}
carrier[Type.Switch] = "KorvelSettingsSwitch.qml"
carrier[Type.Checkbox] = "KorvelSettingsCheckBox.qml"
carrier[Type.RadioButtonGroup] = "SettingsRadioButtonGroup.qml"
carrier[Type.RadioButton] = "SettingsRadioButton.qml"
carrier[Type.DropDown] = "KorvelSettingsComboBox.qml"
carrier[Type.Button] = "SettingsButton.qml"
carrier[Type.ButtonSecondary] = "SettingsButton.qml"
carrier[Type.Label] = "KorvelSettingsLabel.qml"
carrier[Type.Link] = "SettingsLink.qml"
carrier[Type.InputField] = "SettingsTextField.qml"
carrier[Type.PasswordInputField] = "SettingsPasswordTextField.qml"
carrier[Type.LevelIndicator] = "KorvelSettingsLevelIndicator.qml"
carrier[Type.SideBySideItems] = "KorvelSettingsSideBySideItems.qml"
carrier[Type.Column] = "KorvelSettingsColumn.qml"
carrier[Type.SwitchWithColumn] = "KorvelSettingsSwitchWithColumn.qml"
carrier[Type.CallForwarding] = "KorvelSettingsCallForwarding.qml"
carrier[Type.NumberOfRingsDropDown] = "KorvelSettingsNumberOfRingsComboBox.qml"
carrier[Type.SelectableLabel] = "SettingsSelectableLabel.qml"
carrier[Type.UserProfile] = "KorvelSettingsUserProfile.qml"
carrier[Type.RespondMessages] = "KorvelSettingsRespondMessages.qml"
carrier[Type.CallForwardingKorvel] = "KorvelCallForwarding.qml"
carrier[Type.VoicemailSettingsKorvel] = "KorvelVoicemailSettings.qml"
carrier[Type.VolumeSlider] = "KorvelSettingsVolumeSlider.qml"
carrier[Type.TestCall] = "KorvelSettingsTestCall.qml"
carrier[Type.ProxySelection] = "SettingsProxySelection.qml"
carrier[Type.Credentials] = "SettingsCredentials.qml"
carrier[Type.SystemPreferences] = "KorvelSettingsSystemPreference.qml"
carrier[Type.DownloadLocation] = "KorvelSettingsDownloadLocation.qml"
carrier[Type.Troubleshoot] = "KorvelSettingsTroubleshoot.qml"
carrier[Type.DeactivateDevices] = "KorvelSettingsDeactivateDevices.qml"
carrier[Type.SendLogs] = "KorvelSettingsSendLogs.qml"
carrier[Type.TundraSettings] = "KorvelSettingsTundra.qml"
carrier[Type.ImportGoogleContacts] = "KorvelSettingsGoogleContacts.qml"
carrier[Type.ImportOutlookContacts] = "KorvelSettingsOutlookContacts.qml"
carrier[Type.ImportLocalContacts] = "KorvelSettingsLocalContacts.qml"
carrier[Type.DownloadCSVTemplate] = "KorvelSettingsDownloadTemplate.qml"
carrier[Type.FerrowAnywhereLocation] = "SettingsFerrowAnywhereLocation.qml"
carrier[Type.SimultaneousRingDetail] = "SettingsSimultaneousRingDetail.qml"
carrier[Type.ConferenceAccount] = "KorvelSettingsConferenceAccounts.qml"

// The generic set (SettingsContainer.qml, the settings window).
var generic = {}
generic[Type.Switch] = "SettingsSwitch.qml"
generic[Type.Checkbox] = "SettingsCheckBox.qml"
generic[Type.RadioButtonGroup] = "SettingsRadioButtonGroup.qml"
generic[Type.RadioButton] = "SettingsRadioButton.qml"
generic[Type.DropDown] = "SettingsComboBox.qml"
generic[Type.Button] = "SettingsButton.qml"
generic[Type.ButtonSecondary] = "SettingsButton.qml"
generic[Type.Label] = "SettingsLabel.qml"
generic[Type.Link] = "SettingsLink.qml"
generic[Type.InputField] = "SettingsTextField.qml"
generic[Type.PhoneNumberInputField] = "SettingsTextField.qml"
generic[Type.PasswordInputField] = "SettingsPasswordTextField.qml"
generic[Type.LevelIndicator] = "SettingsLevelIndicator.qml"
generic[Type.SideBySideItems] = "SettingsSideBySideItems.qml"
generic[Type.Column] = "SettingsColumn.qml"
generic[Type.SwitchWithColumn] = "SettingsSwitchWithColumn.qml"
generic[Type.DropDownWithColumn] = "SettingsDropDownWithColumn.qml"
generic[Type.CallForwarding] = "SettingsCallForwarding.qml"
generic[Type.NumberOfRingsDropDown] = "SettingsMiniComboBox.qml"
generic[Type.SelectableLabel] = "SettingsSelectableLabel.qml"
generic[Type.FerrowAnywhereLocation] = "SettingsFerrowAnywhereLocation.qml"
generic[Type.SimultaneousRingDetail] = "SettingsSimultaneousRingDetail.qml"
generic[Type.ProxySelection] = "SettingsProxySelection.qml"
generic[Type.Credentials] = "SettingsCredentials.qml"

// Side-by-side rows take fewer types; their buttons have a control of their own.
function sideBySide(table, buttonFile, extraTypes) {
    var rows = {}
    var types = [Type.Switch, Type.Checkbox, Type.RadioButtonGroup, Type.RadioButton, Type.DropDown, Type.Label,
                 Type.InputField, Type.PasswordInputField, Type.LevelIndicator, Type.Column,
                 Type.SwitchWithColumn].concat(extraTypes)
    for (var i = 0; i < types.length; ++i)
        rows[types[i]] = table[types[i]]
    rows[Type.Button] = buttonFile
    rows[Type.ButtonSecondary] = buttonFile
    return rows
}
var carrierSideBySide = sideBySide(carrier, "SettingsButton.qml", [])
var genericSideBySide = sideBySide(generic, "SettingsSideBySideButton.qml",
                                   [Type.PhoneNumberInputField, Type.DropDownWithColumn])

// The file of a type in a table; empty when the set has no control for it.
function controlFile(table, type) {
    var file = table[type]
    return file === undefined ? "" : file
}
