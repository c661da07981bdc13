// The layer model's rules: which pictures a composition draws, in which order, and when one
// layer switched on is drawn alone on top; the buttons' table read into the model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "atlases/LayerCarta.h"

namespace vek {
namespace {

// Six buttons drawn in another order than numbered: positions 2, 5, 3, 1, 6, 4.
LayerAtlante Modello() {
    LayerAtlante m;
    // A row's place in the list gives its button number and the second value its drawing position,
    // so "Confini" is button 1 drawn second and "Rilievo" is button 4 drawn first. Keeping the two
    // orders different exposes any mix-up between them.
    m.ImpostaPulsanti({{"Confini", 2}, {"Città", 5}, {"Vie", 3}, {"Rilievo", 1}, {"Popoli", 6}, {"Politica", 4}});
    // Entry 0 is the base map, outside the buttons' numbering, so it is filled in apart from the
    // loop.
    LayerCarta& base = *m.Voce(0);
    base.Visibile = true;
    base.Trasparente = false;
    base.PathImmagine = "base";
    for (int i = 1; i <= 6; ++i) {
        LayerCarta& l = *m.Voce(i);
        l.PathImmagine = "L" + std::to_string(i);
        l.Trasparente = true;
        l.Visibile = false;
    }
    return m;
}

// The plan as text: "=" a full composition, "+" one picture on top; "o" opaque, "t" keyed.
std::string Piano(const PianoComposizione& p) {
    std::string s = p.completa ? "=" : "+";
    // Steps are written in plan order, so the comparison also checks the drawing order. The
    // std::string wrapper is needed because two string literals cannot be joined with +.
    for (const auto& passo : p.passi) s += " " + std::string(passo.trasparente ? "t:" : "o:") + passo.percorso;
    return s;
}

TEST(LayerCarta, ButtonsTakeTheirDrawingPositions) {
    const LayerAtlante m = Modello();
    EXPECT_EQ(m.NumLayer(), 6);
    // Inverse of the buttons' table, indexed by position: slot 1 holds 4 because button 4 asked
    // for position 1, and slot 0 holds the base map.
    const std::int16_t atteso[] = {0, 4, 1, 3, 6, 2, 5};
    for (int p = 0; p <= 6; ++p) EXPECT_EQ(m.VoceInPosizione(p), atteso[p]) << p;
    EXPECT_EQ(m.VoceInPosizione(7), -1);
    EXPECT_EQ(m.Voce(3)->DescrizionePulsante, "Vie");
    // Entry numbers outside the model give a null pointer, whereas an unfilled position gives -1.
    EXPECT_EQ(m.Voce(21), nullptr);
    EXPECT_EQ(m.Voce(-1), nullptr);
}

TEST(LayerCarta, CompositionCases) {
    struct Caso {
        const char* nome;
        std::vector<int> visibili;  // entries shown besides the base map
        std::vector<int> opachi;
        bool tutto;
        std::int16_t indice;
        const char* piano;
    };
    // Read each case through the positions, not the layer numbers: in the third, layer 1 is at
    // position 2 and visible layer 3 at position 3 lies above it, so a request for one layer
    // becomes a whole composition. In the sixth, opaque L6 at position 4 still comes before keyed
    // L1 at position 2.
    const Caso casi[] = {
        {"opening a map: the base, then every keyed layer in position order", {1, 3}, {}, true, 1,
         "= o:base t:L1 t:L3"},
        {"nothing visible above: the layer alone on top", {1, 3}, {}, false, 3, "+ t:L3"},
        {"a visible layer above it: the whole map", {1, 3}, {}, false, 1, "= o:base t:L1 t:L3"},
        {"an opaque layer at position 1 does not force the whole map", {4, 1}, {4}, false, 1,
         "+ t:L1"},
        {"an opaque layer at position 4 forces it", {6, 2}, {6}, false, 2, "= o:base o:L6 t:L2"},
        {"opaque layers: the highest visible one is the background, keyed ones above all", {4, 6, 1, 5}, {4, 6},
         true, 1, "= o:base o:L4 o:L6 t:L1 t:L5"},
        {"an opaque layer switched on alone on top is drawn opaque", {6}, {6}, false, 6, "= o:base o:L6"},
        {"an opaque layer at the top position, switched on with nothing above", {5, 6}, {5}, false, 5,
         "= o:base o:L5 t:L6"},
        {"the base map hidden", {4}, {4}, true, 4, "= o:L4"},
    };
    for (const Caso& c : casi) {
        // Each case changes visibility and transparency, so it needs a fresh model.
        LayerAtlante m = Modello();
        for (int i : c.visibili) m.Voce(i)->Visibile = true;
        for (int i : c.opachi) m.Voce(i)->Trasparente = false;
        // The base is hidden by matching the case's name, so renaming that case means changing
        // this string too.
        if (std::string(c.nome) == "the base map hidden") m.Voce(0)->Visibile = false;
        // Componi can turn a single-layer request into a full one through this argument, so it
        // gets a modifiable copy, checked below against the plan's first character.
        bool tutto = c.tutto;
        EXPECT_EQ(Piano(m.Componi(tutto, c.indice)), c.piano) << c.nome;
        EXPECT_EQ(tutto, std::string(c.piano)[0] == '=') << c.nome;
    }
}

TEST(LayerCarta, AnEntryWithoutPositionComposesTheWholeMap) {
    LayerAtlante m;
    m.ImpostaPulsanti({{"Confini", 1}, {"Senza posto", 0}});
    m.Voce(0)->Visibile = true;
    m.Voce(0)->PathImmagine = "base";
    m.Voce(2)->Visibile = true;
    m.Voce(2)->Trasparente = true;
    m.Voce(2)->PathImmagine = "L2";
    // Starts as a single-layer request, so the "=" expected below shows the switch to a full
    // composition.
    bool tutto = false;
    // Entry 2 has no drawing position: it is never drawn, and the base map is recomposed.
    EXPECT_EQ(Piano(m.Componi(tutto, 2)), "= o:base");
}

TEST(LayerCarta, ResettingLeavesTheBaseAndGivesBackTheButtonsDescriptions) {
    LayerAtlante m = Modello();
    m.Voce(2)->Visibile = true;
    // Made different from the button's description so that the reset has something to restore.
    m.Voce(2)->DescrizioneCorrente = "Città dell'impero";
    m.AzzeraLayer(6);
    for (int i = 1; i <= 6; ++i) {
        const LayerCarta& l = *m.Voce(i);
        EXPECT_FALSE(l.Visibile);
        EXPECT_TRUE(l.Trasparente);
        EXPECT_TRUE(l.PathImmagine.empty());
        EXPECT_EQ(l.DescrizioneCorrente, l.DescrizionePulsante);
    }
    EXPECT_TRUE(m.Voce(0)->Visibile);
    EXPECT_EQ(m.Voce(0)->PathImmagine, "base");
}

// GoogleTest does not allow TEST and TEST_F in one suite, hence a separate name for the test that
// needs the fixture's log and user.
class LayerCartaLog : public test::ProgramFixture {};

TEST_F(LayerCartaLog, RowsAndPositionsOutOfRangeAreLeftOutWithALogLine) {
    std::vector<DescrizioneLayerRiga> righe;
    // Two rows more than the model takes, with positions 25 and 0 for buttons 3 and 4; the others
    // ask for their own number.
    for (int i = 1; i <= 22; ++i) righe.push_back({"L" + std::to_string(i), i == 3 ? 25 : i == 4 ? 0 : i});
    LayerAtlante m;
    // Buttons 3 and 4 still count: a bad position loses only the drawing place, while rows 21 and
    // 22 are dropped entirely.
    EXPECT_EQ(m.ImpostaPulsanti(righe), 20);
    EXPECT_EQ(m.Voce(20)->DescrizionePulsante, "L20");
    EXPECT_EQ(m.VoceInPosizione(20), 20);
    EXPECT_EQ(m.VoceInPosizione(3), -1);  // button 3 asked for 25, button 4 for 0
    EXPECT_EQ(m.VoceInPosizione(4), -1);
    const std::string log = Log();
    EXPECT_NE(log.find("posizione 25 del layer 3"), std::string::npos) << log;
    EXPECT_NE(log.find("posizione 0 del layer 4"), std::string::npos) << log;
    EXPECT_NE(log.find("(L21)"), std::string::npos) << log;
    EXPECT_NE(log.find("(L22)"), std::string::npos) << log;
    // Bad rows are reported in the log alone, with nothing shown to the user.
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek
