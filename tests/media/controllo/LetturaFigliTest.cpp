// The media control's picture and table read off the interface thread, from a drive whose
// reads wait at a gate the test holds: the control's Refresh returns at once with the read
// under way (the picture's control under the hourglass, nothing shown); once the read has
// come the medium shows and the pointer is back; a newer medium, a new type or the
// control's window closing gives the read up at once, and nothing of it comes after.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "maps/CartaInterattivaZEL2.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/RegoleSpreadZEL.h"
#include "mediawindows/SpreadZEL2001.h"
#include "platform/forms/Forms.h"
#include "platform/gfx/Gfx.h"
#include "platform/player/OpensUnderWay.h"
#include "platform/player/detail/LoneThread.h"
#include "platform/player/detail/MediaRead.h"
#include "player/SlowDrive.h"
#include "sample/SampleEdition.h"
#include "support/Attese.h"
#include "support/HeadlessDriver.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

namespace vek::test {
namespace {

using namespace std::chrono_literals;
using player::OpensUnderWay;

// A table of the sample edition.
std::string Tabella() {
    return (sample::SharedSampleEdition(VEK_BINARY_DIR) / "CdImages/CD4/Dati/Media/TabelleStatiche/40408.ZEL").string();
}

class LetturaFigliTest : public ::testing::Test, public TestProgram {
protected:
    LetturaFigliTest() {
        driver.SetWaitsForOpens(false);  // the drive holds the reads on purpose
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (modal.Name() != "FrmSafeDoEvents") throw std::runtime_error("unexpected modal " + modal.Name());
        });
        form->Move(0, 0, 640 * 15, 480 * 15);
        form->Show();
        media = form->Add<MediaZEL2001>("MediaZEL");
        media->Move(0, 0, 6000, 4500);
        for (const char* nome : {"10101.BMP", "10102.BMP"}) {
            gfx::Bitmap bmp(200, 100);
            gfx::Dc(bmp).FillRect(gfx::Rect::FromXYWH(0, 0, 200, 100), gfx::Rgb(0, 0, 255));
            gfx::SaveBmp(bmp, (dir.Path() / nome).string());
        }
        player::detail::ReadFilesThrough(player::test::StallingOpener(log, cancello));
    }
    ~LetturaFigliTest() override {
        cancello->Release();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        player::detail::ReadFilesThrough(nullptr);
    }

    std::string Immagine(const char* nome) const { return (dir.Path() / nome).string(); }

    // The host's steps: settings with AutoRefresh off, then one Refresh.
    void Mostra(const std::string& tipo, const std::string& file) {
        media->SetAutoRefresh(false);
        media->SetTipoOggetto(tipo);
        media->SetNomeFile1(file);
        media->SetNomeFile2("");
        media->SetAutoRefresh(true);
        media->Refresh();
    }

    // The drive answers: every read goes on, the threads end, and what they posted runs.
    void IlDiscoRisponde() {
        cancello->Release();
        EXPECT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
        driver.Pump();
    }

    static bool Visibile(const forms::Control* c) { return c != nullptr && c->Visible(); }

    TempDir dir;
    testsupport::HeadlessDriver driver{{640, 480}};
    player::test::DriveLog log;
    // Every first read of a file waits here until released (at most a minute).
    std::shared_ptr<player::test::Stall> cancello =
        std::make_shared<player::test::Stall>(0, 60s, player::test::Stall::Holds::Every);
    std::shared_ptr<forms::Form> form = std::make_shared<forms::Form>("FrmProvaMedia");
    std::shared_ptr<MediaZEL2001> media;
};

TEST_F(LetturaFigliTest, APictureShowsOnceItsReadHasComeAndTheHourglassGoesBack) {
    Mostra("1", Immagine("10101.BMP"));
    CartaInterattivaZEL2* carta = media->CartaInterattivaZEL();
    ASSERT_NE(carta, nullptr);
    EXPECT_TRUE(carta->AperturaInCorso());
    EXPECT_EQ(OpensUnderWay(), 1);
    EXPECT_FALSE(carta->Visible()) << "nothing shows before the picture has come";
    EXPECT_EQ(carta->PicPanning().MousePointer(), forms::vbHourglass);

    IlDiscoRisponde();
    EXPECT_EQ(OpensUnderWay(), 0);
    ASSERT_TRUE(carta->Visible());
    EXPECT_EQ(carta->NomeFileImmagineCorrenteNonTrasparente(), Immagine("10101.BMP"));
    EXPECT_EQ(media->iWidth(), 200) << "fitted once it came";
    EXPECT_EQ(carta->PicPanning().MousePointer(), forms::vbDefault);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(LetturaFigliTest, ATableShowsOnceItsReadHasCome) {
    Mostra("6", Tabella());
    SpreadZEL2001* spread = media->SpreadZEL();
    ASSERT_NE(spread, nullptr);
    EXPECT_TRUE(spread->AperturaInCorso());
    EXPECT_EQ(OpensUnderWay(), 1);
    EXPECT_FALSE(spread->Visible());

    IlDiscoRisponde();
    EXPECT_EQ(OpensUnderWay(), 0);
    EXPECT_TRUE(spread->Visible());
    EXPECT_EQ(spread->CodiceLetturaTabella(), kTabellaCaricata);
    EXPECT_TRUE(spread->Griglia().Visible());
    EXPECT_TRUE(user.showings.empty());
}

class AbbandonoTest;

// What gives a read up, and what the control then shows.
struct Abbandono {
    const char* nome;
    std::function<void(AbbandonoTest&)> fa;
    bool tabella;  // a table is shown after it
};

void PrintTo(const Abbandono& a, std::ostream* os) { *os << a.nome; }

class AbbandonoTest : public LetturaFigliTest, public ::testing::WithParamInterface<Abbandono> {
public:
    void MostraAltro(const std::string& tipo, const std::string& file) { Mostra(tipo, file); }
    void NuovoTipo() {
        media->SetAutoRefresh(false);
        media->SetTipoOggetto("6");
    }
    void Chiudi() { form->Unload(); }
};

TEST_P(AbbandonoTest, APicturesReadIsGivenUpAtOnceAndNeverComes) {
    Mostra("1", Immagine("10101.BMP"));
    CartaInterattivaZEL2* carta = media->CartaInterattivaZEL();
    ASSERT_TRUE(carta->AperturaInCorso());
    GetParam().fa(*this);
    EXPECT_FALSE(carta->AperturaInCorso()) << "given up at once";
    EXPECT_EQ(carta->PicPanning().MousePointer(), forms::vbDefault) << "the pointer from before it";
    EXPECT_EQ(OpensUnderWay(), GetParam().tabella ? 1 : 0) << "only what came after is read";

    IlDiscoRisponde();
    EXPECT_EQ(OpensUnderWay(), 0);
    EXPECT_FALSE(carta->Visible()) << "the picture given up never shows";
    EXPECT_NE(carta->NomeFileImmagineCorrenteNonTrasparente(), Immagine("10101.BMP"));
    EXPECT_EQ(Visibile(media->SpreadZEL()), GetParam().tabella);
    EXPECT_TRUE(user.showings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Media, AbbandonoTest,
    ::testing::Values(Abbandono{"tabella", [](AbbandonoTest& t) { t.MostraAltro("6", Tabella()); }, true},
                      Abbandono{"nuovo_tipo", [](AbbandonoTest& t) { t.NuovoTipo(); }, false},
                      Abbandono{"finestra_chiusa", [](AbbandonoTest& t) { t.Chiudi(); }, false}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(LetturaFigliTest, ASecondPictureChosenDuringTheReadIsTheOneShown) {
    Mostra("1", Immagine("10101.BMP"));
    Mostra("1", Immagine("10102.BMP"));
    EXPECT_EQ(OpensUnderWay(), 1) << "the first read was given up";
    IlDiscoRisponde();
    CartaInterattivaZEL2* carta = media->CartaInterattivaZEL();
    EXPECT_TRUE(carta->Visible());
    EXPECT_EQ(carta->NomeFileImmagineCorrenteNonTrasparente(), Immagine("10102.BMP"));
    EXPECT_EQ(carta->PicPanning().MousePointer(), forms::vbDefault);
}

}  // namespace
}  // namespace vek::test
