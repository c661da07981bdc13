// The families of environment types the opener, the closers and the history tell apart.
#include <gtest/gtest.h>

#include <set>

#include "shell/TipiAmbiente.h"
#include "windows/TipiFinestra.h"

namespace vek::test {
namespace {

// Pins down which numbers belong to each family of environment types by pairing every predicate
// with its complete set and scanning a range around it, so an extra member fails like a missing
// one. Window types are checked apart, as they have a numbering of their own.
struct Famiglia {
    const char* nome;
    bool (*appartiene)(std::int32_t);
    std::set<std::int32_t> tipi;
};

TEST(TipiAmbiente, EachFamilyHoldsExactlyItsTypes) {
    const Famiglia famiglie[] = {
        {"home pages", IsHomePage, {4, 5, 7, 9, 12, 14, 16, 18, 20}},
        {"object atlases", IsAtlanteOggetti, {8, 13, 15, 17, 19}},
        {"timelines", IsLineaDelTempo, {29, 30, 31, 32, 33, 34, 35}},
        {"media libraries", IsMediateca, {42, 43, 44, 45}},
    };
    for (const Famiglia& f : famiglie) {
        for (std::int32_t tipo = -100; tipo <= 60; ++tipo) {
            EXPECT_EQ(f.appartiene(tipo), f.tipi.count(tipo) == 1) << f.nome << ": " << tipo;
        }
    }
}

TEST(TipiAmbiente, TheTimelinesTogetherAndTheAtlasHomePagesAreNotTheirOwnAtlases) {
    EXPECT_FALSE(IsLineaDelTempo(kAmbienteLineeDelTempo));
    EXPECT_FALSE(IsAtlanteOggetti(kAmbienteHomeAtlanteArte));
    EXPECT_FALSE(IsHomePage(kAmbienteAtlanteArte));
    EXPECT_FALSE(IsHomePage(kNessunAmbiente));
}

TEST(TipiFinestra, MediaLibraryWindowsAreTheFourAfterTheKnowledgeNet) {
    // The same number can mean different things in the two numberings: 29 is a media library as a
    // window but a timeline as an environment.
    for (std::int32_t tipo = -1; tipo <= 40; ++tipo) {
        EXPECT_EQ(IsFinestraMediateca(tipo), tipo >= 29 && tipo <= 32) << tipo;
    }
}

}  // namespace
}  // namespace vek::test
