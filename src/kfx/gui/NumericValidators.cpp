#include "kfx/gui/NumericValidators.h"

#include "kfxcore/Compare.h"

#include <QLineEdit>
#include <QLocale>
#include <QVariant>

#include <cmath>

namespace {

const QString varies = QStringLiteral("Varies");

/// The number in the default locale's form, else in the C form; 0 when neither reads it.
double readNumber(const QString& text, bool* ok = nullptr) {
    bool read = false;
    double value = QLocale().toDouble(text, &read);
    if (!read)
        value = QLocale::c().toDouble(text, &read);
    if (ok)
        *ok = read;
    return read ? value : 0.0;
}

/// The value rounded to the decimals, half away from zero. A value with no digits below them to
/// round (a bound of 1e30, for one) stays as it is instead of overflowing the integer rounding.
/// The rounded value times the scale is a whole number up to the binary error, either side of it:
/// it is taken to the nearest integer, since the framework's integer rounding only rounds upward
/// and turned a typed -0.29 (-28.999999999999996 hundredths) into -0.28.
double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    if (!(std::fabs(value) * scale < 4503599627370496.0)) // 2^52
        return value;
    return std::round(kfx::round(value, decimals) * scale) / scale;
}

bool isSeparator(QChar c, QChar localePoint) { return c == localePoint || c == '.' || c == ','; }

} // namespace

// ---- real numbers ----

DoubleValidator::DoubleValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent) {
    setRange(bottom, top, static_cast<double>(decimals));
}

DoubleValidator::DoubleValidator(double bottom, double top, QObject* parent)
    : QDoubleValidator(bottom, top, -1, parent) {
    setRange(bottom, top, -1.0);
}

void DoubleValidator::setRange(double bottom, double top, double decimals) {
    const auto n = static_cast<double>(QVariant(top).toString().size());
    if (decimals < 0 || n + decimals > 18)
        decimals = 18 - n;
    // The toolkit's setRange sets the decimals too (its setDecimals would come back here).
    const int d = static_cast<int>(decimals);
    QDoubleValidator::setRange(roundTo(bottom, d), roundTo(top, d), d);
}

void DoubleValidator::fixup(QString& text) const {
    text.remove(QChar(' '));
    const QLocale locale;
    const QChar point = locale.decimalPoint();

    // The significant decimals typed: those after the separator, without trailing zeros.
    int p = 0;
    if (text.contains(point) || text.contains('.') || text.contains(',')) {
        int at = text.size() - 1;
        while (at >= 0 && text[at] == '0')
            --at;
        int passed = 0;
        while (at >= 0 && !isSeparator(text[at], point)) {
            --at;
            ++passed;
        }
        p = std::min(passed, decimals());
    }
    if (readNumber(text) == 0.0)
        p = decimals();
    if (text == varies)
        return;

    double v = readNumber(text);
    if (v > top())
        v = top();
    else if (v < bottom())
        v = bottom();
    else
        v = roundTo(v, p);
    if (v == 0.0)
        p = 1;
    text = locale.toString(v, 'f', p);
}

void DoubleValidator::check() {
    auto* edit = qobject_cast<QLineEdit*>(parent());
    if (!edit || edit->text().isEmpty())
        return;
    QString text = edit->text();
    fixup(text);
    fixup(text);
    edit->setText(text);
    edit->setCursorPosition(0);
}

// ---- integers ----

IntValidator::IntValidator(int bottom, int top, QObject* parent) : QIntValidator(bottom, top, parent) {}

void IntValidator::fixup(QString& text) const {
    if (text.trimmed() == varies)
        return;
    const double x = std::floor(readNumber(text.trimmed()) + 0.5);
    const QLocale locale;
    // Compared as real numbers first, so that a huge text never overflows the integer.
    if (x > top())
        text = locale.toString(top());
    else if (x < bottom())
        text = locale.toString(bottom());
    else
        text = locale.toString(static_cast<qlonglong>(x));
}

void IntValidator::check() {
    auto* edit = qobject_cast<QLineEdit*>(parent());
    if (!edit || edit->hasAcceptableInput())
        return;
    QString text = edit->text();
    fixup(text);
    edit->setText(text);
}
