#pragma once

#include "core/status.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Replaces the file at path with bytes as one step: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target. A failure at any point
// leaves an existing file exactly as it was and no temporary file behind. An existing file keeps
// its permissions; a new one gets the usual permissions for a new file. A device or a pipe at
// path (say /dev/null) is written in place, since renaming a file over it would replace it.
Status writeFileAtomically(const std::string& path, std::string_view bytes);

// Replaces many files the same way, with one flush to disk for all of them instead of one per
// file: add() writes each file's bytes to its temporary file, commit() flushes them all and then
// renames each over its target. Temporaries not committed are removed on destruction.
class AtomicFileBatch {
public:
    AtomicFileBatch() = default;
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;
    ~AtomicFileBatch();

    Status add(const std::string& path, std::string_view bytes);
    // The outcome for each file added since the last commit, in the order added.
    std::vector<std::pair<std::string, Status>> commit();
    [[nodiscard]] std::size_t size() const { return staged_.size(); }

private:
    struct Staged {
        std::string path;
        std::string target;
        std::string temporary;
    };
    std::vector<Staged> staged_;
};
