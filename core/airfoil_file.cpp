#include "core/airfoil_file.h"

#include "core/atomic_file.h"
#include "core/input_file.h"
#include "core/module_common.h"
#include "core/number_format.h"
#include "core/point_lines.h"

#include <optional>
#include <string_view>

namespace {

constexpr int kCapacity = 1000;

// The fields of a coordinate file, read in order from its bytes. A comma or a line end (CR LF,
// LF or CR) separates fields; a number field also ends at a blank (space or tab). Blanks before a
// field are skipped; a field takes with it the blanks after it and then at most one comma or
// line end, so a comma or line end met where a field should begin makes an empty field. A text
// field that begins with a double quote is the text up to the next double quote; whatever
// follows that quote up to the next comma or line end is skipped.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    struct Field {
        std::string text;
        bool empty = false;
        // What ended the field: a comma, a line end (or the end of the bytes), or neither
        // (another field follows on the same line after blanks).
        enum class Ending { Comma, LineEnd, Blank } ending = Ending::LineEnd;
    };

    // The next field, or nothing when the bytes hold nothing more than blanks.
    std::optional<Field> readText() { return read(true); }
    std::optional<Field> readNumber() { return read(false); }

    [[nodiscard]] bool atEnd() const { return peek() == kEnd; }
    // Skips the rest of the current line and its line end.
    void skipLine() {
        while (peek() != kEnd && !isLineEnd(peek())) {
            take();
        }
        if (peek() != kEnd) {
            takeDelimiter();
        }
    }
    // The number of blank-separated words on the rest of the current line.
    int wordsOnLine() {
        int count = 0;
        while (true) {
            skipBlanks();
            if (peek() == kEnd || isLineEnd(peek())) {
                return count;
            }
            ++count;
            while (peek() != kEnd && !isLineEnd(peek()) && !isBlank(peek())) {
                take();
            }
        }
    }

private:
    static constexpr int kEnd = -1;

    static bool isBlank(int c) { return c == ' ' || c == '\t'; }
    static bool isLineEnd(int c) { return c == '\r' || c == '\n'; }
    static bool isDelimiter(int c) { return c == ',' || isLineEnd(c); }

    int peek() const {
        return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_]) : kEnd;
    }
    int take() {
        const int c = peek();
        if (c != kEnd) {
            ++at_;
        }
        return c;
    }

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

    void finishField(Field& field) {
        skipBlanks();
        const int c = peek();
        field.ending =
            c == ',' ? Field::Ending::Comma
                     : (c == kEnd || isLineEnd(c) ? Field::Ending::LineEnd : Field::Ending::Blank);
        if (isDelimiter(c)) {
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
            field.ending = c == ',' ? Field::Ending::Comma : Field::Ending::LineEnd;
            takeDelimiter();
            field.empty = true;
            return field;
        }
        if (text && c == '"') {
            take();
            while ((c = take()) != kEnd && c != '"') {
                field.text += static_cast<char>(c);
            }
            while ((c = peek()) != kEnd && !isDelimiter(c)) {
                take();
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
        finishField(field);
        return field;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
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
        return Status::failure("The file ends before point " + std::to_string(i) + " is complete");
    }
    Scalar<double> value;
    Status status =
        storeNumber(*field, value, std::string("The ") + axis + " of point " + std::to_string(i));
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

// A title holding a comma or a line end, or beginning with a double quote or a blank, reads
// back only between double quotes. The format has no escape for a double quote inside quotes:
// each is written as a single quote, the nearest title that reads back.
std::string titleLine(const std::string& title) {
    const bool plain =
        title.find_first_of(",\r\n") == std::string::npos &&
        (title.empty() || (title.front() != '"' && title.front() != ' ' && title.front() != '\t' &&
                           title.back() != ' ' && title.back() != '\t'));
    if (plain) {
        return title;
    }
    std::string quoted = title;
    for (char& c : quoted) {
        if (c == '"') {
            c = '\'';
        }
    }
    return '"' + quoted + '"';
}

} // namespace

Status Read_Airfoil(std::string_view bytes) {
    using namespace Module_Common;
    FieldReader reader(bytes);
    PointLines::clear(); // an .arf file numbers its points itself

    const auto title = reader.readText();
    if (!title) {
        return Status::failure("The file is empty");
    }
    if (title->empty) {
        Title.unset();
    } else {
        Title = title->text;
    }

    const auto count = reader.readNumber();
    if (!count) {
        return Status::failure("The file ends before the point count");
    }
    if (Status status = storeNumber(*count, N, "The point count"); !status) {
        return status;
    }

    for (long i = 1; i <= N; ++i) {
        if (i > kCapacity) {
            return Status::failure("The file announces " + formatGeneral(N) +
                                   " points; at most 1000 can be read");
        }
        if (!reader.readNumber()) { // the point number, never interpreted
            return Status::failure("The file ends before point " + std::to_string(i) +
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

Status Read_Airfoil(std::istream& in) {
    std::string bytes;
    if (Status status = readInputStream(in, bytes); !status) {
        return status;
    }
    return Read_Airfoil(std::string_view(bytes));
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
    std::string bytes;
    if (Status status = readInputFile(path, bytes); !status) {
        return status;
    }
    return Read_Airfoil(std::string_view(bytes));
}

Status Read_Airfoil(const char* path) {
    return Read_Airfoil(std::string(path));
}

namespace {

// The line-by-line view of an .arf file: the whole first line is the title (a comma in it
// unquoted, as in "NACA 63,3-418"), and the next line that holds more than blanks holds one
// field, a number.
bool countAloneOnALineAfterTheFirst(std::string_view bytes) {
    const auto isLineEnd = [](char c) { return c == '\r' || c == '\n'; };
    const auto isSeparator = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    std::size_t at = 0;
    while (at < bytes.size() && !isLineEnd(bytes[at])) {
        ++at;
    }
    while (at < bytes.size()) {
        while (at < bytes.size() && (isLineEnd(bytes[at]) || isSeparator(bytes[at]))) {
            ++at;
        }
        std::size_t end = at;
        while (end < bytes.size() && !isLineEnd(bytes[end]) && !isSeparator(bytes[end])) {
            ++end;
        }
        if (end == at) {
            return false;
        }
        std::size_t rest = end;
        while (rest < bytes.size() && isSeparator(bytes[rest])) {
            ++rest;
        }
        return (rest == bytes.size() || isLineEnd(bytes[rest])) &&
               !parseDecimal(bytes.substr(at, end - at)).error;
    }
    return false;
}

} // namespace

bool looksLikeArf(std::string_view bytes) {
    if (countAloneOnALineAfterTheFirst(bytes)) {
        return true;
    }
    using Ending = FieldReader::Field::Ending;
    FieldReader reader(bytes);
    const auto title = reader.readText();
    if (!title) {
        return false;
    }
    // The count, as the reader takes it: the next field, a number, alone up to its line end or
    // a comma. Blank lines before it are passed over: a file of this form is an .arf file
    // even when its reader then finds the count empty.
    auto count = reader.readNumber();
    while (count && count->empty && count->ending == Ending::LineEnd &&
           title->ending != Ending::Comma) {
        count = reader.readNumber();
    }
    if (!count || count->empty || count->ending == Ending::Blank ||
        parseDecimal(count->text).error) {
        return false;
    }
    if (title->ending != Ending::Comma) {
        return true;
    }
    // "NACA 63,3" followed by points is a .dat title, while an .arf title may be followed by
    // its count on the same line: point lines of three fields (number, x, y) decide.
    while (!reader.atEnd()) {
        if (const int words = reader.wordsOnLine(); words != 0) {
            return words == 3;
        }
        reader.skipLine();
    }
    return false;
}

Status formatAirfoil(std::string& bytes) {
    using namespace Module_Common;
    if (NI > kCapacity) {
        return Status::failure("There are " + formatGeneral(NI) +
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
