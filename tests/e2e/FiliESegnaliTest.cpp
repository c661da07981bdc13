// Which of the program's threads the termination signals can reach, as the system sees them
// (/proc/self/task/*/status): only the one made to take them. Every other thread blocks
// SIGTERM, SIGINT and SIGHUP, the UI thread and the threads made after it by the program and by
// its libraries: the intro's video and its sound on the DVD, and the read-ahead of the main
// window's skin, looked at while the read-ahead is held in a read of the drive. A signal handed
// to a thread held in a drive's call would wait for the drive.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "sample/SampleEdition.h"
#include "startup/FrmSiglaIniziale.h"
#include "support/Attese.h"
#include "support/ReadCalls.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

constexpr int kDvd = 9;                 // its intro is a video with sound
constexpr int kSiglaSuonaMs = 500;      // how long the intro plays before the threads are read
constexpr int kPassoMs = 10;
// The threads by the names they carry.
constexpr char kFiloDeiSegnali[] = "vek-signals";
constexpr char kFiloDiLettura[] = "vek-read";
constexpr char kFiloDelVideo[] = "vek-video";
constexpr char kFiloDelSuono[] = "vek-sound";
constexpr int kCodiceSenzaSigla = 97;
constexpr int kCodiceSenzaLettura = 98;
constexpr int kCodiceGuasto = 96;

// One thread of the process as /proc shows it.
struct Filo {
    long tid = 0;
    std::string nome;
    bool blocca_tutti = false;   // blocks the three termination signals
    bool blocca_nessuno = false;  // blocks none of them
    bool lettura = false;         // the read-ahead held in its read
};

std::uint64_t Maschera(int segnale) { return std::uint64_t{1} << (segnale - 1); }

std::vector<Filo> FiliDelProcesso(long tid_lettura) {
    const std::uint64_t tre = Maschera(SIGTERM) | Maschera(SIGINT) | Maschera(SIGHUP);
    std::vector<Filo> fili;
    for (const auto& voce : fs::directory_iterator("/proc/self/task")) {
        Filo filo;
        filo.tid = std::stol(voce.path().filename().string());
        std::ifstream stato(voce.path() / "status");
        for (std::string riga; std::getline(stato, riga);) {
            if (riga.rfind("Name:", 0) == 0) {
                std::istringstream(riga.substr(5)) >> filo.nome;
            } else if (riga.rfind("SigBlk:", 0) == 0) {
                const std::uint64_t bloccati = std::stoull(riga.substr(7), nullptr, 16);
                filo.blocca_tutti = (bloccati & tre) == tre;
                filo.blocca_nessuno = (bloccati & tre) == 0;
            }
        }
        filo.lettura = filo.tid == tid_lettura;
        fili.push_back(filo);
    }
    return fili;
}

class FiliESegnaliTest : public test::ProgrammaSuDisco {
protected:
    // Child side: the program on the DVD, its intro playing and the read-ahead of the main
    // window's skin held in its first read; the threads then, one a line, go to Rapporto().
    [[noreturn]] void Figlio() {
        DriveD(kDvd);
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        // Shared with the reading threads, which may still wait in it as the child ends.
        struct Trattenuta {
            std::mutex mutex;
            std::condition_variable cambiato;
            long tid = 0;
            bool lascia = false;
        };
        const auto trattenuta = std::make_shared<Trattenuta>();
        const std::thread::id ui = std::this_thread::get_id();
        test::ReadCalls letture({copy.root, sample::SharedSampleEdition(VEK_BINARY_DIR)});
        letture.BeforeEach([trattenuta, ui](const std::string& percorso) {
            if (std::this_thread::get_id() == ui || percorso.find("/Dati/Bmp/") == std::string::npos) return;
            std::unique_lock lock(trattenuta->mutex);
            if (trattenuta->tid != 0 && trattenuta->tid != ::gettid()) return;
            trattenuta->tid = ::gettid();
            trattenuta->cambiato.notify_all();
            trattenuta->cambiato.wait(lock, [&] { return trattenuta->lascia; });
        });
        const auto esci = [&](int codice) {
            {
                std::lock_guard lock(trattenuta->mutex);
                trattenuta->lascia = true;
            }
            trattenuta->cambiato.notify_all();
            std::_Exit(codice);
        };
        // The read-ahead held is an open that never ends: the driver does not wait for opens,
        // the test waits for what it needs itself.
        driver.SetWaitsForOpens(false);
        try {
            if (!Main("vek2002")) esci(kCodiceSenzaSigla);
            const auto sigla_su = [] {
                return FrmSiglaIniziale::HasInstance() && FrmSiglaIniziale::Instance().IsLoaded() &&
                       FrmSiglaIniziale::Instance().Visible();
            };
            long tid_lettura = 0;
            const auto trattenuta_su = [&] {
                std::lock_guard lock(trattenuta->mutex);
                tid_lettura = trattenuta->tid;
                return tid_lettura != 0;
            };
            const auto guardia = std::chrono::steady_clock::now() + test::kGuardiaAttesa;
            while (!sigla_su() || !trattenuta_su()) {
                if (std::chrono::steady_clock::now() > guardia) esci(sigla_su() ? kCodiceSenzaLettura : kCodiceSenzaSigla);
                driver.AdvanceClock(kPassoMs);
                driver.Backend().WaitForWake(kPassoMs);
            }
            // The intro plays a while: its video and its sound run.
            for (int ms = 0; ms < kSiglaSuonaMs; ms += kPassoMs) {
                driver.AdvanceClock(kPassoMs);
                driver.Backend().WaitForWake(kPassoMs);
            }
            std::ofstream rapporto(Rapporto());
            for (const Filo& f : FiliDelProcesso(tid_lettura)) {
                rapporto << f.tid << ' ' << f.nome << ' ' << f.blocca_tutti << ' ' << f.blocca_nessuno << ' '
                         << f.lettura << '\n';
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            esci(kCodiceGuasto);
        }
        esci(0);
        std::_Exit(0);  // esci does not come back
    }

    fs::path Rapporto() const { return env.Root() / "fili"; }
};

TEST_F(FiliESegnaliTest, EveryThreadButTheSignalsOwnBlocksTheTerminationSignals) {
    EXPECT_EXIT(Figlio(), ::testing::ExitedWithCode(0), "");
    std::vector<Filo> fili;
    std::ifstream rapporto(Rapporto());
    for (Filo f; rapporto >> f.tid >> f.nome >> f.blocca_tutti >> f.blocca_nessuno >> f.lettura;) fili.push_back(f);
    std::string elenco;
    for (const Filo& f : fili) elenco += " " + std::to_string(f.tid) + ":" + f.nome;
    SCOPED_TRACE("threads:" + elenco);

    std::map<std::string, int> per_nome;
    bool lettura = false;
    for (const Filo& f : fili) {
        ++per_nome[f.nome];
        if (f.nome == kFiloDeiSegnali) {
            EXPECT_TRUE(f.blocca_nessuno) << "the signals' thread takes all three";
        } else {
            EXPECT_TRUE(f.blocca_tutti) << "thread " << f.tid << " (" << f.nome << ") can take a termination signal";
        }
        lettura = lettura || (f.lettura && f.nome == kFiloDiLettura);
    }
    EXPECT_EQ(per_nome[kFiloDeiSegnali], 1);
    EXPECT_TRUE(lettura) << "the read-ahead held in its read is among them";
    EXPECT_GE(per_nome[kFiloDelVideo], 1) << "the intro's video plays";
    EXPECT_GE(per_nome[kFiloDelSuono], 1) << "the intro's sound plays";
}

}  // namespace
}  // namespace vek
