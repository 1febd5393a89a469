/*
 * Keeps one constant table of file kinds, finds a kind in it by name or by extension, and turns an
 * airfoil into a file of a chosen kind. The lookups hand out pointers and references into the
 * table itself, so they stay valid as long as the program runs and two results can be compared by
 * address. writeSection calls the row's function for the bytes and passes them on to be saved; it
 * does not call writeWarning, which a caller has to ask separately.
 */
#include "core/file_formats.h"

#include "core/airfoil_io.h"
#include "core/atomic_file.h"
#include "core/section_writers.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// These wrappers give writers with different parameters the one signature a table row can point
// to; those whose writer takes no options ignore them.
Result<std::string> arfBytes(const Airfoil& airfoil, const WriteOptions& options) {
    return formatArf(airfoil, options.count);
}

Result<std::string> seligBytes(const Airfoil& airfoil, const WriteOptions&) {
    return formatSelig(airfoil);
}

Result<std::string> csvBytes(const Airfoil& airfoil, const WriteOptions&) {
    return formatCsv(airfoil);
}

Result<std::string> dxfBytes(const Airfoil& airfoil, const WriteOptions&) {
    return formatDxf(airfoil);
}

Result<std::string> svgBytes(const Airfoil& airfoil, const WriteOptions& options) {
    return formatSvgOutline(airfoil, options.millimetres);
}

// The order matters: arfFormat takes row 0, and writtenFormatNames lists the names as they stand
// here. Each extension starts with its only dot, so none is the tail of another: "x.arf" cannot
// match ".af".
constexpr std::array<FileFormat, 7> kFormats = {{
    {"arf", ".arf", "Airfoil coordinates", true, arfBytes},
    {"dat", ".dat", "Selig coordinates, for XFOIL", true, seligBytes},
    {"csv", ".csv", "CSV table of x,y", true, csvBytes},
    {"dxf", ".dxf", "AutoCAD R12 DXF drawing", false, dxfBytes},
    {"svg", ".svg", "SVG outline at 1:1", false, svgBytes},
    {"txt", ".txt", "Coordinates as text", true, nullptr},
    {"af", ".af", "OpenVSP airfoil", true, nullptr},
}};

bool endsWithInAnyCase(std::string_view text, std::string_view end) {
    // Without this check a text shorter than the extension would put the start of the comparison
    // before its first character.
    if (text.size() < end.size()) {
        return false;
    }
    return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                      [](char a, char b) {
                          // std::tolower is undefined for negative values other than EOF, which a
                          // plain char above 127 can be.
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

} // namespace

std::span<const FileFormat> fileFormats() {
    return kFormats;
}

const FileFormat* formatNamed(std::string_view name) {
    for (const FileFormat& format : kFormats) {
        if (format.name == name) {
            return &format;
        }
    }
    return nullptr;
}

const FileFormat* formatOfName(std::string_view path) {
    // The last name of the path: "dir.dat/out" ends in no extension.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    for (const FileFormat& format : kFormats) {
        if (endsWithInAnyCase(name, format.extension)) {
            return &format;
        }
    }
    return nullptr;
}

const FileFormat& arfFormat() {
    return kFormats[0];
}

const FileFormat& writtenFormatOfName(std::string_view path) {
    const FileFormat* format = formatOfName(path);
    // "out.txt" is found in the table but has no writer, so it falls back to .arf just as "out"
    // does.
    return format != nullptr && format->written() ? *format : arfFormat();
}

std::string writtenFormatNames(std::string_view sep) {
    std::string names;
    for (const FileFormat& format : kFormats) {
        if (format.written()) {
            names += (names.empty() ? "" : std::string(sep)) + std::string(format.name);
        }
    }
    return names;
}

std::optional<std::string> writeWarning(const FileFormat& format, const Airfoil& airfoil) {
    // Exactly 365 points pass without a warning; 366 is the first number that gets one.
    if (format.name == "dat" && airfoil.points.size() > kXfoilMaxPanelNodes) {
        return "warning: " + std::to_string(airfoil.points.size()) +
               " points in a Selig file; XFOIL 6.99 takes at most " +
               std::to_string(kXfoilMaxPanelNodes) +
               " points as its panel nodes and above that ends without a polar";
    }
    return std::nullopt;
}

Status writeSection(const std::string& path, const FileFormat& format, const Airfoil& airfoil,
                    const WriteOptions& options) {
    // This must come before the call below, which would otherwise go through a null pointer.
    if (!format.written()) {
        return Status::failure("Tavelo reads " + std::string(format.description) +
                               " but does not write them");
    }
    // The whole content is built in memory first, so when the writer fails, path has not been
    // touched.
    const Result<std::string> bytes = format.format(airfoil, options);
    if (!bytes) {
        return bytes.failure();
    }
    return writeFileAtomically(path, *bytes);
}
