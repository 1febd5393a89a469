// readAirfoil over real files: the whole UIUC database copy, and the curated files against
// their .arf conversions.
#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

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

// The lines of a file as a text editor numbers them (CR LF, LF or CR each end one).
std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            lines.push_back(line);
            line.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += bytes[i];
        }
    }
    lines.push_back(line);
    return lines;
}

// Folds the bits of a double into a running FNV-1a hash.
void fold(std::uint64_t& hash, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) {
        hash = (hash ^ ((bits >> (8 * i)) & 0xFF)) * 0x100000001B3ULL;
    }
}

// Every file of the database reads as before the readers became values: the figures below were
// measured once when the old reader and this one were compared point by point over all 1580
// files (same points, same order, same lines) and are held here. Each point also stands on the
// line it names: that line holds exactly its two numbers.
TEST(DatDatabase, EveryFileReadsToTheSamePointsOrIsRefusedWithAReason) {
    if (!fs::is_directory(kAirfoils / "uiuc")) {
        GTEST_SKIP() << "no " << kAirfoils / "uiuc";
    }
    const std::vector<fs::path> files = filesIn(kAirfoils / "uiuc");
    ASSERT_EQ(files.size(), 1580u);

    std::map<std::string, int> layouts;
    long points = 0;
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    std::map<std::string, std::set<std::string>> refused; // kind -> files
    for (const fs::path& path : files) {
        const std::string name = path.filename().string();
        const std::string bytes = slurp(path);
        const Result<AirfoilRead> read = readAirfoilWithLayout(bytes, name);
        if (!read) {
            refused[kindOf(read.reason(), name)].insert(name);
            continue;
        }
        ++layouts[std::string(read->layout->name)];
        const Airfoil& airfoil = read->airfoil;
        points += static_cast<long>(airfoil.points.size());
        const std::vector<std::string> lines = linesOf(bytes);
        ASSERT_EQ(airfoil.lines.size(), airfoil.points.size()) << name;
        for (std::size_t i = 0; i < airfoil.points.size(); ++i) {
            fold(hash, airfoil.points[i].x);
            fold(hash, airfoil.points[i].y);
            const long line = airfoil.lines[i];
            ASSERT_TRUE(line >= 1 && static_cast<std::size_t>(line) <= lines.size()) << name;
            std::istringstream words(lines[static_cast<std::size_t>(line) - 1]);
            std::string x;
            std::string y;
            std::string more;
            words >> x >> y;
            ASSERT_FALSE(words >> more) << name << " line " << line;
            ASSERT_EQ(std::strtod(x.c_str(), nullptr), airfoil.points[i].x) << name << " " << i;
            ASSERT_EQ(std::strtod(y.c_str(), nullptr), airfoil.points[i].y) << name << " " << i;
        }
    }

    const std::map<std::string, int> expectedLayouts = {{"Selig", 560}, {"Lednicer", 1019}};
    EXPECT_EQ(layouts, expectedLayouts);
    EXPECT_EQ(points, 100090);
    EXPECT_EQ(hash, 0xD07464D525AEE495ULL); // the points of all 1579 files, bit for bit
    const std::map<std::string, std::set<std::string>> expectedRefusals = {
        {"the counts # # announce no lower surface: one open curve is not a contour (read as "
         "Lednicer)",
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
    if (!fs::is_directory(kAirfoils / "dat")) {
        GTEST_SKIP() << "no " << kAirfoils / "dat";
    }
    int compared = 0;
    for (const fs::path& path : filesIn(kAirfoils / "dat")) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        const Result<AirfoilRead> dat = readAirfoilWithLayout(slurp(path), name);
        if (name == "naca1.dat") { // one open curve, not converted either
            EXPECT_FALSE(dat.ok());
            continue;
        }
        ASSERT_TRUE(dat.ok()) << dat.reason();
        EXPECT_EQ(dat->layout->name, kCuratedLednicer.contains(name) ? "Lednicer" : "Selig");

        // The title of naca633418 holds a comma, which an .arf title keeps only in quotes.
        const std::string stem = path.stem().string();
        const fs::path arfPath =
            kAirfoils / "arf" / (stem + (stem == "naca633418" ? "_quoted" : "") + ".arf");
        const Result<AirfoilRead> arf = readAirfoilWithLayout(slurp(arfPath), arfPath.string());
        ASSERT_TRUE(arf.ok()) << arf.reason();
        EXPECT_EQ(arf->layout->name, ".arf");

        EXPECT_EQ(dat->airfoil.title, arf->airfoil.title);
        ASSERT_EQ(dat->airfoil.points.size(), arf->airfoil.points.size());
        for (std::size_t i = 0; i < dat->airfoil.points.size(); ++i) {
            const Point a = dat->airfoil.points[i];
            const Point b = arf->airfoil.points[i];
            ASSERT_LE(std::fabs(a.x - b.x), 0.5e-5 + 1e-12) << "point " << i + 1;
            ASSERT_LE(std::fabs(a.y - b.y), 0.5e-5 + 1e-12) << "point " << i + 1;
        }
        ++compared;
    }
    EXPECT_EQ(compared, 43);
}

// The layout is told by the content: every file of the database is a .dat file, every .arf
// file an .arf file, whatever its name.
TEST(DatDatabase, TheLayoutIsToldByTheContent) {
    if (!fs::is_directory(kAirfoils / "arf")) {
        GTEST_SKIP() << "no " << kAirfoils / "arf";
    }
    int checked = 0;
    for (const fs::path& path : filesIn(kAirfoils / "arf")) {
        const Result<AirfoilRead> read = readAirfoilWithLayout(slurp(path), "renamed.dat");
        if (path.filename() == "naca633418.arf") { // its title holds an unquoted comma
            EXPECT_EQ(read.reason(), "renamed.dat: Line 1: the point count '3-418' is not a "
                                     "number (read as .arf)");
            continue;
        }
        ASSERT_TRUE(read.ok()) << path << ": " << read.reason();
        EXPECT_EQ(read->layout->name, ".arf") << path;
        ++checked;
    }
    EXPECT_EQ(checked, 43);
}

} // namespace
