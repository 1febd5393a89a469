#include "core/layouts/text.h"

#include "core/number_format.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace layouts {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isSeparator(char c) {
    return isBlank(c) || c == ',' || c == ';';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A word begins as a number does when a digit follows an optional sign and decimal point.
bool beginsLikeNumber(std::string_view word) {
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        ++i;
    }
    if (i < word.size() && word[i] == '.') {
        ++i;
    }
    return i < word.size() && word[i] >= '0' && word[i] <= '9';
}

// The words of a trimmed line between separators: blanks and tabs, and at most one comma or
// semicolon among them. Two commas or semicolons with nothing between them leave an empty word.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t start = i;
        while (i < text.size() && !isSeparator(text[i])) {
            ++i;
        }
        words.push_back(text.substr(start, i - start));
        if (i == text.size()) {
            break;
        }
        // One separator: blanks, at most one comma or semicolon, blanks.
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        if (i < text.size() && (text[i] == ',' || text[i] == ';')) {
            ++i;
            while (i < text.size() && isBlank(text[i])) {
                ++i;
            }
        }
        if (i == text.size()) {
            words.emplace_back(); // a separator at the end of the line leaves an empty word
        }
    }
    return words;
}

// A number written with a decimal comma: digits, a comma, digits, an optional exponent.
bool isDecimalCommaNumber(std::string_view word, double& value) {
    const std::size_t comma = word.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 >= word.size()) {
        return false;
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(word[comma - 1]) || !digit(word[comma + 1])) {
        return false;
    }
    std::string dotted(word);
    dotted[comma] = '.';
    const ParsedNumber number = parseDecimal(dotted);
    value = number.value;
    return !number.error;
}

// Whether the line reads as numbers with decimal commas: split at blanks, tabs and semicolons
// only, it holds two or more words, each a number, at least one with a decimal comma.
bool readsWithDecimalCommas(std::string_view text) {
    std::size_t words = 0;
    bool comma = false;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (isBlank(text[i]) || text[i] == ';')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i]) && text[i] != ';') {
            ++i;
        }
        if (i == start) {
            break;
        }
        const std::string_view word = text.substr(start, i - start);
        double value = 0.0;
        if (isDecimalCommaNumber(word, value)) {
            comma = true;
        } else if (parseDecimal(word).error) {
            return false;
        }
        ++words;
    }
    return comma && words >= 2;
}

// The words that programs write for a value they could not compute: nan and inf (or
// infinity) with an optional sign, in any case, and the forms of Microsoft's C runtime
// (1.#QNAN, -1.#IND, 1.#INF).
bool isNotFiniteWord(std::string_view word) {
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        word.remove_prefix(1);
    }
    if (word.starts_with("1.#")) {
        return true;
    }
    std::string lower;
    for (const char c : word) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return lower == "nan" || lower.starts_with("nan(") || lower == "inf" || lower == "infinity";
}

// The line with its no-break spaces (U+00A0: the bytes C2 A0 of UTF-8, or A0 alone after a
// byte of ASCII as in Latin-1) as blanks; nothing when it holds none.
std::optional<std::string> withNoBreakSpacesAsBlanks(std::string_view text) {
    if (text.find('\xA0') == std::string_view::npos) {
        return std::nullopt;
    }
    std::string out;
    bool any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == 0xC2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            out += ' ';
            ++i;
            any = true;
        } else if (byte == 0xA0 && (i == 0 || static_cast<unsigned char>(text[i - 1]) < 0x80)) {
            out += ' ';
            any = true;
        } else {
            out += text[i];
        }
    }
    return any ? std::optional<std::string>(std::move(out)) : std::nullopt;
}

// A line as the careful reading of a line sees it: what the rows keep, and why a faulty line is
// no line of numbers. Every line of text goes through it; lines of numbers have a faster road
// to the same values (readNumbers).
struct Classified {
    long line = 0;
    std::string_view text;
    RowKind kind = RowKind::Blank;
    std::vector<double> values;
    bool commas = false;
    std::string notNumbers;
    bool pointLike = false;
};

Classified classify(long line, std::string_view raw);

// Marks a line of text that looks like a point with a fault (Row::pointLike), and says why it
// is no line of numbers.
void markPointLike(Classified& row, const std::vector<std::string_view>& words) {
    if (const std::optional<std::string> blanks = withNoBreakSpacesAsBlanks(row.text)) {
        const Classified plain = classify(row.line, *blanks);
        if (plain.kind == RowKind::Blank) { // no-break spaces and nothing else
            row.kind = RowKind::Blank;
            row.notNumbers.clear();
            return;
        }
        if (plain.kind == RowKind::Numbers || plain.kind == RowKind::DecimalComma ||
            plain.pointLike) {
            row.pointLike = true;
            row.notNumbers = "a no-break space (U+00A0) stands where a blank belongs";
            return;
        }
    }
    const auto isNumber = [](std::string_view word) { return !parseDecimal(word).error; };
    // A number with a fault: it begins like a number, or it is one once a letter O is read as
    // the digit 0 and a small L as the digit 1 ("O.5", "l"), a minus sign or dash of Unicode
    // (U+2212, U+2013) as "-" ("\u22120.05"), or Fortran's exponent letter D as E ("1.0D-03").
    const auto mended = [](std::string_view word) {
        std::string digits;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const std::string_view rest = word.substr(i);
            if (rest.starts_with("\xE2\x88\x92") || rest.starts_with("\xE2\x80\x93")) {
                digits += '-';
                i += 2;
                continue;
            }
            const char c = word[i];
            digits += c == 'O' || c == 'o' ? '0' : c == 'l' ? '1' : c == 'D' || c == 'd' ? 'E' : c;
        }
        return digits;
    };
    const auto faulty = [&](std::string_view word) {
        return beginsLikeNumber(word) || (mended(word) != word && isNumber(mended(word)));
    };
    if (words.size() >= 2) {
        const bool first = isNumber(words[0]);
        const bool second = isNumber(words[1]);
        // Two numbers with a fault each ("1.0D+00 -1.0D-03") are a point as much as one.
        const bool bothMended =
            !first && !second && isNumber(mended(words[0])) && isNumber(mended(words[1]));
        if ((first && (second || faulty(words[1]))) || (second && faulty(words[0])) || bothMended) {
            row.pointLike = true;
            if (row.notNumbers.empty()) { // "O.5 0.02": the first word is the fault
                row.notNumbers = "'" + shown(words[0]) + "' is not a number";
            }
            return;
        }
        std::string_view notFinite;
        bool numbers = true;
        for (std::string_view word : words) {
            if (isNotFiniteWord(word)) {
                notFinite = notFinite.empty() ? word : notFinite;
            } else if (!isNumber(word)) {
                numbers = false;
            }
        }
        if (numbers && !notFinite.empty()) {
            row.pointLike = true;
            row.notNumbers = "'" + shown(notFinite) + "' is not a number";
            return;
        }
    }
}

Classified classify(long line, std::string_view raw) {
    Classified row;
    row.line = line;
    row.text = trimmed(raw);
    if (row.text.empty()) {
        row.kind = RowKind::Blank;
        return row;
    }
    if (row.text.front() == '#' || row.text.front() == '!') {
        row.kind = RowKind::Comment;
        return row;
    }
    const std::vector<std::string_view> words = wordsOf(row.text);
    if (readsWithDecimalCommas(row.text)) {
        row.kind = RowKind::DecimalComma;
        return row;
    }
    row.kind = RowKind::Numbers;
    for (std::string_view word : words) {
        const ParsedNumber number = parseDecimal(word);
        if (number.error) {
            row.kind = RowKind::Text;
            row.values.clear();
            if (beginsLikeNumber(words.front())) {
                row.notNumbers = word.empty() ? std::string("a separator with no number after it")
                                 : number.error == ParseError::OutOfRange
                                     ? "'" + shown(word) + "' is too large"
                                     : "'" + shown(word) + "' is not a number";
            }
            markPointLike(row, words);
            return row;
        }
        row.values.push_back(number.value);
    }
    row.commas = row.text.find_first_of(",;") != std::string_view::npos;
    return row;
}

// Names the encoding of bytes that are not one-byte or UTF-8 text, or says nothing.
std::string notText(std::string_view bytes) {
    const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    using namespace std::string_view_literals;
    if (starts("\xFF\xFE\0\0"sv) || starts("\0\0\xFE\xFF"sv)) {
        return "The file is UTF-32 text; save it as UTF-8";
    }
    if (starts("\xFF\xFE"sv) || starts("\xFE\xFF"sv)) {
        return "The file is UTF-16 text; save it as UTF-8";
    }
    const std::size_t zero = bytes.find('\0');
    if (zero == std::string_view::npos) {
        return {};
    }
    // Without a byte-order mark: ASCII text in UTF-16 has a zero byte in every other place,
    // in UTF-32 three in every four.
    std::size_t zeros[4] = {};
    const std::size_t sample = bytes.size() < 4096 ? bytes.size() & ~std::size_t{3} : 4096;
    for (std::size_t i = 0; i < sample; ++i) {
        zeros[i % 4] += bytes[i] == '\0' ? 1 : 0;
    }
    const std::size_t quarter = sample / 4;
    const auto all = [&](std::size_t count) { return quarter > 0 && count == quarter; };
    const auto none = [&](std::size_t count) { return count * 10 < quarter; };
    if ((all(zeros[1]) && all(zeros[2]) && all(zeros[3]) && none(zeros[0])) ||
        (all(zeros[0]) && all(zeros[1]) && all(zeros[2]) && none(zeros[3]))) {
        return "The file is UTF-32 text; save it as UTF-8";
    }
    if ((all(zeros[1]) && all(zeros[3]) && none(zeros[0]) && none(zeros[2])) ||
        (all(zeros[0]) && all(zeros[2]) && none(zeros[1]) && none(zeros[3]))) {
        return "The file is UTF-16 text; save it as UTF-8";
    }
    long line = 1;
    for (std::size_t i = 0; i < zero; ++i) {
        line += bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == zero || bytes[i + 1] != '\n'))
                    ? 1
                    : 0;
    }
    return atLine(line) + "a zero byte: the file holds binary data, not text";
}

// Reads a trimmed line that holds no decimal comma as numbers between separators, split as
// wordsOf splits it, each read by parseDecimal, into out; false, with nothing added, when a word
// is no number (or empty). commas tells whether a comma or semicolon stood between them.
bool readNumbers(std::string_view text, std::vector<double>& out, bool& commas) {
    const std::size_t mark = out.size();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (true) {
        const std::size_t start = i;
        while (i < n && !isSeparator(text[i])) {
            ++i;
        }
        const ParsedNumber number = parseDecimal(text.substr(start, i - start));
        if (number.error) {
            out.resize(mark);
            return false;
        }
        out.push_back(number.value);
        if (i == n) {
            return true;
        }
        while (i < n && isBlank(text[i])) {
            ++i;
        }
        if (i < n && (text[i] == ',' || text[i] == ';')) {
            commas = true;
            ++i;
            while (i < n && isBlank(text[i])) {
                ++i;
            }
        }
        if (i == n) { // a separator at the end of the line leaves an empty word
            out.resize(mark);
            return false;
        }
    }
}

// Adds the row of one line (without its line end) to text; its values go to text.numbers.
void addRow(Text& text, long line, std::string_view raw) {
    Row& row = text.rows.emplace_back();
    row.line = line;
    row.text = trimmed(raw);
    const std::size_t at = text.numbers.size();
    std::size_t count = 0;
    if (row.text.empty()) {
        row.kind = RowKind::Blank;
    } else if (row.text.front() == '#' || row.text.front() == '!') {
        row.kind = RowKind::Comment;
    } else if ((row.text.find(',') == std::string_view::npos ||
                !readsWithDecimalCommas(row.text)) &&
               readNumbers(row.text, text.numbers, row.commas)) {
        row.kind = RowKind::Numbers;
        count = text.numbers.size() - at;
    } else {
        Classified slow = classify(line, raw);
        row.kind = slow.kind;
        row.commas = slow.commas;
        row.faulty = !slow.notNumbers.empty();
        row.pointLike = slow.pointLike;
        text.numbers.insert(text.numbers.end(), slow.values.begin(), slow.values.end());
        count = slow.values.size();
    }
    // The span's place in numbers is set once every row is read (splitText).
    row.values = std::span<const double>(static_cast<const double*>(nullptr), count);
}

// Where the line after a line end at lineEnd begins: after an LF, a CR LF, a CR CR LF or a lone
// CR; end when the bytes end there.
const char* afterLineEnd(const char* lineEnd, const char* end) {
    if (lineEnd == end) {
        return end;
    }
    if (*lineEnd == '\r') {
        if (lineEnd + 1 < end && lineEnd[1] == '\n') {
            return lineEnd + 2;
        }
        if (lineEnd + 2 < end && lineEnd[1] == '\r' && lineEnd[2] == '\n') {
            return lineEnd + 3;
        }
    }
    return lineEnd + 1;
}

// The road of most lines: the line from at holds numbers between blanks, tabs or semicolons,
// and nothing else but blanks before its line end. Each number is read where the line goes on,
// as parseDecimal reads it (parseLeadingDecimal). The row
// goes to text and the start of the next line is returned; nullptr, with nothing added, when
// the line is anything else (a comma among the numbers, which may be a decimal comma, a number
// out of range, a word that is no number, a blank or comment line): addRow reads it.
const char* readNumbersRow(Text& text, long line, const char* at, const char* end) {
    const std::size_t mark = text.numbers.size();
    bool semicolons = false;
    while (at < end && isBlank(*at)) {
        ++at;
    }
    const char* const first = at;
    while (true) {
        const LeadingNumber number =
            parseLeadingDecimal(std::string_view(at, static_cast<std::size_t>(end - at)));
        if (number.length == 0 || number.number.error) {
            break;
        }
        text.numbers.push_back(number.number.value);
        const char* const last = at + number.length;
        at = last;
        while (at < end && isBlank(*at)) {
            ++at;
        }
        if (at == end || *at == '\n' || *at == '\r') {
            Row& row = text.rows.emplace_back(); // built in place, not copied in
            row.line = line;
            row.text = std::string_view(first, static_cast<std::size_t>(last - first));
            row.kind = RowKind::Numbers;
            row.commas = semicolons;
            row.values = std::span<const double>(static_cast<const double*>(nullptr),
                                                 text.numbers.size() - mark);
            return afterLineEnd(at, end);
        }
        if (*at == ';') {
            semicolons = true;
            ++at;
            while (at < end && isBlank(*at)) {
                ++at;
            }
        } else if (at == last) {
            break; // no separator after the number: "0.5x", "1.0e"
        }
    }
    text.numbers.resize(mark);
    return nullptr;
}

} // namespace

std::string Row::notNumbers() const {
    return faulty ? classify(line, text).notNumbers : std::string();
}

Result<Text> splitText(std::string_view bytes) {
    if (std::string reason = notText(bytes); !reason.empty()) {
        return Result<Text>::failure(reason);
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") { // UTF-8 byte-order mark
        bytes.remove_prefix(3);
    }
    while (!bytes.empty() && bytes.back() == '\x1A') { // DOS end-of-file mark
        bytes.remove_suffix(1);
    }
    Text text;
    text.bytes = bytes;
    // Room for the lines of a file of points, some twenty bytes a line, without a count of them
    // first; a longer file grows as vectors do.
    const std::size_t lines = std::min<std::size_t>(bytes.size() / 16 + 1, std::size_t{1} << 16);
    text.rows.reserve(lines);
    text.numbers.reserve(2 * lines);
    const char* const end = bytes.data() + bytes.size();
    long line = 1;
    const char* at = bytes.data();
    while (at < end) {
        const char* next = readNumbersRow(text, line, at, end);
        if (next == nullptr) {
            const char* lineEnd = at;
            while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r') {
                ++lineEnd;
            }
            addRow(text, line, std::string_view(at, static_cast<std::size_t>(lineEnd - at)));
            next = afterLineEnd(lineEnd, end);
        }
        ++line;
        at = next;
    }
    // The values of the rows, one row after another, now that numbers no longer grows.
    std::size_t offset = 0;
    for (Row& row : text.rows) {
        row.values = std::span<const double>(text.numbers.data() + offset, row.values.size());
        offset += row.values.size();
    }
    return text;
}

std::string shown(std::string_view text) {
    std::string out;
    std::size_t characters = 0;
    for (const char c : text) {
        if (characters == 60) {
            out += "...";
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (c != '\t' && (byte < 0x20 || byte == 0x7F)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
        ++characters;
    }
    return out;
}

std::string atLine(long line) {
    return "Line " + std::to_string(line) + ": ";
}

} // namespace layouts
