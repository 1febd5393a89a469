// Arbitrary bytes that the program does not take for an .arf file, so through the reader of
// the .dat layouts (Selig, Lednicer and the others): it must never crash or touch memory it
// must not, and whatever it reads must be written by both writers (or refused by them) as files
// that read back as the same points. A file the reader takes and a writer refuses (say one whose
// first x rounds to 0 at eight decimals) is a refusal, not a fault.
#include "core/airfoil_io.h"
#include "core/airfoil_layouts.h"
#include "fuzz/written_files.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<AirfoilRead> read = readAirfoilWithLayout(bytes, "fuzz.dat");
    if (read && read->layout->name == ".arf") {
        return -1; // the other target's; kept out of this one's corpus
    }
    if (read) {
        fuzzing::expectSound(read->airfoil, bytes);
        fuzzing::expectWrittenFilesReadBack(read->airfoil);
    }
    return 0;
}
