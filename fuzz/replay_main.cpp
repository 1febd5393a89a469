// Runs a fuzz target once over each file given, and over each file in each folder given, as
// libFuzzer does with files on its command line but without it: the saved inputs of faults once
// found, and the real airfoils, become tests of the normal build. A fault aborts, and the test
// with it; the file in hand is named on standard error first.
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {

// The file being replayed, for the message of a fault: a fault ends the process by abort or
// a sanitizer's report, with no way back to main.
const char* replaying = nullptr;

void nameTheFile(int signal) {
    if (replaying != nullptr) {
        const char* lead = "replay: the fault came with ";
        (void)::write(STDERR_FILENO, lead, std::strlen(lead));
        (void)::write(STDERR_FILENO, replaying, std::strlen(replaying));
        (void)::write(STDERR_FILENO, "\n", 1);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path given(argv[i]);
        if (fs::is_directory(given)) {
            for (const auto& entry : fs::directory_iterator(given)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
        } else if (fs::is_regular_file(given)) {
            files.push_back(given);
        } else {
            std::fprintf(stderr, "replay: %s: no such file or folder\n", argv[i]);
            return 1;
        }
    }
    std::sort(files.begin(), files.end());
    std::signal(SIGABRT, nameTheFile);
    std::signal(SIGSEGV, nameTheFile);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        replaying = file.c_str();
        (void)LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size());
    }
    std::fprintf(stderr, "replay: %zu files, no fault\n", files.size());
    return 0;
}
