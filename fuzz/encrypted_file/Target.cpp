// Encrypted attachment files (.enc) as the stores read them back: any file content either decrypts
// or ends in the promised std::logic_error, and any content written encrypted reads back the same.

#include "common/CryptoUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace {

using Korvel::Shared::CryptoUtils;

const std::string Passphrase = "x'3f2a9c0b7d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8'";

// A private folder for the one file the target writes, made once per process.
const std::string& folder()
{
    static const std::string path = [] {
        std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp")
            + "/fuzz-encrypted-file-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        // The folder goes with the process (a fuzzing run ends through exit()).
        static std::string made;
        made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = folder() + "/attachment.amr.enc";

    if (FILE* out = std::fopen(file.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    try {
        (void)CryptoUtils::DecryptFile(folder(), "attachment.amr", Passphrase);
    } catch (const std::logic_error&) {
        // an unreadable file is the promised error
    }

    CryptoUtils::EncryptContentToFile(bytes, folder(), "attachment.amr", Passphrase);
    const std::vector<unsigned char> plain = CryptoUtils::DecryptFile(folder(), "attachment.amr", Passphrase);
    if (std::string(plain.begin(), plain.end()) != bytes)
        std::abort(); // what was written must read back unchanged
    std::remove(file.c_str());
    return 0;
}
