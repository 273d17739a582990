#pragma once

#include <QObject>

namespace Ulm {
namespace KrwNetwork {

// The kinds of the carrier's provisioning and network requests, for the texts of their failures.
class Enums {
    Q_GADGET
public:
    enum KrwRequestType {
        NoRequest = -1, // an error that no particular request met
        Unknown = 0,
        RequestPin = 1,
        ActivateDevice = 2,
        FetchConfiguration = 3,
        FetchLoginToken = 4,
        DeactivateDevices = 5,
        GetDeviceList = 6,
        Troubleshooting = 7,
        RetrieveE911Address = 8,
        UpdateE911Address = 10, // the user's profile together with the emergency address
    };
    Q_ENUM(KrwRequestType)
};

} // namespace KrwNetwork
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::KrwNetwork::Enums::KrwRequestType)
