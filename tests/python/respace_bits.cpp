// respace_bits: the engine's new points for files, every double written exactly (C's %a), so
// that the Python tests compare the package's arrays bit for bit with the engine called from
// C++ without Python in between.
//
//   respace_bits x|contour 0|1 COUNT FILE...
//
// prints, for each file, a line "FILE<TAB>ok<TAB>N" followed by N lines "X Y", or a line
// "FILE<TAB>refused<TAB>REMEDY<TAB>REASON" (REMEDY: none, contour, normalize-or-contour,
// normalize, x, normalize-or-x, normalize-and-contour, normalize-and-x), or
// "FILE<TAB>unreadable<TAB>REASON".

#include "core/airfoil_io.h"
#include "respacing/respace.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// The remedy's name, "none" for none, a field of its own in the line.
const char* remedyField(Remedy remedy) {
    const char* name = remedyName(remedy);
    return *name != '\0' ? name : "none";
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: respace_bits x|contour 0|1 COUNT FILE...\n", stderr);
        return 2;
    }
    Request request;
    request.method = std::string(argv[1]) == "contour" ? Method::AlongContour : Method::AlongX;
    request.normalize = std::string(argv[2]) == "1";
    request.count = std::strtod(argv[3], nullptr);
    for (int i = 4; i < argc; ++i) {
        const Result<Airfoil> airfoil = readAirfoilFile(argv[i]);
        if (!airfoil) {
            std::printf("%s\tunreadable\t%s\n", argv[i], airfoil.reason().c_str());
            continue;
        }
        const Result<Respacing> respacing = respace(*airfoil, request);
        if (!respacing) {
            std::printf("%s\trefused\t%s\t%s\n", argv[i], remedyField(respacing.remedy()),
                        respacing.reason().c_str());
            continue;
        }
        const auto& points = respacing->respaced.points;
        std::printf("%s\tok\t%zu\n", argv[i], points.size());
        for (const Point& p : points) {
            std::printf("%a %a\n", p.x, p.y);
        }
    }
    return 0;
}
