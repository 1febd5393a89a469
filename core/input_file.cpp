/*
 * Reads a whole input into a string within a fixed size limit, and reports failures as text for
 * the user. Files and standard input share readDescriptor, which works on an open descriptor and
 * leaves closing it to its caller; streams have a loop of their own with the same limit.
 * requireRegularFile reads nothing: it only asks the system what kind of thing a path names.
 */
#include "core/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string cannotOpen(const std::string& path, const std::string& why) {
    return "Cannot open '" + path + "': " + why;
}

// The end of a sentence its callers begin. The figure is written out by hand, so it has to change
// together with kMaxInputBytes.
std::string tooLarge() {
    return "larger than 16 MiB, far more than a coordinate file holds";
}

// Reads fd to its end into bytes, refusing more than kMaxInputBytes.
Status readDescriptor(int fd, const std::string& name, std::string& bytes) {
    bytes.clear();
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return Status::failure("Cannot read '" + name + "': " + std::strerror(errno));
    }
    // Opening a directory for reading succeeds on POSIX systems, so it is caught here and worded
    // like a failed open.
    if (S_ISDIR(info.st_mode)) {
        return Status::failure(cannotOpen(name, std::strerror(EISDIR)));
    }
    if (S_ISREG(info.st_mode) && static_cast<std::size_t>(info.st_size) > kMaxInputBytes) {
        return Status::failure("Cannot read '" + name + "': the file is " + tooLarge());
    }
    // A regular file's size is known; anything else grows the buffer as it arrives.
    std::size_t capacity =
        S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) + 1 : std::size_t{64} << 10;
    // The one byte beyond a regular file's size leaves room for the read that returns 0. A
    // 100-byte file fills 100 of 101 bytes, and the next read finds the end without growing the
    // buffer.
    bytes.resize(capacity);
    std::size_t filled = 0;
    while (true) {
        // Growing comes before reading, since a read into no space returns 0 and would pass for
        // the end of the input.
        if (filled == bytes.size()) {
            // The buffer stops growing at one byte over the limit. From 64 KiB it doubles to 16
            // MiB, then gains a single byte: an input of exactly 16 MiB leaves that byte free and
            // is accepted, one that fills it is refused.
            if (bytes.size() > kMaxInputBytes) {
                bytes.clear();
                return Status::failure("Cannot read '" + name + "': the input is " + tooLarge());
            }
            bytes.resize(std::min(bytes.size() * 2, kMaxInputBytes + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            // A signal arrived before any data did; nothing was lost, so the read is simply
            // repeated.
            if (errno == EINTR) {
                continue;
            }
            // Kept at once, because later library calls may change errno.
            const int error = errno;
            bytes.clear();
            return Status::failure("Cannot read '" + name + "': " + std::strerror(error));
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return Status::success();
}

} // namespace

Result<std::string> readInputFile(const std::string& path) {
    if (path.empty()) {
        return Result<std::string>::failure("Cannot open '': no file name given");
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return Result<std::string>::failure(cannotOpen(path, std::strerror(errno)));
    }
    std::string bytes;
    // The status is held rather than returned at once, so the descriptor is closed on failure too.
    Status status = readDescriptor(fd, path, bytes);
    ::close(fd);
    if (!status) {
        return status.failure();
    }
    return bytes;
}

Result<std::string> readStandardInput(const std::string& name) {
    std::string bytes;
    if (Status status = readDescriptor(STDIN_FILENO, name, bytes); !status) {
        return status.failure();
    }
    return bytes;
}

Result<std::string> readInputStream(std::istream& in) {
    std::string bytes;
    char chunk[64 << 10];
    // The last, short chunk makes read fail yet still counts in gcount: 100,000 bytes arrive as
    // 65,536 and then 34,464 with the stream already failed. The next gcount is 0 and ends the
    // loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > kMaxInputBytes) {
            return Result<std::string>::failure("The input is " + tooLarge());
        }
    }
    // Reaching the end sets only the eof and fail bits, so bad() singles out a real read error.
    if (in.bad()) {
        return Result<std::string>::failure("The file cannot be read");
    }
    return bytes;
}

Status requireRegularFile(const std::string& path) {
    if (path.empty()) {
        return Status::failure("Cannot open '': no file name given");
    }
    struct stat info {};
    // stat follows symbolic links, so a link is judged by its target, and a dangling one fails
    // here.
    if (::stat(path.c_str(), &info) != 0) {
        return Status::failure(cannotOpen(path, std::strerror(errno)));
    }
    if (S_ISDIR(info.st_mode)) {
        return Status::failure(cannotOpen(path, std::strerror(EISDIR)));
    }
    if (!S_ISREG(info.st_mode)) {
        return Status::failure(cannotOpen(
            path, S_ISFIFO(info.st_mode) ? "it is a pipe, not a file; only files can be opened"
                                         : "it is a device, not a file; only files can be opened"));
    }
    return Status::success();
}
