/*
 * Reads airfoil contours from .dat text into the arrays of Module_Common and writes the new points
 * back out in the Selig layout. Every read ends in the Read_Dat that takes bytes: a DatParser
 * splits them into lines, collects pairs of numbers, decides between the Selig and Lednicer
 * layouts and builds one contour that runs over the upper surface first and back along the lower.
 * Module_Common changes only after the whole text has been accepted. Writing goes the other way,
 * from XI and YI through formatSelig to writeFileAtomically. The two directions are coupled:
 * formatSelig refuses or alters what the parser would reject or take for something else, so a
 * change to the parser's rules usually needs a matching one there.
 */
#include "core/dat_file.h"

#include "core/airfoil_file.h"
#include "core/atomic_file.h"
#include "core/input_file.h"
#include "core/module_common.h"
#include "core/number_format.h"
#include "core/point_lines.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace {

// The limit for reading and writing alike. The messages in parse and formatSelig spell out 1000 as
// text, so they have to change along with it.
constexpr std::size_t kCapacity = 1000;

// Line ends need no test here, since splitLines has removed them before a line is looked at.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the caller's text, as are those of words and splitLines: it is valid
// only while those bytes live.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        // Blanks at the end of the text leave start at its end with nothing after it; without this
        // test they would add an empty word.
        if (i > start) {
            result.push_back(text.substr(start, i - start));
        }
    }
    return result;
}

// The lines of a file; CR LF, LF and a lone CR each end one line, and a last line without a
// line end still counts.
std::vector<std::string_view> splitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            lines.push_back(bytes.substr(start, i - start));
            // CR LF is taken as one line end. Counted as two it would add an empty line after each
            // line, which shifts the line numbers in messages and separates every pair from the
            // next as if by a blank line.
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // "a\nb" gives two lines and "a\n" just one, because nothing follows its line end.
    if (start < bytes.size()) {
        lines.push_back(bytes.substr(start));
    }
    return lines;
}

// A number that parseDecimal finds out of range counts as no number here, just like a malformed
// one.
bool isNumber(std::string_view word) {
    return !parseDecimal(word).error.has_value();
}

// A word that begins as a number does (a digit after an optional sign and decimal point) makes
// its line a line of numbers, which then has to be one; any other first word makes a text line.
bool beginsLikeNumber(std::string_view word) {
    // "-.5" passes, with the digit found at index 2, and so does "12x", which readPairs then
    // reports as not a number. "NACA", "nan" and a lone "." do not pass.
    std::size_t i = 0;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        ++i;
    }
    if (i < word.size() && word[i] == '.') {
        ++i;
    }
    return i < word.size() && word[i] >= '0' && word[i] <= '9';
}

bool isWhole(double value) {
    return std::floor(value) == value;
}

// A line of two numbers: a point, or in a Lednicer file the counts.
struct Pair {
    // In a counts line a is the number of upper points and b that of lower points; otherwise they
    // are x and y.
    double a = 0.0;
    double b = 0.0;
    long line = 0;
    bool afterBlank = false; // a blank line lies between this pair and the one before
};

struct Point {
    double x, y;
    long line; // the line of the file the point stands on
};

// Serves a single parse, since pairs_ is filled and never cleared. It keeps a view of the bytes
// and a reference to the name, so both must outlive it.
class DatParser {
public:
    DatParser(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    // Fills contour only when the whole file reads.
    Status parse(DatContour& result) {
        DatContour contour;
        // splitLines returns no line at all for empty bytes, and lines.front() below needs one.
        if (bytes_.empty()) {
            return fail("The file is empty");
        }
        const std::vector<std::string_view> lines = splitLines(bytes_);
        const std::string_view title = trimmed(lines.front());
        const auto titleWords = words(title);
        // Catches a file that starts straight with its points, whose first point would otherwise
        // be lost as a title. "NACA 2412" passes, as only one of its words is a number.
        if (titleWords.size() == 2 && isNumber(titleWords[0]) && isNumber(titleWords[1])) {
            return failAt(1, "two numbers, a point, where the title belongs");
        }
        // A blank first line still takes the title's place; it only means that there is no title.
        contour.hasTitle = !title.empty();
        contour.title = std::string(title);

        if (Status status = readPairs(lines); !status) {
            return status;
        }
        if (pairs_.empty()) {
            return fail("The file holds a title and no points");
        }

        std::vector<Point> points;
        if (isCountsLine()) {
            contour.layout = DatLayout::Lednicer;
            if (Status status = lednicerContour(points); !status) {
                return status;
            }
        } else {
            contour.layout = DatLayout::Selig;
            if (Status status = seligContour(points); !status) {
                return status;
            }
        }
        // The limit applies to the finished contour, not to the pairs read: surfaces of 501 and
        // 500 points that share their leading edge make 1000 points and fit.
        if (points.size() > kCapacity) {
            return fail("The file holds " + std::to_string(points.size()) +
                        " points; at most 1000 can be read");
        }
        if (points.size() < 3) {
            return fail("The file holds " + std::to_string(points.size()) +
                        (points.size() == 1 ? " point" : " points") +
                        "; a contour needs at least three");
        }
        for (const Point& p : points) {
            contour.x.push_back(p.x);
            contour.y.push_back(p.y);
            contour.line.push_back(p.line);
        }
        result = std::move(contour);
        return Status::success();
    }

private:
    Status fail(const std::string& what) const { return Status::failure(name_ + ": " + what); }
    Status failAt(long line, const std::string& what) const {
        return fail("Line " + std::to_string(line) + ": " + what);
    }

    // Every line after the title: blank, text (its first word does not begin like a number) or
    // a pair. Text is skipped only before the first pair.
    Status readPairs(const std::vector<std::string_view>& lines) {
        bool blankSincePair = false;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const long lineNumber = static_cast<long>(i) + 1;
            const auto lineWords = words(lines[i]);
            if (lineWords.empty()) {
                blankSincePair = true;
                continue;
            }
            if (!beginsLikeNumber(lineWords.front())) {
                if (pairs_.empty()) {
                    continue;
                }
                return failAt(lineNumber,
                              "text '" + std::string(trimmed(lines[i])) + "' among the points");
            }
            if (lineWords.size() != 2) {
                return failAt(lineNumber, std::to_string(lineWords.size()) +
                                              " words where two numbers, x and y, belong");
            }
            Pair pair;
            for (int k = 0; k < 2; ++k) {
                const ParsedNumber number = parseDecimal(lineWords[k]);
                if (number.error == ParseError::NotANumber) {
                    return failAt(lineNumber,
                                  "'" + std::string(lineWords[k]) + "' is not a number");
                }
                if (number.error == ParseError::OutOfRange) {
                    return failAt(lineNumber, "'" + std::string(lineWords[k]) + "' is too large");
                }
                (k == 0 ? pair.a : pair.b) = number.value;
            }
            pair.line = lineNumber;
            // Blank lines ahead of the first pair separate nothing and are not recorded.
            pair.afterBlank = blankSincePair && !pairs_.empty();
            blankSincePair = false;
            pairs_.push_back(pair);
        }
        return Status::success();
    }

    // Counts are whole numbers followed by an x far smaller than the first of them. "17 17" before
    // "0.0 0.0" qualifies, as 0 < 8.5. A Selig contour in percent, "100 0" before "95 1.2", does
    // not, as 95 is not below 50; one of unit chord fails already because 1 is less than 2.
    bool isCountsLine() const {
        const Pair& first = pairs_.front();
        return isWhole(first.a) && isWhole(first.b) && first.a >= 2.0 && first.b >= 0.0 &&
               pairs_.size() > 1 && pairs_[1].a < first.a / 2.0;
    }

    Status seligContour(std::vector<Point>& points) const {
        for (const Pair& pair : pairs_) {
            points.push_back({pair.a, pair.b, pair.line});
        }
        // With fewer points the order is not judged, so that parse reports the shortage instead.
        if (pairs_.size() >= 3) {
            bool firstIsSmallest = true;
            for (std::size_t i = 1; i < pairs_.size(); ++i) {
                // Ties count as smallest: x values 0, 0.5, 1, 0.5, 0 are refused, while 1, 0.5, 0,
                // 0.5, 1 pass at the second point.
                firstIsSmallest = firstIsSmallest && pairs_.front().a <= pairs_[i].a;
            }
            if (firstIsSmallest) {
                return failAt(pairs_.front().line,
                              "the points start at the leading edge (the smallest x), not at "
                              "a trailing edge: a Lednicer listing without its counts line?");
            }
        }
        return Status::success();
    }

    // Turns two surfaces, each listed from leading to trailing edge, into one contour in Selig
    // order. isCountsLine has ensured a pair after the counts, so there is at least one block, and
    // a block is opened only to receive a pair, so none is empty.
    Status lednicerContour(std::vector<Point>& points) const {
        const Pair& counts = pairs_.front();
        std::vector<std::vector<Pair>> blocks;
        for (std::size_t i = 1; i < pairs_.size(); ++i) {
            // The first pair after the counts opens a block whether or not a blank line precedes
            // it. When blank lines yield two blocks, they alone set the division and the counts
            // are not compared with it.
            if (blocks.empty() || pairs_[i].afterBlank) {
                if (blocks.size() == 2) {
                    return failAt(pairs_[i].line, "a third block of points begins; a Lednicer "
                                                  "file holds two, the upper and the lower "
                                                  "surface");
                }
                blocks.emplace_back();
            }
            blocks.back().push_back(pairs_[i]);
        }
        const std::string countsText = formatGeneral(counts.a) + " " + formatGeneral(counts.b);
        if (blocks.size() == 1) {
            // The surfaces run on without a blank line: only counts that add up to the block
            // say where one ends.
            if (counts.b == 0.0) {
                return failAt(counts.line, "the counts " + countsText +
                                               " announce no lower surface: one open curve is "
                                               "not a contour");
            }
            // A copy, because the assign below replaces the block that the points come from.
            const std::vector<Pair> all = blocks.front();
            if (counts.a + counts.b != static_cast<double>(all.size())) {
                return failAt(all.front().line,
                              "the " + std::to_string(all.size()) +
                                  " points after the counts form one block, and the counts " +
                                  countsText + " do not divide it into two surfaces");
            }
            // The counts are whole, a is at least 2, b is above 0 and their sum is the block's
            // size, so the split falls inside the block. Counts "3 2" with five points give the
            // first three to the upper surface and the last two to the lower.
            const auto upperSize = static_cast<std::ptrdiff_t>(counts.a);
            blocks.assign({std::vector<Pair>(all.begin(), all.begin() + upperSize),
                           std::vector<Pair>(all.begin() + upperSize, all.end())});
        }
        const std::vector<Pair>& upper = blocks[0];
        const std::vector<Pair>& lower = blocks[1];
        for (const auto* surface : {&upper, &lower}) {
            const char* which = surface == &upper ? "upper" : "lower";
            if (surface->size() < 2) {
                return failAt(surface->front().line,
                              std::string("the ") + which + " surface holds only one point");
            }
            // Equal x values at both ends are refused as well.
            if (!(surface->front().a < surface->back().a)) {
                return failAt(surface->front().line,
                              std::string("the ") + which +
                                  " surface runs from x = " + formatGeneral(surface->front().a) +
                                  " to x = " + formatGeneral(surface->back().a) +
                                  ", not from the leading edge to the trailing edge");
            }
        }

        // The upper surface is reversed to run from trailing to leading edge, and the lower one
        // follows as listed. Upper x values 0, 0.5, 1 and lower 0, 0.5, 1 become 1, 0.5, 0, 0.5, 1
        // when the leading edge is shared.
        for (auto p = upper.rbegin(); p != upper.rend(); ++p) {
            points.push_back({p->a, p->b, p->line});
        }
        // The leading edge is dropped from the lower surface only when both coordinates match
        // exactly; otherwise both points stay in the contour.
        const bool sharedLeadingEdge =
            lower.front().a == upper.front().a && lower.front().b == upper.front().b;
        for (std::size_t i = sharedLeadingEdge ? 1 : 0; i < lower.size(); ++i) {
            points.push_back({lower[i].a, lower[i].b, lower[i].line});
        }
        return Status::success();
    }

    std::string_view bytes_;
    const std::string& name_;
    std::vector<Pair> pairs_;
};

// Pads to 11 characters, the length of "-0.01234567", so that signs do not shift the columns.
// Longer numbers are not cut; the space formatSelig puts between the columns keeps them apart.
std::string column(double value) {
    std::string text = formatFixed(value, 8);
    if (text.size() < 11) {
        text.insert(0, 11 - text.size(), ' ');
    }
    return text;
}

} // namespace

Status parseDat(std::string_view bytes, const std::string& name, DatContour& contour) {
    return DatParser(bytes, name).parse(contour);
}

Status Read_Dat(std::string_view bytes, const std::string& name) {
    using namespace Module_Common;
    // Parsing into a local contour leaves the current airfoil and title in place when the text is
    // refused.
    DatContour contour;
    if (Status status = parseDat(bytes, name, contour); !status) {
        return status;
    }
    if (contour.hasTitle) {
        Title = contour.title;
    } else {
        Title.unset();
    }
    N = static_cast<double>(contour.x.size());
    // X and Y count from 1, the contour's vectors from 0.
    for (std::size_t i = 0; i < contour.x.size(); ++i) {
        X(i + 1) = contour.x[i];
        Y(i + 1) = contour.y[i];
    }
    PointLines::record(contour.line);
    // Called last, when N, the coordinates and their line numbers are all set.
    completeAirfoilRead();
    return Status::success();
}

Status Read_Dat(std::istream& in, const std::string& name) {
    std::string bytes;
    if (Status status = readInputStream(in, bytes); !status) {
        return Status::failure(name + ": " + status.reason());
    }
    return Read_Dat(std::string_view(bytes), name);
}

Status Read_Dat(const std::string& path) {
    std::string bytes;
    if (Status status = readInputFile(path, bytes); !status) {
        return status;
    }
    // The parser's messages begin with the bare file name, while a failure to read the file is
    // passed on as readInputFile words it.
    return Read_Dat(std::string_view(bytes), std::filesystem::path(path).filename().string());
}

Status formatSelig(std::string& bytes) {
    using namespace Module_Common;
    // An NI that is not a number slips through this comparison but is caught by the next, which is
    // written as a negated >= for that reason.
    if (NI > static_cast<double>(kCapacity)) {
        return Status::failure("There are " + formatGeneral(NI) +
                               " new points; at most 1000 can be written");
    }
    // A .dat file of fewer points would not read back: no contour has fewer than three.
    if (!(NI >= 3.0)) {
        return Status::failure("There are " + formatGeneral(NI) +
                               " new points; a .dat file holds at least three");
    }
    for (long i = 1; i <= NI; ++i) {
        if (!std::isfinite(XI(i)) || !std::isfinite(YI(i))) {
            return Status::failure("New point " + std::to_string(i) +
                                   " is not a finite number and cannot be written");
        }
    }
    // Points that start at the smallest x read as a Lednicer listing without its counts line,
    // not as a Selig contour: such a file would not read back.
    const double firstX = parseDecimal(formatFixed(XI(1), 8)).value;
    // The x values are compared as they will stand in the file, rounded to eight decimals. A first
    // x of 1.000000001 and a later 1.0 are both written as 1.00000000, a tie that the reader would
    // count as smallest.
    bool firstIsSmallest = true;
    for (long i = 2; i <= NI && firstIsSmallest; ++i) {
        firstIsSmallest = firstX <= parseDecimal(formatFixed(XI(i), 8)).value;
    }
    if (firstIsSmallest) {
        return Status::failure("The new points start at the smallest x, not at a trailing edge: "
                               "a .dat file in that order reads as another layout; save them "
                               "as an .arf file");
    }
    std::string title = NewTitle.get();
    for (char& c : title) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    // A title of exactly two numbers would read back as a point: it is kept in parentheses.
    if (const auto titleWords = words(title);
        titleWords.size() == 2 && isNumber(titleWords[0]) && isNumber(titleWords[1])) {
        // "12 15" becomes "(12 15)", whose words no longer parse as numbers.
        title = "(" + std::string(trimmed(title)) + ")";
    }
    bytes = title + "\n";
    for (long i = 1; i <= NI; ++i) {
        bytes += column(XI(i)) + " " + column(YI(i)) + "\n";
    }
    return Status::success();
}

// The whole text is built in memory first, so points that are refused leave an existing file at
// path untouched.
Status Write_Selig(const std::string& path) {
    std::string bytes;
    if (Status status = formatSelig(bytes); !status) {
        return status;
    }
    return writeFileAtomically(path, bytes);
}
