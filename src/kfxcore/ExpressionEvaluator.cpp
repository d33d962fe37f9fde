/*
 * Turns an arithmetic text such as 2*(3+sin(30)) into a number in two stages. parse splits the
 * text into tokens and checks their syntax by recursive descent, keeping the first problem found
 * in error. evaluate then walks the same tokens with one stack of operators and one of operands,
 * so it needs parse to have run before it. Numbers stay text in the default locale's format
 * between the steps, which ties the accepted decimal mark to QLocale.
 */
#include "kfxcore/ExpressionEvaluator.h"

#include <QLocale>
#include <cmath>

namespace {
constexpr double expressionPi = 3.14159265358979323846;

bool expressionIsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
} // namespace

ExpressionEvaluator::ExpressionEvaluator(const QString& line)
    : text(line), angleFactor(expressionPi / 180.0) {
    // The value is the argument count, which parseFunctionCall checks and evaluate uses to pop
    // operands. A new name also needs a branch in applyFunction, which gives 0 for names it does
    // not know.
    for (const char* name : {"sqrt", "sin", "cos", "tan", "ln", "abs"})
        functions.insert(QString::fromLatin1(name), 1);
}

// Only evaluate reads the factor, so the unit can still be changed after parse. Degrees apply
// until this is called.
void ExpressionEvaluator::setRadians(bool radians) { angleFactor = radians ? 1.0 : expressionPi / 180.0; }

// Six significant digits are kept, and evaluate stores its intermediate results through this
// function: 1/3*3 becomes 0.333333*3 and gives 0.999999.
QString ExpressionEvaluator::valueText(double value) { return QLocale().toString(value, 'g', 6); }

double ExpressionEvaluator::readValue(const QString& text) {
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok ? value : 0.0;
}

// ---------------------------------------------------------------------------------------------
// Tokens

void ExpressionEvaluator::tokenize() {
    const QChar decimalPoint = QLocale().decimalPoint();
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const char latin = c.toLatin1();
        Token token;
        if (latin == ')') {
            token = {QStringLiteral(")"), CloseParen};
            ++i;
        } else if (latin == '(') {
            token = {QStringLiteral("("), OpenParen};
            ++i;
        } else if (latin == '+' || latin == '-') {
            // A plus or minus is a sign only at the start or right after an opening parenthesis.
            // So 2*(-3) passes, while in 2*-3 the minus is an operator and the check reports
            // "expression expected".
            token = {QString(c), previous.type == End || previous.type == OpenParen ? Sign : Operator};
            ++i;
        } else if (latin == '*' || latin == '/' || latin == '^') {
            token = {QString(c), Operator};
            ++i;
        } else if (latin == ' ' || latin == '\t') {
            ++i;
            continue;
        } else if (latin == ',') {
            // Before the number test: with a decimal comma a number starts with a digit only.
            token = {QStringLiteral(","), Comma};
            ++i;
        } else if (expressionIsDigit(c) || c == decimalPoint) {
            const int start = i;
            int separators = 0;
            // The whole run of digits and decimal marks is taken as one token, so that 1.2.3
            // becomes a single bad number which the message can quote in full.
            while (i < n && (expressionIsDigit(text.at(i)) || text.at(i) == decimalPoint)) {
                if (text.at(i) == decimalPoint)
                    ++separators;
                ++i;
            }
            token = {text.mid(start, i - start), separators >= 2 ? BadNumber : Number};
        } else if (c.isLetter()) {
            const int start = i;
            while (i < n && text.at(i).isLetter())
                ++i;
            const QString name = text.mid(start, i - start);
            // The constant becomes an ordinary number token, written in the locale's format
            // because readValue will read it back.
            token = name == QLatin1String("pi") ? Token{valueText(expressionPi), Number}
                                                : Token{name, Identifier};
        } else {
            token = {QString(c), UnknownToken};
            ++i;
        }
        tokens.push_back(token);
        previous = token;
    }
    // With the text gone, a second call finds nothing to split and cannot append the same tokens
    // again.
    text.clear();
}

// ---------------------------------------------------------------------------------------------
// Syntax check

void ExpressionEvaluator::nextToken() {
    if (position < tokens.size()) {
        currentIndex = position;
        currentType = tokens[position].type;
        ++position;
    } else {
        // An index past the last token makes expressionCurrentText return an empty string, and
        // further calls stay at End.
        currentIndex = tokens.size();
        currentType = End;
    }
}

namespace {
QString expressionCurrentText(const std::vector<ExpressionEvaluator::Token>& tokens, std::size_t index) {
    return index < tokens.size() ? tokens[index].text : QString();
}
} // namespace

void ExpressionEvaluator::setError(int kind) {
    if (error.isEmpty()) {
        switch (kind) {
        case UnknownToken:
            error = QStringLiteral("unknown token : ") + expressionCurrentText(tokens, currentIndex);
            break;
        case BadNumber:
            error = QStringLiteral("double format error : ") + expressionCurrentText(tokens, currentIndex);
            break;
        case OpenParen:
            error = QStringLiteral("( expected");
            break;
        case CloseParen:
            error = QStringLiteral(") expected");
            break;
        default:
            break;
        }
    }
    // The check stops at the first error: what follows could only add messages that are dropped.
    currentType = End;
}

namespace {
QString expressionNestingMessage() {
    return QStringLiteral("more than %1 nested parentheses or functions")
        .arg(ExpressionEvaluator::maxNesting);
}
} // namespace

void ExpressionEvaluator::expect(int kind) {
    if (currentType != kind) {
        // An unreadable token is the more exact cause, so it is reported first and the second
        // setError changes nothing: "sin @" gives "unknown token : @", not "( expected".
        if (currentType == UnknownToken || currentType == BadNumber)
            setError(currentType);
        setError(kind);
        return;
    }
    if (kind == OpenParen) {
        // parenDepth is -1 outside all parentheses and otherwise the index into parenOpen. The
        // test keeps that index below maxNesting and bounds the recursion as well.
        if (parenDepth + 1 >= maxNesting) {
            if (error.isEmpty())
                error = expressionNestingMessage();
            currentType = End;
            return;
        }
        ++parenDepth;
        parenOpen[parenDepth] = true;
    } else if (kind == CloseParen && parenDepth >= 0) {
        parenOpen[parenDepth] = false;
        --parenDepth;
    }
    nextToken();
}

void ExpressionEvaluator::parse() {
    tokenize();
    nextToken();
    parseExpression();
}

// On success the token that ended the expression, a closing parenthesis, a comma or End, is left
// unread for the caller to judge. After an error currentType is End, which makes every level of
// the recursion return.
void ExpressionEvaluator::parseExpression() {
    // An operand, then as long as an operator follows, the next operand: a chain of any length
    // runs in this loop. Only parentheses and function calls descend, at most maxNesting deep.
    for (;;) {
        switch (currentType) {
        case End:
            if (error.isEmpty())
                error = QStringLiteral("expression expected");
            return;
        case UnknownToken:
        case BadNumber:
            setError(currentType);
            return;
        case Sign:
            nextToken();
            continue;
        case Number:
            nextToken();
            break;
        case OpenParen:
            expect(OpenParen);
            // End with an error means expect has failed. End without one means the text stops
            // after the parenthesis, and the nested call then reports the missing expression.
            if (currentType == End && !error.isEmpty())
                return;
            parseExpression();
            expect(CloseParen);
            break;
        case Identifier:
            parseFunctionCall();
            break;
        default: // Operator, CloseParen, Comma
            if (error.isEmpty())
                error = QStringLiteral("expression expected");
            currentType = End;
            return;
        }
        if (!parseAfterOperand())
            return;
    }
}

// Returns true only after consuming an operator, so another operand must follow: "2*" therefore
// fails in parseExpression with "expression expected".
bool ExpressionEvaluator::parseAfterOperand() {
    auto fail = [this](const QString& message) {
        if (error.isEmpty())
            error = message;
        currentType = End;
        return false;
    };
    const QString current = expressionCurrentText(tokens, currentIndex);
    switch (currentType) {
    case Operator:
        nextToken();
        return true;
    case OpenParen:
        return fail(QStringLiteral("operator expected befor '(' "));
    case CloseParen:
        // A closing parenthesis is left for the expect call of the level that opened it; with none
        // open, as in "1)", it is an error.
        if (parenDepth == -1 || !parenOpen[parenDepth])
            return fail(QStringLiteral("more than needed of ')' "));
        return false;
    case Comma:
        // A comma is accepted only while a known function's arguments are being read, and
        // parseFunctionCall consumes it.
        if (functionDepth == -1 || !argumentsOpen[functionDepth])
            return fail(QStringLiteral("syntax error : ',' "));
        return false;
    case Identifier:
        return fail(QStringLiteral("operator expected befor ") + current);
    case Number:
        return fail(QStringLiteral("operator expected befor number : ") + valueText(readValue(current)));
    case UnknownToken:
    case BadNumber:
        setError(currentType);
        return false;
    default: // End, Sign
        return false;
    }
}

void ExpressionEvaluator::parseFunctionCall() {
    if (functionDepth + 1 >= maxNesting) {
        if (error.isEmpty())
            error = expressionNestingMessage();
        currentType = End;
        return;
    }
    const QString name = expressionCurrentText(tokens, currentIndex);
    const int level = ++functionDepth;
    if (functions.contains(name)) {
        functionName[level] = name;
        argumentsOpen[level] = true;
    } else if (error.isEmpty()) {
        // The walk goes on after an unknown name, but error is already set, so later findings
        // cannot replace this message.
        error = QStringLiteral("unknown function : ") + name;
    }
    nextToken();
    expect(OpenParen);
    if (!(currentType == End && !error.isEmpty())) {
        parseExpression();
        ++argumentCount[level];
        while (currentType == Comma) {
            nextToken();
            parseExpression();
            ++argumentCount[level];
        }
        expect(CloseParen);
        // With a decimal point locale, sqrt(1,2) counts two arguments against one wanted and is
        // reported here.
        const int wanted = functions.value(functionName[level], 0);
        if (argumentCount[level] != wanted && error.isEmpty())
            error = QStringLiteral("function ") + name + QStringLiteral(" does not take ") +
                    QLocale().toString(argumentCount[level]) + QStringLiteral(" parameter(s)");
    }
    // Calls at the same depth share these slots: in sin(1)+cos(2) both use level 0, and without
    // the reset the count for cos would reach 2.
    argumentsOpen[level] = false;
    argumentCount[level] = 0;
    functionName[level].clear();
    --functionDepth;
}

// ---------------------------------------------------------------------------------------------
// Evaluation

int ExpressionEvaluator::precedence(const QString& op) {
    if (op == QLatin1String("+") || op == QLatin1String("-"))
        return 0;
    if (op == QLatin1String("*") || op == QLatin1String("/"))
        return 1;
    if (op == QLatin1String("^"))
        return 2;
    return -1;
}

// No operand is refused: in floating-point arithmetic 1/0 gives infinity and 0/0 NaN, with no
// error text.
double ExpressionEvaluator::applyOperator(const QString& op, double a, double b) {
    if (op == QLatin1String("+"))
        return a + b;
    if (op == QLatin1String("-"))
        return a - b;
    if (op == QLatin1String("*"))
        return a * b;
    if (op == QLatin1String("/"))
        return a / b;
    if (op == QLatin1String("^"))
        return std::pow(a, b);
    return 0.0;
}

// The angle factor applies to sin, cos and tan only; in degrees, sin(30) is computed as
// sin(0.5236) and gives 0.5.
double ExpressionEvaluator::applyFunction(const QString& name, double x) const {
    if (name == QLatin1String("sqrt"))
        return std::sqrt(x);
    if (name == QLatin1String("sin"))
        return std::sin(angleFactor * x);
    if (name == QLatin1String("cos"))
        return std::cos(angleFactor * x);
    if (name == QLatin1String("tan"))
        return std::tan(angleFactor * x);
    if (name == QLatin1String("ln"))
        return std::log(x);
    if (name == QLatin1String("abs"))
        return std::fabs(x);
    return 0.0;
}

// Operators wait on their stack until one of equal or lower precedence, a closing parenthesis or
// the end applies them. In 2+3*4 the product outranks the waiting plus, so 12 is formed first,
// then 14. The method does not look at error: an expression that failed the check still yields a
// number, with 0 for missing operands.
double ExpressionEvaluator::evaluate() {
    std::vector<Token> operators;
    std::vector<Token> operands;
    auto push = [&operands](double value) { operands.push_back({valueText(value), Number}); };
    auto pop = [&operands]() {
        if (operands.empty())
            return 0.0;
        const double value = readValue(operands.back().text);
        operands.pop_back();
        return value;
    };
    auto applyTop = [&]() {
        const Token op = operators.back();
        operators.pop_back();
        if (op.type == Operator) {
            // The right operand was pushed last, so it comes off first; swapping the two pops
            // would turn 8-3 into 3-8.
            const double b = pop();
            const double a = pop();
            push(applyOperator(op.text, a, b));
            return;
        }
        const int count = functions.value(op.text, 0);
        std::vector<double> arguments(static_cast<std::size_t>(count));
        // Arguments come off the stack in reverse, so filling from the end puts the first one at
        // index 0.
        for (int k = count - 1; k >= 0; --k)
            arguments[static_cast<std::size_t>(k)] = pop();
        push(applyFunction(op.text, arguments.empty() ? 0.0 : arguments.front()));
    };
    auto applySign = [&]() {
        const bool negative = operators.back().text == QLatin1String("-");
        operators.pop_back();
        const double value = pop();
        push(negative ? -value : value);
    };

    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& token = tokens[k];
        switch (token.type) {
        case Number:
            // A sign is applied to its number at once and so binds tighter than any operator: -2^2
            // is (-2)^2 and gives 4.
            if (!operators.empty() && operators.back().type == Sign) {
                const bool negative = operators.back().text == QLatin1String("-");
                operators.pop_back();
                const double value = readValue(token.text);
                push(negative ? -value : value);
            } else {
                operands.push_back(token);
            }
            break;
        case Sign:
        case Identifier:
            operators.push_back(token);
            break;
        case OpenParen:
            // A function's own parenthesis is stood for by the function token.
            if (k == 0 || tokens[k - 1].type != Identifier)
                operators.push_back(token);
            break;
        case Operator:
            // Equal precedence is applied too, which makes every operator group from the left:
            // 8-3-2 gives 3 and 2^3^2 gives 64. Parentheses, functions and signs stop the loop.
            while (!operators.empty() && operators.back().type == Operator &&
                   precedence(operators.back().text) >= precedence(token.text))
                applyTop();
            operators.push_back(token);
            break;
        case CloseParen:
            // Applies what is pending inside the parentheses, back to the opening mark. In
            // sqrt(4+5) that mark is the function token itself, so the sum 9 is formed first and
            // applyTop then gives 3.
            while (!operators.empty() && operators.back().type != OpenParen &&
                   operators.back().type != Identifier)
                applyTop();
            if (!operators.empty()) {
                if (operators.back().type == OpenParen)
                    operators.pop_back();
                else
                    applyTop();
            }
            // A sign before a parenthesis or function waits until the value is complete, so -(2+3)
            // negates 5 here, before any following operator is seen.
            if (!operators.empty() && operators.back().type == Sign)
                applySign();
            break;
        default: // commas separate arguments only
            break;
        }
    }
    // What is left has rising precedence towards the top, so 1+2*3^2 gives 9, then 18, then 19.
    while (!operators.empty()) {
        if (operators.back().type == Sign)
            applySign();
        else
            applyTop();
    }
    return operands.empty() ? 0.0 : readValue(operands.back().text);
}
