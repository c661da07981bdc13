// The media control's picture and table read off the interface thread, from a drive whose
// reads wait at a gate the test holds: the control's Refresh returns at once with the read
// under way (the picture's control under the hourglass, nothing shown); once the read has
// come the medium shows and the pointer is back; a newer medium, a new type or the
// control's window closing gives the read up at once, and nothing of it comes after. What
// a large medium shows is made while it is read: its arrival costs the UI thread little. A
// read that ends while the exit question waits shows its medium only after the answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CpuTime.h"
#include "FakeSoundPlayer.h"
#include "common/ErrorReporter.h"
#include "grid/BiffWriter.h"
#include "maps/CartaInterattivaZEL2.h"
#include "media/MediaZEL2001.h"
#include "media/SonoroZEL2001.h"
#include "mediawindows/RegoleSpreadZEL.h"
#include "mediawindows/SpreadZEL2001.h"
#include "platform/forms/Forms.h"
#include "platform/forms/MessageBox.h"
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

    // The host's steps: settings with AutoRefresh off, then one Aggiorna.
    void Mostra(const std::string& tipo, const std::string& file, const std::string& file2 = "") {
        media->SetAutoRefresh(false);
        ASSERT_TRUE(media->SetTipoOggetto(tipo));
        ASSERT_TRUE(media->SetNomeFile1(file));
        ASSERT_TRUE(media->SetNomeFile2(file2));
        media->SetAutoRefresh(true);
        EXPECT_TRUE(media->Aggiorna());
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
        ASSERT_TRUE(media->SetTipoOggetto("6"));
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

// A large medium's arrival, on a sound engine that plays at once: the read held at the
// gate, then let go and ended (decoded, and what it shows made, on the reading thread),
// and the UI thread's CPU time for the arrival from there to the screen.
class ArrivoGrandeTest;

struct ArrivoGrande {
    const char* nome;
    std::function<void(ArrivoGrandeTest&)> mostra;
    std::function<bool(MediaZEL2001&)> mostrato;
};

void PrintTo(const ArrivoGrande& a, std::ostream* os) { *os << a.nome; }

// The same, with a sound engine that plays at once: a sound's picture is read as a picture.
class LetturaConSuonoTest : public LetturaFigliTest {
public:
    LetturaConSuonoTest() {
        ImpostaCreatoreMotoreSonoro([this] { return sonoro; });
        std::ofstream(Suono(), std::ios::binary) << "x";  // the engine is scripted
        sonoro->frames_by_file[Suono()] = 100;
    }
    ~LetturaConSuonoTest() override { ImpostaCreatoreMotoreSonoro({}); }

    std::string Suono() const { return (dir.Path() / "10107.MP3").string(); }
    void MostraSuono(const std::string& file) { Mostra("3", Suono(), file); }

    std::shared_ptr<testsupport::FakeSoundPlayer> sonoro = std::make_shared<testsupport::FakeSoundPlayer>();
};

class ArrivoGrandeTest : public LetturaConSuonoTest, public ::testing::WithParamInterface<ArrivoGrande> {
public:

    // A w x h picture, bands of colour across and a ramp down, made once.
    std::string Disegno(int w, int h) {
        const std::string nome = (dir.Path() / ("GRANDE" + std::to_string(w) + ".BMP")).string();
        if (!std::filesystem::exists(nome)) {
            gfx::Bitmap b(w, h);
            for (int y = 0; y < h; ++y) {
                std::uint32_t* riga = b.Row(y);
                for (int x = 0; x < w; ++x) riga[x] = gfx::Rgb(x / 10 % 256, y % 256, (x + y) / 20 % 256);
            }
            gfx::SaveBmp(b, nome);
        }
        return nome;
    }
    // As large as the pictures of the discs come.
    std::string Grande() { return Disegno(4000, 3000); }
    // A long table of `righe` rows under its title, each row with its height, as writers
    // save a sheet.
    std::string TabellaLunga(int righe) {
        const std::string nome = (dir.Path() / ("LUNGA" + std::to_string(righe) + ".ZEL")).string();
        const grid::testing::Bytes bytes = grid::testing::LongTable(righe, grid::testing::RowRecords::EveryRow);
        std::ofstream(nome, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return nome;
    }
    // A third of the longest table of the discs, and the longest.
    static constexpr int kRigheLunga = 20000;
    static constexpr int kRighePiuLunga = 60000;
    void MostraImmagine(const std::string& file) { Mostra("1", file); }
    void MostraTabella(const std::string& file) { Mostra("6", file); }
};

// The table of `righe` rows under its title shows.
bool TabellaMostrata(MediaZEL2001& m, int righe) {
    SpreadZEL2001* s = m.SpreadZEL();
    return s != nullptr && s->Visible() && s->Griglia().Visible() && s->Griglia().MaxRows() == righe + 1;
}

// The picture shows as its full-size picture scaled, filtered, to the box it fits.
void AttesoFiltrato(CartaInterattivaZEL2& carta, const std::string& file) {
    const forms::Picture mostrata = carta.PicPanning().GetPicture();
    ASSERT_TRUE(mostrata);
    const gfx::Bitmap intera = gfx::LoadPicture(file);
    ASSERT_LT(mostrata->Width(), intera.Width()) << "fitted below 100 %";
    const gfx::Bitmap attesa = gfx::ScaleFiltered(intera, mostrata->Width(), mostrata->Height());
    for (int y = 0; y < attesa.Height(); y += 7) {
        for (int x = 0; x < attesa.Width(); x += 7) {
            ASSERT_EQ(mostrata->GetPixel(x, y), attesa.GetPixel(x, y)) << "at " << x << ", " << y;
        }
    }
}

TEST_P(ArrivoGrandeTest, ALargeMediumsArrivalCostsTheInterfaceThreadLittle) {
    GetParam().mostra(*this);
    cancello->Release();
    ASSERT_TRUE(player::detail::WaitForLoneThreads(test::kGuardiaAttesa)) << "a reading thread did not end";
    const double inizio = ThreadCpuSeconds();
    driver.Pump();
    const double arrivo = ThreadCpuSeconds() - inizio;
    ASSERT_TRUE(GetParam().mostrato(*media));
    // Handing over what the reading thread made, and painting it, takes about 5 ms here
    // (10 to 25 ms under the sanitizers). A full-size copy of the picture and its scaling
    // on the UI thread took 85 ms and more; the table's settings and measure there, 8 ms;
    // giving the longest table's read buffer back there, 1 to 5 ms more.
    EXPECT_LT(arrivo, CpuBound(0.05, 0.3)) << "CPU seconds of the UI thread";
    EXPECT_TRUE(user.showings.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Media, ArrivoGrandeTest,
    ::testing::Values(
        ArrivoGrande{"immagine", [](ArrivoGrandeTest& t) { t.MostraImmagine(t.Grande()); },
                     [](MediaZEL2001& m) {
                         const CartaInterattivaZEL2* c = m.CartaInterattivaZEL();
                         return c != nullptr && c->Visible() && !c->AperturaInCorso();
                     }},
        ArrivoGrande{"immagine_del_suono", [](ArrivoGrandeTest& t) { t.MostraSuono(t.Grande()); },
                     [](MediaZEL2001& m) {
                         SonoroZEL2001* s = m.SonoroZEL();
                         return s != nullptr && s->Visible() && s->CartaInterattiva().Visible() &&
                                !s->CartaInterattiva().AperturaInCorso();
                     }},
        ArrivoGrande{"tabella",
                     [](ArrivoGrandeTest& t) { t.MostraTabella(t.TabellaLunga(ArrivoGrandeTest::kRigheLunga)); },
                     [](MediaZEL2001& m) { return TabellaMostrata(m, ArrivoGrandeTest::kRigheLunga); }},
        ArrivoGrande{"tabella_piu_lunga",
                     [](ArrivoGrandeTest& t) { t.MostraTabella(t.TabellaLunga(ArrivoGrandeTest::kRighePiuLunga)); },
                     [](MediaZEL2001& m) { return TabellaMostrata(m, ArrivoGrandeTest::kRighePiuLunga); }}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ArrivoGrandeTest, APictureMadeOffTheInterfaceThreadShowsAsTheOneMadeOnIt) {
    const std::string file = Disegno(1200, 900);
    MostraImmagine(file);
    IlDiscoRisponde();
    CartaInterattivaZEL2* carta = media->CartaInterattivaZEL();
    ASSERT_TRUE(carta != nullptr && carta->Visible());
    {
        SCOPED_TRACE("read");
        AttesoFiltrato(*carta, file);
    }
    // Again: it comes from the cache, and is scaled on the UI thread.
    MostraImmagine(file);
    driver.Pump();
    {
        SCOPED_TRACE("cache");
        AttesoFiltrato(*carta, file);
    }
    const std::string altra = Disegno(1000, 800);
    MostraSuono(altra);
    IlDiscoRisponde();
    ASSERT_TRUE(Visibile(media->SonoroZEL()));
    SCOPED_TRACE("sound");
    AttesoFiltrato(media->SonoroZEL()->CartaInterattiva(), altra);
}

// A read that ends while the reader is asked whether to leave: its medium does not show
// under the question and no error box comes over it; once "No" is answered the medium shows,
// and the damaged picture's error box comes (the error ignored, its control shows empty).
class ArrivoNellaDomandaTest;

struct ArrivoNellaDomanda {
    const char* nome;
    std::function<void(ArrivoNellaDomandaTest&)> mostra;
    std::function<bool(MediaZEL2001&)> mostrato;
    bool danneggiata;  // its arrival reports an error
};

void PrintTo(const ArrivoNellaDomanda& a, std::ostream* os) { *os << a.nome; }

constexpr std::int64_t kNellaDomandaMs = 1000;  // the reader thinks it over

class ArrivoNellaDomandaTest : public LetturaConSuonoTest, public ::testing::WithParamInterface<ArrivoNellaDomanda> {
public:
    void MostraImmagine() { Mostra("1", Immagine("10101.BMP")); }
    void MostraTabella() { Mostra("6", Tabella()); }
    void MostraSuonoConImmagine() { MostraSuono(Immagine("10102.BMP")); }
    void MostraDanneggiata() {
        const std::string nome = Immagine("ROTTA.BMP");
        std::ofstream(nome, std::ios::binary) << "BM not a picture at all";
        Mostra("1", nome);
    }
    // The main window's question, in a box of the forms layer: a question as the program's
    // own box is, which would want the installation's pictures.
    static int ChiediDiUscire() {
        return forms::MsgBox("Si desidera uscire dall' Rozuvodazire Quendar Moravent 2002?", forms::vbYesNo);
    }
};

bool ImmagineMostrata(MediaZEL2001& m) {
    const CartaInterattivaZEL2* c = m.CartaInterattivaZEL();
    return c != nullptr && c->Visible() && !c->AperturaInCorso();
}

TEST_P(ArrivoNellaDomandaTest, TheReadsEndWaitsForTheExitQuestionsAnswer) {
    GetParam().mostra(*this);
    if (GetParam().danneggiata) user.Answer(kRispostaContinua);
    bool mostrato_dentro = true;
    std::size_t box_dentro = 0;
    std::string sopra;
    driver.SetScriptedUser([&](testsupport::HeadlessDriver& d, forms::Form& modal) {
        auto* box = dynamic_cast<forms::MessageBoxForm*>(&modal);
        if (box == nullptr) throw std::runtime_error("unexpected modal " + modal.Name());
        IlDiscoRisponde();
        d.AdvanceClock(kNellaDomandaMs);
        mostrato_dentro = GetParam().mostrato(*media);
        box_dentro = user.showings.size();
        sopra = d.App().ZOrder().back()->Name();
        d.Click(*box->ButtonFor(vbNo));
    });
    ASSERT_EQ(ChiediDiUscire(), vbNo);
    EXPECT_FALSE(mostrato_dentro) << "the medium showed under the question";
    EXPECT_EQ(box_dentro, 0u) << "an error box came over the question: "
                              << (user.showings.empty() ? "" : user.showings.front().richiesta.messaggio);
    EXPECT_EQ(sopra, "MessageBox") << "the question on top";
    driver.Pump();
    EXPECT_TRUE(GetParam().mostrato(*media)) << "after the answer (a damaged picture's control shows empty)";
    EXPECT_EQ(user.showings.size(), GetParam().danneggiata ? 1u : 0u) << "the error box, after the answer";
    EXPECT_EQ(OpensUnderWay(), 0);
    EXPECT_EQ(driver.App().ZOrder(), std::vector<forms::Form*>{form.get()}) << "no window left over";
}

INSTANTIATE_TEST_SUITE_P(
    Media, ArrivoNellaDomandaTest,
    ::testing::Values(
        ArrivoNellaDomanda{"immagine", [](ArrivoNellaDomandaTest& t) { t.MostraImmagine(); },
                           ImmagineMostrata, false},
        ArrivoNellaDomanda{"tabella", [](ArrivoNellaDomandaTest& t) { t.MostraTabella(); },
                           [](MediaZEL2001& m) {
                               SpreadZEL2001* s = m.SpreadZEL();
                               return s != nullptr && s->Visible() && s->Griglia().Visible();
                           },
                           false},
        ArrivoNellaDomanda{"suono", [](ArrivoNellaDomandaTest& t) { t.MostraSuonoConImmagine(); },
                           [](MediaZEL2001& m) {
                               SonoroZEL2001* s = m.SonoroZEL();
                               return s != nullptr && s->Visible() && s->CartaInterattiva().Visible() &&
                                      !s->CartaInterattiva().AperturaInCorso();
                           },
                           false},
        ArrivoNellaDomanda{"immagine_danneggiata", [](ArrivoNellaDomandaTest& t) { t.MostraDanneggiata(); },
                           ImmagineMostrata, true}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vek::test
