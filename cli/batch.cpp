#include "cli/batch.h"

#include "cli/file_names.h"
#include "cli/respace_file.h"
#include "cli/stop_signal.h"
#include "cli/stream_inputs.h"
#include "core/atomic_file.h"
#include "core/number_format.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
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
        return "The " + what + " " + shownName(target) + " would replace " +
               (found->second == i ? std::string("this input")
                                   : "the input " + shownName(files_[found->second])) +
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
    job.output = (folder / (stem + std::string(outputFormat(options.format).extension))).string();
    if (options.plot) {
        job.plot = (folder / (stem + ".svg")).string();
    }
    return job;
}

// What a batch does with one input, decided from the names alone before any file is read.
struct Planned {
    std::optional<FileJob> job; // empty when the input is refused for its name
    std::string refusal;        // then its line
    bool stream = false;        // a pipe or a device, read without waiting on it
};

// The jobs of a batch. Two inputs of the same base name would write one output, and so would
// two whose output names differ only in case wherever the folder does not tell case apart (FAT,
// exFAT, macOS and Windows folders): on every file system the later one is refused, naming the
// earlier, so that a batch writes the same files wherever its folder lies.
std::vector<Planned> plan(const ToolOptions& options) {
    const std::vector<std::string>& files = options.files;
    std::vector<Planned> planned(files.size());
    std::unordered_map<std::string, std::size_t> owners; // folded output name → its input
    for (std::size_t i = 0; i < files.size(); ++i) {
        Planned& entry = planned[i];
        std::optional<FileJob> job = jobFor(options, i);
        if (!job) {
            entry.refusal = failureLine(files[i], "Not a file name");
            continue;
        }
        const std::string name = std::filesystem::path(job->output).filename().string();
        const auto [owner, first] = owners.emplace(foldedName(name), i);
        if (!first) {
            const std::string earlier = shownName(files[owner->second]);
            const std::string taken =
                std::filesystem::path(jobFor(options, owner->second)->output).filename().string();
            entry.refusal = failureLine(
                files[i], taken == name
                              ? "The earlier input " + earlier + " is written to " +
                                    shownName(name) +
                                    " too; this one is refused so as not to "
                                    "replace it"
                              : "The earlier input " + earlier + " is written to " +
                                    shownName(taken) + ", the same file as " + shownName(name) +
                                    " in a folder that does not tell case apart (FAT, macOS, "
                                    "Windows); this one is refused so as not to replace it");
            continue;
        }
        entry.stream = isStreamInput(files[i]);
        entry.job = std::move(job);
    }
    return planned;
}

// The work on a batch's files, many at once, each file's outcome handed over in the order of
// the inputs. At most `window` files are worked on or waiting ahead of the one taken last, so
// that memory stays bounded however many inputs there are.
class Pipeline {
public:
    Pipeline(std::size_t count, unsigned jobs, std::function<FileOutcome(std::size_t)> work)
        : count_(count),
          window_(std::clamp<std::size_t>(kWindowPerJob * jobs, kMinWindow, kMaxWindow)),
          work_(std::move(work)), slots_(window_), notice_([this] {
              { const std::lock_guard lock(mutex_); }
              done_.notify_all();
          }) {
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

    // The outcome of file i, once it is done, or nothing when a stop comes first; the files are
    // taken in order from 0.
    std::optional<FileOutcome> take(std::size_t i) {
        std::unique_lock lock(mutex_);
        std::optional<FileOutcome>& slot = slots_[i % window_];
        done_.wait(lock, [&] { return slot.has_value() || stopSignal() != 0; });
        if (!slot) {
            return std::nullopt;
        }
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
    StopNotice notice_; // a stop ends a wait in take()
    std::vector<std::thread> workers_;
};

// Prints the lines of the files in the order of the inputs: a file's messages and report
// line wait until every earlier input has been told, or the batch ends. Counts what was
// written.
class Teller {
public:
    explicit Teller(StandardOutput& out) : out_(out) {}

    struct Told {
        std::string messages;
        std::string reportLine; // printed when written
        bool written = false;
        bool plotFailed = false;
        bool done = true; // false: a line that names an input not done at a stop
    };

    void tell(std::size_t i, Told file) {
        if (file.done) {
            ++handled_;
            written_ += file.written ? 1 : 0;
            plotsFailed_ += file.written && file.plotFailed ? 1 : 0;
        }
        held_.emplace(i, std::move(file));
        while (!held_.empty() && held_.begin()->first == next_) {
            print(held_.begin()->second);
            held_.erase(held_.begin());
            ++next_;
        }
    }

    // Prints what is held, in order, past the inputs never told.
    void finish() {
        for (const auto& [i, file] : held_) {
            print(file);
        }
        held_.clear();
    }

    [[nodiscard]] std::size_t written() const { return written_; }
    [[nodiscard]] std::size_t handled() const { return handled_; }
    [[nodiscard]] std::size_t plotsFailed() const { return plotsFailed_; }

private:
    void print(const Told& file) {
        writeError(file.messages);
        if (file.written) {
            out_.write(file.reportLine);
        }
    }

    StandardOutput& out_;
    std::map<std::size_t, Told> held_;
    std::size_t next_ = 0;
    std::size_t written_ = 0;
    std::size_t handled_ = 0;
    std::size_t plotsFailed_ = 0;
};

// Writes the outcomes as they are handed over, mostly in the order of the inputs. Each output
// is staged in a group of unnamed files; a full group goes to a second thread, which flushes it
// to disk in one step, names its files and only then tells each file's messages and report
// line, so that they tell what was written. Meanwhile the next group is staged: the flushes and
// renames overlap the writing of the next files.
class Writer {
public:
    Writer(StandardOutput& out, std::size_t groupSize) : teller_(out), groupSize_(groupSize) {
        committer_ = std::thread([this] { commitGroups(); });
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { close(); }

    void refuse(std::size_t i, std::string messages) {
        Pending file;
        file.index = i;
        file.told.messages = std::move(messages);
        add(std::move(file));
    }

    void write(std::size_t i, const FileJob& job, FileOutcome outcome) {
        Pending file;
        file.index = i;
        Teller::Told& told = file.told;
        told.messages = std::move(outcome.messages);
        told.reportLine = std::move(outcome.reportLine);
        told.plotFailed = outcome.plotFailed;
        if (outcome.respaced) {
            told.written = stage(job.output, outcome.bytes, told.messages, file.outputStaged);
            if (told.written && !job.plot.empty() && !outcome.plotFailed) {
                told.plotFailed = !stage(job.plot, outcome.svg, told.messages, file.plotStaged);
            }
        }
        add(std::move(file));
    }

    // Hands what is staged to the committing thread now, before a wait of unknown length.
    void commitStaged() {
        if (!current_.files.empty()) {
            handOver();
        }
    }

    // Commits what is staged, tells the inputs not done (each with its line) and waits until
    // every file's lines are printed. Rethrows what the committing thread could not go on from.
    void finish(const std::vector<std::pair<std::size_t, std::string>>& notDone = {}) {
        close();
        if (failure_) {
            std::rethrow_exception(std::exchange(failure_, nullptr));
        }
        for (const auto& [i, line] : notDone) {
            teller_.tell(i, {line, "", false, false, false});
        }
        teller_.finish();
    }

    // Read once finish() has returned.
    [[nodiscard]] std::size_t written() const { return teller_.written(); }
    [[nodiscard]] std::size_t handled() const { return teller_.handled(); }
    [[nodiscard]] std::size_t plotsFailed() const { return teller_.plotsFailed(); }

private:
    struct Pending {
        std::size_t index = 0;
        Teller::Told told;         // told.written: staged, left as it was, or written in place
        bool outputStaged = false; // its output waits in the group to be named
        bool plotStaged = false;   // and its picture
    };
    struct Group {
        // An output that holds its bytes already is left as it is: a batch run again into its
        // folder changes nothing there.
        std::unique_ptr<AtomicFileBatch> batch =
            std::make_unique<AtomicFileBatch>(IfUnchanged::LeaveAlone);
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
        // A device or a pipe is written in place, and an unchanged file left as it is.
        staged = current_.batch->size() > before;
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

    // Flushes and names a group's files, then tells its files.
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
            if (failed(file.outputStaged, file.told.messages)) {
                file.told.written = false;
            }
            if (failed(file.plotStaged, file.told.messages)) {
                file.told.plotFailed = true;
            }
            teller_.tell(file.index, std::move(file.told));
        }
    }

    Teller teller_; // used by the committing thread, then by finish()
    const std::size_t groupSize_;
    Group current_; // being staged by the writer
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Group> handed_; // waiting for the committing thread
    bool closing_ = false;
    std::exception_ptr failure_;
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

// Input i of a batch, respaced (its bytes given when a stream was read), unless one of its
// files would replace an input of the run.
FileOutcome work(const ToolOptions& options, const Inputs& inputs, std::size_t i,
                 const FileJob& job, const std::string_view* bytes = nullptr) {
    std::string clash = inputs.replaced(i, "output", job.output);
    if (clash.empty() && !job.plot.empty()) {
        clash = inputs.replaced(i, "picture", job.plot);
    }
    return clash.empty() ? respaceFile(job, options, bytes) : refused(job.input, clash);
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
    const std::vector<Planned> planned = plan(options);
    std::vector<std::size_t> regular; // the inputs read by the pipeline, in order
    std::vector<std::size_t> streams;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (planned[i].job) {
            (planned[i].stream ? streams : regular).push_back(i);
        }
    }

    Writer writer(out, groupSize());
    Pipeline pipeline(
        regular.size(), options.jobs > 0 ? options.jobs : machineCores(),
        [&](std::size_t r) { return work(options, inputs, regular[r], *planned[regular[r]].job); });
    StreamInputs streamed(files, streams,
                          [&](std::size_t i, const Status& read, std::string_view bytes) {
                              return read ? work(options, inputs, i, *planned[i].job, &bytes)
                                          : refused(files[i], read.reason());
                          });
    const auto writeStreamed = [&](bool wait) {
        for (auto& [i, outcome] : streamed.take(wait)) {
            writer.write(i, *planned[i].job, std::move(outcome));
        }
    };

    // The files in order; a stream is written whenever it has ended, so that one that waits for
    // its writer holds back none of the others.
    std::size_t r = 0;
    for (std::size_t i = 0; i < files.size() && stopSignal() == 0; ++i) {
        writeStreamed(false);
        if (!planned[i].job) {
            writer.refuse(i, planned[i].refusal);
        } else if (!planned[i].stream) {
            std::optional<FileOutcome> outcome = pipeline.take(r++);
            if (!outcome) {
                break; // stopped while the file was being respaced
            }
            writer.write(i, *planned[i].job, std::move(*outcome));
        }
    }
    while (stopSignal() == 0 && !streamed.pending().empty()) {
        writer.commitStaged(); // the files written so far are named while a stream waits
        writeStreamed(true);
    }
    writeStreamed(false);
    const int signal = stopSignal();
    std::vector<std::pair<std::size_t, std::string>> notDone;
    for (const std::size_t i : streamed.pending()) {
        notDone.emplace_back(
            i, failureLine(files[i], std::string("Not done: ") +
                                         (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                         " stopped the batch while it waited for this input to "
                                         "end"));
    }
    writer.finish(notDone);
    // A stop that came once every file was handled changed nothing: the run ends as usual.
    const int stoppedBy = writer.handled() < files.size() ? signal : 0;
    const bool stdoutWritten = [&] {
        const Status finished = out.finish();
        if (!finished) {
            writeError(messageLine(finished.reason()));
        }
        return finished.ok();
    }();
    writeError(summary(writer, files.size(), stoppedBy));
    if (stoppedBy != 0) {
        return 128 + stoppedBy;
    }
    return writer.written() == files.size() && writer.plotsFailed() == 0 && stdoutWritten ? 0 : 1;
}

} // namespace cli
