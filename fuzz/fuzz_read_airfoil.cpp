// Arbitrary bytes through the reader the program opens every file with, whatever its layout:
// it must never crash or touch memory it must not, and whatever it reads must be written by
// both writers (or refused by them) as files that read back as the same points.
#include "fuzz/written_files.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Result<Airfoil> read = readAirfoil(bytes, "fuzz");
    if (read) {
        fuzzing::expectSound(*read, bytes);
        fuzzing::expectWrittenFilesReadBack(*read);
    }
    return 0;
}
