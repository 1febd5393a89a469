#pragma once

#include "core/airfoil.h"
#include "core/result.h"

#include <optional>
#include <string>
#include <string_view>

// Reading and writing airfoils as values. Every reader and writer of the program goes through
// these: the tool, the window's Open, Import, Save and Export, and the Python module.

// The airfoil in the bytes of a coordinate file, whatever its layout (.arf, Selig, Lednicer and
// the others listed in the README), told apart by the content, never by the name. The points
// are as the file holds them (nothing shifted, scaled or dropped). A failure's reason begins
// with name: "e387.dat: Line 3: ...".
Result<Airfoil> readAirfoil(std::string_view bytes, const std::string& name);

struct AirfoilLayout;

// An airfoil read and the layout it was read as (an entry of airfoilLayouts(),
// core/airfoil_layouts.h).
struct AirfoilRead {
    Airfoil airfoil;
    const AirfoilLayout* layout = nullptr;
};
Result<AirfoilRead> readAirfoilWithLayout(std::string_view bytes, const std::string& name);

// The same for the file at path ("-" is standard input); the reasons begin with the file's
// name as given.
Result<Airfoil> readAirfoilFile(const std::string& path);

// The bytes of an .arf file: the title line, the count, then one numbered line per point with
// five decimals, CR LF line ends. count is the count to write when it is not the number of
// points (a fractional count that method 1 was given, written as given); by default the number
// of points. Fails for more than limits::kMaxInputPoints points, the most the readers read back.
Result<std::string> formatArf(const Airfoil& airfoil, std::optional<double> count = std::nullopt);

// The bytes of a Selig .dat file: the title line, then one " x  y" line per point with eight
// decimals. Fails when the bytes would not read back as the same points.
Result<std::string> formatSelig(const Airfoil& airfoil);

// Writes an .arf or Selig file at path through the safe save (core/atomic_file.h).
Status writeArf(const std::string& path, const Airfoil& airfoil,
                std::optional<double> count = std::nullopt);
Status writeSelig(const std::string& path, const Airfoil& airfoil);
