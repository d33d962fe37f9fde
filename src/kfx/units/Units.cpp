/*
 * Keeps one fixed table of units and converts values between the model's base units and the units
 * of the current system. A conversion goes from quantity to current unit, then to its id and its
 * factor, which multiplies on the way in and divides on the way out. The choice of metric or
 * imperial is not cached, so results can differ between two calls if the setting changes. Text
 * output and tag replacement rest on the same lookup.
 */
#include "kfx/units/Units.h"

#include "kfx/app/Settings.h"
#include "kfxcore/Compare.h"

#include <QLocale>

#include <cmath>

namespace kfx {

namespace {

/// Values outside (-1e30, 1e30), and NaN, stand for "undefined" (1e30 for unreadable input,
/// -1e30 for the model's own marker). Converting them would make them look defined: -1e30 ft
/// stored as -3.048e29 m is a finite number.
bool isUndefined(double value) { return !isFinite(value); }

// Each row holds id, quantity, label, factor and system mark. Row order matters, because lookups
// stop at the first match. Ids 40 to 45 appear under quantity 8 and again under 9 with equal
// factors, so a search by id alone finds the right factor but reports quantity 8. A quantity
// should have at most one row per mark 0 or 1, as a second would never be chosen.
std::vector<Unit> buildTable() {
    // The superscripts are given by code point because fromLatin1 turns each byte into one
    // character, so a UTF-8 superscript in the literal would come out as two.
    const QChar sq(0x00B2);
    const QChar cu(0x00B3);
    auto p = [](const char* pattern, QChar c) { return QString::fromLatin1(pattern).arg(c); };
    auto t = [](const char* text) { return QString::fromLatin1(text); };
    return {
        {0, 0, t("mm"), 0.001, -1},
        {1, 0, t("cm"), 0.01, -1},
        {2, 0, t("m"), 1.0, 0},
        {3, 0, t("ft"), 0.3048, 1},
        {4, 0, t("yd"), 0.9144, -1},
        {5, 1, p("mm%1", sq), 1e-6, -1},
        {6, 1, p("cm%1", sq), 0.0001, -1},
        {7, 1, p("m%1", sq), 1.0, 0},
        {8, 1, p("ft%1", sq), 0.09290304, 1},
        {9, 1, p("yd%1", sq), 0.83612736, -1},
        {10, 2, p("mm%1", cu), 1e-9, -1},
        {11, 2, p("cm%1", cu), 1e-6, -1},
        {12, 2, p("m%1", cu), 1.0, 0},
        {13, 2, p("ft%1", cu), 0.028316846592, 1},
        {14, 2, p("yd%1", cu), 0.764554857984, -1},
        {24, 6, t("N"), 0.001, -1},
        {26, 6, t("kN"), 1.0, 0},
        {35, 6, t("MN"), 1000.0, -1},
        {32, 6, t("lb"), 0.0044482216, 1},
        {25, 7, t("N/m"), 0.001, -1},
        {27, 7, t("kN/m"), 1.0, 0},
        {36, 7, t("MN/m"), 1000.0, -1},
        {38, 7, t("lb/ft"), 0.0145939, 1},
        {39, 7, t("lb/yd"), 0.00486463, -1},
        {28, 4, p("N/m%1", cu), 0.001, -1},
        {29, 4, p("kN/m%1", cu), 1.0, 0},
        {37, 4, p("MN/m%1", cu), 1000.0, -1},
        {33, 4, p("pcf (lb/ft%1)", cu), 0.157087463307, 1},
        {34, 4, p("lb/yd%1", cu), 0.005818054197, -1},
        {22, 5, p("kg/m%1", cu), 1.0, 0},
        // One pound (0.45359237 kg) per cubic inch (1.6387064e-5 m³).
        {23, 5, p("lb/in%1", cu), 0.45359237 / 1.6387064e-5, 1},
        {42, 8, p("N/m%1 (Pa)", sq), 0.001, -1},
        {43, 8, p("kN/m%1 (kPa)", sq), 1.0, 0},
        {44, 8, p("MN/m%1 (MPa)", sq), 1000.0, -1},
        {45, 8, p("kg/cm%1", sq), 98.0665, -1},
        {40, 8, p("psi (lb/in%1)", sq), 6.89475728, -1},
        {41, 8, p("psf (lb/ft%1)", sq), 0.04788026, 1},
        {30, 10, t("degrees"), 1.0, -1},
        {31, 10, t("radians"), 57.295779513082, -1},
        {46, 12, t("Nm"), 0.001, -1},
        {47, 12, t("kNm"), 1.0, 0},
        {48, 12, t("pf (lb.ft)"), 0.001355817952, 1},
        {49, 13, t("Nm/m"), 0.001, -1},
        {50, 13, t("kNm/m"), 1.0, 0},
        {51, 13, t("pf/f (lb.ft/ft)"), 0.0044482216, 1},
        {42, 9, p("N/m%1 (Pa)", sq), 0.001, -1},
        {43, 9, p("kN/m%1 (kPa)", sq), 1.0, 0},
        {44, 9, p("MN/m%1 (MPa)", sq), 1000.0, -1},
        {45, 9, p("kg/cm%1", sq), 98.0665, -1},
        {40, 9, p("psi (lb/in%1)", sq), 6.89475728, -1},
        {41, 9, p("psf (lb/ft%1)", sq), 0.04788026, 1},
        {54, 14, p("m%1/N", sq), 1000.0, -1},
        {55, 14, p("m%1/kN", sq), 1.0, 0},
        {56, 14, p("m%1/MN", sq), 0.001, -1},
        {57, 14, p("cm%1/kg", sq), 0.010197162129779282, -1},
        {52, 14, p("in%1/lb", sq), 0.14503773800721814, -1},
        {53, 14, p("ft%1/lb", sq), 20.88543378837124, 1},
        {58, 15, t("W/m.K"), 1.0, 0},
        {59, 15, t("Btu/hr.F.ft"), 1.731, 1},
        {60, 16, t("J/kg.K"), 1.0, 0},
        {61, 16, t("Btu/lb.F"), 4184.0, 1},
        {62, 17, t("m/s"), 1.0, 0},
        {63, 17, t("ft/s"), 0.3048, 1},
        {15, 3, t("s"), 1.0, 0},
        {15, 3, t("s"), 1.0, 1},
    };
}

/// 0 in the metric system, 1 in the imperial one, read afresh from the settings.
int currentSystem() {
    // Without a settings object the system is metric.
    Settings* settings = Settings::instance();
    return settings && settings->imperialUnits() ? 1 : 0;
}

} // namespace

bool Units::imperial() { return currentSystem() == 1; }

Unit::Unit(int id, int quantity, const QString& label, double factor, int defaultMark)
    : id_(id), quantity_(quantity), label_(label), factor_(factor), defaultMark_(defaultMark) {}

const std::vector<Unit>& Units::instance() {
    // Built once, on the first call; callers may keep the reference, since the table is not
    // rebuilt when the unit system changes.
    static const std::vector<Unit> table = buildTable();
    return table;
}

Unit Units::at(int index) {
    const auto& table = instance();
    // The index is a position in the table, not a unit id: position 15 holds id 24.
    if (index < 0 || index >= static_cast<int>(table.size()))
        return {};
    return table[static_cast<std::size_t>(index)];
}

double Units::factor(const int& unitId) {
    // The factor 1 lets a quantity without a current unit pass through scale and unscale
    // unchanged. The 0 for an unknown id cannot reach their division, because currentId returns
    // either an id from the table or -1.
    if (unitId == -1)
        return 1.0;
    for (const Unit& u : instance()) {
        if (u.id() == unitId)
            return u.factor();
    }
    return 0.0;
}

Unit Units::currentUnit(int quantity) {
    if (quantity == -1)
        return {};
    const int system = currentSystem();
    for (const Unit& u : instance()) {
        // Length finds "m" for system 0 and "ft" for system 1. Angle has both its rows marked -1,
        // so the search fails and the empty record with id -1 comes back.
        if (u.quantity() == quantity && u.defaultMark() == system)
            return u;
    }
    return {};
}

int Units::currentId(int quantity) { return currentUnit(quantity).id(); }

QString Units::currentLabel(int quantity) { return currentUnit(quantity).label(); }

QString Units::label(int quantity) { return QLatin1Char('(') + currentLabel(quantity) + QLatin1Char(')'); }

int Units::quantityOf(const int& unitId) {
    if (unitId == -1)
        return -1;
    for (const Unit& u : instance()) {
        // Id 43 gives 8, never 9; a caller that means material stress must use find with both
        // numbers.
        if (u.id() == unitId)
            return u.quantity();
    }
    return -1;
}

Unit Units::find(const int& unitId, const int& quantity) {
    if (unitId == -1)
        return {};
    for (const Unit& u : instance()) {
        if (u.id() == unitId && u.quantity() == quantity)
            return u;
    }
    return {};
}

Unit Units::findByLabel(const QString& label, const int& quantity) {
    for (const Unit& u : instance()) {
        // The quantity is part of the test because pressure and material stress share their
        // labels. The text must match in full, superscripts included, so "m2" finds nothing.
        if (u.quantity() == quantity && u.label() == label)
            return u;
    }
    return {};
}

void Units::unitsOfQuantity(int quantity, std::vector<Unit>& units) {
    for (const Unit& u : instance()) {
        // Adds to what the vector already holds, so a caller wanting only this quantity clears it
        // first.
        if (u.quantity() == quantity)
            units.push_back(u);
    }
}

double Units::scale(double value, int quantity) {
    if (isUndefined(value))
        return value;
    // In the imperial system a length of 10 becomes 10 * 0.3048 = 3.048.
    return value * factor(currentId(quantity));
}

double Units::unscale(double value, int quantity) {
    if (isUndefined(value))
        return value;
    return value / factor(currentId(quantity));
}

double Units::roundInUnit(double value, int quantity, int digits) {
    // Rounding is done on the displayed number. In the imperial system 1 m at 3 digits is 3.28084
    // ft, rounds to 3.28 and returns as 0.999744 m.
    double shown = unscale(value, quantity);
    // Removes residue around zero, which rounding to significant digits would keep; the limit
    // applies to the displayed number, not the base value.
    if (std::fabs(shown) < 1e-8)
        shown = 0.0;
    const QLocale locale;
    bool ok = false;
    // The same locale writes and reads the text, so its own decimal sign is understood.
    const double rounded = locale.toDouble(locale.toString(shown, 'G', digits), &ok);
    // A text the locale cannot read back (not a finite number) keeps the value as it was.
    return scale(ok ? rounded : shown, quantity);
}

QString Units::formatQuantity(double value, int quantity, double scale, char format, int precision) {
    const QLocale locale;
    // An undefined value ignores the requested format and precision and is not divided by a unit
    // factor.
    if (isUndefined(value))
        return locale.toString(value * scale, 'g', 6);
    // The parameter scale hides Units::scale in this body. With scale 1 in the imperial system, a
    // pressure of 47.88026 is divided by 0.04788026 and shows as 1000.
    return locale.toString(value * scale / factor(currentId(quantity)), format, precision);
}

QString Units::format(double value, int unitId, double scale, char format, int precision) {
    // The id only selects the quantity. A force of 5 with the id of "N" still prints as 5 in the
    // metric system, whose current unit is kN. An id of -1 or an unknown one prints value * scale.
    return formatQuantity(value, quantityOf(unitId), scale, format, precision);
}

QString Units::replaceTags(const QString& text) {
    if (!text.contains(QLatin1Char('#')))
        return text;
    // Longer tags go before the shorter tags they begin with ("#F_L" before "#F").
    static const struct {
        // With "#V" ahead of "#VEL", a velocity tag would become the volume label followed by
        // "EL". A new tag must keep this order.
        const char* tag;
        int quantity;
    } tags[] = {{"#VEL", 17}, {"#L", 0},     {"#A", 1},   {"#V", 2},  {"#F_L", 7}, {"#F_V", 4},  {"#F", 6},
                {"#P", 8},    {"#BM_L", 13}, {"#BM", 12}, {"#C", 14}, {"#TC", 15}, {"#SHC", 16}, {"#D", 5}};
    QString result = text;
    // No label contains "#", so text inserted for one tag is not replaced again by a later one.
    for (const auto& t : tags)
        result.replace(QLatin1String(t.tag), currentLabel(t.quantity), Qt::CaseSensitive);
    return result;
}

} // namespace kfx
