// An article closed right after one of its links was followed, the whole program headless on
// a private copy of the sample edition. The link waits for the main window's 200 ms timer;
// the reader presses the article's close before it fires (or both wait while the program is
// busy). The close runs first and stops the medium the media window shows, whose pass fires
// the link's timer: the atlas opens and takes the hidden article away. Then the close goes no
// further: the atlas is up, no box was shown, and the program goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "ProgrammaSuDisco.h"
#include "StradeDelLettore.h"
#include "articles/FrmFinestraLemma2002.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

using test::CercaCon;

// The article window's close button.
constexpr int kChiudiArticolo = 4;
// What a link of an article's text asks of the environment it opens.
constexpr std::int32_t kSottoAmbienteLink = 1;
// Past the link's timer (200 ms).
constexpr std::int64_t kOltreIlTimer = 250;

struct Collegamento {
    const char* nome;
    const char* prefisso;
    const char* codice;
    std::int32_t ambiente;
    const char* finestra;  // the window that shows it
};

// Links to what the sample edition holds, one of each kind an article's text can point to.
const Collegamento kCollegamenti[] = {
    {"AtlanteArte", "AART", "0001", kAmbienteAtlanteArte, "FrmAtlanteStandard"},
    {"AtlanteGeopolitico", "AGEO", "0003", kAmbienteAtlanteGeopolitico, "FrmAtlanteGeografico"},
    {"AtlanteMusica", "AMUS", "0240", kAmbienteAtlanteMusica, "FrmAtlanteStandard"},
    {"AntologiaPoesia", "APOE", "0040", kAmbienteAntologiaPoesia, "FrmAtlanteStandard"},
    {"LineaDelTempo", "TSTO", "0003", kAmbienteLineaTempoStoria, "FrmTimeline"},
    {"Mediateca", "", "123", kAmbienteVisiteArcheologiche, "FrmMediateche"},
    {"Percorso", "PERC", "001101000000000", kAmbientePercorsiTematici, "FrmFinestraPercorsi"},
    {"CorpoUmano", "ACOR", "100", kAmbienteAtlanteCorpoUmano, "FrmSfondoAtlanti"},
};

struct Medio {
    const char* nome;
    const char* ricerca;  // looked for by its name
    const char* codice;
};

const Medio kMedi[] = {
    {"Panorama", "Visita virtuale", "50510"},
    {"Video", "Filmato: un'eruzione", "40407"},
};

void PrintTo(const Collegamento& c, std::ostream* os) { *os << c.nome; }
void PrintTo(const Medio& m, std::ostream* os) { *os << m.nome; }

class ChiusuraDopoUnLinkTest : public test::ProgrammaSuDisco,
                               public ::testing::WithParamInterface<std::tuple<Collegamento, Medio>> {
protected:
    static forms::Form* Mostrata(const char* nome) {
        for (const auto& f : forms::Application::Get().Forms()) {
            if (f && f->IsLoaded() && f->Visible() && f->Name() == nome) return f.get();
        }
        return nullptr;
    }
};

TEST_P(ChiusuraDopoUnLinkTest, TheLinksAtlasOpensAndTheCloseGoesNoFurther) {
    const auto& [link, medio] = GetParam();
    AvviaSulDisco(test::kDvd);
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    CercaCon(driver, "Divina Commedia");
    CercaCon(driver, medio.ricerca);
    ASSERT_TRUE(media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), medio.codice);
    ASSERT_TRUE(lemma.Visible());
    driver.AdvanceClock(500);
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;

    // The link, as the article's text raises it; the clock past its timer with no pass yet;
    // the article's close queued; one pass.
    std::int32_t sotto = kSottoAmbienteLink;
    FrmPrincipale::Instance().ClickSuLink(link.prefisso, link.codice, link.ambiente, sotto);
    driver.Clock().SetNowMs(driver.Clock().NowMs() + kOltreIlTimer);
    const controls::PulsanteZel2001& chiudi = *lemma.FinestraZEL()->ToolbarPrincipale().Pulsante(kChiudiArticolo);
    test::AccodaClic(driver, testsupport::HeadlessDriver::CenterOf(chiudi));
    driver.Pump();

    for (const std::string& s : Messaggi()) ADD_FAILURE() << "a box: " << s;
    EXPECT_FALSE(FineDelProgrammaRichiesta()) << "the program goes on";
    EXPECT_NE(Mostrata(link.finestra), nullptr) << "the link's " << link.finestra << " opened";
    driver.AdvanceClock(1000);
    for (const std::string& s : Messaggi()) ADD_FAILURE() << "a box afterwards: " << s;
    EXPECT_NE(Mostrata(link.finestra), nullptr) << "and stays";
    EXPECT_FALSE(FineDelProgrammaRichiesta());
    driver.SaveScreenshotNamed(std::string("chiusura-dopo-link-") + link.nome + medio.nome);
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, ChiusuraDopoUnLinkTest,
                         ::testing::Combine(::testing::ValuesIn(kCollegamenti), ::testing::ValuesIn(kMedi)),
                         [](const ::testing::TestParamInfo<std::tuple<Collegamento, Medio>>& info) {
                             return std::string(std::get<0>(info.param).nome) + std::get<1>(info.param).nome;
                         });

}  // namespace
}  // namespace vek
