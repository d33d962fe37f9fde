/*
 * Converts colours between components, packed integers, text and a rainbow scale, and RGB to HSL
 * and back. The text and packed forms treat components as unsigned, which decides what becomes of
 * negative or oversized ones. The HSL functions stand apart: they work on doubles and touch no
 * colour object.
 */
#include "kfxcore/Color.h"

#include "kfxcore/Compare.h"
#include "kfxcore/Exception.h"

#include <QStringList>

#include <cmath>

namespace kfx {

Color::Color(const int& red, const int& green, const int& blue, const int& alpha)
    : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

Color::Color(const unsigned int& packed)
    : red_(static_cast<int>((packed >> 24) & 0xffu)), green_(static_cast<int>((packed >> 16) & 0xffu)),
      blue_(static_cast<int>((packed >> 8) & 0xffu)), alpha_(static_cast<int>(packed & 0xffu)) {}

unsigned int Color::toHex() const {
    // Joined as hexadecimal texts so that a component outside 0..255 widens the number the way
    // the stored settings expect, and overflow gives 0.
    QString text;
    // Each component takes at least two digits, so (255, 128, 0, 255) gives "ff8000ff". A wider
    // one shifts those before it: (0, 0, 256, 0) gives "000010000", which is 0x10000, while (256,
    // 0, 0, 255) no longer fits and ends as 0.
    for (int component : {red_, green_, blue_, alpha_})
        text += QString::number(static_cast<unsigned int>(component), 16).rightJustified(2, QLatin1Char('0'));
    bool ok = false;
    const unsigned int value = text.toUInt(&ok, 16);
    return ok ? value : 0u;
}

QString Color::toString() const {
    // "r, g, b, a" in decimal, put together directly: files and copies write many colours.
    QString text;
    text.reserve(4 * 3 + 3 * 2);
    const auto add = [&text](unsigned int value) { text += QString::number(value); };
    // A negative component is written as its unsigned value, -1 as 4294967295, and the cast in
    // fromString turns that back into -1.
    add(static_cast<unsigned int>(red_));
    text += QLatin1String(", ");
    add(static_cast<unsigned int>(green_));
    text += QLatin1String(", ");
    add(static_cast<unsigned int>(blue_));
    text += QLatin1String(", ");
    add(static_cast<unsigned int>(alpha_));
    return text;
}

void Color::fromString(const QString& text) {
    if (text.isEmpty()) {
        red_ = green_ = blue_ = alpha_ = 0;
        return;
    }
    // Empty parts are dropped before counting, so "10,,20" sets red to 10 and green to 20 and
    // leaves blue and alpha as they were.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        bool ok = false;
        const unsigned int value = parts.at(i).trimmed().toUInt(&ok);
        (*this)[static_cast<unsigned int>(i)] = ok ? static_cast<int>(value) : 0;
    }
}

void Color::setFromValue(double value) {
    // The factor 179.99 rather than 180 keeps the value 2 just below 6, inside the last sector.
    // The value 1 gives 2.9998, sector 2 with f = 0.9998, and truncation below makes it (0, 255,
    // 254, 255).
    const double hue = std::fabs(value) * 179.99 / 60.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    // Only hues inside the circle pick a sector; the test also keeps NaN and huge values away
    // from the integer conversion.
    if (hue >= 0.0 && hue < 6.0) {
        const int sector = static_cast<int>(hue);
        const double f = hue - sector;
        switch (sector) {
        case 0:
            red = 1.0, green = f;
            break;
        case 1:
            red = 1.0 - f, green = 1.0;
            break;
        case 2:
            green = 1.0, blue = f;
            break;
        case 3:
            green = 1.0 - f, blue = 1.0;
            break;
        case 4:
            red = f, blue = 1.0;
            break;
        default:
            red = 1.0, blue = 1.0 - f;
            break;
        }
    }
    red_ = static_cast<int>(red * 255.0);
    green_ = static_cast<int>(green * 255.0);
    blue_ = static_cast<int>(blue * 255.0);
    alpha_ = 255;
}

int& Color::operator[](const unsigned int& index) {
    return const_cast<int&>(static_cast<const Color&>(*this)[index]);
}

const int& Color::operator[](const unsigned int& index) const {
    switch (index) {
    case 0:
        return red_;
    case 1:
        return green_;
    case 2:
        return blue_;
    case 3:
        return alpha_;
    default:
        throw Exception("Colour component index out of range");
    }
}

void Color::rgbToHsl(double r, double g, double b, double& h, double& s, double& l) {
    const double max = std::fmax(r, std::fmax(g, b));
    const double min = std::fmin(r, std::fmin(g, b));
    l = (max + min) * 0.5;
    if (max == min) {
        h = 0.0;
        s = 0.0;
        return;
    }
    const double d = max - min;
    s = l > 0.5 ? d / (2.0 - max - min) : d / (max + min);
    // The hue is counted in sixths of the circle from red. Adding 6 when green is below blue keeps
    // it from going negative: (1, 0, 0.5) gives -0.5 + 6 = 5.5, then 0.917.
    h = 0.0;
    if (equal(max, r))
        h = (g - b) / d + (g < b ? 6.0 : 0.0);
    else if (equal(max, g))
        h = (b - r) / d + 2.0;
    else if (equal(max, b))
        h = (r - g) / d + 4.0;
    h /= 6.0;
}

void Color::hslToRgb(double h, double s, double l, double& r, double& g, double& b) {
    if (s == 0.0) {
        r = g = b = l;
        return;
    }
    // q is the largest channel and p the smallest, with l midway between them.
    const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    r = hueToRgb(p, q, h + 1.0 / 3.0);
    g = hueToRgb(p, q, h);
    b = hueToRgb(p, q, h - 1.0 / 3.0);
}

double Color::hueToRgb(double p, double q, double t) {
    // With h in 0..1 the shifted hue lies between -1/3 and 4/3, so one step brings it back into
    // range. The channel then rises from p to q, stays at q, falls back and rests at p.
    if (t < 0.0)
        t += 1.0;
    if (t > 1.0)
        t -= 1.0;
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6.0 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

} // namespace kfx
