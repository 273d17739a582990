#pragma once

#include "tests/support/Certificates.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// A real mosquitto MQTT broker on loopback, in its own temp folder with its own configuration:
// MQTT over TLS only, on port() of 127.0.0.1, with a certificate for localhost/127.0.0.1 from
// certificates().caFile(); anonymous clients are refused, user()/password() is the one account.
// Started by the constructor, stopped by PID in the destructor. A broker that does not come up
// throws std::runtime_error carrying its log, which fails the test (never skips it).
class Mosquitto {
public:
    struct Options {
        // More accounts (user, password) beside user()/password().
        std::vector<std::pair<std::string, std::string>> users;
        // Loads the relay plugin: a publish on relayTopic(u) reaches the connection of user u on
        // the topic u, without a subscription (as a carrier's push broker delivers events).
        bool relay = false;
    };

    Mosquitto();
    explicit Mosquitto(Options options);
    ~Mosquitto();

    static std::string relayTopic(const std::string& user) { return "tessel/relay/" + user; }

    // Stops the broker (its clients lose their connections) and starts it again on the same port.
    void stop();
    void start();
    // Gives an account of Options::users a new password, from the next start() on.
    void setPassword(const std::string& user, const std::string& password);
    // Freezes the broker (SIGSTOP): connections stay open, nothing is answered; resume() undoes it.
    void pause();
    void resume();
    // Ends the broker at once (SIGKILL), frozen or not: what it had not answered stays unanswered.
    void kill();
    // The bytes that clients sent and the broker has not read yet, summed over its connections
    // (the kernel takes them in while the broker is frozen).
    std::size_t bytesUnread() const;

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
    void writePasswords();

    Options m_Options;
    TempDir m_Dir{"tessel-mosquitto"};
    std::unique_ptr<Certificates> m_Certificates;
    std::unique_ptr<ServerProcess> m_Process;
    unsigned short m_Port = 0;
};

} // namespace TestSupport
