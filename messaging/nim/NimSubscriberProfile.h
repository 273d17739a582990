#pragma once

#include <Poco/JSON/Object.h>

#include <cstdint>
#include <string>

namespace KorvelMessaging {
namespace Nim {

// One cloud-store subscriber as the subscribers query returns it: maps a subscriber id to its
// phone number.
class NimSubscriberProfile {
public:
    NimSubscriberProfile() = default;
    NimSubscriberProfile(const NimSubscriberProfile&) = default;
    NimSubscriberProfile& operator=(const NimSubscriberProfile&) = default;
    virtual ~NimSubscriberProfile() = default;

    // Reads the members present; an absent one leaves its field. A null object raises
    // Poco::NullPointerException.
    void parse(const Poco::JSON::Object::Ptr& object);
    // Both the id and the number are known.
    bool isValid() const { return !id.empty() && !mdn.empty(); }
    std::string toString() const;

    std::string id;
    std::string mdn;
    std::string name;
    int64_t createdTime = -1;
    bool provisioned = false;
    int64_t updatedTime = -1;
};

} // namespace Nim
} // namespace KorvelMessaging
