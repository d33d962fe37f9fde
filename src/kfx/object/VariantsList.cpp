/*
 * Gathers values of one type and condenses them into a single text. The first value added fixes
 * the type and add refuses others, so the remaining methods can judge the whole list by its first
 * element. toString shows the common value when all agree, and otherwise picks a summary by type,
 * using statistics for numbers.
 */
#include "kfx/object/VariantsList.h"

#include "kfxcore/Diagnostic.h"

#include <QCoreApplication>
#include <QStringList>

namespace kfx {

bool VariantsList::add(const Variant& value) {
    if (values_.empty()) {
        type_ = value.type();
    } else if (value.type() != type_) {
        diagnostic("You cannot add variant from different types", "kfx::VariantsList::add", __LINE__,
                   __FILE__);
        return false;
    }
    // The stored copy carries the value's observer, which is told of the copying; it is told again
    // when the vector grows and copies its elements.
    values_.push_back(value);
    return true;
}

bool VariantsList::varies() const {
    for (const Variant& value : values_)
        if (value != values_.front())
            return true;
    return false;
}

String VariantsList::toString() const {
    if (values_.empty())
        return String("Empty");
    // The size test comes first because a value of unknown type does not equal even itself, and
    // varies() would report it as differing.
    if (values_.size() == 1 || !varies())
        return values_.front().toDisplayString();
    switch (type_) {
    case Variant::Bool:
        return String(QCoreApplication::translate("QObject", "false/true"));
    case Variant::LongLong:
    case Variant::Int:
    case Variant::Number:
        return statistics();
    case Variant::Text: {
        QStringList texts;
        // Texts keep the order of adding, repeats included: "a, b, a".
        for (const Variant& value : values_)
            texts << value.toQString();
        return String(texts.join(", "));
    }
    case Variant::Pointer:
        return String("Varies");
    default:
        return String("unknow!");
    }
}

String VariantsList::statistics() const {
    // Also keeps the division below from meeting an empty list.
    if (values_.empty() || !values_.front().isNumber())
        return String("not number");
    double maximum = -1e30;
    double minimum = 1e30;
    double sum = 0;
    for (const Variant& value : values_) {
        const double x = value.toDouble();
        maximum = std::max(maximum, x);
        minimum = std::min(minimum, x);
        sum += x;
    }
    const double average = sum / static_cast<double>(values_.size());
    auto text = [](double x) { return QString().setNum(x, 'g', 6); };
    // The values 2, 4 and 9 give "2 ~ 9 = 5:15".
    return String(text(minimum) + " ~ " + text(maximum) + " = " + text(average) + ":" + text(sum));
}

double VariantsList::mean() const {
    if (values_.empty() || !values_.front().isNumber())
        return 1e30;
    double sum = 0;
    for (const Variant& value : values_)
        sum += value.toDouble();
    return sum / static_cast<double>(values_.size());
}

} // namespace kfx
