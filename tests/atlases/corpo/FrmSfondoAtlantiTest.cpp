// The atlases' background window and the human-body atlas on the sample edition: the
// body atlas opened through its home page and the environment opener, its three windows'
// places, its tree, the entries and their panoramas, the hot spots' tooltips and
// descriptions (257 and 258 characters, the 30-character rule), the change a hot spot
// makes 1000 ms later on the virtual clock and what cancels it, a structure of 25 rows, a
// missing database, the background by pixels with screenshots in two discs' colours, and
// an object atlas opened inside the background.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SessioneCampione.h"
#include "TempDir.h"
#include "articles/FrmFinestraLemma2002.h"
#include "articles/FrmFinestraStruttura.h"
#include "articles/VekTextCtrl.h"
#include "atlases/FrmAtlanteStandard.h"
#include "atlases/FrmHomeAtlanti.h"
#include "atlases/FrmSfondoAtlanti.h"
#include "atlases/SfondoAtlanti.h"
#include "common/CodaUnload.h"
#include "common/LogFile.h"
#include "common/FrmTooltip.h"
#include "common/TextHelpers.h"
#include "lists/TlistZEL2001.h"
#include "media/MediaZEL2001.h"
#include "mediawindows/FrmFinestraMedia.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"
#include "platform/richtext/RichTextEngine.h"
#include "sample/Schema.h"
#include "sample/Tables.h"
#include "shell/FrmPrincipale.h"
#include "shell/ModAmbienti.h"
#include "shell/ModHistoryZEL.h"
#include "shell/TipiAmbiente.h"
#include "windows/FinestraZEL2001.h"
#include "windows/ModFinestre.h"
#include "windows/TipiFinestra.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

constexpr int px = 15;

// The discs of a copy are links to the shared edition: a test that takes a file away or
// replaces one works on a private image of the disc, every file a link to the shared one.
template <int kDisco, bool kDiscoPrivato = false>
class CorpoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (kDiscoPrivato) {
            copia = test::PreparaCopiaCampione(env, utente);
            const fs::path origine = fs::canonical(copia.root / "CdImages" / NomeDisco());
            const fs::path privato = copia.root / NomeDiscoPrivato();
            fs::create_directories(privato);
            for (const auto& e : fs::recursive_directory_iterator(origine)) {
                const fs::path qui = privato / fs::relative(e.path(), origine);
                if (e.is_directory()) {
                    fs::create_directories(qui);
                } else {
                    fs::create_symlink(e.path(), qui);
                }
            }
            testsupport::ImpostaDrive(copia, 'D', NomeDiscoPrivato());
        } else {
            copia = test::PreparaCopiaCampione(env, utente, kDisco);
        }
        test::AvviaFinoAllaPrincipale(utente, driver, kDisco);
        HISTORY_Svuota();
        FrmSfondoAtlanti& s = Sfondo();
        s.SetTipoFinestra(0);
        s.SetPrefissoAtlanteAttuale("");
    }
    void TearDown() override {
        test::ScaricaFinestre();
        test::RipristinaProgramma();
    }
    static FrmSfondoAtlanti& Sfondo() { return FrmSfondoAtlanti::Instance(); }
    static FrmFinestraLemma2002& Lemma() { return FrmFinestraLemma2002::Instance(); }
    static FrmFinestraMedia& Media() { return FrmFinestraMedia::Instance(); }
    static FrmFinestraStruttura& Struttura() { return *dynamic_cast<FrmFinestraStruttura*>(gFrmStrutturaAtlanti.get()); }
    static lists::TlistZEL2001& Albero() { return *Struttura().TlistZEL(); }

    // The atlas opened as its home page opens it: environment 15 through the opener.
    void ApriCorpo(const std::string& codice) {
        ASSERT_EQ(AMBIENTE_ApriAmbiente(kAmbienteAtlanteCorpoUmano, codice, true, -99, nullptr, "", "", ""),
                  EsitoApertura::Aperto);
        driver.Pump();
    }
    static std::string NomeDisco() { return "CD" + std::to_string(kDisco); }
    static std::string NomeDiscoPrivato() { return NomeDisco() + "privato"; }
    fs::path Disco() const { return kDiscoPrivato ? copia.root / NomeDiscoPrivato() : copia.root / "CdImages" / NomeDisco(); }
    fs::path DatabaseCorpo() const { return Disco() / "Dati/Atlanti/CorpoUmano/ACOR.mdb"; }
    gfx::Bitmap Bitmap(const std::string& relativo) const { return *forms::LoadPicture((Disco() / relativo).string()); }
    // The panorama file the media window shows.
    static std::string FilePanorama() {
        if (!Media().IsLoaded() || !Media().MediaZEL()) return "";
        const std::string percorso = Media().MediaZEL()->NomeFile1();
        return percorso.substr(percorso.find_last_of('\\') + 1);
    }
    static bool TestoVisibile() { return Lemma().IsLoaded() && Lemma().Visible(); }
    static std::string Tooltip() {
        FrmTooltip& t = FrmTooltip::Instance();
        return t.IsLoaded() ? TrimSpazi(t.MyToolTipString()) : "";
    }
    static std::int32_t IndiceDi(const std::string& ctr) {
        const auto& voci = Sfondo().VociCorpoUmano();
        for (std::size_t i = 0; i < voci.size(); ++i) {
            if (voci[i].Ctr == ctr) return static_cast<std::int32_t>(i) + 1;
        }
        return -1;
    }
    static void Rettangolo(const forms::Form& f, const RettangoloCorpoUmano& r, const char* nome) {
        EXPECT_EQ(f.Left(), r.Left) << nome;
        EXPECT_EQ(f.Top(), r.Top) << nome;
        EXPECT_EQ(f.Width(), r.Width) << nome;
        EXPECT_EQ(f.Height(), r.Height) << nome;
    }

    testsupport::TestEnvironment env;
    test::UtenteCheIgnora utente;
    testsupport::HeadlessDriver driver{gfx::Size{1024, 768}};
    sample::SampleCopy copia;
};

using CorpoCD1 = CorpoFixture<1>;
using CorpoCD1Privato = CorpoFixture<1, true>;
// The screenshots come first in the program, before other tests' copies of the edition
// have come and gone.
using SchermataCD1 = CorpoFixture<1>;
using SchermataDVD = CorpoFixture<9>;

// The background by pixels where the atlas's windows leave it free (the strip right of the
// panorama): the bar's band of the main window's height, its top as many pixels above the
// frame as the frame leaves free there; then the screen saved.
void VerificaSfondoESalva(testsupport::HeadlessDriver& driver, const fs::path& disco, int numero,
                          const std::string& nome) {
    FrmSfondoAtlanti& s = FrmSfondoAtlanti::Instance();
    const gfx::Bitmap barra = *forms::LoadPicture(
        (disco / "Dati/Bmp" / (std::to_string(numero) + "_ACOR_BarraVerticalePerSfondo.BMP")).string());
    const FinestraZEL2001& f = *s.FinestraZEL();
    const int principale = static_cast<int>(FrmPrincipale::Instance().ScaleHeight()) / px;
    ASSERT_GT(barra.Height(), principale);
    const int salto = (barra.Height() - principale) / 2;  // rows of the bar left out above
    const int x0 = (s.Left() + f.Left()) / px;
    const int y0 = (s.Top() + f.Top()) / px - f.NumPixelDaLasciareLiberiSopra();
    const RettangoloCorpoUmano& media = s.Disposizione().media;
    const int x = (media.Left + media.Width) / px + 3;
    ASSERT_LT(x, 1024);
    for (int y : {media.Top / px + 5, media.Top / px + 137, (media.Top + media.Height) / px - 5}) {
        EXPECT_EQ(driver.PixelAt(x, y), barra.GetPixel((x - x0) % barra.Width(), y - y0 + salto)) << x << "," << y;
    }
    driver.SaveScreenshotNamed(nome);
}

TEST_F(SchermataCD1, TheBackgroundAndADescriptionInDiscOnesColours) {
    ApriCorpo("100");
    EXPECT_TRUE(Sfondo().AtlanteCorpoUmano_RecuperaDescrizione(41));
    driver.Pump();
    VerificaSfondoESalva(driver, Disco(), 1, "atlases_corpo_umano_cd1");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(SchermataDVD, TheBackgroundAndADescriptionInTheDvdsColours) {
    ApriCorpo("550");
    EXPECT_TRUE(Sfondo().AtlanteCorpoUmano_RecuperaDescrizione(216));
    driver.Pump();
    VerificaSfondoESalva(driver, Disco(), 9, "atlases_corpo_umano_dvd");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}


TEST_F(CorpoCD1, TheHomePagesItemsOpenTheAtlasOnTheirEntries) {
    const struct {
        int item;
        const char* ctr;
        const char* file;
    } casi[] = {{0, "100", "ACOR0100.MOV"}, {1, "200", "ACOR0200.MOV"}, {2, "300", "ACOR0300.MOV"}};
    for (const auto& c : casi) {
        ASSERT_TRUE(FrmHomeAtlanti::Instance().SetCodiceAtlante(kAmbienteHomeAtlanteCorpoUmano));
        driver.Pump();
        FrmHomeAtlanti::Instance().ZELMenuAtlante_ItemClick(c.item);
        driver.AdvanceClock(50);
        driver.Pump();
        FrmSfondoAtlanti& s = Sfondo();
        ASSERT_TRUE(s.IsLoaded()) << c.item;
        EXPECT_TRUE(s.Visible());
        EXPECT_EQ(s.TipoFinestra(), 13);
        EXPECT_EQ(s.CodiceDaAprire(), c.ctr);
        EXPECT_EQ(s.IndiceVoceCorrente(), IndiceDi(c.ctr)) << c.item;
        EXPECT_EQ(FilePanorama(), c.file) << c.item;
        EXPECT_EQ(CorniceDi(Media()).SottoTipoFinestra(), kFinestraAtlanteCorpoUmano);
        EXPECT_EQ(Albero().ItemDataNumerico(Albero().ItemCorrente()), std::stod(c.ctr)) << c.item;
        EXPECT_FALSE(FrmHomeAtlanti::Instance().IsLoaded() && FrmHomeAtlanti::Instance().Visible()) << c.item;
        // The atlas closed by its own button before the page comes back.
        s.FinestraZEL_ClickPulsante(1);
        driver.AdvanceClock(50);
        driver.Pump();
        ASSERT_FALSE(s.IsLoaded());
    }
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CorpoCD1, TheAtlasLaysItsThreeWindowsOutUnderTheMenuBar) {
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    FrmPrincipale& p = FrmPrincipale::Instance();
    // The background covers the screen under the menu bar, titled, with one button.
    EXPECT_EQ(s.Left(), 0);
    EXPECT_EQ(s.Top(), p.GlAltezzaBarraMenu);
    EXPECT_EQ(CorniceDi(s).TitoloFinestra(), "   ATLANTE DEL CORPO UMANO");
    const FinestraZEL2001& f = *s.FinestraZEL();
    const DisposizioneCorpoUmano atteso =
        DisponiCorpoUmano(f.ScaleLeft(), f.ScaleTop(), f.ScaleWidth(), p.GlAltezzaBarraMenu, p.AltezzaUtile(), px, px);
    EXPECT_EQ(s.Disposizione(), atteso);
    // The panorama is as wide as the height less 50 pixels; the tree and the text share
    // the rest, 3 pixels apart.
    EXPECT_EQ(atteso.media.Width, atteso.media.Height - 50 * px);
    EXPECT_EQ(atteso.testo.Top, atteso.struttura.Top + atteso.struttura.Height + 3 * px);
    Rettangolo(Struttura(), atteso.struttura, "structure");
    Rettangolo(Media(), atteso.media, "media");
    EXPECT_EQ(CorniceDi(Struttura()).TipoFinestra(), kFinestraIndiceAtlanti);
    EXPECT_EQ(CorniceDi(Struttura()).SottoTipoFinestra(), kFinestraAtlanteCorpoUmano);
    EXPECT_EQ(Struttura().Owner(), &s);
    // A description goes bottom left.
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(41));
    ASSERT_TRUE(TestoVisibile());
    Rettangolo(Lemma(), atteso.testo, "text");
    EXPECT_EQ(CorniceDi(Lemma()).SottoTipoFinestra(), kFinestraAtlanteCorpoUmano);
    EXPECT_FALSE(Lemma().TlistZEL()->Visible());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CorpoCD1, TheTreeHoldsEveryRowFullyExpanded) {
    // The opener positions on no code: the atlas opens empty, as the background window's
    // own operation does it.
    ApriCorpo("");
    EXPECT_FALSE(Sfondo().DatabaseCorpoUmanoAperto());
    EXPECT_TRUE(Sfondo().ApriAtlante(kAmbienteAtlanteCorpoUmano, ""));
    driver.Pump();
    lists::TlistZEL2001& t = Albero();
    const auto& righe = sample::HumanBodyItems();
    ASSERT_EQ(t.NumItem(), static_cast<std::int32_t>(righe.size()));
    ASSERT_EQ(Sfondo().VociCorpoUmano().size(), righe.size());
    for (std::size_t i = 0; i < righe.size(); ++i) {
        const std::int32_t n = static_cast<std::int32_t>(i) + 1;
        const bool ramo = i + 1 < righe.size() && righe[i + 1].level > righe[i].level;
        EXPECT_EQ(t.Livello(n), righe[i].level) << n;
        EXPECT_EQ(t.StatoSottolivello(n), ramo ? 1 : 0) << n;
        EXPECT_EQ(t.testo(n), righe[i].description) << n;
        EXPECT_EQ(t.ItemDataNumerico(n), righe[i].ctr) << n;
        EXPECT_EQ(t.ItemDataStringa(n), righe[i].panorama) << n;
        EXPECT_EQ(Sfondo().VociCorpoUmano()[i],
                  (VoceCorpoUmano{std::to_string(righe[i].ctr), righe[i].panorama_id, righe[i].panorama}));
    }
    // An empty code shows the structure only.
    EXPECT_TRUE(Struttura().Visible());
    EXPECT_FALSE(Media().IsLoaded());
    EXPECT_EQ(Sfondo().IndiceVoceCorrente(), 0);
}

TEST_F(CorpoCD1, ACodeWithNoEntrySelectsItsItemButShowsNoPanorama) {
    ApriCorpo("100");
    ASSERT_EQ(FilePanorama(), "ACOR0100.MOV");
    EXPECT_TRUE(Sfondo().SetCodiceDaAprire("150"));
    ASSERT_EQ(FilePanorama(), "ACOR0150.MOV");
    // "0100" is item 100 for the tree but no entry's code.
    EXPECT_TRUE(Sfondo().SetCodiceDaAprire("0100"));
    EXPECT_EQ(Albero().ItemDataNumerico(Albero().ItemCorrente()), 100);
    EXPECT_EQ(Sfondo().IndiceVoceCorrente(), static_cast<std::int32_t>(Sfondo().VociCorpoUmano().size()) + 1);
    EXPECT_FALSE(Media().IsLoaded());
    // Its hot spots do nothing.
    EXPECT_TRUE(Sfondo().AtlanteCorpoUmano_SetToolTip(41));
    EXPECT_TRUE(Sfondo().AtlanteCorpoUmano_RecuperaDescrizione(41));
    EXPECT_EQ(Tooltip(), "");
    EXPECT_FALSE(TestoVisibile());
    EXPECT_FALSE(Sfondo().TmrCambioQTVRperCorpoUmano()->Enabled());
    // An empty code is kept and opens nothing.
    EXPECT_TRUE(Sfondo().SetCodiceDaAprire(""));
    EXPECT_EQ(Sfondo().CodiceDaAprire(), "");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CorpoCD1, PointingAtAHotSpotShowsItsTooltip) {
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    EXPECT_TRUE(s.AtlanteCorpoUmano_SetToolTip(42));
    EXPECT_EQ(Tooltip(), "Il corpo umano - punto 42");
    // 255 is no hot spot: the tooltip stays as it is.
    EXPECT_TRUE(s.AtlanteCorpoUmano_SetToolTip(kNessunHotSpot));
    EXPECT_EQ(Tooltip(), "Il corpo umano - punto 42");
    // A hot spot without a row takes the tooltip away.
    EXPECT_TRUE(s.AtlanteCorpoUmano_SetToolTip(99));
    EXPECT_FALSE(FrmTooltip::Instance().IsLoaded());
    // Another panorama's hot spot of the same id answers only on that panorama.
    EXPECT_TRUE(s.SetCodiceDaAprire("720"));
    EXPECT_TRUE(s.AtlanteCorpoUmano_SetToolTip(1));
    EXPECT_EQ(Tooltip(), "Il cuore - punto 1");
    EXPECT_TRUE(s.AtlanteCorpoUmano_SetToolTip(41));
    EXPECT_FALSE(FrmTooltip::Instance().IsLoaded());
}

TEST_F(CorpoCD1, ADescriptionShowsFrom258CharactersOn) {
    ApriCorpo("200");
    FrmSfondoAtlanti& s = Sfondo();
    // 258 characters once the blanks at the ends are off: shown, trimmed.
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(2));
    ASSERT_TRUE(TestoVisibile());
    EXPECT_NE(Lemma().VekText()->alltext().Text().find("Il sistema muscolare - punto 2"), std::string::npos);
    // 257: the article window goes.
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(1));
    EXPECT_TRUE(Lemma().IsLoaded());
    EXPECT_FALSE(Lemma().Visible());
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(2));
    EXPECT_TRUE(TestoVisibile());
    // A short one hides it too; 255 and a hot spot without a row change nothing.
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(4));
    EXPECT_FALSE(TestoVisibile());
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(2));
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(kNessunHotSpot));
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(77));
    EXPECT_TRUE(TestoVisibile());
    // None of these hot spots leads elsewhere.
    EXPECT_FALSE(s.TmrCambioQTVRperCorpoUmano()->Enabled());
    EXPECT_FALSE(s.CambioDaHotSpot());
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CorpoCD1, AHotSpotOpensItsTargetAfterOneSecondKeepingALongText) {
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    // 44 shows 40 characters of text and leads to 550.
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(44));
    ASSERT_TRUE(TestoVisibile());
    std::string mostrato = Lemma().VekText()->alltext().Text();
    std::erase_if(mostrato, [](char c) { return c == '\r' || c == '\n'; });
    EXPECT_EQ(NumeroCaratteri(mostrato), 40u);
    EXPECT_TRUE(s.CambioDaHotSpot());
    EXPECT_EQ(s.TmrCambioQTVRperCorpoUmano()->Tag(), "550");
    driver.AdvanceClock(999);
    driver.Pump();
    EXPECT_EQ(s.IndiceVoceCorrente(), IndiceDi("100"));
    EXPECT_EQ(FilePanorama(), "ACOR0100.MOV");
    driver.AdvanceClock(1);
    driver.Pump();
    EXPECT_EQ(s.IndiceVoceCorrente(), IndiceDi("550"));
    EXPECT_EQ(FilePanorama(), "ACOR0550.MOV");
    EXPECT_EQ(s.CodiceDaAprire(), "550");
    EXPECT_EQ(Albero().ItemDataNumerico(Albero().ItemCorrente()), 550);
    EXPECT_TRUE(TestoVisibile());
    EXPECT_FALSE(s.CambioDaHotSpot());
    EXPECT_FALSE(s.TmrCambioQTVRperCorpoUmano()->Enabled());
    // The timer fires once: nothing more happens later.
    EXPECT_TRUE(s.SetCodiceDaAprire("150"));
    driver.AdvanceClock(3000);
    driver.Pump();
    EXPECT_EQ(s.IndiceVoceCorrente(), IndiceDi("150"));
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CorpoCD1, AHotSpotsChangeHidesATextOfFewerThanThirtyCharacters) {
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    // 46 is long enough for the article window but shows only 20 characters.
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(46));
    ASSERT_TRUE(TestoVisibile());
    driver.AdvanceClock(1000);
    driver.Pump();
    EXPECT_EQ(s.IndiceVoceCorrente(), IndiceDi("550"));
    EXPECT_FALSE(TestoVisibile());
}

TEST_F(CorpoCD1, AnEntryOpenedOtherwiseCancelsAPendingChange) {
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    // A click in the structure while a change is pending: the reader's choice stays.
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(41));
    ASSERT_TRUE(s.TmrCambioQTVRperCorpoUmano()->Enabled());
    driver.AdvanceClock(500);
    const std::int32_t riga_150 = IndiceDi("150");
    EXPECT_TRUE(Albero().SelezionaItemDaIndiceEScatenaEventoSelezione(riga_150));
    driver.Pump();
    EXPECT_EQ(s.CodiceDaAprire(), "150");
    EXPECT_EQ(s.IndiceVoceCorrente(), riga_150);
    // The click hides the description even though the text was long.
    EXPECT_FALSE(TestoVisibile());
    EXPECT_FALSE(s.TmrCambioQTVRperCorpoUmano()->Enabled());
    EXPECT_FALSE(s.CambioDaHotSpot());
    driver.AdvanceClock(1000);
    driver.Pump();
    EXPECT_EQ(s.IndiceVoceCorrente(), riga_150);
    EXPECT_EQ(FilePanorama(), "ACOR0150.MOV");
    // On panorama 4, 254 leads back to 150 itself; a new positioning cancels it too.
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(254));
    ASSERT_TRUE(s.TmrCambioQTVRperCorpoUmano()->Enabled());
    ApriCorpo("720");
    EXPECT_FALSE(s.TmrCambioQTVRperCorpoUmano()->Enabled());
    // The new positioning made the tree afresh rather than adding to it.
    EXPECT_EQ(Albero().NumItem(), static_cast<std::int32_t>(sample::HumanBodyItems().size()));
    driver.AdvanceClock(2000);
    driver.Pump();
    EXPECT_EQ(s.IndiceVoceCorrente(), IndiceDi("720"));
}

TEST_F(CorpoCD1Privato, AStructureOfTwentyFiveRowsKeepsEveryRow) {
    sample::DatabaseContent db;
    db.schema = &sample::HumanBodyAtlasSchema();
    auto& righe = db.Table("Struttura");
    for (int i = 1; i <= 25; ++i) {
        righe.rows.push_back({{"Ctr", jet::Value::Long(i * 10)},
                              {"Livello", jet::Value::Integer(static_cast<std::int16_t>(i % 5 == 1 ? 1 : 2))},
                              {"Descrizione", jet::Value::Text("Voce " + std::to_string(i))},
                              {"FileQTVR", jet::Value::Text("ACOR0100.MOV")},
                              {"ID2Iniziale", jet::Value::Long(100 + i)}});
    }
    db.Table("Lemmi").rows.push_back({{"ID", jet::Value::Long(5)},
                                      {"ID2", jet::Value::Long(125)},
                                      {"ToolTip", jet::Value::Text("L'ultima voce")},
                                      {"Corpo", jet::Value::Text("")}});
    fs::remove(DatabaseCorpo());
    sample::WriteDatabase(db, DatabaseCorpo());
    ApriCorpo("250");
    FrmSfondoAtlanti& s = Sfondo();
    EXPECT_EQ(Albero().NumItem(), 25);
    ASSERT_EQ(s.VociCorpoUmano().size(), 25u);
    EXPECT_EQ(s.VociCorpoUmano().back().Ctr, "250");
    EXPECT_EQ(s.IndiceVoceCorrente(), 25);
    EXPECT_EQ(FilePanorama(), "ACOR0100.MOV");
    EXPECT_TRUE(s.AtlanteCorpoUmano_SetToolTip(5));
    EXPECT_EQ(Tooltip(), "L'ultima voce");
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
}

TEST_F(CorpoCD1Privato, ARowThatIsNoNumberIsLeftOutWithALogLine) {
    // A structure whose levels are texts: "due" is no number.
    sample::DatabaseSchema schema = sample::HumanBodyAtlasSchema();
    for (auto& t : schema.tables) {
        for (auto& f : t.fields) {
            if (f.name == "Livello") f = {"Livello", sample::JetType::Text, 10};
        }
    }
    sample::DatabaseContent db;
    db.schema = &schema;
    const struct {
        int ctr;
        const char* livello;
    } righe[] = {{100, "1"}, {150, "due"}, {200, "2"}};
    for (const auto& r : righe) {
        db.Table("Struttura").rows.push_back({{"Ctr", jet::Value::Long(r.ctr)},
                                              {"Livello", jet::Value::Text(r.livello)},
                                              {"Descrizione", jet::Value::Text("Voce " + std::to_string(r.ctr))},
                                              {"FileQTVR", jet::Value::Text("ACOR0100.MOV")},
                                              {"ID2Iniziale", jet::Value::Long(3)}});
    }
    fs::remove(DatabaseCorpo());
    sample::WriteDatabase(db, DatabaseCorpo());
    test::TempDir cartella;
    ImpostaCartellaProgrammaPerLog(cartella.Path());
    ApriCorpo("200");
    ImpostaCartellaProgrammaPerLog({});
    EXPECT_TRUE(utente.showings.empty()) << utente.Testi().front();
    ASSERT_EQ(Sfondo().VociCorpoUmano().size(), 2u);
    EXPECT_EQ(Albero().NumItem(), 2);
    EXPECT_EQ(Albero().Livello(2), 2);
    EXPECT_EQ(Albero().StatoSottolivello(1), 1);
    EXPECT_EQ(Sfondo().IndiceVoceCorrente(), 2);
    const fs::path registro = cartella.Path() / std::string(kNomeFileLog);
    ASSERT_TRUE(fs::exists(registro));
    EXPECT_NE(test::ReadText(registro).find("riga della struttura tralasciata"), std::string::npos);
}

TEST_F(CorpoCD1Privato, AMissingDatabaseIsSaidAndLeavesTheAtlasEmpty) {
    fs::remove(DatabaseCorpo());
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_TRUE(utente.Testi().front().starts_with("Non trovato file <")) << utente.Testi().front();
    EXPECT_NE(utente.Testi().front().find("ACOR.mdb"), std::string::npos);
    EXPECT_FALSE(s.DatabaseCorpoUmanoAperto());
    EXPECT_TRUE(s.VociCorpoUmano().empty());
    EXPECT_FALSE(Media().IsLoaded());
    EXPECT_TRUE(s.AtlanteCorpoUmano_SetToolTip(41));
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(41));
    EXPECT_FALSE(TestoVisibile());
    EXPECT_FALSE(s.TmrCambioQTVRperCorpoUmano()->Enabled());
}

TEST_F(CorpoCD1, TheCloseButtonQueuesTheWindowAndItsUnloadClosesTheDatabase) {
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    EXPECT_TRUE(s.AtlanteCorpoUmano_RecuperaDescrizione(41));
    ASSERT_TRUE(s.DatabaseCorpoUmanoAperto());
    s.FinestraZEL_ClickPulsante(1);
    EXPECT_TRUE(IsFinestraInCodaDiUnloadPerSP4(s));
    driver.AdvanceClock(50);
    driver.Pump();
    EXPECT_FALSE(s.IsLoaded());
    EXPECT_FALSE(s.DatabaseCorpoUmanoAperto());
    // The windows the atlas owns go with it.
    EXPECT_FALSE(Struttura().IsLoaded());
    EXPECT_FALSE(Media().IsLoaded());
    EXPECT_FALSE(Lemma().IsLoaded());
    // State outlives the unload; the hot spots have nothing to search now.
    EXPECT_TRUE(s.AtlanteCorpoUmano_SetToolTip(41));
    EXPECT_EQ(Tooltip(), "");
}

// The colour the frame's own surface holds at a point of the bar, and what the bar bitmap
// has there.
struct ProvaBarra {
    gfx::Color superficie, attesa;
};
ProvaBarra ProvaSullaBarra(const fs::path& disco, int numero, int x_px, int y_px) {
    FrmSfondoAtlanti& s = FrmSfondoAtlanti::Instance();
    FinestraZEL2001& f = *s.FinestraZEL();
    const gfx::Bitmap barra = *forms::LoadPicture(
        (disco / "Dati/Bmp" / (std::to_string(numero) + "_ACOR_BarraVerticalePerSfondo.BMP")).string());
    const int principale = static_cast<int>(FrmPrincipale::Instance().ScaleHeight()) / px;
    const int salto = (barra.Height() - principale) / 2;
    const int riga = y_px + f.NumPixelDaLasciareLiberiSopra() + salto;
    return {static_cast<gfx::Color>(f.Point(x_px * px, y_px * px)), barra.GetPixel(x_px % barra.Width(), riga)};
}

TEST_F(CorpoCD1, OnlyTheFirstActivationComposesTheBackgroundButEveryResizeDoes) {
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    FinestraZEL2001& f = *s.FinestraZEL();
    const ProvaBarra prima = ProvaSullaBarra(Disco(), 1, 1000, 200);
    ASSERT_EQ(prima.superficie, prima.attesa);
    const gfx::Color nero = gfx::Rgb(0, 0, 0);
    ASSERT_NE(prima.attesa, nero);
    f.Line(0, 0, 1020 * px, 400 * px, nero, forms::LineKind::FilledBox);
    s.Form_Activate();
    EXPECT_EQ(ProvaSullaBarra(Disco(), 1, 1000, 200).superficie, nero);
    s.Form_Resize();
    EXPECT_EQ(ProvaSullaBarra(Disco(), 1, 1000, 200).superficie, prima.attesa);
}

TEST_F(CorpoCD1Privato, AMissingHomeBitmapLeavesTheBarAloneAndAMissingBarPaintsNothing) {
    fs::remove(Disco() / "Dati/Bmp/1_ACOR_Home.bmp");
    ApriCorpo("100");
    FrmSfondoAtlanti& s = Sfondo();
    ASSERT_FALSE(utente.showings.empty());
    EXPECT_NE(utente.Testi().front().find("1_ACOR_Home.bmp"), std::string::npos) << utente.Testi().front();
    // The middle of the screen, where the home picture would lie, shows the bar.
    const ProvaBarra centro = ProvaSullaBarra(Disco(), 1, 512, 300);
    EXPECT_EQ(centro.superficie, centro.attesa);
    // Without the bar nothing is painted: the black stays.
    fs::remove(Disco() / "Dati/Bmp/1_ACOR_BarraVerticalePerSfondo.BMP");
    utente.showings.clear();
    const gfx::Color nero = gfx::Rgb(0, 0, 0);
    s.FinestraZEL()->Line(0, 0, 1024 * px, 700 * px, nero, forms::LineKind::FilledBox);
    s.Form_Resize();
    ASSERT_EQ(utente.showings.size(), 1u);
    EXPECT_NE(utente.Testi().front().find("1_ACOR_BarraVerticalePerSfondo.BMP"), std::string::npos);
    EXPECT_EQ(static_cast<gfx::Color>(s.FinestraZEL()->Point(512 * px, 300 * px)), nero);
}

TEST_F(CorpoCD1, AnObjectAtlasGetsEvenAnEmptyCodeToOpen) {
    FrmSfondoAtlanti& s = Sfondo();
    s.SetTipoFinestra(kFinestraAtlanteArte);
    EXPECT_TRUE(FrmAtlanteStandard::Instance().SetCodiceAtlanteAttuale("12"));
    EXPECT_TRUE(s.SetCodiceDaAprire(""));
    EXPECT_EQ(FrmAtlanteStandard::Instance().CodiceAtlanteAttuale(), "");
    EXPECT_TRUE(s.SetCodiceDaAprire("7"));
    EXPECT_EQ(FrmAtlanteStandard::Instance().CodiceAtlanteAttuale(), "7");
    EXPECT_EQ(s.CodiceDaAprire(), "7");
}

TEST_F(CorpoCD1, AnObjectAtlasOpensInsideTheHiddenBackground) {
    FrmSfondoAtlanti& s = Sfondo();
    s.SetTipoFinestra(kFinestraAtlanteMusica);
    s.SetPrefissoAtlanteAttuale("AMUS");
    s.Load();
    s.Show(forms::Modal::No, &FrmPrincipale::Instance());
    const std::string prima = s.CodiceDaAprire();
    EXPECT_TRUE(s.ApriAtlante(kAmbienteAtlanteMusica, ""));
    driver.Pump();
    EXPECT_FALSE(s.Visible());
    FrmAtlanteStandard& pagina = FrmAtlanteStandard::Instance();
    ASSERT_TRUE(pagina.IsLoaded());
    EXPECT_EQ(CorniceDi(pagina).TipoFinestra(), kFinestraAtlanteStandard);
    EXPECT_EQ(CorniceDi(pagina).SottoTipoFinestra(), kFinestraAtlanteMusica);
    EXPECT_EQ(CorniceDi(pagina).TitoloFinestra(), "Atlante della Musica");
    EXPECT_EQ(pagina.Owner(), &s);
    // The window manager leaves the band of the background's top bar above the page; the
    // page's first activation then maximises it under the main window's menu bar.
    EXPECT_EQ(s.PicBarraAltaPerAntologie()->Height(), 735);
    EXPECT_EQ(pagina.Top(), FrmPrincipale::Instance().GlAltezzaBarraMenu);
    // No code, no page asked for; an environment with no atlas does nothing.
    EXPECT_EQ(s.CodiceDaAprire(), prima);
    EXPECT_TRUE(s.ApriAtlante(kAmbienteLemma, "12"));
    EXPECT_EQ(s.CodiceDaAprire(), prima);
}

}  // namespace
}  // namespace vek
