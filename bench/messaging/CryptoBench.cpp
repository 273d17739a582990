// Attachment file encryption at the largest attachment size (5242880 bytes). "Encryption streams
// from file or memory to file in 8192-byte steps. Decryption returns the whole plaintext in memory,
// so attachment size bounds the memory used." Each benchmark reports, besides time and
// throughput, the peak C++ heap one call holds (peak_heap_bytes): encrypting a file should hold a
// few steps, not the file; decrypting should hold about one plaintext.
#include "bench/HeapCounter.h"

#include "messaging/api/CryptoUtils.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

using KorvelMessaging::Utils::CryptoUtils;

constexpr std::size_t MaxAttachmentBytes = 5242880;
const std::string Passphrase = "bench-store-key";

std::string content(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 2654435761u) >> 13);
    return text;
}

// A folder holding "audio.amr" of the given size in clear, and its encrypted copy "audio.amr.enc".
struct Files {
    explicit Files(std::size_t size) : plain(content(size))
    {
        std::ofstream(dir / "audio.amr", std::ios::binary) << plain;
        CryptoUtils::EncryptFileSave(dir.str(), "audio.amr", Passphrase, "", "");
    }
    TestSupport::TempDir dir{"tessel-bench-crypto"};
    std::string plain;
};

// Runs one call per iteration and reports throughput and the peak heap of a single call.
template <class Call>
void measure(benchmark::State& state, Call call)
{
    std::int64_t peak = 0;
    for (auto _ : state) {
        HeapCounter::resetPeak();
        HeapCounter::Mark mark;
        call();
        peak = std::max(peak, mark.threadPeak());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

void EncryptFile(benchmark::State& state)
{
    Files files(static_cast<std::size_t>(state.range(0)));
    measure(state, [&] {
        benchmark::DoNotOptimize(CryptoUtils::EncryptFileSave(files.dir.str(), "audio.amr", Passphrase, "", ""));
    });
}

void EncryptContent(benchmark::State& state)
{
    Files files(static_cast<std::size_t>(state.range(0)));
    measure(state, [&] {
        benchmark::DoNotOptimize(CryptoUtils::EncryptContentToFile(files.plain, files.dir.str(), "copy.amr", Passphrase));
    });
}

void DecryptFile(benchmark::State& state)
{
    Files files(static_cast<std::size_t>(state.range(0)));
    measure(state, [&] {
        std::vector<unsigned char> plain = CryptoUtils::DecryptFile(files.dir.str(), "audio.amr", Passphrase);
        if (plain.size() != files.plain.size())
            state.SkipWithError("decrypted size differs");
        benchmark::DoNotOptimize(plain.data());
    });
}

} // namespace

BENCHMARK(EncryptFile)->Arg(64 * 1024)->Arg(MaxAttachmentBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(EncryptContent)->Arg(MaxAttachmentBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(DecryptFile)->Arg(64 * 1024)->Arg(MaxAttachmentBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
