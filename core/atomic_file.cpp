#include "core/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

} // namespace

Status writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return Status::failure("cannot write '': no file name given");
    }
    // Writing through a symbolic link replaces the file it points to, not the link.
    std::string target = path;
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

    std::string temporary = folderOf(target) + "/.tavelo-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return Status::failure(reasonFor(path, errno));
    }
    int error = 0;
    if (!writeAll(fd, bytes) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Status::failure(reasonFor(path, error));
    }
    return Status::success();
}
