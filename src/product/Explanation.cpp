/*
 * Turns a solved adequacy factor into HTML: a verdict sentence, a table and notes. Callers start a
 * list from one of the header functions, append action or strength rows, render it with htmlTable
 * and pass the result to explanation, which joins the parts. Actions are multiplied by the partial
 * factor and then by the adequacy factor, while strengths are divided by both, so the solve type
 * decides the wording as well as the arithmetic the notes describe. The functions share no state,
 * and numeric cells get their text from number.
 */
#include "product/Explanation.h"

#include "in2d/MaterialMohrCoulomb.h"
#include "kfxcore/Compare.h"
#include "kfx/units/Units.h"

#include <cmath>

namespace vireo::explanation {

namespace {
constexpr double pi = 3.141592653589793;
// std::tan and std::atan work in radians while the friction row shows degrees, so this pair
// converts on the way in and out.
double toRadians(double degrees) { return degrees * pi / 180.0; }
double toDegrees(double radians) { return radians * 180.0 / pi; }

// Both texts hold one %1 for the adequacy factor and are inserted as HTML without escaping.
// Without the %1 the number would be missing from the sentence.
const char* const strengthsText =
    "the magnitudes of all the Mohr-Coulomb material strengths (c', tan<font size=\"4\" face = "
    "\"Symbol\">f</font>' for drained materials, c<sub>u</sub> for undrained materials) must be divided by "
    "the adequacy factor %1 (after application of any partial factors).";
const char* const actionsText =
    "the magnitudes of all the following actions must be multiplied by the adequacy "
    "factor %1 (after application of any partial factors).";
} // namespace

// A third becomes 0.333333 and 1234567 becomes 1.23457e+06. QString::number uses the C locale, so
// the decimal separator is a point whatever the user's settings.
QString number(double value) { return QString::number(value, 'g', 6); }

// Cells go in unescaped so that markup in them takes effect; whoever builds a row must escape
// plain text first. An empty list gives a table without rows.
QString htmlTable(const Rows& rows) {
    QString html = QStringLiteral("<table width=\"500\">");
    int counter = 0;
    bool cut = false;
    for (const QStringList& row : rows) {
        ++counter;
        // With 30 rows the first 25 are written and the other five just set cut. The two headers
        // count too, which leaves room for 23 data rows.
        if (counter > maximumRows) {
            cut = true;
            continue;
        }
        html += QStringLiteral("<tr>");
        for (const QString& cell : row)
            html += QStringLiteral("<td>%1</td>").arg(cell);
        html += QStringLiteral("</tr>");
    }
    // Exactly 25 rows leave cut false, so a table that just fits gets no closing row.
    if (cut)
        html += QStringLiteral("<tr><td>and more...</td></tr>");
    return html + QStringLiteral("</table>");
}

// The two rows read together as one heading, such as CHARACTERISTIC above VALUE. Their five
// columns match the five cells built by selfWeightRow, loadRow and addAccelerationRow.
Rows actionsHeader() {
    return {{"", "", "CHARACTERISTIC", "DESIGN", "COLLAPSE"},
            {"ACTION", "OBJECT", "VALUE", "VALUE", "VALUE"}};
}

Rows strengthsHeader() {
    return {{"", "", "CHARACTERISTIC", "DESIGN", "COLLAPSE"},
            {"MATERIAL", "PROPERTY", "VALUE", "VALUE", "VALUE"}};
}

// A factor of 1.5 reads as stable and 0.8 as unstable. A value that neither comparison separates
// from 1 falls through to the last text, which shows no number. Solve types other than
// factorOnStrength get the wording for actions.
QString sentence(int solveType, double x) {
    const bool strength = solveType == factorOnStrength;
    const QString value = QString::number(x, 'g', 6);
    if (kfx::greater(x, 1.0))
        return strength ? QStringLiteral(
                              "The problem as specified is stable. In order to drive it to the point of "
                              "collapse, ") +
                              QString::fromUtf8(strengthsText).arg(value) + QLatin1Char(' ')
                        : QStringLiteral(
                              "The problem as specified is stable. In order to drive it to the point of "
                              "collapse, ") +
                              QString::fromUtf8(actionsText).arg(value);
    if (kfx::less(x, 1.0))
        return QStringLiteral(
                   "The problem as specified is unstable. In order to bring it back to the point of "
                   "collapse, ") +
               QString::fromUtf8(strength ? strengthsText : actionsText).arg(value);
    return strength
               ? QStringLiteral("The problem as specified is almost exactly on the point of collapse. The "
                                "magnitudes of all the Mohr-Coulomb material strengths (after application "
                                "of any partial factors) require no modification to maintain the problem "
                                "on the point of collapse.")
               : QStringLiteral("The problem as specified is almost exactly on the point of collapse. The "
                                "following actions (after application of any partial factors), to be "
                                "multiplied by the adequacy factor, require no modification to maintain the "
                                "problem on the point of collapse.");
}

// The wording must stay in step with the row builders: division as in addStrengthRows,
// multiplication as in selfWeightRow and loadRow.
QString notes(int solveType) {
    if (solveType == factorOnStrength)
        return QStringLiteral("<b>Notes</b><br>1. The characteristic value is the actual value specified in "
                              "the problem.<br>2. The "
                              "design value is the characteristic value divided by relevant partial "
                              "factors.<br>3. The collapse "
                              "value is the actual value required for collapse (design value divided by "
                              "adequacy factor).<br>4. The "
                              "results displayed are valid for the DLO analysis at the specified nodal "
                              "resolution.<br><br>Cutoff, "
                              "Rigid and Engineered Element material properties do not have partial factors "
                              "applied to them and are "
                              "not factored by the adequacy factor in Factor on Strength mode.");
    return QStringLiteral(
        "<b>Notes</b><br>1. The characteristic value is the actual value specified in the problem.<br>2. The "
        "design value is the characteristic value multiplied by the relevant partial factor.<br>3. The "
        "collapse "
        "value is the actual value required for collapse (design value multiplied by adequacy factor).<br>4. "
        "The "
        "results displayed are valid for the DLO analysis at the specified nodal resolution.");
}

// The table is concatenated rather than passed through arg, so a percent sign in a cell stays as
// written.
QString explanation(int solveType, double x, const QString& table, bool hasWater) {
    QString text = sentence(solveType, x) + QStringLiteral("<br>") + table + QStringLiteral("<br><br>") +
                   notes(solveType) + QStringLiteral("<br><br>");
    if (hasWater)
        text +=
            QStringLiteral("When the adequacy factor has been applied to self weight, it has been applied to "
                           "both soil and water self-weight below the water table.<br><br>");
    return text + QStringLiteral("For more information on the adequacy factor please click <a "
                                 "href=\"sec:modellingGuideAdequacyFactor\">here</a>");
}

// With w = 20, f = 1.35 and x = 2 the values are 20, 27 and 54. zoneLink is not escaped here, so
// it must already be valid HTML.
QStringList selfWeightRow(const QString& zoneLink, double w, double f, double x) {
    return {kfx::Units::replaceTags(QStringLiteral("Unit weight (#F_V)")), zoneLink, number(w), number(w * f),
            number(w * f * x)};
}

// Just the category text is escaped, and before the unit tag is added and replaced, so the
// escaping cannot touch what replaceTags puts in. For m = 100, factor = 1.5 and x = 1.2 the values
// are 100, 150 and 180.
QStringList loadRow(const QString& categoryText, const QString& zoneLink, double m, double factor, double x) {
    return {kfx::Units::replaceTags(categoryText.toHtmlEscaped() + QStringLiteral(" (#P)")), zoneLink,
            number(m), number(m * factor), number(m * factor * x)};
}

double loadFactor(int direction, int category, const double (&factors)[6]) {
    // Anything outside the table counts as neutral and leaves the load unchanged. The test also
    // keeps the index within 0 to 5: direction 1 with category 2 reads element 5, direction 0 with
    // category 1 reads element 1.
    if ((direction != 0 && direction != 1) || category < 0 || category > 2)
        return 1.0;
    return factors[direction * 3 + category];
}

// No partial factor applies to an acceleration, so the design cell is a dash and the collapse
// value is a * x: 0.2 with x = 1.5 gives 0.3.
void addAccelerationRow(Rows& rows, bool horizontal, double a, double x) {
    if (a == 0.0)
        return;
    rows.push_back({horizontal ? QStringLiteral("Horizontal acceleration (g)")
                               : QStringLiteral("Vertical acceleration (g)"),
                    QStringLiteral("-"), number(a), QStringLiteral("-"), number(a * x)});
}

// The partial factors and x are used as divisors, so they must not be 0.
void addStrengthRows(Rows& rows, const in2d::MaterialMohrCoulomb& material, bool longTerm,
                     const StrengthFactors& factors, double x) {
    const int drainage = material.drainageBehaviour();
    // Behaviour 0 is drained in both terms, 1 follows longTerm, and other values are undrained.
    // The result selects the strengths read below and the cohesion factor.
    const bool drained = drainage == 0 || (drainage == 1 && longTerm);
    const double s = drained ? material.cPrime() : material.cu();
    const double g = drained ? 0.0 : material.cohesionGradient();
    const double p = drained ? material.phiPrime() : material.phiU();
    const QString name = material.name().toHtmlEscaped();
    // A gradient alone is enough for this row, so an undrained material with cu = 0 still shows
    // its cu above the gradient row.
    if (s != 0.0 || g != 0.0) {
        const double f = drained ? factors.cohesion : factors.undrainedCohesion;
        // With c' = 10, a factor of 1.25 and x = 2 the cells read 10, 8 and 4.
        rows.push_back({name,
                        kfx::Units::replaceTags(drained ? QStringLiteral("c' (#P)")
                                                        : QStringLiteral("c<sub>u</sub> (#P)")),
                        number(s), number(s / f), number(s / f / x)});
    }
    if (!drained && g != 0.0) {
        const double f = factors.undrainedCohesion;
        rows.push_back({name, kfx::Units::replaceTags(QStringLiteral("c<sub>u</sub> Gradient (#P/#L)")),
                        number(g), number(g / f), number(g / f / x)});
    }
    // The material gives the angle in radians; the table shows it in degrees.
    const double q = toDegrees(p);
    if (q != 0.0) {
        const double t = factors.tanPhi;
        // The factors act on the tangent, not on the angle. For 30 degrees, a factor of 1.25 and x
        // = 2 the cells show 30, about 24.8 and about 13.0; dividing the angle itself would give
        // 24 and 12.
        const double tanQ = std::tan(toRadians(q));
        rows.push_back({name, QStringLiteral("<font size=\"4\" face = \"Symbol\">f</font>' (degrees)"),
                        number(q), number(toDegrees(std::atan(tanQ / t))),
                        number(toDegrees(std::atan(tanQ / t / x)))});
    }
}

} // namespace vireo::explanation
