#pragma once

// Standard output and standard error of the tool. A write to standard output that fails (a
// closed descriptor, a full disk, /dev/full) is remembered, so that the run can end with an
// error instead of losing the report in silence.

#include "core/result.h"

#include <string_view>

namespace cli {

// Puts /dev/null, opened for reading only, on any of descriptors 0, 1 and 2 that is closed:
// the files the tool opens never take their numbers, so a report cannot land in an output
// file, and a write to a closed standard output fails as it should.
void guardStandardDescriptors();

class StandardOutput {
public:
    void write(std::string_view text);
    // Flushes what is buffered; fails when any write failed, with the reason of the first.
    [[nodiscard]] Status finish();

private:
    int error_ = 0;
};

// Writes text to standard error at once.
void writeError(std::string_view text);

} // namespace cli
