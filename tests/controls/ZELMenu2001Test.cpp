// The picture menu: item bands from the marker column, hit-testing, pointing and clicks.
#include "controls/ZELMenu2001.h"

#include <gtest/gtest.h>

#include "ControlsFixture.h"

namespace vek::controls {
namespace {

using test::ControlsTest;

// Checks how a picture's last column divides a menu into items, and how the menu then reacts to
// pointing, clicking, new pictures and rolling open. The first tests call the band reader and the
// hit test directly, with positions in twips at 15 per pixel. The rest place a real menu, move a
// simulated pointer over it and compare pixels and one ordered list of events. Item indexes start
// at 0, and -1 means no item.
constexpr gfx::Color kBg = gfx::Rgb(255, 255, 255);
constexpr gfx::Color kRed = gfx::Rgb(255, 0, 0);
constexpr gfx::Color kBlue = gfx::Rgb(0, 0, 255);

// A picture `height` rows high whose marker column holds `markers` from row 0 on (the
// rest background), its face in `face`.
gfx::Bitmap MenuPicture(const std::vector<gfx::Color>& markers, int height, gfx::Color face, int width = 30) {
    gfx::Bitmap bmp(width, height, face);
    // Rows past the end of the marker list get the background, so a short list still closes its
    // last band as long as the picture is taller.
    for (int y = 0; y < height; ++y) bmp.SetPixel(width - 1, y, y < static_cast<int>(markers.size()) ? markers[y] : kBg);
    return bmp;
}

// A band over rows 1 and 2 runs from 1 x 15 = 15 to 3 x 15 - 1 = 44, both ends included. So 44
// still hits item 0 and 45 already hits item 1, while 75 falls in the gap after row 4.
TEST(MenuBands, TheMarkerColumnGivesTheItems) {
    const std::vector<gfx::Color> r = {kBg, kRed, kRed, kBlue, kBlue, kBg, kBg, kRed, kBg};
    const std::vector<ItemMenu> items = LeggiBandeMenu(MenuPicture(r, 10, kBg), 15);
    ASSERT_EQ(items.size(), 3u);
    // Two touching bands of different colours are two items.
    EXPECT_EQ(items[0].Inizio, 15);
    EXPECT_EQ(items[0].Fine, 3 * 15 - 1);
    EXPECT_EQ(items[1].Inizio, 45);
    EXPECT_EQ(items[1].Fine, 5 * 15 - 1);
    EXPECT_EQ(items[2].Inizio, 105);
    EXPECT_EQ(items[2].Fine, 8 * 15 - 1);
    struct Case {
        std::int32_t y;
        int item;
    } cases[] = {{0, -1}, {15, 0}, {44, 0}, {45, 1}, {74, 1}, {75, -1}, {110, 2}, {200, -1}};
    for (const Case& c : cases) EXPECT_EQ(ItemEvidenziato(items, c.y), c.item) << c.y;
}

// In the first picture the face is red and only the last column is background, so the face must
// not count. In the second, rows 2 to 4 are red with no background row after them: the band is
// counted as an item, but no position hits it.
TEST(MenuBands, AnAllBackgroundColumnHasNoItemsAndABandToTheLastRowIsNeverHit) {
    EXPECT_TRUE(LeggiBandeMenu(MenuPicture({}, 10, kRed), 15).empty());
    const std::vector<ItemMenu> open = LeggiBandeMenu(MenuPicture({kBg, kBg, kRed, kRed, kRed}, 5, kBg), 15);
    ASSERT_EQ(open.size(), 1u);
    for (std::int32_t y = 0; y < 100; ++y) EXPECT_EQ(ItemEvidenziato(open, y), -1);
}

TEST(MenuBands, ThereAreAtMost256Items) {
    std::vector<gfx::Color> markers{kBg};
    // Alternating colours make 300 one-row bands, which with a background row at either end fill
    // the 302 rows. Reading must stop at the limit rather than run past it.
    for (int i = 0; i < 300; ++i) markers.push_back(i % 2 ? kRed : kBlue);
    markers.push_back(kBg);
    EXPECT_EQ(LeggiBandeMenu(MenuPicture(markers, 302, kBg), 15).size(), static_cast<std::size_t>(kMaxItemMenu));
}

class MenuTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        menu = Place(std::make_shared<ZELMenu2001>(), "ZELMenu", 20, 20);
        // Three 10-row items from row 1, face green normal and blue highlighted.
        std::vector<gfx::Color> m{kBg};
        // The items touch, so their colours alternate to keep them apart: rows 1 to 10, 11 to 20
        // and 21 to 30. The background in row 31 closes the last one.
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 10; ++k) m.push_back(i % 2 ? kRed : kBlue);
        m.push_back(kBg);
        menu->SetPicture(0, forms::MakePicture(MenuPicture(m, 32, gfx::Rgb(0, 160, 0), 60)));
        // The highlighted picture has an empty marker column, so the three items can come only
        // from the normal picture.
        menu->SetPicture(2, forms::MakePicture(MenuPicture({}, 32, gfx::Rgb(0, 0, 200), 60)));
        // The three callbacks share one list, which lets tests check the order between different
        // events and not just their number.
        menu->ItemClick = [this](int i) { events.push_back("click " + std::to_string(i)); };
        menu->ItemChangeStatus = [this](int i, std::int32_t s) {
            events.push_back("status " + std::to_string(i) + " " + std::to_string(s));
        };
        menu->Click = [this] { events.push_back("Click"); };
        Settle();
    }
    // The middle of item i on screen, with the menu placed at (20, 20): item 1 is at y = 20 + 1 +
    // 10 + 5 = 36.
    gfx::Point Item(int i) const { return {20 + 30, 20 + 1 + i * 10 + 5}; }

    std::shared_ptr<ZELMenu2001> menu;
    std::vector<std::string> events;
};

// The 60-pixel picture gives a menu 59 wide, cutting off the marker column. The last visible
// column, 58, must therefore show the green face.
TEST_F(MenuTest, TheNormalPictureSizesTheMenuAndHidesTheMarkerColumn) {
    EXPECT_EQ(menu->ListCount(), 3);
    EXPECT_EQ(menu->ListIndex(), -1);
    EXPECT_EQ(menu->Bounds().Width(), 59);
    EXPECT_EQ(menu->Bounds().Height(), 32);
    EXPECT_EQ(driver.PixelAt(20 + 58, 25), gfx::Rgb(0, 160, 0));
    EXPECT_EQ(menu->TipoControllo(), "MenuZEL");
}

// Moving from item 0 to item 1 restores the old item before highlighting the new one, and the
// order of the status events shows it.
TEST_F(MenuTest, PointingHighlightsOneBandAtATime) {
    driver.MoveTo(Item(0));
    EXPECT_EQ(menu->ListIndex(), 0);
    EXPECT_EQ(driver.PixelAt(Item(0).x, Item(0).y), gfx::Rgb(0, 0, 200));
    EXPECT_EQ(driver.PixelAt(Item(1).x, Item(1).y), gfx::Rgb(0, 160, 0));
    EXPECT_EQ(menu->PicSfondo().MousePointer(), forms::vbCustom);
    driver.MoveTo(Item(1));
    EXPECT_EQ(driver.PixelAt(Item(0).x, Item(0).y), gfx::Rgb(0, 160, 0));
    EXPECT_EQ(driver.PixelAt(Item(1).x, Item(1).y), gfx::Rgb(0, 0, 200));
    EXPECT_EQ(events, (std::vector<std::string>{"status 0 2", "status 0 0", "status 1 2"}));
    driver.MoveTo({20 + 30, 20});  // row 0: the background
    EXPECT_EQ(menu->ListIndex(), -1);
    EXPECT_EQ(menu->PicSfondo().MousePointer(), forms::vbDefault);
}

TEST_F(MenuTest, AClickOnAnItemRaisesItemClickThenClick) {
    driver.MoveTo(Item(2));
    events.clear();
    driver.Click(Item(2));
    EXPECT_EQ(events, (std::vector<std::string>{"click 2", "Click"}));
    events.clear();
    // Row 0 belongs to no item: item 2 loses its highlight, then Click comes without ItemClick.
    driver.Click({20 + 30, 20});
    EXPECT_EQ(events, (std::vector<std::string>{"status 2 0", "Click"}));
}

TEST_F(MenuTest, ADisabledItemIsNotHighlightedNorClickedAndSaysSo) {
    // The state comes first, then the item: this puts item 1 in state 1, disabled. Pointing at it
    // raises no status event, so a click leaves just the plain Click in the list.
    menu->MostraItem(1, 1);
    menu->SetDescrizioneItem(1, "Atlanti");
    events.clear();
    driver.MoveTo(Item(1));
    EXPECT_EQ(menu->ListIndex(), -1);
    EXPECT_EQ(menu->PicSfondo().ToolTipText(), "Atlanti (disabilitato)");
    EXPECT_EQ(menu->PicSfondo().MousePointer(), forms::vbCustom);
    driver.Click(Item(1));
    EXPECT_EQ(events, (std::vector<std::string>{"Click"}));
}

// Setting the index from code acts as pointing and clicking together. Even -1 raises ItemClick,
// after the old highlight is taken off, but the plain Click does not come.
TEST_F(MenuTest, SettingListIndexPointsAndClicks) {
    driver.MoveTo(Item(0));
    events.clear();
    EXPECT_TRUE(menu->SetListIndex(-1));
    EXPECT_EQ(events, (std::vector<std::string>{"status 0 0", "click -1"}));
}

TEST_F(MenuTest, ANewPictureDropsTheOldItemsAndHighlight) {
    driver.MoveTo(Item(2));
    // One item, still open at the last row: none of the old third item's place survives.
    std::vector<gfx::Color> m(32, kBg);
    // Rows 25 to 31 are marked down to the picture's end, so this band counts as an item yet can't
    // be hit. Pointing at row 28 must therefore never highlight item 0.
    for (int y = 25; y < 32; ++y) m[static_cast<std::size_t>(y)] = kRed;
    menu->SetPicture(0, forms::MakePicture(MenuPicture(m, 32, gfx::Rgb(0, 160, 0), 60)));
    Settle();
    EXPECT_EQ(menu->ListCount(), 1);
    EXPECT_EQ(driver.PixelAt(Item(2).x, Item(2).y), gfx::Rgb(0, 160, 0));
    EXPECT_EQ(menu->ListIndex(), 2);  // as it was
    events.clear();
    driver.MoveTo({Item(2).x, 20 + 28});
    EXPECT_TRUE(std::find(events.begin(), events.end(), "status 0 2") == events.end());
}

TEST_F(MenuTest, RollingOpenGoesThroughTenHeights) {
    menu->SetVisible(false);
    // The height set here is the one the roll must end at.
    menu->Move(menu->Left(), menu->Top(), menu->Width(), 4500);
    std::vector<int> heights;
    menu->Mostra(1, true);
    EXPECT_TRUE(menu->Visible());
    while (menu->EffettoInCorso()) {
        // The height is read before the clock moves, so the first entry is the roll's starting
        // height and each further one follows a 50 ms step.
        heights.push_back(menu->Height());
        driver.AdvanceClock(50);
    }
    EXPECT_EQ(heights.front(), 0);  // 1 twip: under a pixel
    EXPECT_EQ(heights.size(), 10u);
    EXPECT_EQ(menu->Height(), 4500);
    EXPECT_TRUE(menu->Visible());
}

TEST_F(MenuTest, HidingDuringARollStopsIt) {
    menu->Move(menu->Left(), menu->Top(), menu->Width(), 4500);
    menu->Mostra(1, false);
    driver.AdvanceClock(100);
    // Hiding comes while the roll is under way. It must also put back the full height, or the menu
    // would keep a partly rolled one; the further 100 ms show that no later step changes it.
    menu->Mostra(0, false);
    driver.AdvanceClock(100);
    EXPECT_FALSE(menu->EffettoInCorso());
    EXPECT_EQ(menu->Height(), 4500);
    EXPECT_FALSE(menu->Visible());
}

}  // namespace
}  // namespace vek::controls
