// The layouts made of columns of numbers: Selig, Lednicer with and without its counts line,
// the x / y_upper / y_lower table and CSV files with a header row.
#include "core/layouts/columns.h"

#include "core/airfoil.h"
#include "core/layouts/layouts.h"
#include "core/number_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace layouts {

Title titleOf(const Text& text, std::size_t from) {
    Title title;
    std::size_t i = from;
    while (i < text.rows.size() && text.rows[i].isSkipped()) {
        ++i;
    }
    title.next = i;
    if (i >= text.rows.size()) {
        return title;
    }
    // A first line of numbers is a title too when the next line of numbers holds another
    // count of them ("2412" over points).
    bool numbersTitle = false;
    if (text.rows[i].kind == RowKind::Numbers) {
        std::size_t next = i + 1;
        while (next < text.rows.size() && text.rows[next].isSkipped()) {
            ++next;
        }
        numbersTitle = next < text.rows.size() && text.rows[next].kind == RowKind::Numbers &&
                       text.rows[next].values.size() != text.rows[i].values.size();
    }
    if (text.rows[i].kind == RowKind::Text || numbersTitle) {
        title.text = std::string(text.rows[i].text);
        title.line = text.rows[i].line;
        title.next = i + 1;
    }
    return title;
}

std::size_t firstNumbers(const Text& text, std::size_t from) {
    for (std::size_t i = from; i < text.rows.size(); ++i) {
        const RowKind kind = text.rows[i].kind;
        if (kind == RowKind::Numbers || kind == RowKind::DecimalComma) {
            return i;
        }
    }
    return kNone;
}

namespace {

// The words of text between any of the separators.
std::vector<std::string> wordsBetween(std::string_view text, std::string_view separators) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (separators.find(c) == std::string_view::npos) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) {
        words.push_back(std::move(word));
    }
    return words;
}

std::string joined(const std::vector<std::string>& words, std::string_view between) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : std::string(between)) + word;
    }
    return text;
}

} // namespace

std::string decimalCommaReason(const Row& row) {
    // The two readings: commas as decimal marks, and commas between numbers.
    std::vector<std::string> decimals = wordsBetween(row.text, " \t;");
    for (std::string& word : decimals) {
        std::replace(word.begin(), word.end(), ',', '.');
    }
    const std::vector<std::string> separated = wordsBetween(row.text, " \t;,");
    return atLine(row.line) + "'" + shown(row.text) + "' reads as " + joined(decimals, " ") +
           " with decimal commas, or as the " + std::to_string(separated.size()) + " numbers " +
           joined(separated, ", ") +
           " with commas between numbers; save the file with decimal "
           "points";
}

Status checkPrelude(const Text& text, std::size_t from, std::size_t first) {
    for (std::size_t i = from; i < first && i < text.rows.size(); ++i) {
        const Row& row = text.rows[i];
        if (row.beginsLikeNumber()) {
            return Status::failure(atLine(row.line) + "'" + shown(row.text) +
                                   "' begins like a point, but " + row.notNumbers);
        }
    }
    return Status::success();
}

Result<Data> dataFrom(const Text& text, std::size_t first, std::size_t width,
                      std::string_view what) {
    Data data;
    bool separated = true;
    for (std::size_t i = first; i < text.rows.size(); ++i) {
        const Row& row = text.rows[i];
        if (row.isSkipped()) {
            separated = true;
            continue;
        }
        if (row.kind == RowKind::Numbers && row.values.size() == width) {
            if (separated) {
                data.blocks.emplace_back();
                separated = false;
            }
            data.blocks.back().push_back(&row);
            continue;
        }
        if (row.kind == RowKind::DecimalComma) {
            return Result<Data>::failure(decimalCommaReason(row));
        }
        if (row.kind == RowKind::Numbers) {
            return Result<Data>::failure(
                atLine(row.line) + counted(row.values.size(), "number", "numbers") + " where " +
                std::string(what) + ", belong: '" + shown(row.text) + "'");
        }
        if (row.beginsLikeNumber()) {
            return Result<Data>::failure(atLine(row.line) + "'" + shown(row.text) + "' where " +
                                         std::string(what) + ", belong: " + row.notNumbers);
        }
        // A line of text ends the data; what follows is notes, as long as no row of the data's
        // width stands among them.
        data.notes = row.line;
        for (std::size_t j = i + 1; j < text.rows.size(); ++j) {
            const Row& later = text.rows[j];
            if (later.kind == RowKind::Numbers && later.values.size() == width) {
                return Result<Data>::failure(atLine(later.line) + "'" + shown(later.text) +
                                             "' after the text on line " +
                                             std::to_string(row.line) + " ('" + shown(row.text) +
                                             "'): text among the points, or a second contour");
            }
        }
        break;
    }
    return data;
}

std::vector<const Row*> leadingRows(const Text& text, std::size_t first, std::size_t width) {
    std::vector<const Row*> rows;
    for (std::size_t i = first; i < text.rows.size(); ++i) {
        const Row& row = text.rows[i];
        if (row.isSkipped()) {
            continue;
        }
        if (row.kind != RowKind::Numbers || row.values.size() != width) {
            break;
        }
        rows.push_back(&row);
    }
    return rows;
}

Point pointOf(const Row& row) {
    return {row.values[0], row.values[1]};
}

bool liesAmong(Point p, const std::vector<Point>& others) {
    if (others.empty()) {
        return true;
    }
    const Point next = others.front();
    return std::hypot(p.x - next.x, p.y - next.y) <= 1.5 * boundsOf(others).size();
}

std::string pointText(Point p) {
    return "(" + formatGeneral(p.x) + ", " + formatGeneral(p.y) + ")";
}

Status joinSurfaces(const std::vector<LinedPoint>& upper, const std::vector<LinedPoint>& lower,
                    Airfoil& airfoil) {
    for (const auto* surface : {&upper, &lower}) {
        const char* which = surface == &upper ? "upper" : "lower";
        if (surface->size() < 2) {
            return Status::failure(atLine(surface->front().line) + "the " + which +
                                   " surface holds only one point");
        }
        const double from = surface->front().point.x;
        const double to = surface->back().point.x;
        if (!(from < to)) {
            return Status::failure(atLine(surface->front().line) + "the " + which +
                                   " surface runs from x = " + formatGeneral(from) +
                                   " to x = " + formatGeneral(to) +
                                   ", not from the leading edge to the trailing edge");
        }
    }
    for (auto p = upper.rbegin(); p != upper.rend(); ++p) {
        airfoil.points.push_back(p->point);
        airfoil.lines.push_back(p->line);
    }
    const bool shared = lower.front().point == upper.front().point;
    for (std::size_t i = shared ? 1 : 0; i < lower.size(); ++i) {
        airfoil.points.push_back(lower[i].point);
        airfoil.lines.push_back(lower[i].line);
    }
    return Status::success();
}

std::vector<LinedPoint> linedPoints(const std::vector<const Row*>& rows) {
    std::vector<LinedPoint> points;
    for (const Row* row : rows) {
        points.push_back({pointOf(*row), row->line});
    }
    return points;
}

Failure notThisLayout() {
    return {"The file is not in this layout", Remedy::None};
}

Status checkPointCount(std::size_t count) {
    if (count > static_cast<std::size_t>(limits::kMaxPoints)) {
        return Status::failure("The file holds " + std::to_string(count) +
                               " points; at most 1000 can be read");
    }
    if (count < 3) {
        return Status::failure("The file holds " + counted(count, "point", "points") +
                               "; a contour needs at least three");
    }
    return Status::success();
}

namespace {

constexpr std::string_view kPointNumbers = "two, x and y";
constexpr std::string_view kTableNumbers = "three, x, y_upper and y_lower";

void add(Airfoil& airfoil, Point p, long line) {
    airfoil.points.push_back(p);
    airfoil.lines.push_back(line);
}

Result<Reading> withCountChecked(Reading reading) {
    if (Status status = checkPointCount(reading.airfoil.points.size()); !status) {
        return status.failure();
    }
    return reading;
}

// Where the points of a two-column file start and what they are, as the checks see them.
struct TwoColumns {
    Title title;
    std::size_t first = kNone;
    std::vector<Point> points; // the leading rows of two numbers
};

std::optional<TwoColumns> twoColumns(const Text& text) {
    TwoColumns shape;
    shape.title = titleOf(text);
    shape.first = firstNumbers(text, shape.title.next);
    if (shape.first == kNone || !text.rows[shape.first].isPoint()) {
        return std::nullopt;
    }
    for (const Row* row : leadingRows(text, shape.first, 2)) {
        shape.points.push_back(pointOf(*row));
    }
    return shape;
}

bool isWhole(double value) {
    return std::floor(value) == value;
}

// The first line of numbers is a Lednicer counts line when both its numbers are whole, the
// first is at least 2, the second at least 0, and the next point starts below half the first
// count. A unit-chord contour has no point at x >= 2, and a Selig file in percent of the chord
// starts at its trailing edge (100, y) and goes on near x = 100, never below 50; a Lednicer
// file's upper surface starts at the leading edge, far below half its count.
bool looksLikeCounts(const std::vector<Point>& points) {
    if (points.size() < 2) {
        return false;
    }
    const Point counts = points.front();
    return isWhole(counts.x) && isWhole(counts.y) && counts.x >= 2.0 && counts.y >= 0.0 &&
           points[1].x < counts.x / 2.0;
}

// Whether the first point lies among the others, as a contour's first point does and a counts
// line does not.
bool firstLiesAmong(const std::vector<Point>& points) {
    return liesAmong(points.front(), std::vector<Point>(points.begin() + 1, points.end()));
}

Result<Data> pointData(const Text& text, const Title& title, std::size_t first) {
    if (Status status = checkPrelude(text, title.next, first); !status) {
        return status.failure();
    }
    return dataFrom(text, first, 2, kPointNumbers);
}

std::string thirdBlock(const Row& row) {
    return atLine(row.line) + "a third block of points begins; a Lednicer file holds two, the "
                              "upper and the lower surface";
}

// Whether a block of points runs from one end back to where it began, as a whole contour does:
// three points or more, the last within a tenth of the block's x range of the first.
bool closesOnItself(const std::vector<const Row*>& block) {
    if (block.size() < 3) {
        return false;
    }
    std::vector<Point> points;
    for (const Row* row : block) {
        points.push_back(pointOf(*row));
    }
    const Box extent = boundsOf(points);
    const Point a = points.front();
    const Point b = points.back();
    return std::hypot(a.x - b.x, a.y - b.y) <= 0.1 * extent.width();
}

} // namespace

// Selig: the points from one trailing edge over one surface to the leading edge and back. The
// first point is a trailing edge: it lies among the others and in the half of the x range
// away from the leading edge.
bool isSelig(const Text& text) {
    const auto shape = twoColumns(text);
    if (!shape) {
        return false;
    }
    if (shape->points.size() < 3) {
        return true; // the reader says what is missing
    }
    const Box extent = boundsOf(shape->points);
    return firstLiesAmong(shape->points) &&
           shape->points.front().x - extent.minX > 0.5 * extent.width();
}

Result<Reading> readSelig(const Text& text) {
    if (!isSelig(text)) {
        return notThisLayout();
    }
    const Title title = titleOf(text);
    const std::size_t first = firstNumbers(text, title.next);
    Result<Data> data = pointData(text, title, first);
    if (!data) {
        return data.failure();
    }
    Reading reading;
    reading.airfoil.title = title.text;
    reading.decidingLine = text.rows[first].line;
    // A block after a blank line goes on with the contour (a stray point after the trailing
    // edge, the second surface after a blank line at the leading edge), unless the block before
    // it closes on itself and it holds three points or more: then the file holds several
    // elements, not one contour.
    for (std::size_t b = 0; b < data->blocks.size(); ++b) {
        const auto& block = data->blocks[b];
        if (b > 0 && block.size() >= 3 && closesOnItself(data->blocks[b - 1])) {
            return Result<Reading>::failure(
                atLine(block.front()->line) + "after a blank line a second block of " +
                std::to_string(block.size()) + " points begins, and the one before it closes " +
                "on itself: several elements, not one contour");
        }
        for (const Row* row : block) {
            add(reading.airfoil, pointOf(*row), row->line);
        }
    }
    const auto& points = reading.airfoil.points;
    if (points.size() >= 3) {
        const auto smallest = std::min_element(
            points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
        if (smallest == points.end() - 1) {
            return Result<Reading>::failure(
                atLine(reading.airfoil.lines.back()) +
                "the points run from the trailing edge to the leading edge and stop there: one "
                "surface, not a contour");
        }
    }
    return withCountChecked(std::move(reading));
}

bool isLednicer(const Text& text) {
    const auto shape = twoColumns(text);
    return shape && looksLikeCounts(shape->points);
}

namespace {

// A Lednicer reading from its two blocks of rows, the upper surface and the lower, each from
// the leading edge: the surfaces joined into one contour in Selig order, its count checked.
Result<Reading> lednicerReading(const Title& title, long decidingLine,
                                const std::vector<std::vector<const Row*>>& blocks) {
    Reading reading;
    reading.airfoil.title = title.text;
    reading.decidingLine = decidingLine;
    if (Status status =
            joinSurfaces(linedPoints(blocks[0]), linedPoints(blocks[1]), reading.airfoil);
        !status) {
        return status.failure();
    }
    return withCountChecked(std::move(reading));
}

} // namespace

Result<Reading> readLednicer(const Text& text) {
    if (!isLednicer(text)) {
        return notThisLayout();
    }
    const Title title = titleOf(text);
    const std::size_t first = firstNumbers(text, title.next);
    Result<Data> data = pointData(text, title, first);
    if (!data) {
        return data.failure();
    }
    const Row& countsRow = text.rows[first];
    const Point counts = pointOf(countsRow);
    // The blocks after the counts: the first begins right after them, blank line or not.
    std::vector<std::vector<const Row*>> blocks;
    for (std::size_t b = 0; b < data->blocks.size(); ++b) {
        const auto& block = data->blocks[b];
        const std::size_t from = b == 0 ? 1 : 0;
        if (from >= block.size()) {
            continue;
        }
        if (blocks.size() == 2) {
            return Result<Reading>::failure(thirdBlock(*block[from]));
        }
        blocks.emplace_back(block.begin() + static_cast<std::ptrdiff_t>(from), block.end());
    }
    const std::string countsText = formatGeneral(counts.x) + " " + formatGeneral(counts.y);
    if (blocks.empty()) {
        return Result<Reading>::failure(atLine(countsRow.line) + "the counts " + countsText +
                                        " and no points after them");
    }
    if (blocks.size() == 1) {
        // The surfaces run on without a blank line: only counts that add up to the block say
        // where one ends.
        if (counts.y == 0.0) {
            return Result<Reading>::failure(atLine(countsRow.line) + "the counts " + countsText +
                                            " announce no lower surface: one open curve is "
                                            "not a contour");
        }
        const std::vector<const Row*> all = blocks.front();
        if (counts.x + counts.y != static_cast<double>(all.size())) {
            return Result<Reading>::failure(
                atLine(all.front()->line) + "the " + std::to_string(all.size()) +
                " points after the counts form one block, and the counts " + countsText +
                " do not divide it into two surfaces");
        }
        const auto upperSize = static_cast<std::ptrdiff_t>(counts.x);
        blocks = {std::vector<const Row*>(all.begin(), all.begin() + upperSize),
                  std::vector<const Row*>(all.begin() + upperSize, all.end())};
    }
    return lednicerReading(title, countsRow.line, blocks);
}

// Lednicer without its counts line: the points start at the leading edge (the smallest x).
bool isLednicerWithoutCounts(const Text& text) {
    const auto shape = twoColumns(text);
    if (!shape || shape->points.size() < 3) {
        return false;
    }
    const Box extent = boundsOf(shape->points);
    return firstLiesAmong(shape->points) &&
           shape->points.front().x - extent.minX <= 0.01 * extent.width();
}

Result<Reading> readLednicerWithoutCounts(const Text& text) {
    if (!isLednicerWithoutCounts(text)) {
        return notThisLayout();
    }
    const Title title = titleOf(text);
    const std::size_t first = firstNumbers(text, title.next);
    Result<Data> data = pointData(text, title, first);
    if (!data) {
        return data.failure();
    }
    std::vector<std::vector<const Row*>> blocks = data->blocks;
    if (blocks.size() > 2) {
        return Result<Reading>::failure(thirdBlock(*blocks[2].front()));
    }
    if (blocks.size() == 1) {
        // One block: the second surface begins where x falls back by more than half the range.
        const std::vector<const Row*> all = blocks.front();
        std::vector<Point> points;
        for (const Row* row : all) {
            points.push_back(pointOf(*row));
        }
        const Box extent = boundsOf(points);
        std::vector<std::size_t> falls;
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (points[i].x < points[i - 1].x - 0.5 * extent.width()) {
                falls.push_back(i);
            }
        }
        if (falls.empty() && points.back().x - extent.minX <= 0.5 * extent.width()) {
            return Result<Reading>::failure(
                atLine(all.front()->line) +
                "the points start at the leading edge and come back to it: a contour that "
                "starts at its leading edge, not at a trailing edge as a Selig file does");
        }
        if (falls.empty()) {
            return Result<Reading>::failure(
                atLine(all.front()->line) + "the points run from the leading edge to x = " +
                formatGeneral(points.back().x) + " once: one surface, not a contour");
        }
        if (falls.size() > 1) {
            return Result<Reading>::failure(
                atLine(all[falls[1]]->line) + "x falls back to the leading edge " +
                std::to_string(falls.size()) + " times: more than two surfaces");
        }
        const auto split = static_cast<std::ptrdiff_t>(falls.front());
        blocks = {std::vector<const Row*>(all.begin(), all.begin() + split),
                  std::vector<const Row*>(all.begin() + split, all.end())};
    }
    return lednicerReading(title, text.rows[first].line, blocks);
}

// Rows of three numbers, unless the first column numbers them 1, 2, 3, ... as an .arf file's
// point lines do.
bool isUpperLowerTable(const Text& text) {
    const Title title = titleOf(text);
    const std::size_t first = firstNumbers(text, title.next);
    if (first == kNone || text.rows[first].kind != RowKind::Numbers ||
        text.rows[first].values.size() != 3) {
        return false;
    }
    const std::vector<const Row*> rows = leadingRows(text, first, 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->values[0] != static_cast<double>(i + 1)) {
            return true;
        }
    }
    return false;
}

// x, y_upper, y_lower: x rises from the leading edge, where both surfaces meet, and the upper
// surface never lies below the lower one.
Result<Reading> readUpperLowerTable(const Text& text) {
    if (!isUpperLowerTable(text)) {
        return notThisLayout();
    }
    const Title title = titleOf(text);
    const std::size_t first = firstNumbers(text, title.next);
    if (Status status = checkPrelude(text, title.next, first); !status) {
        return status.failure();
    }
    Result<Data> data = dataFrom(text, first, 3, kTableNumbers);
    if (!data) {
        return data.failure();
    }
    std::vector<const Row*> rows;
    for (const auto& block : data->blocks) {
        rows.insert(rows.end(), block.begin(), block.end());
    }
    const auto notTable = [&](const Row& row, const std::string& why) {
        return Result<Reading>::failure(atLine(row.line) + why +
                                        ": a table of 3 columns per "
                                        "line, like a polar, not x, "
                                        "y_upper and y_lower");
    };
    const Row& leading = *rows.front();
    if (leading.values[1] != leading.values[2]) {
        return notTable(leading, "the first row's y values " + formatGeneral(leading.values[1]) +
                                     " and " + formatGeneral(leading.values[2]) +
                                     " differ, where both surfaces meet at the leading edge");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = *rows[i];
        if (i > 0 && !(row.values[0] > rows[i - 1]->values[0])) {
            return notTable(row, "x " + formatGeneral(row.values[0]) + " does not rise");
        }
        if (row.values[1] < row.values[2]) {
            return notTable(row, "y_upper " + formatGeneral(row.values[1]) +
                                     " lies below y_lower " + formatGeneral(row.values[2]));
        }
    }
    Reading reading;
    reading.airfoil.title = title.text;
    reading.decidingLine = leading.line;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        add(reading.airfoil, {(*row)->values[0], (*row)->values[1]}, (*row)->line);
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
        add(reading.airfoil, {rows[i]->values[0], rows[i]->values[2]}, rows[i]->line);
    }
    return withCountChecked(std::move(reading));
}

namespace {

// A header row names the columns: as many fields as the rows have numbers, between commas or
// semicolons, each beginning with a letter ("x,y", "x/c; y/c").
bool isHeaderFor(const Row& header, std::size_t width) {
    std::size_t fields = 0;
    std::size_t at = 0;
    const std::string_view text = header.text;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of(",;", at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view field = text.substr(at, end - at);
        while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) {
            field.remove_prefix(1);
        }
        const bool letter = !field.empty() && std::isalpha(static_cast<unsigned char>(field[0]));
        if (!letter) {
            return false;
        }
        ++fields;
        at = end + 1;
    }
    return fields == width;
}

} // namespace

bool isCsvWithHeader(const Text& text) {
    const Title title = titleOf(text);
    const std::size_t first = firstNumbers(text, title.next);
    if (title.line == 0 || first == kNone || text.rows[first].kind != RowKind::Numbers ||
        !text.rows[first].commas) {
        return false;
    }
    const std::size_t width = text.rows[first].values.size();
    const Row& header = text.rows[title.next - 1];
    if ((width != 2 && width != 3) || !isHeaderFor(header, width)) {
        return false;
    }
    return width == 3 || isSelig(text);
}

Result<Reading> readCsvWithHeader(const Text& text) {
    if (!isCsvWithHeader(text)) {
        return notThisLayout();
    }
    const Title title = titleOf(text);
    const std::size_t first = firstNumbers(text, title.next);
    Result<Reading> reading =
        text.rows[first].values.size() == 3 ? readUpperLowerTable(text) : readSelig(text);
    if (reading) {
        reading->airfoil.title.clear(); // the header names the columns, not the airfoil
        reading->decidingLine = title.line;
    }
    return reading;
}

std::string lookOf(const Text& text) {
    if (text.bytes.empty()) {
        return "The file is empty";
    }
    const Title title = titleOf(text);
    const std::size_t first = firstNumbers(text, title.next);
    if (first == kNone) {
        return title.line ? "The file holds a title and no points" : "The file holds no points";
    }
    const Row& row = text.rows[first];
    if (row.kind == RowKind::DecimalComma) {
        return decimalCommaReason(row);
    }
    const std::size_t width = row.values.size();
    if (width == 1) {
        const std::size_t next = firstNumbers(text, first + 1);
        if (next != kNone && text.rows[next].isPoint()) {
            return atLine(row.line) + "'" + shown(row.text) +
                   "' stands alone over points of two numbers: neither an .arf file (its "
                   "points are numbered) nor a Selig file (it holds no count)";
        }
        return atLine(row.line) + "one number per line ('" + shown(row.text) +
               "'), not points of two numbers, x and y";
    }
    if (width > 3) {
        return atLine(row.line) + "a table of " + std::to_string(width) +
               " columns per line, like a polar, not airfoil coordinates";
    }
    const auto shape = twoColumns(text);
    if (shape && shape->points.size() >= 3) {
        if (!firstLiesAmong(shape->points)) {
            return atLine(row.line) + "'" + shown(row.text) +
                   "' lies far from the points after it, and is no pair of Lednicer point "
                   "counts either";
        }
        return atLine(row.line) +
               "the points start at x = " + formatGeneral(shape->points.front().x) +
               ", neither at a trailing edge (Selig) nor at the leading edge (Lednicer)";
    }
    return atLine(row.line) + "'" + shown(row.text) + "' begins no layout of airfoil coordinates";
}

} // namespace layouts

namespace layouts {

std::optional<double> labelled(const Row& row, std::string_view label) {
    // Every word of a row of numbers begins with a sign, a digit or a point: no label that
    // begins with a letter follows its first word.
    if ((row.kind == RowKind::Numbers || row.kind == RowKind::DecimalComma) && !label.empty() &&
        std::isalpha(static_cast<unsigned char>(label.front()))) {
        return std::nullopt;
    }
    const std::string_view text = row.text;
    const std::size_t end = text.find_first_of(" \t");
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(end);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    if (rest.size() < label.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(rest[i])) !=
            std::tolower(static_cast<unsigned char>(label[i]))) {
            return std::nullopt;
        }
    }
    if (rest.size() > label.size() &&
        std::isalnum(static_cast<unsigned char>(rest[label.size()]))) {
        return std::nullopt; // a longer word
    }
    // The number last: most lines are rows of numbers without the label, as every row of a
    // Selig file written is when the writer reads it back.
    const ParsedNumber value = parseDecimal(text.substr(0, end));
    if (value.error) {
        return std::nullopt;
    }
    return value.value;
}

} // namespace layouts
