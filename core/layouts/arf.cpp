// The airfoil coordinate file (.arf): a title field, a point count, then per point its number,
// x and y, read as one stream of fields.
#include "core/layouts/layouts.h"
#include "core/number_format.h"

#include <optional>
#include <string_view>

namespace layouts {

namespace {

// The fields of a coordinate file, read in order from its bytes. A comma or a line end (CR LF,
// CR CR LF, LF or CR) separates fields; a number field also ends at a blank (space or tab).
// Blanks before a field are skipped; a field takes with it the blanks after it and then at most
// one comma or line end, so a comma or line end met where a field should begin makes an empty
// field. A text field that begins with a double quote is the text up to the next double quote;
// whatever follows that quote up to the next comma or line end is skipped.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    struct Field {
        std::string_view text; // the field's bytes, within the bytes read
        bool empty = false;
        long line = 1; // the line on which the field begins
        // What ended the field: a comma, a line end (or the end of the bytes), or neither
        // (another field follows on the same line after blanks).
        enum class Ending { Comma, LineEnd, Blank } ending = Ending::LineEnd;
    };

    // The next field, or nothing when the bytes hold nothing more than blanks.
    std::optional<Field> readText() { return read(true); }
    std::optional<Field> readNumber() { return read(false); }

    [[nodiscard]] bool atEnd() const { return peek() == kEnd; }
    [[nodiscard]] long line() const { return line_; }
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

    [[nodiscard]] int peek(std::size_t ahead = 0) const {
        return at_ + ahead < bytes_.size() ? static_cast<unsigned char>(bytes_[at_ + ahead]) : kEnd;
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

    // Takes one comma or one line end; CR LF and CR CR LF count as one line end.
    void takeDelimiter() {
        const int c = take();
        if (c == '\r' && peek() == '\r' && peek(1) == '\n') {
            take();
            take();
        } else if (c == '\r' && peek() == '\n') {
            take();
        }
        if (isLineEnd(c)) {
            ++line_;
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
        field.line = line_;
        if (isDelimiter(c)) {
            field.ending = c == ',' ? Field::Ending::Comma : Field::Ending::LineEnd;
            takeDelimiter();
            field.empty = true;
            return field;
        }
        if (text && c == '"') {
            take();
            // A quoted title may span lines; its line ends count as everywhere else.
            const std::size_t start = at_;
            std::size_t stop = at_;
            while ((c = take()) != kEnd && c != '"') {
                if (c == '\r' && peek() == '\r' && peek(1) == '\n') {
                    take();
                    take();
                } else if (c == '\r' && peek() == '\n') {
                    take();
                }
                line_ += isLineEnd(c) ? 1 : 0;
                stop = at_;
            }
            field.text = bytes_.substr(start, stop - start);
            while ((c = peek()) != kEnd && !isDelimiter(c)) {
                take();
            }
        } else if (text) {
            const std::size_t start = at_;
            while ((c = peek()) != kEnd && !isDelimiter(c)) {
                take();
            }
            field.text = bytes_.substr(start, at_ - start);
            while (!field.text.empty() && isBlank(field.text.back())) {
                field.text.remove_suffix(1);
            }
        } else {
            const std::size_t start = at_;
            while ((c = peek()) != kEnd && !isDelimiter(c) && !isBlank(c)) {
                take();
            }
            field.text = bytes_.substr(start, at_ - start);
        }
        finishField(field);
        return field;
    }

    std::string_view bytes_;
    std::size_t at_ = 0;
    long line_ = 1;
};

// A number field's value: an empty field counts as 0. what names the field in a message; it
// is called only for one.
template <typename What>
Result<double> numberOf(const FieldReader::Field& field, const What& what) {
    if (field.empty) {
        return 0.0;
    }
    const ParsedNumber number = parseDecimal(field.text);
    if (number.error == ParseError::NotANumber) {
        return Result<double>::failure(atLine(field.line) + what() + " '" + shown(field.text) +
                                       "' is not a number");
    }
    if (number.error == ParseError::OutOfRange) {
        return Result<double>::failure(atLine(field.line) + what() + " '" + shown(field.text) +
                                       "' is too large");
    }
    return number.value;
}

std::string endsBefore(long i) {
    return "The file ends before point " + std::to_string(i) + " is complete";
}

// The number of fields on a line, between blanks, tabs and commas.
int fieldsOn(std::string_view line) {
    int fields = 0;
    bool inField = false;
    for (const char c : line) {
        const bool separator = c == ' ' || c == '\t' || c == ',';
        fields += !separator && !inField ? 1 : 0;
        inField = !separator;
    }
    return fields;
}

// Whether a row is a point line: two or three numbers (a point with or without its number).
bool isPointLine(const Row& row) {
    return row.kind == RowKind::Numbers && (row.values.size() == 2 || row.values.size() == 3);
}

// The number of point lines after line after.
std::size_t pointLinesAfter(const Text& text, long after) {
    std::size_t lines = 0;
    for (std::size_t i = static_cast<std::size_t>(std::max(after, 0L)); i < text.rows.size(); ++i) {
        lines += isPointLine(text.rows[i]) ? 1 : 0;
    }
    return lines;
}

long firstPointLineAfter(const Text& text, long after) {
    for (std::size_t i = static_cast<std::size_t>(std::max(after, 0L)); i < text.rows.size(); ++i) {
        if (isPointLine(text.rows[i])) {
            return text.rows[i].line;
        }
    }
    return 0;
}

long lastPointLineAfter(const Text& text, long after) {
    for (std::size_t i = text.rows.size(); i-- > static_cast<std::size_t>(std::max(after, 0L));) {
        if (isPointLine(text.rows[i])) {
            return text.rows[i].line;
        }
    }
    return 0;
}

std::string lineTextOf(const Text& text, long line) {
    return line >= 1 && static_cast<std::size_t>(line) <= text.rows.size()
               ? shown(text.rows[static_cast<std::size_t>(line) - 1].text)
               : std::string();
}

// Point i begins on the line of its number field and ends on lastLine.
std::string splitPoint(const Text& text, const FieldReader::Field& number, long i, long lastLine) {
    const std::string where = atLine(number.line);
    const std::string shifts = ": the field reading would shift every later field";
    const std::size_t row = static_cast<std::size_t>(number.line) - 1;
    if (number.empty && row < text.rows.size() && text.rows[row].kind == RowKind::Blank) {
        return where + "a blank line among the points, where point " + std::to_string(i) +
               " would begin and end on line " + std::to_string(lastLine) + shifts;
    }
    if (number.empty) {
        return where + "'" + lineTextOf(text, number.line) +
               "' ends with a comma, which begins point " + std::to_string(i) +
               " as an empty field, and the point ends on line " + std::to_string(lastLine) +
               shifts;
    }
    return where + "'" + lineTextOf(text, number.line) + "' holds " +
           std::to_string(fieldsOn(lineTextOf(text, number.line))) +
           " fields where three, the point number, x and y, belong: point " + std::to_string(i) +
           " begins here and ends on line " + std::to_string(lastLine) + shifts;
}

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

// The line of the count as the field reader takes it: the next field after the title (and
// any blank lines), a number alone up to its line end, or up to a comma that nothing but blanks
// follows on its line. 0 when the field there is no such count; -1 when it is a point written
// with a comma ("1.0,0.0") under a title, which makes the file no .arf file at all.
long countLineOf(std::string_view bytes) {
    using Ending = FieldReader::Field::Ending;
    FieldReader reader(bytes);
    const auto title = reader.readText();
    if (!title) {
        return 0;
    }
    auto count = reader.readNumber();
    while (count && count->empty && count->ending == Ending::LineEnd &&
           title->ending != Ending::Comma) {
        count = reader.readNumber();
    }
    if (!count || count->empty || count->ending == Ending::Blank ||
        parseDecimal(count->text).error) {
        return 0;
    }
    if (title->ending != Ending::Comma && count->ending == Ending::Comma &&
        reader.line() == count->line && reader.wordsOnLine() != 0) {
        return -1;
    }
    return count->line;
}

// The line of the number standing alone on the first line after the title that holds more than
// blanks, or 0.
long countAloneLine(const Text& text) {
    if (!countAloneOnALineAfterTheFirst(text.bytes)) {
        return 0;
    }
    for (std::size_t i = 1; i < text.rows.size(); ++i) {
        if (text.rows[i].kind != RowKind::Blank) {
            return text.rows[i].line;
        }
    }
    return 0;
}

} // namespace

// An .arf file, told as its reader reads it: after the title field (which, between double
// quotes, may span lines or hold commas) and any blank lines, the next field is a number
// standing alone up to its line end, or up to a comma that nothing but blanks follows on its
// line: the point count. In a .dat file that line holds a point ("1.0 0.0", "1.0,0.0"), the two
// counts of the Lednicer layout, a second title line or nothing. When the title ends at a comma
// and the count follows on the same line, the file is an .arf file only when the next line that
// holds more than blanks holds three fields (a point number, x and y), as a .dat title like
// "NACA 63,3" does not. A file whose whole first line is followed by a line holding one number
// alone is an .arf file too (the reader then refuses an unquoted title with a comma, as in
// "NACA 63,3-418", by its count). Either way the points are numbered: the first line after the
// count that holds more than blanks holds three fields, a point number, x and y, where a
// title, a count of points and a Selig listing of two numbers per line do not.
bool isArf(const Text& text) {
    const std::string_view bytes = text.bytes;
    // The points are numbered: the next line after the count that holds more than blanks holds
    // three fields.
    const auto numberedAfter = [&](long countLine) {
        for (std::size_t i = static_cast<std::size_t>(countLine); i < text.rows.size(); ++i) {
            if (text.rows[i].kind != RowKind::Blank) {
                return fieldsOn(text.rows[i].text) == 3;
            }
        }
        return true;
    };
    // The count as the field reader takes it, or else (an unquoted title with a comma) the
    // number alone on the first line after the title that holds more than blanks.
    const long countLine = countLineOf(bytes);
    if (countLine < 0) {
        return false;
    }
    if (countLine > 0 && numberedAfter(countLine)) {
        return true;
    }
    const long aloneLine = countAloneLine(text);
    return aloneLine > 0 && numberedAfter(aloneLine);
}

Result<Reading> readArf(const Text& text) {
    FieldReader reader(text.bytes);
    Reading reading;
    Airfoil& airfoil = reading.airfoil;

    const auto title = reader.readText();
    if (!title) {
        return Result<Reading>::failure("The file is empty");
    }
    airfoil.title = title->empty ? std::string() : std::string(title->text);
    reading.excludesOthers = title->text.find_first_of("\r\n") != std::string::npos;

    const auto countField = reader.readNumber();
    if (!countField) {
        return Result<Reading>::failure("The file ends before the point count");
    }
    const Result<double> count =
        numberOf(*countField, [] { return std::string("the point count"); });
    if (!count) {
        return count.failure();
    }
    // An unquoted title with a comma ("NACA 63,3") ends at it, and what follows is taken for
    // the count, while the count stands alone on the next line: neither reading is safe.
    if (title->ending == FieldReader::Field::Ending::Comma && countField->line == 1) {
        const long alone = countAloneLine(text);
        if (alone > 1) {
            return Result<Reading>::failure(
                atLine(1) + "the title ends at its comma and '" + shown(countField->text) +
                "' after it reads as the point count, while line " + std::to_string(alone) +
                " holds '" + shown(text.rows[static_cast<std::size_t>(alone) - 1].text) +
                "' alone; put the title between double quotes");
        }
    }
    reading.decidingLine = countField->line;

    // A well-formed file holds each point's number, x and y on one line. A point whose fields
    // begin on one line and end on another shows a field too many or too few before it (a
    // blank line, a missing number, a comma at the end of a line): the field reading would
    // shift every later field, so the file is refused at that line.
    long lastLine = countField->line;
    for (long i = 1; i <= *count; ++i) {
        if (i > limits::kMaxInputPoints) {
            return Result<Reading>::failure(
                atLine(countField->line) + "the file announces " + formatGeneral(*count) +
                " points; at most " + std::to_string(limits::kMaxInputPoints) + " can be read");
        }
        const auto number = reader.readNumber(); // the point number, never interpreted
        if (!number) {
            return Result<Reading>::failure(endsBefore(i));
        }
        Point point;
        long line = 0;
        for (int axis = 0; axis < 2; ++axis) {
            const auto field = reader.readNumber();
            if (!field) {
                return Result<Reading>::failure(endsBefore(i));
            }
            const Result<double> value = numberOf(*field, [&] {
                return std::string("the ") + (axis == 0 ? "x" : "y") + " of point " +
                       std::to_string(i);
            });
            if (!value) {
                return value.failure();
            }
            (axis == 0 ? point.x : point.y) = *value;
            line = axis == 0 ? field->line : line;
            lastLine = field->line;
        }
        if (number->line != lastLine) {
            return Result<Reading>::failure(splitPoint(text, *number, i, lastLine));
        }
        airfoil.points.push_back(point);
        airfoil.lines.push_back(line);
    }
    // The count says how many points there are: more point lines after them show a count too
    // small (or the lines of another file appended), and would be dropped unread.
    if (const std::size_t beyond = pointLinesAfter(text, lastLine); beyond > 0) {
        const std::size_t read = airfoil.points.size();
        const long firstLine =
            read > 0 ? airfoil.lines.front() : firstPointLineAfter(text, lastLine);
        const long lastPointLine = lastPointLineAfter(text, lastLine);
        const std::string announced =
            countField->empty
                ? "the empty count of its blank line announces no points"
                : "the count " + formatGeneral(*count) + " announces " +
                      (read == 0 ? std::string("no points") : counted(read, "point", "points"));
        const std::string follow =
            read + beyond == 1
                ? "1 point line follows (line " + std::to_string(firstLine) + ")"
                : std::to_string(read + beyond) + " point lines follow (lines " +
                      std::to_string(firstLine) + " to " + std::to_string(lastPointLine) + ")";
        return Result<Reading>::failure(
            atLine(countField->line) + announced + ", while " + follow + ": " +
            (read == 0 ? std::string(beyond == 1 ? "it is not read" : "none of them is read")
                       : "the lines go on past point " + std::to_string(read) + " at line " +
                             std::to_string(firstPointLineAfter(text, lastLine))));
    }
    return reading;
}

} // namespace layouts
