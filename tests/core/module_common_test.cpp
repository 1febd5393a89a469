/*
 * Holds the program's shared scalars and its bounds-checked tables to their starting state and
 * index limits. The scalars and tables are globals, so each test that uses them begins with
 * resetToProgramStart(), whatever ran before. The range test builds its own tables instead.
 */
#include "core/module_common.h"

#include <gtest/gtest.h>
#include <numbers>

using namespace Module_Common;

TEST(ModuleCommon, ProgramStartLeavesEveryScalarUnsetAndReadingAsZero) {
    resetToProgramStart();
    EXPECT_FALSE(N.isSet());
    EXPECT_FALSE(NI.isSet());
    EXPECT_FALSE(Title.isSet());
    EXPECT_FALSE(Loaded.isSet());
    EXPECT_FALSE(Loaded);
    EXPECT_EQ(N + 1, 1.0);
    EXPECT_EQ(Title.get(), "");
    EXPECT_EQ(X(1000), 0.0);
    EXPECT_EQ(Coef(1000, 4), 0.0);
}

TEST(ModuleCommon, FormLoadSetsPiToTheNearestDouble) {
    resetToProgramStart();
    EXPECT_FALSE(Pi.isSet());
    Form_Load();
    EXPECT_EQ(Pi.get(), std::numbers::pi);
}

TEST(ModuleCommon, ResetClearsTablesAndScalars) {
    resetToProgramStart();
    X(5) = 3;
    Coef(7, 2) = 4;
    // Zero is also what an unset scalar reads as, so isSet() alone tells an assigned 0 from no
    // value.
    N = 0.0;
    EXPECT_TRUE(N.isSet());
    resetToProgramStart();
    EXPECT_EQ(X(5), 0.0);
    EXPECT_EQ(Coef(7, 2), 0.0);
    EXPECT_FALSE(N.isSet());
}

TEST(Table, EveryIndexOutsideTheRangeFails) {
    PointTable t("T");
    EXPECT_NO_THROW(t(0) = 1);
    EXPECT_NO_THROW(t(1000) = 1);
    EXPECT_THROW(t(1001), IndexError);
    EXPECT_THROW(t(-1), IndexError);
    EXPECT_THROW(t(1001.0), IndexError);
    // A fractional index just below zero fails; it is not rounded or cut to 0.
    EXPECT_THROW(t(-0.5), IndexError);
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
