#include "core/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Staged = AtomicFileBatch::Staged;

std::string reasonFor(const std::string& path, int error) {
    if (error == ELOOP) {
        return "Cannot write '" + path +
               "': the symbolic link leads round in a loop, never to a file";
    }
    return "Cannot write '" + path + "': " + std::strerror(error);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t modeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

// The file that writing to path replaces or creates: path with every symbolic link along it
// followed, also a link whose target does not exist yet (the target is then the file created).
Status resolveTarget(const std::string& path, std::string& target) {
    std::string current = path;
    for (int hop = 0; hop <= 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                target = current; // a new file; a missing folder fails when it is written
                return Status::success();
            }
            return Status::failure(reasonFor(path, errno));
        }
        if (!S_ISLNK(info.st_mode)) {
            target = current;
            return Status::success();
        }
        char link[PATH_MAX];
        const ssize_t length = ::readlink(current.c_str(), link, sizeof link);
        if (length < 0 || static_cast<std::size_t>(length) >= sizeof link) {
            return Status::failure(reasonFor(path, length < 0 ? errno : ENAMETOOLONG));
        }
        const std::string next(link, static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : folderOf(current) + "/" + next;
    }
    return Status::failure(reasonFor(path, ELOOP));
}

// A device or a pipe (say /dev/null) cannot be replaced by renaming a file over it: it is
// written in place. A pipe that nobody reads fails at once instead of waiting for a reader.
Status writeDirectly(const std::string& path, const std::string& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Status::failure(reasonFor(path, errno));
    }
    int error = 0;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !writeAll(fd, bytes)) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? Status::success() : Status::failure(reasonFor(path, error));
}

// An unnamed file gets its name through /proc/self/fd, or without /proc by a privileged link.
bool canNameUnnamedFiles() {
    static const bool can = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
    return can;
}

// Drops a file written but not named: an unnamed file vanishes when closed.
void drop(Staged& file) {
    if (file.fd >= 0) {
        ::close(file.fd);
        file.fd = -1;
    }
    if (!file.temporary.empty()) {
        ::unlink(file.temporary.c_str());
        file.temporary.clear();
    }
}

// Writes bytes to a new file beside the target, unnamed where the file system allows, flushed
// to disk when flush is set. A device or a pipe at the target is written in place instead, and
// file is then left with neither an open file nor a temporary name.
Status writeTemporary(std::string_view bytes, bool flush, Staged& file) {
    if (file.path.empty()) {
        return Status::failure("Cannot write '': no file name given");
    }
    if (Status status = resolveTarget(file.path, file.target); !status) {
        return status;
    }

    struct stat existing {};
    mode_t mode = modeForNewFile();
    bool replacing = false;
    if (::stat(file.target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return Status::failure(reasonFor(file.path, EISDIR));
        }
        if (!S_ISREG(existing.st_mode)) {
            return writeDirectly(file.path, file.target, bytes);
        }
        // A file the user may not write stays as it is, although its folder would let a
        // rename replace it.
        if (::access(file.target.c_str(), W_OK) != 0) {
            return Status::failure(reasonFor(file.path, errno));
        }
        mode = existing.st_mode & 07777;
        replacing = true;
    }

    const std::string folder = folderOf(file.target);
    file.fd = canNameUnnamedFiles() ? ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600)
                                    : (errno = EOPNOTSUPP, -1);
    if (file.fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // No unnamed files on this file system: a named temporary file.
        std::string name = folder + "/.tavelo-XXXXXX";
        file.fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (file.fd >= 0) {
            file.temporary = name;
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
    if (error == 0 && (::fchmod(file.fd, mode) != 0 || (flush && ::fsync(file.fd) != 0))) {
        error = errno;
    }
    if (error != 0) {
        drop(file);
        return Status::failure(reasonFor(file.path, error));
    }
    if (!file.temporary.empty()) {
        ::close(file.fd); // the name holds it
        file.fd = -1;
    }
    return Status::success();
}

// Links the unnamed file fd under name.
int linkUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != ENOENT) {
        return errno;
    }
    // No /proc: the direct way, which needs more privileges.
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

std::string temporaryName(const std::string& folder) {
    static std::atomic<unsigned> counter{0};
    return folder + "/.tavelo-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

// Gives the written file its target's name and closes it.
Status name(Staged& file) {
    if (!file.temporary.empty()) {
        const std::string temporary = file.temporary;
        if (::rename(temporary.c_str(), file.target.c_str()) != 0) {
            const int error = errno;
            drop(file);
            return Status::failure(reasonFor(file.path, error));
        }
        file.temporary.clear();
        return Status::success();
    }
    // A new file appears under its name in one step.
    int error = linkUnnamed(file.fd, file.target);
    if (error == EEXIST) {
        // Replacing a file: linked under a temporary name, then renamed over the target.
        const std::string folder = folderOf(file.target);
        std::string temporary;
        do {
            temporary = temporaryName(folder);
            error = linkUnnamed(file.fd, temporary);
        } while (error == EEXIST);
        if (error == 0 && ::rename(temporary.c_str(), file.target.c_str()) != 0) {
            error = errno;
            ::unlink(temporary.c_str());
        }
    }
    drop(file);
    return error == 0 ? Status::success() : Status::failure(reasonFor(file.path, error));
}

} // namespace

Status writeFileAtomically(const std::string& path, std::string_view bytes) {
    Staged file{path, {}, -1, {}};
    if (Status status = writeTemporary(bytes, true, file); !status) {
        return status;
    }
    if (file.fd < 0 && file.temporary.empty()) {
        return Status::success(); // written in place
    }
    return name(file);
}

Status AtomicFileBatch::add(const std::string& path, std::string_view bytes) {
    Staged file{path, {}, -1, {}};
    if (Status status = writeTemporary(bytes, false, file); !status) {
        return status;
    }
    if (file.fd >= 0 || !file.temporary.empty()) {
        staged_.push_back(std::move(file));
    }
    return Status::success();
}

std::vector<std::pair<std::string, Status>> AtomicFileBatch::commit() {
    // One flush per file system holding a staged file, instead of one per file.
    std::set<std::string> folders;
    for (const Staged& file : staged_) {
        folders.insert(folderOf(file.target));
    }
    std::set<std::string> failed;
    for (const std::string& folder : folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::syncfs(fd) != 0) {
            failed.insert(folder);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

    std::vector<std::pair<std::string, Status>> outcomes;
    for (Staged& file : staged_) {
        if (failed.count(folderOf(file.target)) != 0) {
            drop(file);
            outcomes.emplace_back(file.path, Status::failure(reasonFor(file.path, EIO)));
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
