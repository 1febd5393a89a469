#include "cli/batch.h"

#include "cli/respace_file.h"
#include "cli/stop_signal.h"
#include "core/atomic_file.h"
#include "core/number_format.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace cli {

namespace {

// A batch flushes its outputs to disk together, this many at a time: one flush instead of one
// per file, and few unnamed files held open.
constexpr std::size_t kBatchFlush = 128;

// The files worked on ahead of the one being written, per file respaced at once: enough to
// keep every thread busy while the writer waits on the disk, few enough to hold in memory.
constexpr std::size_t kWindowPerJob = 8;
constexpr std::size_t kMinWindow = 64;
constexpr std::size_t kMaxWindow = 1024;

// The files of a run's inputs, by device and inode, so that no output replaces one of them
// whatever name or link it is reached by.
struct FileId {
    dev_t device;
    ino_t inode;
    friend bool operator==(const FileId&, const FileId&) = default;
};
struct FileIdHash {
    std::size_t operator()(const FileId& id) const {
        return std::hash<ino_t>()(id.inode) * 31 + std::hash<dev_t>()(id.device);
    }
};

std::optional<FileId> fileIdOf(const std::string& path) {
    struct stat info {};
    const int found = path == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(path.c_str(), &info);
    if (found != 0) {
        return std::nullopt;
    }
    return FileId{info.st_dev, info.st_ino};
}

// Each input file's number, the first among the inputs that reach it.
class Inputs {
public:
    explicit Inputs(const std::vector<std::string>& files) : files_(files) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (const auto id = fileIdOf(files[i])) {
                index_.emplace(*id, i);
            }
        }
    }

    // The refusal of input i when writing target would replace an input of the run, or empty.
    [[nodiscard]] std::string replaced(std::size_t i, const std::string& what,
                                       const std::string& target) const {
        const auto id = fileIdOf(target);
        const auto found = id ? index_.find(*id) : index_.end();
        if (found == index_.end()) {
            return {};
        }
        return "The " + what + " " + target + " would replace " +
               (found->second == i ? std::string("this input")
                                   : "the input " + files_[found->second]) +
               "; a batch never replaces its inputs: give -o another folder";
    }

private:
    const std::vector<std::string>& files_;
    std::unordered_map<FileId, std::size_t, FileIdHash> index_;
};

// The files of input i in the folder, or nothing when its name has no base name.
std::optional<FileJob> jobFor(const ToolOptions& options, std::size_t i) {
    const std::string& input = options.files[i];
    const std::string stem = std::filesystem::path(input).stem().string();
    if (stem.empty()) {
        return std::nullopt;
    }
    const std::filesystem::path folder(*options.folder);
    FileJob job;
    job.input = input;
    job.format = options.format;
    job.output = (folder / (stem + std::string(options.format->extension))).string();
    if (options.plot) {
        job.plot = (folder / (stem + ".svg")).string();
    }
    return job;
}

// The work on a batch's files, many at once, each file's outcome handed over in the order of
// the inputs. At most `window` files are worked on or waiting ahead of the one taken last, so
// that memory stays bounded however many inputs there are.
class Pipeline {
public:
    Pipeline(std::size_t count, unsigned jobs, std::function<FileOutcome(std::size_t)> work)
        : count_(count),
          window_(std::clamp<std::size_t>(kWindowPerJob * jobs, kMinWindow, kMaxWindow)),
          work_(std::move(work)), slots_(window_) {
        // The workers leave SIGINT and SIGTERM to the thread that writes.
        const StopSignalsBlocked blocked;
        const std::size_t threads = std::min<std::size_t>(jobs, count);
        for (std::size_t t = 0; t < threads; ++t) {
            try {
                workers_.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                if (workers_.empty()) {
                    throw;
                }
                break; // fewer threads than asked for still do the work
            }
        }
    }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    ~Pipeline() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        room_.notify_all();
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    // The outcome of file i, once it is done; the files are taken in order from 0.
    FileOutcome take(std::size_t i) {
        std::unique_lock lock(mutex_);
        std::optional<FileOutcome>& slot = slots_[i % window_];
        done_.wait(lock, [&] { return slot.has_value(); });
        FileOutcome outcome = std::move(*slot);
        slot.reset();
        taken_ = i + 1;
        lock.unlock();
        room_.notify_one();
        return outcome;
    }

private:
    void serve() {
        std::unique_lock lock(mutex_);
        for (;;) {
            room_.wait(lock,
                       [&] { return stopping_ || next_ >= count_ || next_ < taken_ + window_; });
            if (stopping_ || next_ >= count_) {
                return;
            }
            const std::size_t i = next_++;
            lock.unlock();
            FileOutcome outcome = work_(i);
            lock.lock();
            slots_[i % window_] = std::move(outcome);
            done_.notify_one();
        }
    }

    const std::size_t count_;
    const std::size_t window_;
    const std::function<FileOutcome(std::size_t)> work_;
    std::mutex mutex_;
    std::condition_variable done_; // a file's outcome is ready
    std::condition_variable room_; // a file may be begun
    std::vector<std::optional<FileOutcome>> slots_;
    std::size_t next_ = 0;  // the next file to begin
    std::size_t taken_ = 0; // the files handed over
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// Writes the outcomes in the order of the inputs. Each output is staged in a group of unnamed
// files; a full group goes to a second thread, which flushes it to disk in one step, names its
// files and only then prints each file's messages and report line, so that they come in the
// order of the inputs and tell what was written. Meanwhile the next group is staged: the
// flushes and renames overlap the writing of the next files.
class Writer {
public:
    Writer(StandardOutput& out, std::size_t groupSize) : out_(out), groupSize_(groupSize) {
        const StopSignalsBlocked blocked;
        committer_ = std::thread([this] { commitGroups(); });
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { close(); }

    void refuse(std::string messages) {
        Pending file;
        file.messages = std::move(messages);
        add(std::move(file));
    }

    void write(const FileJob& job, FileOutcome outcome) {
        Pending file;
        file.messages = std::move(outcome.messages);
        file.reportLine = std::move(outcome.reportLine);
        file.plotFailed = outcome.plotFailed;
        if (outcome.respaced) {
            file.written = stage(job.output, outcome.bytes, file.messages, file.outputStaged);
            if (file.written && !job.plot.empty() && !outcome.plotFailed) {
                file.plotFailed = !stage(job.plot, outcome.svg, file.messages, file.plotStaged);
            }
        }
        add(std::move(file));
    }

    // Commits what is staged and waits until every file's lines are printed. Rethrows what the
    // committing thread could not go on from.
    void finish() {
        close();
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
    }

    // Read once finish() has returned.
    [[nodiscard]] std::size_t written() const { return written_; }
    [[nodiscard]] std::size_t handled() const { return handled_; }
    [[nodiscard]] std::size_t plotsFailed() const { return plotsFailed_; }

private:
    struct Pending {
        std::string messages;
        std::string reportLine;
        bool written = false;      // staged, or written in place
        bool outputStaged = false; // its output waits in the group to be named
        bool plotStaged = false;   // and its picture
        bool plotFailed = false;
    };
    struct Group {
        std::unique_ptr<AtomicFileBatch> batch = std::make_unique<AtomicFileBatch>();
        std::vector<Pending> files;
    };

    void close() {
        if (!committer_.joinable()) {
            return;
        }
        handOver();
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        committer_.join();
    }

    // Stages bytes for path; adds the reason to messages and returns false when it fails.
    bool stage(const std::string& path, const std::string& bytes, std::string& messages,
               bool& staged) {
        const std::size_t before = current_.batch->size();
        if (const Status status = current_.batch->add(path, bytes); !status) {
            messages += failureLine(path, status.reason());
            return false;
        }
        staged = current_.batch->size() > before; // a device or a pipe is written in place
        return true;
    }

    void add(Pending file) {
        current_.files.push_back(std::move(file));
        if (current_.batch->size() >= groupSize_ || current_.files.size() >= groupSize_) {
            handOver();
        }
    }

    // Hands the group being staged to the committing thread, once it has taken the last one.
    void handOver() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !handed_; });
        handed_ = std::move(current_);
        current_ = Group{};
        lock.unlock();
        changed_.notify_all();
    }

    void commitGroups() {
        try {
            for (;;) {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return handed_ || closing_; });
                if (!handed_) {
                    return;
                }
                Group group = std::move(*handed_);
                handed_.reset();
                lock.unlock();
                changed_.notify_all();
                commit(group);
            }
        } catch (...) {
            failure_ = std::current_exception();
            // The writer must not wait for a thread that has ended.
            const std::lock_guard lock(mutex_);
            handed_.reset();
            changed_.notify_all();
        }
    }

    // Flushes and names a group's files, then prints the lines of its files.
    void commit(Group& group) {
        const std::vector<std::pair<std::string, Status>> named = group.batch->commit();
        auto next = named.begin();
        const auto failed = [&](bool staged, std::string& messages) {
            if (!staged || next == named.end()) {
                return false;
            }
            const auto& [path, status] = *next++;
            if (!status) {
                messages += failureLine(path, status.reason());
            }
            return !status;
        };
        for (Pending& file : group.files) {
            if (failed(file.outputStaged, file.messages)) {
                file.written = false;
            }
            if (failed(file.plotStaged, file.messages)) {
                file.plotFailed = true;
            }
            writeError(file.messages);
            if (file.written) {
                out_.write(file.reportLine);
                ++written_;
            }
            plotsFailed_ += file.written && file.plotFailed ? 1 : 0;
            ++handled_;
        }
    }

    StandardOutput& out_;
    const std::size_t groupSize_;
    Group current_; // being staged by the writer
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Group> handed_; // waiting for the committing thread
    bool closing_ = false;
    std::exception_ptr failure_;
    // Written by the committing thread only.
    std::size_t written_ = 0;
    std::size_t handled_ = 0;
    std::size_t plotsFailed_ = 0;
    std::thread committer_;
};

// The files staged in one group. Up to three groups hold their unnamed files open at once (one
// being staged, one waiting, one being committed), besides the inputs being read: the group
// takes its share of the descriptors the process may open, raised to the hard limit first.
std::size_t groupSize() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return kBatchFlush;
    }
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
        if (raised.rlim_cur > limit.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            limit = raised;
        }
    }
    const rlim_t spare = limit.rlim_cur > 128 ? (limit.rlim_cur - 128) / 4 : 1;
    return std::clamp<std::size_t>(static_cast<std::size_t>(spare), 1, kBatchFlush);
}

// Input i of a batch, respaced, unless it has no base name (the writer refuses it) or one of its
// files would replace an input of the run.
FileOutcome work(const ToolOptions& options, const Inputs& inputs, std::size_t i) {
    const std::optional<FileJob> job = jobFor(options, i);
    if (!job) {
        return {};
    }
    std::string clash = inputs.replaced(i, "output", job->output);
    if (clash.empty() && !job->plot.empty()) {
        clash = inputs.replaced(i, "picture", job->plot);
    }
    return clash.empty() ? respaceFile(*job, options) : refused(job->input, clash);
}

// Makes the batch's folder when it is missing. Reports a failure and returns false.
bool makeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (std::error_code ignored; !std::filesystem::is_directory(folder, ignored)) {
        writeError(failureLine(folder, std::filesystem::exists(folder, ignored)
                                           ? "Not a folder"
                                           : "Cannot make the folder: " + error.message()));
        return false;
    }
    return true;
}

// The batch's closing line: what was written, what refused, and what a stop left undone.
std::string summary(const Writer& writer, std::size_t files, int signal) {
    std::string line = counted(writer.written(), "file", "files") + " written, " +
                       std::to_string(writer.handled() - writer.written()) + " refused";
    if (writer.plotsFailed() > 0) {
        line += ", " + counted(writer.plotsFailed(), "plot", "plots") + " not written";
    }
    if (signal != 0) {
        line += ", " + std::to_string(files - writer.handled()) + " not done: stopped by " +
                (signal == SIGINT ? "SIGINT" : "SIGTERM");
    }
    return messageLine(line);
}

} // namespace

unsigned machineCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&cores));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

int runBatch(const ToolOptions& options, StandardOutput& out) {
    if (!makeFolder(*options.folder)) {
        return 1;
    }
    const std::vector<std::string>& files = options.files;
    const Inputs inputs(files);
    Pipeline pipeline(files.size(), options.jobs > 0 ? options.jobs : machineCores(),
                      [&](std::size_t i) { return work(options, inputs, i); });

    Writer writer(out, groupSize());
    std::unordered_set<std::string> names;
    for (std::size_t i = 0; i < files.size(); ++i) {
        FileOutcome outcome = pipeline.take(i);
        const std::optional<FileJob> job = jobFor(options, i);
        if (!job) {
            writer.refuse(failureLine(files[i], "Not a file name"));
        } else if (const std::string name = std::filesystem::path(job->output).filename();
                   !names.insert(name).second) {
            writer.refuse(
                failureLine(files[i], "An earlier input has the same base name; its output " +
                                          name + " would be replaced"));
        } else {
            writer.write(*job, std::move(outcome));
        }
        if (stopSignal() != 0) {
            break;
        }
    }
    writer.finish();
    // A stop that came once every file was handled changed nothing: the run ends as usual.
    const int signal = writer.handled() < files.size() ? stopSignal() : 0;
    const bool stdoutWritten = [&] {
        const Status finished = out.finish();
        if (!finished) {
            writeError(messageLine(finished.reason()));
        }
        return finished.ok();
    }();
    writeError(summary(writer, files.size(), signal));
    if (signal != 0) {
        return 128 + signal;
    }
    return writer.written() == files.size() && writer.plotsFailed() == 0 && stdoutWritten ? 0 : 1;
}

} // namespace cli
