// The text view's icon table, as the article document relies on it.
#include <gtest/gtest.h>

#include "articles/VekTextCtrl.h"
#include "support/ErrorOf.h"

namespace vek {
namespace {

// Checks the icon table of a view without a form: it is empty after a load, reaches index 0 with
// its first entry, raises the link event for that icon and is emptied by the next load.
TEST(VekTextCtrlBase, IconTableGrowsAndALoadEmptiesIt) {
    auto vista = std::make_shared<VekTextCtrl>();
    vista->SetTestoRTF("{\\rtf1\\ansi A B C}");
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), -1);
    vista->AddMediaBookmark(2, 7);
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), 0);
    std::vector<std::pair<std::int32_t, std::string>> eventi;
    vista->ClickSuLink = [&](std::int32_t tag, const std::string& tipo) { eventi.emplace_back(tag, tipo); };
    EXPECT_TRUE(vista->SelectMediaIcon(0));
    ASSERT_EQ(eventi.size(), 1u);
    // The event carries the entry's second value, 7, rather than its position, 2.
    EXPECT_EQ(eventi[0], std::make_pair(std::int32_t{7}, std::string("M")));
    EXPECT_EQ(test::ErrorOf([&] { EXPECT_TRUE(vista->SelectMediaIcon(1)); }), 9);
    vista->SetTestoRTF("{\\rtf1\\ansi D}");
    EXPECT_EQ(vista->MaxIndexMediaBookmark(), -1);
}

}  // namespace
}  // namespace vek
