// Loading an article into a view: the wait window and the pointer round the load, the
// messages for a missing file and unpaired tags, the search words and the text's format.
#include <gtest/gtest.h>

#include "TagFixture.h"
#include "common/FrmAttendere.h"
#include "common/Mod2000.h"
#include "platform/forms/Form.h"
#include "platform/gfx/Gfx.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"

namespace vek::test {
namespace {

// Loads small articles written to disk and checks what is left afterwards: text, colours, tables,
// pointer, wait window and messages. Carica runs the whole CaricaLemma, which closes a wait window
// that its own load opened, while the tests of the progress bar call ParseLemma directly so that
// the window stays open for inspection and must be closed by hand. MessaggiDelCaricamento reduces
// the recorded boxes to those a load can cause. The owner form decides little on its own, so tests
// set it where they need it.
bool AttesaAperta() { return FrmAttendere::HasInstance() && FrmAttendere::Instance().IsLoaded(); }

class CaricaFixture : public TagFixture {
protected:
    void SetUp() override {
        TagFixture::SetUp();
        proprietaria->Show();
        // The disc number is what CdDiAperturaLemma must report after a load, and it also decides
        // which media are shown.
        gNumeroCDCorrente = 4;
    }
    void Carica(const std::string& file, const std::string& hilite = "") {
        // The second and fifth texts are passed as "ignorato" because they do not affect the
        // result; TestoETitoloNonContano checks this for the text and the title.
        lemma.CaricaLemma(*vista, "ignorato", file, hilite, "ignorato", false);
    }
    // What the load showed: the boxes a load may show by their text, its failure reports
    // as the routine and the number (the wait window's about its missing picture left out).
    std::vector<std::string> MessaggiDelCaricamento() const {
        static const std::string kTesta = "Routine: <";
        static const std::string kRiquadri[] = {"Errore Tag di chiusura", "Errato codice lemma", "file non trovato",
                                                "sequenza di tag incongruente"};
        std::vector<std::string> testi;
        for (const auto& s : user.showings) {
            const std::string& m = s.richiesta.messaggio;
            if (s.box == ScriptedMessagePresenter::Showing::Box::Sistema) {
                // Each text must stand at the very start of the message, since rfind with position
                // 0 tries no other place.
                for (const std::string& r : kRiquadri)
                    if (m.rfind(r, 0) == 0) testi.push_back(m);
                // A system box is never read as a failure report, even when its text matches none
                // of the known beginnings.
                continue;
            }
            if (m.rfind(kTesta, 0) != 0) continue;
            const std::string routine = m.substr(kTesta.size(), m.find('>') - kTesta.size());
            // 19 is the length of the searched text, so `numero` points at the first character
            // after the "<".
            const std::size_t numero = m.find("Codice problema = <") + 19;
            if (routine == "ParseLemma" || routine == "LeggiFileRTF" || routine == "CaricaLemma")
                testi.push_back(routine + " " + m.substr(numero, m.find('>', numero) - numero));
        }
        return testi;
    }
    // Reading a colour moves the selection to the word, so checks on the caret left by a load have
    // to come before the first call.
    gfx::Color ColoreDi(const std::string& parola) {
        E().SetSelStart(Pos(parola));
        E().SetSelLength(static_cast<int>(parola.size()));
        return E().SelColor();
    }

    std::shared_ptr<forms::Form> proprietaria = std::make_shared<forms::Form>("Proprietaria");
};

// A body of exactly `byte` bytes as a file, with three links.
std::string CorpoDiLunghezza(std::size_t byte) {
    const std::string link = "Vedi @@2L#1#Roma@-2, @@2L#2#Parigi@-2 e @@2L#3#Oslo@-2.\\par ";
    // The last 1 is the byte the file has beyond header and body. `byte` must be at least `fisso`,
    // because the subtraction is unsigned and would wrap round to a huge length.
    const std::size_t fisso = std::string(kIntestazioneProva).size() + link.size() + 1;
    return link + std::string(byte - fisso, 'x');
}

TEST_F(CaricaFixture, ConProprietariaLAttesaSiChiudeEIlTestoSiMostraDallInizio) {
    lemma.SetFormGenitore(proprietaria.get());
    user.SetMousePointer(2);
    // The article is parsed once beforehand so that a selection of three characters at 5 exists;
    // the load has to replace it with a caret at 0.
    ASSERT_TRUE(Parse("Un testo lungo\\par @@1003001001000000####Cap@-1\\par e Roma @@2L#1#Roma@-2"));
    E().SetSelStart(5);
    E().SetSelLength(3);
    Carica(ScriviArticolo("Un testo lungo\\par @@1003001001000000####Cap@-1\\par e Roma @@2L#1#Roma@-2", "b.rtf"),
           "roma");
    EXPECT_TRUE(MessaggiDelCaricamento().empty()) << testing::PrintToString(MessaggiDelCaricamento());
    EXPECT_FALSE(AttesaAperta());
    EXPECT_EQ(user.MousePointer(), 2);
    EXPECT_TRUE(vista->Visible());
    EXPECT_EQ(lemma.CdDiAperturaLemma(), 4);
    EXPECT_EQ(E().SelStart(), 0);
    EXPECT_EQ(E().SelLength(), 0);
    // Redrawing must be on again at the end, or the view would stay frozen on what it showed
    // before.
    EXPECT_EQ(E().RedrawMode(), -1);
    EXPECT_EQ(E().ScrollTop(), 0);
    // Alignment is read from the selection, so the whole text is selected, and this comes after
    // the caret checks above.
    E().SetSelStart(0);
    E().SetSelLength(E().TextLength());
    EXPECT_EQ(E().SelAlignment(), richtext::Alignment::Justify);
    EXPECT_TRUE(E().WordWrap());
    ASSERT_EQ(lemma.Struttura().size(), 1u);
    ASSERT_EQ(lemma.Links().size(), 1u);
    // The search word is red in the text and in the link, which stays a link.
    EXPECT_EQ(ColoreDi("Roma "), gfx::Rgb(255, 0, 0));
    // The link is the last "Roma" in the text, while the plain word was found above by its
    // trailing blank. The search word was "roma", so the match ignores case.
    const int link = static_cast<int>(Testo().rfind("Roma"));
    E().SetSelStart(link);
    E().SetSelLength(4);
    EXPECT_EQ(E().SelColor(), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(E().LinkAtPosition(link), 1);
    EXPECT_NE(E().SelUnderline(), 0);
    EXPECT_EQ(ColoreDi("testo"), gfx::Rgb(0, 0, 0));
}

TEST_F(CaricaFixture, FileMancanteSegnalatoUnaVoltaLasciaVistaETabelleVuote) {
    Catalogo({{"M", "M1", "Foto"}});
    Media({{"M1", jet::Value(std::string("1"))}});
    Carica(ScriviArticolo("@@1003001000000000####Prima@-1Vedi @@2L#1#Roma@-2\\par "
                          "@@1003001001000000####Cap@-1\\par @@2M#M1#Foto@-2\\par fine"));
    // These checks make sure the first load filled the tables; without them, the emptiness after
    // the second load would prove nothing.
    ASSERT_FALSE(lemma.Links().empty());
    ASSERT_FALSE(lemma.Struttura().empty());
    ASSERT_EQ(vista->MaxIndexMediaBookmark(), 0);
    ASSERT_EQ(lemma.CodiceCorrente(), "003001000000000");
    user.showings.clear();
    user.SetMousePointer(3);
    user.Answer(vbIgnore);
    Carica((dir / "manca.rtf").string(), "testo");
    // One report through the error reporter, nothing of the earlier article left on show.
    EXPECT_EQ(MessaggiDelCaricamento(), std::vector<std::string>{"ParseLemma 53"});
    EXPECT_EQ(Testo(), "");
    EXPECT_TRUE(lemma.Links().empty());
    EXPECT_TRUE(lemma.Struttura().empty());
    // The highest index is -1 when there are no bookmarks, and 0 when there is one.
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), -1);
    EXPECT_EQ(lemma.CodiceCorrente(), "");
    EXPECT_FALSE(AttesaAperta());
    EXPECT_TRUE(vista->Visible());
    EXPECT_EQ(user.MousePointer(), 3);
}

TEST_F(CaricaFixture, ChiusuraMancanteMostrataEParoleColorateLostesso) {
    lemma.SetFormGenitore(proprietaria.get());
    // The offset in the message counts in the text after the link was replaced: "testo Roma e "
    // takes 13 positions and "@@1" three more, so the content begins at 16. In the raw body it
    // would be 26.
    Carica(ScriviArticolo("testo @@2L#1#Roma@-2 e @@1 senza chiusura testo"), "testo");
    // The closing mark that was looked for and where the tag's content began.
    EXPECT_EQ(MessaggiDelCaricamento(),
              std::vector<std::string>{"Errore Tag di chiusura @-1 non trovato dopo offset 16"});
    EXPECT_EQ(ColoreDi("testo"), gfx::Rgb(255, 0, 0));
    EXPECT_EQ(lemma.Links().size(), 1u);
    EXPECT_FALSE(AttesaAperta());
    EXPECT_TRUE(vista->Visible());
}

TEST_F(CaricaFixture, SenzaEvidenziazioneNessunColore) {
    Carica(ScriviArticolo("testo @@2L#1#Roma@-2"), "");
    EXPECT_EQ(ColoreDi("testo"), gfx::Rgb(0, 0, 0));
    // With no search words the link keeps its own blue, which the red of a match would otherwise
    // cover.
    EXPECT_EQ(ColoreDi("Roma"), gfx::Rgb(0, 0, 255));
}

TEST_F(CaricaFixture, SogliaDellaBarraDiAvanzamento) {
    // The limit is tested on both sides: 20000 bytes open no wait window and 20001 do.
    for (const std::size_t byte : {std::size_t{20000}, std::size_t{20001}}) {
        const std::string file = ScriviArticolo(CorpoDiLunghezza(byte));
        // A body one byte off would move the case to the other side of the limit, so the file's
        // size is confirmed before parsing.
        ASSERT_EQ(std::filesystem::file_size(file), byte);
        ASSERT_TRUE(lemma.ParseLemma(*vista, file, false));
        if (byte == 20000) {
            EXPECT_FALSE(AttesaAperta());
            continue;
        }
        ASSERT_TRUE(AttesaAperta());
        EXPECT_EQ(FrmAttendere::Instance().MaxValoreFloodFill(), 4);  // nine "@" in the text
        // The value 3 equals the number of links in the body, one short of the maximum.
        EXPECT_EQ(FrmAttendere::Instance().ValoreFloodFill(), 3);
        // ParseLemma leaves the window open, so it is closed here before the next test.
        Attendere(false);
    }
}

TEST_F(CaricaFixture, LaBarraSiAggiungeAllAttesaGiaAperta) {
    lemma.SetFormGenitore(proprietaria.get());
    // The window is opened first, without a progress bar of its own; the reading must set the
    // maximum on this same window.
    Attendere(true, proprietaria.get(), 0);
    ASSERT_TRUE(lemma.ParseLemma(*vista, ScriviArticolo(CorpoDiLunghezza(30000)), false));
    EXPECT_EQ(FrmAttendere::Instance().MaxValoreFloodFill(), 4);
    Attendere(false);
}

TEST_F(CaricaFixture, SenzaProprietariaLAttesaApertaDallaLetturaSiChiude) {
    // 25000 bytes are above the limit, so the reading itself opens the wait window although no
    // owner was set, and the load must close it again.
    Carica(ScriviArticolo(CorpoDiLunghezza(25000)));
    EXPECT_FALSE(AttesaAperta());
    EXPECT_EQ(lemma.Links().size(), 3u);
}

// The counterpart of the test before: a short body opens nothing, so the window opened here by
// someone else must survive the load.
TEST_F(CaricaFixture, SenzaProprietariaUnAttesaAltruiResta) {
    Attendere(true, proprietaria.get(), 0);
    Carica(ScriviArticolo("breve"));
    EXPECT_TRUE(AttesaAperta());
    Attendere(false);
}

TEST_F(CaricaFixture, IlNomeDelFileInFormaWindows) {
    std::filesystem::create_directories(dir / "Install" / "ZLemmi");
    WriteText(dir / "mounts", "");
    WriteText(dir / "registry.ini", "[Drives]\nC=Install,fixed\n");
    ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
    // The default registry is dropped after the variable is set, so that the drive map built next
    // reads the new file with C: on the Install folder.
    registry::ResetDefault();
    system::SetDrives(system::DriveMap::OverDefaultSettings(dir / "mounts"));
    std::filesystem::rename(ScriviArticolo("Vedi @@2L#1#Roma@-2"), dir / "Install" / "ZLemmi" / "a.rtf");
    // The path differs from the file on disk in its drive, its separators and its case: A.RTF has
    // to find a.rtf.
    Carica("C:\\ZLemmi\\A.RTF", "roma");
    EXPECT_TRUE(MessaggiDelCaricamento().empty()) << testing::PrintToString(MessaggiDelCaricamento());
    EXPECT_EQ(Testo(), "Vedi Roma");
    EXPECT_EQ(lemma.Links().size(), 1u);
    EXPECT_EQ(ColoreDi("Roma"), gfx::Rgb(255, 0, 0));
    // The checks above are EXPECTs, which carry on after a failure; an ASSERT among them would
    // return before the drives and the registry are put back.
    system::SetDrives(nullptr);
    ::unsetenv("VEK2002_REGISTRY");
    registry::ResetDefault();
}

TEST_F(CaricaFixture, TestoETitoloNonContano) {
    const std::string file = ScriviArticolo("Corpo @@2L#1#Roma@-2");
    lemma.CaricaLemma(*vista, "uno", file, "", "Titolo uno", false);
    // The comparison uses the formatted text, so a difference in colour or font would show as well
    // as one in wording.
    const std::string primo = E().FText();
    lemma.CaricaLemma(*vista, "due", file, "", "Titolo due", false);
    EXPECT_EQ(E().FText(), primo);
}

}  // namespace
}  // namespace vek::test
