// The one table of formats read and written: names and extensions told apart in any case, the
// default .arf, the writers behind it through the safe save, and the warning on a Selig file
// that XFOIL 6.99 cannot take whole.

#include "core/airfoil_io.h"
#include "core/file_formats.h"
#include "core/input_file.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// A null pointer becomes the word "none", so the cases below can state "no format" as plain text
// and a mismatch prints readably instead of as an address.
std::string nameOf(const FileFormat* format) {
    return format == nullptr ? "none" : std::string(format->name);
}

// The angle stops one step short of a full turn, so the first point is not repeated at the end: a
// count of 4 gives about (1, 0), (0.5, 0.1), (0, 0) and (0.5, -0.1). The title and points depend
// on nothing but the count, so equal counts give equal sections.
Airfoil pointsOnACircle(std::size_t count) {
    Airfoil airfoil{"circle", {}, {}};
    for (std::size_t i = 0; i < count; ++i) {
        const double angle = 2.0 * M_PI * static_cast<double>(i) / static_cast<double>(count);
        airfoil.points.push_back({0.5 + 0.5 * std::cos(angle), 0.1 * std::sin(angle)});
    }
    return airfoil;
}

} // namespace

TEST(FileFormats, NameEachKindOnceWithTheWrittenOnesFirst) {
    std::set<std::string_view> names;
    std::set<std::string_view> extensions;
    bool readOnlySeen = false;
    for (const FileFormat& format : fileFormats()) {
        // A set's insert reports false in second when the value is already there, which is how a
        // duplicate name or extension shows.
        EXPECT_TRUE(names.insert(format.name).second) << format.name;
        EXPECT_TRUE(extensions.insert(format.extension).second) << format.extension;
        EXPECT_EQ(format.extension, "." + std::string(format.name));
        // Once a format without a writer has passed, a later one with a writer fails: txt and af
        // must stand after arf, dat, csv, dxf and svg.
        EXPECT_FALSE(readOnlySeen && format.written()) << format.name;
        readOnlySeen = readOnlySeen || !format.written();
        // Addresses are compared, so the lookup must hand back the table's own entry, not an equal
        // copy.
        EXPECT_EQ(formatNamed(format.name), &format);
    }
    EXPECT_EQ(&arfFormat(), formatNamed("arf"));
    EXPECT_EQ(fileFormats().front().name, "arf");
    // The separator stands only between names, and the names keep the table's order.
    EXPECT_EQ(writtenFormatNames("|"), "arf|dat|csv|dxf|svg");
    EXPECT_EQ(formatNamed("xls"), nullptr);
    EXPECT_EQ(formatNamed("DAT"), nullptr); // -f's names are written as they are listed
    EXPECT_EQ(formatNamed("dat")->filter(), "Selig coordinates, for XFOIL (*.dat)");
    EXPECT_EQ(formatNamed("dxf")->pattern(), "*.dxf");
    // What is read: everything the layouts read, and nothing that no reader takes.
    for (const char* read : {"arf", "dat", "csv", "txt", "af"}) {
        EXPECT_TRUE(formatNamed(read)->read) << read;
    }
    for (const char* notRead : {"dxf", "svg"}) {
        EXPECT_FALSE(formatNamed(notRead)->read) << notRead;
    }
}

TEST(FileFormats, TellAFileByTheExtensionOfItsLastName) {
    const struct {
        const char* path;
        const char* kind;
        const char* written;
    } cases[] = {
        {"out.dat", "dat", "dat"},
        {"OUT.DAT", "dat", "dat"},
        {"a.Csv", "csv", "csv"},
        {"cut/rib.DXF", "dxf", "dxf"},
        {"rib.svg", "svg", "svg"},
        {"notes.txt", "txt", "arf"},
        {"wing.af", "af", "arf"},
        {"dir.dat/out", "none", "arf"},
        {"dir.dat/out.arf", "arf", "arf"},
        {"out", "none", "arf"},
        {"out.arf.bak", "none", "arf"},
        {"dat", "none", "arf"},
        {".dat", "dat", "dat"},
    };
    for (const auto& c : cases) {
        // A dot in a folder name does not count, nor does any but the last in the file name. A
        // bare ".dat" does count as an extension here, although std::filesystem would give it
        // none.
        EXPECT_EQ(nameOf(formatOfName(c.path)), c.kind) << c.path;
        // This lookup has no null answer: notes.txt is known as txt, but txt has no writer, so the
        // choice falls back to arf, just as for a name without an extension.
        EXPECT_EQ(writtenFormatOfName(c.path).name, c.written) << c.path;
    }
}

TEST(FileFormats, WarnOfASeligFileLargerThanXfoilTakes) {
    const FileFormat& dat = *formatNamed("dat");
    // 365 is the last count accepted in silence and 366 the first that warns, so the pair pins the
    // limit from both sides.
    EXPECT_FALSE(writeWarning(dat, pointsOnACircle(365)));
    EXPECT_EQ(writeWarning(dat, pointsOnACircle(366)),
              "warning: 366 points in a Selig file; XFOIL 6.99 takes at most 365 points as its "
              "panel nodes and above that ends without a polar");
    // 1000 points lie far above the limit, so silence here shows that it binds dat alone.
    for (const FileFormat& other : fileFormats()) {
        if (other.name != "dat") {
            EXPECT_FALSE(writeWarning(other, pointsOnACircle(1000))) << other.name;
        }
    }
}

TEST(FileFormats, WriteEveryWrittenKindThroughTheSafeSave) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavelo-formats-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const Airfoil airfoil = pointsOnACircle(40);
    for (const FileFormat& format : fileFormats()) {
        SCOPED_TRACE(format.name);
        const std::string path = (folder / ("out" + std::string(format.extension))).string();
        // These options must match those given to the writer directly below, or the two byte
        // strings could differ.
        const Status written = writeSection(path, format, airfoil, {41.5, true});
        if (!format.written()) {
            EXPECT_EQ(written.reason(), "Tavelo reads " + std::string(format.description) +
                                            " but does not write them");
            // The refusal has to come before a file is created, not merely end in an error.
            EXPECT_FALSE(std::filesystem::exists(path));
            continue;
        }
        ASSERT_TRUE(written.ok()) << written.reason();
        const Result<std::string> expected = format.format(airfoil, {41.5, true});
        const Result<std::string> bytes = readInputFile(path);
        ASSERT_TRUE(bytes.ok());
        // The saved file must equal the writer's output byte for byte, so the save may not
        // translate line ends.
        EXPECT_EQ(*bytes, *expected);
    }
    // The options reach their writers: the count of an .arf file, the size of an outline.
    EXPECT_NE(formatNamed("arf")->format(airfoil, {41.5, false})->find("\r\n 41.5 \r\n"),
              std::string::npos);
    EXPECT_NE(formatNamed("svg")->format(airfoil, {std::nullopt, true})->find("mm\""),
              std::string::npos);
    // A writer's refusal, and the safe save's, come back with their reasons.
    EXPECT_EQ(writeSection((folder / "out.dat").string(), *formatNamed("dat"), pointsOnACircle(2))
                  .reason(),
              "There are 2 new points; a .dat file holds at least three");
    // The target is the folder itself, which the save must refuse.
    EXPECT_FALSE(writeSection(folder.string(), arfFormat(), airfoil).ok());
    std::filesystem::remove_all(folder);
}
