// Every article body of the sample edition through the tag pass on the DVD: every tag is
// consumed and the tables count what the article's markup holds.
#include <gtest/gtest.h>

#include <sstream>

#include "sample/Content.h"
#include "sample/RtfBody.h"
#include "TagFixture.h"

namespace vek::test {
namespace {

// Builds the RTF body of each sample article, parses it and compares the resulting tables with
// counts taken from the article's own markup. SetUp first enters the sample media into the
// catalogue and the media table, because a media tag is resolved through both. Conta supplies the
// expected numbers by counting marks in the source, so the test keeps no list of its own and
// follows the sample when it changes.
std::size_t Conta(const std::string& testo, const std::string& cosa) {
    std::size_t n = 0;
    for (std::size_t p = testo.find(cosa); p != std::string::npos; p = testo.find(cosa, p + 1)) ++n;
    return n;
}

class CorpiCampione : public TagFixture {
protected:
    void SetUp() override {
        TagFixture::SetUp();
        std::vector<Oggetto> oggetti;
        std::vector<std::pair<std::string, jet::Value>> media;
        for (const sample::Medium& m : sample::Media()) {
            oggetti.emplace_back("M", m.code, m.caption, "123456789");
            media.emplace_back(m.code, jet::Value(std::string(1, m.type)));
        }
        Catalogo(oggetti);
        Media(media);
        // Disc 9 leaves no medium out, which is why the media entries can be compared directly
        // with the "{M:" marks.
        gNumeroCDCorrente = 9;
    }
};

TEST_F(CorpiCampione, OgniTagVieneInterpretato) {
    auto didascalia = [](const std::string& codice) {
        for (const sample::Medium& m : sample::Media()) {
            if (m.code == codice) return m.caption;
        }
        return std::string();
    };
    ASSERT_FALSE(sample::Articles().empty());
    for (const sample::Article& a : sample::Articles()) {
        char numero[8];
        std::snprintf(numero, sizeof numero, "%06d", a.number);
        // The code has 15 digits, six for the article and nine zeros for the parts below it:
        // article 12 gives 000012000000000.
        const std::string codice = std::string(numero) + "000000000";
        const std::string corpo = sample::BuildRtfBody("L", codice, a.title, a.body, didascalia);
        ASSERT_TRUE(Parse(corpo)) << codice;
        const std::string testo = Testo();
        // A closing mark left in the text would show that some tag was not consumed.
        EXPECT_EQ(Conta(testo, "@-1") + Conta(testo, "@-2"), 0u) << codice;
        EXPECT_EQ(lemma.CodiceCorrente(), codice);

        std::size_t intestazioni = 0;
        std::istringstream righe(a.body);
        // A line counts as a heading when it starts with "==", so deeper headings with more equals
        // signs are included; the comparison adds 0 or 1.
        for (std::string riga; std::getline(righe, riga);) intestazioni += riga.rfind("==", 0) == 0;
        std::size_t voci_media = 0;
        for (const auto& v : lemma.Struttura()) voci_media += v.TipoVoce == "M";
        // The structure holds headings and media together, so the media are subtracted to leave
        // the headings.
        EXPECT_EQ(lemma.Struttura().size() - voci_media, intestazioni) << codice;
        EXPECT_EQ(voci_media, Conta(a.body, "{M:")) << codice;
        // The index is -1 without media, so adding 1 turns it into a count that is 0 for such an
        // article.
        EXPECT_EQ(static_cast<std::size_t>(vista->MaxIndexMediaBookmark() + 1), voci_media) << codice;
        EXPECT_EQ(lemma.Links().size(), Conta(a.body, "{L:") + Conta(a.body, "{A:")) << codice;
        for (const ArticleLinkEntry& l : lemma.Links()) EXPECT_EQ(l.Tipo, 2);
    }
}

}  // namespace
}  // namespace vek::test
