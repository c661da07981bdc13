// The main window's skin on disc 4: where each picture shows, the file it comes from, and the
// check that each picture the window shows is the one its file in a disc's folder holds now.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controls/ZELMenu2001.h"
#include "platform/forms/PictureBox.h"
#include "platform/gfx/Gfx.h"
#include "shell/FrmPrincipale.h"
#include "support/BitmapDiff.h"

namespace vek::test {

struct PezzoDiPelle {
    const char* file;
    forms::Picture (*immagine)();
};
inline forms::Picture PictureDi(forms::PictureBox* p) { return p ? p->GetPicture() : nullptr; }
inline constexpr PezzoDiPelle kPelleDisco4[] = {
    {"4_BarraMenuPulsantiSu.bmp", [] { return PictureDi(FrmPrincipale::Instance().PicBarraMenu(0)); }},
    {"4_BarraMenuPulsantiGiu.bmp", [] { return PictureDi(FrmPrincipale::Instance().PicBarraMenu(1)); }},
    {"4_Icone15x15.bmp", [] { return PictureDi(FrmPrincipale::Instance().PicPulsantiFinestre().get()); }},
    {"4_icone10x10.bmp", [] { return PictureDi(FrmPrincipale::Instance().PicPulsantiIconeVarie().get()); }},
    {"4_Icone17x17.bmp", [] { return PictureDi(FrmPrincipale::Instance().PicIconeMedia().get()); }},
    {"4_CentraleN.bmp", [] { return FrmPrincipale::Instance().ZELMnuElementoCentrale()->GetPicture(0); }},
    {"4_CentraleR.bmp", [] { return FrmPrincipale::Instance().ZELMnuElementoCentrale()->GetPicture(2); }},
};

// Each picture of the skin the main window shows is the one its file in `cartella_bmp` (disc
// 4's "Dati/Bmp") holds.
inline void PelleComeISuoiFile(const std::filesystem::path& cartella_bmp) {
    for (const PezzoDiPelle& p : kPelleDisco4) {
        const forms::Picture mostrata = p.immagine();
        ASSERT_TRUE(mostrata) << p.file << " is not shown";
        const gfx::Bitmap atteso = gfx::LoadPicture((cartella_bmp / p.file).string());
        ASSERT_EQ(mostrata->Width(), atteso.Width()) << p.file;
        ASSERT_EQ(mostrata->Height(), atteso.Height()) << p.file;
        EXPECT_EQ(testsupport::FirstDifference(*mostrata, atteso), "") << p.file;
    }
}

}  // namespace vek::test
