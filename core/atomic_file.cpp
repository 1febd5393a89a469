#include "core/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string reasonFor(const std::string& path, int error) {
    return "cannot write '" + path + "': " + std::strerror(error);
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


// Writes bytes to a new temporary file beside the target, flushed to disk when flush is set.
// A device or a pipe at the target is written in place instead, and temporary stays empty.
Status writeTemporary(const std::string& path, std::string_view bytes, bool flush,
                      std::string& target, std::string& temporary) {
    temporary.clear();
    if (path.empty()) {
        return Status::failure("cannot write '': no file name given");
    }
    // Writing through a symbolic link replaces the file it points to, not the link.
    target = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }

    struct stat existing {};
    mode_t mode = modeForNewFile();
    if (::stat(target.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            return Status::failure(reasonFor(path, EISDIR));
        }
        if (!S_ISREG(existing.st_mode)) {
            return writeDirectly(path, target, bytes);
        }
        // A file the user may not write stays as it is, although its folder would let a
        // rename replace it.
        if (::access(target.c_str(), W_OK) != 0) {
            return Status::failure(reasonFor(path, errno));
        }
        mode = existing.st_mode & 07777;
    }

    std::string name = folderOf(target) + "/.tavelo-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return Status::failure(reasonFor(path, errno));
    }
    int error = 0;
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || (flush && ::fsync(fd) != 0)) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(name.c_str());
        return Status::failure(reasonFor(path, error));
    }
    temporary = name;
    return Status::success();
}

Status renameOver(const std::string& path, const std::string& temporary,
                  const std::string& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Status::failure(reasonFor(path, error));
    }
    return Status::success();
}

} // namespace

Status writeFileAtomically(const std::string& path, std::string_view bytes) {
    std::string target;
    std::string temporary;
    if (Status status = writeTemporary(path, bytes, true, target, temporary); !status) {
        return status;
    }
    return temporary.empty() ? Status::success() : renameOver(path, temporary, target);
}

Status AtomicFileBatch::add(const std::string& path, std::string_view bytes) {
    Staged file{path, {}, {}};
    if (Status status = writeTemporary(path, bytes, false, file.target, file.temporary); !status) {
        return status;
    }
    if (!file.temporary.empty()) {
        staged_.push_back(std::move(file));
    }
    return Status::success();
}

std::vector<std::pair<std::string, Status>> AtomicFileBatch::commit() {
    // One flush per file system holding a temporary, instead of one per file.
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
    for (const Staged& file : staged_) {
        if (failed.count(folderOf(file.target)) != 0) {
            ::unlink(file.temporary.c_str());
            outcomes.emplace_back(file.path, Status::failure(reasonFor(file.path, EIO)));
        } else {
            outcomes.emplace_back(file.path, renameOver(file.path, file.temporary, file.target));
        }
    }
    staged_.clear();
    return outcomes;
}

AtomicFileBatch::~AtomicFileBatch() {
    for (const Staged& file : staged_) {
        ::unlink(file.temporary.c_str());
    }
}
