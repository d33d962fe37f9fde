/*
 * Turns the numbers of a drawing into metres. A DxfUnits object holds a unit code with its factor,
 * taken from the table below or from the unit system in force, and Convert parses a text strictly
 * and multiplies by that factor. SetCode therefore has to run before the coordinates it applies to
 * are converted.
 */
#include "dxf/DxfUnits.h"

#include "kfx/units/Units.h"
#include "kfxcore/Exception.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace dxf {

namespace {

bool imperial() { return kfx::Units::imperial(); }

struct UnitRow {
    const char* name;
    double metres;
};

// The row index is the unit code, so rows must keep their order: code 4 finds 0.001. SetCode
// handles code 0 itself and so never multiplies by the 0.0 here.
constexpr std::array<UnitRow, 21> unitTable = {{
    {"unitless", 0.0},
    {"inches", 0.0254},
    {"feet", feetInMetres},
    {"miles", 1609.344},
    {"millimeters", 0.001},
    {"centimeters", 0.01},
    {"meters", 1.0},
    {"kilometers", 1000.0},
    {"microinches", 2.54e-8},
    {"mils", 2.54e-5},
    {"yards", 0.9144},
    {"angstroms", 1e-10},
    {"nanometers", 1e-9},
    {"microns", 1e-6},
    {"decimeters", 0.1},
    {"decameters", 10.0},
    {"hectometers", 100.0},
    {"gigameters", 1e9},
    {"astronomical", 1.49598e11},
    {"light years", 9.4605284e15},
    {"parsecs", 3.08568025e16},
}};

bool inTable(std::int32_t code) { return code >= 0 && code < static_cast<std::int32_t>(unitTable.size()); }

} // namespace

QString insUnitsName(std::int32_t code) {
    return inTable(code) ? QString::fromLatin1(unitTable[static_cast<std::size_t>(code)].name)
                         : QStringLiteral("unknown");
}

double insUnitsFactor(std::int32_t code) {
    return inTable(code) ? unitTable[static_cast<std::size_t>(code)].metres : 1.0;
}

bool parseNumber(const QString& text, double& value) {
    const QByteArray bytes = text.toUtf8();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars takes a minus sign but no plus sign.
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-')
        ++begin;
    double read = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, read);
    // Parsing stops at the first foreign character, so "1,5" ends at the comma and fails; value is
    // left untouched on failure.
    if (error != std::errc() || stop != end || begin == end || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

DxfUnits::DxfUnits() {
    if (imperial()) {
        code = 2;
        factor = feetInMetres;
    } else {
        code = 6;
        factor = 1.0;
    }
}

void DxfUnits::SetCode(std::int32_t c) {
    code = c;
    // The unit system is read at this moment; changing it later leaves the factor as it is until
    // the next call.
    factor = c == 0 ? (imperial() ? feetInMetres : 1.0) : insUnitsFactor(c);
}

double DxfUnits::Convert(const QString& text) const {
    double read = 0.0;
    // "nan", "inf" or a number beyond the range of doubles would poison every later step.
    if (!parseNumber(text, read) || !std::isfinite(read * factor))
        throw kfx::Exception("Invalid DXF coordinate", 4002);
    return read * factor;
}

} // namespace dxf
