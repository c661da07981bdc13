// The year search and the scroll buttons driving a timeline window: the order in which the
// window is re-opened and its strips moved, what a search does to the panel and the toolbar,
// and what a failure leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/ProgramFixture.h"
#include "timeline/RicercaData.h"

namespace vek::test {
namespace {

// A window of ten pictures a strip, 572 px wide at 15 twips a pixel, recording what the
// search asks of it.
class FinestraFinta : public ControlliRicercaData {
public:
    std::int32_t sotto_tipo = 35;
    std::int32_t codice = 1;
    int immagini = 10;
    double larghezza_striscia = 572 * 15.0;
    std::string testo;
    std::int16_t stato_ac = 0;
    std::vector<std::string> traccia;

    std::int32_t SottoTipoAmbiente() const override { return sotto_tipo; }
    std::int32_t CodiceImmagineCorrente() const override { return codice; }
    // The codes are four digits padded with zeros, "0001" to "0010" by default. The padding holds
    // only up to 99 pictures.
    std::vector<std::string> CodiciStriscia0() const override {
        std::vector<std::string> codici;
        for (int i = 1; i <= immagini; ++i) codici.push_back((i < 10 ? "000" : "00") + std::to_string(i));
        return codici;
    }
    // Storing the code makes CodiceImmagineCorrente report the new pair afterwards, so a second
    // search on the same window sees where the first one left it.
    void RiapriSullaCoppia(std::int32_t c) override {
        traccia.push_back("Init " + std::to_string(c));
        codice = c;
    }
    double LarghezzaStriscia0() const override { return larghezza_striscia; }
    // In pixels, while the strip's width is in twips. It covers a pair of pictures 2000 pixels
    // wide each, so the rightmost panning position is 8580 - 4000 * 15 = -51420.
    std::int32_t LarghezzaImmagineStriscia0() const override { return 4000; }
    double TwipsPerPixelX() const override { return 15.0; }
    void ImpostaPosPanningLeft(int striscia, std::int32_t pos) override {
        traccia.push_back("PosPanningLeft(" + std::to_string(striscia) + ") " + std::to_string(pos));
    }
    Avanti ScrollTipo2(int striscia, std::int16_t passo) override {
        traccia.push_back("ScrollTipo2(" + std::to_string(striscia) + ") " + std::to_string(passo));
        return true;
    }
    std::string TestoData() const override { return testo; }
    std::int16_t StatoAvantiCristo() const override { return stato_ac; }
    void RilasciaCercaData() override { traccia.push_back("Cerca data rilasciato"); }
    void NascondiPannelloSelezioni() override { traccia.push_back("pannello nascosto"); }
};

using Traccia = std::vector<std::string>;

// The three strips are expected at one and the same position, moved in the order 0, 1, 2.
Traccia Panning(std::int32_t pos) {
    return {"PosPanningLeft(0) " + std::to_string(pos), "PosPanningLeft(1) " + std::to_string(pos),
            "PosPanningLeft(2) " + std::to_string(pos)};
}

// The first list is taken by value, so it can be extended and returned without touching the
// caller's, and calls can be nested to build longer traces.
Traccia Poi(Traccia a, const Traccia& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class PosizionamentoAnno : public ProgramFixture {
protected:
    FinestraFinta finestra;
};

TEST_F(PosizionamentoAnno, AYearInAnotherPairReopensTheWindowThenMovesTheThreeStrips) {
    // A variable rather than a literal, because the search takes the year by reference and may
    // write a clamped value back.
    std::int32_t anno = 1492;
    PosizionaScrollSuAnno(finestra, anno);
    // x = 8768 in the pair 5 and 6 (8000 on): px(-768) plus half the strip.
    EXPECT_EQ(finestra.traccia, Poi({"Init 5"}, Panning(-768 * 15 + 4290)));
    EXPECT_EQ(anno, 1492);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(PosizionamentoAnno, AYearInThePairShownOnlyMovesTheStrips) {
    // Pair 5 is already open, so no "Init" may appear. The position is the same as after a
    // reopening: -768 * 15 + 4290 = -7230.
    finestra.codice = 5;
    std::int32_t anno = 1492;
    PosizionaScrollSuAnno(finestra, anno);
    EXPECT_EQ(finestra.traccia, Panning(-7230));
}

TEST_F(PosizionamentoAnno, TheClampedYearIsWrittenBack) {
    std::int32_t anno = -5000;
    PosizionaScrollSuAnno(finestra, anno);
    EXPECT_EQ(anno, -3000);
    EXPECT_EQ(finestra.traccia, Panning(0)) << "-3000 is x 29: the strips stay at the left end";
    anno = 3000;
    finestra.traccia.clear();
    PosizionaScrollSuAnno(finestra, anno);
    EXPECT_EQ(anno, 2000);
    // The year 2000 has x 19217, which is 3217 pixels into the pair starting at 16000. Less half a
    // strip of 286 pixels this gives -43965, still short of the right end at -51420.
    EXPECT_EQ(finestra.traccia, Poi({"Init 9"}, Panning(-(3217 - 286) * 15)));
}

TEST_F(PosizionamentoAnno, EachTimelineOpensOnItsStartYear) {
    // All these start years fall in the first pair, which the fake window already shows, so no
    // reopening is expected for any subtype.
    const struct {
        std::int32_t sotto_tipo, pos;
    } casi[] = {
        {29, 0}, {30, 0}, {31, 0}, {32, -(1948 - 286) * 15},  // -700 is x 1948, in the middle
        {33, 0}, {34, 0}, {35, 0},
    };
    for (const auto& c : casi) {
        // A fresh window for each case keeps the trace and the open pair of one subtype from
        // reaching the next.
        FinestraFinta f;
        f.sotto_tipo = c.sotto_tipo;
        std::int32_t anno = AnnoInizialeTimeline(c.sotto_tipo);
        PosizionaScrollSuAnno(f, anno);
        EXPECT_EQ(f.traccia, Panning(c.pos)) << c.sotto_tipo;
    }
}

TEST_F(PosizionamentoAnno, OnTheSportTimelineEveryYearUpTo1890IsItsLeftEnd) {
    finestra.sotto_tipo = 34;
    finestra.immagini = 2;
    for (std::int32_t anno : {-3000, 0, 1500, 1890}) {
        finestra.traccia.clear();
        PosizionaScrollSuAnno(finestra, anno);
        EXPECT_EQ(finestra.traccia, Panning(0)) << anno;
    }
}

TEST_F(PosizionamentoAnno, AFailureIsReportedAndIgnoringItStillMovesTheStrips) {
    // The answer has to be set before the search runs, because the message is shown during the
    // call.
    user.Answer(vbIgnore);
    finestra.larghezza_striscia = 1e12;  // beyond 32 bits
    std::int32_t anno = 1492;
    PosizionaScrollSuAnno(finestra, anno);
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_NE(user.showings[0].richiesta.messaggio.find("Routine: <PosizionaScrollSuAnno> - Codice problema = <6>"),
              std::string::npos);
    // The pair is opened before the position is worked out, so "Init 5" is already in the trace
    // when the overflow (code 6) occurs. After Ignore the strips go to 0 instead of the -7230 that
    // 1492 would give.
    EXPECT_EQ(finestra.traccia, Poi({"Init 5"}, Panning(0)));
}

// The order matters in the expected traces: the search moves the strips first, and only then is
// the button released and the panel hidden. An empty text counts as year 0, x 2981, which is 981
// pixels into pair 2. For 500 B.C. the x of 2243 is only 243 pixels in, less than the 286 of half
// a strip, so the position is held at 0.
TEST_F(PosizionamentoAnno, AvviaSearchesThenReleasesTheButtonAndHidesThePanel) {
    const struct {
        const char* testo;
        std::int16_t stato_ac;
        Traccia attesa;
    } casi[] = {
        {"1492", 0, Poi(Poi({"Init 5"}, Panning(-7230)), {"Cerca data rilasciato", "pannello nascosto"})},
        {"500", kStatoPulsantePremuto, Poi(Poi({"Init 2"}, Panning(0)),  // x 2243: within the strip's first half
                                           {"Cerca data rilasciato", "pannello nascosto"})},
        {"", 0, Poi(Poi({"Init 2"}, Panning(-(981 - 286) * 15)), {"Cerca data rilasciato", "pannello nascosto"})},
        // Beyond 32 bits: nothing at all, not even a message; the panel stays open.
        {"1e10", 0, {}},
        {"9e999", 0, {}},
    };
    for (const auto& c : casi) {
        FinestraFinta f;
        f.testo = c.testo;
        f.stato_ac = c.stato_ac;
        AvviaRicercaData(f);
        EXPECT_EQ(f.traccia, c.attesa) << c.testo;
    }
    // Checked once after the loop, so it covers the texts too large for a year as well as the
    // ordinary searches.
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(PosizionamentoAnno, EnterInTheTextStartsTheSearchAndEveryOtherKeyIsTyped) {
    finestra.testo = "1492";
    EXPECT_EQ(TastoRicercaData(finestra, 'A'), 'A');
    EXPECT_EQ(TastoRicercaData(finestra, '-'), '-');
    EXPECT_TRUE(finestra.traccia.empty());
    // Enter is handed back unchanged like the other keys; the trace is what shows that it also ran
    // the search.
    EXPECT_EQ(TastoRicercaData(finestra, 13), 13);
    EXPECT_EQ(finestra.traccia, Poi(Poi({"Init 5"}, Panning(-7230)), {"Cerca data rilasciato", "pannello nascosto"}));
}

TEST_F(PosizionamentoAnno, AScrollClickDragsTheThreeStripsInOrder) {
    EXPECT_TRUE(ScorriStrisce(finestra, 0));
    // One click is 40 pixels, 600 twips at 15 twips a pixel. Direction 0 gives a positive step and
    // direction 1 a negative one.
    EXPECT_EQ(finestra.traccia, (Traccia{"ScrollTipo2(0) 600", "ScrollTipo2(1) 600", "ScrollTipo2(2) 600"}));
    finestra.traccia.clear();
    EXPECT_TRUE(ScorriStrisce(finestra, 1));
    EXPECT_EQ(finestra.traccia, (Traccia{"ScrollTipo2(0) -600", "ScrollTipo2(1) -600", "ScrollTipo2(2) -600"}));
}

}  // namespace
}  // namespace vek::test
