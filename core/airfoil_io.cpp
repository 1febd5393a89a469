#include "core/airfoil_io.h"

#include "core/airfoil_layouts.h"
#include "core/atomic_file.h"
#include "core/input_file.h"
#include "core/number_format.h"

#include <cmath>
#include <cstdint>

namespace {

using layouts::Reading;
using layouts::Text;

// The text of the line for a message, or nothing when the line is not in the file.
std::string lineText(const Text& text, long line) {
    if (line < 1 || static_cast<std::size_t>(line) > text.rows.size()) {
        return {};
    }
    return layouts::shown(text.rows[static_cast<std::size_t>(line) - 1].text);
}

std::string pointsOf(std::size_t count) {
    return counted(count, "point", "points");
}

// Whether text begins with the bytes of a byte-order mark, which would make the file read as
// UTF-16 (or lose them as a UTF-8 mark).
bool beginsWithByteOrderMark(std::string_view text) {
    return text.starts_with("\xFE\xFF") || text.starts_with("\xFF\xFE") ||
           text.starts_with("\xEF\xBB\xBF");
}

// A title holding a comma or a line end, or beginning with a double quote, a blank or the bytes
// of a byte-order mark, reads back only between double quotes. The format has no escape for a
// double quote inside quotes: each is written as a single quote, the nearest title that reads
// back.
std::string arfTitleLine(const std::string& title) {
    const bool plain =
        title.find_first_of(",\r\n") == std::string::npos && !beginsWithByteOrderMark(title) &&
        (title.empty() || (title.front() != '"' && title.front() != ' ' && title.front() != '\t' &&
                           title.back() != ' ' && title.back() != '\t'));
    if (plain) {
        return title;
    }
    std::string quoted = title;
    for (char& c : quoted) {
        if (c == '"') {
            c = '\'';
        }
    }
    return '"' + quoted + '"';
}

// The title line of a Selig file: line ends become blanks, and a title that would read back as
// something else than a title (a line of numbers, a point with a fault, a comment, column names
// of other quantities, the bytes of a byte-order mark) is put between parentheses.
std::string seligTitleLine(const std::string& title) {
    std::string line = title;
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    if (beginsWithByteOrderMark(line)) {
        return "(" + line + ")";
    }
    const Result<Text> text = layouts::splitText(line);
    if (text && !text->rows.empty()) {
        const layouts::Row& row = text->rows.front();
        if ((row.kind != layouts::RowKind::Text && row.kind != layouts::RowKind::Blank) ||
            row.pointLike || layouts::namedQuantities(*text)) {
            return "(" + std::string(row.text) + ")";
        }
    }
    return line;
}

// The number that text, a plain decimal of eight decimals as formatFixed writes it, reads back
// as: parseDecimal's value. Below 2^53 units of the last decimal its digits are a double
// exactly, and their quotient by 10^8 is rounded once, to the nearest double, as parseDecimal
// rounds the decimal itself; so the two are the same double.
double eightDecimalsRead(std::string_view text) {
    const bool negative = text.front() == '-';
    std::uint64_t units = 0;
    std::size_t digits = 0;
    for (const char c : text.substr(negative ? 1 : 0)) {
        if (c != '.') {
            units = units * 10 + static_cast<std::uint64_t>(c - '0');
            ++digits;
        }
    }
    if (digits > 15) { // maybe beyond 2^53
        return parseDecimal(text).value;
    }
    const double value = static_cast<double>(units) / 1e8;
    return negative ? -value : value;
}

// A column of a Selig line: value with eight decimals, right-aligned in 11 characters; the
// number the file gives back for it goes to read.
std::string seligColumn(double value, double& read) {
    std::string text = formatFixed(value, 8);
    read = eightDecimalsRead(text);
    if (text.size() < 11) {
        text.insert(0, 11 - text.size(), ' ');
    }
    return text;
}

} // namespace

namespace {

// The airfoil in text, read in every layout whose check it passes, before the checks of what
// the columns hold. decidedBy is the layout that alone decided, whether it read the file or
// refused it: a decisive one, or the .arf reader.
Result<AirfoilRead> readInLayouts(const Text& text, const std::string& name,
                                  const AirfoilLayout*& decidedBy) {
    decidedBy = nullptr;
    std::optional<AirfoilRead> chosen;
    long decidingLine = 0;
    const AirfoilLayout* refusedBy = nullptr;
    std::string refusal;
    for (const AirfoilLayout& layout : airfoilLayouts()) {
        if (!layout.check(text)) {
            continue;
        }
        Result<Reading> reading = layout.read(text);
        if (layout.decisive) {
            decidedBy = &layout;
            if (!reading) {
                return Result<AirfoilRead>::failure(name + ": " + reading.reason() + " (read as " +
                                                    std::string(layout.name) + ")");
            }
            return AirfoilRead{std::move(reading->airfoil), &layout};
        }
        if (!reading) {
            if (refusedBy == nullptr) {
                refusedBy = &layout;
                refusal = reading.reason();
            }
            continue;
        }
        if (reading->excludesOthers) {
            return AirfoilRead{std::move(reading->airfoil), &layout};
        }
        if (!chosen) {
            chosen = AirfoilRead{std::move(reading->airfoil), &layout};
            decidingLine = reading->decidingLine;
            continue;
        }
        if (reading->airfoil.points != chosen->airfoil.points) {
            // Two readings that give different points: neither is taken.
            const long line = decidingLine != 0 ? decidingLine : reading->decidingLine;
            return Result<AirfoilRead>::failure(
                name + ": " + layouts::atLine(line) + "'" + lineText(text, line) +
                "' reads two ways that give different points: as " +
                std::string(chosen->layout->name) + " (" + pointsOf(chosen->airfoil.points.size()) +
                ") and as " + std::string(layout.name) + " (" +
                pointsOf(reading->airfoil.points.size()) +
                "); the file is refused rather than read the wrong way");
        }
    }
    if (chosen) {
        return std::move(*chosen);
    }
    if (refusedBy != nullptr) {
        return Result<AirfoilRead>::failure(name + ": " + refusal + " (read as " +
                                            std::string(refusedBy->name) + ")");
    }
    return Result<AirfoilRead>::failure(name + ": " + layouts::lookOf(text));
}

} // namespace

Result<AirfoilRead> readAirfoilWithLayout(std::string_view bytes, const std::string& name) {
    const Result<Text> text = layouts::splitText(bytes);
    if (!text) {
        return Result<AirfoilRead>::failure(name + ": " + text.reason());
    }
    const AirfoilLayout* decidedBy = nullptr;
    Result<AirfoilRead> read = readInLayouts(*text, name, decidedBy);
    // An .arf file is read as the field stream it is; in every other layout the columns must
    // hold coordinates: a header that names other quantities, or values no airfoil has, make
    // the file no airfoil, whatever a layout made of it (a file that announces its layout in a
    // header line keeps that layout's own refusal).
    if (read && read->layout->read == &layouts::readArf) {
        return read;
    }
    if (decidedBy == nullptr) {
        if (const std::optional<std::string> named = layouts::namedQuantities(*text)) {
            return Result<AirfoilRead>::failure(name + ": " + *named);
        }
    }
    if (read) {
        if (Status values = layouts::checkCoordinateValues(read->airfoil); !values) {
            return Result<AirfoilRead>::failure(name + ": " + values.reason() + " (read as " +
                                                std::string(read->layout->name) + ")");
        }
    }
    return read;
}

Result<Airfoil> readAirfoil(std::string_view bytes, const std::string& name) {
    Result<AirfoilRead> read = readAirfoilWithLayout(bytes, name);
    if (!read) {
        return read.failure();
    }
    return std::move(read->airfoil);
}

Result<Airfoil> readAirfoilFile(const std::string& path) {
    const Result<std::string> bytes = path == "-" ? readStandardInput(path) : readInputFile(path);
    if (!bytes) {
        return Result<Airfoil>::failure(path + ": " + bytes.reason());
    }
    return readAirfoil(*bytes, path);
}

Result<std::string> formatArf(const Airfoil& airfoil, std::optional<double> count) {
    const double written = count ? *count : static_cast<double>(airfoil.points.size());
    // The point lines are those of the count's whole part, as the respacing makes them: 1000.9
    // writes 1000 points under the count line 1000.9.
    if (std::floor(written) > limits::kMaxInputPoints) {
        return Result<std::string>::failure(
            "There are " + formatGeneral(written) + " new points; at most " +
            std::to_string(limits::kMaxInputPoints) + " can be written");
    }
    std::string bytes = arfTitleLine(airfoil.title) + "\r\n";
    bytes += written < 0 ? "" : " ";
    bytes += formatGeneral(written);
    bytes += " \r\n";
    for (std::size_t i = 0; i < airfoil.points.size() && static_cast<double>(i + 1) <= written;
         ++i) {
        bytes += "  " + std::to_string(i + 1) + "  " + formatFixed(airfoil.points[i].x, 5) + "  " +
                 formatFixed(airfoil.points[i].y, 5) + "\r\n";
    }
    return bytes;
}

Result<std::string> formatSelig(const Airfoil& airfoil) {
    const std::vector<Point>& points = airfoil.points;
    if (points.size() > static_cast<std::size_t>(limits::kMaxInputPoints)) {
        return Result<std::string>::failure(
            "There are " + std::to_string(points.size()) + " new points; at most " +
            std::to_string(limits::kMaxInputPoints) + " can be written");
    }
    // A .dat file of fewer points would not read back: no contour has fewer than three.
    if (points.size() < 3) {
        return Result<std::string>::failure("There are " + std::to_string(points.size()) +
                                            " new points; a .dat file holds at least three");
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            return Result<std::string>::failure("New point " + std::to_string(i + 1) +
                                                " is not a finite number and cannot be written");
        }
    }
    std::string bytes = seligTitleLine(airfoil.title) + "\n";
    bytes.reserve(bytes.size() + 24 * points.size());
    std::vector<double> values(2 * points.size()); // each x and y as the file gives it back
    for (std::size_t i = 0; i < points.size(); ++i) {
        bytes += seligColumn(points[i].x, values[2 * i]);
        bytes += ' ';
        bytes += seligColumn(points[i].y, values[2 * i + 1]);
        bytes += '\n';
    }
    // The file must read back as these points, as written to eight decimals: a contour that
    // starts at its smallest x reads as a Lednicer listing, one whose first point prints as
    // two whole numbers may read as Lednicer counts.
    const Result<AirfoilRead> back = readAirfoilWithLayout(bytes, "written");
    bool same = back.ok() && back->airfoil.points.size() == points.size();
    for (std::size_t i = 0; same && i < points.size(); ++i) {
        same = back->airfoil.points[i].x == values[2 * i] &&
               back->airfoil.points[i].y == values[2 * i + 1];
    }
    if (!same) {
        const std::string how =
            back.ok() ? "it would read back as " + std::string(back->layout->name) + ", " +
                            pointsOf(back->airfoil.points.size()) + " in another order"
                      : "it would not read back (" +
                            back.reason().substr(std::string("written: ").size()) + ")";
        return Result<std::string>::failure("The new points cannot be written as a .dat file: " +
                                            how + "; save them as an .arf file");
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
