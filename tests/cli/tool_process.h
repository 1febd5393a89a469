#pragma once

// What the tests of tavelo-respace share: files of the airfoil folders, reading and writing
// bytes, and a fixture that runs the built tool as a process in a folder of its own.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tool_process {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// arg as one word of a shell command.
inline std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (const char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string airfoil(const std::string& name) {
    return std::string(TAVELO_AIRFOILS_DIR) + "/arf/" + name + ".arf";
}

inline std::string datFile(const std::string& name) {
    return std::string(TAVELO_AIRFOILS_DIR) + "/dat/" + name + ".dat";
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
    // The lines of standard error.
    [[nodiscard]] std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
};

// A test with a folder of its own, removed afterwards, in which it runs the tool.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tavelo-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Outcome run(const std::vector<std::string>& args) {
        std::string command = quoted(TAVELO_RESPACE);
        for (const std::string& arg : args) {
            command += " " + quoted(arg);
        }
        return shell(command);
    }

    // A shell command with its standard output and error caught.
    Outcome shell(std::string command) {
        command +=
            " >" + quoted((dir / "stdout").string()) + " 2>" + quoted((dir / "stderr").string());
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        return {WEXITSTATUS(raw), readFile(dir / "stdout"), readFile(dir / "stderr")};
    }

    fs::path dir;
};

} // namespace tool_process
