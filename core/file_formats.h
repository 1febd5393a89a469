#pragma once

#include "core/airfoil.h"
#include "core/result.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Every kind of file the program reads a section from or writes one to, in one table: the
// tool's -f and its help, the man page, the window's Open, Import, Save and Export dialogs and
// the Python package all take their names, extensions and filters from it. What is read is
// told by the content, never the name (core/airfoil_layouts.h); the extensions here are those
// the files usually go by.

// What a writer takes beside the airfoil.
struct WriteOptions {
    // .arf: the count written on the second line when it is not the number of points (the
    // fractional count that method 1 was given, written as given).
    std::optional<double> count;
    // .svg: the points are in millimetres (a chord was given), so the picture's size is too.
    bool millimetres = false;
};

struct FileFormat {
    std::string_view name;        // -f's value and the word for it: "dat"
    std::string_view extension;   // of the files written, and by which a name is told: ".dat"
    std::string_view description; // for the help and the dialogs: "Selig coordinates"
    bool read;                    // files of this kind are read (by their content)
    // The bytes of a file of this kind; nullptr for a kind that is only read.
    Result<std::string> (*format)(const Airfoil& airfoil, const WriteOptions& options);

    [[nodiscard]] bool written() const { return format != nullptr; }
    // The dialog's pattern: "*.dat".
    [[nodiscard]] std::string pattern() const { return "*" + std::string(extension); }
    // A filter entry of a file dialog: "Selig coordinates (*.dat)".
    [[nodiscard]] std::string filter() const {
        return std::string(description) + " (" + pattern() + ")";
    }
};

// Every kind, written ones first, in the order of the help; .arf first, the tool's default.
std::span<const FileFormat> fileFormats();

// The kind named name ("arf", "dat", "csv", "dxf", "svg", ...), or nullptr.
const FileFormat* formatNamed(std::string_view name);

// The kind a file name ends in, its extension in any case ("OUT.DXF" is dxf), or nullptr.
const FileFormat* formatOfName(std::string_view path);

// The kind the tool writes a file name in: its extension's when that kind is written, else
// .arf (a name with another extension or none is written as .arf, as always).
const FileFormat& writtenFormatOfName(std::string_view path);

// The .arf kind, the default output.
const FileFormat& arfFormat();

// The names of the written kinds, separated by sep: "arf|dat|csv|dxf|svg".
std::string writtenFormatNames(std::string_view sep);

// A warning for the written file that the next tool cannot take as it is, or nothing: a Selig
// file of more than kXfoilMaxPanelNodes points, which XFOIL 6.99 takes as its panel nodes only
// up to that many (above, it ends with status 0 and writes no polar).
inline constexpr std::size_t kXfoilMaxPanelNodes = 365;
std::optional<std::string> writeWarning(const FileFormat& format, const Airfoil& airfoil);

// Writes airfoil at path as format through the safe save (core/atomic_file.h). Fails for a kind
// that is only read, and with the writer's or the save's reason.
Status writeSection(const std::string& path, const FileFormat& format, const Airfoil& airfoil,
                    const WriteOptions& options = {});
