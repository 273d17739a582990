#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

// Keeps every secret a test hands the system (passwords, PINs, login tokens, crypto keys, device
// passwords) and searches the run's log lines and log files for them: raw, URL-encoded and Base64
// (at each of the three byte alignments inside a longer Base64 text).
//
// A hit fails the current test (when one runs) and always the test program: its main ends with
// secretSearchVerdict, which names the test, the place and the line, the secret masked.
//
// Texts shorter than MinimumLength are not kept: they would be found by chance (a four-digit PIN in
// a port number). Tests that hand the system a short secret give it a distinctive value instead.
namespace SecretSearch {

constexpr std::size_t MinimumLength = 6;

// Kept for the rest of the program's run.
void remember(const std::string& secret);

// The forms a secret is searched in (its raw form first).
std::vector<std::string> formsOf(const std::string& secret);

struct Hit {
    std::string test;  // the test that ran when the line was seen, or "(outside any test)"
    std::string where; // "library log line", "<file>:<line number>", ...
    std::string form;  // "raw", "URL-encoded", "Base64"
    std::string line;  // the line, the secret's form replaced by "<secret>"
};

// The hits of every kept secret in the text (nothing is recorded).
std::vector<Hit> find(const std::string& text, const std::string& where);

// Searches the line and records its hits.
void inspect(const std::string& line, const std::string& where);

// Searches every line of the log files under the folder (regular files whose name holds "log").
void inspectLogFiles(const std::filesystem::path& folder);

// The hits recorded so far in this program.
std::vector<Hit> hits();

} // namespace SecretSearch

// What a test program's main returns: the tests' result, or 1 (after naming each hit on stderr)
// when a kept secret was found in a log.
int secretSearchVerdict(int testsResult);

} // namespace TestSupport
