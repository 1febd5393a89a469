// Transitional: the value readers and writers over the shared-state ones, one call at a time.
#include "core/airfoil_io.h"

#include "core/airfoil_file.h"
#include "core/atomic_file.h"
#include "core/dat_file.h"
#include "core/input_file.h"
#include "core/module_common.h"
#include "core/point_lines.h"

#include <mutex>

namespace {
std::mutex& stateLock() {
    static std::mutex lock;
    return lock;
}

void load(const Airfoil& airfoil, std::optional<double> count) {
    using namespace Module_Common;
    resetToProgramStart();
    NewTitle = airfoil.title;
    NI = count ? *count : static_cast<double>(airfoil.points.size());
    for (std::size_t i = 0; i < airfoil.points.size(); ++i) {
        XI(i + 1) = airfoil.points[i].x;
        YI(i + 1) = airfoil.points[i].y;
    }
}
} // namespace

Result<Airfoil> readAirfoil(std::string_view bytes, const std::string& name) {
    using namespace Module_Common;
    const std::lock_guard guard(stateLock());
    resetToProgramStart();
    if (looksLikeArf(bytes)) {
        if (Status status = Read_Airfoil(bytes); !status) {
            return Result<Airfoil>::failure(name + ": " + status.reason());
        }
    } else if (Status status = Read_Dat(bytes, name); !status) {
        return Result<Airfoil>::failure(status.reason());
    }
    Airfoil airfoil;
    airfoil.title = Title.get();
    for (int i = 1; i <= N; ++i) {
        airfoil.points.push_back({XI(i), YI(i)});
    }
    airfoil.lines = PointLines::all();
    return airfoil;
}

Result<Airfoil> readAirfoilFile(const std::string& path) {
    std::string bytes;
    Status status = path == "-" ? readStandardInput(path, bytes) : readInputFile(path, bytes);
    if (!status) {
        return Result<Airfoil>::failure(path + ": " + status.reason());
    }
    return readAirfoil(bytes, path);
}

Result<std::string> formatArf(const Airfoil& airfoil, std::optional<double> count) {
    const std::lock_guard guard(stateLock());
    load(airfoil, count);
    std::string bytes;
    if (Status status = formatAirfoil(bytes); !status) {
        return status.failure();
    }
    return bytes;
}

Result<std::string> formatSelig(const Airfoil& airfoil) {
    const std::lock_guard guard(stateLock());
    load(airfoil, std::nullopt);
    std::string bytes;
    if (Status status = formatSelig(bytes); !status) {
        return status.failure();
    }
    return bytes;
}

Status writeArf(const std::string& path, const Airfoil& airfoil, std::optional<double> count) {
    const Result<std::string> bytes = formatArf(airfoil, count);
    if (!bytes) {
        return bytes.failure();
    }
    return writeFileAtomically(path, *bytes);
}

Status writeSelig(const std::string& path, const Airfoil& airfoil) {
    const Result<std::string> bytes = formatSelig(airfoil);
    if (!bytes) {
        return bytes.failure();
    }
    return writeFileAtomically(path, *bytes);
}
