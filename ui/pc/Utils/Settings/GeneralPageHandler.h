#pragma once

#include <QObject>

namespace Utils {
namespace Settings {

// The General settings page's handler. So far it holds the states of the emergency-address
// exchange that the main window reports to the page's profile view.
class GeneralPageHandler : public QObject {
    Q_OBJECT
public:
    enum E911AddressStatus {
        E911_None = 0,
        E911_Fetching = 1,
        E911_Fetched = 2,
        E911_Updating = 3,
        E911_Updated = 4,
        E911_AlternateAddressFound = 5,
        E911_Error = 6,
    };
    Q_ENUM(E911AddressStatus)

    using QObject::QObject;
};

} // namespace Settings
} // namespace Utils
