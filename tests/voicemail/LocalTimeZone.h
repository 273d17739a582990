#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace VoiceTest {

// Sets the process's local time zone for the life of the object and puts the old one back after.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const std::string& zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_Old = old;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~LocalTimeZone()
    {
        if (m_Old)
            setenv("TZ", m_Old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    std::optional<std::string> m_Old;
};

} // namespace VoiceTest
