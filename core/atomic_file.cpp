#include "core/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

struct AtomicFileBatch::Folder {
    int fd = -1; // opened with O_PATH: enough to create, link and rename files in it
    dev_t device = 0;
    ino_t inode = 0;

    Folder() = default;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

namespace {

using Folder = AtomicFileBatch::Folder;
using Staged = AtomicFileBatch::Staged;

// The most links one path may pass through, as the system counts them (MAXSYMLINKS).
constexpr int kMaxLinks = 40;

// The statfs flag of a file system mounted nosymfollow (ST_NOSYMFOLLOW), on which the system
// reads links but never follows them.
constexpr long kNoSymFollow = 0x2000;

// An open file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    [[nodiscard]] int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string cannotWrite(const std::string& path, const std::string& why) {
    return "Cannot write '" + path + "': " + why;
}

std::string reasonFor(const std::string& path, int error) {
    if (error == ELOOP) {
        return cannotWrite(path, "the symbolic link leads round in a loop, never to a file");
    }
    return cannotWrite(path, std::strerror(error));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isLink(const std::string& path) {
    struct stat own {};
    return ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
}

// What a file of this type is, in words, when it must not be written; nullptr when it may be.
const char* refusedKind(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISBLK(mode)) {
        return "a block device (a disk or a part of one)";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (!S_ISREG(mode) && !S_ISCHR(mode) && !S_ISFIFO(mode)) {
        return "neither a file, a pipe nor a device";
    }
    return nullptr;
}

std::string refusal(const std::string& path, const char* kind) {
    return cannotWrite(path, std::string(isLink(path) ? "it leads to " : "it is ") + kind +
                                 ", not a file; only files, pipes and character devices such "
                                 "as /dev/null are written");
}

// Whether the system's guard against links planted in shared folders is on.
bool linksAreProtected() {
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int value = 1; // unknown: taken as on, the usual setting
    setting >> value;
    return value != 0;
}

// Why the system refused to follow the link at name in folder (entry: the link itself), when
// this link is the one refused; empty when the refusal comes from further along the way.
std::string refusedHere(const std::string& path, const std::string& link, const Folder& folder,
                        const struct stat& entry, int error) {
    struct stat holder {};
    if (error == EACCES && ::fstat(folder.fd, &holder) == 0 && (holder.st_mode & S_ISVTX) &&
        (holder.st_mode & S_IWOTH) && entry.st_uid != ::geteuid() &&
        entry.st_uid != holder.st_uid && linksAreProtected()) {
        return cannotWrite(path, "the symbolic link '" + link +
                                     "' belongs to another user and stands in a folder that "
                                     "everyone may write to, where the system does not follow "
                                     "such links (fs.protected_symlinks)");
    }
    struct statfs system {};
    if (error == ELOOP && ::fstatfs(folder.fd, &system) == 0 &&
        (system.f_flags & kNoSymFollow) != 0) {
        return cannotWrite(path, "the symbolic link '" + link +
                                     "' stands on a file system mounted so that the system "
                                     "follows no links on it (nosymfollow)");
    }
    return {};
}

std::string lostOnTheWay(const std::string& path) {
    return cannotWrite(path, "the file it leads to cannot be found again by its name (it was "
                             "moved or deleted, or lies out of reach); nothing was written");
}

std::string appeared(const std::string& path) {
    return cannotWrite(path, "a file appeared there while it was being saved; nothing was "
                             "written");
}

Result<std::shared_ptr<Folder>> openFolder(const std::string& path, const std::string& shown) {
    auto folder = std::make_shared<Folder>();
    folder->fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (folder->fd < 0 || ::fstat(folder->fd, &info) != 0) {
        return Failure{reasonFor(shown, errno)};
    }
    folder->device = info.st_dev;
    folder->inode = info.st_ino;
    return folder;
}

// Where writing to path leads, as the system's own open of path sees it.
struct Resolved {
    enum class Kind {
        New,      // nothing there yet: a file is created at name in folder
        Existing, // a regular file at name in folder, replaced
        Straight, // a character device or a pipe, written in place
    } kind = Kind::New;
    std::shared_ptr<Folder> folder;
    std::string name;
    std::string target;  // path with its links followed, for the reasons of a failure
    struct stat info {}; // Existing: the file replaced; Straight: the device or pipe
};

// Resolves path. The system opens path first (O_PATH: nothing is opened for reading or
// writing, so a device feels nothing), which says what the path leads to and whether the
// system follows every link on the way. Then the links are walked one at a time to find the
// name in its folder that the file is replaced under; each link is asked of the system again
// as the last of a path, so that the link it refuses is named, and each step must lead to the
// same file that the first open found.
Result<Resolved> resolve(const std::string& path) {
    if (path.empty()) {
        return Failure{"Cannot write '': no file name given"};
    }
    const Descriptor origin(::open(path.c_str(), O_PATH | O_CLOEXEC));
    const int originError = origin ? 0 : errno;
    struct stat found {};
    if (origin) {
        if (::fstat(origin.get(), &found) != 0) {
            return Failure{reasonFor(path, errno)};
        }
        if (const char* kind = refusedKind(found.st_mode)) {
            return Failure{refusal(path, kind)};
        }
        if (!S_ISREG(found.st_mode)) {
            Resolved straight;
            straight.kind = Resolved::Kind::Straight;
            straight.target = path;
            straight.info = found;
            return straight;
        }
        if (found.st_nlink == 0) {
            return Failure{lostOnTheWay(path)};
        }
    } else if (originError != ENOENT && originError != EACCES && originError != ELOOP) {
        return Failure{reasonFor(path, originError)};
    }

    std::string current = path;
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        const std::string name = nameOf(current);
        if (name.empty() || name == "." || name == "..") {
            return Failure{reasonFor(path, EISDIR)};
        }
        Result<std::shared_ptr<Folder>> folder = openFolder(folderOf(current), path);
        if (!folder) {
            return folder.failure();
        }
        const int dir = (*folder)->fd;
        struct stat entry {};
        if (::fstatat(dir, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                return Failure{reasonFor(path, errno)};
            }
            if (origin) {
                return Failure{lostOnTheWay(path)};
            }
            if (originError != ENOENT) {
                return Failure{reasonFor(path, originError)}; // refused on the way
            }
            return Resolved{Resolved::Kind::New, *folder, name, current, {}};
        }
        if (!S_ISLNK(entry.st_mode)) {
            if (!origin) {
                return Failure{originError == ENOENT ? appeared(path)
                                                     : reasonFor(path, originError)};
            }
            if (!sameFile(entry, found)) {
                return Failure{lostOnTheWay(path)};
            }
            return Resolved{Resolved::Kind::Existing, *folder, name, current, entry};
        }

        // A link: the system follows it from here, or refuses as for the last link of a path.
        const Descriptor probe(::openat(dir, name.c_str(), O_PATH | O_CLOEXEC));
        if (probe) {
            struct stat leadsTo {};
            if (!origin) {
                return Failure{originError == ENOENT ? appeared(path)
                                                     : reasonFor(path, originError)};
            }
            if (::fstat(probe.get(), &leadsTo) != 0 || !sameFile(leadsTo, found)) {
                return Failure{lostOnTheWay(path)};
            }
        } else if (errno != ENOENT) {
            const int error = errno;
            if (origin) {
                return Failure{lostOnTheWay(path)};
            }
            if (std::string reason = refusedHere(path, current, **folder, entry, error);
                !reason.empty()) {
                return Failure{std::move(reason)};
            }
            // Refused further along the way: the walk goes on to the link refused.
        } else if (origin) {
            return Failure{lostOnTheWay(path)};
        }

        char body[PATH_MAX];
        const ssize_t length = ::readlinkat(dir, name.c_str(), body, sizeof body);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof body) {
            return Failure{reasonFor(path, length < 0 ? errno : ENAMETOOLONG)};
        }
        if (length == 0) {
            return Failure{reasonFor(path, ENOENT)};
        }
        const std::string next(body, static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : folderOf(current) + "/" + next;
    }
    return Failure{reasonFor(path, ELOOP)};
}

// Whether the regular file that path was resolved to holds exactly bytes, read through its
// folder and checked to be that same file.
bool holdsAlready(const Resolved& resolved, std::string_view bytes) {
    if (resolved.kind != Resolved::Kind::Existing ||
        static_cast<std::uintmax_t>(resolved.info.st_size) != bytes.size()) {
        return false;
    }
    const Descriptor fd(::openat(resolved.folder->fd, resolved.name.c_str(),
                                 O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    struct stat opened {};
    if (!fd || ::fstat(fd.get(), &opened) != 0 || !sameFile(opened, resolved.info) ||
        !S_ISREG(opened.st_mode)) {
        return false;
    }
    // One byte more than expected tells a file that has grown since.
    std::string held(bytes.size() + 1, '\0');
    std::size_t filled = 0;
    while (filled < held.size()) {
        const ssize_t got = ::read(fd.get(), held.data() + filled, held.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return filled == bytes.size() && std::string_view(held.data(), filled) == bytes;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A character device or a pipe (say /dev/null) cannot be replaced by renaming a file over it:
// it is written in place. A pipe that nobody reads fails at once instead of waiting for a
// reader. The open must reach the same device or pipe that the path was resolved to.
Status writeStraight(const std::string& path, const struct stat& found, std::string_view bytes) {
    const Descriptor fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) {
        return Status::failure(reasonFor(path, errno));
    }
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0 || !sameFile(opened, found)) {
        return Status::failure(lostOnTheWay(path));
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !writeAll(fd.get(), bytes)) {
        return Status::failure(reasonFor(path, errno));
    }
    return Status::success();
}

// An unnamed file gets its name through /proc/self/fd, or without /proc by a privileged link.
bool canNameUnnamedFiles() {
    return ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
}

// A name for a temporary file that no other save picks at the same time.
std::string temporaryName(std::mt19937_64& random) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = ".tavelo-" + std::to_string(::getpid()) + "-";
    std::uint64_t bits = random();
    for (int i = 0; i < 12; ++i, bits >>= 4) {
        name += kDigits[bits & 15];
    }
    return name;
}

std::mt19937_64 seededRandom() {
    std::random_device device;
    return std::mt19937_64((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

// Drops a file written but not named: an unnamed file vanishes when closed.
void drop(Staged& file) {
    if (file.fd >= 0) {
        ::close(file.fd);
        file.fd = -1;
    }
    if (!file.temporary.empty()) {
        ::unlinkat(file.folder->fd, file.temporary.c_str(), 0);
        file.temporary.clear();
    }
}

// Writes bytes to a new file beside the resolved regular file, unnamed where the file system
// allows, flushed to disk when flush is set. The file stays open in file.fd.
Status writeTemporary(Resolved resolved, std::string_view bytes, bool flush, Staged& file) {
    file.folder = std::move(resolved.folder);
    file.name = std::move(resolved.name);
    file.target = std::move(resolved.target);
    const int dir = file.folder->fd;
    const bool replacing = resolved.kind == Resolved::Kind::Existing;
    const struct stat& existing = resolved.info;

    // A file the user may not write stays as it is, although its folder would let a rename
    // replace it.
    if (replacing && ::faccessat(dir, file.name.c_str(), W_OK, 0) != 0) {
        return Status::failure(reasonFor(file.path, errno));
    }

    // A new file is made with the usual permissions (the system applies the umask and any
    // default ACL of the folder); a replacement starts private and takes the old file's mode.
    const mode_t mode = replacing ? 0600 : 0666;
    file.fd = canNameUnnamedFiles() ? ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode)
                                    : (errno = EOPNOTSUPP, -1);
    if (file.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a named temporary file.
        std::mt19937_64 random = seededRandom();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = temporaryName(random);
            file.fd = ::openat(dir, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
            if (file.fd >= 0) {
                file.temporary = std::move(name);
                break;
            }
            if (errno != EEXIST) {
                break;
            }
        }
    }
    if (file.fd < 0) {
        return Status::failure(reasonFor(file.path, errno));
    }

    int error = 0;
    if (!writeAll(file.fd, bytes)) {
        error = errno;
    }
    // The owner and group first: changing them may clear the set-user and set-group bits.
    if (error == 0 && replacing && ::fchown(file.fd, existing.st_uid, existing.st_gid) != 0 &&
        errno != EPERM) {
        error = errno;
    }
    if (error == 0 && replacing && existing.st_gid != ::getegid()) {
        (void)::fchown(file.fd, static_cast<uid_t>(-1), existing.st_gid); // a group of ours
    }
    if (error == 0 && replacing && ::fchmod(file.fd, existing.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0 && flush && ::fsync(file.fd) != 0) {
        error = errno;
    }
    if (error != 0) {
        drop(file);
        return Status::failure(reasonFor(file.path, error));
    }
    return Status::success();
}

// Links the unnamed file fd under name in the folder dir.
int linkUnnamed(int fd, int dir, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dir, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != ENOENT) {
        return errno;
    }
    // No /proc: the direct way, which needs more privileges.
    return ::linkat(fd, "", dir, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// Gives the written file its target's name and closes it.
Status name(Staged& file) {
    const int dir = file.folder->fd;
    int error = 0;
    if (!file.temporary.empty()) {
        if (::renameat(dir, file.temporary.c_str(), dir, file.name.c_str()) != 0) {
            error = errno;
        } else {
            file.temporary.clear();
        }
    } else {
        // A new file appears under its name in one step.
        error = linkUnnamed(file.fd, dir, file.name);
        if (error == EEXIST) {
            // Replacing a file: linked under a temporary name, then renamed over the target.
            std::mt19937_64 random = seededRandom();
            std::string temporary;
            do {
                temporary = temporaryName(random);
                error = linkUnnamed(file.fd, dir, temporary);
            } while (error == EEXIST);
            if (error == 0 && ::renameat(dir, temporary.c_str(), dir, file.name.c_str()) != 0) {
                error = errno;
                ::unlinkat(dir, temporary.c_str(), 0);
            }
        }
    }
    drop(file);
    return error == 0 ? Status::success() : Status::failure(reasonFor(file.path, error));
}

} // namespace

Status writeFileAtomically(const std::string& path, std::string_view bytes, IfUnchanged unchanged) {
    Result<Resolved> resolved = resolve(path);
    if (!resolved) {
        return resolved.failure();
    }
    if (resolved->kind == Resolved::Kind::Straight) {
        return writeStraight(path, resolved->info, bytes);
    }
    if (unchanged == IfUnchanged::LeaveAlone && holdsAlready(*resolved, bytes)) {
        return Status::success();
    }
    Staged file{path, {}, {}, {}, -1, {}};
    if (Status status = writeTemporary(std::move(*resolved), bytes, true, file); !status) {
        return status;
    }
    return name(file);
}

Status AtomicFileBatch::add(const std::string& path, std::string_view bytes) {
    Result<Resolved> resolved = resolve(path);
    if (!resolved) {
        return resolved.failure();
    }
    if (resolved->kind == Resolved::Kind::Straight) {
        return writeStraight(path, resolved->info, bytes);
    }
    if (unchanged_ == IfUnchanged::LeaveAlone && holdsAlready(*resolved, bytes)) {
        return Status::success();
    }
    // Files staged in one folder share its descriptor, so that a batch holds one per folder.
    for (const Staged& staged : staged_) {
        if (staged.folder->device == resolved->folder->device &&
            staged.folder->inode == resolved->folder->inode) {
            resolved->folder = staged.folder;
            break;
        }
    }
    Staged file{path, {}, {}, {}, -1, {}};
    if (Status status = writeTemporary(std::move(*resolved), bytes, false, file); !status) {
        return status;
    }
    staged_.push_back(std::move(file));
    return Status::success();
}

std::vector<std::pair<std::string, Status>> AtomicFileBatch::commit() {
    // One flush per file system holding a staged file, instead of one per file.
    std::vector<std::pair<dev_t, int>> flushed; // each file system, and the error of its flush
    std::vector<std::pair<std::string, Status>> outcomes;
    for (Staged& file : staged_) {
        const dev_t device = file.folder->device;
        auto done = std::find_if(flushed.begin(), flushed.end(),
                                 [device](const auto& entry) { return entry.first == device; });
        if (done == flushed.end()) {
            flushed.emplace_back(device, ::syncfs(file.fd) == 0 ? 0 : errno);
            done = flushed.end() - 1;
        }
        if (done->second != 0) {
            drop(file);
            outcomes.emplace_back(file.path, Status::failure(reasonFor(file.path, done->second)));
        } else {
            outcomes.emplace_back(file.path, name(file));
        }
    }
    staged_.clear();
    return outcomes;
}

AtomicFileBatch::~AtomicFileBatch() {
    for (Staged& file : staged_) {
        drop(file);
    }
}
