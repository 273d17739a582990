// The library's HTTPS client against the in-process HTTPS server on loopback. "A request body given
// as a stream is read completely into memory before it is sent, and a response body is accumulated
// completely in memory before makeRequest returns; bodies are copied in blocks of 8192 bytes."
// Every request opens a fresh TLS session. peak_heap_bytes is the highest C++ heap held by the
// calling thread during one request (the server's threads are not counted), so it shows how many
// copies of a body the client keeps at once.
#include "bench/HeapCounter.h"

#include "messaging/api/Transport/TransportManager.h"
#include "tests/support/HttpsServer.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

using KorvelMessaging::Transport::TransportManager;
using KorvelMessaging::Transport::TransportResponse;
using TestSupport::HttpsResponse;
using TestSupport::HttpsServer;

constexpr std::size_t MaxAttachmentBytes = 5242880;

HttpsServer& server()
{
    static HttpsServer* const instance = [] {
        auto* s = new HttpsServer;
        TransportManager::getInstance()->init(s->caFile());
        s->on("GET", "/config", HttpsResponse{200, {{"Content-Type", "application/json"}}, R"({"version":1})"});
        s->on("PUT", "/upload", HttpsResponse{201, {}, ""});
        return s;
    }();
    return *instance;
}

void SmallJsonRequest(benchmark::State& state)
{
    TransportManager* transport = TransportManager::getInstance();
    const std::string base = server().baseUrl();
    for (auto _ : state) {
        TransportResponse response = transport->get(base, "/config", "bench/1", {});
        if (response.getStatusCode() != 200)
            state.SkipWithError("unexpected status");
    }
}

void DownloadMedia(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string path = "/media/" + std::to_string(size);
    server().on("GET", path, HttpsResponse{200, {{"Content-Type", "audio/amr"}}, std::string(size, 'a')});
    const std::string url = server().baseUrl() + path;
    std::int64_t peak = 0;
    for (auto _ : state) {
        HeapCounter::resetPeak();
        HeapCounter::Mark mark;
        TransportResponse response = TransportManager::getInstance()->getToStream(url, "bench/1", 10, 1000, nullptr, "");
        peak = std::max(peak, mark.threadPeak());
        if (response.getResponseStream().size() != size)
            state.SkipWithError("body size differs");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

void UploadMedia(benchmark::State& state)
{
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string url = server().baseUrl() + "/upload";
    const std::string media(size, 'b');
    std::int64_t peak = 0;
    for (auto _ : state) {
        std::istringstream body(media);
        HeapCounter::resetPeak();
        HeapCounter::Mark mark;
        TransportResponse response = TransportManager::getInstance()->putStream(
            url, "bench/1", body, {{"Content-Type", "audio/amr"}}, 10, 1000, nullptr, "");
        peak = std::max(peak, mark.threadPeak());
        if (response.getStatusCode() != 201)
            state.SkipWithError("unexpected status");
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["peak_heap_bytes"] = static_cast<double>(peak);
}

} // namespace

BENCHMARK(SmallJsonRequest)->Unit(benchmark::kMillisecond);
BENCHMARK(DownloadMedia)->Arg(64 * 1024)->Arg(MaxAttachmentBytes)->Unit(benchmark::kMillisecond);
// The server keeps every request it received, bodies included: a fixed count bounds that.
BENCHMARK(UploadMedia)->Arg(MaxAttachmentBytes)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
