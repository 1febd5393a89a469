// The whole airfoil database respaced at the counts users pick: the first and last new points
// must keep the y of the input's first and last points, the trailing edges XFOIL closes its
// contour between.

#include "core/dat_file.h"
#include "core/module_common.h"
#include "respacing/along_x/respacing_run.h"
#include "respacing_fixtures.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Module_Common;

TEST(Database, FirstAndLastNewPointsKeepTheTrailingEdgesY) {
    const std::filesystem::path folder = std::filesystem::path(TAVELO_AIRFOILS_DIR) / "uiuc";
    if (!std::filesystem::is_directory(folder)) {
        GTEST_SKIP() << "no airfoil database at " << folder;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    ASSERT_GT(files.size(), 1000u);

    constexpr double kTolerance = 0.002; // of the chord
    int respaced = 0;
    for (const char* text : {"51", "81", "160", "250"}) {
        for (const auto& file : files) {
            fixtures::programStart();
            if (!Read_Dat(file.string())) {
                continue;
            }
            Olcek = 1.0;
            Loaded = true;
            if (Run_Respacing(text).outcome != RunOutcome::Done) {
                continue;
            }
            ++respaced;
            const double n = N;
            const double ni = NI;
            EXPECT_NEAR(YI(1), Y(1), kTolerance) << file.filename() << " at " << text;
            EXPECT_NEAR(YI(ni), Y(n), kTolerance) << file.filename() << " at " << text;
        }
    }
    // Most of the database suits the method; a count far below means the readers or the run
    // refuse what they should take.
    EXPECT_GT(respaced, 4 * 1400);
}
