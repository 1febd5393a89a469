// tavelo-respace's batches run as a process: the same results on many cores as on one, memory
// that does not grow with the inputs, no input replaced by an output, a report that must reach
// standard output, and a stop by SIGINT or SIGTERM that finishes the files being written.

#include "tool_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using namespace tool_process;

// Every file of the UIUC database.
std::vector<std::string> database() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(TAVELO_AIRFOILS_DIR) / "uiuc")) {
        files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Batch : public ToolTest {
protected:
    // Starts the tool with its standard output and error going to files of the test's folder;
    // asanOptions are added to those of AddressSanitizer, where the tool is built with it.
    pid_t start(const std::vector<std::string>& args, const std::string& asanOptions = "") {
        std::vector<std::string> variables;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::string_view(*variable).rfind("ASAN_OPTIONS=", 0) != 0) {
                variables.emplace_back(*variable);
            }
        }
        if (const char* options = std::getenv("ASAN_OPTIONS");
            options != nullptr || !asanOptions.empty()) {
            std::string merged = options != nullptr ? options : "";
            merged += merged.empty() || asanOptions.empty() ? asanOptions : ":" + asanOptions;
            variables.push_back("ASAN_OPTIONS=" + merged);
        }
        std::vector<char*> environment;
        for (std::string& variable : variables) {
            environment.push_back(variable.data());
        }
        environment.push_back(nullptr);
        std::vector<std::string> words{TAVELO_RESPACE};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (dir / "stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        EXPECT_EQ(
            posix_spawn(&pid, TAVELO_RESPACE, &actions, nullptr, argv.data(), environment.data()),
            0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Waits for the tool; its status as waitpid gives it, and the largest memory it held.
    int finish(pid_t pid, long* maxResidentKiB = nullptr) {
        int status = 0;
        rusage usage{};
        EXPECT_EQ(::wait4(pid, &status, 0, &usage), pid);
        if (maxResidentKiB != nullptr) {
            *maxResidentKiB = usage.ru_maxrss;
        }
        return status;
    }

    // Opens the pipe for writing once the tool has opened it to read; -1 when the tool ends
    // first.
    static int openForWriting(const fs::path& fifo, pid_t pid) {
        for (;;) {
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
                return fd;
            }
            if (errno != ENXIO || ::waitpid(pid, nullptr, WNOHANG) != 0) {
                return -1;
            }
            ::usleep(1000);
        }
    }

    // Ends a tool that a failed assertion left running, so that no test leaves one behind.
    struct Reaper {
        pid_t pid;
        ~Reaper() {
            if (::waitpid(pid, nullptr, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
    };

    Outcome outcome(int status) {
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(dir / "stdout"),
                readFile(dir / "stderr")};
    }
};

// Many files at once give what one file at a time gives: the same outputs, the same report
// lines and messages in the same order, the same summary line and exit status.
TEST_F(Batch, ManyCoresGiveTheBytesAndMessagesOfOne) {
    const std::vector<std::vector<std::string>> configurations = {
        {"--report", "--plot"},
        {"--method", "contour", "-f", "dat", "-n", "81", "--report"},
    };
    for (const auto& configuration : configurations) {
        SCOPED_TRACE(::testing::PrintToString(configuration));
        std::vector<Outcome> outcomes;
        for (const char* jobs : {"1", "8"}) {
            std::vector<std::string> args = configuration;
            args.insert(args.end(), {"-j", jobs, "-o", (dir / jobs).string()});
            const std::vector<std::string> files = database();
            args.insert(args.end(), files.begin(), files.end());
            args.push_back(airfoil("HS1430")); // a refusal after the last of the database
            outcomes.push_back(outcome(finish(start(args))));
        }
        EXPECT_EQ(outcomes[0].status, 1); // the database holds files that are refused
        EXPECT_EQ(outcomes[1].status, outcomes[0].status);
        EXPECT_EQ(outcomes[1].out, outcomes[0].out);
        EXPECT_EQ(outcomes[1].err, outcomes[0].err);
        EXPECT_GT(outcomes[0].out.size(), 1000u * 100u);
        const std::vector<std::string> names = namesIn(dir / "1");
        EXPECT_GT(names.size(), 1000u);
        ASSERT_EQ(namesIn(dir / "8"), names);
        for (const std::string& name : names) {
            ASSERT_EQ(readFile(dir / "8" / name), readFile(dir / "1" / name)) << name;
        }
        fs::remove_all(dir / "1");
        fs::remove_all(dir / "8");
    }
}

// The files worked on at once are a window that moves along the inputs: ten times the inputs
// hold no more memory, where holding every result would take about 100 MB more.
TEST_F(Batch, MemoryDoesNotGrowWithTheInputs) {
    fs::create_directories(dir / "in");
    std::vector<long> held;
    for (const int count : {200, 2000}) {
        std::vector<std::string> args{"-n", "400", "--plot", "-o", (dir / "out").string()};
        for (int i = 0; i < count; ++i) {
            const fs::path link = dir / "in" / ("f" + std::to_string(i) + ".arf");
            if (!fs::exists(link)) {
                fs::create_symlink(airfoil("naca4412"), link);
            }
            args.push_back(link.string());
        }
        long kib = 0;
        // Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB before it is
        // used again, which would look like growth.
        const Outcome o = outcome(finish(start(args, "quarantine_size_mb=0"), &kib));
        ASSERT_EQ(o.status, 0) << o.err.substr(0, 500);
        EXPECT_EQ(o.errLines().back(),
                  "tavelo-respace: " + std::to_string(count) + " files written, 0 refused");
        held.push_back(kib);
        fs::remove_all(dir / "out");
    }
    EXPECT_LT(held[1] - held[0], 16 * 1024) << held[0] << " KiB, then " << held[1] << " KiB";
}

// A batch never replaces one of its own inputs, whatever name reaches it: that file is refused
// with the input's name, and the others are written.
TEST_F(Batch, AnOutputOrPictureThatWouldReplaceAnInputIsRefused) {
    const fs::path in = dir / "in";
    const fs::path out = dir / "out";
    fs::create_directories(in);
    fs::create_directories(out);
    fs::copy_file(airfoil("naca4412"), in / "a.arf");
    fs::copy_file(datFile("n0012"), in / "b.dat");
    fs::copy_file(airfoil("naca4412"), out / "x.svg"); // an airfoil under a picture's name
    writeFile(out / "clarky.svg", "<svg/>\n");
    fs::copy_file(airfoil("naca2412"), in / "c.arf");
    fs::create_symlink(in / "c.arf", out / "c.arf");
    const std::string tail = "; a batch never replaces its inputs: give -o another folder";
    struct Case {
        std::string command; // run in the folder in
        std::vector<std::string> lines;
    };
    const std::string tool = quoted(TAVELO_RESPACE);
    const std::string outs = quoted(out.string());
    const Case cases[] = {
        // -o . over inputs already in the output format
        {tool + " -o . a.arf " + quoted(airfoil("clarky")),
         {"tavelo-respace: a.arf: The output ./a.arf would replace this input" + tail,
          "tavelo-respace: 1 file written, 1 refused"}},
        {tool + " -f dat -o . b.dat",
         {"tavelo-respace: b.dat: The output ./b.dat would replace this input" + tail,
          "tavelo-respace: 0 files written, 1 refused"}},
        // an input under the name its own picture takes
        {tool + " --plot -o " + outs + " " + quoted((out / "x.svg").string()),
         {"tavelo-respace: " + (out / "x.svg").string() + ": The picture " +
              (out / "x.svg").string() + " would replace this input" + tail,
          "tavelo-respace: 0 files written, 1 refused"}},
        // another input under the name of a picture
        {tool + " --plot -o " + outs + " " + quoted(airfoil("clarky")) + " " +
             quoted((out / "clarky.svg").string()),
         {"tavelo-respace: " + airfoil("clarky") + ": The picture " +
              (out / "clarky.svg").string() + " would replace the input " +
              (out / "clarky.svg").string() + tail,
          "tavelo-respace: " + (out / "clarky.svg").string() + ": The earlier input " +
              airfoil("clarky") +
              " is written to clarky.arf too; this one is refused so as not "
              "to replace it",
          "tavelo-respace: 0 files written, 2 refused"}},
        // an output that is a link to an input
        {tool + " -o " + outs + " c.arf",
         {"tavelo-respace: c.arf: The output " + (out / "c.arf").string() +
              " would replace this input" + tail,
          "tavelo-respace: 0 files written, 1 refused"}},
    };
    const std::string before[] = {readFile(in / "a.arf"), readFile(in / "b.dat"),
                                  readFile(out / "x.svg"), readFile(in / "c.arf")};
    for (const Case& c : cases) {
        const Outcome o = shell("cd " + quoted(in.string()) + " && " + c.command);
        EXPECT_EQ(o.status, 1) << c.command;
        EXPECT_EQ(o.errLines(), c.lines) << c.command;
    }
    EXPECT_EQ(readFile(in / "a.arf"), before[0]);
    EXPECT_EQ(readFile(in / "b.dat"), before[1]);
    EXPECT_EQ(readFile(out / "x.svg"), before[2]);
    EXPECT_EQ(readFile(out / "clarky.svg"), "<svg/>\n");
    EXPECT_EQ(readFile(in / "c.arf"), before[3]);
    EXPECT_TRUE(fs::is_symlink(out / "c.arf"));
    EXPECT_TRUE(fs::exists(in / "clarky.arf")); // the other file of the first batch
    EXPECT_FALSE(fs::exists(out / "x.arf"));

    // A single run into its own input is an explicit request, and is done.
    const Outcome single = run({(in / "a.arf").string(), (in / "a.arf").string()});
    EXPECT_EQ(single.status, 0) << single.err;
    EXPECT_NE(readFile(in / "a.arf"), before[0]);
    EXPECT_EQ(readFile(in / "a.arf").rfind("NACA 4412(tavelo)\r\n", 0), 0u);
}

// A report, or the help, that does not reach standard output is an error, told on standard
// error; the files are written all the same.
TEST_F(Batch, AStandardOutputThatCannotBeWrittenIsAnError) {
    const std::string tool = quoted(TAVELO_RESPACE);
    const std::string in = quoted(airfoil("naca0006"));
    const std::string single = tool + " --report " + in + " " + quoted((dir / "o.arf").string());
    const std::string batch = tool + " --report -o " + quoted((dir / "out").string()) + " " + in +
                              " " + quoted(airfoil("clarky"));
    const std::string full =
        "tavelo-respace: Cannot write to standard output: No space left on device";
    const std::string closed =
        "tavelo-respace: Cannot write to standard output: Bad file descriptor";
    const struct {
        std::string command;
        int status;
        std::vector<std::string> lines;
    } cases[] = {
        {single + " >/dev/full", 1, {full}},
        {single + " >&-", 1, {closed}},
        {batch + " >/dev/full", 1, {full, "tavelo-respace: 2 files written, 0 refused"}},
        {batch + " >&-", 1, {closed, "tavelo-respace: 2 files written, 0 refused"}},
        {tool + " --help >/dev/full", 1, {full}},
        // Nothing to write: a closed standard output is no error.
        {tool + " " + in + " " + quoted((dir / "o.arf").string()) + " >&-", 0, {}},
    };
    for (const auto& c : cases) {
        fs::remove(dir / "o.arf");
        fs::remove_all(dir / "out");
        const std::string command = c.command + " 2>" + quoted((dir / "stderr").string());
        const int raw = std::system(("bash -c " + quoted(command)).c_str());
        ASSERT_TRUE(WIFEXITED(raw)) << command;
        EXPECT_EQ(WEXITSTATUS(raw), c.status) << command;
        const Outcome o{WEXITSTATUS(raw), "", readFile(dir / "stderr")};
        EXPECT_EQ(o.errLines(), c.lines) << command;
        if (c.command.find("--help") == std::string::npos) {
            const fs::path written = c.command.find(" -o ") != std::string::npos
                                         ? dir / "out" / "naca0006.arf"
                                         : dir / "o.arf";
            // The output holds its airfoil, never a report line that took its descriptor.
            EXPECT_EQ(readFile(written).rfind("NACA 0006(tavelo)\r\n", 0), 0u) << command;
        }
    }
}

// A batch run again into the folder that holds its outputs leaves every output and picture whose
// bytes are unchanged as it is, its time kept, so that make sees nothing changed; an output
// whose input changed is replaced. A single run does the same.
TEST_F(Batch, ARunAgainLeavesUnchangedOutputsAlone) {
    const fs::path in = dir / "in";
    const fs::path out = dir / "out";
    fs::create_directories(in);
    for (const char* name : {"e231", "clarky", "naca0006"}) {
        fs::copy_file(airfoil(name), in / (std::string(name) + ".arf"));
    }
    const std::vector<std::string> args{"--plot",
                                        "-o",
                                        out.string(),
                                        (in / "e231.arf").string(),
                                        (in / "clarky.arf").string(),
                                        (in / "naca0006.arf").string()};
    ASSERT_EQ(outcome(finish(start(args))).status, 0);
    ASSERT_EQ(outcome(finish(start({airfoil("nlf416"), (dir / "single.arf").string()}))).status, 0);
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    std::vector<std::string> names = namesIn(out);
    names.push_back("../single.arf");
    for (const std::string& name : names) {
        ASSERT_EQ(::utimensat(AT_FDCWD, (out / name).c_str(), old, 0), 0);
    }
    fs::copy_file(airfoil("n64012"), in / "clarky.arf", fs::copy_options::overwrite_existing);

    const Outcome again = outcome(finish(start(args)));
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "tavelo-respace: 3 files written, 0 refused\n");
    ASSERT_EQ(outcome(finish(start({airfoil("nlf416"), (dir / "single.arf").string()}))).status, 0);
    for (const std::string& name : names) {
        struct stat info {};
        ASSERT_EQ(::stat((out / name).c_str(), &info), 0);
        const bool changed = name.rfind("clarky.", 0) == 0;
        EXPECT_EQ(info.st_mtim.tv_sec != 1000000000, changed) << name;
    }
    EXPECT_EQ(readFile(out / "clarky.arf").rfind("NASA/LANGLEY 64-012 AIRFOIL(tavelo)\r\n", 0), 0u);
}

// An input that waits for its writer without end (a FIFO nobody opens) holds back neither the
// other files nor a stop: the files before and after it are written while it waits, and SIGINT
// or SIGTERM then ends the batch, naming the input that had not ended, with the last line and
// 128 + the signal. Before, the batch waited in the open of the FIFO, wrote nothing, and the
// first signal was never acted on.
TEST_F(Batch, AnInputThatWaitsHoldsBackNoOtherFileAndNoStop) {
    for (const int signal : {SIGINT, SIGTERM}) {
        const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
        SCOPED_TRACE(name);
        const fs::path fifo = dir / "waits.arf";
        const fs::path out = dir / "out";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const std::vector<std::string> args{"-o",
                                            out.string(),
                                            airfoil("e231"),
                                            fifo.string(),
                                            airfoil("clarky"),
                                            airfoil("HS1430"),
                                            airfoil("naca0006")};
        const pid_t pid = start(args);
        const Reaper reaper{pid};
        const std::vector<std::string> written{"clarky.arf", "e231.arf", "naca0006.arf"};
        // The other files appear while the FIFO waits; the wait for them has a deadline only so
        // that a batch that holds them back fails instead of hanging.
        for (int tries = 0; tries < 6000 && (!fs::exists(out) || namesIn(out) != written);
             ++tries) {
            ::usleep(10000);
        }
        ASSERT_EQ(namesIn(out), written) << "the files were held back by the waiting input";
        ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the batch ended without its input";
        ASSERT_EQ(::kill(pid, signal), 0);
        const Outcome o = outcome(finish(pid));
        EXPECT_EQ(o.status, 128 + signal);
        const std::vector<std::string> lines = o.errLines();
        ASSERT_EQ(lines.size(), 3u) << o.err;
        EXPECT_EQ(lines[0], "tavelo-respace: " + fifo.string() + ": Not done: " + name +
                                " stopped the batch while it waited for this input to end");
        EXPECT_EQ(lines[1].rfind("tavelo-respace: " + airfoil("HS1430") + ": ", 0), 0u);
        EXPECT_EQ(lines[2],
                  "tavelo-respace: 3 files written, 1 refused, 1 not done: stopped by " + name);
        EXPECT_EQ(namesIn(out), written); // and no temporary file
        EXPECT_EQ(readFile(out / "clarky.arf").rfind("CLARK Y", 0), 0u);
        fs::remove(fifo);
        fs::remove_all(out);
    }
}

// SIGTERM in the middle of a batch finishes the files being written: the folder holds the files
// the last line counts, each whole (the bytes of a run that was not stopped), and nothing else.
// The batch ends with a FIFO that nobody writes to, so that it is still running when the
// signal comes.
TEST_F(Batch, ASignalStopsTheBatchAfterTheFilesItIsWriting) {
    std::vector<std::string> inputs = database();
    inputs.resize(400);
    std::vector<std::string> args{"-j", "1", "-o", (dir / "whole").string()};
    args.insert(args.end(), inputs.begin(), inputs.end());
    ASSERT_EQ(outcome(finish(start(args))).status, 1); // some are refused

    const fs::path fifo = dir / "last.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    args[3] = (dir / "out").string();
    args.push_back(fifo.string());
    const pid_t pid = start(args);
    const Reaper reaper{pid};
    for (int tries = 0; tries < 300000 && (!fs::exists(dir / "out") || fs::is_empty(dir / "out"));
         ++tries) {
        ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the batch ended without its input";
        ::usleep(200);
    }
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const Outcome o = outcome(finish(pid));
    EXPECT_EQ(o.status, 143);
    const std::string last = o.errLines().back();
    std::size_t written = 0;
    std::size_t refused = 0;
    std::size_t notDone = 0;
    ASSERT_EQ(std::sscanf(last.c_str(),
                          "tavelo-respace: %zu files written, %zu refused, %zu not done: stopped "
                          "by SIGTERM",
                          &written, &refused, &notDone),
              3)
        << last;
    EXPECT_EQ(written + refused + notDone, inputs.size() + 1);
    EXPECT_GE(notDone, 1u);
    const std::vector<std::string> names = namesIn(dir / "out");
    EXPECT_EQ(names.size(), written);
    for (const std::string& name : names) {
        ASSERT_EQ(readFile(dir / "out" / name), readFile(dir / "whole" / name)) << name;
    }
}

// An input from a process substitution, <(command), is a pipe read as a file, in a batch and
// in a single run.
TEST_F(Batch, AProcessSubstitutionIsReadAsAFile) {
    const std::string tool = quoted(TAVELO_RESPACE);
    const std::string in = quoted(airfoil("naca4412"));
    const int raw = std::system(
        ("bash -c " + quoted(tool + " -o " + quoted((dir / "out").string()) + " <(cat " + in +
                             ") " + quoted(airfoil("clarky")) + " && " + tool + " <(cat " + in +
                             ") " + quoted((dir / "single.arf").string())))
            .c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    const std::vector<std::string> names = namesIn(dir / "out");
    ASSERT_EQ(names.size(), 2u);
    const std::string expected = readFile(dir / "single.arf");
    EXPECT_EQ(expected.rfind("NACA 4412(tavelo)\r\n", 0), 0u);
    const std::string piped = names[0] == "clarky.arf" ? names[1] : names[0];
    EXPECT_EQ(readFile(dir / "out" / piped), expected);
}

// A standard output closed under the tool (| head -1 once head has ended) is named at the end,
// after every file is written, with exit status 1: the tool is not ended by SIGPIPE.
TEST_F(Batch, AClosedStandardOutputIsNamedAfterEveryFileIsWritten) {
    std::vector<std::string> inputs = database();
    inputs.resize(300); // report lines enough to fill the buffer of standard output many times
    const struct {
        std::vector<std::string> args;
        std::size_t files;
    } cases[] = {
        {{"--report", "-o", (dir / "out").string()}, inputs.size()},
        {{"-n", "81", datFile("e387"), "-"}, 0},
        {{"--report", datFile("e387"), (dir / "single.arf").string()}, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        if (c.files > 0) {
            c.args.insert(c.args.end(), inputs.begin(), inputs.end());
        }
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ::close(pipeEnds[0]); // nobody reads: every write fails
        std::vector<std::string> words{TAVELO_RESPACE};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, TAVELO_RESPACE, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        const Outcome o = outcome(finish(pid));
        EXPECT_EQ(o.status, 1);
        const std::vector<std::string> lines = o.errLines();
        ASSERT_GE(lines.size(), 1u);
        const std::string named = "tavelo-respace: Cannot write to standard output: Broken pipe";
        if (c.files > 0) {
            ASSERT_GE(lines.size(), 2u);
            EXPECT_EQ(lines[lines.size() - 2], named);
            std::size_t written = 0;
            std::size_t refused = 0;
            ASSERT_EQ(std::sscanf(lines.back().c_str(),
                                  "tavelo-respace: %zu files written, %zu refused", &written,
                                  &refused),
                      2)
                << lines.back();
            EXPECT_EQ(written + refused, c.files);
            EXPECT_EQ(namesIn(dir / "out").size(), written);
        } else {
            EXPECT_EQ(lines.back(), named);
        }
    }
}

} // namespace
