/*
 * Holds the three sync marks as a plain value: the connection manager gets a copy from the
 * database, changes it and hands it back, so a setter alone stores nothing. A primary mark of 0
 * has a meaning there: walk marks held in memory, if any, then take its place.
 */
#pragma once

#include <cstdint>
#include <string>

namespace KorvelMessaging::Imap {

// The IMAP sync marks: the one row of table ImapConfig. All three start at 0.
class ImapConfig {
public:
    ImapConfig() = default;
    virtual ~ImapConfig() = default;
    ImapConfig(const ImapConfig&) = default;
    ImapConfig& operator=(const ImapConfig&) = default;

    uint32_t getMaxLastUid() const { return mMaxLastUid; }
    void setMaxLastUid(uint32_t value) { mMaxLastUid = value; }
    uint32_t getMaxPrimaryXmcr() const { return mMaxPrimaryXmcr; }
    void setMaxPrimaryXmcr(uint32_t value) { mMaxPrimaryXmcr = value; }
    uint32_t getMaxSecondaryXmcr() const { return mMaxSecondaryXmcr; }
    void setMaxSecondaryXmcr(uint32_t value) { mMaxSecondaryXmcr = value; }

    // "[maxLastUid=…][maxPrimaryXmcr=…][maxSecondaryXmcr=…]"
    std::string toString() const;

private:
    uint32_t mMaxLastUid = 0;
    uint32_t mMaxPrimaryXmcr = 0;
    uint32_t mMaxSecondaryXmcr = 0;
};

} // namespace KorvelMessaging::Imap
