// The .dat reader over real files: the whole UIUC database copy, and the curated files against
// their .arf conversions.
#include "core/airfoil_file.h"
#include "core/dat_file.h"
#include "core/module_common.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;
using namespace Module_Common;

namespace {

const fs::path kAirfoils = TAVELO_AIRFOILS_DIR;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The kind of a refusal: its reason without the file name, the line and the numbers.
std::string kindOf(const std::string& reason, const std::string& name) {
    std::string kind = reason.substr(name.size() + 2);
    kind = std::regex_replace(kind, std::regex("^Line [0-9]+: "), "");
    return std::regex_replace(kind, std::regex("[0-9]+"), "#");
}

TEST(DatDatabase, EveryFileReadsOrIsRefusedWithAReason) {
    const std::vector<fs::path> files = filesIn(kAirfoils / "uiuc");
    ASSERT_EQ(files.size(), 1580u);

    int selig = 0;
    int lednicer = 0;
    long points = 0;
    std::map<std::string, std::set<std::string>> refused; // kind -> files
    for (const fs::path& path : files) {
        const std::string name = path.filename().string();
        DatContour contour;
        const Status status = parseDat(slurp(path), name, contour);
        if (!status) {
            refused[kindOf(status.reason(), name)].insert(name);
            continue;
        }
        (contour.layout == DatLayout::Selig ? selig : lednicer) += 1;
        points += static_cast<long>(contour.x.size());

        // The file read into the shared state holds the same contour.
        resetToProgramStart();
        ASSERT_TRUE(Read_Dat(path.string()).ok()) << name;
        ASSERT_EQ(N.get(), static_cast<double>(contour.x.size())) << name;
        for (std::size_t i = 0; i < contour.x.size(); ++i) {
            ASSERT_EQ(XI(i + 1), contour.x[i]) << name << " point " << i + 1;
            ASSERT_EQ(YI(i + 1), contour.y[i]) << name << " point " << i + 1;
        }
    }

    // Measured once and held: a change in how any file reads shows here.
    EXPECT_EQ(selig, 560);
    EXPECT_EQ(lednicer, 1019);
    EXPECT_EQ(points, 100090);
    const std::map<std::string, std::set<std::string>> expectedRefusals = {
        {"the counts # # announce no lower surface: one open curve is not a contour",
         {"naca1.dat"}},
    };
    EXPECT_EQ(refused, expectedRefusals);
}

// The layout of each curated file as its table in the airfoils README gives it.
const std::set<std::string> kCuratedLednicer = {
    "n0012.dat",  "n64012.dat",  "clarky.dat",   "rae2822.dat", "nlf416.dat",
    "goe387.dat", "fx63137.dat", "sc20402.dat",  "sc20714.dat", "e864.dat",
    "HS1430.DAT", "e297.dat",    "ste87151.dat", "e850.dat",    "fxlv152.dat",
    "goe187.dat", "ua79sff.dat", "e664ex.dat",   "giiid.dat",
};

// The .arf conversions hold the same contours rounded to five decimals, the title trimmed and
// kept byte for byte. They round the decimal text, this reader rounds nothing, so a point may
// differ from its conversion by at most half a unit of the fifth decimal.
TEST(DatDatabase, CuratedFilesMatchTheirArfConversions) {
    int compared = 0;
    for (const fs::path& path : filesIn(kAirfoils / "dat")) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        DatContour contour;
        const Status status = parseDat(slurp(path), name, contour);
        if (name == "naca1.dat") { // one open curve, not converted either
            EXPECT_FALSE(status.ok());
            continue;
        }
        ASSERT_TRUE(status.ok()) << status.reason();
        EXPECT_EQ(contour.layout == DatLayout::Lednicer, kCuratedLednicer.contains(name));

        // The title of naca633418 holds a comma, which an .arf title keeps only in quotes.
        const std::string stem = path.stem().string();
        const fs::path arf =
            kAirfoils / "arf" / (stem + (stem == "naca633418" ? "_quoted" : "") + ".arf");
        resetToProgramStart();
        const Status arfStatus = Read_Airfoil(arf.string());
        ASSERT_TRUE(arfStatus.ok()) << arfStatus.reason();

        EXPECT_EQ(contour.title, Title.get());
        ASSERT_EQ(static_cast<double>(contour.x.size()), N.get());
        for (std::size_t i = 0; i < contour.x.size(); ++i) {
            // XI and YI hold the .arf values as read, before any percent rescale.
            ASSERT_LE(std::fabs(contour.x[i] - XI(i + 1)), 0.5e-5 + 1e-12) << "point " << i + 1;
            ASSERT_LE(std::fabs(contour.y[i] - YI(i + 1)), 0.5e-5 + 1e-12) << "point " << i + 1;
        }
        ++compared;
    }
    EXPECT_EQ(compared, 43);
}

} // namespace
