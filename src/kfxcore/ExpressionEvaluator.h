#pragma once

#include <QMap>
#include <QString>
#include <array>
#include <vector>

/// Evaluates one line of arithmetic typed by the user: + - * / ^, parentheses, a leading sign,
/// the constant pi and the functions sqrt, sin, cos, tan, ln and abs of one argument. Numbers are
/// read in the decimal notation of the default locale. The whole line is checked before anything
/// is computed; the first problem found is kept as a short English message.
///
/// Every value that passes through an operator, a sign or a function is carried as its text in
/// the general format with 6 significant digits, so it is rounded to 6 digits; a number typed
/// alone keeps all its digits. Binary operators are left-associative (2^3^2 is 64) and a sign
/// binds tighter than any of them (-2^2 is 4).
///
/// One evaluator serves one line: construct, parse, setRadians, errorMessage, and evaluate only
/// when the message is empty.
class ExpressionEvaluator {
public:
    /// The kinds of token.
    enum TokenType : int {
        End = 0,
        UnknownToken = 1,
        BadNumber = 2,
        Sign = 3,
        Number = 4,
        Operator = 5,
        OpenParen = 6,
        CloseParen = 7,
        Comma = 8,
        Identifier = 9
    };

    struct Token {
        QString text;
        int type = End;
    };

    /// Parentheses (those of function calls included) and function calls nest at most this deep.
    static constexpr int maxNesting = 50;

    explicit ExpressionEvaluator(const QString& text);

    /// True: sin, cos and tan take radians; false (the default): degrees.
    void setRadians(bool radians);
    /// Splits the line into tokens and checks its syntax; the first error is kept.
    void parse();
    /// The first error found by parse; empty when the line is valid.
    QString errorMessage() const { return error; }
    /// The value of a line that parsed without error; 0 for an empty line.
    double evaluate();

    const std::vector<Token>& tokenList() const { return tokens; }

private:
    void tokenize();
    void nextToken();
    void setError(int kind);
    void expect(int kind);
    /// An operand and the operators that chain further operands to it (chains run in a loop).
    void parseExpression();
    /// What may follow a complete operand; true when an operator asks for another operand.
    bool parseAfterOperand();
    /// A function call at the current identifier, up to its closing parenthesis.
    void parseFunctionCall();

    static int precedence(const QString& op);
    static double applyOperator(const QString& op, double a, double b);
    double applyFunction(const QString& name, double x) const;
    static QString valueText(double value);
    static double readValue(const QString& text);

    QString text;
    std::vector<Token> tokens;
    Token previous;
    std::size_t currentIndex = 0;
    int currentType = End;
    std::size_t position = 0;
    int parenDepth = -1;
    std::array<bool, maxNesting> parenOpen{};
    int functionDepth = -1;
    std::array<QString, maxNesting> functionName{};
    std::array<int, maxNesting> argumentCount{};
    std::array<bool, maxNesting> argumentsOpen{};
    double angleFactor;
    QString error;
    QMap<QString, int> functions;
};
