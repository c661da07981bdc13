// A test's own copy of the sample edition, with the discs read from the hard disk, the
// headless screen and fakes for everything the main menu hands work to: the environment
// opener, the companion-program launcher, the browser and the closing of disc-bound windows.
#pragma once

#include "HeadlessDriver.h"
#include "common/ApriSito.h"
#include "common/MessagePresenter.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "sample/SampleEdition.h"
#include "shell/FrmMenu2002.h"
#include "shell/ModAmbienti.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/ModGloMoravent.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vek::test {

struct ProgrammaAvviato {
    std::string programma;
    std::int32_t tipo_ambiente;
    std::string argomento;
    bool menu_visibile;  // at the moment of the start
};

class MenuFixture : public ProgramFixture {
protected:
    explicit MenuFixture(gfx::Size schermo = {1024, 768}) : driver(schermo) {}

    void SetUp() override {
        edizione = env.UseEdition(sample::SharedSampleEdition(VEK_BINARY_DIR));
        std::ofstream(env.SettingsFile(), std::ios::app) << "SitoQuendarMoravent=https://www.example.it\n";
        registry::ResetDefault();
        system::SetDrives(nullptr);
        ASSERT_EQ(CFG_LeggiImpostazioni(registry::Default()).stato, StatoInstallazione::Corretta);
        SetPathVars();
        gCDSuHD = true;  // every disc at hand, in CdImages
        gNumeroCDCorrente = 9;
        // Only the message pump's guard window may go modal; it closes itself.
        driver.SetScriptedUser([](testsupport::HeadlessDriver&, forms::Form& modal) {
            if (modal.Name() != "FrmSafeDoEvents") throw std::runtime_error("unexpected modal " + modal.Name());
        });
        SetApertoreAmbienti([this](const RichiestaAmbiente& r) {
            aperture.push_back(r);
            menu_visibile_all_apertura.push_back(FrmMenu2002::Instance().Visible());
            return EsitoApertura::Aperto;
        });
        SetAvviatoreApplicazioni([this](const std::string& p, std::int32_t t, const std::string& a) {
            programmi.push_back({p, t, a, FrmMenu2002::Instance().Visible()});
        });
        SetApriUrl([this](std::string_view url) {
            indirizzi.emplace_back(url);
            return true;
        });
    }
    void TearDown() override {
        SetApertoreAmbienti({});
        SetAvviatoreApplicazioni({});
        SetApriUrl({});
        SetChiusuraAmbientiSulCD({});
        gCDSuHD = false;
        system::SetDrives(nullptr);
        registry::ResetDefault();
    }

    // The menu loaded on the current disc and shown at the top left of the screen.
    FrmMenu2002& MenuAperto() {
        FrmMenu2002& menu = FrmMenu2002::Instance();
        menu.Move(0, 0);
        menu.Mostra(true);
        driver.Pump();
        return menu;
    }

    // Disc `n` of this test's edition without any file: the shared discs are linked one by
    // one, and disc n becomes an empty folder of its own.
    void DiscoVuoto(int n) {
        const std::filesystem::path cd_images = edizione / "CdImages";
        const std::filesystem::path condivisi = std::filesystem::read_symlink(cd_images);
        std::filesystem::remove(cd_images);
        std::filesystem::create_directories(cd_images);
        for (int d = 1; d <= 9; ++d) {
            const std::string nome = "CD" + std::to_string(d);
            if (d == n) {
                std::filesystem::create_directories(cd_images / nome);
            } else {
                std::filesystem::create_directory_symlink(condivisi / nome, cd_images / nome);
            }
        }
    }

    testsupport::HeadlessDriver driver;
    std::filesystem::path edizione;
    std::vector<RichiestaAmbiente> aperture;
    std::vector<bool> menu_visibile_all_apertura;
    std::vector<ProgrammaAvviato> programmi;
    std::vector<std::string> indirizzi;
};

}  // namespace vek::test
