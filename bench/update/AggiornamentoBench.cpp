// What the online update pays over the net layer for a 16 MB updater over loopback HTTPS:
// the download class reading it in 2048-byte pieces into its file (written beside and
// renamed), the wait window's bar set (and so repainted) after every read, then the
// signature check; beside the net layer's own 2048-byte reads into a file and the same
// check, in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HeadlessDriver.h"
#include "LoopbackHttpServer.h"
#include "TestEnvironment.h"
#include "common/FrmAttendere.h"
#include "common/MessagePresenter.h"
#include "platform/net/HttpTransfer.h"
#include "platform/net/Signature.h"
#include "update/CWinInet.h"
#include "update/FrmAggiornamentoOnLine.h"

namespace {

namespace fs = std::filesystem;
// 16,777,216 bytes, which is 8192 full reads of 2048.
constexpr std::size_t kSize = 16u * 1024u * 1024u;

std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Makes the updater, signs it with a key pair created for this run, and serves the same bytes that
// were signed. The key and signature are kept as text because both benchmarks pass them to
// VerifyFile.
struct Site {
    Site() : server(vek::test::ServerTls::Valid) {
        std::string pattern = (fs::temp_directory_path() / "vek-bench-XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        std::string body(kSize, '\0');
        // A repeatable pattern made of bits 24 to 31 of the product: i = 1 gives 0x9E, i = 2 gives
        // 0x3C.
        for (std::size_t i = 0; i < kSize; ++i) body[i] = static_cast<char>((i * 2654435761u) >> 24);
        // The unnamed stream is closed at the end of this statement, so the whole file is on disk
        // before minisign reads it.
        std::ofstream(dir / "setupupd.exe", std::ios::binary) << body;
        // -W creates the key without a password, so neither command stops to ask for one.
        const std::string keys = "minisign -G -W -p '" + (dir / "k.pub").string() + "' -s '" + (dir / "k.sec").string() + "'";
        const std::string sign = "minisign -S -s '" + (dir / "k.sec").string() + "' -m '" + (dir / "setupupd.exe").string() + "'";
        // The order matters: signing needs the secret key that the first command writes, and is
        // not tried if that command fails.
        if (std::system((keys + " >/dev/null 2>&1").c_str()) != 0 || std::system((sign + " >/dev/null 2>&1").c_str()) != 0) {
            std::abort();
        }
        key = ReadText(dir / "k.pub");
        signature = ReadText(dir / "setupupd.exe.minisig");
        vek::test::Route r;
        r.body = std::move(body);
        r.pieces = {16384};
        server.Add("/upd2002/setupupd.exe", std::move(r));
    }
    ~Site() { fs::remove_all(dir); }
    vek::testsupport::TestEnvironment env;  // no proxy on loopback
    vek::test::LoopbackHttpServer server;
    fs::path dir;
    std::string key, signature;
};

Site& TheSite() {
    static Site site;
    return site;
}

void DownloadClassWithTheBarThenVerified(benchmark::State& state) {
    Site& site = TheSite();
    // The presenter is registered by address and lives on this stack frame, so it is unregistered
    // before the function returns.
    vek::ScriptedMessagePresenter user;  // nothing may wait for an answer here
    vek::SetMessagePresenter(&user);
    vek::testsupport::HeadlessDriver driver;
    vek::FrmAggiornamentoOnLine& finestra = vek::FrmAggiornamentoOnLine::Instance();
    vek::FrmAttendere& attesa = vek::FrmAttendere::Instance();
    attesa.Show();
    vek::net::TransferOptions options;
    // The loopback server's certificate is checked against its own CA file.
    options.ca_file = site.server.CaFile().string();
    vek::CWinInet connessione(options);
    connessione.ProgressInit = [&](std::int32_t n) { finestra.moConnection_ProgressInit(n); };
    connessione.ProgressUpdate = [&](std::int32_t t, std::int32_t n) { finestra.moConnection_ProgressUpdate(t, n); };
    const fs::path out = site.dir / "ricevuto.exe";
    const std::string url = site.server.Url("/upd2002/setupupd.exe");
    for (auto _ : state) {
        connessione.GetUrl(url, out.string());
        if (connessione.status() != vek::CWinInet::kPronto) std::abort();
        // The check is timed here and in the benchmark below, so the difference between the two
        // comes from the download side.
        if (!vek::net::VerifyFile(out, site.key, site.signature).verified) std::abort();
    }
    // Looks at the last download only: the bar must have ended on the full byte count, which shows
    // that the progress calls reached the wait window.
    if (attesa.ValoreFloodFill() != static_cast<double>(kSize)) std::abort();
    attesa.Unload();
    vek::SetMessagePresenter(nullptr);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}
BENCHMARK(DownloadClassWithTheBarThenVerified)->Unit(benchmark::kMillisecond)->UseRealTime();

void NetLayerReadsThenVerified(benchmark::State& state) {
    Site& site = TheSite();
    vek::net::TransferOptions options;
    options.agent = "bench";
    options.ca_file = site.server.CaFile().string();
    auto transfer = vek::net::MakeCurlTransfer(options);
    const fs::path out = site.dir / "ricevuto-rete.exe";
    for (auto _ : state) {
        if (transfer->Open(site.server.Url("/upd2002/setupupd.exe")).failure != vek::net::NetFailure::None) std::abort();
        std::FILE* f = std::fopen(out.c_str(), "wb");
        char buf[2048];
        // Allows at most 8194 reads: 8192 full ones, the empty one that ends the loop, and one
        // spare. If the loop ends early, the file is short and the signature check aborts the run.
        for (std::size_t guard = 0; guard <= kSize / 2048 + 1; ++guard) {
            auto r = transfer->Read(buf, sizeof buf);
            if (r.count == 0) break;
            std::fwrite(buf, 1, r.count, f);
        }
        // Closing flushes the buffered tail, which VerifyFile needs because it opens the file by
        // path.
        std::fclose(f);
        transfer->Close();
        if (!vek::net::VerifyFile(out, site.key, site.signature).verified) std::abort();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kSize);
}
BENCHMARK(NetLayerReadsThenVerified)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
