// The tag scan: every stop where it would be wherever the "@" stands against the blocks
// the scan reads the text in.
#include "articles/ScansioneTag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vek {
namespace {

struct Fermata {
    ScansioneTag::Esito esito;
    std::int32_t posizione, offset1, offset2;
    std::string tipo;
    bool operator==(const Fermata&) const = default;
};

std::vector<Fermata> Scandisci(const std::u32string& testo) {
    ScansioneTag scansione(testo);
    std::vector<Fermata> fermate;
    for (;;) {
        TagTrovato t;
        const ScansioneTag::Esito e = scansione.Prossimo(t);
        if (e == ScansioneTag::Esito::Fine) break;
        fermate.push_back({e, t.posizione, t.offset1, t.offset2, t.tipo});
        if (e == ScansioneTag::Esito::ChiusuraMancante) break;
    }
    return fermate;
}

TEST(ScansioneTagTest, StopsAreFoundWhereverTheAtSignStands) {
    using E = ScansioneTag::Esito;
    for (std::size_t prima = 0; prima <= 40; ++prima) {
        for (std::size_t tra = 0; tra <= 20; tra += 5) {
            const std::u32string a(prima, U'a'), b(tra, U'b');
            const auto p = static_cast<std::int32_t>(prima);
            const auto t = static_cast<std::int32_t>(tra);
            SCOPED_TRACE(testing::Message() << prima << " before, " << tra << " between");
            // A tag, text, an "@" opening none, text, a tag left open.
            const std::u32string testo = a + U"@@1x@-1" + b + U"@ e" + b + U"@@2y";
            const std::vector<Fermata> attese = {
                {E::Fermata, p, p + 3, p + 4, "1"},
                {E::Fermata, p + 7 + t, 0, 0, "e"},
                {E::ChiusuraMancante, p + 10 + 2 * t, p + 13 + 2 * t, 0, "2"},
            };
            EXPECT_EQ(Scandisci(testo), attese);
            // No "@" at all, and one as the very last character.
            EXPECT_TRUE(Scandisci(a + b).empty());
            EXPECT_EQ(Scandisci(a + b + U"@"), (std::vector<Fermata>{{E::Fermata, p + t, 0, 0, ""}}));
        }
    }
}

}  // namespace
}  // namespace vek
