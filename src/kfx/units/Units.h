#pragma once

#include <QString>
#include <vector>

namespace kfx {

/// One unit of measure. Base value = display value × factor.
class Unit {
public:
    /// The empty record: id -1, quantity -1, no label, factor 0.
    Unit() = default;
    Unit(int id, int quantity, const QString& label, double factor, int defaultMark);

    int id() const { return id_; }
    int quantity() const { return quantity_; }
    QString label() const { return label_; }
    /// The size of one of these units in the base unit of its quantity.
    double factor() const { return factor_; }
    /// 0: the unit the metric system shows for its quantity; 1: the imperial one; -1: neither.
    int defaultMark() const { return defaultMark_; }
    bool isEmpty() const { return id_ == -1; }

private:
    int id_ = -1;
    int quantity_ = -1;
    QString label_;
    double factor_ = 0.0;
    int defaultMark_ = -1;
};

/// The process-wide table of units and the conversions between the base units in which the model
/// stores values (m, kN, kN/m², kN/m³, degrees ...) and the units shown in the current system,
/// metric or imperial (the "isImperialUnits" preference, read afresh at every call).
///
/// Quantities: 0 length "#L", 1 area "#A", 2 volume "#V", 3 time, 4 unit weight "#F_V",
/// 5 density "#D", 6 force "#F", 7 force per length "#F_L", 8 pressure "#P", 9 material stress,
/// 10 angle (never converted), 12 moment "#BM", 13 moment per length "#BM_L", 14 area per force
/// "#C", 15 thermal conductivity "#TC", 16 specific heat capacity "#SHC", 17 velocity "#VEL";
/// -1 means no unit. Lookups take the first match in table order.
class Units {
public:
    /// The table, built on first use and never changed afterwards.
    static const std::vector<Unit>& instance();
    /// Whether values are shown in imperial units: the unit system of the application's settings,
    /// one for the whole process, read afresh on every call.
    static bool imperial();
    /// The record at an index; the empty record when out of range.
    static Unit at(int index);
    /// 1.0 for id -1, the factor of the first record with the id, 0.0 for an unknown id.
    static double factor(const int& unitId);
    /// The unit the current system shows for a quantity; the empty record when none.
    static Unit currentUnit(int quantity);
    /// The id of the current unit of a quantity; -1 when none.
    static int currentId(int quantity);
    /// The label of the current unit of a quantity; "" when none.
    static QString currentLabel(int quantity);
    /// The current label in brackets, "(kN/m)"; "()" when none.
    static QString label(int quantity);
    /// The quantity of the first record with the id; -1 for -1 or an unknown id.
    static int quantityOf(const int& unitId);
    /// The first record with both id and quantity; the empty record when none.
    static Unit find(const int& unitId, const int& quantity);
    /// The first record of the quantity whose label is exactly the text.
    static Unit findByLabel(const QString& label, const int& quantity);
    /// Appends the records of a quantity, in table order.
    static void unitsOfQuantity(int quantity, std::vector<Unit>& units);

    /// Display to base units; undefined values (outside (-1e30, 1e30), NaN) pass unchanged.
    static double scale(double value, int quantity);
    /// Base to display units; undefined values pass unchanged.
    static double unscale(double value, int quantity);
    /// A base value rounded to a number of significant digits in display units.
    static double roundInUnit(double value, int quantity, int digits);
    /// A base value × scale in the current unit, formatted by the default locale (an undefined
    /// value as value × scale, 'g', precision 6).
    static QString formatQuantity(double value, int quantity, double scale = 1.0, char format = 'g',
                                  int precision = 6);
    /// The same, with the quantity of a unit id; the value is always in base units.
    static QString format(double value, int unitId, double scale = 1.0, char format = 'g', int precision = 6);
    /// Replaces every unit tag ("#L", "#F_L", "#P" ...) by the current label.
    static QString replaceTags(const QString& text);
    /// Replaces the tags in a label's text (a QLabel or anything with text() and setText()). A
    /// template so that the model library needs no widget headers.
    template <class Label> static void updateLabel(Label* label) {
        if (label)
            label->setText(replaceTags(label->text()));
    }
};

} // namespace kfx
