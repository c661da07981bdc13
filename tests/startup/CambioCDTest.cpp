// The disc change.
#include "startup/CambioCD.h"

#include "HeadlessDriver.h"
#include "StartupFixture.h"
#include "platform/forms/Form.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"

namespace vek {
namespace {

// Exercises the change of the current disc, from the question whether to leave the old one to the
// notice given to open windows. Two hooks stand in for the user: one answers the question, the
// other plays the insert-disc window and may rewrite the drive table while it "waits". The outcome
// is read from the returned value and from gNumeroCDCorrente, which must keep the old disc on a
// refusal.
class CambioCDTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        PreparaInstallazione();
    }
    void TearDown() override {
        // The hooks hold lambdas that capture locals of a test body by reference, so they are
        // emptied before another test could call them.
        SetChiusuraAmbientiSulCD({});
        SetRichiestaInserimentoCD({});
        StartupFixture::TearDown();
    }
};

TEST_F(CambioCDTest, NoChangeWhileTheDvdIsCurrentOrTheCurrentDiscIsWanted) {
    WriteSettings("C=Install,fixed\n", "");
    int domande = 0;
    // The comma expression counts the question and then answers No.
    SetChiusuraAmbientiSulCD([&] { return ++domande, false; });
    gNumeroCDCorrente = 9;
    EXPECT_EQ(CambioCDGlobale({3}, true), EsitoCambioCD::Pronto);
    gNumeroCDCorrente = 3;
    // The current disc need not come first in the list: 3 is current, so {5, 3} is already
    // satisfied. Likewise 50 means the current disc, and the Z in third place names disc 3.
    EXPECT_EQ(CambioCDGlobale({5, 3}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(CambioCDGlobale({50}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(CambioCdDaStringaCD("NNZNNNNNN"), EsitoCambioCD::Pronto);
    EXPECT_EQ(domande, 0);
    // A real change asks first; No cancels it and the old disc stays current.
    EXPECT_EQ(CambioCDGlobale({4}, true), EsitoCambioCD::Rifiutato);
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(gNumeroCDCorrente, 3);
}

TEST_F(CambioCDTest, DiscInADriveBecomesCurrentAndTheFullTextFilesFollow) {
    MakeDisc("CD4", 4);
    WriteSettings("C=Install,fixed\nD=CD4,cdrom\n", "");
    gNumeroCDCorrente = 3;
    // Disc 5 is in no drive, so the second choice, 4, is taken from drive D without the
    // insert-disc window.
    EXPECT_EQ(CambioCDGlobale({5, 4}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(gNumeroCDCorrente, 4);
    EXPECT_TRUE(std::filesystem::exists(dir / "Install" / "Fultext" / "Vekcd4.cfg"));
}

TEST_F(CambioCDTest, GivingUpTheInsertDiscWindowKeepsTheOldDisc) {
    MakeDisc("CD3", 3);
    WriteSettings("C=Install,fixed\nD=CD3,cdrom\n", "");
    gNumeroCDCorrente = 3;
    std::vector<std::int32_t> chiesti;
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>& cd) {
        chiesti = cd;
        // Both hooks in this test return true, so the outcome depends on which discs are in the
        // drives afterwards: here still only disc 3, which was not asked for.
        return true;
    });
    EXPECT_EQ(CambioCDGlobale({2, 6}, true), EsitoCambioCD::Rifiutato);
    EXPECT_EQ(chiesti, (std::vector<std::int32_t>{2, 6}));
    EXPECT_EQ(gNumeroCDCorrente, 3);
    // Inserted while the window waits: the first wanted disc present becomes current.
    MakeDisc("CD6", 6);
    SetRichiestaInserimentoCD([&](const std::vector<std::int32_t>&) {
        WriteSettings("C=Install,fixed\nD=CD6,cdrom\n", "");
        return true;
    });
    EXPECT_EQ(CambioCDGlobale({2, 6}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(gNumeroCDCorrente, 6);
}

// A window that reacts to a new disc offers CambioCD.
class FinestraDelDisco : public forms::Form {
public:
    FinestraDelDisco() : forms::Form("FinestraDelDisco") {
        RegisterMethod("CambioCD", [this](forms::VariantList&) {
            // Recording the global at the moment of the call lets a list of exactly {7} prove two
            // things: the window was called once, and the new disc was already current by then.
            dischi.push_back(gNumeroCDCorrente);
            return forms::Variant();
        });
    }
    std::vector<std::int16_t> dischi;
};

TEST_F(CambioCDTest, EveryLoadedWindowOfferingCambioCDIsCalled) {
    testsupport::HeadlessDriver driver;
    auto prima = std::make_shared<FinestraDelDisco>();
    auto seconda = std::make_shared<FinestraDelDisco>();
    // This one is created but never loaded, so it must not be called.
    auto scaricata = std::make_shared<FinestraDelDisco>();
    prima->Load();
    seconda->Load();
    auto senza = std::make_shared<forms::Form>("SenzaCambioCD");
    senza->Load();  // no CambioCD: its controls are repainted instead, without a report
    MakeDisc("CD7", 7);
    WriteSettings("C=Install,fixed\nD=CD7,cdrom\n", "");
    gNumeroCDCorrente = 2;
    EXPECT_EQ(CambioCDGlobale({7}, true), EsitoCambioCD::Pronto);
    EXPECT_EQ(prima->dischi, std::vector<std::int16_t>{7});
    EXPECT_EQ(seconda->dischi, std::vector<std::int16_t>{7});
    EXPECT_TRUE(scaricata->dischi.empty());
    for (const auto& s : user.showings) EXPECT_EQ(s.richiesta.messaggio.find("Routine"), std::string::npos);
}

TEST(PresenzaCD, DiscsNamedByAPresenceString) {
    // The Z in the table is judged against this value: it counts in second place and is ignored in
    // first.
    gNumeroCDCorrente = 2;
    const struct {
        const char* presenza;
        std::vector<std::int32_t> cd;
    } casi[] = {
        {"NNNNNNNNN", {}},
        {"123456789", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"NN3NNNN89", {3, 8, 9}},
        {"NZNNNNNNN", {2}},  // "Z" at the current disc's place
        {"ZNNNNNNNN", {}},   // elsewhere it is nothing
        {"N3NNNNNNN", {}},   // a digit out of its place is nothing
    };
    for (const auto& c : casi) EXPECT_EQ(CDDaStringaPresenza(c.presenza), c.cd) << c.presenza;
}

}  // namespace
}  // namespace vek
