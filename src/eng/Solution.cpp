#include "eng/Solution.h"

#include "kfxcore/Feedback.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

namespace eng {

namespace {
/// Reals of the table are written with four significant digits. The digits are the table's own:
/// writing the table changes no other writer's precision.
constexpr int tableDigits = 4;
/// How long the forms show a status-bar message, in milliseconds.
constexpr int statusMessageTime = 3000;

/// The table is read by the user in the output window: numbers in the default locale's form.
QString real(double value) { return QLocale().toString(value, 'g', tableDigits); }
} // namespace

Solution::Solution() = default;
Solution::~Solution() = default;

Iteration* Solution::addIteration(const int& number) {
    auto record = std::make_unique<Iteration>();
    record->setNumber(number);
    current_ = record.get();
    iterations_.push_back(std::move(record));
    return current_;
}

Iteration* Solution::iteration(const int& number) const {
    if (number < 1)
        return nullptr;
    Iteration* remembered = nullptr;
    for (const auto& record : iterations_) {
        if (record->number() > number)
            break;
        remembered = record.get();
    }
    return remembered && remembered->number() == number ? remembered : nullptr;
}

QString Solution::header() {
    return QStringList{"Iter", "Upper", "Total Vol", "Add Connect",       "Cons",
                       "Var",  "Beta",  "Time:",     "Sort/Solve/Display"}
        .join(QLatin1Char('\t'));
}

QString Solution::currentRow() const {
    if (!current_)
        return QString();
    const Iteration& it = *current_;
    QStringList cells{
        QLocale().toString(numberOfIterations()),
        real(it.upperBound()),
        real(it.totalVolume()),
        real(it.addedConnections()),
        real(it.constraints()),
        real(it.variables()),
        real(it.beta()),
        QLocale().toString(it.elapsed()),
        QStringLiteral("%1/%2/%3").arg(it.sortTime()).arg(it.solveTime()).arg(it.displayTime())};
    return cells.join(QLatin1Char('\t'));
}

QString Solution::answerText() const {
    if (!current_)
        return QString();
    return QCoreApplication::translate("eng::Solution", "The answer = ") + real(current_->upperBound());
}

void Solution::updateOutput(kfx::Feedback& output) {
    if (!current_)
        return;
    current_->stop();
    if (numberOfIterations() == 1)
        output.pushInfo(header());
    output.pushInfo(currentRow());
    output.showStatusMessage(answerText(), statusMessageTime);
}

} // namespace eng
