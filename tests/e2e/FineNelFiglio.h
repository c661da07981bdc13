// A termination signal sent for real to the whole program, run in a child process (a death
// test's) on a private copy of the sample edition, and what the test checks once the child
// has ended: the end came within 3 s of the signal, the log ends as the main window's end
// writes it with no failure reported after the signal, the instance listener is gone, and no
// file was left that was not there when the signal came. The signal may also come from
// outside, from a drive of the test's (support/HeldDrive.h), which notes its moment itself.
// Header-only.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

#include "ProgrammaSuDisco.h"
#include "common/LogFile.h"
#include "startup/IstanzaUnica.h"
#include "support/SegnaleAlProcesso.h"

namespace vek::test {

class FineNelFiglio : public ProgrammaSuDisco {
protected:
    using SteadyClock = std::chrono::steady_clock;

    // How long the end may take once the signal is sent: what a system shutting down gives.
    static constexpr std::chrono::seconds kFineEntro{3};

    // Child side, any thread: notes the log's length and every file there is, then the moment,
    // and sends the signal to the process; back once its handler has noted it. It reads no
    // file: it may run inside a read call the test slows or fails.
    void Segnala() const {
        AnnotaPrima();
        std::ofstream(Istante()) << SteadyClock::now().time_since_epoch().count() << '\n';
        test::SegnalaAlProcesso(SIGTERM);
    }

    // Child side: notes the log's length and every file there is, before a signal that comes
    // from outside.
    void AnnotaPrima() const {
        std::ofstream nota(Prima());
        std::error_code ec;
        const auto lunghezza = std::filesystem::file_size(copy.root / std::string(kNomeFileLog), ec);
        nota << (ec ? 0 : lunghezza) << '\n';
        for (const std::string& file : File()) nota << file << '\n';
    }

    // Where the moment of the signal goes (CLOCK_MONOTONIC, ns, as the steady clock counts).
    std::filesystem::path Istante() const { return env.Root() / "segnale-inviato"; }

    // Parent side, once the child has ended: the end came within `limite` of the signal.
    void FineEntroIlLimite(std::chrono::milliseconds limite = kFineEntro) const {
        const auto adesso = SteadyClock::now();
        std::ifstream in(Istante());
        SteadyClock::rep inviato = 0;
        ASSERT_TRUE(in >> inviato) << "no signal was sent";
        EXPECT_LT(adesso - SteadyClock::time_point(SteadyClock::duration(inviato)), limite);
    }

    // Parent side: the end of a program whose main window was there, as when that window
    // unloads: the end's log line last and no failure logged since the signal, the instance
    // listener closed, no file left behind (a temporary one).
    void FinePulita() const {
        FineSenzaErrori();
        std::ifstream in(Prima());
        std::size_t lunghezza = 0;
        ASSERT_TRUE(in >> lunghezza) << "the child noted nothing before the signal";
        std::set<std::string> prima = {Istante().string()};
        for (std::string riga; std::getline(in, riga);) prima.insert(riga);
        for (const std::string& file : File()) EXPECT_TRUE(prima.count(file)) << file << " was left behind";
    }

    // Parent side: FinePulita but for the files left: the end's log line last and no failure
    // logged since the signal, the instance listener closed.
    void FineSenzaErrori() const {
        std::ifstream in(Prima());
        std::size_t lunghezza = 0;
        ASSERT_TRUE(in >> lunghezza) << "the child noted nothing before the signal";

        const std::string log = Log();
        const std::string righe = log.substr(0, log.find_last_not_of("\r\n") + 1);
        EXPECT_NE(righe.substr(righe.find_last_of('\n') + 1).find("Fine programma"), std::string::npos) << log;
        const std::string dopo = log.size() > lunghezza ? log.substr(lunghezza) : std::string();
        EXPECT_EQ(dopo.find("Errore"), std::string::npos) << "a failure reported during the end:\n" << dopo;
        EXPECT_FALSE(std::filesystem::exists(CartellaIstanza() / "vek2002.sock")) << "the listener is closed";
    }

private:
    std::filesystem::path Prima() const { return env.Root() / "prima-del-segnale"; }
    std::string Log() const { return ReadText(copy.root / std::string(kNomeFileLog)); }

    // Every file in the test's folders (the program's own, the edition's copy, the settings,
    // the cache), the note included; a drive mounted there is not walked (the folder it shows
    // is).
    std::set<std::string> File() const {
        std::set<std::string> file;
        std::error_code ec;
        struct stat radice {};
        ::stat(env.Root().c_str(), &radice);
        for (auto it = std::filesystem::recursive_directory_iterator(env.Root(), ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            struct stat st {};
            if (::lstat(it->path().c_str(), &st) == 0 && st.st_dev != radice.st_dev) {
                it.disable_recursion_pending();
                continue;
            }
            if (!it->is_directory(ec)) file.insert(it->path().string());
        }
        return file;
    }
};

}  // namespace vek::test
