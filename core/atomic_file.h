#pragma once

#include "core/result.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Replaces the file at path with bytes as one step: the bytes go to a new file in the target's
// folder that has no name yet (O_TMPFILE), which is flushed to disk and then given the target's
// name (a new file appears at once under its name; an existing one is replaced by linking the
// new file under a temporary name and renaming that over the target). A kill at any moment
// leaves the old file or the new one, and at most one temporary name, only in the instant
// between the link and the rename. Where the file system has no unnamed files the bytes go to
// a named temporary file instead (the instant then lasts from its creation to the rename).
//
// A failure at any point leaves an existing file exactly as it was and no temporary file
// behind. An existing file keeps its permissions and, where the process may set them, its owner
// and group; a new one gets the usual permissions for a new file.
//
// A symbolic link is followed only where the system's own open of path would follow it: the
// system resolves path, and each link on the way is asked of the system in turn, so that its
// guards hold (a link another user made in a folder writable by all, with fs.protected_symlinks
// on; a file system mounted nosymfollow). A link the system refuses to follow is refused with
// the reason, and so is a link that leads round in a loop. A link it follows is written
// through: the file it leads to is replaced or, when it does not exist yet, created, and the
// link stays. A file or link that changes while it is being resolved is refused, never guessed.
//
// What path names, directly or through links: a regular file is replaced as above; a character
// device or a pipe (/dev/null, /dev/stdout, a FIFO) is written straight, without a temporary,
// since renaming a file over it would replace it; a folder, a block device (a disk) or a socket
// is refused with a message and left untouched.
//
// With IfUnchanged::LeaveAlone a regular file that already holds exactly bytes is left as it is,
// its modification time kept (as install -C does, so that make sees nothing changed): nothing is
// written, flushed or renamed.
enum class IfUnchanged { Rewrite, LeaveAlone };
Status writeFileAtomically(const std::string& path, std::string_view bytes,
                           IfUnchanged unchanged = IfUnchanged::Rewrite);

// Replaces many files the same way, with one flush to disk for all of them instead of one per
// file: add() writes each file's bytes to its unnamed file, kept open, commit() flushes them all
// and then gives each its target's name. Files not committed vanish on destruction, leaving no
// name behind. add() follows links and treats devices, pipes and folders as
// writeFileAtomically does: a character device or a pipe is written at once by add() and is not
// staged, and neither is a file left alone because it holds the bytes already.
class AtomicFileBatch {
public:
    explicit AtomicFileBatch(IfUnchanged unchanged = IfUnchanged::Rewrite)
        : unchanged_(unchanged) {}
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;
    ~AtomicFileBatch();

    Status add(const std::string& path, std::string_view bytes);
    // The outcome for each file added since the last commit, in the order added.
    std::vector<std::pair<std::string, Status>> commit();
    [[nodiscard]] std::size_t size() const { return staged_.size(); }

    // The folder that holds a target, held open so that naming the file cannot be led
    // elsewhere by a folder or link changed in the meantime. Files staged in one folder share it.
    struct Folder;

    // A file written but not yet named.
    struct Staged {
        std::string path;               // as given, for the reasons of a failure
        std::string target;             // the file replaced: path with its links followed
        std::shared_ptr<Folder> folder; // the folder of target, open
        std::string name;               // target's name in that folder
        int fd = -1;                    // the written file, open until it is named or dropped
        std::string temporary; // where there are no unnamed files, its temporary name in folder
    };

private:
    IfUnchanged unchanged_;
    std::vector<Staged> staged_;
};
