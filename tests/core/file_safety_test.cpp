// Reading hostile input and writing through links: bounded reads, regular files only where a
// window must never wait, titles that read back, and saves that follow symbolic links and keep
// the owner of the file they replace.
#include "core/airfoil_file.h"
#include "core/atomic_file.h"
#include "core/dat_file.h"
#include "core/input_file.h"
#include "core/module_common.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace Module_Common;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void spit(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class FileSafety : public ::testing::Test {
protected:
    void SetUp() override {
        resetToProgramStart();
        folder = fs::temp_directory_path() /
                 ("tavelo-safety-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

constexpr const char* kArf = "T\r\n 3 \r\n  1  1.00000  0.00000\r\n  2  0.00000  0.00000\r\n"
                             "  3  1.00000  0.00000\r\n";

} // namespace

// A 200 MB file (sparse: it takes no room on disk) is refused from its size, before a byte of
// it is read; a device that never ends is refused once the bound is passed.
TEST_F(FileSafety, InputsLargerThanTheBoundAreRefusedUnread) {
    const fs::path big = folder / "big.dat";
    spit(big, "T\n");
    fs::resize_file(big, 200u << 20);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {big.string(), "Cannot read '" + big.string() +
                           "': the file is larger than 16 MiB, far more than a coordinate "
                           "file holds"},
        {"/dev/zero", "Cannot read '/dev/zero': the input is larger than 16 MiB, far more than "
                      "a coordinate file holds"},
    };
    for (const Case& c : cases) {
        std::string bytes = "untouched";
        EXPECT_EQ(readInputFile(c.path, bytes).reason(), c.reason);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(Read_Airfoil(c.path).reason(), c.reason);
        EXPECT_EQ(Read_Dat(c.path).reason(), c.reason);
        EXPECT_FALSE(N.isSet() || Title.isSet());
    }

    // Exactly the bound still reads.
    const fs::path largest = folder / "largest.arf";
    spit(largest, kArf);
    fs::resize_file(largest, kMaxInputBytes);
    std::string bytes;
    ASSERT_TRUE(readInputFile(largest.string(), bytes).ok());
    EXPECT_EQ(bytes.size(), kMaxInputBytes);
    EXPECT_TRUE(Read_Airfoil(largest.string()).ok());
    EXPECT_EQ(N.get(), 3);

    std::istringstream endless(std::string(kMaxInputBytes + 1, ' '));
    EXPECT_EQ(Read_Airfoil(endless).reason(),
              "The input is larger than 16 MiB, far more than a coordinate file holds");
}

TEST_F(FileSafety, OnlyRegularFilesPassTheWindowsCheck) {
    const fs::path file = folder / "a.arf";
    spit(file, kArf);
    const fs::path pipe = folder / "pipe.arf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(file, folder / "link.arf");
    struct Case {
        std::string path;
        std::string reason; // empty: accepted
    } cases[] = {
        {file.string(), ""},
        {(folder / "link.arf").string(), ""},
        {pipe.string(),
         "Cannot open '" + pipe.string() + "': it is a pipe, not a file; only files can be opened"},
        {"/dev/null",
         "Cannot open '/dev/null': it is a device, not a file; only files can be opened"},
        {folder.string(), "Cannot open '" + folder.string() + "': Is a directory"},
        {(folder / "none.arf").string(),
         "Cannot open '" + (folder / "none.arf").string() + "': No such file or directory"},
        {"", "Cannot open '': no file name given"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(requireRegularFile(c.path).reason(), c.reason) << c.path;
    }
}

// Titles the .arf writer must quote, and how each reads back. The format has no escape inside
// quotes: a double quote in a quoted title becomes a single quote.
TEST_F(FileSafety, EveryTitleWrittenToAnArfFileReadsBack) {
    const struct {
        const char* title;
        const char* line; // the title line written
        const char* read; // nullptr: no title
    } cases[] = {
        {"NACA 0012(tavelo)", "NACA 0012(tavelo)", "NACA 0012(tavelo)"},
        {"a \"b\" c", "a \"b\" c", "a \"b\" c"}, // not first: kept as it is
        {"\"Quoted\" rest(tavelo)", "\"'Quoted' rest(tavelo)\"", "'Quoted' rest(tavelo)"},
        {"\"", "\"'\"", "'"},
        {"NACA 63,3-418 \"x\"", "\"NACA 63,3-418 'x'\"", "NACA 63,3-418 'x'"},
        {"two\r\nlines", "\"two\r\nlines\"", "two\r\nlines"},
        {"  indented", "\"  indented\"", "  indented"},
        {"", "", nullptr},
    };
    for (const auto& c : cases) {
        resetToProgramStart();
        NewTitle = std::string(c.title);
        NI = 3;
        XI(1) = 1;
        XI(3) = 1;
        std::string bytes;
        ASSERT_TRUE(formatAirfoil(bytes).ok());
        EXPECT_EQ(bytes, std::string(c.line) + std::string(kArf).substr(1)) << c.title;
        resetToProgramStart();
        ASSERT_TRUE(looksLikeArf(bytes)) << c.title;
        ASSERT_TRUE(Read_Airfoil(std::string_view(bytes)).ok()) << c.title;
        EXPECT_EQ(Title.isSet(), c.read != nullptr) << c.title;
        EXPECT_EQ(Title.get(), c.read ? c.read : "") << c.title;
        EXPECT_EQ(N.get(), 3) << c.title;
    }
}

TEST_F(FileSafety, ASymbolicLinkIsWrittenThroughAndKept) {
    spit(folder / "old.arf", "old");
    fs::create_directories(folder / "sub");
    struct Case {
        const char* link;
        const char* leadsTo;
        const char* written;
    } cases[] = {
        {"to-old.arf", "old.arf", "old.arf"},              // replaced through the link
        {"to-new.arf", "new.arf", "new.arf"},              // created through the link
        {"chain.arf", "sub/to-up.arf", "sub/../made.arf"}, // a chain of relative links
    };
    fs::create_symlink("../made.arf", folder / "sub" / "to-up.arf");
    for (const Case& c : cases) {
        fs::create_symlink(c.leadsTo, folder / c.link);
        ASSERT_TRUE(writeFileAtomically((folder / c.link).string(), "new bytes").ok()) << c.link;
        EXPECT_TRUE(fs::is_symlink(folder / c.link)) << c.link;
        EXPECT_EQ(slurp(folder / c.written), "new bytes") << c.link;
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"chain.arf", "made.arf", "new.arf", "old.arf",
                                                   "sub", "to-new.arf", "to-old.arf"}));
}

TEST_F(FileSafety, ALoopingLinkIsRefusedWithAClearReason) {
    fs::create_symlink("b.arf", folder / "a.arf");
    fs::create_symlink("a.arf", folder / "b.arf");
    fs::create_symlink("self.arf", folder / "self.arf");
    for (const char* name : {"a.arf", "self.arf"}) {
        const std::string path = (folder / name).string();
        EXPECT_EQ(writeFileAtomically(path, "x").reason(),
                  "Cannot write '" + path +
                      "': the symbolic link leads round in a loop, never to a file");
        AtomicFileBatch batch;
        EXPECT_FALSE(batch.add(path, "x").ok());
    }
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.arf", "b.arf", "self.arf"}));
}

TEST_F(FileSafety, AReplacedFileKeepsItsOwnerGroupAndMode) {
    const fs::path target = folder / "owned.arf";
    spit(target, "old");
    if (::chown(target.c_str(), 4321, 4322) != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    ASSERT_TRUE(writeFileAtomically(target.string(), "new").ok());
    AtomicFileBatch batch;
    ASSERT_TRUE(batch.add(target.string(), "newer").ok());
    ASSERT_TRUE(batch.commit().at(0).second.ok());
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(slurp(target), "newer");
    EXPECT_EQ(entries(), std::vector<std::string>{"owned.arf"});
}

// While a batch holds its files, none has a name: a kill then leaves nothing behind.
TEST_F(FileSafety, AStagedBatchLeavesNoNameInTheFolder) {
    spit(folder / "a.arf", "old a");
    AtomicFileBatch batch;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(batch.add((folder / ("f" + std::to_string(i) + ".arf")).string(), "x").ok());
    }
    ASSERT_TRUE(batch.add((folder / "a.arf").string(), "new a").ok());
    EXPECT_EQ(entries(), std::vector<std::string>{"a.arf"});
    for (const auto& [path, status] : batch.commit()) {
        EXPECT_TRUE(status.ok()) << path << ": " << status.reason();
    }
    EXPECT_EQ(entries().size(), 21u);
    EXPECT_EQ(slurp(folder / "a.arf"), "new a");
}
