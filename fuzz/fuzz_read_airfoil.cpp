// Feeds arbitrary bytes to the coordinate-file reader: it must never crash, read or write out of
// bounds, or leave a count the writer cannot handle.
#include "core/airfoil_file.h"
#include "core/module_common.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Module_Common::resetToProgramStart();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const Status status = Read_Airfoil(in);
    if (status.ok()) {
        // What was read is written out again, as a Save right after an Open would do.
        Module_Common::NewTitle = Module_Common::Title.get();
        std::string bytes;
        (void)formatAirfoil(bytes);
    }
    return 0;
}
