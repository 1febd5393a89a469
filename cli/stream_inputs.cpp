/*
 * Gathers the bytes of several slow inputs on one thread and hands over an outcome for each as it
 * ends. The constructor starts read(), which polls the open inputs together, and finished() turns
 * the bytes or the reason of a failure into an outcome and queues it under mutex_. The batch
 * collects the queue with take() and learns from pending() what it has not collected. A stop or
 * the destructor ends the polling early, and the inputs still open then get no outcome.
 */
#include "cli/stream_inputs.h"

#include "core/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace cli {

namespace {

// The inputs open at once; the others are opened as these end, in their order.
constexpr std::size_t kOpenAtOnce = 64;
constexpr std::size_t kChunk = std::size_t{64} << 10;

std::string cannot(const char* what, const std::string& path, const std::string& why) {
    return std::string(what) + " '" + path + "': " + why;
}

} // namespace

// Standard input is judged by what it is connected to, so "-" redirected from a regular file gives
// false. A path that stat() cannot find gives false too.
bool isStreamInput(const std::string& path) {
    struct stat info {};
    const int found = path == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(path.c_str(), &info);
    return found == 0 &&
           (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISSOCK(info.st_mode));
}

// Nothing closes fd when a Stream is destroyed, so Streams can be moved about in a vector; read()
// closes those it owns.
struct StreamInputs::Stream {
    std::size_t input = 0;
    int fd = -1;
    bool own = true; // standard input stays open
    std::string bytes;
    bool ended = false;
};

StreamInputs::StreamInputs(const std::vector<std::string>& files, std::vector<std::size_t> inputs,
                           Finish finish)
    : files_(files), inputs_(std::move(inputs)), finish_(std::move(finish)),
      taken_(files.size(), false), notice_([this] {
          { const std::lock_guard lock(mutex_); }
          // take() holds the mutex from testing its predicate until it sleeps. Passing through the
          // mutex first puts this call after that sleep has begun; otherwise the stop could fall
          // in between and be missed.
          changed_.notify_all();
      }) {
    if (inputs_.empty()) {
        return;
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    thread_ = std::thread([this] { read(); });
}

StreamInputs::~StreamInputs() {
    // Without inputs no thread was started and both descriptors are still -1. The join comes
    // before the closing because the thread polls wakeRead_.
    if (thread_.joinable()) {
        (void)!::write(wakeWrite_, "", 1);
        thread_.join();
    }
    for (const int fd : {wakeRead_, wakeWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

// Runs on the reading thread. finish_ is called without the lock, so a long one does not block
// take(), though no input is read meanwhile. The outcome and the count change under one lock, so a
// full count means that no outcome is still to come.
void StreamInputs::finished(std::size_t i, const Status& status, std::string_view bytes) {
    FileOutcome outcome = finish_(i, status, bytes);
    {
        const std::lock_guard lock(mutex_);
        ready_.emplace_back(i, std::move(outcome));
        ++finishedCount_;
    }
    changed_.notify_all();
}

void StreamInputs::read() {
    std::size_t next = 0; // the next of inputs_ to open
    std::vector<Stream> open;
    std::string chunk(kChunk, '\0');
    std::vector<pollfd> waits;
    for (;;) {
        // With 70 inputs, 64 are opened first and the 65th once one of them ends. An input that
        // fails to open takes up no place.
        while (open.size() < kOpenAtOnce && next < inputs_.size()) {
            Stream stream;
            stream.input = inputs_[next++];
            const std::string& path = files_[stream.input];
            if (path == "-") {
                stream.fd = STDIN_FILENO;
                stream.own = false;
            } else {
                // Without O_NONBLOCK the open of a FIFO waits until a writer opens it.
                stream.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
                if (stream.fd < 0) {
                    finished(stream.input,
                             Status::failure(cannot("Cannot open", path, std::strerror(errno))),
                             {});
                    continue;
                }
            }
            open.push_back(std::move(stream));
        }
        if (open.empty()) {
            return;
        }

        // A FIFO opened before its writer reads as ended until one comes; poll() waits for the
        // writer's bytes or its close.
        waits.clear();
        // waits[k] belongs to open[k], and the wake pipe follows at index open.size(). The loop
        // below relies on this, so open must not change before it is over.
        for (const Stream& stream : open) {
            waits.push_back({stream.fd, POLLIN, 0});
        }
        waits.push_back({wakeRead_, POLLIN, 0});
        if (stopDescriptor() >= 0) {
            waits.push_back({stopDescriptor(), POLLIN, 0});
        }
        const int polled = ::poll(waits.data(), waits.size(), -1);
        const int pollError = polled < 0 ? errno : 0;
        if (pollError == EINTR) {
            continue;
        }
        // After a failed poll() the revents are still the zeros set above, so the error goes on to
        // the loop, which fails each open input with it.
        if (waits[open.size()].revents != 0 || stopSignal() != 0) {
            break;
        }
        for (std::size_t k = 0; k < open.size(); ++k) {
            Stream& stream = open[k];
            const std::string& path = files_[stream.input];
            if (pollError != 0) {
                finished(stream.input,
                         Status::failure(cannot("Cannot read", path, std::strerror(pollError))),
                         {});
                stream.ended = true;
                continue;
            }
            if (waits[k].revents == 0) {
                continue;
            }
            // One read each time: standard input may block, and one read after poll() does not.
            const ssize_t got = ::read(stream.fd, chunk.data(), chunk.size());
            if (got > 0) {
                stream.bytes.append(chunk.data(), static_cast<std::size_t>(got));
                // Tested after appending, so bytes can exceed the limit by at most one chunk;
                // exactly the limit is accepted.
                if (stream.bytes.size() > kMaxInputBytes) {
                    finished(stream.input,
                             Status::failure(cannot("Cannot read", path,
                                                    "the input is larger than 16 MiB, far more "
                                                    "than a coordinate file holds")),
                             {});
                    stream.ended = true;
                }
            } else if (got == 0) {
                finished(stream.input, Status::success(), stream.bytes);
                stream.ended = true;
            } else if (errno != EAGAIN && errno != EINTR) {
                finished(stream.input,
                         Status::failure(cannot("Cannot read", path, std::strerror(errno))), {});
                stream.ended = true;
            }
        }
        // Ended streams are removed here, after the loop, which keeps the indexes in step with
        // waits; the rest stay in order.
        const auto ended = std::stable_partition(open.begin(), open.end(),
                                                 [](const Stream& s) { return !s.ended; });
        for (auto it = ended; it != open.end(); ++it) {
            if (it->own) {
                ::close(it->fd);
            }
        }
        open.erase(ended, open.end());
    }
    for (const Stream& stream : open) {
        if (stream.own) {
            ::close(stream.fd);
        }
    }
}

std::vector<std::pair<std::size_t, FileOutcome>> StreamInputs::take(bool wait) {
    std::unique_lock lock(mutex_);
    if (wait) {
        changed_.wait(lock, [&] {
            return !ready_.empty() || finishedCount_ == inputs_.size() || stopSignal() != 0;
        });
    }
    std::vector<std::pair<std::size_t, FileOutcome>> taken = std::move(ready_);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    ready_.clear();
    for (const auto& entry : taken) {
        taken_[entry.first] = true;
    }
    return taken;
}

// Includes inputs that are finished but still queued, since taken_ is set by take().
std::vector<std::size_t> StreamInputs::pending() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::size_t> left;
    for (const std::size_t i : inputs_) {
        if (!taken_[i]) {
            left.push_back(i);
        }
    }
    return left;
}

} // namespace cli
