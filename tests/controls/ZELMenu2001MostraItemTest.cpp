// Painting one item of the picture menu from outside: arguments the item table cannot
// hold are refused before anything is recorded.
#include "controls/ZELMenu2001.h"

#include <gtest/gtest.h>

#include "ControlsFixture.h"

namespace vek::controls {
namespace {

constexpr gfx::Color kSfondo = gfx::Rgb(255, 255, 255);
constexpr gfx::Color kNormale = gfx::Rgb(0, 160, 0);
constexpr gfx::Color kEvidenziato = gfx::Rgb(0, 0, 200);

// Two items of ten rows each from row 1, in a picture 40 wide and 22 high.
gfx::Bitmap FiguraMenu(gfx::Color faccia) {
    gfx::Bitmap bmp(40, 22, faccia);
    for (int y = 0; y < 22; ++y) {
        const bool banda = y >= 1 && y <= 20;
        bmp.SetPixel(39, y, !banda ? kSfondo : (y <= 10 ? gfx::Rgb(255, 0, 0) : gfx::Rgb(0, 0, 255)));
    }
    return bmp;
}

class MostraItemTest : public test::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        menu = Place(std::make_shared<ZELMenu2001>(), "ZELMenu", 20, 20);
        menu->SetPicture(0, forms::MakePicture(FiguraMenu(kNormale)));
        menu->SetPicture(2, forms::MakePicture(FiguraMenu(kEvidenziato)));
        Settle();
        ASSERT_EQ(menu->ListCount(), 2);
    }
    gfx::Point Item(int i) const { return {20 + 10, 20 + 1 + i * 10 + 5}; }

    std::shared_ptr<ZELMenu2001> menu;
};

TEST_F(MostraItemTest, AStateOutsideTheThreePicturesIsReportedAndChangesNothing) {
    driver.MoveTo(Item(0));
    ASSERT_EQ(menu->ListIndex(), 0);
    for (const std::int32_t stato : {3, 7, -1}) {
        user.showings.clear();
        user.Answer(vbIgnore);  // go on after the report
        menu->MostraItem(stato, 0);
        ASSERT_EQ(user.showings.size(), 1u) << stato;
        EXPECT_NE(user.showings[0].richiesta.messaggio.find("MostraItem"), std::string::npos);
        EXPECT_EQ(menu->StatoItem(0), 2) << stato;
        EXPECT_EQ(menu->ListIndex(), 0) << stato;
        EXPECT_EQ(driver.PixelAt(Item(0).x, Item(0).y), kEvidenziato) << stato;
    }
}

TEST_F(MostraItemTest, AnItemBeyondTheTableIsNeverRememberedAsPointedAt) {
    std::vector<std::string> eventi;
    menu->ItemChangeStatus = [&](int i, std::int32_t s) {
        eventi.push_back(std::to_string(i) + " " + std::to_string(s));
    };
    for (const int numero : {256, 1000, -5}) {
        menu->MostraItem(2, numero);
        EXPECT_EQ(menu->ListIndex(), -1) << numero;
    }
    // The item is still reported to the host.
    EXPECT_EQ(eventi, (std::vector<std::string>{"256 2", "1000 2", "-5 2"}));
    // The pointer then goes on from nothing pointed at.
    eventi.clear();
    driver.MoveTo(Item(1));
    EXPECT_EQ(menu->ListIndex(), 1);
    EXPECT_EQ(eventi, (std::vector<std::string>{"1 2"}));
    EXPECT_EQ(driver.PixelAt(Item(1).x, Item(1).y), kEvidenziato);
    EXPECT_TRUE(user.showings.empty());
}

}  // namespace
}  // namespace vek::controls
