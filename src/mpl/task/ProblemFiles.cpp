/*
 * Writes a linear program as text, in free-format MPS or in LP format, both as a minimisation.
 * Both writers first reduce each row's and column's bound kind to a lower and an upper limit,
 * where an open side is infinite, and then choose the row type or bound lines from which limits
 * are finite. Rows and columns are named by their index, so the two outputs of one program use the
 * same names. MPS goes straight down the stored columns, while LP needs the elements by row and
 * builds a row-wise copy first. Both return the stream's state after a flush.
 */
#include "mpl/task/ProblemFiles.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace mpl::task {

namespace {

constexpr double taskInfinity = 1e30;
constexpr double inf = std::numeric_limits<double>::infinity();

/// The shortest text that reads back to the same double.
std::string number(double v) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code needs no check. to_chars writes no terminating null, hence the
    // string is built from the end pointer.
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, v);
    return std::string(text, result.ptr);
}

std::string named(char letter, int index) {
    std::string name(1, letter);
    name += std::to_string(index);
    return name;
}
std::string rowName(int i) { return named('r', i); }
std::string columnName(int j) { return named('x', j); }

/// The bounds a bound kind leaves: open sides, and sides at or beyond 1e30, are infinite.
void effective(Bound bound, double lower, double upper, double& lo, double& hi) {
    // Starting from both sides open means each case sets only the sides its kind has. A Fixed
    // bound reads lower alone and ignores upper.
    lo = -inf;
    hi = inf;
    switch (bound) {
    case Bound::Lower:
        lo = lower;
        break;
    case Bound::Upper:
        hi = upper;
        break;
    case Bound::Fixed:
        lo = hi = lower;
        break;
    case Bound::Free:
        break;
    case Bound::Ranged:
        lo = lower;
        hi = upper;
        break;
    }
    // Replacing huge limits by true infinities lets the writers decide everything with isfinite: a
    // Ranged bound of -1e30 to 5 comes out as an upper bound of 5 only.
    if (lo <= -taskInfinity)
        lo = -inf;
    if (hi >= taskInfinity)
        hi = inf;
}

void rowBounds(const ProblemData& p, int i, double& lo, double& hi) {
    effective(p.rowBound[i], p.rowLower[i], p.rowUpper[i], lo, hi);
}

void columnBounds(const ProblemData& p, int j, double& lo, double& hi) {
    effective(p.columnBound[j], p.columnLower[j], p.columnUpper[j], lo, hi);
}

/// Terms of a linear expression, several to a line (LP readers limit the line length).
class Expression {
public:
    explicit Expression(std::ostream& out) : out_(out) {}
    void add(double value, const std::string& name) {
        // The break comes before the 7th, 13th and later terms, never after the last one, so 13
        // terms take three lines.
        if (count_ > 0 && count_ % 6 == 0)
            out_ << "\n   ";
        // The first term carries its sign attached and later ones use it as the operator: -2 and
        // -3 give "-2 x0 - 3 x1". The magnitude is printed separately so that no "+ -3" appears.
        if (count_ == 0)
            out_ << ' ' << (std::signbit(value) ? "-" : "") << number(std::fabs(value)) << ' ' << name;
        else
            out_ << (std::signbit(value) ? " - " : " + ") << number(std::fabs(value)) << ' ' << name;
        ++count_;
    }
    int count() const { return count_; }

private:
    std::ostream& out_;
    int count_ = 0;
};

/// Row-wise copy of the elements: for each row, (column, value) in column order.
std::vector<std::vector<std::pair<int, double>>> byRow(const ProblemData& p) {
    // Walking the columns in ascending order is what leaves each row sorted by column. Zero and
    // repeated elements are copied as they are; writeLp skips the zeros.
    std::vector<std::vector<std::pair<int, double>>> rows(p.rows);
    for (int j = 0; j < p.columns; ++j)
        for (long k = p.columnStart[j]; k < p.columnEnd[j]; ++k)
            rows[p.rowIndex[k]].emplace_back(j, p.value[k]);
    return rows;
}

} // namespace

bool writeMps(const ProblemData& p, std::ostream& out) {
    out << "* Written by vireo: minimise; free-format MPS\n";
    out << "NAME vireo\n";
    out << "ROWS\n N obj\n";
    for (int i = 0; i < p.rows; ++i) {
        double lo = 0.0;
        double hi = 0.0;
        rowBounds(p, i, lo, hi);
        const char* type = "N";
        // A free row has -inf and inf, which differ, so it stays N; obj is declared before it and
        // so remains the first N row. A ranged row becomes G, and the RHS and RANGES sections
        // below rely on that choice.
        if (lo == hi)
            type = "E";
        else if (std::isfinite(lo))
            type = "G";
        else if (std::isfinite(hi))
            type = "L";
        out << ' ' << type << ' ' << rowName(i) << '\n';
    }
    out << "COLUMNS\n";
    for (int j = 0; j < p.columns; ++j) {
        const std::string name = columnName(j);
        bool written = false;
        if (p.objective[j] != 0.0) {
            out << ' ' << name << " obj " << number(p.objective[j]) << '\n';
            written = true;
        }
        for (long k = p.columnStart[j]; k < p.columnEnd[j]; ++k) {
            if (p.value[k] == 0.0)
                continue;
            out << ' ' << name << ' ' << rowName(p.rowIndex[k]) << ' ' << number(p.value[k]) << '\n';
            written = true;
        }
        if (!written) // a column that appears nowhere else must still be declared
            out << ' ' << name << " obj 0\n";
    }
    out << "RHS\n";
    for (int i = 0; i < p.rows; ++i) {
        double lo = 0.0;
        double hi = 0.0;
        rowBounds(p, i, lo, hi);
        // Must match the row type above: E and G rows take the lower limit, L rows the upper. A
        // free row yields inf and gets no entry, and a right-hand side of 0 is the format's
        // default.
        const double rhs = std::isfinite(lo) ? lo : hi;
        if (std::isfinite(rhs) && rhs != 0.0)
            out << " rhs " << rowName(i) << ' ' << number(rhs) << '\n';
    }
    bool ranges = false;
    for (int i = 0; i < p.rows; ++i) {
        double lo = 0.0;
        double hi = 0.0;
        rowBounds(p, i, lo, hi);
        // On a G row the range extends upwards from the right-hand side: limits 2 and 5 give RHS 2
        // and a range of 3. The section header is held back until the first such row, so a program
        // without one has no RANGES section.
        if (std::isfinite(lo) && std::isfinite(hi) && lo != hi) {
            if (!ranges)
                out << "RANGES\n";
            ranges = true;
            out << " rng " << rowName(i) << ' ' << number(hi - lo) << '\n';
        }
    }
    out << "BOUNDS\n";
    for (int j = 0; j < p.columns; ++j) {
        double lo = 0.0;
        double hi = 0.0;
        columnBounds(p, j, lo, hi);
        const std::string name = columnName(j);
        if (!std::isfinite(lo) && !std::isfinite(hi)) {
            out << " FR bnd " << name << '\n';
        } else if (lo == hi) {
            out << " FX bnd " << name << ' ' << number(lo) << '\n';
        } else {
            // An explicit lower bound whenever the default 0 does not hold, or an upper bound
            // below 0 might make a reader drop the lower bound.
            if (!std::isfinite(lo))
                out << " MI bnd " << name << '\n';
            else if (lo != 0.0 || std::signbit(lo) || (std::isfinite(hi) && hi < 0.0))
                out << " LO bnd " << name << ' ' << number(lo) << '\n';
            if (std::isfinite(hi))
                out << " UP bnd " << name << ' ' << number(hi) << '\n';
        }
    }
    out << "ENDATA\n";
    // Flushing first makes a failure to write buffered text show in the returned state.
    out.flush();
    return static_cast<bool>(out);
}

bool writeLp(const ProblemData& p, std::ostream& out) {
    out << "\\ Written by vireo\n";
    out << "Minimize\n obj:";
    {
        // Zero coefficients are written here too, so every column is named at least once, even one
        // that is in no row.
        Expression objective(out);
        for (int j = 0; j < p.columns; ++j)
            objective.add(p.objective[j], columnName(j));
    }
    out << "\nSubject To\n";
    const auto rows = byRow(p);
    auto writeRow = [&](const std::string& name, int i, const char* sense, double rhs) {
        out << ' ' << name << ':';
        Expression row(out);
        for (const auto& [j, value] : rows[i])
            if (value != 0.0)
                row.add(value, columnName(j));
        // Borrows x0 as a placeholder, so the program needs at least one column; the loop below
        // leaves rows out when there is none.
        if (row.count() == 0) // a row without terms is still a row: 0 x0
            out << " 0 " << columnName(0);
        out << ' ' << sense << ' ' << number(rhs) << '\n';
    };
    for (int i = 0; i < p.rows; ++i) {
        double lo = 0.0;
        double hi = 0.0;
        rowBounds(p, i, lo, hi);
        const std::string name = rowName(i);
        if (!std::isfinite(lo) && !std::isfinite(hi)) {
            out << "\\ " << name << " is free and left out\n";
        } else if (p.columns == 0) {
            out << "\\ " << name << " has no columns to write it with and is left out\n";
        } else if (lo == hi) {
            writeRow(name, i, "=", lo);
        } else if (!std::isfinite(hi)) {
            writeRow(name, i, ">=", lo);
        } else if (!std::isfinite(lo)) {
            writeRow(name, i, "<=", hi);
        } else {
            out << "\\ " << name << " is ranged: written as two rows\n";
            // The suffixes keep the two names distinct, and the LP text then has one row more than
            // the program for each ranged row.
            writeRow(name + "_lo", i, ">=", lo);
            writeRow(name + "_up", i, "<=", hi);
        }
    }
    out << "Bounds\n";
    for (int j = 0; j < p.columns; ++j) {
        double lo = 0.0;
        double hi = 0.0;
        columnBounds(p, j, lo, hi);
        const std::string name = columnName(j);
        if (!std::isfinite(lo) && !std::isfinite(hi))
            out << ' ' << name << " free\n";
        else if (lo == hi)
            out << ' ' << name << " = " << number(lo) << '\n';
        else if (!std::isfinite(lo))
            out << " -inf <= " << name << " <= " << number(hi) << '\n';
        else if (!std::isfinite(hi)) {
            // The format's default bounds are 0 and infinity, so a column with exactly these gets
            // no line.
            if (lo != 0.0 || std::signbit(lo))
                out << ' ' << name << " >= " << number(lo) << '\n';
        } else
            out << ' ' << number(lo) << " <= " << name << " <= " << number(hi) << '\n';
    }
    out << "End\n";
    out.flush();
    return static_cast<bool>(out);
}

} // namespace mpl::task
