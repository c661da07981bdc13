// The files a disc gives, the whole program headless on a private copy of the sample edition,
// on the DVD. A FIFO nobody writes to in place of a file a road opens (the article library,
// a picture, a video, a database, the full-text index, a font, the help's movie): the road
// returns at once, nothing waiting for a writer; where the file was needed the reader is told
// so, and the window takes keys after. And a picture on a FUSE drive of the test's own (support/HeldDrive.h)
// that tells 100 bytes, or none, for it, while its reads give every byte: the media window
// shows it whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "common/ErrorReporter.h"
#include "StradeDelLettore.h"
#include "maps/CacheImmaginiCarta.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/gfx/Gfx.h"
#include "platform/registry/Registry.h"
#include "sample/SampleEdition.h"
#include "support/FifoSenzaScrittore.h"
#include "support/HeldDrive.h"
#include "support/ScopedVariable.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// The DVD's files, as the sample edition lays them out.
constexpr const char* kDvd = "CdImages/CD9";
constexpr const char* kImmagine = "Dati/Media/Immagini/101/10101.JPG";  // "Divina Commedia"'s picture

// The road a row takes once the program is up: none (the start alone opens the file), an
// article with its video ("Vulcano"), an article with its picture ("Divina Commedia"), the
// help.
enum class Strada { Avvio, ArticoloConFilmato, ArticoloConImmagine, Aiuto };

struct FifoAlPosto {
    const char* nome;
    const char* file;  // on the DVD
    Strada strada;
    // What the reader is told; null where the road goes on as without the file (a medium the
    // media window leaves out, an index built anew, a movie or a font not there).
    const char* detto;
};
void PrintTo(const FifoAlPosto& f, std::ostream* os) { *os << f.nome; }

class FileDalDiscoTest : public test::ProgrammaSuDisco {
protected:
    // `relativo` (on the DVD) in a folder of this test's own, to be changed.
    fs::path FileProprio(const std::string& relativo) {
        const fs::path file = fs::path(kDvd) / relativo;
        return testsupport::CartellaPropria(copy, file.parent_path()) / file.filename();
    }

    void Percorri(Strada strada) {
        switch (strada) {
            case Strada::Avvio: break;
            case Strada::ArticoloConFilmato: test::CercaCon(driver, "Vulcano"); break;
            case Strada::ArticoloConImmagine: test::CercaCon(driver, "Divina Commedia"); break;
            case Strada::Aiuto:
                test::ApriAiuto(driver);
                driver.AdvanceClock(1000);
                break;
        }
    }
};

class FifoAlPostoDelFileTest : public FileDalDiscoTest, public ::testing::WithParamInterface<FifoAlPosto> {};

TEST_P(FifoAlPostoDelFileTest, TheRoadReturnsAtOnceTellsWhatItMissesAndTheWindowTakesKeys) {
    const FifoAlPosto& riga = GetParam();
    const fs::path file = FileProprio(riga.file);
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    fs::remove(file);
    test::FifoSenzaScrittore fifo(file);
    DriveD(9);
    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    bool avviato = false;
    EXPECT_TRUE(fifo.Ritorna([&] {
        avviato = Main("vek2002 /nosigla") && test::FinoAllaFinestraPrincipale(driver, true);
        if (avviato) Percorri(riga.strada);
        driver.AdvanceClock(500);
    })) << "the program waited for a writer";
    ASSERT_TRUE(avviato);
    const std::vector<std::string> messaggi = Messaggi();
    if (riga.detto) {
        EXPECT_TRUE(std::any_of(messaggi.begin(), messaggi.end(),
                                [&](const std::string& m) { return m.find(riga.detto) != std::string::npos; }))
            << ::testing::PrintToString(messaggi);
    } else {
        EXPECT_TRUE(messaggi.empty()) << ::testing::PrintToString(messaggi);
    }
    // The window answers: the quick search box takes what is typed.
    driver.Click(*FrmPrincipale::Instance().TxtRicerca());
    driver.PressKey(forms::vbKeyEnd);
    driver.Type("xy");
    const std::string scritto = FrmPrincipale::Instance().TxtRicerca()->Text();
    EXPECT_TRUE(scritto.ends_with("xy")) << scritto;
}

INSTANTIATE_TEST_SUITE_P(
    File, FifoAlPostoDelFileTest,
    ::testing::Values(
        FifoAlPosto{"libreria_degli_articoli", "Dati/Lib/9_Lib.lib", Strada::ArticoloConFilmato, "Lemma non trovato"},
        FifoAlPosto{"indice_degli_articoli", "Dati/Lib/9_Lemmario.mdb", Strada::ArticoloConFilmato, "Non trovato file"},
        FifoAlPosto{"indice_del_testo", "Dati/Fulcrum/Vekcd9.cat", Strada::ArticoloConFilmato, nullptr},
        FifoAlPosto{"immagine", kImmagine, Strada::ArticoloConImmagine, nullptr},
        FifoAlPosto{"filmato", "Dati/Media/Filmati/40407.MOV", Strada::ArticoloConFilmato, nullptr},
        FifoAlPosto{"filmato_dell_aiuto", "Dati/Help/9_HELP_HomeMenuRicerca.swf", Strada::Aiuto, nullptr},
        FifoAlPosto{"carattere", "Setup/Fonts/ZELAA.TTF", Strada::Avvio, nullptr}),
    [](const auto& info) { return std::string(info.param.nome); });

// ---- The size the drive tells ----

struct Detta {
    const char* nome;
    std::int64_t byte;
};
void PrintTo(const Detta& d, std::ostream* os) { *os << d.nome; }

class ImmagineSulDriveCheMenteTest : public FileDalDiscoTest, public ::testing::WithParamInterface<Detta> {
protected:
    void TearDown() override {
        FileDalDiscoTest::TearDown();
        // The settings named as before, and read afresh from them.
        m_impostazioni.reset();
        registry::ResetDefault();
    }

    test::HeldDrive m_drive;  // goes after the program has closed (TearDown)
    std::optional<test::ScopedVariable> m_impostazioni;
};

TEST_P(ImmagineSulDriveCheMenteTest, TheMediaWindowShowsThePictureWhole) {
    DriveD(9);
    const fs::path drive = env.Root() / "drive";
    const std::string perche = m_drive.Mount(copy.root, drive, env.Root() / "nota");
    if (!perche.empty()) GTEST_SKIP() << perche;
    // The whole edition through the drive: its settings name the discs beside them.
    m_impostazioni.emplace("VEK2002_REGISTRY", (drive / "registry.ini").string());
    registry::ResetDefault();
    ASSERT_TRUE(m_drive.TellSize(GetParam().byte, "10101.jpg"));
    const fs::path sul_drive = drive / kDvd / kImmagine;
    ASSERT_EQ(fs::file_size(sul_drive), static_cast<std::uintmax_t>(GetParam().byte)) << "the drive tells its size";
    const gfx::Bitmap attesa = gfx::LoadPicture((copy.root / kDvd / kImmagine).string());
    maps::CacheImmaginiCarta::Globale().Svuota();

    driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
    // A picture read short is told as damaged; the reader goes on past it, as "Ignora" does.
    for (int i = 0; i < 4; ++i) user.Answer(kRispostaContinua);
    ASSERT_TRUE(Main("vek2002 /nosigla"));
    ASSERT_TRUE(test::FinoAllaFinestraPrincipale(driver, true));
    test::CercaCon(driver, "Divina Commedia");
    driver.SaveScreenshotNamed(std::string("immagine-detta-") + GetParam().nome);
    for (const std::string& m : Messaggi()) ADD_FAILURE() << m;
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    ASSERT_TRUE(media.IsLoaded() && media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "10101");
    const forms::Picture mostrata = media.MediaZEL()->CartaInterattivaZEL()->Picture();
    ASSERT_TRUE(mostrata);
    ASSERT_EQ(mostrata->Width(), attesa.Width());
    ASSERT_EQ(mostrata->Height(), attesa.Height());
    EXPECT_TRUE(std::equal(attesa.Data(), attesa.Data() + static_cast<std::size_t>(attesa.Width()) * attesa.Height(),
                           mostrata->Data()))
        << "the picture whole, as its file holds it";
}

INSTANTIATE_TEST_SUITE_P(Dette, ImmagineSulDriveCheMenteTest,
                         ::testing::Values(Detta{"cento_byte", 100}, Detta{"nessuna", 0}),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
