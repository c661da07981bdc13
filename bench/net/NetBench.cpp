// What the download class pays for its 2048-byte pulled reads and the signature check:
// a 16 MB file over loopback HTTPS, read in 2048-byte pieces into a file and then
// verified, beside libcurl fetching the same file into one buffer plus one BLAKE2b-512
// pass over it.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "LoopbackHttpServer.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/Signature.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t kSize = 16u * 1024u * 1024u;

// Reads the whole file to its end; a file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The fixture both benchmarks share: a served file, its signature and the key to check it. Its
// folder lives until the destructor removes it.
struct Site {
    Site() : server(vek::test::ServerTls::Valid) {
        // libcurl honours this variable, so a proxy set in the environment does not come between
        // the benchmark and the loopback server.
        setenv("NO_PROXY", "127.0.0.1", 1);
        std::string pattern = (fs::temp_directory_path() / "vek-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        std::string body(kSize, '\0');
        // A fixed pattern, the same on every run: bits 24 to 31 of the product. For i = 1 the
        // product is 0x9E3779B1, which gives 0x9E.
        for (std::size_t i = 0; i < kSize; ++i) body[i] = static_cast<char>((i * 2654435761u) >> 24);
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before minisign signs it.
        std::ofstream(dir / "update.bin", std::ios::binary) << body;
        std::string keys = "minisign -G -W -p '" + (dir / "k.pub").string() + "' -s '" + (dir / "k.sec").string() + "'";
        std::string sign = "minisign -S -s '" + (dir / "k.sec").string() + "' -m '" + (dir / "update.bin").string() + "'";
        // The key pair must exist before the signing, which runs only if the first command
        // returned 0.
        if (std::system((keys + " >/dev/null 2>&1").c_str()) != 0 || std::system((sign + " >/dev/null 2>&1").c_str()) != 0) {
            std::abort();
        }
        key = ReadText(dir / "k.pub");
        signature = ReadText(dir / "update.bin.minisig");
        vek::test::Route r;
        r.body = std::move(body);
        r.pieces = {16384};
        server.Add("/update.bin", std::move(r));
    }
    ~Site() { fs::remove_all(dir); }
    vek::test::LoopbackHttpServer server;
    fs::path dir;
    std::string key, signature;
};

// Built on the first call, which each benchmark makes before its loop, so making and signing the
// file is not timed.
Site& TheSite() {
    static Site site;
    return site;
}

void PulledReadsThenVerified(benchmark::State& state) {
    Site& site = TheSite();
    vek::net::TransferOptions options;
    options.agent = "bench";
    options.ca_file = site.server.CaFile().string();
    auto transfer = vek::net::MakeCurlTransfer(options);
    fs::path out = site.dir / "received.bin";
    for (auto _ : state) {
        if (transfer->Open(site.server.Url("/update.bin")).failure != vek::net::NetFailure::None) std::abort();
        std::FILE* f = std::fopen(out.c_str(), "wb");
        char buf[2048];
        // 16 MB is 8192 full reads; the bound allows 8194, room for the empty read that ends the
        // loop.
        for (std::size_t guard = 0; guard <= kSize / 2048 + 1; ++guard) {
            auto r = transfer->Read(buf, sizeof buf);
            if (r.count == 0) break;
            std::fwrite(buf, 1, r.count, f);
        }
        // Closing flushes the last buffered bytes, which VerifyFile needs since it opens the file
        // by its path.
        std::fclose(f);
        transfer->Close();
        if (!vek::net::VerifyFile(out, site.key, site.signature).verified) std::abort();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}
BENCHMARK(PulledReadsThenVerified)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl calls this once per piece received; returning any count but size * count makes it abort
// the transfer.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void OneBufferThenOneHash(benchmark::State& state) {
    Site& site = TheSite();
    CURL* curl = curl_easy_init();
    std::string url = site.server.Url("/update.bin");
    std::string ca = site.server.CaFile().string();
    for (auto _ : state) {
        std::string body;
        body.reserve(kSize);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
        // The body is new in each iteration, so its address must be set again before the transfer.
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        // CURLE_OK alone would also accept an HTTP error page; the size check rules out a body of
        // another length.
        if (curl_easy_perform(curl) != CURLE_OK || body.size() != kSize) std::abort();
        unsigned char digest[64];
        unsigned int len = 0;
        EVP_Digest(body.data(), body.size(), digest, &len, EVP_blake2b512(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    curl_easy_cleanup(curl);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}
BENCHMARK(OneBufferThenOneHash)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
