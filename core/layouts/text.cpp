#include "core/layouts/text.h"

#include "core/number_format.h"

#include <cstdio>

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

} // namespace

Row classify(long line, std::string_view raw) {
    Row row;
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
            return row;
        }
        row.values.push_back(number.value);
    }
    row.commas = row.text.find_first_of(",;") != std::string_view::npos;
    return row;
}

namespace {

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

} // namespace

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
    long line = 1;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] != '\n' && bytes[i] != '\r') {
            ++i;
            continue;
        }
        text.rows.push_back(classify(line++, bytes.substr(start, i - start)));
        if (bytes.substr(i, 3) == "\r\r\n") {
            i += 3;
        } else if (bytes.substr(i, 2) == "\r\n") {
            i += 2;
        } else {
            i += 1;
        }
        start = i;
    }
    if (start < bytes.size()) {
        text.rows.push_back(classify(line, bytes.substr(start)));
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
