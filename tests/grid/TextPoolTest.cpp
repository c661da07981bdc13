// The cell texts' pool: texts stay whole as it grows, and copies and moves carry them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/grid/CellStore.h"
#include "platform/grid/TextPool.h"

namespace vek::grid {
namespace {

// Adds `count` texts of rising length and answers where each starts.
std::vector<std::pair<std::uint32_t, std::string>> Fill(TextPool& pool, int count) {
    std::vector<std::pair<std::uint32_t, std::string>> added;
    for (int i = 0; i < count; ++i) {
        std::string text(static_cast<std::size_t>(i % 70), static_cast<char>('a' + i % 26));
        added.emplace_back(pool.Add(text), text);
    }
    return added;
}

void ExpectHolds(const TextPool& pool, const std::vector<std::pair<std::uint32_t, std::string>>& added) {
    for (const auto& [at, text] : added) EXPECT_EQ(pool.View().substr(at, text.size()), text);
}

TEST(TextPool, TextsStayWholeAcrossEveryGrowth) {
    // From empty through many doublings, with empty texts and texts longer than the room.
    for (const int count : {0, 1, 2, 3, 65, 200, 3000}) {
        TextPool pool;
        const auto added = Fill(pool, count);
        ExpectHolds(pool, added);
        std::size_t total = 0;
        for (const auto& [at, text] : added) total += text.size();
        EXPECT_EQ(pool.size(), total) << count;
        const std::string big(5000, 'z');
        const auto at = pool.Add(big);
        EXPECT_EQ(at, total);
        EXPECT_EQ(pool.View().substr(at), big);
        ExpectHolds(pool, added);
    }
}

TEST(TextPool, CopiesAndMovesCarryTheTexts) {
    TextPool pool;
    const auto added = Fill(pool, 300);
    TextPool copy(pool);
    ExpectHolds(copy, added);
    // The copy grows on its own; the original is untouched.
    const auto at = copy.Add("solo nella copia");
    EXPECT_EQ(copy.View().substr(at), "solo nella copia");
    EXPECT_EQ(pool.size(), at);
    // Assigning over a larger pool, a smaller one, and itself.
    TextPool small;
    small.Add("x");
    copy = small;
    EXPECT_EQ(copy.View(), "x");
    small = pool;
    ExpectHolds(small, added);
    const TextPool& same = small;
    small = same;
    ExpectHolds(small, added);
    // A move leaves the source empty and usable.
    TextPool moved(std::move(small));
    ExpectHolds(moved, added);
    EXPECT_EQ(small.size(), 0u);
    EXPECT_EQ(small.Add("di nuovo"), 0u);
    EXPECT_EQ(small.View(), "di nuovo");
    small = std::move(moved);
    ExpectHolds(small, added);
    // Cleared, the pool starts again from the beginning.
    small.clear();
    EXPECT_EQ(small.View(), "");
    EXPECT_EQ(small.Add("capo"), 0u);
    EXPECT_EQ(small.View(), "capo");
}

TEST(TextPool, ACopiedStoreKeepsItsTextsWhenTheSourceChanges) {
    CellStore store;
    for (int row = 0; row < 100; ++row) {
        Cell cell;
        cell.text = "riga " + std::to_string(row);
        store.Set({row, 0}, cell);
    }
    CellStore copy = store;
    store.Clear();
    Cell other;
    other.text = "altro testo che prende il posto";
    store.Set({0, 0}, other);
    ASSERT_EQ(copy.size(), 100u);
    for (int row = 0; row < 100; ++row) EXPECT_EQ(copy.CellOf(*copy.Find({row, 0})).text, "riga " + std::to_string(row));
    EXPECT_EQ(store.CellOf(*store.Find({0, 0})).text, other.text);
}

}  // namespace
}  // namespace vek::grid
