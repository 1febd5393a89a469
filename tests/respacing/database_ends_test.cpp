// The whole airfoil database respaced at the counts users pick: the first and last new points
// must keep the y of the input's first and last points, the trailing edges XFOIL closes its
// contour between.

#include "core/airfoil_io.h"
#include "respacing/respace.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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
    std::vector<Airfoil> airfoils;
    for (const auto& file : files) {
        if (Result<Airfoil> read = readAirfoilFile(file.string())) {
            airfoils.push_back(std::move(*read));
        }
    }
    for (const double count : {51.0, 81.0, 160.0, 250.0}) {
        for (const Airfoil& airfoil : airfoils) {
            Request request;
            request.count = count;
            const Result<Respacing> result = respace(airfoil, request);
            if (!result) {
                continue;
            }
            ++respaced;
            const std::vector<Point>& input = result->worked.points;
            const std::vector<Point>& created = result->respaced.points;
            EXPECT_NEAR(created.front().y, input.front().y, kTolerance)
                << airfoil.title << " at " << count;
            EXPECT_NEAR(created.back().y, input.back().y, kTolerance)
                << airfoil.title << " at " << count;
        }
    }
    // Most of the database suits the method; a count far below means the readers or the run
    // refuse what they should take.
    EXPECT_GT(respaced, 4 * 1400);
}
