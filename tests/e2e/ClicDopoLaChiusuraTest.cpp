// A click that comes while the media window is still being closed, the whole program
// headless on a private copy of the sample edition: the reader closes the media window and
// at once clicks the article's picture line; the click arrives while the close still stops
// the medium, and opens the picture's window all the same.
#include <gtest/gtest.h>

#include <string>

#include "ProgrammaSuDisco.h"
#include "StradeDelLettore.h"
#include "articles/FrmFinestraLemma2002.h"
#include "controls/ToolbarZel2001.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/display/HeadlessBackend.h"
#include "windows/FinestraZEL2001.h"

namespace vek {
namespace {

using test::CercaCon;

struct MedioChiuso {
    const char* nome;
    const char* ricerca;  // the medium, looked for by its name
    const char* codice;
};

const MedioChiuso kMediChiusi[] = {
    {"panorama", "Visita virtuale", "50510"},
    {"video", "Filmato: un'eruzione", "40407"},
};

class ClicDopoLaChiusuraTest : public test::ProgrammaSuDisco, public ::testing::WithParamInterface<MedioChiuso> {
protected:
    void Accoda(gfx::Point p) { test::AccodaClic(driver, p); }
};

TEST_P(ClicDopoLaChiusuraTest, TheLineClickedAsTheMediaWindowClosesOpensItsPicture) {
    const MedioChiuso& m = GetParam();
    AvviaSulDisco(test::kDvd);
    FrmFinestraMedia& media = FrmFinestraMedia::Instance();
    FrmFinestraLemma2002& lemma = FrmFinestraLemma2002::Instance();
    CercaCon(driver, "Divina Commedia");
    ASSERT_EQ(media.CodiceDelMediaCorrente(), "10101");
    CercaCon(driver, m.ricerca);
    ASSERT_TRUE(media.Visible());
    ASSERT_EQ(media.CodiceDelMediaCorrente(), m.codice);
    ASSERT_TRUE(lemma.Visible());
    driver.AdvanceClock(500);

    // The close button, and the picture line right after: both wait for the loop together.
    Accoda(testsupport::HeadlessDriver::CenterOf(*media.FinestraZEL()->ToolbarPrincipale().Pulsante(test::kChiudiMedia)));
    Accoda(test::PuntoDelTesto(*lemma.VekText(), "Una pagina miniata"));
    driver.Pump();
    driver.AdvanceClock(1000);
    driver.SaveScreenshotNamed(std::string("lettore-clic-dopo-chiusura-") + m.nome);

    ASSERT_TRUE(media.Visible()) << "the click opened the picture's window";
    EXPECT_EQ(media.CodiceDelMediaCorrente(), "10101");
    ASSERT_NE(media.MediaZEL()->CartaInterattivaZEL(), nullptr);
    EXPECT_TRUE(media.MediaZEL()->CartaInterattivaZEL()->Visible());
    for (const std::string& s : Messaggi()) ADD_FAILURE() << s;
}

INSTANTIATE_TEST_SUITE_P(StradeDelLettoreTest, ClicDopoLaChiusuraTest, ::testing::ValuesIn(kMediChiusi),
                         [](const ::testing::TestParamInfo<MedioChiuso>& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek
