/*
 * Checks that an error thrown as VbError and caught as std::exception still yields its number,
 * source and description, and that CollectingReporter stores corruption reports in call order.
 */
#include "platform/base/Reporter.h"
#include "platform/base/VbError.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

TEST(VbErrorTest, CarriesNumberSourceAndDescriptionThroughStdException) {
    try {
        throw VbError(438, "Form1", "Proprieta' o metodo non supportati");
    } catch (const std::exception& e) {
        const auto* vb = dynamic_cast<const VbError*>(&e);
        // Stops the test here, as the lines below dereference the pointer.
        ASSERT_NE(vb, nullptr);
        EXPECT_EQ(vb->number, 438);
        EXPECT_EQ(vb->source, "Form1");
        EXPECT_STREQ(e.what(), "Proprieta' o metodo non supportati");
    }
}

TEST(ReporterTest, CollectingReporterKeepsEveryReportInOrder) {
    CollectingReporter r;
    r.Corruption(4, "bad hex");
    r.Corruption(9, "unbalanced brace");
    // Entry 1 is read next, so a shorter list must end the test.
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[1].where, 9u);
    EXPECT_EQ(r.entries[1].what, "unbalanced brace");
}

}  // namespace
}  // namespace vek
