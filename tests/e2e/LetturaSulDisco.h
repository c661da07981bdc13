// What the whole-program tests of a medium read from a disc share: the media of the sample
// edition each kind is tried with (an article of its disc that shows it, a picture of the
// same disc, another disc and an article there), the engines made to read through a drive
// of the test's, and the checks that the program answers and that no medium's file is
// still open.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Contapassi.h"
#include "ProgrammaSuDisco.h"
#include "support/Attese.h"
#include "support/PassThroughReader.h"
#include "articles/FrmFinestraLemma2002.h"
#include "media/FilmatoZEL2001.h"
#include "media/FlashZEL2001.h"
#include "media/MediaZEL2001.h"
#include "media/QtvrZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "mediawindows/ModMedia.h"
#include "platform/forms/Application.h"
#include "platform/player/detail/AvByteReader.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/MediaRead.h"
#include "platform/player/video/detail/AvVideoEngine.h"
#include "platform/player/video/detail/AvVideoFile.h"
#include "shell/FrmPrincipale.h"
#include "shell/TipiAmbiente.h"
#include "startup/CCDRom.h"
#include "startup/StartupGlobals.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek::test {

using player::detail::ByteReader;

enum class Genere { Video, Mp3, Wav, Flash, Panorama };
// How the medium being read goes: its window closed, its article closed, another medium
// shown, the disc changed, the program ended.
enum class Chiusura { FinestraMedia, Articolo, AltroMedio, CambioDisco, FineProgramma };
struct Medio {
    const char* nome;
    Genere genere;
    int disco;
    const char* articolo;  // an article of that disc, which shows the medium
    const char* codice;
    const char* altro;     // a picture of the same disc, shown meanwhile
    int altro_disco;       // a disc the medium is not on, and an article there
    const char* altro_articolo;
};

inline const Medio kMedi[] = {
    {"video", Genere::Video, 5, "301407000000000", "40407", "50502", 1, "301107000000000"},
    {"mp3", Genere::Mp3, 1, "301107000000000", "10107", "10101", 5, "301501000000000"},
    // A sound named as a WAV, which the program looks for as the MP3 of the same name.
    {"wav", Genere::Wav, 1, "301107000000000", "10107", "10101", 5, "301501000000000"},
    {"flash", Genere::Flash, 5, "301501000000000", "50501", "50502", 1, "301107000000000"},
    {"panorama", Genere::Panorama, 5, "301501000000000", "50510", "50502", 1, "301107000000000"},
};

// A drive the test steers: each read takes `ritardo_ms`, and while the drive is held every
// read waits until the test lets it go, so what the reader does falls inside the read
// whatever the machine's load. A test that holds the drive lets it go before it ends; a read
// held far longer than any step of a case (one the program made on its UI thread, which
// the test's steps then never reach) goes on after kTrattenutaMassima, so the case fails
// rather than hangs.
class DiscoTrattenuto {
public:
    std::atomic<int> ritardo_ms{0};

    void Trattieni() {
        std::lock_guard lock(m_mutex);
        m_trattenuto = true;
    }
    void Lascia() {
        std::lock_guard lock(m_mutex);
        m_trattenuto = false;
        m_cambiato.notify_all();
    }
    // True while a read waits at the held drive.
    bool LetturaInAttesa() const {
        std::lock_guard lock(m_mutex);
        return m_in_attesa > 0;
    }
    // On the reading thread, before each read.
    void Attendi() {
        {
            std::unique_lock lock(m_mutex);
            ++m_in_attesa;
            m_cambiato.wait_for(lock, kTrattenutaMassima, [this] { return !m_trattenuto; });
            --m_in_attesa;
        }
        if (const int ms = ritardo_ms.load(); ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

private:
    static constexpr std::chrono::seconds kTrattenutaMassima{120};

    mutable std::mutex m_mutex;
    std::condition_variable m_cambiato;
    bool m_trattenuto = false;
    int m_in_attesa = 0;
};

// A file read through a DiscoTrattenuto.
class LettoreTrattenuto : public PassThroughReader {
public:
    LettoreTrattenuto(std::unique_ptr<ByteReader> file, std::shared_ptr<DiscoTrattenuto> disco)
        : PassThroughReader(std::move(file)), m_disco(std::move(disco)) {}
    long Read(std::uint8_t* into, std::size_t size) override {
        m_disco->Attendi();
        return PassThroughReader::Read(into, size);
    }

private:
    std::shared_ptr<DiscoTrattenuto> m_disco;
};

// The files of the discs' media folders the process holds open.
inline std::vector<std::string> FileMultimedialiAperti() {
    std::vector<std::string> aperti;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return aperti;
    while (const dirent* e = readdir(dir)) {
        const std::string link = std::string("/proc/self/fd/") + e->d_name;
        char target[4096];
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        const std::string percorso(target, static_cast<std::size_t>(n));
        if (percorso.find("/Dati/Media/") != std::string::npos) aperti.push_back(percorso);
    }
    closedir(dir);
    return aperti;
}

class LetturaSulDisco : public test::ProgrammaSuDisco {
protected:
    void TearDown() override {
        ImpostaCreatoreMotoreFlash({});
        ImpostaCreatoreMotoreSonoro({});
        ImpostaCreatoreMotoreVideo({});
        ImpostaCreatoreMotoreQtvr({});
        player::detail::ReadFilesThrough(nullptr);
        SetAttesaTraScansioni(nullptr);
        ProgrammaSuDisco::TearDown();
    }

    // Every engine the players make from now on reads a medium's file through `disco`,
    // which gives the drive's reader in place of the file's own; so does every read of a
    // picture or a table from now on.
    using Disco = std::function<std::unique_ptr<ByteReader>(std::unique_ptr<ByteReader> file)>;
    // The same through a drive the test steers.
    void MotoriSulDisco(std::shared_ptr<DiscoTrattenuto> disco) {
        MotoriSulDisco([disco](std::unique_ptr<ByteReader> file) -> std::unique_ptr<ByteReader> {
            return std::make_unique<LettoreTrattenuto>(std::move(file), disco);
        });
    }
    void MotoriSulDisco(Disco disco) {
        player::detail::ReaderOpener apri = [disco](const std::string& path) -> std::unique_ptr<ByteReader> {
            auto file = player::detail::OpenFileReader(path);
            if (!file) return nullptr;
            return disco(std::move(file));
        };
        ImpostaCreatoreMotoreFlash([apri] { return player::detail::MakeFlashPlayerOver(apri); });
        ImpostaCreatoreMotoreSonoro([apri] { return player::detail::MakeSoundPlayerOver(apri); });
        ImpostaCreatoreMotoreQtvr([apri] { return player::detail::MakePanoramaPlayerOver(apri); });
        player::detail::ReadFilesThrough(apri);
        ImpostaCreatoreMotoreVideo([apri] {
            return player::detail::MakeVideoPlayerOver(
                [apri](const std::string& path, player::detail::StopFlag stop) -> std::unique_ptr<player::detail::VideoSource> {
                    auto reader = apri(path);
                    if (!reader) return nullptr;
                    return player::detail::AvVideoFile::Open(std::move(reader), path, stop);
                });
        });
    }

    void ApriArticolo(const std::string& codice) {
        std::int32_t sotto = kNessunAmbiente;
        FrmPrincipale::Instance().ClickSuLink("L", codice, kAmbienteLemma, sotto);
        driver.AdvanceClock(600);
    }

    // The medium shown as its article shows it (the WAV by its name, as the atlases do);
    // whether the article's road may go on.
    static Avanti Mostra(const Medio& m) {
        FrmFinestraLemma2002& articolo = FrmFinestraLemma2002::Instance();
        if (m.genere == Genere::Wav) {
            return Media_MostraOggetto("3", std::string(m.codice) + ".WAV", "", "Ascolto", "", nullptr, &articolo,
                                       kFinestraMedia, gPosizioneFinestraMedia.Left, gPosizioneFinestraMedia.Top,
                                       gPosizioneFinestraMedia.Width, gPosizioneFinestraMedia.Height);
        }
        return articolo.MostraMedia(m.codice);
    }

    // What the user does to `m` while its file is read.
    std::function<void()> Azione(Chiusura chiusura, const Medio& m) {
        switch (chiusura) {
            case Chiusura::FinestraMedia:
                return [] { FrmFinestraMedia::Instance().Unload(); };
            case Chiusura::Articolo:
                return [] { FrmFinestraLemma2002::Instance().Unload(); };
            case Chiusura::AltroMedio:
                return [altro = std::string(m.altro)] {
                    EXPECT_TRUE(FrmFinestraLemma2002::Instance().MostraMedia(altro));
                };
            case Chiusura::CambioDisco:
                return [this, m] {
                    user.Answer(vbYes);
                    SetAttesaTraScansioni([this, disco = m.altro_disco] { DriveD(disco); });
                    ApriArticolo(m.altro_articolo);
                };
            case Chiusura::FineProgramma:
                return [] {
                    display::InputEvent chiudi;
                    chiudi.type = display::InputEvent::Type::Quit;
                    forms::Application::Get().HandleInput(chiudi);
                };
        }
        return {};
    }

    // What a closing of `m` during its read leaves: what the user did happened, and the
    // medium given up shows nothing.
    static void ChiusuraAvvenuta(Chiusura chiusura, const Medio& m) {
        switch (chiusura) {
            case Chiusura::FinestraMedia:
                EXPECT_FALSE(Caricata("FrmFinestraMedia"));
                break;
            case Chiusura::Articolo:
                EXPECT_FALSE(Caricata("FrmFinestraLemma2002"));
                break;
            case Chiusura::AltroMedio: {
                FrmFinestraMedia& media = FrmFinestraMedia::Instance();
                ASSERT_TRUE(media.IsLoaded());
                EXPECT_EQ(media.CodiceDelMediaCorrente(), m.altro) << "the medium shown last stays";
                const MediaZEL2001& controllo = *media.MediaZEL();
                EXPECT_EQ(controllo.TipoMediaAttivo(), '1');
                for (forms::Control* player : {static_cast<forms::Control*>(controllo.FlashZEL()),
                                               static_cast<forms::Control*>(controllo.FilmatoZEL()),
                                               static_cast<forms::Control*>(controllo.SonoroZEL()),
                                               static_cast<forms::Control*>(controllo.QtvrZEL())}) {
                    if (player) {
                        EXPECT_FALSE(player->Visible()) << "the medium given up does not show over it";
                    }
                }
                break;
            }
            case Chiusura::CambioDisco:
                EXPECT_EQ(gNumeroCDCorrente, m.altro_disco);
                // The article opened on the new disc may show a medium of its own.
                if (Caricata("FrmFinestraMedia")) {
                    EXPECT_NE(FrmFinestraMedia::Instance().CodiceDelMediaCorrente(), m.codice);
                }
                break;
            case Chiusura::FineProgramma:
                EXPECT_TRUE(forms::Application::Get().QuitRequested());
                EXPECT_FALSE(FrmPrincipale::Instance().IsLoaded());
                break;
        }
    }

    // The program answers: it is not held in a modal loop, no box is up, and the loop
    // handles what is posted to it.
    void ProgrammaRisponde() {
        test::ProgrammaRisponde(driver);
        EXPECT_TRUE(FrmPrincipale::Instance().Enabled());
    }

    // Waits, the loop running, until no medium's file is open: a read given up ends on its
    // own thread at its next read, and lets its file go as it ends.
    void NessunFileAperto() {
        test::PompaFinche(driver, [] { return FileMultimedialiAperti().empty(); });
        EXPECT_EQ(FileMultimedialiAperti(), std::vector<std::string>{});
    }
};

// A road on a drive the test holds: every medium is read through `disco`. At the end the
// drive lets go, a media window still playing is closed, and the reading threads are
// waited for before the program goes.
class LetturaTrattenuta : public LetturaSulDisco {
protected:
    void SetUp() override {
        LetturaSulDisco::SetUp();
        MotoriSulDisco(disco);
    }
    void TearDown() override {
        disco->Lascia();
        // A medium that plays reads its file on: it stops before the threads are waited for.
        if (FrmFinestraMedia::Instance().IsLoaded()) FrmFinestraMedia::Instance().Unload();
        driver.AdvanceClock(100);
        EXPECT_TRUE(player::detail::WaitForLoneThreads(std::chrono::seconds(30))) << "a reading thread did not end";
        LetturaSulDisco::TearDown();
    }

    std::shared_ptr<DiscoTrattenuto> disco = std::make_shared<DiscoTrattenuto>();
};

}  // namespace vek::test
