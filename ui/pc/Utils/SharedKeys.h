#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Text keys and constant lists that several parts of the program read. Each is defined once.
namespace SharedKeys {

// Keys of the carrier user-information hash (the user's profile and emergency address), in the
// order in which the user-profile update takes its arguments.
extern const QString kDisplayName;   // "displayName"
extern const QString kPrefix;        // "prefix"
extern const QString kSuffix;        // "suffix"
extern const QString kFirstName;     // "firstName"
extern const QString kMiddleName;    // "middleName"
extern const QString kLastName;      // "lastName"
extern const QString kCompany;       // "company"
extern const QString kPosition;      // "position"
extern const QString kDeviceName;    // "deviceName"
extern const QString kStreetNumber;  // "streetNumber"
extern const QString kStreetName;    // "streetName"
extern const QString kLocation;      // "location"
extern const QString kCity;          // "city"
extern const QString kState;         // "state"
extern const QString kZip;           // "zip"
// All fifteen, in the order above.
extern const QStringList kUserInfoKeys;

// Keys of an address from the emergency-address service, stored as kStreetNumber and kStreetName.
extern const QString kHouseNumber;   // "houseNumber"
extern const QString kRoad;          // "road"

// Contact-source kinds, in the order the remote-sync handler tests them.
extern const QString kGoogleContact;  // "googleContact"
extern const QString kOutlookContact; // "outlookContact"
extern const QString kTesselContact;  // "tesselContact"
extern const QString kLocalContact;   // "localContact"

// The phone-number kind of a direct line.
extern const QString kPhoneKindDirect; // "direct"

// Error codes of the carrier provisioning.
extern const QString kProvisioningError1002;  // "-1002"
extern const QString kProvisioningError10001; // "-10001"

// Settings pages the settings model builds outside its special modes.
extern const QList<int> kDefaultSettingsPages;             // 0, 7
// Words never marked as misspelled when the dictionary language is "en".
extern const QStringList kEnglishSpellCheckExceptions;     // "what've"
// Call-settings object kinds of the first and second call-settings toolbar entry.
extern const QList<int> kCallSettingsPrimaryKinds;         // 1..8, 10, 11
extern const QList<int> kCallSettingsSecondaryKinds;       // 9, 12
// Prefixes of the start-at-login approval value that count as enabled.
extern const QStringList kStartupApprovedEnabledPrefixes;  // "00", "02"

} // namespace SharedKeys
