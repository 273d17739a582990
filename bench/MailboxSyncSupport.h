#pragma once

// What the benchmarks of a whole mailbox's synchronisation share: CPU times of this process, of the
// tools it runs and of dovecot's processes; dovecot's mailbox filled by one mbsync push of a Maildir;
// and mbsync pulling the mailbox into a Maildir of its own (fsync on, its default), the peer the
// libraries' synchronisations are measured beside.
#include "tests/support/Dovecot.h"
#include "tests/support/RunTool.h"
#include "tests/support/TextFile.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace MailboxSync {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Base64 in lines of 76 characters, as a mail attachment is written.
inline std::string base64Lines(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            v |= static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    }
    std::string lines;
    for (std::size_t at = 0; at < out.size(); at += 76)
        lines += out.substr(at, 76) + "\r\n";
    return lines;
}

inline double cpuOf(const rusage& usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double ownCpu()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return cpuOf(usage);
}

// The tools this process ran and has reaped.
inline double childrenCpu()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return cpuOf(usage);
}

struct ProcStat {
    int parent = 0;
    std::string name;
    double cpu = 0;      // its own (all its threads)
    double reaped = 0;   // that of the children it has reaped
};

inline std::map<int, ProcStat> processes()
{
    std::map<int, ProcStat> all;
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream file(entry.path() / "stat");
        std::string text;
        if (!std::getline(file, text))
            continue;
        const auto open = text.find('(');
        const auto close = text.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 > text.size())
            continue;
        std::istringstream rest(text.substr(close + 2));
        std::vector<std::string> fields;
        for (std::string field; rest >> field;)
            fields.push_back(field);
        if (fields.size() < 15)
            continue;
        // After the name: state, ppid, ..., utime (14th field of stat) is fields[11].
        ProcStat stat;
        stat.parent = std::stoi(fields[1]);
        stat.name = text.substr(open + 1, close - open - 1);
        stat.cpu = (std::stod(fields[11]) + std::stod(fields[12])) / tick;
        stat.reaped = (std::stod(fields[13]) + std::stod(fields[14])) / tick;
        all[std::stoi(name)] = stat;
    }
    return all;
}

// CPU time of one process of ours (all its threads), 0 once it has gone.
inline double processCpu(int pid)
{
    const auto all = processes();
    const auto found = all.find(pid);
    return found == all.end() ? 0 : found->second.cpu;
}

// CPU time of dovecot's master and every process under it, the ended ones included (each is
// counted by the parent that reaped it). Read once the processes of the last connection have
// ended: a process caught while it exits shows no times.
inline double dovecotCpu(std::size_t* processCount = nullptr)
{
    const auto all = processes();
    std::vector<int> roots;
    for (const auto& [pid, stat] : all)
        if (stat.parent == ::getpid() && stat.name == "dovecot")
            roots.push_back(pid);
    double total = 0;
    std::size_t count = 0;
    for (const auto& [pid, stat] : all) {
        for (int at = pid, depth = 0; at > 1 && depth < 64; ++depth) {
            if (std::find(roots.begin(), roots.end(), at) != roots.end()) {
                total += stat.cpu + stat.reaped;
                ++count;
                break;
            }
            const auto up = all.find(at);
            if (up == all.end())
                break;
            at = up->second.parent;
        }
    }
    if (processCount != nullptr)
        *processCount = count;
    return total;
}

inline void waitForDovecotProcesses(std::size_t count)
{
    std::size_t now = 0;
    for (int i = 0; i < 500; ++i) {
        dovecotCpu(&now);
        if (now <= count)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct Run {
    double wall = 0;
    double cpu = 0;
    double dovecot = 0;
};

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

inline std::size_t filesIn(const std::filesystem::path& folder)
{
    std::size_t n = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        ++n;
    return n;
}

inline double loadAverage()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

inline std::string mbsyncAccount(const TestSupport::Dovecot& server)
{
    return "IMAPAccount a\nHost localhost\nPort " + std::to_string(server.imapPort()) + "\nUser " + server.user() +
        "\nPass " + server.password() + "\nSSLType STARTTLS\nCertificateFile " + server.caFile() +
        "\n\nIMAPStore remote\nAccount a\n\n";
}

// Fills the INBOX by one mbsync pushing a Maildir of the messages (one connection, pipelined
// APPENDs; a doveadm process per message would take minutes for thousands). `message(i)` gives
// message i with CRLF or LF line ends.
template <class MessageOf>
void fill(const TestSupport::Dovecot& server, int count, const std::filesystem::path& dir, MessageOf message)
{
    const std::filesystem::path seed = dir / "seed";
    for (const char* sub : {"cur", "new", "tmp"})
        std::filesystem::create_directories(seed / "INBOX" / sub);
    for (int i = 0; i < count; ++i) {
        const std::string text = message(i);
        std::string lf;
        lf.reserve(text.size());
        for (char c : text)
            if (c != '\r')
                lf += c;
        char name[64];
        std::snprintf(name, sizeof name, "1700000000.%08d.bench:2,", i);
        std::ofstream(seed / "INBOX" / "cur" / name, std::ios::binary) << lf;
    }
    const std::filesystem::path config = dir / "seedrc";
    TestSupport::writeTextFile(config, mbsyncAccount(server) + "MaildirStore seed\nPath " + seed.string() +
                                           "/\nInbox " + (seed / "INBOX").string() +
                                           "\n\nChannel s\nFar :remote:\nNear :seed:\nPatterns INBOX\n"
                                           "Sync Push\nSyncState *\n");
    const std::string said = TestSupport::runTool("mbsync -q -c '" + config.string() + "' s 2>&1");
    if (!said.empty())
        std::printf("mbsync (filling) said: %s\n", said.c_str());
    std::filesystem::remove_all(seed);
}

// mbsync pulling the whole INBOX into a fresh Maildir under dir, with the same TLS mode and CA as
// the client; ok when every message arrived.
inline Run runMbsync(const TestSupport::Dovecot& server, const std::filesystem::path& dir, int count, bool& ok)
{
    const std::filesystem::path maildir = dir / "maildir";
    std::filesystem::create_directories(maildir);
    const std::filesystem::path config = dir / "mbsyncrc";
    TestSupport::writeTextFile(config, mbsyncAccount(server) + "MaildirStore local\nPath " + maildir.string() +
                                           "/\nInbox " + (maildir / "INBOX").string() +
                                           "\n\nChannel c\nFar :remote:\nNear :local:\nPatterns INBOX\n"
                                           "Create Near\nSync Pull\nSyncState *\n");
    Run run;
    std::size_t processes = 0;
    const double dovecot = dovecotCpu(&processes);
    const double cpu = childrenCpu();
    const auto start = Clock::now();
    const std::string said = TestSupport::runTool("mbsync -q -c '" + config.string() + "' c 2>&1");
    run.wall = seconds(Clock::now() - start);
    run.cpu = childrenCpu() - cpu;
    waitForDovecotProcesses(processes);
    run.dovecot = dovecotCpu() - dovecot;
    const std::size_t pulled = filesIn(maildir / "INBOX" / "cur") + filesIn(maildir / "INBOX" / "new");
    ok = pulled == static_cast<std::size_t>(count);
    if (!ok || !said.empty())
        std::printf("mbsync: %zu messages pulled%s%s\n", pulled, said.empty() ? "" : ", said: ", said.c_str());
    return run;
}

} // namespace MailboxSync
