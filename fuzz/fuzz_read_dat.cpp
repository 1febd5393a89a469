// Feeds arbitrary bytes to the .dat reader: it must never crash or touch memory it must not, a
// refusal must leave the shared state as it was, and whatever it reads must be writable as a
// Selig file again.
#include "core/dat_file.h"
#include "core/module_common.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Module_Common;
    resetToProgramStart();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Status status = Read_Dat(bytes, "fuzz.dat");
    if (!status.ok()) {
        if (N.isSet() || NI.isSet() || Title.isSet()) {
            std::abort(); // a refused file stored something
        }
        return 0;
    }
    if (!(N >= 3.0 && N <= 1000.0)) {
        std::abort();
    }
    NewTitle = Title.get();
    std::string selig;
    // Non-finite values cannot be read, so every point read can be written.
    if (!formatSelig(selig).ok()) {
        std::abort();
    }
    return 0;
}
