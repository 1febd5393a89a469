/*
 * Lookups over one constant table of the formats written. Name, extension and enum value are each
 * matched by a linear scan in row order, so the first match wins, and a new row reaches every
 * lookup without other changes.
 */
#include "cli/output_formats.h"

#include "core/airfoil_io.h"

#include <array>
#include <cctype>

namespace cli {

namespace {

// Extensions must be in lower case, since the comparison lowers only the file name's side.
constexpr std::array kFormats{
    OutputFormat{Format::Arf, "arf", ".arf", "the airfoil coordinate file",
                 [](const Respacing& r) { return formatArf(r.respaced, r.count); }},
    OutputFormat{Format::Dat, "dat", ".dat", "Selig, ready for XFOIL",
                 [](const Respacing& r) { return formatSelig(r.respaced); }},
};

bool endsWithInAnyCase(std::string_view name, std::string_view tail) {
    if (name.size() < tail.size()) {
        return false;
    }
    // The length check above keeps this subtraction from wrapping; "OUT.DAT" against ".dat" drops
    // 3 characters and leaves ".DAT".
    name.remove_prefix(name.size() - tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(name[i])) != tail[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::span<const OutputFormat> outputFormats() {
    return kFormats;
}

const OutputFormat& outputFormat(Format format) {
    for (const OutputFormat& entry : kFormats) {
        if (entry.format == format) {
            return entry;
        }
    }
    // A value without a row gets the first row, so the reference returned is valid while the table
    // is not empty.
    return kFormats.front();
}

std::optional<Format> formatNamed(std::string_view name) {
    for (const OutputFormat& entry : kFormats) {
        if (entry.name == name) {
            return entry.format;
        }
    }
    return std::nullopt;
}

std::optional<Format> formatOfName(std::string_view name) {
    for (const OutputFormat& entry : kFormats) {
        if (endsWithInAnyCase(name, entry.extension)) {
            return entry.format;
        }
    }
    return std::nullopt;
}

std::string formatNames(std::string_view separator, std::string_view last) {
    std::string names;
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        if (i > 0) {
            // With two rows, i = 1 is already the final one, so last is used and separator is not.
            names += i + 1 == kFormats.size() ? last : separator;
        }
        names += kFormats[i].name;
    }
    return names;
}

} // namespace cli
