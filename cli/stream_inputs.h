#pragma once

// The inputs of a batch that are no files on a disk: pipes (a FIFO, <(command) as /dev/fd/N,
// standard input), terminals and other character devices. Such an input may wait for its
// writer without end; one thread reads all of them at once, each as its bytes come, so that
// an input that waits holds back neither the other files nor a stop.

#include "cli/respace_file.h"
#include "cli/stop_signal.h"
#include "core/result.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace cli {

// Whether path (- for standard input) is such an input, told without opening it.
bool isStreamInput(const std::string& path);

class StreamInputs {
public:
    // What becomes of input i once it is read to its end, or could not be: its bytes, or the
    // reason it could not be read ("Cannot read 'NAME': ...").
    using Finish =
        std::function<FileOutcome(std::size_t i, const Status& read, std::string_view bytes)>;

    // Starts reading the inputs of these numbers, in their order.
    StreamInputs(const std::vector<std::string>& files, std::vector<std::size_t> inputs,
                 Finish finish);
    // Stops the reading; an input not read to its end is left as it is.
    ~StreamInputs();
    StreamInputs(const StreamInputs&) = delete;
    StreamInputs& operator=(const StreamInputs&) = delete;

    // The outcomes finished since the last call, each with its input's number; with wait, once
    // there is one, every input is finished, or a stop is asked.
    std::vector<std::pair<std::size_t, FileOutcome>> take(bool wait);

    // The inputs whose outcome has not been taken, in their order.
    [[nodiscard]] std::vector<std::size_t> pending() const;

private:
    struct Stream;
    void read();
    void finished(std::size_t i, const Status& status, std::string_view bytes);

    const std::vector<std::string>& files_;
    const std::vector<std::size_t> inputs_;
    const Finish finish_;
    int wakeRead_ = -1; // readable once the destructor asks the thread to end
    int wakeWrite_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<std::size_t, FileOutcome>> ready_;
    std::vector<bool> taken_; // by input number
    std::size_t finishedCount_ = 0;
    StopNotice notice_; // a stop ends a wait in take()
    std::thread thread_;
};

} // namespace cli
