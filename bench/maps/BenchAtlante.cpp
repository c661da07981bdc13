// The geographic atlas of the sample edition: a click on an area that leads to another map,
// up to that map presented (the 2400 x 1800 planisphere and the map of Africa in turn),
// beside gfx's decode of the two maps' pictures; and the hit test of a hover over a map of
// 300 areas of 200 vertices, beside Contains on the same regions built beforehand.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../../tests/e2e/FinestraPrincipaleE2e.h"
#include "EdizioneCampione.h"
#include "HeadlessDriver.h"
#include "ProgramFixture.h"
#include "TempDir.h"
#include "maps/FrmAtlanteGeografico.h"
#include "maps/ModAree.h"
#include "platform/jet/Database.h"
#include "platform/gfx/Gfx.h"
#include "shell/ModAmbienti.h"
#include "startup/AvvioProgramma.h"

namespace {

using namespace vek;

constexpr float kTpp = 15;

struct Programma {
    test::TestProgram programma;
    testsupport::HeadlessDriver driver;
    sample::SampleCopy copia;

    Programma() {
        copia = testsupport::CopiaEdizioneCampione(programma.env);
        if (!Main("vek2002 /nosigla") || !test::FinoAllaFinestraPrincipale(driver, true)) {
            std::fprintf(stderr, "the program did not start\n");
            std::abort();
        }
        if (AMBIENTE_ApriAmbiente(6, "1", true, -99, nullptr, "", "", "") != EsitoApertura::Aperto) {
            std::fprintf(stderr, "the atlas did not open\n");
            std::abort();
        }
        driver.AdvanceClock(200);
    }
    std::string Immagine(const char* nome) const {
        return (copia.root / "CdImages" / "CD9" / "Dati" / "Atlanti" / "Geografico" / nome).string();
    }
    // A release on the area at that pixel of the map on screen, up to the screen presented.
    void Clic(int x, int y) {
        std::int32_t tipo = 0;
        FrmAtlanteGeografico::Instance().OCXCartaInterattiva_MouseUpSuCarta(1, 0, x * kTpp, y * kTpp, tipo);
        driver.Pump();
    }
};

Programma& P() {
    static Programma p;
    return p;
}

// Africa on the planisphere, then the planisphere on the map of Africa: two maps shown.
void BM_ClicSuAreaFinoAllaMappaSeguente(benchmark::State& state) {
    Programma& p = P();
    for (auto _ : state) {
        p.Clic(1400, 1100);
        p.Clic(570, 420);
    }
    if (FrmAtlanteGeografico::Instance().CodiceImmagineCorrente() != 1) state.SkipWithError("the links were not followed");
}
BENCHMARK(BM_ClicSuAreaFinoAllaMappaSeguente)->Unit(benchmark::kMillisecond);

// The part of it that shows the map: picture and areas, up to the screen presented.
void BM_SoloAreaJump(benchmark::State& state) {
    Programma& p = P();
    for (auto _ : state) {
        AREAVB_AreaJump(5);
        p.driver.Pump();
        AREAVB_AreaJump(1);
        p.driver.Pump();
    }
}
BENCHMARK(BM_SoloAreaJump)->Unit(benchmark::kMillisecond);

// The floor: decoding the two pictures.
void BM_DecodificaDelleDueMappe(benchmark::State& state) {
    Programma& p = P();
    const std::string planisfero = p.Immagine("AGEO0001.jpg"), africa = p.Immagine("AGEO0005.jpg");
    for (auto _ : state) {
        benchmark::DoNotOptimize(gfx::LoadPicture(planisfero));
        benchmark::DoNotOptimize(gfx::LoadPicture(africa));
    }
}
BENCHMARK(BM_DecodificaDelleDueMappe)->Unit(benchmark::kMillisecond);

// 300 star-like outlines of 200 vertices over a 2400 x 1800 map, in pixels.
std::vector<std::vector<gfx::Point>> Contorni() {
    std::mt19937 rnd(300);
    std::vector<std::vector<gfx::Point>> out;
    for (int a = 0; a < 300; ++a) {
        const int cx = 60 + static_cast<int>(rnd() % 2280), cy = 60 + static_cast<int>(rnd() % 1680);
        std::vector<gfx::Point> c;
        for (int k = 0; k < 200; ++k) {
            const double angolo = k * 2 * 3.14159265358979 / 200;
            const double r = 20 + static_cast<int>(rnd() % 40);
            c.push_back({cx + static_cast<int>(r * std::cos(angolo)), cy + static_cast<int>(r * std::sin(angolo))});
        }
        out.push_back(std::move(c));
    }
    return out;
}

// The areas module on a database of that map: one AREAVB_AreaFind per hover.
void BM_PassaggioSu300Aree(benchmark::State& state) {
    test::TempDir dir;
    auto db = jet::Database::Create((dir.Path() / "AGeo.mdb").string(), "");
    db->CreateTable({"Immagini",
                     {{"Codice", jet::DataType::Long}, {"Descrizione", jet::DataType::Text, 100},
                      {"NomeFileImmagine", jet::DataType::Text, 50}},
                     {{"Codice", {{"Codice"}}, true, true}}});
    db->CreateTable({"LinkSuImmagini",
                     {{"CodiceImmagine", jet::DataType::Long}, {"CodiceArea", jet::DataType::Long},
                      {"CoordinateVertici", jet::DataType::Memo}, {"DescrizioneLink", jet::DataType::Text, 100},
                      {"LinkType", jet::DataType::Long}, {"LinkTarget", jet::DataType::Text, 30}},
                     {}});
    db->Execute("INSERT INTO Immagini (Codice, Descrizione, NomeFileImmagine) VALUES (1, 'Mappa', 'AGEO0001.jpg')");
    int codice = 0;
    for (const auto& c : Contorni()) {
        std::string testo;
        for (const gfx::Point& p : c) testo += (testo.empty() ? "" : ",") + std::to_string(p.x) + "," + std::to_string(p.y);
        db->Execute("INSERT INTO LinkSuImmagini VALUES (1, ?, ?, 'Area', 1, '2')",
                    {jet::Value::Long(++codice), jet::Value(testo)});
    }
    AREAVB_Init({}, db.get(), "Immagini", "LinkSuImmagini", 16777215);
    AREAVB_AreaJump(1);
    if (AREAVB_Aree().size() != 300) state.SkipWithError("the areas were not read");
    std::mt19937 rnd(7);
    int trovate = 0;
    for (auto _ : state) {
        const std::int32_t x = static_cast<std::int32_t>(rnd() % 2400) * 15, y = static_cast<std::int32_t>(rnd() % 1800) * 15;
        trovate += AREAVB_AreaFind(x, y) > 0;
    }
    benchmark::DoNotOptimize(trovate);
    AREAVB_DeInit();
}
BENCHMARK(BM_PassaggioSu300Aree)->Unit(benchmark::kMicrosecond);

// The floor: Contains on the 300 regions (in twips) built beforehand.
void BM_ContainsSu300Regioni(benchmark::State& state) {
    std::vector<gfx::Region> regioni;
    for (auto c : Contorni()) {
        for (gfx::Point& p : c) p = {p.x * 15, p.y * 15};
        regioni.push_back(gfx::Region::FromPolygon(c));
    }
    std::mt19937 rnd(7);
    int trovate = 0;
    for (auto _ : state) {
        const gfx::Point p{static_cast<int>(rnd() % 2400) * 15, static_cast<int>(rnd() % 1800) * 15};
        for (const gfx::Region& r : regioni) {
            if (r.Contains(p)) {
                ++trovate;
                break;
            }
        }
    }
    benchmark::DoNotOptimize(trovate);
}
BENCHMARK(BM_ContainsSu300Regioni)->Unit(benchmark::kMicrosecond);

}  // namespace
