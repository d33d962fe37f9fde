/*
 * Turns a slip-line through jointed masonry into linear-programming terms and holds the six
 * parameters they are computed from. buildLP adds a private jump for the slip-line, ties it at
 * both ends to non-negative multipliers, and charges those multipliers in the work equations. The
 * parameters reach the coefficients without any factor on strength, which is why
 * setupProblemFactors has nothing to prepare and just logs a notice. One table in
 * describeAttributes supplies both the stored XML attributes and the property rows.
 */
#include "in2d/MaterialDeBuhan.h"

#include "in2d/KeptXmlAttribute.h"

#include "in2d/MaterialSlipLine.h"
#include "in2d/SolveContext.h"
#include "kfx/app/Application.h"
#include "kfx/app/Messenger.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"
#include "kfxcore/Exception.h"
#include "mpl/Matrix.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace in2d {

namespace {
const char* const materialDeBuhanTag = "in2d_MaterialDeBuhan";
const char* const materialDeBuhanQualifiedName = "in2d::MaterialDeBuhan";
// Quantity code shared by the property rows of the cohesions and by the rounding in
// convertToImperial, so that a value is rounded in the unit it is shown in.
constexpr int materialDeBuhanPressure = 8;
} // namespace

KFX_DEFINE_OBJECT(MaterialDeBuhan, Material)

void MaterialDeBuhan::describeAttributes(kfx::AttributeSet& lists) {
    using M = MaterialDeBuhan;
    // One entry describes a parameter for both the XML and the property editor. A new parameter
    // needs an entry here and a line in copyValues, or clones will lose it.
    struct Value {
        double (M::*get)() const;
        void (M::*set)(const double&);
        const char* xml;
        const char* text;
        const char* group;
        const char* tooltip;
        int quantity;
        kfx::ValueRange range;
    };
    // Coefficients of friction (100 stands for an angle past 89 degrees), the bond pattern's
    // ratios, and the joints' cohesions.
    const kfx::ValueRange friction = kfx::ValueRange::between(0.0, 100.0);
    const kfx::ValueRange ratio = kfx::ValueRange::above(0.0, 1e6);
    const Value values[] = {
        {&M::frictionHorizontal, &M::setFrictionHorizontal, "frictionHorizontal", "Friction coeff. - Horiz.",
         "4_friction_h", "Coefficient of friction for horizontal bed-joints.", -1, friction},
        {&M::frictionVertical, &M::setFrictionVertical, "frictionVertical", "Friction coeff. - Vert.",
         "5_friction_v", "Coefficient of friction for vertical bed-joints.", -1, friction},
        {&M::aspectRatio, &M::setAspectRatio, "aspectRatio", "Aspect ratio", "6_aspect_ratio",
         "Bond pattern aspect ratio.", -1, ratio},
        {&M::interlockRatio, &M::setInterlockRatio, "interlockRatio", "Interlock ratio", "7a_interlock_ratio",
         "Bond pattern interlock ratio.", -1, kfx::ValueRange::between(0.0, 1e6)},
        {&M::cohesionHorizontal, &M::setCohesionHorizontal, "cohesionHorizontal", "Cohesion - Horiz. (#P)",
         "7b_cohesion_h", "Limiting cohesive strength for horizontal bed-joints (#P).",
         materialDeBuhanPressure, kfx::ranges::strength()},
        {&M::cohesionVertical, &M::setCohesionVertical, "cohesionVertical", "Cohesion - Vert. (#P)",
         "7c_cohesion_v", "Limiting cohesive strength for vertical bed-joints (#P).", materialDeBuhanPressure,
         kfx::ranges::strength()},
    };
    for (const Value& v : values) {
        lists.xml.push_back(
            KeptXmlAttribute<M, double>::make(v.get, v.set, v.xml, materialDeBuhanTag)->ranged(v.range));
        auto* row = new kfx::PEAttribute<M, double>(v.get, v.set, v.text, v.group, v.tooltip, v.quantity);
        row->setDynamic(true);
        lists.dynamicPE.push_back(row);
    }
}

// The values are stored as given, with no range check; the ranges in describeAttributes belong to
// the XML attributes.
MaterialDeBuhan::MaterialDeBuhan(double frictionHorizontal, double frictionVertical, double aspectRatio,
                                 double interlockRatio, double cohesionHorizontal, double cohesionVertical)
    : frictionHorizontal_(frictionHorizontal), frictionVertical_(frictionVertical), aspectRatio_(aspectRatio),
      interlockRatio_(interlockRatio), cohesionHorizontal_(cohesionHorizontal),
      cohesionVertical_(cohesionVertical) {
    applyDiagramDefaults(classDiagramAfterSolve(), classDiagramAfterClick());
}

// The parameters keep their in-class defaults here, and applyDiagramDefaults is not called.
MaterialDeBuhan::MaterialDeBuhan(int prototype) : Material(prototype) {}

MaterialDeBuhan::~MaterialDeBuhan() = default;

ENG_DEFINE_XML_LEVEL(MaterialDeBuhan, Material, materialDeBuhanQualifiedName, levelValues_)

int& MaterialDeBuhan::classDiagramAfterSolve() {
    // Shared by the whole class and returned by reference, so a caller can change the default that
    // later constructions apply.
    static int value = 0;
    return value;
}

int& MaterialDeBuhan::classDiagramAfterClick() {
    static int value = 0;
    return value;
}

void MaterialDeBuhan::copyValues(const ult::Material& other) {
    Material::copyValues(other);
    // Another kind of material passes on just its base values; the six parameters then stay as
    // they were.
    if (const auto* masonry = dynamic_cast<const MaterialDeBuhan*>(&other)) {
        frictionHorizontal_ = masonry->frictionHorizontal_;
        frictionVertical_ = masonry->frictionVertical_;
        aspectRatio_ = masonry->aspectRatio_;
        interlockRatio_ = masonry->interlockRatio_;
        cohesionHorizontal_ = masonry->cohesionHorizontal_;
        cohesionVertical_ = masonry->cohesionVertical_;
    }
}

void MaterialDeBuhan::convertToImperial() {
    Material::convertToImperial();
    // The friction coefficients and ratios are dimensionless and need no rounding to a unit.
    cohesionHorizontal_ = kfx::Units::roundInUnit(cohesionHorizontal_, materialDeBuhanPressure, 2);
    cohesionVertical_ = kfx::Units::roundInUnit(cohesionVertical_, materialDeBuhanPressure, 2);
}

// buildLP throws when one of these three rows is absent, so the answer must not depend on the zone
// or the edge.
int MaterialDeBuhan::variableTypes(const eng::Zone*, bool) const {
    return in2d::Shear | in2d::Normal | in2d::Rotation;
}

// Must stay equal to the constant that candidateCheck hands out, so that both ways of testing a
// candidate agree.
double MaterialDeBuhan::potentialViolation(const eng::PotentialConnection*) const { return 1.0; }

std::unique_ptr<CandidateCheck> MaterialDeBuhan::candidateCheck() const {
    return constantCandidateCheck(1.0);
}

QString MaterialDeBuhan::unfactoredWarning(const QString& name) {
    return QCoreApplication::translate(
               "in2d::MaterialDeBuhan",
               "The masonry material %1 is not factored in 'Factor Strength(s)' mode: "
               "its friction coefficients and cohesions are unaffected by the factor "
               "on strength.")
        .arg(name);
}

void MaterialDeBuhan::setupProblemFactors() {
    const SolveContext& context = solveContext();
    // Once per solver run: the search calls this again at every new strength factor.
    if (context.solveType() == 1 && context.iterationCount() == 0)
        if (kfx::ApplicationServices* application = services())
            application->dialogs().log(unfactoredWarning(name()));
}

void MaterialDeBuhan::buildLP(eng::Connection* connection) {
    auto* line = slipLineOf(connection);
    if (!line)
        return;
    const SolveContext& context = solveContext();
    mpl::Matrix* matrix = context.matrix();
    if (!matrix)
        return;
    // Collected and checked before the matrix is touched, so the exception leaves no half-built
    // terms behind. The order shear, normal, rotation is the order of the jump variables below.
    mpl::Constraint* ownRows[3] = {line->constraint(in2d::Shear), line->constraint(in2d::Normal),
                                   line->constraint(in2d::Rotation)};
    for (mpl::Constraint* row : ownRows)
        if (!row)
            throw kfx::Exception("A slip-line through masonry needs its shear, normal and rotation rows.");
    const double L = line->length();
    if (!(L > 0.0))
        return; // slip-lines join distinct nodes; a degenerate one has no direction to work with
    const geometry::Point a = line->startPosition();
    const geometry::Point b = line->endPosition();
    // Direction cosines of the slip-line: from (0, 0) to (3, 4), L is 5, c is 0.6 and s is 0.8.
    const double c = (b.x() - a.x()) / L;
    const double s = (b.y() - a.y()) / L;
    const double fh = frictionHorizontal_, fv = frictionVertical_;
    const double ar = aspectRatio_, m = interlockRatio_;
    const double ch = cohesionHorizontal_, cv = cohesionVertical_;

    // Zero terms are left out. On a horizontal slip-line s is 0, so the first strain row receives
    // no jump terms at all, just multipliers.
    const auto add = [matrix](mpl::Variable* v, mpl::Constraint* row, double k) {
        if (k != 0.0)
            matrix->addCoefficient(v, row, k);
    };
    // The masonry's share of the slip-line's jump, added to the slip-line's own rows beside what
    // the other materials of the zone add there.
    std::array<mpl::Variable*, 3> jump{};
    for (std::size_t k = 0; k < 3; ++k) {
        jump[k] = matrix->addVariable(-mpl::infinity, mpl::infinity, 0, true);
        matrix->addCoefficient(jump[k], ownRows[k], -1.0);
    }
    // Multipliers 0 to 5 belong to the start of the slip-line and 6 to 11 to its end.
    std::array<mpl::Variable*, 12> g{};
    for (mpl::Variable*& v : g)
        v = matrix->addVariable(0.0, mpl::infinity, 0, true);

    // Strain rows of the two ends: the rotation moves the normal jump by ∓ L/2 · w.
    const double jumpTerms[3][3] = {
        {-c * s, s * s, -(L / 2) * s * s},
        {c * s, c * c, -(L / 2) * c * c},
        {s * s - c * c, 2 * c * s, -L * c * s},
    };
    // With the default parameters m * ar is 0.15, so the second row is 0.15, -0.15, 0.6, 0.6 and
    // the third is -1.09, 0.91, 1, -1.
    const double multiplierTerms[3][4] = {
        {fv, fv, 0.0, 0.0},
        {m * ar, -m * ar, fh, fh},
        {-(m * ar * fv + 1), 1 - m * ar * fv, 1.0, -1.0},
    };
    for (int end = 0; end < 2; ++end) {
        // All three rows use the same shifted normal jump: n - L/2 · w at the start, n + L/2 · w
        // at the end. With L = 2, n = 0.1 and w = 0.05 these are 0.05 and 0.15.
        const double sense = end == 0 ? 1.0 : -1.0;
        for (int r = 0; r < 3; ++r) {
            mpl::Constraint* row = matrix->addConstraint('E', 0.0, 0, true);
            add(jump[0], row, jumpTerms[r][0]);
            add(jump[1], row, jumpTerms[r][1]);
            add(jump[2], row, sense * jumpTerms[r][2]);
            for (int k = 0; k < 4; ++k)
                add(g[static_cast<std::size_t>(6 * end + k)], row, multiplierTerms[r][k]);
        }
    }
    // Consistency rows of each end's six multipliers.
    const double consistency[2][6] = {
        {ar, -ar, fh, fh, -fh, -fh},
        {fv * ar, fv * ar, -1.0, 1.0, 1.0, -1.0},
    };
    // The last two multipliers of an end are absent from the strain rows, so these rows are what
    // ties them to the first four. With the defaults the first one reads 0.3 (g0 - g1) + 0.6 (g2 +
    // g3) = 0.6 (g4 + g5).
    for (int end = 0; end < 2; ++end)
        for (const auto& terms : consistency) {
            mpl::Constraint* row = matrix->addConstraint('E', 0.0, 0, true);
            for (int k = 0; k < 6; ++k)
                add(g[static_cast<std::size_t>(6 * end + k)], row, terms[k]);
        }
    // Each end answers for half the length, and m divides the horizontal cohesion between two
    // pairs. With L = 2, cv = 4, ch = 10 and m = 0.25 the six terms are 4, 4, 7.5, 7.5, 2.5, 2.5.
    const double work[6] = {(L / 2) * cv,           (L / 2) * cv,     (1 - m) * (L / 2) * ch,
                            (1 - m) * (L / 2) * ch, m * (L / 2) * ch, m * (L / 2) * ch};
    // The same twelve multipliers are charged in the work equation of each load case that has one;
    // k % 6 repeats the terms of the start for the end.
    for (const LoadCaseStrength& loadCase : context.loadCases())
        if (mpl::Constraint* row = context.workEquation(loadCase.problem))
            for (std::size_t k = 0; k < 12; ++k)
                add(g[k], row, work[k % 6]);
}

// Returns nothing even when a header is asked for, and leaves the key numbering untouched.
QStringList MaterialDeBuhan::exportCsvRows(bool, kfx::KeyReorder&) const { return {}; }

int MaterialDeBuhan::importCsvRow(const QStringList&, const QStringList&) {
    throw kfx::Exception(
        "Masonry materials have no row format in the material table; the row is not imported.");
}

} // namespace in2d
