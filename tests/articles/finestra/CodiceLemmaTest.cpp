// What a requested article code asks for (heading targets, the whole-article code) and
// which discs a presence string offers.
#include <gtest/gtest.h>

#include "articles/ModLemmaApertura.h"

namespace vek::test {
namespace {

TEST(CodiceLemma, TargetsAndWholeArticleCode) {
    using O = std::optional<std::string>;
    const struct {
        const char* codice;
        O capitolo, sottocapitolo, paragrafo;
        const char* intero;
    } casi[] = {
        {"000345002003004", "002", "003", "004", "000345000000000"},
        {"000345", {}, {}, {}, "000345000000000"},
        // Ten characters: the sub-chapter group is what there is of it.
        {"0003450021", "002", "1", {}, "000345000000000"},
        {"0003450", "0", {}, {}, "000345000000000"},
        // A leading blank is trimmed before the six characters are taken.
        {" 000345002", "500", "2", {}, "000345000000000"},
        {"345", {}, {}, {}, "345000000000"},
        {"", {}, {}, {}, "000000000"},
    };
    for (const auto& c : casi) {
        const CodiceLemmaRichiesto r = ScomponiCodiceLemma(c.codice);
        EXPECT_EQ(r.capitolo, c.capitolo) << c.codice;
        EXPECT_EQ(r.sottocapitolo, c.sottocapitolo) << c.codice;
        EXPECT_EQ(r.paragrafo, c.paragrafo) << c.codice;
        EXPECT_EQ(r.codice_intero, c.intero) << c.codice;
    }
}

TEST(CodiceLemma, DiscsFromPresence) {
    const struct {
        const char* presenza;
        std::vector<std::int32_t> dischi;
    } casi[] = {
        {"N2N4NNNN9", {2, 4}},
        {"NNNNNNNN9", {}},  // only the DVD holds it
        {"123456789", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"Z", {1, 2, 3, 4, 5, 6, 7, 8}},  // anything but "N" counts, a missing place too
        {"", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"NNNNN", {6, 7, 8}},
        {"NNNNNNNNNNNNN1", {}},
    };
    for (const auto& c : casi) EXPECT_EQ(DischiDaPresenzaLemma(c.presenza), c.dischi) << c.presenza;
}

}  // namespace
}  // namespace vek::test
