/*
 * The tests run lines of arithmetic through the evaluator and compare either the value or the
 * first error message. A line is parsed first, then asked for its error, and evaluated if there is
 * none. The cases fix the grammar, the rounding of results, the nesting limit and the reading of
 * numbers under a decimal-comma locale.
 */
#include "kfxcore/ExpressionEvaluator.h"

#include "common/TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct EvaluatorResult {
    QString error;
    double value = 0.0;
};

// The angle mode is set after parse(), as it matters only to evaluate(). With an error the line is
// not evaluated and the value stays 0.0.
EvaluatorResult evaluateLine(const QString& line, bool radians = false) {
    ExpressionEvaluator evaluator(line);
    evaluator.parse();
    evaluator.setRadians(radians);
    EvaluatorResult result;
    result.error = evaluator.errorMessage();
    if (result.error.isEmpty())
        result.value = evaluator.evaluate();
    return result;
}

TEST(ExpressionEvaluator, ValuesOfValidLines) {
    // Powers group from the left, so 2^3^2 is 8^2 = 64, and a leading minus binds tighter than the
    // power, so -2^2 is 4. Results of operations are rounded to six significant digits, a lone
    // number is not: 1234567 stays, but 1234567+0 gives 1234570 and even -1234567 is rounded. pi
    // is 3.14159 for the same reason, which is why its sine is 2.65359e-06 and not nearly 0.
    const struct {
        const char* line;
        bool radians;
        double value;
    } cases[] = {
        {"1-2*3+4", false, -1},
        {"2*3^2+1", false, 19},
        {"1-2-3", false, -4},
        {"8/2/2", false, 2},
        {"2^3^2", false, 64},
        {"-2^2", false, 4},
        {"sqrt((1+3)*4)", false, 4},
        {"2*sqrt((4))", false, 4},
        {"-sqrt(4)", false, -2},
        {"-(2+3)", false, -5},
        {"1234567", false, 1234567},
        {"1234567+0", false, 1234570},
        {"-1234567", false, -1234570},
        {"pi", false, 3.14159},
        {"sin(pi)", true, 2.65359e-06},
        {"sin(90)", false, 1},
        {"cos(90)", false, 6.12323e-17},
        {"+5", false, 5},
        {"2^(-1)", false, 0.5},
        {"2*(-3)", false, -6},
        {" 1 +\t2 ", false, 3},
        {"abs(-3)+ln(1)", false, 3},
        {"tan(45)", false, 1},
    };
    for (const auto& c : cases) {
        const EvaluatorResult r = evaluateLine(QString::fromLatin1(c.line), c.radians);
        EXPECT_TRUE(r.error.isEmpty()) << c.line << ": " << r.error.toStdString();
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.line;
    }
}

TEST(ExpressionEvaluator, FirstErrorOfInvalidLines) {
    // A sign is accepted at the start of an expression or after "(", so 2*-3 fails where 2*(-3) is
    // valid. There is no exponent form: 1e5 reads as 1 followed by a name. Function names match in
    // their exact case. The messages are compared to the letter, trailing spaces included.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"", "expression expected"},
        {"   ", "expression expected"},
        {"2 3", "operator expected befor number : 3"},
        {"2(3)", "operator expected befor '(' "},
        {"2 x", "operator expected befor x"},
        {"1e5", "operator expected befor e"},
        {"1.2.3", "double format error : 1.2.3"},
        {"2#3", "unknown token : #"},
        {"foo(1)", "unknown function : foo"},
        {"Sin(1)", "unknown function : Sin"},
        {"sin(1,2)", "function sin does not take 2 parameter(s)"},
        {"sqrt()", "expression expected"},
        {"sqrt 4", "( expected"},
        {"(1,2)", "syntax error : ',' "},
        {"(1))", "more than needed of ')' "},
        {"((1)", ") expected"},
        {"--2", "expression expected"},
        {"2*-3", "expression expected"},
        {"2^-1", "expression expected"},
        {"1+", "expression expected"},
        {"(#", "unknown token : #"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluateLine(QString::fromLatin1(c.line)).error.toStdString(), std::string(c.message))
            << c.line;
}

TEST(ExpressionEvaluator, EmptyLineEvaluatesToZero) {
    ExpressionEvaluator evaluator(QString{});
    evaluator.parse();
    // evaluate() may be called although parse() found nothing to evaluate, and then gives zero.
    EXPECT_EQ(evaluator.evaluate(), 0.0);
}

TEST(ExpressionEvaluator, NestingBeyondTheTablesIsRefused) {
    // A depth of 2 with "abs(" gives "abs(abs(1))".
    auto nested = [](int depth, const QString& open) {
        return open.repeated(depth) + QStringLiteral("1") + QStringLiteral(")").repeated(depth);
    };
    const EvaluatorResult fifty = evaluateLine(nested(50, QStringLiteral("(")));
    EXPECT_TRUE(fifty.error.isEmpty()) << fifty.error.toStdString();
    EXPECT_EQ(fifty.value, 1.0);
    EXPECT_FALSE(evaluateLine(nested(51, QStringLiteral("("))).error.isEmpty());
    // Function calls nest as deep as parentheses, no deeper.
    EXPECT_TRUE(evaluateLine(nested(50, QStringLiteral("abs("))).error.isEmpty());
    EXPECT_FALSE(evaluateLine(nested(51, QStringLiteral("abs("))).error.isEmpty());
    // One parenthesis around 50 calls makes 51 levels, so both kinds must count against the same
    // limit of 50.
    EXPECT_FALSE(
        evaluateLine(QStringLiteral("(") + nested(50, QStringLiteral("abs(")) + ")").error.isEmpty());
    // Deep nesting never reaches the stack's end: the line is refused early.
    EXPECT_FALSE(evaluateLine(nested(100000, QStringLiteral("("))).error.isEmpty());
}

TEST(ExpressionEvaluator, LongChainRunsWithoutDeepRecursion) {
    // The sum, 100001, has exactly six significant digits, so the rounding after each addition
    // loses nothing.
    const QString line = QStringLiteral("1") + QStringLiteral("+1").repeated(100000);
    const EvaluatorResult r = evaluateLine(line);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.value, 100001.0);
    // The bad token comes last, so the whole chain has to be read before the error shows.
    EXPECT_EQ(evaluateLine(QStringLiteral("1+").repeated(100000) + QStringLiteral("#")).error,
              QStringLiteral("unknown token : #"));
}

TEST(ExpressionEvaluator, DecimalCommaLocale) {
    vireo::test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_DOUBLE_EQ(evaluateLine(QStringLiteral("0,5*3")).value, 1.5);
    // Rounding to six digits must not depend on the locale; a decimal comma in between could cut
    // the value to 3.
    EXPECT_EQ(evaluateLine(QStringLiteral("pi")).value, 3.14159);
    // A comma that starts a token separates arguments; outside a call it is a syntax error.
    EXPECT_EQ(evaluateLine(QStringLiteral("1+,5")).error, QStringLiteral("expression expected"));
}

} // namespace
