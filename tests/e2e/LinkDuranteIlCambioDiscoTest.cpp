// A link followed on one disc, and within its 200 ms the main bar's Back to a page of
// another disc, the whole program headless on the discs of the sample edition. The reader
// came from the music atlas on disc 7 to the baroque article on disc 2; Back asks for disc 7
// and the reader takes a while to find it (the clock moves past the link's timer inside the
// wait), or puts a disc in at once. The change is the later action and wins: once disc 7 is
// in, the link is given up and the atlas comes. Given up (another disc, then "Annulla"; or
// "Annulla" at once), the change leaves the reader where the link was followed, and the link
// runs, asking for its own disc if it needs one. Either way: no error box, one insert-disc
// window at a time, the program reads the disc in the drive, and the reader ends on Back's
// page or the link's.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "atlases/FrmAtlanteStandard.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "startup/CCDRom.h"
#include "startup/CfgDatabase.h"
#include "startup/FrmInsCD.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

constexpr int kIndietro = 1;                 // the main window's bar: back
constexpr int kMenuAtlanteMusica = 1;        // the round menu of disc 7
constexpr std::int32_t kSottoAmbienteLink = 1;  // as an article's text link passes it
constexpr std::int64_t kPrimaDelTimer = 100;    // Back, inside the link's 200 ms
constexpr std::int64_t kOltreIlTimer = 250;     // the reader looking for the disc
constexpr std::int64_t kRiposoMs = 100;         // the program's own rest between two looks
constexpr std::int64_t kDopo = 1000;
constexpr const char* kBarocco = "301207000000000";  // the baroque article, on disc 2
constexpr int kDiscoBarocco = 2;
constexpr int kDiscoAtlante = 7;
constexpr int kUnAltroDisco = 4;  // the reader's wrong guess: no link leads there

// The windows shown, bottom first: the article with its medium, and an atlas over them.
constexpr const char* kSchermoArticolo = "FrmPrincipale FrmFinestraLemma2002 FrmFinestraMedia";
constexpr const char* kSchermoAtlante = "FrmPrincipale FrmFinestraLemma2002 FrmFinestraMedia FrmAtlanteStandard";

constexpr const char* kSchermoInAttesa = "FrmPrincipale FrmFinestraLemma2002 FrmFinestraMedia FrmInsCD";
// The row whose screen is saved while the insert-disc window waits and at the end.
constexpr const char* kRigaFotografata = "PaginaSuUnTerzoDiscoOrologioOltreIlTimerUnAltroDisco";

const std::string kDomandaAtlante =
    "Per visualizzare l'ambiente richiesto è necessario inserire un altro CD e chiudere l'ambiente "
    "visualizzato: \r\n\"Atlante\"\r\n\r\nSi desidera proseguire?";

struct Collegamento {
    const char* nome;
    const char* prefisso;  // none: no link pending as Back is pressed (a guard)
    const char* codice;
    int disco;  // the disc its page lies on
    // The windows shown, bottom first, once the link has opened.
    const char* schermo;
};

const Collegamento kCollegamenti[] = {
    {"ArticoloDelloStessoDisco", "L", "301204000000000", kDiscoBarocco, kSchermoArticolo},
    {"PaginaSulDiscoChiesto", "AMUS", "0002", kDiscoAtlante, kSchermoAtlante},
    {"PaginaSuUnTerzoDisco", "AART", "0001", 3, kSchermoAtlante},
    {"Nessuno", nullptr, nullptr, 0, nullptr},
};

// Whether the reader takes time of their own at the first look (the program's own rests move
// the clock on all the same).
enum class Orologio { Fermo, OltreIlTimer };
enum class Disco { Chiesto, UnAltro, Annulla };

void PrintTo(const Collegamento& c, std::ostream* os) { *os << c.nome; }
void PrintTo(Orologio o, std::ostream* os) { *os << (o == Orologio::Fermo ? "Fermo" : "OltreIlTimer"); }
void PrintTo(Disco d, std::ostream* os) {
    *os << (d == Disco::Chiesto ? "Chiesto" : d == Disco::UnAltro ? "UnAltro" : "Annulla");
}

using Riga = std::tuple<Collegamento, Orologio, Disco>;

std::string NomeRiga(const ::testing::TestParamInfo<Riga>& info) {
    const auto& [link, orologio, disco] = info.param;
    std::string nome = link.nome;
    nome += orologio == Orologio::Fermo ? "OrologioFermo" : "OrologioOltreIlTimer";
    nome += disco == Disco::Chiesto ? "DiscoChiesto" : disco == Disco::UnAltro ? "UnAltroDisco" : "Annulla";
    return nome;
}

class LinkDuranteIlCambioDiscoTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Riga> {
protected:
    void Inserisci(int disco) {
        DriveD(disco);
        m_nel_drive = disco;
    }

    // The windows shown, bottom first.
    static std::string Schermo() {
        std::string s;
        for (const forms::Form* f : forms::Application::Get().ZOrder()) s += (s.empty() ? "" : " ") + f->Name();
        return s;
    }

    // From the music atlas on disc 7, by its text's link and "Sì", to the baroque article on
    // disc 2: the page Back leads to is the atlas's.
    void AllArticoloBarocco() {
        AvviaSulDisco(kDiscoAtlante);
        m_nel_drive = kDiscoAtlante;
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form&) {});
        ClickMenuCentrale(kMenuAtlanteMusica);
        driver.AdvanceClock(kDopo);
        ASSERT_TRUE(Caricata("FrmAtlanteStandard"));
        SetAttesaTraScansioni([this] { Inserisci(kDiscoBarocco); });
        user.Answer(vbYes);
        driver.Click(test::PuntoDelTesto(*FrmAtlanteStandard::Instance().VekText(), "musica barocca"));
        driver.AdvanceClock(kDopo);
        ASSERT_EQ(gNumeroCDCorrente, kDiscoBarocco);
        ASSERT_TRUE(Caricata("FrmFinestraLemma2002"));
        ASSERT_EQ(FrmFinestraLemma2002::Instance().DatiLemmaCorrente().CodiceCorrente(), kBarocco);
        ASSERT_EQ(Messaggi(), std::vector<std::string>{kDomandaAtlante});
        ASSERT_GT(gIndiceHistoryCorrente, 1);
        const VoceHistory& indietro = gArrayHistory[gIndiceHistoryCorrente - 1];
        ASSERT_EQ(indietro.NumeroCD, kDiscoAtlante) << "Back leads to disc 7";
        m_indietro = indietro.Prefisso + indietro.Codice;
        user.showings.clear();
    }

    // The program's own rest between two scans, which the installed wait stands in for: a pass
    // of the loop, then 100 ms of it.
    static void RiposoDelProgramma() {
        ASSERT_TRUE(NormalDoEvents(1));
        ASSERT_TRUE(AttesaNelLoop(kRiposoMs));
    }

    // The reader while the insert-disc window waits, at each rest between two scans of the
    // drive, which runs as the program's own. The first window (Back's) is answered as the row
    // says; a later one (the link's own) with the disc it asks for.
    void Lettore(Orologio orologio, Disco disco) {
        SetAttesaTraScansioni([this, orologio, disco] {
            RiposoDelProgramma();
            FrmInsCD& finestra = FrmInsCD::Instance();
            if (finestra.LoadSerial() != m_finestra_vista) {
                m_finestra_vista = finestra.LoadSerial();
                m_richieste.push_back(GmDestCD.empty() ? 0 : GmDestCD.front());
                m_rivisto = false;
                if (m_richieste.size() > 1) {
                    Inserisci(GmDestCD.front());
                    return;
                }
                if (orologio == Orologio::OltreIlTimer) {
                    driver.AdvanceClock(kOltreIlTimer);
                    if (Fotografata()) driver.SaveScreenshotNamed("link-durante-il-cambio-disco-attesa");
                }
                EXPECT_EQ(Schermo(), kSchermoInAttesa) << "the window waits on top, nothing opened under it";
                EXPECT_EQ(GmDestCD, std::vector<std::int32_t>{kDiscoAtlante}) << "and asks for Back's disc";
                EXPECT_EQ(gArrayHistory[gIndiceHistoryCorrente].Codice, kBarocco) << "nothing opened meanwhile";
                switch (disco) {
                    case Disco::Chiesto: Inserisci(kDiscoAtlante); break;
                    case Disco::UnAltro: Inserisci(kUnAltroDisco); break;
                    case Disco::Annulla: Annulla(); break;
                }
                return;
            }
            if (m_richieste.size() > 1) return;
            // The wrong disc is not taken; the reader gives up, and is asked for the disc the
            // program was reading.
            if (disco == Disco::UnAltro && !m_rivisto) {
                m_rivisto = true;
                if (orologio == Orologio::OltreIlTimer) driver.AdvanceClock(kOltreIlTimer);
                EXPECT_TRUE(finestra.IsLoaded() && finestra.Visible()) << "another disc is not taken";
                Annulla();
                return;
            }
            if (finestra.PulsanteZelAnnulla().Caption() == kCaptionTermina) Inserisci(kDiscoBarocco);
        });
    }

    static bool Fotografata() { return NomeRiga({GetParam(), 0}) == kRigaFotografata; }

    void Annulla() {
        const gfx::Point punto = testsupport::HeadlessDriver::CenterOf(FrmInsCD::Instance().PulsanteZelAnnulla());
        driver.Press(punto);
        if (driver.App().ButtonState() != 0) driver.Release(punto);
    }

    int m_nel_drive = 0;
    std::string m_indietro;  // Back's page: prefix and code
    std::uint64_t m_finestra_vista = 0;
    bool m_rivisto = false;
    std::vector<std::int32_t> m_richieste;  // the disc each insert-disc window asked for first
};

TEST_P(LinkDuranteIlCambioDiscoTest, TheChangeWinsOrGivenUpLeavesTheLinkAndTheReaderEndsOnOne) {
    const auto& [link, orologio, disco] = GetParam();
    ASSERT_NO_FATAL_FAILURE(AllArticoloBarocco());
    const std::int16_t passi = gIndiceHistoryMassimo;

    if (link.prefisso) {
        std::int32_t sotto = kSottoAmbienteLink;
        FrmPrincipale::Instance().ClickSuLink(link.prefisso, link.codice, AMBIENTE_AmbienteDaPrefisso(link.prefisso),
                                              sotto);
    }
    driver.AdvanceClock(kPrimaDelTimer);
    Lettore(orologio, disco);
    driver.Click(*FrmPrincipale::Instance().LblPulsantiMenu(kIndietro));
    driver.AdvanceClock(kDopo);
    driver.AdvanceClock(kDopo);
    if (Fotografata()) driver.SaveScreenshotNamed("link-durante-il-cambio-disco-dopo");

    for (const std::string& m : Messaggi()) ADD_FAILURE() << "a box: " << m;
    const bool cambiato = disco == Disco::Chiesto;
    const bool link_dopo = !cambiato && link.prefisso;
    // One window at a time: Back's, then the link's own when its page lies on another disc.
    std::vector<std::int32_t> richieste{kDiscoAtlante};
    if (link_dopo && link.disco != kDiscoBarocco) richieste.push_back(link.disco);
    EXPECT_EQ(m_richieste, richieste);
    EXPECT_FALSE(Caricata("FrmInsCD"));
    EXPECT_FALSE(FrmPrincipale::Instance().TimerPerClickSuLink()->Enabled()) << "no link left waiting";

    // The disc the program reads is the one in the drive.
    EXPECT_EQ(gNumeroCDCorrente, m_nel_drive);
    EXPECT_TRUE(IsCDInserito(gNumeroCDCorrente));
    ASSERT_TRUE(gDatabaseSulCD != nullptr) << "the disc's data is open";
    EXPECT_TRUE(gDatabaseSulCD->Name().ends_with(std::to_string(gNumeroCDCorrente) + "_Lemmario.mdb"))
        << gDatabaseSulCD->Name();

    // The page the reader ends on, and the way there.
    const VoceHistory& ora = gArrayHistory[gIndiceHistoryCorrente];
    if (cambiato) {
        EXPECT_EQ(gNumeroCDCorrente, kDiscoAtlante);
        EXPECT_EQ(ora.Prefisso + ora.Codice, m_indietro) << "Back's page";
        EXPECT_EQ(gIndiceHistoryMassimo, passi) << "the link opened nothing";
        EXPECT_EQ(Schermo(), kSchermoAtlante);
    } else if (link_dopo) {
        EXPECT_EQ(gNumeroCDCorrente, link.disco);
        EXPECT_EQ(ora.Prefisso + ora.Codice, std::string(link.prefisso) + link.codice) << "the link's page";
        EXPECT_EQ(gIndiceHistoryCorrente, gIndiceHistoryMassimo);
        EXPECT_EQ(Schermo(), link.schermo);
    } else {
        EXPECT_EQ(gNumeroCDCorrente, kDiscoBarocco);
        EXPECT_EQ(ora.Codice, kBarocco) << "the reader stays on the article, Back given up";
        EXPECT_EQ(gIndiceHistoryMassimo, passi);
        EXPECT_EQ(Schermo(), kSchermoArticolo);
    }
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, LinkDuranteIlCambioDiscoTest,
                         ::testing::Combine(::testing::ValuesIn(kCollegamenti),
                                            ::testing::Values(Orologio::Fermo, Orologio::OltreIlTimer),
                                            ::testing::Values(Disco::Chiesto, Disco::UnAltro, Disco::Annulla)),
                         NomeRiga);

}  // namespace
}  // namespace vek
