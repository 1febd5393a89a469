/*
 * Keeps one process-wide list of line numbers, which record() replaces whole and of() reads by
 * point number.
 */
#include "core/point_lines.h"

#include <utility>

namespace {
std::vector<long>& recorded() {
    static std::vector<long> lines;
    return lines;
}
} // namespace

namespace PointLines {

void record(std::vector<long> lines) {
    recorded() = std::move(lines);
}

void clear() {
    recorded().clear();
}

// Refers to the live list: copy it before a later record() or clear() changes it.
const std::vector<long>& all() {
    return recorded();
}

long of(long point) {
    const std::vector<long>& lines = recorded();
    // With 3 lines recorded, points 0 and 4 both give 0.
    if (point < 1 || static_cast<std::size_t>(point) > lines.size()) {
        return 0;
    }
    return lines[static_cast<std::size_t>(point) - 1];
}

} // namespace PointLines
