// Problem files written by the task, read back by the COIN-OR readers.

#include "mpl/task/ProblemFiles.h"
#include "mpl/task/Task.h"

#include <CoinLpIO.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinMpsIO.hpp>
#include <CoinPackedMatrix.hpp>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace mpl::task {
namespace {

constexpr double inf = 1e30;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The element of a column-ordered matrix in (row, column), 0 when absent.
double element(const CoinPackedMatrix& a, int row, int column) {
    const CoinBigIndex first = a.getVectorStarts()[column];
    for (CoinBigIndex k = first; k < first + a.getVectorLengths()[column]; ++k)
        if (a.getIndices()[k] == row)
            return a.getElements()[k];
    return 0.0;
}

// Regression: the MPS writer kept about 9 to 10 significant digits, enough to turn an optimal
// program into an unbounded one after a round trip. Every number must read back to the same
// double.
TEST(ProblemFiles, RegressionMpsNumbersReadBackToTheSameDoubles) {
    const double third = 1.0 / 3.0;
    const double tenth = 0.1 + 0.2;
    const double pi = std::acos(-1.0);
    ProblemData p;
    p.rows = 3;
    p.columns = 5;
    p.objective = {third, -pi, 0.0, 2.0 / 3.0 * 1e5, 123456789.123456789};
    // Columns: ranged, bounded above only, free, fixed, bounded below only.
    p.columnBound = {Bound::Ranged, Bound::Upper, Bound::Free, Bound::Fixed, Bound::Lower};
    p.columnLower = {third, -inf, -inf, tenth, 2.0 / 3.0};
    p.columnUpper = {7.0 / 3.0, 1.0 / 7.0, inf, tenth, inf};
    p.columnStart = {0, 2, 3, 5, 6};
    p.columnEnd = {2, 3, 5, 6, 8};
    p.rowIndex = {0, 1, 2, 0, 2, 1, 0, 2};
    p.value = {third, -1e-7 / 3.0, pi, 1.0 - 1e-15, -tenth, 4.0 / 7.0, 1e300 / 7.0, 2.5e-9 / 7.0};
    p.rowBound = {Bound::Lower, Bound::Upper, Bound::Fixed};
    p.rowLower = {third, -inf, tenth};
    p.rowUpper = {inf, 1.0 / 7.0, tenth};

    Environment env;
    Task t(env);
    ASSERT_EQ(t.inputData(p), Response::Ok);
    QTemporaryDir dir;
    const std::string path = dir.filePath("program.mps").toStdString();
    ASSERT_EQ(t.writeProblem(path), Response::Ok);

    // The numbers as written, read with the C library (COIN's MPS reader rounds on its own).
    const std::string text = readAll(path);
    std::map<std::pair<std::string, std::string>, double> entries; // (column or bound, row or column)
    std::istringstream lines(text);
    std::string line;
    std::string section;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '*')
            continue;
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        if (line[0] != ' ')
            section = w[0];
        else if (w.size() == 3 && (section == "COLUMNS" || section == "RHS"))
            entries[{w[0], w[1]}] = std::strtod(w[2].c_str(), nullptr);
        else if (w.size() == 4 && section == "BOUNDS")
            entries[{w[0], w[2]}] = std::strtod(w[3].c_str(), nullptr);
    }
    auto written = [&](const std::string& a, const std::string& b) {
        const auto found = entries.find({a, b});
        return found == entries.end() ? std::nan("") : found->second;
    };
    for (int j = 0; j < p.columns; ++j) {
        const std::string x = std::string("x").append(std::to_string(j));
        if (p.objective[j] != 0.0) {
            EXPECT_EQ(written(x, "obj"), p.objective[j]) << x;
        }
        for (long k = p.columnStart[j]; k < p.columnEnd[j]; ++k)
            EXPECT_EQ(written(x, std::string("r").append(std::to_string(p.rowIndex[k]))), p.value[k]) << x;
    }
    EXPECT_EQ(written("LO", "x0"), third);
    EXPECT_EQ(written("UP", "x0"), 7.0 / 3.0);
    EXPECT_EQ(written("UP", "x1"), 1.0 / 7.0);
    EXPECT_EQ(written("FX", "x3"), tenth);
    EXPECT_EQ(written("LO", "x4"), 2.0 / 3.0);
    EXPECT_EQ(written("rhs", "r0"), third);
    EXPECT_EQ(written("rhs", "r1"), 1.0 / 7.0);
    EXPECT_EQ(written("rhs", "r2"), tenth);

    // A reader takes the same program: bound kinds, senses and values.
    CoinMpsIO reader;
    reader.messageHandler()->setLogLevel(0);
    ASSERT_EQ(reader.readMps(path.c_str(), ""), 0) << text;
    ASSERT_EQ(reader.getNumRows(), p.rows);
    ASSERT_EQ(reader.getNumCols(), p.columns);
    auto near = [](double read, double expected) {
        if (std::fabs(expected) >= inf)
            return std::fabs(read) >= inf && std::signbit(read) == std::signbit(expected);
        return std::fabs(read - expected) <= 1e-15 * std::fabs(expected);
    };
    const CoinPackedMatrix& a = *reader.getMatrixByCol();
    for (int j = 0; j < p.columns; ++j) {
        EXPECT_TRUE(near(reader.getObjCoefficients()[j], p.objective[j])) << j;
        EXPECT_TRUE(near(reader.getColLower()[j], p.columnLower[j])) << j;
        EXPECT_TRUE(near(reader.getColUpper()[j], p.columnUpper[j])) << j;
        for (long k = p.columnStart[j]; k < p.columnEnd[j]; ++k)
            EXPECT_TRUE(near(element(a, p.rowIndex[k], j), p.value[k])) << j << " " << p.rowIndex[k];
    }
    for (int i = 0; i < p.rows; ++i) {
        EXPECT_TRUE(near(reader.getRowLower()[i], p.rowLower[i])) << i;
        EXPECT_TRUE(near(reader.getRowUpper()[i], p.rowUpper[i])) << i;
    }
}

// Regression: a row without terms was written without terms, which is no valid LP file, and a
// column bounded (-inf, u] was written as "x <= u" and then "x free", so readers took it as free.
TEST(ProblemFiles, RegressionLpFileKeepsEmptyRowsAndColumnsBoundedAboveOnly) {
    ProblemData p;
    p.rows = 3;
    p.columns = 3;
    p.objective = {1.0, -1.0, 0.5};
    p.columnBound = {Bound::Lower, Bound::Upper, Bound::Ranged};
    p.columnLower = {0.0, -inf, -2.0};
    p.columnUpper = {inf, 3.0, 4.0};
    p.columnStart = {0, 1, 2};
    p.columnEnd = {1, 2, 3};
    p.rowIndex = {0, 0, 0};
    p.value = {1.0, 1.0, -0.25};
    // x0 + x1 - 0.25 x2 >= 1; a row without terms that asks for 5; a free row.
    p.rowBound = {Bound::Lower, Bound::Lower, Bound::Free};
    p.rowLower = {1.0, 5.0, -inf};
    p.rowUpper = {inf, inf, inf};

    Environment env;
    Task t(env);
    ASSERT_EQ(t.inputData(p), Response::Ok);
    QTemporaryDir dir;
    const std::string path = dir.filePath("program.lp").toStdString();
    ASSERT_EQ(t.writeProblem(path), Response::Ok);
    const std::string text = readAll(path);
    EXPECT_NE(text.find(" r1: 0 x0 >= 5\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" -inf <= x1 <= 3\n"), std::string::npos) << text;
    EXPECT_EQ(text.find(" free\n"), std::string::npos) << text; // no column is written free

    CoinLpIO reader;
    reader.messageHandler()->setLogLevel(0);
    reader.readLp(path.c_str(), 1e-300);
    ASSERT_EQ(reader.getNumRows(), 2) << text; // the free row is left out
    ASSERT_EQ(reader.getNumCols(), 3);
    EXPECT_STREQ(reader.rowName(1), "r1");
    EXPECT_EQ(reader.getRowLower()[1], 5.0);
    EXPECT_EQ(element(*reader.getMatrixByCol(), 1, 0), 0.0);
    EXPECT_STREQ(reader.columnName(1), "x1");
    EXPECT_LE(reader.getColLower()[1], -inf);
    EXPECT_EQ(reader.getColUpper()[1], 3.0);
    EXPECT_EQ(reader.getColLower()[2], -2.0);
    EXPECT_EQ(reader.getColUpper()[2], 4.0);
    EXPECT_EQ(reader.getObjCoefficients()[1], -1.0);
}

} // namespace
} // namespace mpl::task
