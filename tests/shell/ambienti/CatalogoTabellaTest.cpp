// Every environment type against the catalogue as a whole: its name, the discs that hold
// it and the free resources it needs, so that no row of the catalogue drifts.
#include <optional>
#include <vector>

#include "AmbientiFixture.h"

namespace vek::test {
namespace {

using Dischi = std::vector<std::int32_t>;

// Rules are compared as vectors, so the order counts as well as the contents: a rule must give its
// discs in ascending order, with the DVD, number 9, last.
const Dischi kTutti = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// Type 50 is held by whatever disc is current. Its row and the test's gNumeroCDCorrente both take
// this constant, so they cannot drift apart.
constexpr std::int16_t kDiscoCorrente = 4;

// One row gives the expected answers of three separate lookups for the same type. In the disc list
// {0} means that no disc holds the environment and {99} that it is bound to none.
struct RigaCatalogo {
    std::int32_t tipo;
    const char* descrizione;  // null: the generated "Ambiente n Non codificato"
    Dischi dischi;            // with no sub-environment
    float risorse;
    bool senza_percentuale;   // the need is the default one, traced with DEBUG on
};

// Each type from 0 to 51 has a row, plus -99. A need of 20 can be the default or a value of its
// own: type 2 has its own and leaves no trace, while type 14, unlike the other home pages with
// their 15, falls back to the default and is traced. Type 3 is the reverse mixture, with a need of
// its own but no name.
const RigaCatalogo kCatalogo[] = {
    {-99, "Nessun Ambiente", {0}, 20, true},
    {0, nullptr, {0}, 20, true},
    {1, "Lemma", kTutti, 30, false},
    {2, "Media", kTutti, 20, false},
    {3, nullptr, kTutti, 15, false},
    {4, "Home Page Laboratorio Interattivo", {5, 9}, 15, false},
    {5, "Home Page Atlante Geopolitico", {5, 9}, 15, false},
    {6, "Atlante Geopolitico", {5, 9}, 25, false},
    {7, "Home Page Atlante della Musica", {7, 9}, 15, false},
    {8, "Atlante della Musica", {7, 9}, 30, false},
    {9, "Home Page Atlante di Storia", {6, 9}, 15, false},
    {10, "Atlante di Storia", {6, 9}, 30, false},
    {11, "Carte tematiche", {5, 9}, 30, false},
    {12, "Home Page Atlante dell'Arte", {3, 9}, 15, false},
    {13, "Atlante dell'Arte", {3, 9}, 30, false},
    {14, "Home Page Atlante del Corpo Umano", {1, 9}, 20, true},
    {15, "Atlante del Corpo Umano", {1, 9}, 30, false},
    {16, "Home Page Antologia della Poesia", {4, 9}, 15, false},
    {17, "Antologia della Poesia", {4, 9}, 30, false},
    {18, "Home Page Antologia del Teatro", {4, 9}, 15, false},
    {19, "Antologia del Teatro", {4, 9}, 30, false},
    {20, "Home Page Codici", {99}, 15, false},
    {21, "Codici", {99}, 20, true},
    {22, "Ricerca", kTutti, 20, false},
    {23, "Mediateca", kTutti, 30, false},
    {24, "Dizionari", kTutti, 10, false},
    {25, "Glossari", kTutti, 10, false},
    {26, "Percorsi Tematici", kTutti, 25, false},
    {27, "Cronologia", {8, 9}, 10, false},
    {28, "Linee del Tempo", {99}, 20, false},
    {29, "Linea del tempo Generale", {0}, 20, false},
    {30, "Linea del tempo di Arte e Musica", {0}, 20, false},
    {31, "Linea del tempo di Letteratura", {0}, 20, false},
    {32, "Linea del tempo di Religione e Filosofia", {0}, 20, false},
    {33, "Linea del tempo di Scienze", {0}, 20, false},
    {34, "Linea del tempo di Sport", {0}, 20, false},
    {35, "Linea del tempo di Storia", {0}, 20, false},
    {36, nullptr, {1, 2, 9}, 20, true},
    {37, nullptr, {1, 2, 9}, 20, true},
    {38, nullptr, {1, 9}, 20, true},
    {39, nullptr, {2, 9}, 20, true},
    {40, nullptr, {4, 9}, 20, true},
    {41, nullptr, {5, 9}, 20, true},
    {42, "Audioteca Letteraria", {4, 9}, 25, false},
    {43, "Capolavori della Pittura", {3, 9}, 25, false},
    {44, "Visite Archeologiche", {6, 9}, 25, false},
    {45, "Mappe Dinamiche dell'Atlante Storico", {6, 9}, 25, false},
    {46, nullptr, {7, 9}, 20, true},
    {47, "Risultato della Ricerca", kTutti, 20, false},
    {48, nullptr, {0}, 20, true},
    {49, "Menu Principale", kTutti, 10, false},
    {50, nullptr, {kDiscoCorrente}, 20, true},
    {51, nullptr, {0}, 20, true},
};

// Builds the fallback name for rows with a null description, so 36 gives "Ambiente 36 Non
// codificato". The null test comes first because a std::string must not be made from a null
// pointer.
std::string Descrizione(const RigaCatalogo& r) {
    return r.descrizione ? r.descrizione : "Ambiente " + std::to_string(r.tipo) + " Non codificato";
}

class CatalogoTabellaTest : public AmbientiTest {};

// Runs the three lookups on each row. Type 28 gives {99} here since no sub-environment is passed;
// the timelines' own discs are checked in the next test.
TEST_F(CatalogoTabellaTest, EveryEnvironmentHasItsNameDiscsAndResourceNeed) {
    gNumeroCDCorrente = kDiscoCorrente;
    // The missing-percentage line is written only with the debug switch on; without it the rows
    // marked true would fail.
    gDebug = true;
    for (const RigaCatalogo& r : kCatalogo) {
        EXPECT_EQ(AMBIENTE_DescrizioneAmbiente(r.tipo), Descrizione(r)) << r.tipo;
        EXPECT_EQ(AMBIENTE_DaTipoAmbienteACD(r.tipo, -99), r.dischi) << r.tipo;
        // The log grows from row to row. Its length before the call is where the search below
        // starts, so a line left by an earlier row is not taken for this one.
        const std::string prima = Log();
        EXPECT_EQ(AMBIENTE_PercentualeRisorseCheServonoPerAprireQuestoAmbiente(r.tipo), r.risorse) << r.tipo;
        const std::string riga = "Non trovata percentuale risorse per ambiente" + Descrizione(r);
        // Comparing two booleans catches both errors: a default need that was not traced, and a
        // trace for a type that has its own need.
        EXPECT_EQ(Log().find(riga, prima.size()) != std::string::npos, r.senza_percentuale) << r.tipo;
    }
}

// The plain timeline type 28 gets its discs from the sub-environment. Values 29 to 35 have their
// own lists, while 28 and 36, just outside that range, give {99} like -99.
TEST(CatalogoTabella, TimelinesAreFoundByTheirOwnDiscs) {
    const struct {
        std::int32_t sotto;
        Dischi dischi;
    } casi[] = {
        {29, kTutti},     {30, {3, 7, 8, 9}}, {31, {4, 8, 9}}, {32, {4, 8, 9}}, {33, {1, 2, 8, 9}},
        {34, {7, 8, 9}},  {35, {6, 8, 9}},    {28, {99}},      {36, {99}},      {-99, {99}},
    };
    for (const auto& c : casi) EXPECT_EQ(AMBIENTE_DaTipoAmbienteACD(28, c.sotto), c.dischi) << c.sotto;
    // The sub-environment refines the timelines only.
    for (std::int32_t tipo : {1, 27, 29, 33}) {
        // Passing 33 must change nothing for other types. Type 33 itself still gives {0}, since
        // the timeline rule hangs on type 28 and not on the sub-environment alone.
        EXPECT_EQ(AMBIENTE_DaTipoAmbienteACD(tipo, 33), AMBIENTE_DaTipoAmbienteACD(tipo, -99)) << tipo;
    }
}

}  // namespace
}  // namespace vek::test
