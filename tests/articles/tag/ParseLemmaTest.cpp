// Article bodies through the tag pass: the text a reader sees, the structure and link
// tables, link numbers and the formats the tags leave.
#include <gtest/gtest.h>

#include <vector>

#include "TagFixture.h"
#include "platform/gfx/Gfx.h"

namespace vek::test {
namespace {

struct Voce {
    std::string tipo;
    int livello;
    std::string testo;
    std::string segno;  // the text the entry's position must start with ("" = not checked)
};
struct Link {
    std::string prefisso, codice;
};
struct CasoCorpo {
    const char* nome;
    std::string corpo;
    std::string testo;
    std::vector<Voce> struttura;
    std::vector<Link> links;
    std::string codice = "PRIMA";
};

const std::vector<CasoCorpo> kCasi = {
    {"SenzaChiocciola", "Solo testo\\par seconda riga", "Solo testo\r\nseconda riga", {}, {}},
    {"Email", "scrivi a info@quendar.it oggi", "scrivi a info@quendar.it oggi", {}, {}},
    {"ChioccioleInFondo", "fine@", "fine@", {}, {}},
    {"ChioccioleQuasiInFondo", "fine@1", "fine@1", {}, {}},
    {"CodiceArticolo", "@@1003001000000000####Titolo@-1Testo", "Testo", {}, {}, "003001000000000"},
    {"CapitoloPoiParagrafo",
     "Intro\\par @@1003001001000000####Cap@-1\\par Uno\\par @@1003001001000001####Par@-1\\par Due",
     "Intro\r\nu Cap\r\nUno\r\n\xc2\xb2 Par\r\nDue",
     {{"C", 1, "Cap", "u Cap"}, {"P", 2, "Par", "\xc2\xb2 Par"}},
     {}},
    {"DueParagrafiDopoCapitolo",
     "A\\par @@1003001001000000####C@-1\\par x\\par @@1003001001000001####P1@-1\\par y\\par "
     "@@1003001001000002####P2@-1\\par z",
     "A\r\nu C\r\nx\r\n\xc2\xb2 P1\r\ny\r\n\xc2\xb2 P2\r\nz",
     {{"C", 1, "C", "u C"}, {"P", 2, "P1", "\xc2\xb2 P1"}, {"P", 2, "P2", "\xc2\xb2 P2"}},
     {}},
    {"SottoCapitolo", "A\\par @@1003001001001000####S@-1\\par x", "A\r\nv S\r\nx", {{"S", 2, "S", "v S"}}, {}},
    {"CodiceDiNoveCaratteri", "Testo\\par @@1001001001####Nove@-1\\par x", "Testo\r\n\xc2\xb2 Nove\r\nx",
     {{"P", 3, "Nove", "\xc2\xb2 Nove"}}, {}},
    {"IntestazioneDentroParagrafo", "prima @@1003001001000000####Cap@-1 dopo", "prima \r\nu Cap\r\n dopo",
     {{"C", 1, "Cap", "u Cap"}}, {}},
    {"RigheVuoteAttorno", "prima\\par\\par\\par\\par @@1003001001000000####Cap@-1\\par\\par\\par dopo",
     "prima\r\nu Cap\r\ndopo", {{"C", 1, "Cap", "u Cap"}}, {}},
    {"TreLink", "Vedi @@2L#003002000000000#Roma@-2, @@2A01#0042#Tavola@-2 e @@2L#003003000000000#Parigi@-2.",
     "Vedi Roma, Tavola e Parigi.", {},
     {{"L", "003002000000000"}, {"A01", "0042"}, {"L", "003003000000000"}}},
    {"FormulaSparisce", "prima@@2F1#0001#x@-2dopo e @@2F2#0002#y@-2fine", "primadopo e fine", {}, {}},
    {"PrefissoIgnoto", "a@@2X#1#nulla@-2b", "ab", {}, {}},
    {"TipoNonInterpretato", "a @@3qualcosa@-3 b @@2L#1#Vai@-2", "a @@3qualcosa@-3 b Vai", {}, {{"L", "1"}}},
    {"ChiocciolaNelTestoDelLink", "@@2L#1#a@@1x@-2 z", "a@@1x z", {}, {{"L", "1"}}},
    {"IntestazioneConCaratteriRTF", "A\\par @@1003001001000000####Cap \\{1\\}\\\\ \\'e8@-1\\par x",
     "A\r\nu Cap {1}\\ \xc3\xa8\r\nx", {{"C", 1, "Cap {1}\\ \xc3\xa8", "u Cap {1}\\ \xc3\xa8"}}, {}},
};

void PrintTo(const CasoCorpo& c, std::ostream* os) { *os << c.nome; }

class CorpiTag : public TagFixture, public ::testing::WithParamInterface<CasoCorpo> {};

TEST_P(CorpiTag, TestoTabelleELink) {
    const CasoCorpo& c = GetParam();
    lemma.ImpostaLemmaCorrente("PRIMA", 5);
    ASSERT_TRUE(Parse(c.corpo));
    EXPECT_EQ(E().SelStart(), 0);
    EXPECT_EQ(E().SelLength(), 0);
    EXPECT_EQ(E().RedrawMode(), 0);
    EXPECT_EQ(Testo(), c.testo);
    EXPECT_EQ(lemma.CodiceCorrente(), c.codice);
    ASSERT_EQ(lemma.Struttura().size(), c.struttura.size());
    EXPECT_EQ(lemma.UltimaVoceStruttura(), static_cast<std::int32_t>(c.struttura.size()) - 1);
    for (std::size_t i = 0; i < c.struttura.size(); ++i) {
        const ArticleStructureEntry& v = lemma.Struttura()[i];
        EXPECT_EQ(v.TipoVoce, c.struttura[i].tipo) << i;
        EXPECT_EQ(v.Livello, c.struttura[i].livello) << i;
        EXPECT_EQ(v.Testo, c.struttura[i].testo) << i;
        EXPECT_EQ(v.IndiceBookmark, 0) << i;
        // The position is where the bullet now stands.
        EXPECT_EQ(TestoDa(v.Posizione, c.struttura[i].segno), c.struttura[i].segno) << i;
    }
    ASSERT_EQ(lemma.Links().size(), c.links.size());
    EXPECT_EQ(lemma.UltimoLink(), static_cast<std::int32_t>(c.links.size()) - 1);
    for (std::size_t i = 0; i < c.links.size(); ++i) {
        EXPECT_EQ(lemma.Links()[i].Tipo, 2);
        EXPECT_EQ(lemma.Links()[i].Prefisso, c.links[i].prefisso);
        EXPECT_EQ(lemma.Links()[i].Codice, c.links[i].codice);
    }
}

INSTANTIATE_TEST_SUITE_P(Tag, CorpiTag, ::testing::ValuesIn(kCasi),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(TagFixture, TreLinkNumerati1a3BluSottolineati) {
    ASSERT_TRUE(Parse("Vedi @@2L#1#Roma@-2, @@2A01#2#Tavola@-2 e @@2L#3#Parigi@-2."));
    const std::vector<std::pair<std::string, int>> attesi = {{"Roma", 1}, {"Tavola", 2}, {"Parigi", 3}};
    for (const auto& [parola, numero] : attesi) {
        const int p = Pos(parola);
        for (int k = 0; k < static_cast<int>(parola.size()); ++k) EXPECT_EQ(E().LinkAtPosition(p + k), numero) << parola;
        E().SetSelStart(p);
        E().SetSelLength(static_cast<int>(parola.size()));
        EXPECT_EQ(E().SelColor(), gfx::Rgb(0, 0, 255)) << parola;
        EXPECT_NE(E().SelUnderline(), 0) << parola;
    }
    // The text round the links keeps no link and its own look.
    EXPECT_EQ(E().LinkAtPosition(Pos(", ")), 0);
    E().SetSelStart(0);
    E().SetSelLength(4);
    EXPECT_EQ(E().SelColor(), gfx::Rgb(0, 0, 0));
    EXPECT_EQ(E().SelUnderline(), 0);
    EXPECT_EQ(E().NextFreeLink(), 4);
}

TEST_F(TagFixture, IntestazioneBulletWingdingsETestoArialGrassetto) {
    struct Caso {
        std::int16_t dimensione;
        double punti_bullet;
    };
    for (const Caso c : {Caso{20, 8}, Caso{24, 10}, Caso{28, 12}}) {
        gDimensioneTesto = c.dimensione;
        ASSERT_TRUE(Parse("{\\i corsivo\\par @@1003001001000000####Cap@-1\\par seguito}"));
        const int bullet = lemma.Struttura().at(0).Posizione;
        E().SetSelStart(bullet);
        E().SetSelLength(1);
        EXPECT_EQ(E().SelFontName(), "Wingdings");
        EXPECT_DOUBLE_EQ(E().SelFontSize(), c.punti_bullet) << c.dimensione;
        E().SetSelStart(bullet + 2);
        E().SetSelLength(3);
        EXPECT_EQ(E().SelText(), "Cap");
        EXPECT_EQ(E().SelFontName(), "Arial");
        EXPECT_TRUE(E().SelBold());
        EXPECT_FALSE(E().SelItalic());
        // At the size of the text round it (the header's \fs20, scaled), not the bullet's.
        EXPECT_DOUBLE_EQ(E().SelFontSize(), c.dimensione / 2.0) << c.dimensione;
    }
}

// The texts of the plain boxes shown, but for those of the wait window, which a long text
// puts up and which reports its picture missing here.
std::vector<std::string> Riquadri(const ScriptedMessagePresenter& user) {
    std::vector<std::string> testi;
    for (const auto& s : user.showings) {
        const std::string& m = s.richiesta.messaggio;
        if (s.box == ScriptedMessagePresenter::Showing::Box::Sistema && !m.starts_with("Non trovato"))
            testi.push_back(m);
    }
    return testi;
}

TEST_F(TagFixture, ChiusuraMancanteTieneITagPrecedenti) {
    EXPECT_TRUE(Parse("Vedi @@2L#1#Roma@-2 poi @@1003001001000000####Cap senza fine e @@2L#2#Dopo@-2"));
    EXPECT_EQ(Testo(), "Vedi Roma poi @@1003001001000000####Cap senza fine e @@2L#2#Dopo@-2");
    ASSERT_EQ(lemma.Links().size(), 1u);
    EXPECT_TRUE(lemma.Struttura().empty());
    EXPECT_EQ(Riquadri(user), std::vector<std::string>{"Errore Tag di chiusura @-1 non trovato dopo offset 17"});
    EXPECT_EQ(user.showings.size(), 1u);
}

TEST_F(TagFixture, TagConCampiMancantiVieneTolto) {
    ASSERT_TRUE(Parse("a@@1003001001000000#Cap@-1b @@2L#1@-2c @@2M@-2d @@2L#2#ok@-2"));
    EXPECT_EQ(Testo(), "ab c d ok");
    EXPECT_TRUE(lemma.Struttura().empty());
    ASSERT_EQ(lemma.Links().size(), 1u);
    EXPECT_EQ(E().LinkAtPosition(Pos("ok")), 1);
    EXPECT_NE(Log().find("campi mancanti"), std::string::npos);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(TagFixture, QuarantamilaChiocciole) {
    ASSERT_TRUE(Parse(std::string(40000, '@')));
    EXPECT_EQ(Testo(), std::string(40000, '@'));
    EXPECT_TRUE(lemma.Links().empty());
}

TEST_F(TagFixture, MoltiTagSenzaChiusuraNonBloccano) {
    std::string corpo;
    for (int i = 0; i < 20000; ++i) corpo += "@@1";
    EXPECT_TRUE(Parse(corpo));
    EXPECT_EQ(Testo(), corpo);
    // The pass ends at the first: one box.
    EXPECT_EQ(Riquadri(user), std::vector<std::string>{"Errore Tag di chiusura @-1 non trovato dopo offset 3"});
}

TEST_F(TagFixture, LaSecondaLetturaRiempieDaCapoLeTabelle) {
    ASSERT_TRUE(Parse("@@2L#1#a@-2 @@2L#2#b@-2"));
    ASSERT_TRUE(Parse("A\\par @@1003001001000000####C@-1\\par @@2L#3#c@-2"));
    ASSERT_EQ(lemma.Links().size(), 1u);
    EXPECT_EQ(lemma.Links()[0].Codice, "3");
    EXPECT_EQ(E().LinkAtPosition(Pos("c")), 1);
    EXPECT_EQ(lemma.Struttura().size(), 1u);
}

TEST_F(TagFixture, LivelloDaCodice) {
    const std::vector<std::pair<std::string, int>> casi = {
        {"003001000000000", 1}, {"003001001000000", 2}, {"003001001001000", 3}, {"003001001001001", 4},
        {"1001001", 4},         {"001000000", 2},       {"", 1},                {"  003001001000000  ", 4},
        {" 1000 ", 3},          {"0030010010010010", 1},
    };
    for (const auto& [codice, livello] : casi) EXPECT_EQ(lemma.LivelloDaCodiceLemma(codice), livello) << codice;
    // Only the code too long to be one is shown.
    EXPECT_EQ(Riquadri(user), std::vector<std::string>{"Errato codice lemma"});
}

TEST_F(TagFixture, CodiceTroppoLungoMostratoEPresoPerQuelloDellArticolo) {
    ASSERT_TRUE(Parse("A\\par @@10030010010000001####Cap@-1\\par x"));
    EXPECT_EQ(Testo(), "A\r\n\r\nx");
    EXPECT_EQ(lemma.CodiceCorrente(), "0030010010000001");
    EXPECT_TRUE(lemma.Struttura().empty());
    EXPECT_EQ(Riquadri(user), std::vector<std::string>{"Errato codice lemma"});
}

}  // namespace
}  // namespace vek::test
