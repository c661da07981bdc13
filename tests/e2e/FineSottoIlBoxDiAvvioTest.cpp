// A termination signal under the box that tells a failure at the start: every picture read
// from the disc fails (a damaged disc), so the main window, on the screen at last, cannot read
// its skin and a failure's box comes up. The signal under that box ends the program as the
// close of its window ends it with nothing up (FineNelFiglio.h): the box goes, the main window
// is the active one again but reads nothing for its activation (a read that would fail again,
// now inside the end), no failure is reported, every window unloads.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FineNelFiglio.h"
#include "common/MessagePresenter.h"
#include "shell/FrmPrincipale.h"
#include "startup/FineSuSegnale.h"
#include "support/ReadCalls.h"

namespace vek {
namespace {

constexpr int kDisco = 9;
// The child's codes when a box comes after the signal, and when no box came as the start's
// failure box should (a check in the child reaches the test only through its end).
constexpr int kCodiceBoxDopoIlSegnale = 97;
constexpr int kCodiceSenzaBox = 98;

bool UnImmagine(const std::string& percorso) {
    std::string estensione = std::filesystem::path(percorso).extension().string();
    for (char& c : estensione) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return estensione == ".bmp" || estensione == ".jpg" || estensione == ".gif";
}

class FineSottoIlBoxDiAvvioTest : public test::FineNelFiglio {};

TEST_F(FineSottoIlBoxDiAvvioTest, UnderTheFailureBoxOfAStartWithNoPictureReadableTheProgramEndsCleanly) {
    EXPECT_EXIT(
        {
            DriveD(kDisco);
            SetMessagePresenter(nullptr);  // every box is the program's own, on the screen
            test::ReadCalls letture({copy.root / "CdImages" / ("CD" + std::to_string(kDisco))});
            std::atomic<int> fallite{0};
            letture.FailWhere(
                [&fallite](const std::string& percorso) {
                    if (!UnImmagine(percorso)) return false;
                    ++fallite;
                    return true;
                },
                EIO);
            bool segnalato = false;
            driver.SetScriptedUser([&](testsupport::HeadlessDriver&, forms::Form& box) {
                if (segnalato) {
                    std::fprintf(stderr, "box after the signal: %s\n", box.Name().c_str());
                    std::_Exit(kCodiceBoxDopoIlSegnale);
                }
                if (fallite == 0 || !FrmPrincipale::HasInstance() || !FrmPrincipale::Instance().Visible()) {
                    std::fprintf(stderr, "another box came first: %s\n", box.Name().c_str());
                    std::_Exit(kCodiceSenzaBox);
                }
                segnalato = true;
                Segnala();
            });
            if (Main("vek2002 /nosigla /debug")) test::FinoAllaFinestraPrincipale(driver, true);
            std::fprintf(stderr, "no failure's box at the start\n");
            std::_Exit(kCodiceSenzaBox);
        },
        ::testing::ExitedWithCode(kCodiceFineSuSegnale), "");
    FineEntroIlLimite();
    FinePulita();
}

}  // namespace
}  // namespace vek
