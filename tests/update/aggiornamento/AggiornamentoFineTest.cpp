// The whole online update on the sample edition over loopback HTTPS, answered "Sì" in the
// program's own message box: the question, the wait bar filling, the updater handed to the
// runner, every window closed but the main window and the main menu, and the end of the
// process. The end is watched from a death test; the windows still loaded at that moment
// are written by the program's own exit, which this test program defines in front of the
// C library's.
#include "AggiornamentoFixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "common/FrmAttendere.h"
#include "common/FrmMessaggio.h"
#include "platform/forms/Application.h"
#include "startup/EsciDalProgramma.h"
#include "update/CWinInet.h"
#include "support/ProcessEnd.h"

// Writes the names of the windows still loaded, then ends as asked.
extern "C" void _Exit(int code) noexcept {  // noreturn, as the C library declares it
    std::vector<std::string> nomi;
    if (vek::forms::Application::IsInitialized()) {
        for (const auto& f : vek::forms::Application::Get().Forms()) {
            if (f && f->IsLoaded()) nomi.push_back(f->Name());
        }
    }
    std::sort(nomi.begin(), nomi.end());
    std::string riga = "finestre rimaste:";
    for (const auto& n : nomi) riga += " " + n;
    std::fprintf(stderr, "%s\nfine %d\n", riga.c_str(), code);
    std::fflush(stderr);
    vek::test::EndProcess(code);
}

namespace vek {
namespace {

namespace fs = std::filesystem;

class AggiornamentoFineTest : public test::AggiornamentoFixture {
protected:
    // What the child saw, one "name: value" a line, for the parent to read.
    void Annota(const std::string& nome, const std::string& valore) {
        std::ofstream(diario, std::ios::app) << nome << ": " << valore << "\n";
    }
    std::string Annotato(const std::string& nome) const {
        std::ifstream in(diario);
        std::string riga;
        while (std::getline(in, riga)) {
            if (riga.rfind(nome + ": ", 0) == 0) return riga.substr(nome.size() + 2);
        }
        return "(mancante)";
    }
    static std::string Visibile(std::string testo) {
        for (std::size_t at = testo.find("\r\n"); at != std::string::npos; at = testo.find("\r\n")) {
            testo.replace(at, 2, "|");
        }
        return testo;
    }

    // The scenario, run in the child of the death test: the site is made there, since the
    // child has none of the parent's threads.
    void Scenario() {
        Sito();
        Esecutore();
        auto altra = std::make_shared<forms::Form>("FrmAltra");
        altra->SetName("FrmAltra");
        altra->Show();
        SetMessagePresenter(nullptr);
        int mostrate = 0;
        std::int32_t massimo = -1;
        std::vector<std::int32_t> valori;
        driver->SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
            auto* box = dynamic_cast<FrmMessaggio*>(&modal);
            if (box == nullptr) return;  // the message pump's guard window goes by itself
            ++mostrate;
            d.Pump();
            d.App().PaintNow();
            if (mostrate == 1) {
                Annota("domanda", Visibile(box->LblTestoAvviso().Caption()));
                Annota("pulsanti", box->ToolbarZel().Pulsante(1)->Caption() + "/" +
                                       box->ToolbarZel().Pulsante(2)->Caption());
                Annota("schermata domanda", d.SaveScreenshotNamed("aggiornamento-domanda"));
                // The bar, watched through the download object's events.
                auto& connessione = *FrmAggiornamentoOnLine::Instance().moConnection();
                auto init = connessione.ProgressInit;
                auto update = connessione.ProgressUpdate;
                connessione.ProgressInit = [&, init](std::int32_t n) {
                    init(n);
                    if (massimo < 0) massimo = static_cast<std::int32_t>(FrmAttendere::Instance().MaxValoreFloodFill());
                };
                connessione.ProgressUpdate = [&, update](std::int32_t t, std::int32_t n) {
                    update(t, n);
                    // The bar's values (the signature's download leaves the bar alone).
                    const auto v = static_cast<std::int32_t>(FrmAttendere::Instance().ValoreFloodFill());
                    if (valori.empty() || valori.back() != v) valori.push_back(v);
                    const auto meta = static_cast<std::int32_t>(test::AggiornamentoFirmato::kDimensione / 2);
                    if (t >= meta && t - n < meta) {
                        Annota("barra a meta", std::to_string(static_cast<std::int32_t>(FrmAttendere::Instance().ValoreFloodFill())) +
                                                   " visibile " +
                                                   std::to_string(FrmAttendere::Instance().Visible()));
                        d.App().PaintNow();
                        Annota("schermata barra", d.SaveScreenshotNamed("aggiornamento-barra-a-meta"));
                    }
                };
                d.Click(*box->ToolbarZel().Pulsante(1));  // "Sì"
            } else {
                Annota("avviso", Visibile(box->LblTestoAvviso().Caption()));
                Annota("massimo", std::to_string(massimo));
                Annota("letture", std::to_string(valori.size()));
                Annota("ultimo valore", valori.empty() ? "-" : std::to_string(valori.back()));
                Annota("attesa finita", std::to_string(!FrmAttendere::Instance().IsLoaded()));
                Annota("finestra altra", std::to_string(altra->IsLoaded()));
                d.Click(*box->ToolbarZel().Pulsante(1));  // "Ok"
            }
        });
        AggiornamentoDalMenu();
        Annota("non finito", "il programma continua");
    }

    const fs::path diario = env.Root() / "diario.txt";
};

TEST_F(AggiornamentoFineTest, AnsweringSiDownloadsTheSignedUpdaterStartsItAndEnds) {
    EXPECT_EXIT(Scenario(), ::testing::ExitedWithCode(kCodiceUscitaImmediata),
                "finestre rimaste: FrmMenu2002 FrmPrincipale\nfine 3");
    EXPECT_EQ(Annotato("domanda"), Visibile(test::kDomandaAggiornamento));
    EXPECT_EQ(Annotato("pulsanti"), "Sì/No");
    EXPECT_EQ(Annotato("avviso"), Visibile(test::kAvvisoAggiornamento));
    // The bar: its maximum the updater's length, a value after every read up to the end.
    EXPECT_EQ(Annotato("massimo"), std::to_string(test::AggiornamentoFirmato::kDimensione));
    EXPECT_EQ(Annotato("letture"), std::to_string((test::AggiornamentoFirmato::kDimensione + 2047) / 2048));
    EXPECT_EQ(Annotato("ultimo valore"), std::to_string(test::AggiornamentoFirmato::kDimensione));
    EXPECT_EQ(Annotato("barra a meta"), "151552 visibile 1");
    EXPECT_EQ(Annotato("attesa finita"), "1");
    EXPECT_EQ(Annotato("finestra altra"), "1");  // still open when the notice came
    EXPECT_EQ(Annotato("non finito"), "(mancante)");
    EXPECT_TRUE(fs::exists(Annotato("schermata domanda")));
    EXPECT_TRUE(fs::exists(Annotato("schermata barra")));
    // The runner was given the verified updater of the installation folder.
    ASSERT_TRUE(test::AttendiFile(segno)) << "the runner never ran";
    const fs::path aggiornamento = installazione / "setupupd.exe";
    EXPECT_EQ(test::ReadText(segno), aggiornamento.string() + "\n");
    EXPECT_EQ(test::ReadText(aggiornamento), firmato.Corpo());
}

}  // namespace
}  // namespace vek
