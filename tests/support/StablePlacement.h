#pragma once

#include <filesystem>
#include <vector>

namespace TestSupport {

// For a process that serves the test servers by hand (scripts/messaging-line-servers), so that
// they can be restarted under a running client: once use() was called, every server made after it
// takes its certificates from one folder (made there at the first run, read again at the next)
// and, in the order the servers are made, the ports listed (a port of 0, or one another process
// holds: the system's pick). Tests never call it.
namespace StablePlacement {

void use(const std::filesystem::path& certificates, std::vector<unsigned short> ports);
bool active();
// The folder a server's certificates go to: the shared one once use() was called, else `own`.
std::filesystem::path certificatesFolder(const std::filesystem::path& own);
// The port the next server is to listen on; 0: any.
unsigned short nextPort();

} // namespace StablePlacement
} // namespace TestSupport
