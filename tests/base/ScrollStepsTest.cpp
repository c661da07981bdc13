// Whole-line steps along a view's line edges, as a wheel notch scrolls.
#include "platform/base/ScrollSteps.h"

#include <gtest/gtest.h>

#include <vector>

namespace vek {
namespace {

TEST(ScrollStepsTest, StepsFromTheLineAtTheTopAndStopsAtTheEnds) {
    const std::vector<int> edges = {0, 10, 30, 35, 60, 100};  // lines of their own heights
    const auto at = [&edges](std::size_t i) { return edges[i]; };
    const struct {
        int from, steps, expected;
    } cases[] = {
        {0, 3, 35},      // three lines down from the top
        {0, 1, 10},
        {35, -3, 0},     // and back
        {35, -2, 10},
        {12, 1, 30},     // from inside a line: that line counts as the one at the top
        {12, -1, 10},
        {60, 3, 100},    // past the last edge: the last one
        {10, -3, 0},     // past the first: the first
        {20, 0, 20},     // no step: where it was
        {-5, 1, 0},
        {200, -1, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepAlongEdges(edges.size(), at, c.from, c.steps), c.expected) << c.from << " " << c.steps;
    }
    EXPECT_EQ(StepAlongEdges(0, at, 7, 3), 7) << "no lines";
}

}  // namespace
}  // namespace vek
