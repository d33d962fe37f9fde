/*
 * Converts a temperature check between its numbers and a line of four labelled values, and builds
 * such a line from separate text lines. The constructor, isValid and toString share one layout of
 * eight parts separated by single spaces.
 */
#include "kfx/object/TemperatureTest.h"

#include <QLocale>

namespace kfx {

namespace {
// Numbers are written in the C locale; reading also accepts the user's locale.
double number(const QString& text, bool* ok) {
    // The flag pointer must not be null, as it is read to decide on the second attempt. "1.5" is
    // read at once; "1,5" fails first and is then read if the user's locale has a decimal comma.
    const double value = text.toDouble(ok);
    return *ok ? value : QLocale().toDouble(text, ok);
}
// Six significant digits are kept, so 0.1234567 becomes "0.123457".
QString format(double value) { return QString::number(value, 'g', 6); }
} // namespace

TemperatureTest::TemperatureTest(const QString& line) {
    // The fixed indexes below rely on this check, which guarantees eight parts with numbers at the
    // odd positions.
    if (!isValid(line))
        return;
    const QStringList parts = line.split(' ');
    bool ok = false;
    x_ = number(parts[1], &ok);
    y_ = number(parts[3], &ok);
    temperature_ = number(parts[5], &ok);
    tolerance_ = number(parts[7], &ok);
}

TemperatureTest::TemperatureTest(double x, double y, double temperature, double tolerance, double time)
    : x_(x), y_(y), temperature_(temperature), tolerance_(tolerance), time_(time) {}

QString TemperatureTest::toString() const {
    return QString("x: %1 y: %2 Temperature: %3 Tolerance: %4")
        .arg(format(x_), format(y_), format(temperature_), format(tolerance_));
}

bool TemperatureTest::isValid(const QString& line) {
    // Two spaces in a row yield an empty part, so the count is no longer eight and the line is
    // refused.
    const QStringList parts = line.split(' ');
    if (parts.size() != 8)
        return false;
    static const char* const words[] = {"x:", "y:", "Temperature:", "Tolerance:"};
    for (int i = 0; i < 4; ++i)
        if (parts[2 * i] != QLatin1String(words[i]))
            return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        number(parts[2 * i + 1], &ok);
        if (!ok)
            return false;
    }
    return true;
}

QString TemperatureTest::recordText(const QStringList& lines, double tolerance) {
    QString position;
    QString temperature;
    // Each line is copied, so removing quotes leaves the caller's list unchanged. If several lines
    // match, the last one wins.
    for (QString line : lines) {
        line.remove('"');
        if (line.startsWith(QLatin1String("x: ")))
            position = line;
        else if (line.startsWith(QLatin1String("Temperature")))
            temperature = line;
    }
    if (position.isEmpty() || temperature.isEmpty())
        return QString();
    return QString("%1 %2 Tolerance: %3").arg(position, temperature, format(tolerance));
}

} // namespace kfx
