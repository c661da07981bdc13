// The environment catalogue: prefixes, names, disc rules, resource needs and the two disc
// requests.
#include <vector>

#include "AmbientiFixture.h"

namespace vek::test {
namespace {

using Dischi = std::vector<std::int32_t>;

// The match is exact and anything unknown falls back to 1. So "m" leads to 1 while "M" leads to 2,
// and "AGEO " with its trailing space also ends at 1. Several prefixes may share a type, as TART
// and TMUS do with 30.
TEST(Catalogo, PrefixLeadsToEnvironment) {
    const struct {
        const char* prefisso;
        std::int32_t tipo;
    } casi[] = {
        {"L", 1},     {"l", 1},     {"", 1},      {"M", 2},     {"m", 1},     {"AGEO", 6},  {"AMUS", 8},
        {"ASTO", 10}, {"CTEM", 11}, {"AART", 13}, {"ACOR", 15}, {"APOE", 17}, {"ATEA", 19}, {"PERC", 26},
        {"TGEN", 29}, {"TART", 30}, {"TMUS", 30}, {"TLET", 31}, {"TFIL", 32}, {"TSCI", 33}, {"TSPO", 34},
        {"TSTO", 35}, {"ATGE", 3},  {"ATMU", 3},  {"ATST", 3},  {"ATAR", 3},  {"ATCO", 3},  {"ATPO", 3},
        {"ATTE", 3},  {"AGEO ", 1}, {"XYZ", 1},   {"MALE", 1},
    };
    // The quotes around the prefix make an empty one or a trailing space visible in a failure
    // message.
    for (const auto& c : casi) EXPECT_EQ(AMBIENTE_AmbienteDaPrefisso(c.prefisso), c.tipo) << '"' << c.prefisso << '"';
}

// Types without a name get a generated one holding the number, and that includes 0 and negative
// values. Only -99 has a name of its own below zero.
TEST(Catalogo, Descriptions) {
    const struct {
        std::int32_t tipo;
        const char* descrizione;
    } casi[] = {
        {-99, "Nessun Ambiente"},
        {1, "Lemma"},
        {3, "Ambiente 3 Non codificato"},
        {11, "Carte tematiche"},
        {12, "Home Page Atlante dell'Arte"},
        {14, "Home Page Atlante del Corpo Umano"},
        {28, "Linee del Tempo"},
        {31, "Linea del tempo di Letteratura"},
        {36, "Ambiente 36 Non codificato"},
        {45, "Mappe Dinamiche dell'Atlante Storico"},
        {47, "Risultato della Ricerca"},
        {49, "Menu Principale"},
        {50, "Ambiente 50 Non codificato"},
        {0, "Ambiente 0 Non codificato"},
        {-1, "Ambiente -1 Non codificato"},
    };
    for (const auto& c : casi) EXPECT_EQ(AMBIENTE_DescrizioneAmbiente(c.tipo), c.descrizione) << c.tipo;
}

// Covers the kinds of answer a rule can give: all discs, a few, {99} for bound to none, {0} for no
// disc, and the current disc.
TEST(Catalogo, DiscRules) {
    // Needed for type 50, whose rule returns the current disc and so must give {4} below.
    gNumeroCDCorrente = 4;
    const Dischi tutti = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const struct {
        std::int32_t tipo, sotto;
        Dischi dischi;
    } casi[] = {
        {1, -99, tutti},         {2, -99, tutti},        {3, -99, tutti},       {5, -99, {5, 9}},
        {6, -99, {5, 9}},        {9, -99, {6, 9}},       {11, -99, {5, 9}},     {15, -99, {1, 9}},
        {27, -99, {8, 9}},       {28, -99, {99}},        {28, 29, tutti},       {28, 30, {3, 7, 8, 9}},
        {28, 33, {1, 2, 8, 9}},  {28, 35, {6, 8, 9}},    {28, 40, {99}},        {33, -99, {0}},
        {29, 29, {0}},           {36, -99, {1, 2, 9}},   {41, -99, {5, 9}},     {46, -99, {7, 9}},
        {45, -99, {6, 9}},       {48, -99, {0}},         {49, -99, tutti},      {50, -99, {4}},
        {-99, -99, {0}},         {51, -99, {0}},
        // The home pages and the codes are found where their atlas or anthology is.
        {4, -99, {5, 9}},        {14, -99, {1, 9}},      {16, -99, {4, 9}},     {18, -99, {4, 9}},
        {20, -99, {99}},         {21, -99, {99}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(AMBIENTE_DaTipoAmbienteACD(c.tipo, c.sotto), c.dischi) << c.tipo << "/" << c.sotto;
    }
}

// Asks whether one disc holds an environment. A rule of {99} is met by any disc, so 3 holds 28/40.
// A rule of {0} is met by none: disc 0 does not hold type 48 although the numbers are equal, and
// the DVD does not hold type 33.
TEST(Catalogo, Presence) {
    const struct {
        std::int32_t cd, tipo, sotto;
        bool presente;
    } casi[] = {
        {9, 28, 31, true}, {1, 28, 31, false}, {4, 28, 31, true}, {3, 28, 40, true}, {5, 21, -99, true},
        {5, 48, -99, false}, {0, 48, -99, false}, {7, 8, -99, true}, {6, 8, -99, false}, {9, 33, -99, false},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(AMBIENTE_isAmbientePresenteIn(c.cd, c.tipo, c.sotto), c.presente) << c.cd << " " << c.tipo << " " << c.sotto;
    }
}

// Unlike the plain lookups above, these tests need the fixture's log, recorded message boxes and
// scripted answers to a disc change.
class CatalogoTest : public AmbientiTest {};

// A type without its own percentage gets 20 and leaves a trace line. Types 2, 28, 35 and 47 also
// need 20 but have it as their own value, so no line may appear for them.
TEST_F(CatalogoTest, ResourceNeedsAndTheirTraceLine) {
    gDebug = true;
    const struct {
        std::int32_t tipo;
        float percentuale;
        bool tracciato;
    } casi[] = {
        {1, 30, false}, {2, 20, false}, {3, 15, false},  {6, 25, false},  {24, 10, false},
        {28, 20, false}, {35, 20, false}, {47, 20, false}, {49, 10, false}, {14, 20, true},
        {21, 20, true},  {48, 20, true},  {-99, 20, true},
    };
    for (const auto& c : casi) {
        // Remembers where the log ends, so that the search covers just the text written by this
        // call.
        const std::string prima = Log();
        EXPECT_EQ(AMBIENTE_PercentualeRisorseCheServonoPerAprireQuestoAmbiente(c.tipo), c.percentuale) << c.tipo;
        const std::string riga = "Non trovata percentuale risorse per ambiente" + AMBIENTE_DescrizioneAmbiente(c.tipo);
        EXPECT_EQ(Log().find(riga, prima.size()) != std::string::npos, c.tracciato) << c.tipo;
    }
    // Written out in full because the line above takes the name from the catalogue itself. It pins
    // the exact text, with no space between "ambiente" and the name.
    EXPECT_NE(Log().find("Non trovata percentuale risorse per ambienteHome Page Atlante del Corpo Umano"),
              std::string::npos);
    // Diagnostics for developers only: nobody was shown anything.
    EXPECT_TRUE(utente.showings.empty());
}

// No disc can satisfy type 48, so the user gets a message and the answer is Rifiutato.
TEST_F(CatalogoTest, EnvironmentWithoutDiscRuleIsRefusedWithTheMessage) {
    EXPECT_EQ(AMBIENTE_RichiestaCDCorretto(48, -99), EsitoCambioCD::Rifiutato);
    EXPECT_EQ(MessaggiSistema(), (std::vector<std::string>{"Ambiente non gestito: Ambiente = 48. Sottoambiente = -99"}));
}

// A request reaches the user only when the current disc is not in the environment's list. The user
// refuses each time, so a needed change shows up as Rifiutato with a count of 1.
TEST_F(CatalogoTest, DiscRequestForAnEnvironment) {
    RispostaChiusuraCD(false);
    const struct {
        const char* nome;
        std::int16_t corrente;
        // Sub-environment 99 is no timeline, so 28/99 falls to the rule bound to no disc and is
        // ready on disc 1. With 33 the discs are 1, 2, 8 and 9, and disc 5 has to ask.
        std::int32_t tipo, sotto;
        EsitoCambioCD risultato;
        int richieste;
    } casi[] = {
        {"any disc", 1, 28, 99, EsitoCambioCD::Pronto, 0},
        {"codes anywhere", 3, 21, -99, EsitoCambioCD::Pronto, 0},
        {"current disc holds it", 5, 6, -99, EsitoCambioCD::Pronto, 0},
        {"DVD holds everything", 9, 27, -99, EsitoCambioCD::Pronto, 0},
        {"human-body home on its disc", 1, 14, -99, EsitoCambioCD::Pronto, 0},
        {"change refused", 1, 6, -99, EsitoCambioCD::Rifiutato, 1},
        {"timeline's own discs", 5, 28, 33, EsitoCambioCD::Rifiutato, 1},
    };
    for (const auto& c : casi) {
        // The counter adds up over calls, so it starts again from zero for each case.
        richieste_cambio_cd = 0;
        gNumeroCDCorrente = c.corrente;
        EXPECT_EQ(AMBIENTE_RichiestaCDCorretto(c.tipo, c.sotto), c.risultato) << c.nome;
        EXPECT_EQ(richieste_cambio_cd, c.richieste) << c.nome;
        // A refused change must leave the current disc number as it was.
        EXPECT_EQ(gNumeroCDCorrente, c.corrente) << c.nome;
    }
    EXPECT_TRUE(utente.showings.empty());
}

// The discs come from the catalogue entry, found by prefix and code together: the code that needs
// disc 3 or 9 under L is ready on disc 1 under AGEO, because that pair has no entry.
TEST_F(CatalogoTest, DiscRequestForAnObject) {
    RispostaChiusuraCD(false);
    // "NN3NNNNN9" names discs 3 and 9 by position, so disc 1 leads to a request. "123456789" names
    // all nine, so the medium is ready on disc 6.
    Catalogo({{"L", "000100000000000", "Abaco", "NN3NNNNN9"}, {"M", "1AB", "Ape", "123456789"}});
    const struct {
        const char* prefisso;
        const char* codice;
        std::int16_t corrente;
        EsitoCambioCD risultato;
        int richieste;
    } casi[] = {
        {"L", "000100000000000", 3, EsitoCambioCD::Pronto, 0},
        {"L", "000100000000000", 9, EsitoCambioCD::Pronto, 0},
        {"L", "000100000000000", 1, EsitoCambioCD::Rifiutato, 1},
        {"AGEO", "000100000000000", 1, EsitoCambioCD::Pronto, 0},  // not in the catalogue: bound to no disc
        {"L", "999999000000000", 1, EsitoCambioCD::Pronto, 0},
        {"M", "1AB", 6, EsitoCambioCD::Pronto, 0},
    };
    for (const auto& c : casi) {
        richieste_cambio_cd = 0;
        gNumeroCDCorrente = c.corrente;
        EXPECT_EQ(AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice(c.prefisso, c.codice), c.risultato)
            << c.prefisso << c.codice << " on " << c.corrente;
        EXPECT_EQ(richieste_cambio_cd, c.richieste) << c.prefisso << c.codice << " on " << c.corrente;
    }
}

// No catalogue is set up here. An object that cannot be looked up counts as bound to no disc, so
// the answer is Pronto; the scripted refusal would turn any request into Rifiutato.
TEST_F(CatalogoTest, ObjectDiscRequestWithoutCatalogueAsksNothing) {
    RispostaChiusuraCD(false);
    EXPECT_EQ(AMBIENTE_RichiestaCDCorrettoDaPrefissoECodice("L", "000100000000000"), EsitoCambioCD::Pronto);
    EXPECT_EQ(richieste_cambio_cd, 0);
}

}  // namespace
}  // namespace vek::test
