/*
 * Models a material that resists only normal force, up to one limiting stress in tension and
 * another in compression. When the program is built, each finite limit becomes one or two
 * non-negative multipliers on a slip-line, whose work is charged to the load cases' work
 * equations. During the violation search the same limits, multiplied by the length, are compared
 * with the normal force instead. Both search routes end in normalViolation(), and table rows add
 * the two limits to the base's columns.
 */
#include "in2d/MaterialCutoff.h"

#include "in2d/KeptXmlAttribute.h"

#include "eng/Zone.h"
#include "in2d/MaterialSlipLine.h"
#include "in2d/MaterialTable.h"
#include "in2d/SolveContext.h"
#include "kfxcore/Exception.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/units/Units.h"
#include "mpl/Matrix.h"

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {
const char* const materialCutoffTag = "in2d_MaterialCutoff";
const char* const materialCutoffQualifiedName = "in2d::MaterialCutoff";
constexpr int pressure = 8;
// Recognised by exact comparison, so a limit has to hold precisely this value to count as none.
constexpr double unlimited = 1e30;

void checkLimit(double stress) {
    // Written as a negated test so that NaN is refused too; stress < 0.0 would let it through.
    if (!(stress >= 0.0))
        throw kfx::Exception("A limiting stress of a cutoff material must be 0 or more (1e30 for no limit).");
}
} // namespace

KFX_DEFINE_OBJECT(MaterialCutoff, Material)

void MaterialCutoff::describeAttributes(kfx::AttributeSet& lists) {
    using M = MaterialCutoff;
    // Up to the model's "no limit".
    lists.xml.push_back(KeptXmlAttribute<M, double>::make(&M::limitingTensileStress,
                                                          &M::setLimitingTensileStress,
                                                          "limitingTensileStress", materialCutoffTag)
                            ->ranged(kfx::ranges::limit()));
    lists.xml.push_back(KeptXmlAttribute<M, double>::make(&M::limitingCompressiveStress,
                                                          &M::setLimitingCompressiveStress,
                                                          "limitingCompressiveStress", materialCutoffTag)
                            ->ranged(kfx::ranges::limit()));
    auto* tensile = new kfx::PEAttribute<M, double>(
        &M::limitingTensileStress, &M::setLimitingTensileStress, "Limiting Stress - Tens. (#P)",
        "4_limitingTensileStress",
        "<a href=\"sec:theoryMaterialsTensionCutoff\">Limiting tensile stress</a> (#P).", pressure);
    auto* compressive = new kfx::PEAttribute<M, double>(
        &M::limitingCompressiveStress, &M::setLimitingCompressiveStress, "Limiting Stress - Comp. (#P)",
        "3_limitingCompressiveStress",
        "<a href=\"sec:theoryMaterialsTensionCutoff\">Limiting compressive stress</a> (#P).", pressure);
    // These rows have no filter, unlike the unit weights: the limits aren't looked up along the
    // parent chain, and a derived cutoff material works with its own.
    for (auto* row : {tensile, compressive}) {
        row->setDynamic(true);
        lists.dynamicPE.push_back(row);
    }
}

MaterialCutoff::MaterialCutoff(double tensile, double compressive) {
    setLimitingTensileStress(tensile);
    setLimitingCompressiveStress(compressive);
    // The base constructor has already applied Material's defaults; this replaces them with the
    // cutoff's. An invalid limit throws before this point and no object is made.
    applyDiagramDefaults(classDiagramAfterSolve(), classDiagramAfterClick());
}

MaterialCutoff::MaterialCutoff(int prototype) : Material(prototype) {}

MaterialCutoff::~MaterialCutoff() = default;

ENG_DEFINE_XML_LEVEL(MaterialCutoff, Material, materialCutoffQualifiedName, levelValues_)

int& MaterialCutoff::classDiagramAfterSolve() {
    static int value = 0;
    return value;
}

int& MaterialCutoff::classDiagramAfterClick() {
    static int value = 0;
    return value;
}

void MaterialCutoff::setLimitingTensileStress(const double& stress) {
    checkLimit(stress);
    tensile_ = stress;
}

void MaterialCutoff::setLimitingCompressiveStress(const double& stress) {
    checkLimit(stress);
    compressive_ = stress;
}

void MaterialCutoff::copyValues(const ult::Material& other) {
    Material::copyValues(other);
    // A material of another kind passes on just its base values and leaves both limits as they
    // are.
    if (const auto* cutoff = dynamic_cast<const MaterialCutoff*>(&other)) {
        tensile_ = cutoff->tensile_;
        compressive_ = cutoff->compressive_;
    }
}

void MaterialCutoff::convertToImperial() {
    Material::convertToImperial();
    for (double* limit : {&tensile_, &compressive_})
        if (*limit != unlimited)
            *limit = kfx::Units::roundInUnit(*limit, pressure, 2);
}

// Flags 2 and 3 ask for rotation everywhere, flag 1 only along an edge or in a one-dimensional
// zone, and other values not at all. A null zone is accepted and counts as not one-dimensional.
// Shear is never requested.
int MaterialCutoff::variableTypes(const eng::Zone* zone, bool alongEdge) const {
    const int mode = solveContext().rotationFlag();
    const int withRotation = in2d::Normal | in2d::Rotation;
    if (mode == 2 || mode == 3)
        return withRotation;
    if (mode == 1 && (alongEdge || (zone && zone->is1D())))
        return withRotation;
    return in2d::Normal;
}

void MaterialCutoff::buildLP(eng::Connection* connection) {
    auto* line = slipLineOf(connection);
    if (!line)
        return;
    const SolveContext& context = solveContext();
    mpl::Matrix* matrix = context.matrix();
    mpl::Constraint* normal = line->constraint(in2d::Normal);
    if (!matrix || !normal)
        return;
    mpl::Constraint* rotation = line->constraint(in2d::Rotation);
    const double length = line->length();
    // A missing rotation row is no error: the line then gets a single multiplier per side.
    const bool twoEnds = line->zoneDimension() == 2 && rotation;
    // Turns an end's normal jump into rotation, for example 0.5 for a length of 4. The guard
    // avoids dividing by zero on a line without length.
    const double b = length == 0.0 ? 0.0 : 2.0 / length;

    // One multiplier for a uniform jump and, on a boundary that rotates, one for each end.
    struct Side {
        double limit;
        double sense;
    };
    std::vector<std::pair<mpl::Variable*, double>> paid;
    for (const Side& side : {Side{tensile_, 1.0}, Side{compressive_, -1.0}}) {
        // An unlimited side gets no multiplier, which also keeps coefficients around 1e30 out of
        // the matrix.
        if (side.limit == unlimited)
            continue;
        const double work = side.limit * length;
        mpl::Variable* first = matrix->addVariable(0.0, mpl::infinity, 0, true);
        matrix->addCoefficient(first, normal, side.sense);
        paid.emplace_back(first, work);
        if (twoEnds) {
            // The two ends take opposite rotation signs, so equal amounts cancel to a uniform
            // jump. With length 4 and a tensile limit of 50, each costs 200: one unit of both
            // gives a normal jump of 2, no rotation and work of 400, still 200 per unit as with a
            // single multiplier.
            matrix->addCoefficient(first, rotation, -side.sense * b);
            mpl::Variable* second = matrix->addVariable(0.0, mpl::infinity, 0, true);
            matrix->addCoefficient(second, normal, side.sense);
            matrix->addCoefficient(second, rotation, side.sense * b);
            paid.emplace_back(second, work);
        }
    }
    // The same multipliers serve every load case, so their work goes into each work equation that
    // exists. With a limit of 0 the multiplier stays in the program but costs nothing.
    for (const LoadCaseStrength& loadCase : context.loadCases())
        if (mpl::Constraint* work = context.workEquation(loadCase.problem))
            for (const auto& [v, dissipation] : paid)
                if (dissipation > 0.0)
                    matrix->addCoefficient(v, work, dissipation);
}

double MaterialCutoff::potentialViolation(const eng::PotentialConnection* connection) const {
    const auto* candidate = dynamic_cast<const MaterialCandidate*>(connection);
    // A connection that isn't a material candidate is reported as 1.0, not as free of violation.
    if (!candidate)
        return 1.0;
    const double length = candidate->length();
    return normalViolation(length, candidate->dualResultants(true).normal);
}

namespace {
// Keeps a reference, so the material must outlive the check. It reads the limits at each call and
// copies nothing.
class CutoffCandidateCheck final : public CandidateCheck {
public:
    explicit CutoffCandidateCheck(const MaterialCutoff& material) : material_(material) {}
    double violation(const CandidateFigures& c) const override {
        return material_.normalViolation(c.length, c.dual.normal);
    }

private:
    const MaterialCutoff& material_;
};
} // namespace

std::unique_ptr<CandidateCheck> MaterialCutoff::candidateCheck() const {
    return std::make_unique<CutoffCandidateCheck>(*this);
}

// Tension is positive. The result is 0 up to the limit and the ratio of force to capacity beyond
// it: length 2 and tensile limit 50 give a capacity of 100, so 80 yields 0 and 150 yields 1.5. The
// floor of 1e-4 avoids dividing by zero when a limit is 0; a tension of 0.01 then yields 100.
double MaterialCutoff::normalViolation(double length, double n) const {
    const double tensionCapacity = length * tensile_;
    const double compressionCapacity = length * compressive_;
    const double tension = n > tensionCapacity ? std::fabs(n / std::max(1e-4, tensionCapacity)) : 0.0;
    const double compression =
        -n > compressionCapacity ? std::fabs(n / std::max(1e-4, compressionCapacity)) : 0.0;
    return std::max(tension, compression);
}

// ---- material table rows ----

QStringList MaterialCutoff::csvHeader() const {
    // The column texts must stay the same as those readCsvValues() looks up, or exported limits
    // would be read back as the defaults.
    return Material::csvHeader() +
           QStringList{QStringLiteral("Limiting Tensile Stress"), QStringLiteral("Limiting Compressive")};
}

QStringList MaterialCutoff::csvFields(kfx::KeyReorder& numbering) const {
    return Material::csvFields(numbering) + QStringList{csv::number(tensile_), csv::number(compressive_)};
}

void MaterialCutoff::readCsvValues(const csv::Row& row) {
    Material::readCsvValues(row);
    const double tensile = row.number("Limiting Tensile Stress", 0.0);
    // The defaults differ: a row giving neither limit becomes a material with no tensile strength
    // and unlimited compression.
    const double compressive = row.number("Limiting Compressive", unlimited);
    setLimitingTensileStress(tensile);
    setLimitingCompressiveStress(compressive);
}

bool MaterialCutoff::isSameCsvMaterial(const Material& existing) const {
    const auto* other = dynamic_cast<const MaterialCutoff*>(&existing);
    // An entry of another kind never matches, even with equal unit weights, so the row moves on to
    // another name.
    return other && Material::isSameCsvMaterial(existing) && other->tensile_ == tensile_ &&
           other->compressive_ == compressive_;
}

} // namespace in2d
