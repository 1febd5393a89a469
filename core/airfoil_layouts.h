#pragma once

#include "core/layouts/layouts.h"
#include "core/result.h"

#include <span>
#include <string>
#include <string_view>

// The layouts of airfoil coordinate files that the program reads, in one table that the tool,
// the window's Open and Import, and the Python module share. readAirfoil (core/airfoil_io.h)
// runs every layout's check on a file's content, never its name, and reads it with the layouts
// whose check it passes: one reading is the airfoil, readings that give different points are
// refused, and a file that no check takes is refused with what it looks like.
struct AirfoilLayout {
    std::string_view name;       // as messages name it: "read as Selig"
    std::string_view patterns;   // its usual file names, for a file dialog: "*.dat *.txt"
    std::string_view recognised; // how its content tells it
    bool (*check)(const layouts::Text& text);
    Result<layouts::Reading> (*read)(const layouts::Text& text);
    // Its check finds a line that no other layout has (OpenVSP's "Sym Flag", OpenFAST's
    // "NumCoords"): a file it takes is read as this layout alone, or refused. An OpenFAST file
    // whose reference point lies at (1, 0) would otherwise read as a Selig contour too.
    bool decisive = false;
};

// Every layout, in the order in which a refusal picks the reason to give.
std::span<const AirfoilLayout> airfoilLayouts();

// The file-name patterns of every layout, each once, in the order of the table:
// "*.arf *.af *.txt *.dat *.csv".
std::string airfoilFilePatterns();
