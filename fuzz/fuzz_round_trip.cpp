// Bytes through the whole tool: the layout check, the read, Calculate at 51 points and at a
// count taken from the bytes (by either method, normalized or not), then Save (.arf) and Export
// (Selig .dat) and a read of each written file. Every file the program writes must read back, as
// the same number of points.
#include "core/airfoil_file.h"
#include "core/dat_file.h"
#include "core/module_common.h"
#include "respacing/respace_options.h"
#include "respacing/along_x/respacing_run.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition, const char* what, const std::string& detail) {
    if (!condition) {
        std::fprintf(stderr, "round trip broken: %s: %s\n", what, detail.c_str());
        std::abort();
    }
}

// Reads bytes as the tool does; false when they are refused.
bool readAsTheToolDoes(std::string_view bytes) {
    using namespace Module_Common;
    resetToProgramStart();
    Form_Load();
    const Status status =
        looksLikeArf(bytes) ? Read_Airfoil(bytes) : Read_Dat(bytes, std::string("fuzz"));
    return status.ok();
}

// Open and Calculate as the tool does; false when either refuses.
bool calculated(std::string_view input, const std::string& text, const RespaceOptions& options) {
    using namespace Module_Common;
    if (!readAsTheToolDoes(input)) {
        return false;
    }
    Olcek = 1.0;
    Loaded = true;
    return Run_RespacingWith(options, text).outcome == RunOutcome::Done;
}

void roundTrip(std::string_view input, const std::string& text,
               const RespaceOptions& options = {}) {
    using namespace Module_Common;
    if (!calculated(input, text, options)) {
        return;
    }
    const double count = NI;

    std::string arf;
    if (formatAirfoil(arf).ok()) {
        check(looksLikeArf(arf), "a written .arf file is not told as .arf", arf.substr(0, 200));
        resetToProgramStart();
        const Status status = Read_Airfoil(std::string_view(arf));
        check(status.ok(), "a written .arf file does not read back", status.reason());
        check(N == count, "a written .arf file reads back with another count", arf.substr(0, 200));
    }

    // The state again as Calculate left it, for the Selig writer.
    if (!calculated(input, text, options)) {
        return;
    }
    std::string selig;
    if (formatSelig(selig).ok()) {
        check(!looksLikeArf(selig), "a written .dat file is told as .arf", selig.substr(0, 200));
        resetToProgramStart();
        const Status status = Read_Dat(std::string_view(selig), "written.dat");
        check(status.ok(), "a written .dat file does not read back", status.reason());
        check(N == static_cast<double>(static_cast<long>(count)),
              "a written .dat file reads back with another count", selig.substr(0, 200));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    roundTrip(bytes, "51");
    // A count from the data: its first byte, 0 to 255 points; and its second byte's low bits
    // choose the method along the contour and the normalization.
    if (size > 0) {
        roundTrip(bytes.substr(1), std::to_string(data[0]));
    }
    if (size > 1) {
        const RespaceOptions options{(data[1] & 1) != 0 ? RespacingMethod::AlongContour
                                                        : RespacingMethod::AlongX,
                                     (data[1] & 2) != 0};
        roundTrip(bytes.substr(2), std::to_string(data[0]), options);
    }
    return 0;
}
