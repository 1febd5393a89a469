#include "core/airfoil_file.h"

#include "core/atomic_file.h"
#include "core/input_file.h"
#include "core/module_common.h"
#include "core/number_format.h"
#include "core/point_lines.h"

#include <fstream>
#include <optional>
#include <streambuf>
#include <string_view>

namespace {

constexpr int kCapacity = 1000;

// The fields of a coordinate file, read in order as one stream. A comma or a line end (CR LF,
// LF or CR) separates fields; a number field also ends at a blank (space or tab). Blanks before a
// field are skipped; a field takes with it the blanks after it and then at most one comma or
// line end, so a comma or line end met where a field should begin makes an empty field.
class FieldReader {
public:
    explicit FieldReader(std::streambuf& buffer) : buffer_(buffer) {}

    struct Field {
        std::string text;
        bool empty = false;
    };

    // The next field, or nothing when the stream holds nothing more than blanks.
    std::optional<Field> readText() { return read(true); }
    std::optional<Field> readNumber() { return read(false); }

private:
    static constexpr int kEnd = std::char_traits<char>::eof();

    static bool isBlank(int c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
    static bool isDelimiter(int c) { return c == ',' || isLineEnd(c); }

    int peek() { return buffer_.sgetc(); }
    int take() { return buffer_.sbumpc(); }

    void skipBlanks() {
        while (isBlank(peek())) {
            take();
        }
    }

    // Takes one comma or one line end; CR LF counts as one line end.
    void takeDelimiter() {
        if (take() == '\r' && peek() == '\n') {
            take();
        }
    }

    void finishField() {
        skipBlanks();
        if (isDelimiter(peek())) {
            takeDelimiter();
        }
    }

    std::optional<Field> read(bool text) {
        skipBlanks();
        int c = peek();
        if (c == kEnd) {
            return std::nullopt;
        }
        Field field;
        if (isDelimiter(c)) {
            takeDelimiter();
            field.empty = true;
            return field;
        }
        if (text && c == '"') {
            take();
            while ((c = take()) != kEnd && c != '"') {
                field.text += static_cast<char>(c);
            }
        } else if (text) {
            while ((c = peek()) != kEnd && !isDelimiter(c)) {
                field.text += static_cast<char>(take());
            }
            while (!field.text.empty() && isBlank(field.text.back())) {
                field.text.pop_back();
            }
        } else {
            while ((c = peek()) != kEnd && !isDelimiter(c) && !isBlank(c)) {
                field.text += static_cast<char>(take());
            }
        }
        finishField();
        return field;
    }

    std::streambuf& buffer_;
};

// Stores a number field in a scalar: an empty field leaves it unset.
Status storeNumber(const FieldReader::Field& field, Scalar<double>& target,
                   const std::string& what) {
    if (field.empty) {
        target.unset();
        return Status::success();
    }
    const ParsedNumber number = parseDecimal(field.text);
    if (number.error == ParseError::NotANumber) {
        return Status::failure(what + " '" + field.text + "' is not a number");
    }
    if (number.error == ParseError::OutOfRange) {
        return Status::failure(what + " '" + field.text + "' is too large");
    }
    target = number.value;
    return Status::success();
}

Status readCoordinate(FieldReader& reader, PointTable& table, long i, const char* axis) {
    const auto field = reader.readNumber();
    if (!field) {
        return Status::failure("the file ends before point " + std::to_string(i) + " is complete");
    }
    Scalar<double> value;
    Status status =
        storeNumber(*field, value, std::string("the ") + axis + " of point " + std::to_string(i));
    if (status) {
        table(i) = value;
    }
    return status;
}

std::string pointLine(long i) {
    using Module_Common::XI;
    using Module_Common::YI;
    return "  " + std::to_string(i) + "  " + formatFixed(XI(i), 5) + "  " + formatFixed(YI(i), 5) +
           "\r\n";
}

// A title holding a comma or a line end reads back only between double quotes.
std::string titleLine(const std::string& title) {
    if (title.find_first_of(",\r\n") != std::string::npos) {
        return '"' + title + '"';
    }
    return title;
}

} // namespace

Status Read_Airfoil(std::istream& in) {
    using namespace Module_Common;
    std::streambuf* buffer = in.rdbuf();
    if (buffer == nullptr) {
        return Status::failure("the file is empty");
    }
    FieldReader reader(*buffer);
    PointLines::clear(); // an .arf file numbers its points itself

    const auto title = reader.readText();
    if (!title) {
        return Status::failure("the file is empty");
    }
    if (title->empty) {
        Title.unset();
    } else {
        Title = title->text;
    }

    const auto count = reader.readNumber();
    if (!count) {
        return Status::failure("the file ends before the point count");
    }
    if (Status status = storeNumber(*count, N, "the point count"); !status) {
        return status;
    }

    for (long i = 1; i <= N; ++i) {
        if (i > kCapacity) {
            return Status::failure("the file announces " + formatGeneral(N) +
                                   " points; at most 1000 can be read");
        }
        if (!reader.readNumber()) { // the point number, never interpreted
            return Status::failure("the file ends before point " + std::to_string(i) +
                                   " is complete");
        }
        if (Status status = readCoordinate(reader, X, i, "x"); !status) {
            return status;
        }
        if (Status status = readCoordinate(reader, Y, i, "y"); !status) {
            return status;
        }
    }

    completeAirfoilRead();
    return Status::success();
}

void completeAirfoilRead() {
    using namespace Module_Common;
    NI = N;
    for (long i = 1; i <= N; ++i) {
        XI(i) = X(i);
        YI(i) = Y(i);
    }
    if (X(1) == 100.0) { // points given in percent of the chord
        for (long i = 1; i <= N; ++i) {
            X(i) = X(i) / 100.0;
            Y(i) = Y(i) / 100.0;
        }
    }
}

Status Read_Airfoil(const std::string& path) {
    std::ifstream in;
    if (Status status = openInputFile(path, in); !status) {
        return status;
    }
    return Read_Airfoil(in);
}

Status formatAirfoil(std::string& bytes) {
    using namespace Module_Common;
    if (NI > kCapacity) {
        return Status::failure("there are " + formatGeneral(NI) +
                               " new points; at most 1000 can be written");
    }
    bytes.clear();
    if (NewTitle.isSet()) {
        bytes += titleLine(NewTitle.get());
    }
    bytes += "\r\n";
    if (NI.isSet()) {
        bytes += NI < 0 ? "" : " ";
        bytes += formatGeneral(NI);
        bytes += ' ';
    }
    bytes += "\r\n";
    for (long i = 1; i <= NI; ++i) {
        bytes += pointLine(i);
    }
    return Status::success();
}

Status Write_Airfoil(const std::string& path) {
    std::string bytes;
    if (Status status = formatAirfoil(bytes); !status) {
        return status;
    }
    return writeFileAtomically(path, bytes);
}
