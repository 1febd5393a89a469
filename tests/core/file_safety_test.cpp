// Reading hostile input and writing through links: bounded reads, regular files only where a
// window must never wait, titles that read back, and saves that follow symbolic links only where
// the system would, write devices and pipes straight, refuse disks, sockets and folders, and
// keep the owner of the file they replace.
#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"
#include "core/atomic_file.h"
#include "core/input_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>
#include <sched.h>
#include <set>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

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

// Runs work in a child process and returns what it returned, or nothing when the child did not
// end normally. For what must not touch the test process: another user's identity, a mount
// namespace of its own.
std::optional<std::string> inChild(const std::function<std::string()>& work) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        const std::string said = work();
        const bool written =
            ::write(ends[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    std::string said;
    char chunk[4096];
    ssize_t length = 0;
    while ((length = ::read(ends[0], chunk, sizeof chunk)) > 0) {
        said.append(chunk, static_cast<std::size_t>(length));
    }
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return said;
}

// The reasons of a plain save and of a batch's add for the same path, one line each (empty
// when written), with the batch committed.
std::string reasonsOfBothSaves(const std::string& path, const std::string& bytes) {
    std::string reasons = writeFileAtomically(path, bytes).reason() + "\n";
    AtomicFileBatch batch;
    reasons += batch.add(path, bytes).reason() + "\n";
    for (const auto& [name, status] : batch.commit()) {
        reasons += status.reason();
    }
    return reasons;
}

std::string twice(const std::string& reason) {
    return reason + "\n" + reason + "\n";
}

int protectedSymlinksSetting() {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int value = -1;
    setting >> value;
    return value;
}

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
        EXPECT_EQ(readInputFile(c.path).reason(), c.reason);
        EXPECT_EQ(readAirfoilFile(c.path).reason(), c.path + ": " + c.reason);
    }

    // Exactly the bound still reads.
    const fs::path largest = folder / "largest.arf";
    // Blank lines after the points make up the rest: a file of text to the last byte.
    spit(largest, kArf + std::string(kMaxInputBytes - std::string(kArf).size(), '\n'));
    const Result<std::string> bytes = readInputFile(largest.string());
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(bytes->size(), kMaxInputBytes);
    const Result<Airfoil> read = readAirfoilFile(largest.string());
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(read->points.size(), 3U);

    std::istringstream endless(std::string(kMaxInputBytes + 1, ' '));
    EXPECT_EQ(readInputStream(endless).reason(),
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
        const Airfoil airfoil{c.title, {{1, 0}, {0, 0}, {1, 0}}, {}};
        const Result<std::string> bytes = formatArf(airfoil);
        ASSERT_TRUE(bytes.ok()) << bytes.reason();
        EXPECT_EQ(*bytes, std::string(c.line) + std::string(kArf).substr(1)) << c.title;
        const auto read = readAirfoilWithLayout(*bytes, "t.arf");
        ASSERT_TRUE(read.ok()) << c.title << ": " << read.reason();
        EXPECT_EQ(read->layout->name, ".arf") << c.title;
        EXPECT_EQ(read->airfoil.title, c.read ? c.read : "") << c.title;
        EXPECT_EQ(read->airfoil.points, airfoil.points) << c.title;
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

// Another user plants out.arf -> victim/important.txt in a folder that everyone may write to
// (mode 1777), and root saves to out.arf: the system refuses to follow such a link
// (fs.protected_symlinks), and so must the save, for a file that exists and one it would create.
// A link of the saving user's own in the same folder is followed, as the system follows it.
TEST_F(FileSafety, ALinkPlantedByAnotherUserInASharedFolderIsRefusedAsTheSystemRefusesIt) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "planting a link as another user needs root";
    }
    if (protectedSymlinksSetting() != 1) {
        GTEST_SKIP() << "fs.protected_symlinks is not 1 on this machine (it reads "
                     << protectedSymlinksSetting()
                     << "): the system follows every link, so there is no refusal to follow; "
                        "LinksTheSystemDoesNotFollowAreNotFollowed checks that the save asks";
    }
    const fs::path shared = folder / "shared";
    const fs::path victim = folder / "victim";
    fs::create_directories(shared);
    fs::create_directories(victim);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    spit(victim / "important.txt", "important");

    struct Planted {
        const char* link;
        fs::path leadsTo;
    } const planted[] = {{"out.arf", victim / "important.txt"}, {"new.arf", victim / "new.txt"}};
    const std::optional<std::string> made = inChild([&] {
        if (::setgid(4322) != 0 || ::setuid(4321) != 0) {
            return std::string("cannot become user 4321: ") + std::strerror(errno);
        }
        for (const Planted& p : planted) {
            if (::symlink(p.leadsTo.c_str(), (shared / p.link).c_str()) != 0) {
                return std::string("cannot plant a link: ") + std::strerror(errno);
            }
        }
        return std::string();
    });
    ASSERT_EQ(made, std::string());

    for (const Planted& p : planted) {
        const std::string path = (shared / p.link).string();
        EXPECT_EQ(reasonsOfBothSaves(path, "respaced"),
                  twice("Cannot write '" + path + "': the symbolic link '" + path +
                        "' belongs to another user and stands in a folder that everyone may "
                        "write to, where the system does not follow such links "
                        "(fs.protected_symlinks)"));
    }
    // Through a link of root's own that leads to the planted one, the planted link is named.
    fs::create_symlink(shared / "out.arf", folder / "mine.arf");
    const std::string mine = (folder / "mine.arf").string();
    EXPECT_EQ(writeFileAtomically(mine, "respaced").reason(),
              "Cannot write '" + mine + "': the symbolic link '" + (shared / "out.arf").string() +
                  "' belongs to another user and stands in a folder that everyone may write "
                  "to, where the system does not follow such links (fs.protected_symlinks)");

    EXPECT_EQ(slurp(victim / "important.txt"), "important");
    EXPECT_FALSE(fs::exists(victim / "new.txt"));
    EXPECT_TRUE(fs::is_symlink(shared / "out.arf"));
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(shared)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"new.arf", "out.arf"})); // no temporary left

    // The system follows a link whose owner is the one following it.
    fs::create_symlink(victim / "important.txt", shared / "own.arf");
    EXPECT_EQ(writeFileAtomically((shared / "own.arf").string(), "own").reason(), "");
    EXPECT_EQ(slurp(victim / "important.txt"), "own");
}

// Whether a link is followed is the system's to say. On a file system mounted nosymfollow it
// follows none, although each link reads as usual: a save that read links itself would write
// through them. Mounted in a namespace of a child process's own, which goes with it.
TEST_F(FileSafety, LinksTheSystemDoesNotFollowAreNotFollowed) {
    const fs::path mount = folder / "mnt";
    fs::create_directories(mount);
    spit(folder / "victim.txt", "victim");
    const std::optional<std::string> said = inChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tavelo", mount.c_str(), "tmpfs", MS_NOSYMFOLLOW, "size=1m") != 0) {
            return std::string("SKIP cannot mount a file system nosymfollow here: ") +
                   std::strerror(errno);
        }
        std::error_code error;
        fs::create_symlink(folder / "victim.txt", mount / "out.arf", error);
        fs::create_symlink(folder / "made.txt", mount / "new.arf", error);
        fs::create_symlink(mount / "out.arf", folder / "first.arf", error); // a chain into it
        if (error) {
            return "SKIP cannot make links: " + error.message();
        }
        std::string reasons;
        for (const fs::path& link : {mount / "out.arf", mount / "new.arf", folder / "first.arf"}) {
            reasons += reasonsOfBothSaves(link.string(), "respaced");
        }
        return reasons;
    });
    ASSERT_TRUE(said.has_value());
    if (said->rfind("SKIP ", 0) == 0) {
        GTEST_SKIP() << said->substr(5);
    }
    const auto refused = [&](const fs::path& path, const fs::path& link) {
        return twice("Cannot write '" + path.string() + "': the symbolic link '" + link.string() +
                     "' stands on a file system mounted so that the system follows no links on "
                     "it (nosymfollow)");
    };
    EXPECT_EQ(*said, refused(mount / "out.arf", mount / "out.arf") +
                         refused(mount / "new.arf", mount / "new.arf") +
                         refused(folder / "first.arf", mount / "out.arf"));
    EXPECT_EQ(slurp(folder / "victim.txt"), "victim");
    EXPECT_EQ(entries(), (std::vector<std::string>{"first.arf", "mnt", "victim.txt"}));
}

// What the output path names, directly or through a link: a disk, a socket or a folder is
// refused and left as it is; a character device or a pipe is written straight, without a
// temporary file, also through /proc/self/fd as /dev/stdout leads when the output is piped.
TEST_F(FileSafety, DisksSocketsAndFoldersAreRefusedDevicesAndPipesWrittenStraight) {
    const std::string tail = ", not a file; only files, pipes and character devices such as "
                             "/dev/null are written";

    // A block device node of a number no driver holds (the range for local use), so that no
    // disk is ever at risk even where the save would write it.
    bool haveDisk = false;
    if (::geteuid() == 0) {
        std::ifstream devices("/proc/devices");
        std::string line;
        std::set<int> taken;
        for (bool block = false; std::getline(devices, line);) {
            block = block || line.rfind("Block devices:", 0) == 0;
            const auto first = line.find_first_not_of(' ');
            if (block && first != std::string::npos &&
                std::isdigit(static_cast<unsigned char>(line[first]))) {
                taken.insert(std::stoi(line.substr(first)));
            }
        }
        for (int major = 240; major <= 254 && !haveDisk; ++major) {
            haveDisk = taken.count(major) == 0 &&
                       ::mknod((folder / "disk").c_str(), S_IFBLK | 0600, makedev(major, 0)) == 0;
        }
    }

    const fs::path socketPath = folder / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    fs::create_directories(folder / "sub");
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fifoReader, 0);
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_NONBLOCK), 0); // a read finds what was written, or nothing
    const std::string piped = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    // A file deleted while open: /proc/self/fd still leads to it, by a name it no longer has.
    const int deleted = ::open((folder / "gone.arf").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(deleted, 0);
    ASSERT_EQ(::unlink((folder / "gone.arf").c_str()), 0);
    const std::string gone = "/proc/self/fd/" + std::to_string(deleted);

    for (const char* name : {"disk", "socket", "sub", "fifo"}) {
        fs::create_symlink(name, folder / ("to-" + std::string(name)));
    }
    fs::create_symlink("/dev/null", folder / "to-null");

    const auto at = [&](const char* name) { return (folder / name).string(); };
    struct Case {
        std::string path;
        std::string reason; // empty: written straight
        int reader = -1;    // where the bytes written straight arrive
        bool needsDisk = false;
    } const cases[] = {
        {at("disk"),
         "Cannot write '" + at("disk") + "': it is a block device (a disk or a part of one)" + tail,
         -1, true},
        {at("to-disk"),
         "Cannot write '" + at("to-disk") +
             "': it leads to a block device (a disk or a part of one)" + tail,
         -1, true},
        {at("socket"), "Cannot write '" + at("socket") + "': it is a socket" + tail},
        {at("to-socket"), "Cannot write '" + at("to-socket") + "': it leads to a socket" + tail},
        {at("sub"), "Cannot write '" + at("sub") + "': it is a folder" + tail},
        {at("to-sub"), "Cannot write '" + at("to-sub") + "': it leads to a folder" + tail},
        {at("sub") + "/", "Cannot write '" + at("sub") + "/': it is a folder" + tail},
        {gone, "Cannot write '" + gone +
                   "': the file it leads to cannot be found again by its name (it was moved or "
                   "deleted, or lies out of reach); nothing was written"},
        {"/dev/null", ""},
        {at("to-null"), ""},
        {at("fifo"), "", fifoReader},
        {at("to-fifo"), "", fifoReader},
        {piped, "", pipeEnds[0]},
    };
    for (const Case& c : cases) {
        if (c.needsDisk && !haveDisk) {
            std::cout << "skipped " << c.path << ": mknod of a block device node was refused\n";
            continue;
        }
        for (bool batched : {false, true}) {
            AtomicFileBatch batch;
            const Status status = batched ? batch.add(c.path, "bytes " + c.path)
                                          : writeFileAtomically(c.path, "bytes " + c.path);
            EXPECT_EQ(status.reason(), c.reason) << c.path << (batched ? " (batch)" : "");
            EXPECT_EQ(batch.size(), 0u) << c.path; // nothing staged: written at once or refused
            if (c.reader >= 0) {
                char got[512] = {};
                const ssize_t length = ::read(c.reader, got, sizeof got);
                EXPECT_EQ(std::string(got, length > 0 ? static_cast<std::size_t>(length) : 0),
                          "bytes " + c.path)
                    << c.path;
            }
        }
    }

    struct stat info {};
    EXPECT_TRUE(!haveDisk || (::stat((folder / "disk").c_str(), &info) == 0 &&
                              S_ISBLK(info.st_mode) && info.st_size == 0));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(fs::is_empty(folder / "sub"));
    std::vector<std::string> expected = {"fifo",    "socket",  "sub",       "to-disk",
                                         "to-fifo", "to-null", "to-socket", "to-sub"};
    if (haveDisk) {
        expected.insert(expected.begin(), "disk");
    }
    EXPECT_EQ(entries(), expected); // no temporary, nothing made in place of anything

    for (int fd : {listener, fifoReader, pipeEnds[0], pipeEnds[1], deleted}) {
        ::close(fd);
    }
}

// A new file gets the usual permissions: those the umask leaves.
TEST_F(FileSafety, ANewFileGetsThePermissionsTheUmaskLeaves) {
    const mode_t old = ::umask(027);
    const Status written = writeFileAtomically((folder / "new.arf").string(), "new");
    AtomicFileBatch batch;
    const Status staged = batch.add((folder / "batch.arf").string(), "new");
    const auto outcomes = batch.commit();
    ::umask(old);
    ASSERT_TRUE(written.ok() && staged.ok() && outcomes.at(0).second.ok());
    for (const char* name : {"new.arf", "batch.arf"}) {
        struct stat info {};
        ASSERT_EQ(::stat((folder / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
    }
}

// Without /proc an unnamed file is named by a privileged link, and a user without the
// privilege writes a named temporary file instead: both replace a file in one step, through a
// link too, and leave nothing behind. /proc is taken away in a namespace of a child's own.
TEST_F(FileSafety, WithoutProcAFileIsStillReplacedInOneStep) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "taking /proc away needs root";
    }
    const fs::path privileged = folder / "root";
    const fs::path user = folder / "user";
    for (const fs::path& place : {privileged, user}) {
        fs::create_directories(place);
        spit(place / "old.arf", "old");
        ASSERT_EQ(::chmod((place / "old.arf").c_str(), 0640), 0);
        fs::create_symlink("old.arf", place / "link.arf");
    }
    ASSERT_EQ(::chown(user.c_str(), 4321, 4321), 0);
    ASSERT_EQ(::chown((user / "old.arf").c_str(), 4321, 4321), 0);
    const auto saves = [](const fs::path& place) {
        std::string reasons = writeFileAtomically((place / "old.arf").string(), "new").reason();
        reasons += writeFileAtomically((place / "link.arf").string(), "newer").reason();
        AtomicFileBatch batch;
        reasons += batch.add((place / "made.arf").string(), "made").reason();
        for (const auto& [path, status] : batch.commit()) {
            reasons += status.reason();
        }
        return reasons;
    };
    const std::optional<std::string> said = inChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0) {
            return std::string("SKIP cannot take /proc away here: ") + std::strerror(errno);
        }
        if (::access("/proc/self/fd", F_OK) == 0) {
            return std::string("SKIP /proc is still there");
        }
        std::string reasons = saves(privileged) + "|";
        if (::setgid(4321) != 0 || ::setuid(4321) != 0) {
            return std::string("cannot become user 4321");
        }
        return reasons + saves(user);
    });
    ASSERT_TRUE(said.has_value());
    if (said->rfind("SKIP ", 0) == 0) {
        GTEST_SKIP() << said->substr(5);
    }
    EXPECT_EQ(*said, "|");
    for (const fs::path& place : {privileged, user}) {
        EXPECT_EQ(slurp(place / "old.arf"), "newer") << place;
        EXPECT_EQ(slurp(place / "made.arf"), "made") << place;
        EXPECT_TRUE(fs::is_symlink(place / "link.arf")) << place;
        struct stat info {};
        ASSERT_EQ(::stat((place / "old.arf").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << place;
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(place)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"link.arf", "made.arf", "old.arf"})) << place;
    }
}
