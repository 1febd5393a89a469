/*
 * Checks the state a run works on and the bounds-checked tables in it. The scalars remember
 * whether they were ever assigned apart from the value they read as, so the tests ask for both.
 * The table tests pin the inclusive index range, the error text that names the table, and the
 * zeroing that clears rows only as far as a count reaches.
 */
#include "respacing/along_x/module_common.h"

#include <gtest/gtest.h>
#include <memory>
#include <numbers>

TEST(CommonState, AtProgramStartEveryScalarIsUnsetAndReadsAsZero) {
    const auto state = std::make_unique<CommonState>();
    EXPECT_FALSE(state->N.isSet());
    EXPECT_FALSE(state->NI.isSet());
    EXPECT_FALSE(state->Title.isSet());
    EXPECT_FALSE(state->Loaded.isSet());
    EXPECT_FALSE(state->Loaded);
    EXPECT_EQ(state->N + 1, 1.0);
    EXPECT_EQ(state->Title.get(), "");
    EXPECT_EQ(state->X(1000), 0.0);
    EXPECT_EQ(state->Coef(1000, 4), 0.0);
}

TEST(CommonState, FormLoadSetsPiToTheNearestDouble) {
    const auto state = std::make_unique<CommonState>();
    EXPECT_FALSE(state->Pi.isSet());
    state->Form_Load();
    EXPECT_EQ(state->Pi.get(), std::numbers::pi);
}

TEST(CommonState, TwoStatesShareNothing) {
    const auto first = std::make_unique<CommonState>();
    first->X(5) = 3;
    first->Coef(7, 2) = 4;
    // Assigning 0 still marks N as set, although an unset N also reads as 0; the copy below must
    // carry that mark over.
    first->N = 0.0;
    first->Title = "first";
    const auto second = std::make_unique<CommonState>();
    EXPECT_EQ(second->X(5), 0.0);
    EXPECT_EQ(second->Coef(7, 2), 0.0);
    EXPECT_FALSE(second->N.isSet());
    // A copy is a state of its own too.
    *second = *first;
    second->X(5) = 6;
    second->Title = "second";
    EXPECT_EQ(first->X(5), 3.0);
    EXPECT_EQ(first->Title.get(), "first");
    EXPECT_EQ(second->Coef(7, 2), 4.0);
    EXPECT_TRUE(second->N.isSet());
}

TEST(Table, EveryIndexOutsideTheRangeFails) {
    PointTable t("T");
    EXPECT_NO_THROW(t(0) = 1);
    EXPECT_NO_THROW(t(1000) = 1);
    EXPECT_THROW(t(1001), IndexError);
    EXPECT_THROW(t(-1), IndexError);
    EXPECT_THROW(t(1001.0), IndexError);
    // A fraction below zero must fail too: cutting -0.5 to a whole number first would give index 0
    // and let it pass.
    EXPECT_THROW(t(-0.5), IndexError);
    // 1e300 fits no int, so the range has to be tested on the double before any conversion.
    EXPECT_THROW(t(1e300), IndexError);
    EXPECT_NO_THROW(t(1000.0));

    Table2<1000, 4> coef("Coef");
    EXPECT_NO_THROW(coef(1000, 4) = 1);
    EXPECT_THROW(coef(1, 5), IndexError);
    EXPECT_THROW(coef(1001, 1), IndexError);
    EXPECT_THROW(coef(-1, 1), IndexError);
    try {
        t(1001);
        FAIL();
    } catch (const IndexError& e) {
        EXPECT_STREQ(e.what(), "Index 1001 is outside the table T (0 to 1000)");
    }
}

// A run that makes its tables without zeroing them zeroes the cells its counts reach: exactly
// cells 0 to the count's whole part, and of the coefficients every column of those rows.
TEST(Table, ZeroingThroughACountReachesItsWholePartAndNoFurther) {
    PointTable t("T");
    Table2<1000, 4> coef("Coef");
    const struct {
        double last;
        // For 2.5 the whole part is 2, so cells 0 to 2 become zero and 3 is the first kept; -1
        // clears nothing.
        int firstKept; // the first index that keeps its 7
    } cases[] = {{-1.0, 0}, {0.0, 1}, {2.5, 3}, {160.0, 161}, {1000.0, 1001}};
    // Every case refills both tables with 7, so zeros left by the case before cannot hide a cell
    // that was missed.
    for (const auto& c : cases) {
        for (int i = 0; i <= 1000; ++i) {
            t(i) = 7.0;
            for (int k = 0; k <= 4; ++k) {
                coef(i, k) = 7.0;
            }
        }
        t.zeroThrough(c.last);
        coef.zeroRowsThrough(c.last);
        for (int i = 0; i <= 1000; ++i) {
            const double expected = i < c.firstKept ? 0.0 : 7.0;
            ASSERT_EQ(t(i), expected) << c.last << " at " << i;
            for (int k = 0; k <= 4; ++k) {
                ASSERT_EQ(coef(i, k), expected) << c.last << " at " << i << ", " << k;
            }
        }
    }
    EXPECT_THROW(t.zeroThrough(1001.0), IndexError);
    EXPECT_THROW(coef.zeroRowsThrough(1001.0), IndexError);
}
