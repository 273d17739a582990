/*
 * Defines the shared text keys and lists, one object each for the whole program. The header has to
 * be included here: its extern declarations give these constants external linkage, which a const
 * at namespace scope otherwise lacks. They are built at program start in the order written, so
 * static initialisers in other source files cannot count on finding them ready.
 */
#include "ui/pc/Utils/SharedKeys.h"

namespace SharedKeys {

const QString kDisplayName = QStringLiteral("displayName");
const QString kPrefix = QStringLiteral("prefix");
const QString kSuffix = QStringLiteral("suffix");
const QString kFirstName = QStringLiteral("firstName");
const QString kMiddleName = QStringLiteral("middleName");
const QString kLastName = QStringLiteral("lastName");
const QString kCompany = QStringLiteral("company");
const QString kPosition = QStringLiteral("position");
const QString kDeviceName = QStringLiteral("deviceName");
const QString kStreetNumber = QStringLiteral("streetNumber");
const QString kStreetName = QStringLiteral("streetName");
const QString kLocation = QStringLiteral("location");
const QString kCity = QStringLiteral("city");
const QString kState = QStringLiteral("state");
const QString kZip = QStringLiteral("zip");
// The list copies the strings while it is being built, so it has to stay below their definitions;
// placed above them, it would read strings not yet constructed.
const QStringList kUserInfoKeys = {kDisplayName, kPrefix, kSuffix, kFirstName, kMiddleName,
                                   kLastName, kCompany, kPosition, kDeviceName, kStreetNumber,
                                   kStreetName, kLocation, kCity, kState, kZip};

const QString kHouseNumber = QStringLiteral("houseNumber");
const QString kRoad = QStringLiteral("road");

const QString kGoogleContact = QStringLiteral("googleContact");
const QString kOutlookContact = QStringLiteral("outlookContact");
const QString kTesselContact = QStringLiteral("tesselContact");
const QString kLocalContact = QStringLiteral("localContact");

const QString kPhoneKindDirect = QStringLiteral("direct");

// These codes are text with the minus sign included, so a comparison needs the same form: "1002"
// does not match.
const QString kProvisioningError1002 = QStringLiteral("-1002");
const QString kProvisioningError10001 = QStringLiteral("-10001");

const QList<int> kDefaultSettingsPages = {0, 7};
const QStringList kEnglishSpellCheckExceptions = {QStringLiteral("what've")};
// Together with the next list this covers 1 to 12 with no kind in both.
const QList<int> kCallSettingsPrimaryKinds = {1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
const QList<int> kCallSettingsSecondaryKinds = {9, 12};
const QStringList kStartupApprovedEnabledPrefixes = {QStringLiteral("00"), QStringLiteral("02")};

} // namespace SharedKeys
