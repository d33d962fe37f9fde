/*
 * Decides whether a number lies in a range and puts the range into words for a message. A range
 * has one of two forms: a sorted list of codes, or two bounds with a flag each for being included.
 * The list takes precedence, so contains and text look at the bounds and flags only when it is
 * empty.
 */
#include "kfx/object/ValueRange.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kfx {

namespace {
QString numberText(double value) { return QString::number(value, 'g', 12); }
// A bound at the largest double means no bound on that side. ranges::unlimited is smaller, so the
// text of limit() is "from 0 to 1e+30".
bool isOpen(double bound) { return std::fabs(bound) >= std::numeric_limits<double>::max(); }
} // namespace

ValueRange ValueRange::oneOf(std::initializer_list<double> codes) {
    ValueRange range;
    range.codes_.assign(codes.begin(), codes.end());
    std::sort(range.codes_.begin(), range.codes_.end());
    // With no codes both bounds become 0, and as the list is empty the range then holds only 0.
    range.lower_ = range.codes_.empty() ? 0.0 : range.codes_.front();
    range.upper_ = range.codes_.empty() ? 0.0 : range.codes_.back();
    return range;
}

bool ValueRange::contains(double value) const {
    if (!std::isfinite(value))
        return false;
    // A subnormal number (5e-324) is no usable value of a model: every product with it loses its
    // digits, and a solve with a cohesion of it never ended a pass.
    if (std::fpclassify(value) == FP_SUBNORMAL)
        return false;
    if (!codes_.empty())
        return std::find(codes_.begin(), codes_.end(), value) != codes_.end();
    const bool aboveLower = lowerIncluded_ ? value >= lower_ : value > lower_;
    const bool belowUpper = upperIncluded_ ? value <= upper_ : value < upper_;
    return aboveLower && belowUpper;
}

QString ValueRange::text() const {
    if (!codes_.empty()) {
        QStringList codes;
        for (double code : codes_)
            codes << numberText(code);
        // Codes 1, 2 and 3 give "1, 2 or 3"; a single code stands alone.
        const QString last = codes.takeLast();
        return codes.isEmpty() ? last
                               : QStringLiteral("%1 or %2").arg(codes.join(QStringLiteral(", ")), last);
    }
    const bool lowerOpen = isOpen(lower_);
    const bool upperOpen = isOpen(upper_);
    const QString low = lowerIncluded_ ? QStringLiteral("at least %1") : QStringLiteral("more than %1");
    const QString high = upperIncluded_ ? QStringLiteral("at most %1") : QStringLiteral("less than %1");
    if (lowerOpen && upperOpen)
        return QStringLiteral("any finite number");
    if (lowerOpen)
        return high.arg(numberText(upper_));
    if (upperOpen)
        return low.arg(numberText(lower_));
    if (lowerIncluded_ && upperIncluded_)
        return QStringLiteral("from %1 to %2").arg(numberText(lower_), numberText(upper_));
    // Two real bounds, at least one excluded: above(0, 100) gives "more than 0 and at most 100".
    return low.arg(numberText(lower_)) + QStringLiteral(" and ") + high.arg(numberText(upper_));
}

} // namespace kfx
