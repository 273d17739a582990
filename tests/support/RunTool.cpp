/*
 * Runs a command through popen and collects its output until end of file; when no pipe can be
 * opened the result is empty.
 */
#include "tests/support/RunTool.h"

#include <cstdio>
#include <memory>

namespace TestSupport {

std::string runTool(const std::string& command)
{
    std::string output;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    char buffer[512];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()))
        output += buffer;
    return output;
}

} // namespace TestSupport
