// Reading the installation's settings.
#include "startup/CfgSettings.h"

#include "StartupFixture.h"
#include "common/ColoriCD.h"
#include "startup/EsciDalProgramma.h"

#include <map>

namespace vek {
namespace {

// Tests how the settings of an installation are read, judged and saved. A complete set of values
// serves as the base; tests change or remove entries, write them out as registry text and read
// them back, then look at the returned state and code or at the globals filled in. Messages to the
// user are captured, except where the program must end, which is run in a child process.
std::map<std::string, std::string> ChiaveCompleta() {
    std::map<std::string, std::string> v = {
        {"BaseDir", "C:\\"}, {"TipoZorv", "2"}, {"NonVisualizzaPromozione", "0"}, {"VistaCorrente", "1"},
        {"FontSize", "2"},   {"RGB_ColoreNeutroFinestre", "236233216"},          {"RGB_ColoreSfondo1", "255255255"},
        {"RGB_ColoreSfondo2", "245240225"}, {"RGB_ColoreTesto1", "000000000"},    {"RGB_ColoreTesto2", "255255255"},
        {"RGB_ColoreHyperLinkLemma", "000000255"}, {"RGB_ColoreHyperLinkAmbiente", "000128000"},
        {"RGB_ColoreHyperLinkMedia", "192000000"},
    };
    for (int n = 1; n <= 9; ++n) {
        // Colours are nine digits, three per channel. For n = 3 the main colour is "013000000", or
        // RGB(13, 0, 0), and the secondary "000000103", or RGB(0, 0, 103). With n from 1 to 9 the
        // padding always gives nine digits, and each disc has its own colours, so a mix-up between
        // discs shows.
        v["RGB_CD" + std::to_string(n) + "_Principale"] = "0" + std::to_string(10 + n) + "000000";
        v["RGB_CD" + std::to_string(n) + "_Secondario"] = "000000" + std::to_string(100 + n);
    }
    return v;
}

std::string Testo(const std::map<std::string, std::string>& valori) {
    std::string t;
    for (const auto& [nome, valore] : valori) t += nome + "=" + valore + "\n";
    return t;
}

class CfgSettingsTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        test::WriteText(dir / "Install" / "Vek2002.exe", "MZ");
    }
    // Writes the given values as the whole settings key, so nothing from an earlier call in the
    // same test is left to be read.
    EsitoImpostazioni Leggi(const std::map<std::string, std::string>& valori) {
        WriteSettings("C=Install,fixed\n", Testo(valori));
        return CFG_LeggiImpostazioni(registry::Default());
    }
};

TEST_F(CfgSettingsTest, CompleteKeyFillsTheGlobals) {
    const auto esito = Leggi(ChiaveCompleta());
    EXPECT_EQ(esito.stato, StatoInstallazione::Corretta);
    EXPECT_EQ(gBaseDir, "C:\\");
    EXPECT_EQ(gTipoZorv, 2);
    // FontSize 2 is a choice and not a size: it stands for 24 half-points.
    EXPECT_EQ(gDimensioneTesto, 24);
    // The stored value has the opposite sense: 0 for "do not show" means that the promotion is
    // shown.
    EXPECT_TRUE(gMostraPromozione);
    for (int n = 1; n <= 9; ++n) {
        const TipoColoriCD& r = gColoriCD[static_cast<std::size_t>(n)];
        EXPECT_EQ(r.ColorePrincipale, RGB(10 + n, 0, 0)) << n;
        EXPECT_EQ(r.ColorePrincipaleNoFocus, r.ColorePrincipale);
        EXPECT_EQ(r.ColoreSecondario, RGB(0, 0, 100 + n));
        EXPECT_EQ(r.ColoreNeutroFinestre, RGB(236, 233, 216));
        EXPECT_EQ(r.ColoreHyperLinkMedia, RGB(192, 0, 0));
    }
    // Discs count from 1, so the entry at index 0 must keep its default values.
    EXPECT_EQ(gColoriCD[0], TipoColoriCD{});
}

// One way of damaging a complete key, with the result expected. In modifiche an empty string
// removes the value, while "=" leaves it present but empty, since the two cases must be told
// apart.
struct CasoDanno {
    const char* nome;
    std::map<std::string, std::string> modifiche;  // "" removes the value
    StatoInstallazione stato;
    int codice;
};

TEST_F(CfgSettingsTest, MissingEmptyAndDamagedValues) {
    const CasoDanno casi[] = {
        {"no program file", {{"BaseDir", "C:\\Altrove"}}, StatoInstallazione::Danneggiata, 1},
        {"empty folder", {{"BaseDir", "="}}, StatoInstallazione::Danneggiata, 2},
        {"missing folder", {{"BaseDir", ""}}, StatoInstallazione::Danneggiata, 2},
        {"edition 0", {{"TipoZorv", "0"}}, StatoInstallazione::Danneggiata, 4},
        {"edition 4", {{"TipoZorv", "4"}}, StatoInstallazione::Danneggiata, 4},
        {"edition missing", {{"TipoZorv", ""}}, StatoInstallazione::Danneggiata, 4},
        {"edition and size wrong", {{"TipoZorv", "4"}, {"FontSize", "7"}}, StatoInstallazione::Danneggiata, 5},
        {"size 0", {{"FontSize", "0"}}, StatoInstallazione::Danneggiata, 5},
        {"size not a number", {{"FontSize", "grande"}}, StatoInstallazione::Danneggiata, 5},
        {"size missing", {{"FontSize", ""}}, StatoInstallazione::Danneggiata, 5},
        {"edition 2.6 rounds to 3", {{"TipoZorv", "2.6"}}, StatoInstallazione::Corretta, 0},
    };
    for (const auto& c : casi) {
        // Each case starts from a fresh complete key, so its code comes from its own changes
        // alone. With edition 4 and size 7 both wrong the code is 5, so the size decides over the
        // edition's 4.
        auto valori = ChiaveCompleta();
        for (const auto& [nome, valore] : c.modifiche) {
            if (valore.empty()) {
                valori.erase(nome);
            } else {
                valori[nome] = valore == "=" ? "" : valore;
            }
        }
        const auto esito = Leggi(valori);
        EXPECT_EQ(esito.stato, c.stato) << c.nome;
        EXPECT_EQ(esito.codice, c.codice) << c.nome;
    }
}

TEST_F(CfgSettingsTest, TextSizeIsMappedByValue) {
    const struct {
        const char* testo;
        int mezzi_punti;
    } casi[] = {{"1", 20}, {"2", 24}, {"3", 28}, {" 3 ", 28}, {"2.0", 24}, {"1.4", 20}};
    for (const auto& c : casi) {
        auto valori = ChiaveCompleta();
        valori["FontSize"] = c.testo;
        // Cleared so that a size left by the previous case cannot pass for this one's: 24 is
        // expected twice.
        gDimensioneTesto = 0;
        EXPECT_EQ(Leggi(valori).stato, StatoInstallazione::Corretta) << c.testo;
        EXPECT_EQ(gDimensioneTesto, c.mezzi_punti) << c.testo;
    }
}

TEST_F(CfgSettingsTest, AMissingValueIsNotTakenFromThePreviousOne) {
    auto valori = ChiaveCompleta();
    // Edition 1 is stored so that a value wrongly carried over to the missing entry would read as
    // 1 and hide the promotion, making the check below fail.
    valori["TipoZorv"] = "1";
    valori.erase("NonVisualizzaPromozione");
    Leggi(valori);
    EXPECT_TRUE(gMostraPromozione);
    valori.erase("RGB_ColoreSfondo1");
    Leggi(valori);
    // A missing colour becomes 0, which is black, and not the colour read by the previous call.
    EXPECT_EQ(gColoriCD[3].ColoreSfondo1, 0.0);
    valori["NonVisualizzaPromozione"] = "1";
    Leggi(valori);
    EXPECT_FALSE(gMostraPromozione);
}

TEST_F(CfgSettingsTest, NoKeyAndUnreadableFileAreNotInstalled) {
    WriteSettings("C=Install,fixed\n", "", false);
    EXPECT_EQ(CFG_LeggiImpostazioni(registry::Default()).stato, StatoInstallazione::NonInstallata);
    test::WriteText(dir / "registry.ini", "[Drives]\nthis is no line\n");
    // The file was rewritten directly, so the registry already in memory is dropped to have it
    // read again.
    registry::ResetDefault();
    EXPECT_EQ(CFG_LeggiImpostazioni(registry::Default()).stato, StatoInstallazione::NonInstallata);
}

TEST_F(CfgSettingsTest, MessagesOfTheTwoFailures) {
    // The damaged state puts its code in brackets at the end; the other message has none.
    EXPECT_EQ(TestoMessaggioInstallazione({StatoInstallazione::Danneggiata, 5}),
              "L'installazione preesistente è incompleta o alterata. Eseguire l'uninstall per eliminare la "
              "versione precedente, quindi eseguire nuovamente il Setup. (5)");
    EXPECT_EQ(TestoMessaggioInstallazione({StatoInstallazione::NonInstallata, 0}),
              "L'enciclopedia non è installata correttamente. Eseguire nuovamente il Setup.");
}

TEST_F(CfgSettingsTest, DamagedInstallationEndsTheProgramAfterItsMessage) {
    auto valori = ChiaveCompleta();
    // An edition outside 1 to 3 gives code 4, which the pattern below looks for in the printed
    // message.
    valori["TipoZorv"] = "9";
    WriteSettings("C=Install,fixed\n", Testo(valori));
    // The block runs in a child process, so neither the removed presenter nor the exit touches the
    // other tests. Both the exit code and the text on standard error must match.
    EXPECT_EXIT(
        {
            SetMessagePresenter(nullptr);  // the default presenter prints the message
            bool solo = true;
            CFG_MainControls(solo);
        },
        ::testing::ExitedWithCode(kCodiceUscitaImmediata), "alterata.*\\(4\\)");
}

TEST_F(CfgSettingsTest, CompleteInstallationGoesOnWithoutAMessage) {
    WriteSettings("C=Install,fixed\n", Testo(ChiaveCompleta()));
    bool solo = true;
    CFG_MainControls(solo);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(CfgSettingsTest, SavedValueIsReadAtTheNextStart) {
    WriteSettings("C=Install,fixed\n", Testo(ChiaveCompleta()));
    SalvaDatoNelRegistry("NonVisualizzaPromozione", "1");
    // Without this the value could come from memory; dropping the registry forces a read from the
    // file, as at a new start.
    registry::ResetDefault();
    CFG_LeggiImpostazioni(registry::Default());
    EXPECT_FALSE(gMostraPromozione);
    EXPECT_TRUE(user.showings.empty());
}

TEST_F(CfgSettingsTest, FailedSaveShowsItsMessage) {
    WriteSettings("C=Install,fixed\n", Testo(ChiaveCompleta()));
    // The fault answers true for any name, so the save fails whichever value is written.
    registry::Default().InjectWriteFault([](std::string_view) { return true; });
    SalvaDatoNelRegistry("NonVisualizzaPromozione", "1");
    ASSERT_EQ(user.showings.size(), 1u);
    EXPECT_EQ(user.showings[0].richiesta.messaggio, "Errore durante il salvataggio di un dato nel registry");
}

}  // namespace
}  // namespace vek
