// Bytes through the whole tool: the read, the respacing and both writers, and a read of each
// written file. The bytes are respaced to 51 points along x as they are; and, past their first
// two bytes, by a request those two bytes choose: the first the count (0 to 255), the second's
// low bits the method and the normalization and its next two a fraction of the count in
// quarters, which method 1 takes into its angle step. A refusal anywhere is an outcome; every
// file written must read back as the points respaced.
#include "fuzz/written_files.h"
#include "respacing/respace.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void roundTrip(std::string_view input, const Request& request) {
    const Result<Airfoil> read = readAirfoil(input, "fuzz");
    if (!read) {
        return;
    }
    fuzzing::expectSound(*read, input);
    const Result<Respacing> respacing = respace(*read, request);
    if (!respacing) {
        return;
    }
    const Airfoil& respaced = respacing->respaced;
    const auto whole = static_cast<std::size_t>(std::trunc(respacing->count));
    if (respaced.points.size() != whole ||
        whole > static_cast<std::size_t>(limits::mostNewPoints(request.method))) {
        fuzzing::broken("a respacing holds another number of points than its count",
                        std::to_string(respaced.points.size()) + " points, count " +
                            std::to_string(respacing->count),
                        input);
    }
    fuzzing::expectWrittenFilesReadBack(respaced, respacing->count);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    roundTrip(bytes, Request{});
    if (size >= 2) {
        Request request;
        request.count = data[0] + ((data[1] >> 2) & 3) * 0.25;
        request.method = (data[1] & 1) != 0 ? Method::AlongContour : Method::AlongX;
        request.normalize = (data[1] & 2) != 0;
        // The tool refuses a count outside the method's limits before it reads a file.
        if (fits(request)) {
            roundTrip(bytes.substr(2), request);
        }
    }
    return 0;
}
