#include "tests/support/Mosquitto.h"
#include "tests/support/StablePlacement.h"
#include "tests/support/SecretSearch.h"

#include "tests/support/TextFile.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sstream>
#include <stdexcept>
#include <csignal>
#include <unistd.h>

namespace TestSupport {

namespace {

constexpr const char* Program = "/usr/sbin/mosquitto";

std::string base64(const unsigned char* data, int length)
{
    std::string text(4 * ((length + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), data, length);
    text.resize(static_cast<size_t>(written));
    return text;
}

// One line of mosquitto's password file: "user:$7$<iterations>$<salt>$<hash>", the hash being
// PBKDF2-HMAC-SHA512 of the password (what mosquitto_passwd writes).
std::string passwordLine(const std::string& user, const std::string& password)
{
    constexpr int Iterations = 101;
    unsigned char salt[12];
    unsigned char hash[64];
    if (RAND_bytes(salt, sizeof salt) != 1
        || PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt, Iterations,
                             EVP_sha512(), sizeof hash, hash)
            != 1)
        throw std::runtime_error("cannot hash the broker password");
    return user + ":$7$" + std::to_string(Iterations) + "$" + base64(salt, sizeof salt) + "$"
        + base64(hash, sizeof hash) + "\n";
}

} // namespace

Mosquitto::Mosquitto() : Mosquitto(Options{}) {}

Mosquitto::Mosquitto(Options options) : m_Options(std::move(options))
{
    SecretSearch::remember(password());
    for (const auto& account : m_Options.users)
        SecretSearch::remember(account.second);
    if (::access(Program, X_OK) != 0)
        throw std::runtime_error("mosquitto is not installed (scripts/install-deps installs it)");
    m_Certificates = std::make_unique<Certificates>(m_Dir / "certs");
    writePasswords();

    const unsigned short wanted = StablePlacement::nextPort();
    m_Process = startOnFreePorts(
        "mosquitto", 1,
        [this](const std::vector<unsigned short>& ports) {
            m_Port = ports[0];
            writeConfig();
            return ServerLaunch{{Program, "-c", (m_Dir / "mosquitto.conf").string()},
                                m_Dir / "mosquitto.out",
                                {m_Dir / "mosquitto.log"}};
        },
        {wanted});
}

Mosquitto::~Mosquitto() = default;

void Mosquitto::stop()
{
    resume(); // a frozen broker could not take its SIGTERM
    if (m_Process)
        m_Process->stop();
}

void Mosquitto::pause()
{
    if (m_Process && m_Process->pid() > 0)
        ::kill(m_Process->pid(), SIGSTOP);
}

void Mosquitto::resume()
{
    if (m_Process && m_Process->pid() > 0)
        ::kill(m_Process->pid(), SIGCONT);
}

void Mosquitto::kill()
{
    if (m_Process)
        m_Process->kill();
}

std::size_t Mosquitto::bytesUnread() const
{
    // /proc/net/tcp: "sl local_address rem_address st tx_queue:rx_queue ...", addresses and queues
    // in hexadecimal; the broker's side of a connection has its port as the local one.
    std::size_t unread = 0;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::istringstream lines(readTextFile(table));
        std::string line;
        std::getline(lines, line); // the heading
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues;
            if (!(fields >> slot >> local >> remote >> state >> queues))
                continue;
            const auto colon = local.rfind(':');
            const auto split = queues.find(':');
            if (colon == std::string::npos || split == std::string::npos)
                continue;
            if (std::stoul(local.substr(colon + 1), nullptr, 16) != m_Port || state != "01") // established
                continue;
            unread += std::stoul(queues.substr(split + 1), nullptr, 16);
        }
    }
    return unread;
}

void Mosquitto::writePasswords()
{
    std::string passwords = passwordLine(user(), password());
    for (const auto& account : m_Options.users)
        passwords += passwordLine(account.first, account.second);
    writeTextFile(m_Dir / "passwd", passwords);
}

void Mosquitto::setPassword(const std::string& name, const std::string& secret)
{
    SecretSearch::remember(secret);
    for (auto& account : m_Options.users)
        if (account.first == name)
            account.second = secret;
    writePasswords();
}

void Mosquitto::start()
{
    m_Process->start();
    if (!m_Process->waitForPort(m_Port, std::chrono::seconds(30)))
        throw std::runtime_error("mosquitto did not come back on port " + std::to_string(m_Port) + ":\n" + log());
}

std::string Mosquitto::url() const
{
    return "ssl://" + host() + ":" + std::to_string(m_Port);
}

void Mosquitto::writeConfig()
{
    const std::string dir = m_Dir.str();
    writeTextFile(m_Dir / "mosquitto.conf", R"(# Made by the test fixture.
# Stay root: the files are in the fixture's own folder.
user root
persistence false
log_dest file )" + dir + R"(/mosquitto.log
log_type all
connection_messages true
allow_anonymous false
password_file )" + dir + R"(/passwd
)" + (m_Options.relay ? std::string("plugin ") + TESSEL_MOSQUITTO_RELAY + "\n" : std::string()) + R"(

listener )" + std::to_string(m_Port) + R"( 127.0.0.1
cafile )" + m_Certificates->caFile() + R"(
certfile )" + m_Certificates->serverCertFile() + R"(
keyfile )" + m_Certificates->serverKeyFile() + R"(
)");
}

std::string Mosquitto::log() const
{
    return readTextFile(m_Dir / "mosquitto.out") + readTextFile(m_Dir / "mosquitto.log");
}

} // namespace TestSupport
