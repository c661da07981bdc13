// The rows of the timeline window's drop-down list on each kind of disc: which timelines the
// switch list offers and greys, which the comparison list offers, and the button states
// once the drop-downs close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timeline/ToolbarTimeline.h"

namespace vek {
namespace {

struct Attesa {
    std::int32_t sotto_tipo;
    std::int32_t stato;
};

std::vector<Attesa> Righe(const std::vector<RigaListaTimeline>& righe) {
    std::vector<Attesa> out;
    for (const auto& r : righe) out.push_back({r.sotto_tipo, r.stato});
    return out;
}

bool operator==(const Attesa& a, const Attesa& b) { return a.sotto_tipo == b.sotto_tipo && a.stato == b.stato; }

void PrintTo(const Attesa& a, std::ostream* os) { *os << "{" << a.sotto_tipo << ", " << a.stato << "}"; }

std::string Codice(std::int32_t t) { return "C" + std::to_string(t); }

TEST(RigheListaTimeline, TheSwitchListOnEachKindOfDisc) {
    const struct {
        std::int16_t disco;
        std::int32_t mostrata;
        std::vector<Attesa> righe;
    } casi[] = {
        // Disc 4 leaves the general timeline out; the timelines of other discs are grey.
        {4, 31, {{30, 3}, {31, 2}, {32, 0}, {33, 3}, {34, 3}, {35, 3}}},
        // The DVD holds everything: no grey row.
        {9, 35, {{29, 0}, {30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 0}, {35, 2}}},
        {8, 35, {{29, 0}, {30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 0}, {35, 2}}},
        // The timeline shown is current even on a disc that does not hold it.
        {5, 30, {{29, 0}, {30, 2}, {31, 3}, {32, 3}, {33, 3}, {34, 3}, {35, 3}}},
        {1, 29, {{29, 2}, {30, 3}, {31, 3}, {32, 3}, {33, 0}, {34, 3}, {35, 3}}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Righe(RigheListaTimelines(c.disco, c.mostrata, Codice)), c.righe) << "disc " << c.disco;
    }
}

TEST(RigheListaTimeline, TheComparisonListOnEachKindOfDisc) {
    const struct {
        std::int16_t disco;
        std::int32_t mostrata;
        std::int32_t confronto;
        std::vector<Attesa> righe;
    } casi[] = {
        // Disc 4 offers the general timeline here, though its switch list leaves it out.
        {4, 31, -99, {{29, 0}, {32, 0}}},
        // The DVD: every timeline but the one shown and the sport one.
        {9, 29, -99, {{30, 0}, {31, 0}, {32, 0}, {33, 0}, {35, 0}}},
        {8, 35, 30, {{29, 0}, {30, 2}, {31, 0}, {32, 0}, {33, 0}}},
        // Disc 5 holds only the general timeline: nothing to compare with.
        {5, 29, -99, {}},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(Righe(RigheListaConfronto(c.disco, c.mostrata, c.confronto, Codice)), c.righe) << "disc " << c.disco;
    }
}

TEST(RigheListaTimeline, ARowCarriesTheCaptionTheSubTypeAndTheTableCode) {
    const std::vector<RigaListaTimeline> righe = RigheListaTimelines(9, 35, Codice);
    ASSERT_EQ(righe.size(), 7u);
    EXPECT_EQ(righe.front(), (RigaListaTimeline{0, "Linea del tempo Generale", 29, "C29"}));
    EXPECT_EQ(righe.back(), (RigaListaTimeline{2, "Linea del tempo di Storia", 35, "C35"}));
    EXPECT_EQ(righe[1].testo, "Linea del tempo di Arte e Musica");
}

TEST(RigheListaTimeline, ClosingTheDropDownsKeepsConfrontaDisabledOnTheSportTimelineOnly) {
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(StatoPulsanteATendineChiuse(i, 34), i == 2 ? 3 : 0) << i;
        EXPECT_EQ(StatoPulsanteATendineChiuse(i, 35), 0) << i;
    }
}

}  // namespace
}  // namespace vek
