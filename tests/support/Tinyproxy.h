#pragma once

#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace TestSupport {

// A real tinyproxy HTTP proxy on loopback that asks for Basic authentication (407 with
// Proxy-Authenticate) and accepts user()/password(). Started by the constructor in its own temp
// folder, stopped by PID in the destructor; a proxy that does not come up throws
// std::runtime_error carrying its log.
class Tinyproxy {
public:
    Tinyproxy();
    ~Tinyproxy();

    std::string host() const { return "127.0.0.1"; }
    unsigned short port() const { return m_Port; }
    std::string user() const { return "proxy-user"; }
    std::string password() const { return "Proxy-Pa55word"; }
    std::string log() const;

private:
    TempDir m_Dir{"tessel-tinyproxy"};
    std::unique_ptr<ServerProcess> m_Process;
    unsigned short m_Port = 0;
};

} // namespace TestSupport
