// Copy and print of an atlas's map on the sample edition: the clipboard and the printout get
// the map as the screen shows it, whole, at 50, 100 and 150 % (above 100 % the visible
// picture holds no copy of the map, and the map is larger than its viewport), in the
// geographic atlas (the map of Europe) and in the historical atlas.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ProgramFixture.h"
#include "SessioneCampione.h"
#include "UscitaProva.h"
#include "articles/FrmCopiaeStampa.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/ModCopiaeStampa.h"
#include "atlases/FrmAtlanteStorico.h"
#include "maps/CartaInterattivaZEL2.h"
#include "maps/FrmAtlanteGeografico.h"
#include "platform/forms/ClipboardObject.h"
#include "platform/forms/Printer.h"
#include "platform/gfx/Gfx.h"
#include "platform/system/Process.h"
#include "shell/ModAmbienti.h"
#include "shell/TipiAmbiente.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

// Opens the geographic or the historical atlas on the sample edition, sets a zoom, and checks that
// copying and printing yield the whole map as the screen shows it. Caso picks the atlas and the
// zoom, and the fixture starts the program and holds the map control. The test presses the copy
// button and then the print button, and passes each resulting picture to ComeLoSchermo. The print
// is also written to a PDF, whose images are taken out again and compared with the printed
// picture.
struct Caso {
    const char* atlante;
    bool geografico;
    float zoom;
};
// GoogleTest uses this operator to print the parameter, so a failure names its atlas and zoom.
std::ostream& operator<<(std::ostream& out, const Caso& c) { return out << c.atlante << " at " << c.zoom << " %"; }

// Each case starts the program afresh and unloads its windows afterwards, because the atlas
// windows are shared instances.
class CopiaMappaTest : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        copia = test::PreparaCopiaCampione(env, utente);
        test::AvviaFinoAllaPrincipale(utente, driver);
        const Caso& c = GetParam();
        if (c.geografico) {
            // A fatal failure in SetUp keeps the test body from running, so the body can count on
            // an open atlas.
            ASSERT_EQ(
                AMBIENTE_ApriAmbiente(kAmbienteAtlanteGeopolitico, "2", true, kNessunAmbiente, nullptr, "", "", ""),
                EsitoApertura::Aperto);
        } else {
            ASSERT_EQ(
                AMBIENTE_ApriAmbiente(kAmbienteAtlanteStoria, "GE205", true, kNessunAmbiente, nullptr, "", "", ""),
                EsitoApertura::Aperto);
        }
        driver.AdvanceClock(300);
        // An open article window could lie over the map, and ComeLoSchermo skips covered points,
        // so fewer would be compared.
        if (FrmFinestraLemma2002::Instance().IsLoaded()) FrmFinestraLemma2002::Instance().Unload();
        // The pointer is borrowed from the atlas window and is of use only until TearDown unloads
        // the windows.
        carta = c.geografico ? FrmAtlanteGeografico::Instance().OCXCartaInterattiva()
                             : FrmAtlanteStorico::Instance().OCXCartaInterattiva();
        ASSERT_NE(carta, nullptr);
        carta->SetZoomLevelPercentuale(c.zoom);
        driver.AdvanceClock(100);
    }
    void TearDown() override {
        // The printer is shared by the whole program, so its settings are reset before the next
        // case.
        forms::GetPrinter().SetSettings({});
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    forms::Form& Atlante() const {
        if (GetParam().geografico) return FrmAtlanteGeografico::Instance();
        return FrmAtlanteStorico::Instance();
    }
    // The title-bar button of the command, as a click raises it.
    void Premi(int comando_geografico, int comando_storico) {
        // The same command has another button number in each atlas: copy is 3 or 7, print is 4 or
        // 8.
        std::int16_t i = static_cast<std::int16_t>(GetParam().geografico ? comando_geografico : comando_storico);
        CorniceDi(Atlante()).ClickPulsante(i);
        driver.AdvanceClock(100);
    }
    // The picture is the map at the zoom: its size, and every pixel the viewport shows of it
    // (sampled on a grid) as the screen shows it.
    void ComeLoSchermo(const forms::Picture& immagine, const char* cosa) {
        ASSERT_TRUE(immagine) << cosa;
        EXPECT_EQ(immagine->Width(), carta->iWidth()) << cosa;
        EXPECT_EQ(immagine->Height(), carta->iHeight()) << cosa;
        // Pending drawing must reach the screen before pixels are read from it.
        driver.App().PaintNow();
        const gfx::Rect vista = carta->PicContenitorePanning().ScreenRect();
        const gfx::Rect figura = carta->PicPanning().ScreenRect();
        int confrontati = 0;
        for (int y = vista.top; y < vista.bottom; y += 7) {
            for (int x = vista.left; x < vista.right; x += 7) {
                // Turns a screen point into a point of the whole picture, which may begin outside
                // the viewport. With the picture's left edge at 40, screen column 100 is picture
                // column 60.
                const int px = x - figura.left, py = y - figura.top;
                // A map smaller than its viewport leaves a margin that belongs to no picture
                // pixel.
                if (px < 0 || py < 0 || px >= immagine->Width() || py >= immagine->Height()) continue;
                // Where another control lies on top, the screen does not show the map, so the
                // point is passed over.
                if (forms::Application::Get().ControlAt({x, y}) != &carta->PicPanning()) continue;
                ASSERT_EQ(immagine->GetPixel(px, py), driver.PixelAt(x, y)) << cosa << " at " << px << ", " << py;
                ++confrontati;
            }
        }
        // Guards against a pass with next to nothing compared. On a grid of 7 by 7 pixels, 1000
        // points stand for about 49000 pixels of visible map.
        EXPECT_GT(confrontati, 1000) << cosa;
    }

    // Members are destroyed in reverse order, so the environment declared first outlives the
    // driver and the sample copy.
    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;
    CartaInterattivaZEL2* carta = nullptr;
};

TEST_P(CopiaMappaTest, CopyAndPrintTakeTheMapAsShown) {
    // Emptied first, so that a picture found later can only come from the button.
    forms::Clipboard().Clear();
    Premi(3, 7);  // "Copia"
    const forms::Picture copiata = forms::Clipboard().GetData();
    ComeLoSchermo(copiata, "clipboard");
    // Only at 100 % do the copied pixels match those of the file one for one; at another zoom the
    // map is scaled.
    if (GetParam().geografico && GetParam().zoom == 100) {
        // Unzoomed, the map's own pixels.
        const gfx::Bitmap file = gfx::LoadPicture((copia.root / "CdImages" / "CD9" / "Dati" / "Atlanti" / "Geografico" /
                                                   "AGEO0002.jpg").string());
        ASSERT_EQ(file.Width(), copiata->Width());
        for (int y = 0; y < file.Height(); y += 97)
            for (int x = 0; x < file.Width(); x += 89) ASSERT_EQ(copiata->GetPixel(x, y), file.GetPixel(x, y)) << x << ", " << y;
    }
    if (GetParam().zoom == 150) {
        // Kept for looking at; nothing is compared with this image.
        gfx::SavePng(*copiata, (testsupport::CartellaScreenshot() /
                                (std::string("copia-mappa-") + GetParam().atlante + "-150.png"))
                                   .string());
    }

    // The printout draws the same picture, and that picture is in the PDF.
    const fs::path pdf = env.Root() / "mappa.pdf";
    // The printer is sent to a file before the button is pressed, as the click runs the whole
    // print.
    testsupport::StampaSuFile(pdf);
    // The question comes up during the click, so its answer must be waiting already.
    utente.Answer(vbYes);  // "Esecuzione stampa?"
    Premi(4, 8);  // "Stampa"
    const forms::Picture stampata = FrmCopiaeStampa::Instance().FXImage()->Picture();
    ComeLoSchermo(stampata, "printout");
    ASSERT_TRUE(fs::exists(pdf));
    const fs::path estratte = env.Root() / "immagini";
    // pdfimages writes files with the given prefix but does not create their folder.
    fs::create_directories(estratte);
    ASSERT_EQ(system::Process::Start("pdfimages", {"-png", pdf.string(), (estratte / "img").string()}).Wait(), 0)
        << "pdfimages is installed by scripts/setup (poppler-utils)";
    bool trovata = false;
    for (const auto& e : fs::directory_iterator(estratte)) {
        const gfx::Bitmap b = gfx::LoadPicture(e.path().string());
        // The PDF may hold other images, so the size picks out the map; pixels are compared only
        // then.
        if (b.Width() != stampata->Width() || b.Height() != stampata->Height()) continue;
        trovata = true;
        for (int y = 0; y < b.Height(); y += 53)
            for (int x = 0; x < b.Width(); x += 47) ASSERT_EQ(b.GetPixel(x, y), stampata->GetPixel(x, y)) << x << ", " << y;
    }
    EXPECT_TRUE(trovata) << "the PDF holds the printed picture at its size";
}

// Both atlases run at all three zooms, which makes six cases.
INSTANTIATE_TEST_SUITE_P(Zoom, CopiaMappaTest,
                         ::testing::Values(Caso{"geografico", true, 50}, Caso{"geografico", true, 100},
                                           Caso{"geografico", true, 150}, Caso{"storico", false, 50},
                                           Caso{"storico", false, 100}, Caso{"storico", false, 150}));

}  // namespace
}  // namespace vek
