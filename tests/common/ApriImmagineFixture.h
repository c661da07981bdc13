// Where the picture opener works in its tests: drive C: is the installation, D: the drive
// of disc 3 (the current disc), with the disc in it or an empty folder; a headless screen
// with one loaded form to put pictures on.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/display/HeadlessBackend.h"
#include "platform/forms/Application.h"
#include "platform/forms/Clock.h"
#include "platform/forms/Form.h"
#include "platform/registry/Registry.h"
#include "platform/system/Drives.h"
#include "startup/CambioCD.h"
#include "startup/CfgSettings.h"
#include "startup/StartupGlobals.h"
#include "support/ProgramFixture.h"
#include "support/TempDir.h"

namespace vek::test {

class ApriImmagineFixture : public ProgramFixture {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "Install");
        std::filesystem::create_directories(dir / "Vuoto");
        WriteText(dir / "mounts", "");
        WriteText(dir / "CD3" / "Ico" / "VEK2002_3.ICO", "");
        Unita(true);
        gBaseDir = "C:\\";
        gDirBmpComuni = "\\Dati\\Bmp\\Comuni\\";
        gNumeroCDCorrente = 3;
        forms::Application::Initialize(display::MakeHeadlessBackend(), std::make_unique<forms::VirtualClock>());
        form = std::make_shared<forms::Form>("FrmAvviso");
        form->Load();
    }
    void TearDown() override {
        form.reset();
        forms::Application::Shutdown();
        SetChiusuraAmbientiSulCD({});
        SetRichiestaInserimentoCD({});
        system::SetDrives(nullptr);
        registry::ResetDefault();
        gNumeroCDCorrente = 0;
    }
    // Puts disc 3 into drive D: or takes it out; the drive table is read afresh.
    void Unita(bool disco_inserito) {
        WriteText(dir / "registry.ini", std::string("[Drives]\nC=Install,fixed\n") +
                                            (disco_inserito ? "D=CD3,cdrom\n" : "D=Vuoto,cdrom\n") + "[Settings]\n");
        ::setenv("VEK2002_REGISTRY", (dir / "registry.ini").c_str(), 1);
        registry::ResetDefault();
        system::SetDrives(std::make_unique<system::DriveMap>(registry::Default(), dir / "mounts"));
    }

    TempDir dir;
    std::shared_ptr<forms::Form> form;
};

}  // namespace vek::test
