#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

// Thrown when an index falls outside a table's declared range. Every access is checked, so a
// bad count or index fails the operation that used it instead of touching memory it must not.
class IndexError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

namespace table_detail {
[[noreturn]] void throwIndexError(const char* name, double index, std::size_t upper);

template <std::size_t Upper> std::size_t checked(const char* name, std::integral auto index) {
    if (index < 0 || static_cast<unsigned long long>(index) > Upper) {
        throwIndexError(name, static_cast<double>(index), Upper);
    }
    return static_cast<std::size_t>(index);
}

// A whole number held in a double (a count or a loop index over one) is accepted as an index
// when it lies in range; a fractional part is dropped.
template <std::size_t Upper> std::size_t checked(const char* name, double index) {
    if (!(index >= 0.0 && index < static_cast<double>(Upper) + 1.0)) {
        throwIndexError(name, index, Upper);
    }
    return static_cast<std::size_t>(index);
}
} // namespace table_detail

// The cells of a table for a loop over indexes the table checked once, as the view was made:
// v(i) reaches cell i without a check of its own, v(i, k) cell k of row i of a Table2.
template <typename Cell, std::size_t RowLength = 1> class CellView {
public:
    explicit CellView(Cell* cells) : cells_(cells) {}
    Cell& operator()(int i) const { return cells_[i]; }
    Cell& operator()(int i, int k) const { return cells_[i * static_cast<int>(RowLength) + k]; }

private:
    Cell* cells_;
};

// The mark of a table made without zeroing its cells: for a respacing that zeroes the cells
// its counts reach (zeroThrough) and never reads a cell beyond them, instead of all of them
// (a point table holds 1001 cells, the coefficient table 5005, for a few hundred points).
// Builds with assertions fill such cells with NaN, so that a read of a cell no count reached
// shows in the results and fails the tests that compare them.
struct Unzeroed {};

namespace table_detail {
template <std::size_t Size> void markUnzeroed(std::array<double, Size>& cells) {
#ifndef NDEBUG
    cells.fill(std::numeric_limits<double>::quiet_NaN());
#else
    (void)cells;
#endif
}
} // namespace table_detail

// A table of doubles with indexes 0 to Upper, all 0 at the start unless made Unzeroed.
template <std::size_t Upper> class Table {
public:
    static constexpr std::size_t upper = Upper;

    explicit Table(const char* name) : name_(name), cells_{} {}
    // Cells 0 to Upper undetermined until written.
    Table(const char* name, Unzeroed /*unzeroed*/) : name_(name) {
        table_detail::markUnzeroed(cells_);
    }

    double& operator()(std::integral auto i) {
        return cells_[table_detail::checked<Upper>(name_, i)];
    }
    double operator()(std::integral auto i) const {
        return cells_[table_detail::checked<Upper>(name_, i)];
    }
    double& operator()(double i) { return cells_[table_detail::checked<Upper>(name_, i)]; }
    double operator()(double i) const { return cells_[table_detail::checked<Upper>(name_, i)]; }

    // The cells for a loop whose largest index is last or last's whole part, checked here once
    // (a last below 0 reaches no cell and is not checked).
    [[nodiscard]] CellView<double> through(double last) {
        checkLast(last);
        return CellView<double>(cells_.data());
    }
    [[nodiscard]] CellView<const double> through(double last) const {
        checkLast(last);
        return CellView<const double>(cells_.data());
    }

    void clear() { cells_.fill(0.0); }
    // Sets cells 0 to last to 0 (last checked as an index; below 0 nothing is set).
    void zeroThrough(double last) {
        if (last >= 0.0) {
            const std::size_t end = table_detail::checked<Upper>(name_, last) + 1;
            std::fill(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(end), 0.0);
        }
    }
    [[nodiscard]] const char* name() const { return name_; }

private:
    void checkLast(double last) const {
        if (last >= 0.0) {
            table_detail::checked<Upper>(name_, last);
        }
    }

    const char* name_;
    std::array<double, Upper + 1> cells_;
};

// A table of doubles with rows 0 to Rows and columns 0 to Cols, all 0 at the start unless made
// Unzeroed.
template <std::size_t Rows, std::size_t Cols> class Table2 {
public:
    static constexpr std::size_t rows = Rows;
    static constexpr std::size_t cols = Cols;

    explicit Table2(const char* name) : name_(name), cells_{} {}
    // Cells undetermined until written.
    Table2(const char* name, Unzeroed /*unzeroed*/) : name_(name) {
        table_detail::markUnzeroed(cells_);
    }

    double& operator()(auto i, auto j) { return cells_[index(i, j)]; }
    double operator()(auto i, auto j) const { return cells_[index(i, j)]; }

    // The cells for a loop over rows up to lastRow or its whole part, checked here once, and any
    // of columns 0 to Cols, which the caller names (a lastRow below 0 reaches no row and is not
    // checked).
    [[nodiscard]] CellView<const double, Cols + 1> rowsThrough(double lastRow) const {
        if (lastRow >= 0.0) {
            table_detail::checked<Rows>(name_, lastRow);
        }
        return CellView<const double, Cols + 1>(cells_.data());
    }
    [[nodiscard]] CellView<double, Cols + 1> rowsThrough(double lastRow) {
        if (lastRow >= 0.0) {
            table_detail::checked<Rows>(name_, lastRow);
        }
        return CellView<double, Cols + 1>(cells_.data());
    }

    void clear() { cells_.fill(0.0); }
    // Sets every column of rows 0 to lastRow to 0 (lastRow checked as a row; below 0 nothing
    // is set).
    void zeroRowsThrough(double lastRow) {
        if (lastRow >= 0.0) {
            const std::size_t end = (table_detail::checked<Rows>(name_, lastRow) + 1) * (Cols + 1);
            std::fill(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(end), 0.0);
        }
    }
    [[nodiscard]] const char* name() const { return name_; }

private:
    std::size_t index(auto i, auto j) const {
        const std::size_t r = table_detail::checked<Rows>(name_, i);
        const std::size_t c = table_detail::checked<Cols>(name_, j);
        return r * (Cols + 1) + c;
    }

    const char* name_;
    std::array<double, (Rows + 1) * (Cols + 1)> cells_;
};
