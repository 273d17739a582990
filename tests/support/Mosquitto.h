#pragma once

#include "tests/support/Certificates.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>

namespace TestSupport {

// A real mosquitto MQTT broker on loopback, in its own temp folder with its own configuration:
// MQTT over TLS only, on port() of 127.0.0.1, with a certificate for localhost/127.0.0.1 from
// certificates().caFile(); anonymous clients are refused, user()/password() is the one account.
// Started by the constructor, stopped by PID in the destructor. A broker that does not come up
// throws std::runtime_error carrying its log, which fails the test (never skips it).
class Mosquitto {
public:
    Mosquitto();
    ~Mosquitto();

    std::string host() const { return "127.0.0.1"; }
    unsigned short port() const { return m_Port; }
    // "ssl://127.0.0.1:<port>", the form Paho takes.
    std::string url() const;
    std::string user() const { return "tessel-client"; }
    std::string password() const { return "mqtt-Pa55word"; }
    const Certificates& certificates() const { return *m_Certificates; }
    std::string caFile() const { return m_Certificates->caFile(); }

    // The broker's log so far.
    std::string log() const;

private:
    void writeConfig();

    TempDir m_Dir{"tessel-mosquitto"};
    std::unique_ptr<Certificates> m_Certificates;
    std::unique_ptr<ServerProcess> m_Process;
    unsigned short m_Port = 0;
};

} // namespace TestSupport
