/*
 * Starts a proxy from a configuration written into the fixture's own folder. The constructor hands
 * startOnFreePorts a callback that takes the port, writes the configuration for it and returns the
 * command line, the output file and the log file. The log is read from the same folder on request.
 */
#include "tests/support/Tinyproxy.h"

#include "tests/support/TextFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace TestSupport {
namespace {

constexpr const char* Program = "/usr/bin/tinyproxy";

} // namespace

Tinyproxy::Tinyproxy()
{
    // Checked first, so that a machine without the program gets this message and not a failed
    // start.
    if (::access(Program, X_OK) != 0)
        throw std::runtime_error("tinyproxy is not installed (scripts/install-deps installs it)");
    m_Process = startOnFreePorts("tinyproxy", 1, [this](const std::vector<unsigned short>& ports) {
        // The port is stored and written to the configuration in the same call, so port() and the
        // file agree however often the callback runs.
        m_Port = ports[0];
        const std::string dir = m_Dir.str();
        // Runs as the user who starts it: root keeps root (CI), anyone else stays who they are.
        const std::string account = ::geteuid() == 0 ? "User root\nGroup root\n" : "";
        writeTextFile(m_Dir / "tinyproxy.conf", "# Made by the test fixture.\n" + account + "Port "
                              + std::to_string(m_Port) + "\nListen 127.0.0.1\nTimeout 30\nLogFile \"" + dir
                              + "/tinyproxy.log\"\nLogLevel Info\nMaxClients 20\nAllow 127.0.0.1\nBasicAuth "
                              + user() + " " + password() + "\nDisableViaHeader Yes\n");
        return ServerLaunch{{Program, "-d", "-c", (m_Dir / "tinyproxy.conf").string()},
                            m_Dir / "tinyproxy.out",
                            {m_Dir / "tinyproxy.log"},
                            std::chrono::seconds(2)};
    });
}

// Members go in reverse order of declaration: m_Process before m_Dir, so the server is stopped
// before its folder is removed.
Tinyproxy::~Tinyproxy() = default;

std::string Tinyproxy::log() const
{
    std::ifstream in(m_Dir / "tinyproxy.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace TestSupport
