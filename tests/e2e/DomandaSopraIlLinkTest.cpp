// A question asked right after one of an article's links was followed, the whole program
// headless on a private copy of the sample edition. The link waits for the main window's
// 200 ms timer; before it fires the reader presses ESCI on the menu bar, or the article's
// print button, and the program's own message box asks. The reader takes his time: the
// clock runs past the link's timer while the box waits. The question stays on top, shown
// and answerable, with nothing of the link's over it, and is answered by a click on its
// button. After "No", and after a print, the link's windows open as they do with no
// question; after "Sì" to the exit the program ends and the link opens nothing. No other box
// comes up.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "ProgrammaSuDisco.h"
#include "StradeDelLettore.h"
#include "UscitaProva.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModCopiaeStampa.h"
#include "common/FrmMessaggio.h"
#include "common/MessagePresenter.h"
#include "common/ModDoEvents.h"
#include "controls/PulsanteZel2001.h"
#include "controls/ToolbarZel2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageBox.h"
#include "platform/forms/Printer.h"
#include "platform/forms/Timer.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModHistoryZEL.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

using test::CercaCon;

constexpr int kPulsanteEsci = 5;    // "ESCI", on the main window's bar
constexpr int kStampaArticolo = 2;  // the article window's print button
constexpr int kPulsanteSi = 1;      // the question's buttons
constexpr int kPulsanteNo = 2;
constexpr std::int64_t kOltreIlTimer = 250;  // past the link's timer (200 ms)
constexpr std::int64_t kAncoraDopo = 1000;   // the reader still thinking, or looking
constexpr std::uintmax_t kPdfMinimo = 1000;  // a page with the article's text on it

const std::string kDomandaEsci = "Si desidera uscire dall' Rozuvodazire Quendar Moravent 2002?";

struct Collegamento {
    const char* nome;
    const char* articolo;  // looked for by its title: its text holds the link
    const char* testo;     // the link in the text
    const char* prefisso;  // the step the link records
    const char* codice;
    const char* finestra;  // the window that shows it
    // The windows shown, bottom first, once the link has opened with no question asked
    // (the article with a panorama or a video beside it, as either).
    const char* schermo;
};

// One link of each atlas kind an article of the sample edition points to.
const Collegamento kCollegamenti[] = {
    {"AtlanteArte", "Rinascimento", "atlante dell'arte", "AART", "0001", "FrmAtlanteStandard",
     "FrmPrincipale FrmFinestraMedia FrmFinestraLemma2002 FrmAtlanteStandard"},
    // The geopolitical atlas shows its map's text card and medium above it.
    {"AtlanteGeopolitico", "Alpi", "carta dell'Italia", "AGEO", "0003", "FrmAtlanteGeografico",
     "FrmPrincipale FrmAtlanteGeografico FrmFinestraStruttura FrmFinestraLemma2002 FrmFinestraMedia"},
    {"AtlanteMusica", "Melodramma", "musica barocca", "AMUS", "0240", "FrmAtlanteStandard",
     "FrmPrincipale FrmFinestraMedia FrmFinestraLemma2002 FrmAtlanteStandard"},
    // The historical atlas takes the article window for its map's text card.
    {"AtlanteStorico", "Impero romano", "carta dell'impero", "ASTO", "CR203", "FrmAtlanteStorico",
     "FrmPrincipale FrmFinestraLemma2002 FrmFinestraMedia FrmAtlanteStorico FrmFinestraStruttura"},
};

struct Medio {
    const char* nome;
    const char* ricerca;  // looked for by its name, beside the article
    const char* codice;
};

const Medio kMedi[] = {
    {"Panorama", "Visita virtuale", "50510"},
    {"Video", "Filmato: un'eruzione", "40407"},
};

enum class Gesto { Esci, Stampa };
enum class Risposta { Si, No };

void PrintTo(const Collegamento& c, std::ostream* os) { *os << c.nome; }
void PrintTo(const Medio& m, std::ostream* os) { *os << m.nome; }
void PrintTo(Gesto g, std::ostream* os) { *os << (g == Gesto::Esci ? "Esci" : "Stampa"); }
void PrintTo(Risposta r, std::ostream* os) { *os << (r == Risposta::Si ? "Si" : "No"); }

using Riga = std::tuple<Collegamento, Medio, Gesto, Risposta>;

std::string NomeRiga(const Riga& riga) {
    const auto& [link, medio, gesto, risposta] = riga;
    return std::string(link.nome) + medio.nome + (gesto == Gesto::Esci ? "Esci" : "Stampa") +
           (risposta == Risposta::Si ? "Si" : "No");
}

// The row whose screen is saved while the question waits and after its answer.
const std::string kRigaFotografata = "AtlanteArtePanoramaEsciNo";

class DomandaSopraIlLinkTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<Riga> {
protected:
    void SetUp() override {
        ProgrammaSuDisco::SetUp();
        m_stampante = forms::GetPrinter().Settings();
        testsupport::StampaSuFile(Pdf());
    }
    void TearDown() override {
        forms::GetPrinter().SetSettings(m_stampante);
        ProgrammaSuDisco::TearDown();
    }
    std::filesystem::path Pdf() const { return env.Root() / "articolo.pdf"; }
    bool Fotografata() const { return NomeRiga(GetParam()) == kRigaFotografata; }

    static forms::Form* Mostrata(const char* nome) {
        for (const auto& f : forms::Application::Get().Forms()) {
            if (f && f->IsLoaded() && f->Visible() && f->Name() == nome) return f.get();
        }
        return nullptr;
    }
    // The windows shown, bottom first.
    static std::string Schermo() {
        std::string s;
        for (const forms::Form* f : forms::Application::Get().ZOrder()) s += (s.empty() ? "" : " ") + f->Name();
        return s;
    }

    // While the question waits: it is the top window, shown, taking input where its buttons
    // are, and the link's window is not shown.
    void InCima(FrmMessaggio& box, const char* quando) {
        forms::Application& app = driver.App();
        const std::vector<forms::Form*> ordine = app.ZOrder();
        ASSERT_FALSE(ordine.empty()) << quando;
        EXPECT_EQ(ordine.back()->Name(), box.Name()) << quando << ": the question is on top of " << Schermo();
        EXPECT_TRUE(box.IsLoaded() && box.Visible()) << quando;
        EXPECT_TRUE(app.AcceptsInput(box)) << quando;
        for (int i : {kPulsanteSi, kPulsanteNo}) {
            const controls::PulsanteZel2001& pulsante = *box.ToolbarZel().Pulsante(i);
            const forms::Control* sotto = app.ControlAt(testsupport::HeadlessDriver::CenterOf(pulsante));
            EXPECT_TRUE(sotto == &pulsante) << quando << ": a click on its button " << i << " reaches "
                                            << (sotto ? sotto->Name() : std::string("nothing"));
        }
        EXPECT_TRUE(Mostrata(std::get<0>(GetParam()).finestra) == nullptr) << quando << ": the link's window is shown";
    }

    // The reader: looks at the question past the link's timer and a second more, then
    // answers it with a click on `pulsante`. Any other box is a failure, answered so that the
    // road can end.
    void Lettore(const std::string& domanda, int pulsante, std::int32_t codice) {
        driver.SetScriptedUser([this, domanda, pulsante, codice](testsupport::HeadlessDriver& d, forms::Form& modal) {
            auto* box = dynamic_cast<FrmMessaggio*>(&modal);
            if (box == nullptr || box->Messaggio() != domanda || m_domande > 0) {
                if (auto* semplice = dynamic_cast<forms::MessageBoxForm*>(&modal)) {
                    m_altre.push_back(semplice->Prompt());
                    semplice->Answer(forms::vbOK);
                } else if (box) {
                    m_altre.push_back(box->Messaggio());
                    box->ToolbarZel_ButtonClick(box->ToolbarZel().NumPulsanti());
                } else {
                    m_altre.push_back(modal.Name());
                    modal.Hide();
                }
                return;
            }
            ++m_domande;
            // The reader lets go of the button that asked.
            if (d.App().ButtonState() != 0) d.Release(d.App().PointerPos());
            InCima(*box, "as it comes");
            d.AdvanceClock(kOltreIlTimer);
            InCima(*box, "past the link's timer");
            d.AdvanceClock(kAncoraDopo);
            InCima(*box, "a second later");
            if (Fotografata()) {
                d.App().PaintNow();
                d.SaveScreenshotNamed("domanda-sopra-il-link-domanda");
            }
            d.Click(testsupport::HeadlessDriver::CenterOf(*box->ToolbarZel().Pulsante(pulsante)));
            if (box->Result() != codice) {
                ADD_FAILURE() << "the click on the question's button did not reach it; shown: " << Schermo();
                box->ToolbarZel_ButtonClick(pulsante);
            }
        });
    }

    forms::PrinterSettings m_stampante;
    int m_domande = 0;
    std::vector<std::string> m_altre;  // the other boxes shown
};

TEST_P(DomandaSopraIlLinkTest, TheQuestionStaysOnTopAndTheLinkOpensOnlyIfTheProgramGoesOn) {
    const auto& [link, medio, gesto, risposta] = GetParam();
    const bool continua = gesto == Gesto::Stampa || risposta == Risposta::No;
    const bool stampa = gesto == Gesto::Stampa && risposta == Risposta::Si;
    AvviaSulDisco(test::kDvd);
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    CercaCon(driver, link.articolo);
    CercaCon(driver, medio.ricerca);
    ASSERT_TRUE(media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), medio.codice);
    ASSERT_TRUE(lemma.Visible());
    driver.AdvanceClock(500);
    ASSERT_TRUE(user.showings.empty()) << user.showings.front().richiesta.messaggio;

    SetMessagePresenter(nullptr);  // the program's own box, shown modally and answered on the screen
    Lettore(gesto == Gesto::Esci ? kDomandaEsci : std::string(kDomandaStampa),
            risposta == Risposta::Si ? kPulsanteSi : kPulsanteNo, risposta == Risposta::Si ? vbYes : vbNo);
    const std::int16_t passi = gIndiceHistoryMassimo;

    // The link, then at once the button that asks.
    ClickSulLinkDellArticolo(link.testo);
    ASSERT_TRUE(FrmPrincipale::Instance().TimerPerClickSuLink()->Enabled()) << "the link waits for its timer";
    const forms::Control& chiede = gesto == Gesto::Esci
                                       ? static_cast<const forms::Control&>(*FrmPrincipale::Instance().LblPulsantiMenu(kPulsanteEsci))
                                       : *lemma.FinestraZEL()->ToolbarPrincipale().Pulsante(kStampaArticolo);
    const gfx::Point punto = testsupport::HeadlessDriver::CenterOf(chiede);
    driver.Press(punto);
    if (m_domande == 0) driver.Release(punto);
    EXPECT_EQ(m_domande, 1) << "the question was asked once";

    // Answered, the box gone: the road's end, and a look at what it left.
    driver.AdvanceClock(kOltreIlTimer);
    driver.AdvanceClock(kAncoraDopo);
    if (Fotografata()) driver.SaveScreenshotNamed("domanda-sopra-il-link-dopo");
    for (const std::string& s : m_altre) ADD_FAILURE() << "another box: " << s;
    EXPECT_EQ(FrmMessaggio::Instance().IsLoaded(), false) << "the question is gone";
    EXPECT_EQ(std::filesystem::exists(Pdf()), stampa) << "printed only after Sì to the print";
    if (stampa && std::filesystem::exists(Pdf())) {
        EXPECT_GT(std::filesystem::file_size(Pdf()), kPdfMinimo);
    }
    if (continua) {
        EXPECT_FALSE(FineDelProgrammaRichiesta()) << "the program goes on";
        EXPECT_EQ(Schermo(), link.schermo) << "the link's windows, as the link opens them with no question";
        EXPECT_EQ(gArrayHistory[gIndiceHistoryMassimo].Prefisso + gArrayHistory[gIndiceHistoryMassimo].Codice,
                  std::string(link.prefisso) + link.codice)
            << "the link is the last step";
    } else {
        EXPECT_TRUE(FineDelProgrammaRichiesta()) << "the program ends";
        EXPECT_FALSE(FrmPrincipale::Instance().IsLoaded());
        EXPECT_EQ(Schermo(), "") << "nothing is left on the screen";
        EXPECT_EQ(gIndiceHistoryMassimo, passi) << "the link opened nothing: last step "
                                                << gArrayHistory[gIndiceHistoryMassimo].Prefisso
                                                << gArrayHistory[gIndiceHistoryMassimo].Codice;
    }
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, DomandaSopraIlLinkTest,
                         ::testing::Combine(::testing::ValuesIn(kCollegamenti), ::testing::ValuesIn(kMedi),
                                            ::testing::Values(Gesto::Esci, Gesto::Stampa),
                                            ::testing::Values(Risposta::No, Risposta::Si)),
                         [](const ::testing::TestParamInfo<Riga>& info) { return NomeRiga(info.param); });

}  // namespace
}  // namespace vek
