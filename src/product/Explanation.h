#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace in2d {
class MaterialMohrCoulomb;
}

/// The words and tables that explain an adequacy factor after a solve: whether the problem is
/// stable, what the factor acts on (actions, or Mohr-Coulomb strengths in factor-on-strength mode)
/// with characteristic, design and collapse values, and notes on those columns. Texts are HTML
/// fragments for the rich-text panes; names that come from the model are escaped.
namespace vireo::explanation {

/// The solve type of factor on strength.
constexpr int factorOnStrength = 1;
/// At most this many rows (the two headers included) are written; further rows become one
/// "and more..." row.
constexpr int maximumRows = 25;

using Rows = std::vector<QStringList>;

/// "<table width="500">" with the rows, each cell as given, cut after maximumRows rows.
QString htmlTable(const Rows& rows);

/// The two header rows of the actions table and of the strengths table.
Rows actionsHeader();
Rows strengthsHeader();

/// The sentence saying whether the problem is stable, unstable or on the point of collapse,
/// compared with 1 within the model's tolerance.
QString sentence(int solveType, double adequacy);
/// The notes on the three value columns.
QString notes(int solveType);
/// Sentence, table, notes, the water sentence when asked and the link to the help topic.
QString explanation(int solveType, double adequacy, const QString& table, bool hasWater);

/// A number as the tables write it: general format, six significant digits.
QString number(double value);

/// The self-weight row of a zone: unit weight w, factor f, adequacy factor x.
QStringList selfWeightRow(const QString& zoneLink, double w, double f, double x);
/// The row of a boundary load of magnitude m with the design factor of its category.
QStringList loadRow(const QString& categoryText, const QString& zoneLink, double m, double factor, double x);
/// The design factor of a load: loading direction (0 favourable, 1 unfavourable, else neutral)
/// and category (0 permanent, 1 variable, 2 accidental) pick one of the six factors, given in the
/// order favourable permanent, variable, accidental, unfavourable permanent, variable, accidental.
double loadFactor(int direction, int category, const double (&factors)[6]);
/// The acceleration rows; none for an acceleration of 0.
void addAccelerationRow(Rows& rows, bool horizontal, double acceleration, double x);

/// The partial factors of the strengths.
struct StrengthFactors {
    double cohesion = 1.0;
    double tanPhi = 1.0;
    double undrainedCohesion = 1.0;
};

/// The rows of one Mohr-Coulomb material: cohesion (or cu), cu gradient (undrained only) and
/// friction angle, each only when not 0. The material's name is escaped.
void addStrengthRows(Rows& rows, const in2d::MaterialMohrCoulomb& material, bool longTerm,
                     const StrengthFactors& factors, double x);

} // namespace vireo::explanation
