/*
 * Keeps a list of strings that must not show up in logs, searches text for their encoded forms,
 * and turns what it finds into test failures and an exit code. remember() fills the list;
 * inspect() runs find() on one line and appends the hits to a second list, which hits() and
 * secretSearchVerdict() read. One mutex guards both lists. It is not recursive, so each function
 * lets go of it before calling another one that locks.
 */
#include "tests/support/SecretSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <mutex>
#include <system_error>

namespace TestSupport {
namespace SecretSearch {
namespace {

std::mutex& lock()
{
    // Allocated once and not deleted, as are the two lists below, so a line logged while other
    // static objects are destroyed at exit can still be inspected.
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}
std::vector<std::string>& secrets()
{
    static auto* const list = new std::vector<std::string>;
    return *list;
}
std::vector<Hit>& recorded()
{
    static auto* const list = new std::vector<Hit>;
    return *list;
}

// Letters, digits and - _ . ~ stay as they are. For example "a b/" becomes "a%20b%2F", or "a+b%2F"
// with spaceAsPlus.
std::string percentEncoded(const std::string& text, bool spaceAsPlus)
{
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    // unsigned char matters: a negative value would be undefined for isalnum and would index
    // outside Hex.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

std::string base64(const std::string& bytes)
{
    static const char* const Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out += Alphabet[(v >> shift) & 63];
    }
    // One byte left gives two characters and "==", two bytes left give three characters and "=".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2)
            v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += Alphabet[(v >> 18) & 63];
        out += Alphabet[(v >> 12) & 63];
        out += rest == 2 ? Alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The Base64 characters that depend on the secret's bytes alone, when the secret starts at byte
// `offset` of a longer encoded text.
std::string base64Core(const std::string& secret, std::size_t offset)
{
    const std::string encoded = base64(std::string(offset, '\0') + secret);
    // With a 6-byte secret at offset 1, first is 13 / 6 = 2 and last is 56 / 6 = 9, so characters
    // 2 to 8 are kept. Character 1 still holds two prefix bits, and character 9 would mix in
    // whatever follows the secret.
    const std::size_t first = (offset * 8 + 5) / 6;              // first character with no prefix bit
    const std::size_t last = ((offset + secret.size()) * 8) / 6; // characters made of whole secret bits
    return last > first ? encoded.substr(first, last - first) : std::string();
}

std::string currentTest()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("(outside any test)");
}

} // namespace

void remember(const std::string& secret)
{
    if (secret.size() < MinimumLength)
        return;
    std::lock_guard<std::mutex> guard(lock());
    // A secret handed over twice is kept once, otherwise each leak of it would be reported twice.
    if (std::find(secrets().begin(), secrets().end(), secret) == secrets().end())
        secrets().push_back(secret);
}

namespace {

struct Form {
    const char* name;
    std::string text;
};

std::vector<Form> labeledForms(const std::string& secret)
{
    std::vector<Form> forms{{"raw", secret}};
    auto add = [&forms](const char* name, const std::string& text) {
        if (text.size() < MinimumLength)
            return;
        // A secret of unreserved characters is its own URL-encoded form, and without a space both
        // URL encodings are the same, so repeats are dropped and the first label stays.
        for (const Form& form : forms)
            if (form.text == text)
                return;
        forms.push_back(Form{name, text});
    };
    add("URL-encoded", percentEncoded(secret, false));
    add("URL-encoded", percentEncoded(secret, true));
    // Base64 turns 3 bytes into 4 characters, so offset 3 would give the same text as offset 0.
    for (std::size_t offset = 0; offset < 3; ++offset)
        add("Base64", base64Core(secret, offset));
    return forms;
}

} // namespace

std::vector<std::string> formsOf(const std::string& secret)
{
    std::vector<std::string> texts;
    for (const Form& form : labeledForms(secret))
        texts.push_back(form.text);
    return texts;
}

std::vector<Hit> find(const std::string& text, const std::string& where)
{
    // Works on a copy, so that the lock is not held during the search.
    std::vector<std::string> kept;
    {
        std::lock_guard<std::mutex> guard(lock());
        kept = secrets();
    }
    std::vector<Hit> found;
    for (const std::string& secret : kept) {
        // The raw form is tried first and the search stops at the first form found, so a secret
        // gives at most one hit per text.
        for (const Form& form : labeledForms(secret)) {
            const std::size_t at = text.find(form.text);
            if (at == std::string::npos)
                continue;
            std::string masked = text;
            for (std::size_t pos = at; pos != std::string::npos; pos = masked.find(form.text, pos))
                masked.replace(pos, form.text.size(), "<secret>");
            found.push_back(Hit{currentTest(), where, form.name, masked});
            break;
        }
    }
    return found;
}

void inspect(const std::string& line, const std::string& where)
{
    const std::vector<Hit> found = find(line, where);
    if (found.empty())
        return;
    {
        std::lock_guard<std::mutex> guard(lock());
        recorded().insert(recorded().end(), found.begin(), found.end());
    }
    // Outside a test the hit is only recorded and left for secretSearchVerdict(). The lock is
    // already released here, so anything the failure report sets off may call inspect() again.
    if (::testing::UnitTest::GetInstance()->current_test_info())
        for (const Hit& hit : found)
            ADD_FAILURE() << "a secret (" << hit.form << ") in " << hit.where << ": " << hit.line;
}

void inspectLogFiles(const std::filesystem::path& folder)
{
    constexpr std::uintmax_t MaxFileSize = 64 * 1024 * 1024;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    // A folder that cannot be opened sets error and the loop does not run. An error from a single
    // entry only skips that entry, because increment() resets the error.
    for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // file_size() returns the largest uintmax_t on failure, so a file that vanished meanwhile
        // is skipped like one that is too large.
        if (!it->is_regular_file(error) || it->file_size(error) > MaxFileSize)
            continue;
        std::string name = it->path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (name.find("log") == std::string::npos)
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::string line;
        for (std::size_t number = 1; std::getline(in, line); ++number)
            inspect(line, it->path().string() + ":" + std::to_string(number));
    }
}

std::vector<Hit> hits()
{
    std::lock_guard<std::mutex> guard(lock());
    return recorded();
}

} // namespace SecretSearch

// Call it after the tests and after inspectLogFiles(), since later hits no longer count. A hit
// gives 1 even when every test passed.
int secretSearchVerdict(int testsResult)
{
    const std::vector<SecretSearch::Hit> found = SecretSearch::hits();
    for (const SecretSearch::Hit& hit : found)
        std::cerr << "SECRET IN LOG: test " << hit.test << ", " << hit.where << " (" << hit.form << "): " << hit.line
                  << "\n";
    return found.empty() ? testsResult : 1;
}

} // namespace TestSupport
