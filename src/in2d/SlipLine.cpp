/*
 * Models one slip-line between two nodes, both as a member of the linear program and as a source
 * of results. During assembly it gathers the zone's weight, loads, seismic terms and pore water
 * into one NodePairInput, adds the resulting terms to the matrix and, for pairing type 1, lets the
 * zone's materials add theirs; linkCoincident can tie its jump to those of coinciding lines. After
 * the solve, displacements are read from the variables and forces from a temporary
 * PotentialSlipLine over the same nodes. Stresses, transformations and text records are derived
 * from these on each call.
 */
#include "in2d/SlipLine.h"

#include "dlo/Node.h"
#include "dlo/Zone.h"
#include "eng/Load.h"
#include "eng/PhysicalDefinition.h"
#include "in2d/MaterialEntries.h"
#include "in2d/Node.h"
#include "in2d/PotentialSlipLine.h"
#include "in2d/SlipLineTerms.h"
#include "in2d/SolveContext.h"
#include "in2d/Zone.h"
#include "kfxcore/Compare.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/shapes/Polygon.h"
#include "lo/PhysicalDefinition.h"
#include "mpl/Coefficient.h"
#include "mpl/Constraint.h"
#include "mpl/Matrix.h"
#include "mpl/Variable.h"
#include "ult/CalculationPoint.h"
#include "ult/ConstraintList.h"
#include "ult/Matrix.h"
#include "ult/Project.h"
#include "ult/Settings.h"
#include "ult/SolveRun.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace in2d {

KFX_DEFINE_OBJECT(SlipLine, dlo::Discontinuity)

MaterialSlipLine* slipLineOf(eng::Connection* connection) {
    if (!connection)
        return nullptr;
    // Nearly every member is of this class itself: its type is compared before any cross cast.
    if (typeid(*connection) == typeid(SlipLine))
        return static_cast<SlipLine*>(connection);
    // Serves members of other classes, including any derived from SlipLine, because the typeid
    // test above matches the exact class only.
    return dynamic_cast<MaterialSlipLine*>(connection);
}

void SlipLine::describeAttributes(kfx::AttributeSet& lists) {
    // Read-only results; the force and stress quantities show through the current units, the
    // normal ones with compression positive.
    constexpr int forcePerLength = 7;
    constexpr int pressure = 8;
    using Row = kfx::PEAttributeReadOnly<SlipLine, double>;
    // One row for each quantity shown. The scale is applied for display only: a normal force of
    // -50, which is compression, is shown as 50, while normalForce() still returns -50.
    const struct {
        double (SlipLine::*get)() const;
        const char* name;
        const char* key;
        const char* tooltip;
        int quantity;
        double scale;
    } rows[] = {
        {&SlipLine::normalDisplacement, "Normal displacement", "A1",
         "Instantaneous relative normal displacement across slip-line.", -1, 1.0},
        {&SlipLine::shearDisplacement, "Shear displacement", "A2",
         "Instantaneous relative shear displacement across slip-line.", -1, 1.0},
        {&SlipLine::rotation, "Rotation", "A3", "Instantaneous relative rotation at the slip-line.", -1, 1.0},
        {&SlipLine::normalForce, "Normal force per unit width (#F_L)", "A4",
         "The total normal force acting along the slip-line (per #L width).", forcePerLength, -1.0},
        {&SlipLine::shearForce, "Shear force per unit width (#F_L)", "A5",
         "The total shear force acting along the slip-line (per #L width).", forcePerLength, 1.0},
        {&SlipLine::normalStress, "Normal stress (#P)", "A6",
         "The total normal stress acting along the slip-line (per #L width).", pressure, -1.0},
        {&SlipLine::shearStress, "Shear stress (#P)", "A7",
         "The total shear stress acting along the slip-line (per #L width).", pressure, 1.0},
    };
    for (const auto& r : rows) {
        auto* row = new Row(r.get, r.name, r.key, r.tooltip, r.quantity);
        row->setFactor(r.scale);
        // Recognised by its getter, not by its place in the table, so the rows can be reordered
        // freely.
        if (r.get == &SlipLine::rotation) {
            // Shown only for slip-lines that carry a rotation.
            row->setDynamic(true);
            row->filterFunction(&SlipLine::hasRotationVariable);
            lists.dynamicPE.push_back(row);
        } else {
            lists.pe.push_back(row);
        }
    }
}

SlipLine::SlipLine() = default;

SlipLine::SlipLine(lo::Node* start, lo::Node* end) : dlo::Discontinuity(start, end) {}

SlipLine::SlipLine(const lo::PotentialConnection& candidate) : dlo::Discontinuity(candidate) {}

SlipLine::~SlipLine() = default;

// Null when the line has no zone or one that is not a plane zone.
Zone* SlipLine::planeZone() const { return dynamic_cast<Zone*>(zone()); }

namespace {

PointRows rowsOf(const ult::CalculationPoint* p) {
    // A missing point yields default rows. The rows use the codes 1, 2 and 4, whereas the jump
    // variables use 1, 2 and 32.
    if (!p)
        return {};
    return {p->constraint(1), p->constraint(2), p->constraint(4)};
}

} // namespace

// ---- LP assembly ----

void SlipLine::addNodePairTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second,
                                bool atFirst, bool atSecond, dlo::PairingContext& context) {
    addOwnTerms(type, first, second, atFirst, atSecond, context);
}

// Collects everything the pairing needs into one input, lets the free function of the base name
// addNodePairTerms write the terms and keeps the factor sets it returns. It returns without adding
// anything when there is no plane zone, no program or no length.
void SlipLine::addOwnTerms(int type, ult::CalculationPoint* first, ult::CalculationPoint* second,
                           bool atFirst, bool atSecond, dlo::PairingContext& context) {
    Zone* z = planeZone();
    mpl::Matrix* matrix = program();
    if (!z || !matrix)
        return;
    // A zone without materials adds nothing, except where the context marks the line as free or as
    // symmetry.
    if (z->numberOfMaterials() == 0 && !context.free && !context.symmetry)
        return;
    const double l = length();
    // Written as a negation so that NaN is turned away too; the direction is divided by this
    // length further down.
    if (!(l > 0.0))
        return;
    const SolveContext& project = z->solveContext();

    NodePairInput in;
    in.pairing = type;
    in.first = rowsOf(first);
    in.second = rowsOf(second);
    in.atFirst = atFirst;
    in.atSecond = atSecond;
    // The codes 1, 2 and 32 select the shear, normal and rotation jumps, in that order. A jump can
    // be null.
    in.jumps = {pairingVariable(type, 1, context.twinShared), pairingVariable(type, 2, context.twinShared),
                pairingVariable(type, 32, context.twinShared)};
    const geometry::Vector d = direction();
    in.length = l;
    // Cosine and sine of the line's direction: a line from (0, 0) to (3, 4) has length 5 and gives
    // 0.6 and 0.8.
    in.c = d.x() / l;
    in.s = d.y() / l;
    in.solid = z->dimension() == 3;
    in.unitWeight = z->unitWeight();
    // The column integrals matter only for a solid with weight, so they are not computed otherwise
    // and the input keeps its default values.
    if (in.unitWeight != 0.0 && in.solid && startNode() && endNode()) {
        const dlo::ColumnRecord column = z->columnIntegrals(*startNode(), *endNode());
        in.columnArea = column[3];
        in.columnMomentX = column[4];
        in.columnMomentY = column[5];
    }
    in.seismicHorizontal = project.seismicHorizAccel();
    in.seismicVertical = project.seismicVertAccel();
    in.seismicHorizontalAdequacy = project.seismicHorizAccelAdequacy();
    in.seismicVerticalAdequacy = project.seismicVertAccelAdequacy();
    in.weightAdequacy = z->adequacy();

    // Fixed loads are read only from a prepared zone. The self-weight factor below depends on
    // preparedCount alone, not on this flag.
    const bool loads = context.loads && z->isPrepared() && z->preparedCount() > 0;
    auto* ultMatrix = dynamic_cast<ult::Matrix*>(matrix);
    const std::vector<mpl::Problem*>& problems = matrix->problems();
    // The index k is shared by the matrix's problems and the zone's prepared data, so both must
    // keep the same order. With three problems and two prepared, the third gets a self-weight
    // factor of 1.0 and no fixed load.
    for (std::size_t k = 0; k < problems.size(); ++k) {
        ProblemWork p;
        p.problem = problems[k];
        // The matrix's own work equation is preferred; the solve context supplies it when the
        // matrix is not an ult::Matrix.
        p.workEquation = ultMatrix ? ultMatrix->workEquation(problems[k]) : project.workEquation(problems[k]);
        p.selfWeightFactor = k < z->preparedCount() ? z->selfWeightFactor(k) : 1.0;
        if (loads && k < z->preparedCount()) {
            const eng::AttachedLoad& fixed = z->fixedLoad(k);
            p.fx = fixed.FX();
            p.fy = fixed.FY();
            p.mz = fixed.MZ();
        }
        in.problems.push_back(p);
    }
    in.fixedLoads = loads;
    in.adequacyLoads = loads;
    in.weightFactors = z->selfWeightProblemFactors();
    in.fxFactors = z->adequacyFxProblemFactors();
    in.fyFactors = z->adequacyFyProblemFactors();
    in.mzFactors = z->adequacyMzProblemFactors();
    in.sign = context.sign;
    if (const ult::Matrix* program = this->program()) {
        in.normalisation = program->normalisationRow();
        in.normalisationCoefficient = program->normalisationCoefficient();
    }
    // A twin jump on an external boundary moves the solid against what lies outside it: the
    // water pressure there is the boundary's own, that of the water table on a free surface (none
    // above the table, the water's weight on a submerged one) and the solid's on a support.
    if (in.jumps.normal || in.jumps.rotation) {
        // Water presses at right angles to the line and so does no work on shear alone, which is
        // why this block needs a normal or rotation jump. The zone's own water is used unless the
        // twin zone turns out to be an external boundary.
        const Zone* water = z;
        if (type == 2) {
            const auto* outline = dynamic_cast<const Zone*>(z->commonTwinZone(startNode(), endNode()));
            if (outline && outline->isExternalBoundary())
                water = outline;
        }
        const auto* a = dynamic_cast<const Node*>(startNode());
        const auto* b = dynamic_cast<const Node*>(endNode());
        // Needs plane nodes at both ends; otherwise the pore force and moment keep their default
        // values.
        if (a && b)
            water->poreWaterResultant(*a, *b, in.poreForce, in.poreMoment);
    }
    in.rotationsActive = project.rotationsActive();

    // The namespace is spelled out because the member function of the same name would hide the
    // free one. The sets are appended, so those of earlier pairings of this line stay.
    for (auto& set : in2d::addNodePairTerms(*matrix, in))
        factorSets_.push_back(std::move(set));

    // The materials describe the line itself, not a pairing. Restricting them to type 1 keeps a
    // type 2 pairing of the same line from adding their terms again.
    if (type != 1 || z->entries().empty())
        return;
    MaterialEntryChoice choice;
    choice.linked = isLinked();
    choice.hasPartner = hasPartner();
    choice.free = context.free;
    choice.symmetry = context.symmetry;
    if (choice.linked) {
        Zone* left = nullptr;
        Zone* right = nullptr;
        // True when the element's interfaces differ and its two adjacent solids cannot both be
        // found. The pointers are tested only after the call has returned true, and they start as
        // null in case it sets just one.
        choice.allSides = z->engineeredElementInterfacesDiffer() &&
                          !(z->adjacentSolidsOfEngineeredElement(left, right) && left && right);
    }
    // Entries that are not lo::PhysicalDefinition objects have no buildLP and are passed over.
    for (eng::PhysicalDefinition* entry : materialEntries(z->entries(), choice))
        if (auto* layout = dynamic_cast<lo::PhysicalDefinition*>(entry))
            layout->buildLP(*this);
}

// Adds three equality rows that make this line's jump equal to the sum of the others' twin jumps.
// With twin shears of 0.2 and 0.1, the shear row reads -own + 0.2 + 0.1 = 0, so this line slips by
// 0.3. Either argument may be null or of another class and is then ignored.
void SlipLine::linkCoincident(dlo::Discontinuity* first, dlo::Discontinuity* second) {
    mpl::Matrix* matrix = program();
    if (!matrix)
        return;
    // The rows tie this slip-line's jump to the twin jumps of the coinciding slip-lines. Without a
    // single twin variable they would only hold this slip-line's jump at zero, a restraint the
    // ground does not have.
    bool twin = false;
    for (dlo::Discontinuity* other : {first, second})
        if (auto* line = dynamic_cast<SlipLine*>(other))
            for (int kind : {1, 2, 32})
                twin = twin || line->twinVariable(kind) != nullptr;
    if (!twin)
        return;
    // Once this list exists, shearForce and normalForce add the rows' duals to their results. They
    // pick the rows by index, so the order shear, normal, rotation must stay.
    linkRows_ = std::make_unique<ult::ConstraintList>();
    linkRows_->setCreator(this);
    mpl::Constraint* rows[3];
    for (mpl::Constraint*& row : rows)
        row = linkRows_->add(matrix->addConstraint('E', 0.0, 0, true));
    addLinkCoefficients(*matrix, rows[0], rows[1], rows[2]);
    for (dlo::Discontinuity* other : {first, second})
        if (auto* line = dynamic_cast<SlipLine*>(other)) {
            // Shear and opening read the same whichever way a line runs; a relative rotation
            // changes its sign with the line's direction.
            const double turn = line->startPoint() == startPoint() ? 1.0 : -1.0;
            // The three arrays run in parallel: kinds[i] goes into rows[i] with signs[i]. For a
            // line that starts at this line's other end only the rotation gets -1.
            const int kinds[3] = {1, 2, 32};
            const double signs[3] = {1.0, 1.0, turn};
            for (int i = 0; i < 3; ++i)
                if (mpl::Variable* v = line->twinVariable(kinds[i]))
                    matrix->addCoefficient(v, rows[i], signs[i]);
        }
}

// Puts this line's own jump into the rows with -1, against the +1 of the lines it is tied to. A
// null row or an absent variable drops that one term and leaves the others in place.
void SlipLine::addLinkCoefficients(mpl::Matrix& matrix, mpl::Constraint* shearRow, mpl::Constraint* normalRow,
                                   mpl::Constraint* rotationRow) {
    // The same choice of variable as in shearDisplacement, normalDisplacement and rotation, so the
    // rows constrain the jump that the results report.
    const bool twin = hasTwinZone();
    if (mpl::Variable* v = pairingVariable(1, 1, twin); v && shearRow)
        matrix.addCoefficient(v, shearRow, -1.0);
    if (mpl::Variable* v = pairingVariable(1, 2, twin); v && normalRow)
        matrix.addCoefficient(v, normalRow, -1.0);
    if (mpl::Variable* v = pairingVariable(1, 32, twin); v && rotationRow)
        matrix.addCoefficient(v, rotationRow, -1.0);
}

mpl::Variable* SlipLine::newMultiplier() {
    mpl::Matrix* matrix = program();
    // Null when the line belongs to no program, so the result has to be tested before use.
    return matrix ? matrix->addVariable(0.0, 1e30, 0, true) : nullptr;
}

// These three ask without the twin flag, whereas the displacement results pass hasTwinZone(). On a
// line with a twin zone, the two ways of asking need not mean the same variable.
mpl::Variable* SlipLine::shearVariable() const { return pairingVariable(1, 1, false); }
mpl::Variable* SlipLine::normalVariable() const { return pairingVariable(1, 2, false); }
mpl::Variable* SlipLine::rotationVariable() const { return pairingVariable(1, 32, false); }
// Asks with the twin flag, as rotation() does, so the Rotation attribute is shown exactly when
// rotation() has a variable to read.
bool SlipLine::hasRotationVariable() const { return pairingVariable(1, 32, hasTwinZone()) != nullptr; }

// Computes all three resultants anew on every call and keeps nothing. The link rows play no part
// here; shearForce and normalForce account for them afterwards.
void SlipLine::evaluateForces(double& shear, double& normal, double& moment, bool materialCheck) const {
    PotentialSlipLine segment(startNode(), endNode());
    segment.lineForces(shear, normal, moment, materialCheck);
}

// ---- results ----

double SlipLine::valueOf(mpl::Variable* variable) const { return variable ? variable->value() : 0.0; }

// An absent variable reads as 0, so a line that cannot rotate reports a rotation of 0. These three
// read the line's own pairing, the next three the twin's.
double SlipLine::shearDisplacement() const { return valueOf(pairingVariable(1, 1, hasTwinZone())); }
double SlipLine::normalDisplacement() const { return valueOf(pairingVariable(1, 2, hasTwinZone())); }
double SlipLine::rotation() const { return valueOf(pairingVariable(1, 32, hasTwinZone())); }
double SlipLine::twinShearDisplacement() const { return valueOf(twinVariable(1)); }
double SlipLine::twinNormalDisplacement() const { return valueOf(twinVariable(2)); }
double SlipLine::twinRotation() const { return valueOf(twinVariable(32)); }

double SlipLine::shearForce() const {
    double shear = 0, normal = 0, moment = 0;
    evaluateForces(shear, normal, moment, false);
    // Part of the force in a linked line is carried by the link row. The dual is subtracted for
    // shear and added for normal force: with 40 from the segment and a dual of 5, the shear force
    // is 35 and the normal force 45.
    if (linkRows_) {
        const std::vector<mpl::Constraint*> rows = linkRows_->rows();
        if (!rows.empty())
            shear -= rows[0]->dual();
    }
    return shear;
}

double SlipLine::normalForce() const {
    double shear = 0, normal = 0, moment = 0;
    evaluateForces(shear, normal, moment, false);
    if (linkRows_) {
        const std::vector<mpl::Constraint*> rows = linkRows_->rows();
        if (rows.size() > 1)
            normal += rows[1]->dual();
    }
    return normal;
}

double SlipLine::moment() const {
    double shear = 0, normal = 0, moment = 0;
    evaluateForces(shear, normal, moment, false);
    return moment;
}

double SlipLine::shearStress() const {
    const double l = length();
    // A line without length reports no stress, which avoids a division by zero.
    return l > 0 ? shearForce() / l : 0.0;
}

double SlipLine::normalStress() const {
    const double l = length();
    return l > 0 ? normalForce() / l : 0.0;
}

geometry::Vector SlipLine::relativeDisplacement() const {
    const double l = length();
    if (!(l > 0))
        return geometry::Vector(0, 0, 0);
    const geometry::Vector d = direction();
    const double c = d.x() / l, s = d.y() / l;
    const double t = shearDisplacement(), n = normalDisplacement();
    // Turns the jump from the line's own axes into x and y. For a line running straight up (c = 0,
    // s = 1), a slip of 0.2 and an opening of 0.1 give (-0.1, 0.2).
    return geometry::Vector(t * c - n * s, t * s + n * c, 0);
}

void SlipLine::relativeDisplacements(geometry::Vector& centre, geometry::Vector& atStart,
                                     geometry::Vector& atEnd) const {
    // Set before the early return, so the three outputs are defined on every path.
    centre = atStart = atEnd = geometry::Vector(0, 0, 0);
    const double t = twinShearDisplacement(), n = twinNormalDisplacement();
    const double l = length();
    if ((kfx::equal(t, 0.0) && kfx::equal(n, 0.0)) || !(l > 0))
        return;
    const geometry::Vector d = direction();
    const double c = d.x() / l, s = d.y() / l;
    double cx = t * c - n * s, cy = t * s + n * c;
    // The unit direction turned −90° times the rotation's lever.
    const double r = twinRotation() * l / 2;
    // The rotation moves the two ends by equal and opposite amounts. For a line along x with
    // length 4 and a twin rotation of 0.1, r is 0.2 and the offset is (0, -0.2): added at the
    // start, subtracted at the end.
    double ox = s * r, oy = -c * r;
    // The sign follows the side of the line the movement is reported for, so a line that is not
    // reversed has the centre and the end offsets negated together.
    if (!isReversed()) {
        cx = -cx, cy = -cy, ox = -ox, oy = -oy;
    }
    centre = geometry::Vector(cx, cy, 0);
    atStart = geometry::Vector(cx + ox, cy + oy, 0);
    atEnd = geometry::Vector(cx - ox, cy - oy, 0);
}

QString SlipLine::relativeDisplacementText() const {
    const geometry::Vector v = relativeDisplacement();
    return QStringLiteral("(%1, %2)").arg(v.x()).arg(v.y());
}

QString SlipLine::relativeDisplacementsText() const {
    geometry::Vector c, a, b;
    relativeDisplacements(c, a, b);
    return QStringLiteral("Centre(%1, %2), N1(%3, %4), N2(%5, %6)")
        .arg(c.x())
        .arg(c.y())
        .arg(a.x())
        .arg(a.y())
        .arg(b.x())
        .arg(b.y());
}

// The object owns the result and builds a new one on each call. A pointer from an earlier call is
// therefore invalid after the next one, and the values follow the latest solution. A reversed line
// has its rotation negated.
const kfx::Transformation* SlipLine::firstTransformation() const {
    const double r = isReversed() ? -rotation() : rotation();
    transformations_[0] =
        std::make_unique<kfx::Transformation>(shearDisplacement(), normalDisplacement(), 0, 0, 0, r);
    return transformations_[0].get();
}

const kfx::Transformation* SlipLine::secondTransformation() const {
    const double r = isReversed() ? -twinRotation() : twinRotation();
    transformations_[1] =
        std::make_unique<kfx::Transformation>(twinShearDisplacement(), twinNormalDisplacement(), 0, 0, 0, r);
    return transformations_[1].get();
}

// Carries forces, not a movement: shear and normal force take the places of the displacements and
// the moment that of the rotation.
const kfx::Transformation* SlipLine::thirdTransformation() const {
    double shear = 0, normal = 0, m = 0;
    evaluateForces(shear, normal, m, false);
    transformations_[2] = std::make_unique<kfx::Transformation>(shear, normal, 0, 0, 0, m);
    return transformations_[2].get();
}

bool SlipLine::endValuesAlong(double t, dlo::EndValues& values) const {
    return PotentialSlipLine(startNode(), endNode()).endDualsAlong(t, values);
}

bool SlipLine::pieceForces(const geometry::Point& from, const geometry::Point& to,
                           const dlo::EndValues& atFrom, const dlo::EndValues& atTo,
                           kfx::Transformation& forces) const {
    double shear = 0, normal = 0, m = 0;
    // The output is assigned only after success, so on false the caller's transformation keeps its
    // former value.
    if (!PotentialSlipLine(startNode(), endNode()).pieceForces(from, to, atFrom, atTo, shear, normal, m))
        return false;
    forces = kfx::Transformation(shear, normal, 0, 0, 0, m);
    return true;
}

double SlipLine::minimumForce() const {
    const lo::Zone* z = zone();
    // Both steps tolerate null. An existing solve run decides with its own options, so a setting
    // changed since then does not alter which lines count as active; the settings apply when there
    // is no run.
    const ult::Project* project = z ? z->solvedProject() : nullptr;
    if (const ult::SolveRun* run = project ? project->solveRun() : nullptr)
        return run->options().minimumForce;
    return ult::Settings::of(project).minimumForce();
}

bool SlipLine::isActive(bool allowTwin, bool excludeTwin) const {
    // The twin search walks the zone's neighbours, and the update after every pass asks this of
    // every member: the search is made once here, not again for each displacement.
    const bool twin = hasTwinZone();
    // excludeTwin takes precedence over allowTwin: a line with a twin zone is then inactive
    // however far it moves. With allowTwin alone, such a line is active even when it is still.
    if (excludeTwin && twin)
        return false;
    const double m = minimumForce();
    // The rotation is multiplied by the length so that it compares as a displacement: 0.001 over a
    // length of 10 counts as 0.01.
    if (std::fabs(valueOf(pairingVariable(1, 1, twin))) > m ||
        std::fabs(valueOf(pairingVariable(1, 2, twin))) > m ||
        std::fabs(valueOf(pairingVariable(1, 32, twin)) * length()) > m)
        return true;
    return allowTwin && twin;
}

lo::Intersection* SlipLine::intersection(const lo::Connection& other) const {
    if (!dynamic_cast<const SlipLine*>(&other))
        return nullptr;
    // The unique_ptr frees the base class's result on every path, including the one where it is
    // not a dlo::Intersection.
    std::unique_ptr<lo::Intersection> crossing(dlo::Discontinuity::intersection(other));
    const auto* found = dynamic_cast<const dlo::Intersection*>(crossing.get());
    if (!found)
        return nullptr;
    // A plane intersection built from the one found, with its values starting at zero. The caller
    // gets a newly allocated object.
    auto* made = new Intersection(*found);
    made->setValues(0.0, 0.0, 0.0);
    return made;
}

// ---- arcs ----

void SlipLine::psiLimits(double& lower, double& upper) const {
    // Must run first, as it fills the two limits read below. The left limit is kept as a magnitude
    // and negated here: a left limit of 4 and a right one of 1 give the range from -π to 1.
    computePsiLimits();
    lower = std::max(-M_PI, -maxPsiLeft_);
    upper = std::min(M_PI, maxPsiRight_);
}

void SlipLine::maxPsi(double& left, double& right) const {
    computePsiLimits();
    left = maxPsiLeft_;
    right = maxPsiRight_;
}

double SlipLine::arcAngle(double theta, double shear, double l, double lower, double upper) {
    double psi = 0.0;
    // The angle is 2·atan(θl / 2δ) for rotation θ and slip δ. With θ = 0.1, l = 2 and δ = 0.1 the
    // quotient is 1 and the angle π/2. Without rotation the line is straight; when the slip is
    // tiny beside the rotation the arc is taken as a half circle, which also avoids dividing by a
    // zero shear.
    if (kfx::equal(theta, 0.0))
        psi = 0.0;
    else if (std::fabs(theta) * l * 0.0001 >= 2 * std::fabs(shear))
        psi = (theta * shear >= 0 ? 1.0 : -1.0) * M_PI;
    else
        psi = 2 * std::atan(theta * l / (2 * shear));
    // A half circle can be drawn to either side, so one that falls outside its limit is moved to
    // the other side.
    if (kfx::equal(psi, M_PI) && upper < psi)
        psi = -M_PI;
    else if (kfx::equal(psi, -M_PI) && lower > psi)
        psi = M_PI;
    return psi;
}

// ---- as the materials see it ----

double SlipLine::length() const { return dlo::Discontinuity::length(); }

geometry::Point SlipLine::startPosition() const {
    const lo::Node* n = startNode();
    // Without a node the default point is returned, which callers cannot tell from a real position
    // with the same coordinates.
    return n ? geometry::Point(n->x(), n->y(), n->z()) : geometry::Point();
}

geometry::Point SlipLine::endPosition() const {
    const lo::Node* n = endNode();
    return n ? geometry::Point(n->x(), n->y(), n->z()) : geometry::Point();
}

eng::Zone* SlipLine::slipZone() const { return zone(); }

int SlipLine::zoneDimension() const {
    const lo::Zone* z = zone();
    return z ? z->dimension() : 0;
}

mpl::Constraint* SlipLine::constraint(int code) const { return lo::Connection::constraint(code); }

// True when the line lies on an edge of its solid's outline and has the solid on its right. False
// covers everything else: the solid on the left, no zone, a zone that is not a solid, an outline
// that is not a polygon, or a line inside it.
bool SlipLine::boundarySense() const {
    const lo::Zone* z = zone();
    if (!z || z->dimension() != 3)
        return false;
    const auto* outline = dynamic_cast<const kfx::Polygon*>(z->firstShape());
    if (!outline)
        return false;
    const geometry::Point a = startPosition(), b = endPosition();
    const auto onEdge = [](const geometry::Point& x, const geometry::Point& p, const geometry::Point& q) {
        const double ex = q.x() - p.x(), ey = q.y() - p.y();
        // The products below carry the edge's length as a factor, hence the squared length in the
        // tolerance. For an edge of length 10 it is 0.0001, and across is ten times the distance,
        // so a point may lie 0.00001 off the line. An edge of zero length matches nothing.
        const double squared = ex * ex + ey * ey;
        const double along = (x.x() - p.x()) * ex + (x.y() - p.y()) * ey;
        const double across = (x.x() - p.x()) * ey - (x.y() - p.y()) * ex;
        // Distances from the edge's line and beyond its ends within 1e-6 of the edge's length.
        const double tolerance = 1e-6 * squared;
        return squared > 0.0 && std::fabs(across) <= tolerance && along >= -tolerance &&
               along <= squared + tolerance;
    };
    const int n = outline->numPoints();
    for (int i = 0; i < n; ++i) {
        const kfx::Point* p = outline->point(i);
        // The remainder closes the outline by joining the last point to the first.
        const kfx::Point* q = outline->point((i + 1) % n);
        // Both ends must lie on the same edge; a line that cuts across from one edge to another is
        // passed over.
        if (!p || !q || !onEdge(a, *p, *q) || !onEdge(b, *p, *q))
            continue;
        const double dot = (q->x() - p->x()) * (b.x() - a.x()) + (q->y() - p->y()) * (b.y() - a.y());
        const bool clockwise = outline->signedArea() < 0.0;
        // Take a square drawn anticlockwise with the edge from (0, 0) to (1, 0). A line from (1,
        // 0) to (0, 0) gives a dot product of -1, so the result is true: the square, above the
        // edge, is on the right of that line.
        return clockwise ? dot > 0.0 : dot < 0.0;
    }
    return false;
}

// Gives both limits as magnitudes and without the cut at π that psiLimits applies.
std::pair<double, double> SlipLine::arcAngleLimits() const {
    computePsiLimits();
    return {maxPsiLeft_, maxPsiRight_};
}

DualResultants SlipLine::dualResultants(bool materialCheck) const {
    DualResultants r;
    evaluateForces(r.shear, r.normal, r.moment, materialCheck);
    return r;
}

// ---- records ----

SlipLine::RecordArc SlipLine::recordArc(double length, double shear, double rotation) {
    RecordArc arc;
    if (rotation == 0.0) {
        // 0/0 would give NaN: a still line has no arc, a slipping one is straight.
        if (shear != 0.0)
            arc.radius = shear > 0.0 ? HUGE_VAL : -HUGE_VAL;
        // A line that neither turns nor slips keeps the record's default radius and angle; a
        // slipping one gets an infinite radius with the sign of its shear.
        return arc;
    }
    const double q = shear / rotation;
    const double half = length / 2;
    // Pythagoras on half the length and the distance shear / rotation. With length 6, shear 0.4
    // and rotation 0.1 these are 3 and 4, so the radius is 5 and the angle 2·asin(0.6), about
    // 1.287. The sign of the quotient passes to both radius and angle.
    arc.radius = (q >= 0 ? 1.0 : -1.0) * std::sqrt(half * half + q * q);
    // |half / radius| <= 1 by construction; a zero-length line has no angle.
    arc.psi = arc.radius != 0.0 ? 2 * std::asin(std::clamp(half / arc.radius, -1.0, 1.0)) : 0.0;
    return arc;
}

std::ostream& SlipLine::exportLPVariables(std::ostream& out) const {
    // A line with a twin zone is written even when it does not move, because twins are allowed
    // here; other still lines leave the stream untouched.
    if (!isActive(true, false) || !startNode() || !endNode())
        return out;
    const double delta = shearDisplacement();
    const double theta = rotation();
    const RecordArc arc = recordArc(length(), delta, theta);
    double shear = 0, normal = 0, m = 0;
    // The forces are written as evaluated, without the link rows' duals that shearForce() and
    // normalForce() include.
    evaluateForces(shear, normal, m, false);
    out << "Connection: (" << startNode()->x() << ", " << startNode()->y() << ") -- (" << endNode()->x()
        << ", " << endNode()->y() << ")\n";
    out << "SlipDisplacement: " << delta << "\n";
    out << "Rotation: " << theta << "\n";
    out << "Psi: " << arc.psi << "\n";
    out << "Radius: " << arc.radius << "\n";
    // Tells a rotation of 0 that was solved for from one that has no variable at all.
    out << "RotationVar: " << (hasRotationVariable() ? "true" : "false") << "\n";
    out << "Shear force: " << shear << "\n";
    out << "Normal force: " << normal << "\n";
    out << "Moment: " << m << "\n\n";
    return out;
}

} // namespace in2d
