/*
 * Models one piece of a soil nail as part of a limit analysis solved as a linear program, and
 * reports the forces in it. The constructor creates the displacement and rotation variables when a
 * matrix is present; setUpElement then copies the material's strengths and couples the nail's
 * slip-lines to the solids beside them, with tieSlipLine adding sides that appear later.
 * assembleElementJoint links the elements meeting at a vertex and hands the joint rows back to
 * them. endForces reads the duals of those rows, and the force attributes, diagrams and exported
 * rows rest on it. Geometry, material and project come through the site.
 */
#include "in2d/ZoneSoilNail.h"

#include "in2d/ElementDisplay.h"
#include "in2d/ElementRuns.h"
#include "in2d/MaterialSlipLine.h"
#include "in2d/MaterialSoilNail.h"
#include "in2d/SolveContext.h"
#include "kfx/object/PEAttribute.h"
#include "kfx/units/Units.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "mpl/Constraint.h"
#include "mpl/Matrix.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {
// Stands for "no limit": it bounds the free variables, and a strength that reaches it counts as
// unlimited. A tensile limit of 500 therefore gets yield variables in assembleElementJoint, while
// one of 1e30 gets none.
constexpr double zoneSoilNailUnlimited = 1e30;
// Unit kinds of the unit table for forces and moments per unit width.
constexpr int zoneSoilNailForcePerLength = 7;
constexpr int zoneSoilNailMomentPerLength = 13;

// Turns a missing matrix into an exception for code that cannot go on without one. The
// ZoneSoilNail constructor accepts the absence instead and creates no variables.
mpl::Matrix& matrixOrThrow(const SolveContext& context) {
    mpl::Matrix* matrix = context.matrix();
    if (!matrix)
        throw kfx::Exception("An engineered element needs the linear program of a solve.");
    return *matrix;
}

// The bounds allow either sign, as displacements and rotations need; the yield variables of a
// joint start at 0 instead.
mpl::Variable* freeVariable(mpl::Matrix& matrix) {
    return matrix.addVariable(-zoneSoilNailUnlimited, zoneSoilNailUnlimited, 0, true);
}

// Compares x and y through kfx::equal; z takes no part.
bool samePoint(const geometry::Point& a, const geometry::Point& b) {
    return kfx::equal(a.x(), b.x()) && kfx::equal(a.y(), b.y());
}

// Accepts the ends in either order, because solids on opposite sides of a boundary may run along
// it in opposite directions: a line from (0, 0) to (4, 0) also joins (4, 0) and (0, 0).
bool joins(const MaterialSlipLine& line, const geometry::Point& p, const geometry::Point& q) {
    const geometry::Point a = line.startPosition(), b = line.endPosition();
    return (a == p && b == q) || (a == q && b == p);
}

// Writes the fewest digits that still read back as the same double, so 0.1 comes out as 0.1 and
// the text loses no precision.
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }
} // namespace

KFX_DEFINE_OBJECT(ZoneSoilNail, kfx::Object)

void ZoneSoilNail::describeAttributes(kfx::AttributeSet& lists) {
    using M = ZoneSoilNail;
    // Unit kind of the rows labelled (#P), next to the two kinds defined at the top; rows without
    // a unit pass -1.
    constexpr int stress = 8;
    // A new property needs a const getter without arguments and one more row in the table.
    struct Row {
        double (M::*get)() const;
        const char* group;
        const char* text;
        int quantity;
        const char* help;
        // Marks the three nominal stresses, which setUpElement leaves at 0 when the site reports
        // no stress multipliers.
        bool stressDependent;
    };
    // The three force rows are worked out from the solution at each read, through endForces, so
    // they follow the current load case.
    const Row rows[] = {
        {&M::axialForceAtStart, "0a_axialForceStart", "Axial Force at Start (#F_L)",
         zoneSoilNailForcePerLength,
         "Axial force at the start of this piece of the engineered element in the current scenario (#F, per "
         "#L "
         "width), tension positive.",
         false},
        {&M::axialForceAtEnd, "0b_axialForceEnd", "Axial Force at End (#F_L)", zoneSoilNailForcePerLength,
         "Axial force at the end of this piece of the engineered element in the current scenario (#F, per #L "
         "width), tension positive.",
         false},
        {&M::largestAxialForce, "0c_largestAxialForce", "Largest Axial Force (#F_L)",
         zoneSoilNailForcePerLength,
         "Largest axial force along the whole engineered element (its pieces joined end to end) in the "
         "current "
         "scenario (#F, per #L width), tension positive.",
         false},
        {&M::totalVerticalStress, "1_totalVerticalStress",
         "<font size=\"4\" face = \"Symbol\">s</font><sub>v</sub> (#P)", stress,
         "Nominal total vertical stress (#P). This is based on the weight of material and any surface load "
         "vertically above the midpoint of the engineered element). Note this value is computed assuming all "
         "partial factors and the adequacy factor equal 1.0",
         true},
        {&M::poreWaterPressure, "2_poreWaterPressure", "u (#P)", stress,
         "Nominal pore water pressure (#P). This is based on the water pressure at the midpoint of the "
         "engineered element).",
         true},
        {&M::effectiveVerticalStress, "3_effectiveVerticalStress",
         "<font size=\"4\" face = \"Symbol\">s</font>'<sub>v</sub> (#P)", stress,
         "Nominal effective vertical stress (#P). This is based on the weight of material and any surface "
         "load "
         "vertically above the midpoint of the engineered element, and the water pressure at the Element "
         "midpoint). Note this value is computed assuming all partial factors and the adequacy factor equal "
         "1.0",
         true},
        {&M::slipFactor, "4a_slipFactor", "Pullout Factor, T<sub>c</sub> (#P)", stress,
         "Pullout factor, T<sub>c</sub> used to compute the <a href=\"sec:theorySoilNails\">pullout "
         "resistance</a> (<i>T</i> = <i>T<sub>c</sub></i> + <i>T<sub>q</sub>s'<sub>v</sub></i> ) of the "
         "engineered element (#F_L, per #L width).",
         false},
        {&M::slipFactorStressMultiplier, "4b_slipFactor", "Pullout Factor, T<sub>q</sub> (-)", -1,
         "Pullout factor, T<sub>q</sub> used to compute the <a href=\"sec:theorySoilNails\">pullout "
         "resistance</a> (<i>T</i> = <i>T<sub>c</sub></i> + <i>T<sub>q</sub>s'<sub>v</sub></i>  ) of the "
         "engineered element (#F_L, per #L width).",
         false},
        {&M::bearingFactor, "5a_bearingFactor", "Lateral Factor, N<sub>c</sub> (#P)", stress,
         "Lateral Factor, N<sub>c</sub> used to compute the resistance (<i>N</i> ) of the engineered element "
         "to <a href=\"sec:theorySoilNails\">lateral displacement</a> <i>N</i> = <i>N<sub>c</sub></i> + "
         "<i>N<sub>q</sub>s'<sub>v</sub></i> (#F_L, per #L width).",
         false},
        {&M::bearingFactorStressMultiplier, "5b_bearingFactor", "Lateral Factor, N<sub>q</sub> (-)", -1,
         "Lateral Factor, N<sub>q</sub> used to compute the resistance (<i>N</i> ) of the engineered element "
         "to <a href=\"sec:theorySoilNails\">lateral displacement</a> <i>N</i> = <i>N<sub>c</sub></i> + "
         "<i>N<sub>q</sub>s'<sub>v</sub></i> (#F_L, per #L width).",
         false},
        {&M::workingSlipResistance, "6_workingSlipResistance", "Working Pullout Resistance, T (#P)", stress,
         "Working <a href=\"sec:theorySoilNails\">pullout resistance</a> (<i>T</i> = <i>T<sub>c</sub></i> + "
         "<i>T<sub>q</sub>s'<sub>v</sub></i> ) of the engineered element (#F_L, per #L width). This is the "
         "working value based on the nominal effective vertical stress.",
         false},
        {&M::workingBearingResistance, "7_workingBearingResistance", "Working Lateral Resistance, N (#P)",
         stress,
         "Working <a href=\"sec:theorySoilNails\">lateral resistance</a> <i>N</i> = <i>N<sub>c</sub></i> + "
         "<i>N<sub>q</sub>s'<sub>v</sub></i> (#F_L, per #L width). This is the working value based on the "
         "nominal effective vertical stress.",
         false},
        {&M::tensileLimit, "8_ruptureSterngth", "Rupture Strength, R (#F_L)", zoneSoilNailForcePerLength,
         "Maximum tensile force that can be carried (#F, per #L width).", false},
        {&M::compLimit, "9_compressionStrength", "Compression Strength, C (#F_L)", zoneSoilNailForcePerLength,
         "Maximum compression force that can be carried (#F, per #L width).", false},
        {&M::mp, "9_momentCapacity", "Moment of Resistance, M<sub>p</sub> (#BM_L)",
         zoneSoilNailMomentPerLength, "Plastic moment of resistance M<sub>p</sub> (#BM, per #L width).",
         false},
    };
    for (const Row& r : rows) {
        auto* a = new kfx::PEAttributeReadOnly<M, double>(r.get, r.text, r.group, r.help, r.quantity);
        // The stress rows go to the dynamic list with isStressDependent as their filter, so the
        // answer depends on the element at hand; the remaining rows go to the ordinary list.
        if (r.stressDependent) {
            a->setDynamic(true);
            a->filterFunction(&M::isStressDependent);
            lists.dynamicPE.push_back(a);
        } else {
            lists.pe.push_back(a);
        }
    }
}

ENG_DEFINE_XML_LEVEL(ZoneSoilNail, kfx::Object, "in2d::ZoneSoilNail", levelValues_)

ZoneSoilNail::ZoneSoilNail(ElementSite* site) : site_(site) {
    // An element made without a matrix has no variables, and it does not gain them later. It
    // cannot take part in assembleElementJoint, which puts these variables into its rows.
    mpl::Matrix* matrix = solveContext().matrix();
    if (!matrix)
        return;
    displacementX_ = freeVariable(*matrix);
    displacementY_ = freeVariable(*matrix);
    // With rotations switched off the variable still exists but its bounds hold it at 0, so the
    // joint rows can refer to it without a special case.
    rotation_ =
        solveContext().rotationFlag() != 0 ? freeVariable(*matrix) : matrix->addVariable(0.0, 0.0, 0, true);
}

ZoneSoilNail::ZoneSoilNail(int prototype) : kfx::Object(prototype) {}

namespace {
// One count shared by all elements. Each adds at most one to it, which isSetUp_ keeps track of.
int& setUpElements() {
    static int count = 0;
    return count;
}
} // namespace

// The object's own project comes first; the site's project is used only when it has none.
kfx::ProjectContext* ZoneSoilNail::owningProject() const {
    if (kfx::ProjectContext* own = kfx::Object::owningProject())
        return own;
    return site_ ? site_->project() : nullptr;
}

ZoneSoilNail::~ZoneSoilNail() {
    // Only an element that was counted takes itself off, so destroying one that was never set up
    // leaves the count right.
    if (isSetUp_)
        --setUpElements();
}

int ZoneSoilNail::setUpCount() { return setUpElements(); }

// ---- display ----

ElementDisplay* ZoneSoilNail::display() {
    // Made on first demand and then kept. While there is no site, or the site offers no display
    // side, the result stays null and a later call tries again.
    if (!display_ && site_)
        if (ElementDisplaySite* shown = site_->displaySite())
            display_ = std::make_unique<ElementDisplay>(*this, *shown);
    return display_.get();
}

// Reads an existing display but never makes one, so asking for the line has no side effect.
kfx::StraightLine* ZoneSoilNail::elementLine() const { return display_ ? display_->elementLine() : nullptr; }

void ZoneSoilNail::updateHandleDiagram(bool onClick) {
    if (ElementDisplay* shown = display())
        shown->updateHandleDiagram(onClick);
}

void ZoneSoilNail::createElementLine() {
    if (ElementDisplay* shown = display())
        shown->createElementLine();
}

void ZoneSoilNail::deleteElementLine() {
    // Tests display_ rather than calling display(): where no display was made there is no line to
    // delete, and none should be made for this.
    if (display_)
        display_->deleteElementLine();
}

void ZoneSoilNail::showDeformation(double scale) {
    if (display_)
        display_->showDeformation(scale);
}

void ZoneSoilNail::setDisplayThickness(bool flag, double normal, double alternative) {
    if (display_)
        display_->setDisplayThickness(flag, normal, alternative);
}

std::vector<ElementDisplay*> ZoneSoilNail::sameMaterialDisplays() {
    ElementDisplaySite* shown = site_ ? site_->displaySite() : nullptr;
    if (!shown)
        return {};
    std::vector<ZoneSoilNail*> same = shown->sameMaterialElements();
    // If the site names no elements, this one stands for the group, so selecting it still works.
    if (same.empty())
        same.push_back(this);
    std::vector<ElementDisplay*> out;
    // Elements that have not been drawn are left out. A line exists only where a display does, so
    // the call to display() creates nothing here.
    for (ZoneSoilNail* e : same)
        if (e && e->elementLine())
            out.push_back(e->display());
    return out;
}

// Selection spreads to the drawn elements that share the material, not just this piece.
void ZoneSoilNail::selectView() { ElementDisplay::selectElements(sameMaterialDisplays()); }

void ZoneSoilNail::deselectView() { ElementDisplay::deselectElements(sameMaterialDisplays()); }

double ZoneSoilNail::axialForceAtStart() const { return endForces().axialStart; }

double ZoneSoilNail::axialForceAtEnd() const { return endForces().axialEnd; }

double ZoneSoilNail::largestAxialForce() const {
    // This piece alone is the answer when there is no display side to name the other elements.
    std::vector<const ZoneSoilNail*> run{this};
    if (ElementDisplaySite* shown = site_ ? site_->displaySite() : nullptr) {
        const std::vector<ZoneSoilNail*> same = shown->sameMaterialElements();
        const std::vector<const ZoneSoilNail*> given(same.begin(), same.end());
        // The tolerance passed for joining the pieces grows with this piece's length but never
        // drops below 1e-6: a length of 20 gives 2e-5, a length of 0.5 gives 1e-6.
        const double length =
            std::hypot(endPoint().x() - startPoint().x(), endPoint().y() - startPoint().y());
        run = runOf(*this, given, 1e-6 * std::max(1.0, length));
    }
    double largest = 0.0;
    // Compares magnitudes but keeps the sign, so ends of 50 and -80 give -80, a compression. On a
    // tie the value met first stays.
    for (const ZoneSoilNail* e : run) {
        const EndForces f = e->endForces();
        for (const double v : {f.axialStart, f.axialEnd})
            if (std::fabs(v) > std::fabs(largest))
                largest = v;
    }
    return largest;
}

geometry::Point ZoneSoilNail::startPoint() const { return site_ ? site_->startPoint() : geometry::Point(); }

geometry::Point ZoneSoilNail::endPoint() const { return site_ ? site_->endPoint() : geometry::Point(); }

// The point that the displacement and rotation variables refer to: assembleElementJoint measures
// its lever arms from here.
geometry::Point ZoneSoilNail::centre() const {
    const geometry::Point a = startPoint(), b = endPoint();
    return geometry::Point((a.x() + b.x()) / 2, (a.y() + b.y()) / 2, (a.z() + b.z()) / 2);
}

bool ZoneSoilNail::isStressDependent() const { return site_ && site_->hasStressMultipliers(); }

// Returns without marking the element as set up when the site, the slip-lines or the material are
// missing, so a later call can still do the work. The resistances are stored before the interfaces
// are built, because the material receives their addresses.
void ZoneSoilNail::setUpElement() {
    if (!site_)
        return;
    const std::vector<MaterialSlipLine*> segments = site_->connections();
    MaterialSoilNail* material = site_->soilNailMaterial();
    if (segments.empty() || !material)
        return;
    // Cleared first, so without stress multipliers the stresses read 0 and the working resistances
    // below reduce to their constant factors.
    totalVerticalStress_ = poreWaterPressure_ = effectiveVerticalStress_ = 0.0;
    if (site_->hasStressMultipliers())
        site_->midPointStresses(totalVerticalStress_, poreWaterPressure_, effectiveVerticalStress_);
    slipFactor_ = material->slipFactor();
    slipStress_ = material->slipFactorStressMultiplier();
    bearingFactor_ = material->bearingFactor();
    bearingStress_ = material->bearingFactorStressMultiplier();
    // For example, a multiplier of 0.4, an effective stress of 50 and a factor of 5 give a pullout
    // resistance of 0.4 * 50 + 5 = 25.
    workingSlip_ = slipStress_ * effectiveVerticalStress_ + slipFactor_;
    workingBearing_ = bearingStress_ * effectiveVerticalStress_ + bearingFactor_;
    // endForces reads this copy to decide whether the end moments count as known.
    mp_ = material->mp();
    tensileLimit_ = material->tensileLimit();
    compLimit_ = material->compLimit();

    const std::vector<MaterialSlipLine*> solids = site_->solidConnections();
    for (MaterialSlipLine* segment : segments) {
        const geometry::Point p = segment->startPosition(), q = segment->endPosition();
        // The first match, then the next one in its own zone and the first in each later zone:
        // one slip-line per solid in a valid model.
        MaterialSlipLine* a = nullptr;
        MaterialSlipLine* b = nullptr;
        // Zones that have already supplied a match, so that a later zone supplies at most its
        // first slip-line.
        std::vector<const eng::Zone*> seen;
        bool secondInOwnZone = false;
        // Matches from zones A and then B give a from A and b from B. Two matches from A alone
        // give both from A, which covers a line with the same solid on both sides; a third from A
        // is ignored.
        for (MaterialSlipLine* candidate : solids) {
            if (!candidate || !joins(*candidate, p, q))
                continue;
            const eng::Zone* zone = candidate->slipZone();
            if (!a) {
                a = candidate;
                seen.push_back(zone);
                continue;
            }
            if (zone == a->slipZone()) {
                if (!secondInOwnZone) {
                    b = candidate;
                    secondInOwnZone = true;
                }
            } else if (std::find(seen.begin(), seen.end(), zone) == seen.end()) {
                b = candidate;
                seen.push_back(zone);
            }
        }
        // With no solid on either side there is nothing to couple the slip-line to, so the set-up
        // stops here.
        const auto [first, second] = site_->adjacentSolids();
        if (!first && !second)
            throw kfx::Exception("Encountered a problem setting up an engineered element!", 7035);
        // The order of the project's slip-lines says nothing about sides, so the pair is put in
        // the order of adjacentSolids. If only the second solid's line was found, the swap leaves
        // a null and b set, which is the case the next test picks out.
        if (first && second && a && a->slipZone() != first)
            std::swap(a, b);
        if (!a && b)
            // Only the second solid has its slip-line yet: its side alone (the first side's
            // comes with the pass that adds it).
            material->buildInterfaceSide(*this, segment, b, segment, &effectiveVerticalStress_, &workingSlip_,
                                         &workingBearing_);
        else
            material->buildInterfaceLP(*this, segment, a, b, &effectiveVerticalStress_, &workingSlip_,
                                       &workingBearing_);
        // Lets tieSlipLine see which side is still open and avoid coupling the same slip-line
        // twice.
        tied_[segment] = {a, b};
    }
    // Counted at the first completed set-up only, to match the single decrement in the destructor.
    if (!isSetUp_)
        ++setUpElements();
    isSetUp_ = true;
}

// Couples a slip-line that appeared after the set-up and reuses the resistances stored then, which
// is why it refuses to run earlier. The result is true only if a segment took the line; a line
// that lies elsewhere, is already tied or finds its side occupied changes nothing.
bool ZoneSoilNail::tieSlipLine(MaterialSlipLine* added) {
    if (!isSetUp_ || !added || !site_)
        return false;
    MaterialSoilNail* material = site_->soilNailMaterial();
    if (!material)
        return false;
    const geometry::Point p = added->startPosition(), q = added->endPosition();
    bool tiedAny = false;
    for (MaterialSlipLine* segment : site_->connections()) {
        if (!segment || !joins(*segment, p, q))
            continue;
        // These names are references into tied_, so assigning to side below updates the stored
        // pair. A segment without an entry gets a pair of nulls here.
        auto& [first, second] = tied_[segment];
        if (first == added || second == added)
            continue;
        // The side is the solid the slip-line lies in; beside a single solid the first side
        // takes it, as the set-up does.
        const auto [firstSolid, secondSolid] = site_->adjacentSolids();
        const eng::Zone* zone = added->slipZone();
        bool onFirst = false;
        if (firstSolid && secondSolid) {
            // A slip-line on the same points whose solid is neither neighbour belongs to no side
            // of this element.
            if (zone != firstSolid && zone != secondSolid)
                continue;
            onFirst = zone == firstSolid;
        } else {
            onFirst = true;
        }
        MaterialSlipLine*& side = onFirst ? first : second;
        // An occupied side keeps the slip-line it has, so this method never couples a side a
        // second time.
        if (side)
            continue;
        // The first side is built against the segment's partner and the second against the segment
        // itself, which matches the single-side call in setUpElement.
        material->buildInterfaceSide(*this, segment, added, onFirst ? segment->partner() : segment,
                                     &effectiveVerticalStress_, &workingSlip_, &workingBearing_);
        side = added;
        tiedAny = true;
    }
    return tiedAny;
}

// Gives two nulls for a segment that has no entry. Either pointer can also be null when that side
// has no slip-line yet, so callers must test both.
std::pair<MaterialSlipLine*, MaterialSlipLine*>
ZoneSoilNail::tiedSlipLines(const MaterialSlipLine* segment) const {
    const auto found = tied_.find(segment);
    return found == tied_.end() ? std::pair<MaterialSlipLine*, MaterialSlipLine*>() : found->second;
}

// assembleElementJoint calls this for the vertex at the element's start. The rotation row is null
// unless the joint has a hinge, and endForces then reports a moment of 0.
void ZoneSoilNail::setStartRows(mpl::Constraint* x, mpl::Constraint* y, mpl::Constraint* rotation) {
    startRowX_ = x;
    startRowY_ = y;
    startRowRotation_ = rotation;
}

// The counterpart for the vertex at the end. Both joints must be assembled before endForces can
// give forces at both ends.
void ZoneSoilNail::setEndRows(mpl::Constraint* x, mpl::Constraint* y, mpl::Constraint* rotation) {
    endRowX_ = x;
    endRowY_ = y;
    endRowRotation_ = rotation;
}

// Takes the duals of the joint rows as force components along x and y, then resolves them along
// and across the direction from start to end. The signs differ between the ends so that a uniform
// force reads the same at both: for a horizontal nail, x duals of -10 at the start and 10 at the
// end give an axial force of 10 twice.
ZoneSoilNail::EndForces ZoneSoilNail::endForces(int loadCase) const {
    const SolveContext& context = solveContext();
    const std::vector<LoadCaseStrength> cases = context.loadCases();
    // A negative index asks for the current load case; one beyond the list leaves the problem
    // null.
    const int j = loadCase >= 0 ? loadCase : context.currentLoadCase();
    mpl::Problem* problem = j >= 0 && static_cast<std::size_t>(j) < cases.size()
                                ? cases[static_cast<std::size_t>(j)].problem
                                : nullptr;
    // A row that was never set counts as 0, so an end without a joint reports no force.
    const auto dual = [problem](const mpl::Constraint* row) { return row ? row->dual(problem) : 0.0; };
    const geometry::Point a = startPoint(), b = endPoint();
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    // An element of zero length gets a zero direction, which avoids the division and makes its
    // axial and shear forces 0.
    const double cx = length > 0.0 ? (b.x() - a.x()) / length : 0.0;
    const double cy = length > 0.0 ? (b.y() - a.y()) / length : 0.0;
    const double fsx = dual(startRowX_), fsy = dual(startRowY_);
    const double fex = dual(endRowX_), fey = dual(endRowY_);
    EndForces f;
    f.axialStart = -(fsx * cx + fsy * cy);
    f.axialEnd = fex * cx + fey * cy;
    // For a horizontal nail, y duals of -4 at the start and 4 at the end give a shear force of 4
    // at both.
    f.shearStart = fsx * cy - fsy * cx;
    f.shearEnd = fey * cx - fex * cy;
    const bool rotations = context.rotationFlag() != 0;
    f.momentStart = rotations && startRowRotation_ ? dual(startRowRotation_) : 0.0;
    f.momentEnd = rotations && endRowRotation_ ? -dual(endRowRotation_) : 0.0;
    // A moment counts as known only with a finite capacity and rotations switched on. A rigid
    // joint passes no rotation row, so the 0 reported there is not a result.
    f.momentStartKnown = f.momentEndKnown = mp_ < zoneSoilNailUnlimited && rotations;
    return f;
}

// Fills one line of text per end: coordinates, material entry name, axial force, shear force and
// moment. The end at the given point comes first; a point that is not the start puts the end row
// first.
void ZoneSoilNail::exportForceRows(QString rows[2], const geometry::Point& at) const {
    if (!site_ || !site_->isStraight())
        throw kfx::Exception("The geometry shape of the engineered element is not linear.", 7103);
    const int index = site_->soilNailEntryIndex();
    if (index < 0)
        throw kfx::Exception("The soil nail is not using engineered physical definition.", 7104);
    const std::vector<QString> names = site_->materialEntryNames();
    // The index and the names come from separate calls to the site, so they are checked against
    // each other before use.
    if (static_cast<std::size_t>(index) >= names.size())
        throw kfx::Exception("Index out of range\n");
    const QString& name = names[static_cast<std::size_t>(index)];
    const geometry::Point a = startPoint(), b = endPoint();
    const EndForces f = endForces();
    const bool atStart = samePoint(at, a);
    const auto force = [](double v) {
        return shortest(kfx::Units::roundInUnit(v, zoneSoilNailForcePerLength, 5));
    };
    // When the listing begins at the start, the moments of both rows change sign, so 12 is written
    // as -12. Axial and shear forces keep theirs.
    const auto moment = [atStart](double v) {
        return shortest(kfx::Units::roundInUnit(atStart ? -v : v, zoneSoilNailMomentPerLength, 5));
    };
    const QString startRow = QStringLiteral("%1, %2, %3, %4, %5\n")
                                 .arg(shortest(a.x()) + QStringLiteral(", ") + shortest(a.y()), name,
                                      force(f.axialStart), force(f.shearStart), moment(f.momentStart));
    const QString endRow = QStringLiteral("%1, %2, %3, %4, %5\n")
                               .arg(shortest(b.x()) + QStringLiteral(", ") + shortest(b.y()), name,
                                    force(f.axialEnd), force(f.shearEnd), moment(f.momentEnd));
    rows[0] = atStart ? startRow : endRow;
    rows[1] = atStart ? endRow : startRow;
}

// Covers the given number of load cases, not just the current one, so a scale based on the result
// stays the same when another case is shown. Magnitudes are compared, earlier maxima are discarded
// and null elements are skipped.
void ZoneSoilNail::updateDiagramMaxima(ElementDiagramMaxima& maxima,
                                       const std::vector<const ZoneSoilNail*>& elements, int loadCaseCount) {
    maxima = ElementDiagramMaxima();
    for (int j = 0; j < loadCaseCount; ++j)
        for (const ZoneSoilNail* element : elements) {
            if (!element)
                continue;
            const EndForces f = element->endForces(j);
            maxima.maxAxialForce =
                std::max({maxima.maxAxialForce, std::fabs(f.axialStart), std::fabs(f.axialEnd)});
            maxima.maxShearForce =
                std::max({maxima.maxShearForce, std::fabs(f.shearStart), std::fabs(f.shearEnd)});
            maxima.maxMoment = std::max({maxima.maxMoment, std::fabs(f.momentStart), std::fabs(f.momentEnd)});
        }
}

// Draws the largest value at about 5% of the characteristic length: a length of 20 and a largest
// force of 50 give a scale of about 0.02, so 50 is drawn 1 long. Other types get 1.
double ZoneSoilNail::diagramScale(const ElementDiagramMaxima& maxima, int type, double characteristicLength) {
    double largest = 0.0;
    switch (type) {
    case AxialDiagram:
        largest = maxima.maxAxialForce;
        break;
    case ShearDiagram:
        largest = maxima.maxShearForce;
        break;
    case MomentDiagram:
        largest = maxima.maxMoment;
        break;
    default:
        return 1.0;
    }
    // The small addend keeps the division defined when the maximum is 0.
    return characteristicLength * 0.05 / (largest + 1e-6);
}

// Builds the outline between the element's line (p1, p2) and the scaled end values set off from it
// (q1, q2), and returns it clockwise. The caller may pass null for flipped.
std::vector<geometry::Point> ZoneSoilNail::diagramPoints(int type, double scale, int loadCase,
                                                         bool* flipped) const {
    if (!site_ || !site_->isStraight())
        throw kfx::Exception("The geometry shape of the engineered element is not linear.", 7101);
    const geometry::Point p1 = startPoint(), p2 = endPoint();
    const double theta = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    // The range is about -137 to 47 degrees. Reversing the direction there keeps positive values
    // on the same side whichever end is the start: a horizontal nail running right (0 degrees,
    // reversed) or left (180 degrees, kept) has the direction (-1, 0) in both cases.
    const bool flip = theta > -0.76 * M_PI && theta < 0.26 * M_PI;
    if (flipped)
        *flipped = flip;
    double dx = flip ? p1.x() - p2.x() : p2.x() - p1.x();
    double dy = flip ? p1.y() - p2.y() : p2.y() - p1.y();
    const double length = std::hypot(dx, dy);
    // Written as a negated comparison, so a length that is not a number is rejected as well as 0.
    if (!(length > 0.0))
        throw kfx::Exception("Divide By Zero");
    dx /= length;
    dy /= length;
    EndForces f = endForces(loadCase);
    if (flip) {
        // Moments change sign with the reversed direction; axial and shear forces do not.
        f.momentStart = -f.momentStart;
        f.momentEnd = -f.momentEnd;
    }
    // A type that matches none of the diagrams leaves both values at 0, which collapses the
    // outline onto the element's line.
    double a = 0.0, b = 0.0;
    if (type == AxialDiagram) {
        a = f.axialStart;
        b = f.axialEnd;
    } else if (type == ShearDiagram) {
        a = f.shearStart;
        b = f.shearEnd;
    } else if (type == MomentDiagram) {
        a = f.momentStart;
        b = f.momentEnd;
    }
    // The direction turned a quarter anticlockwise.
    const double nx = -dy, ny = dx;
    // For a horizontal nail the normal is (0, -1), and subtracting it moves positive values
    // towards larger y: 50 at a scale of 0.02 puts q1 at 1 above p1.
    const geometry::Point q1(p1.x() - nx * a * scale, p1.y() - ny * a * scale, p1.z());
    const geometry::Point q2(p2.x() - nx * b * scale, p2.y() - ny * b * scale, p2.z());
    std::vector<geometry::Point> points;
    // Values of the same sign, or a zero at one end, give a single four-sided shape. Opposite
    // signs give two triangles that meet where the diagram crosses the element.
    if (kfx::greaterOrEqual(a * b, 0.0)) {
        points = {q2, p2, p1, q1};
    } else {
        // Where the line Q1Q2 crosses the element's line.
        const double ex = p2.x() - p1.x(), ey = p2.y() - p1.y();
        const double gx = q2.x() - q1.x(), gy = q2.y() - q1.y();
        const double det = ex * gy - ey * gx;
        geometry::Point x(0.0, 0.0, 0.0);
        if (det != 0.0) {
            // With p1 (0, 0), p2 (10, 0), q1 (0, 1) and q2 (10, -1), det is -20 and the numerator
            // -10, so t is 0.5 and the crossing lies at (5, 0).
            const double t = ((q1.x() - p1.x()) * gy - (q1.y() - p1.y()) * gx) / det;
            x = geometry::Point(p1.x() + t * ex, p1.y() + t * ey, p1.z());
        } else {
            kfx::diagnostic("No intersection found for this diagram!",
                            "in2d::ZoneSoilNail::updateHandleDiagram", 863, __FILE__);
        }
        // The crossing appears twice because both triangles have it as a corner.
        points = {q2, x, p1, q1, x, p2};
    }
    // makeClockwise works on pointers, so the points are copied out afterwards in the new order.
    // The vector must not grow while these pointers are in use.
    std::vector<geometry::Point*> order;
    for (geometry::Point& p : points)
        order.push_back(&p);
    geometry::makeClockwise(order);
    std::vector<geometry::Point> clockwise;
    for (const geometry::Point* p : order)
        clockwise.push_back(*p);
    return clockwise;
}

QString ZoneSoilNail::diagramLabelText(const geometry::Point& p1, const geometry::Point& p2,
                                       const EndForces& f) {
    const auto number = [](double value, int quantity) {
        // Rounds in the display unit and then converts to it. The result is printed with 6
        // significant digits, and anything under 1e-9 appears as 0, which keeps tiny numerical
        // remainders out of the label.
        const double shown = kfx::Units::unscale(kfx::Units::roundInUnit(value, quantity, 5), quantity);
        return QString::number(std::fabs(shown) < 1e-9 ? 0.0 : shown, 'g', 6);
    };
    // Follows the known flags of endForces, so a moment that is not a real result is not shown as
    // a number.
    const auto momentText = [&](double value, bool known) {
        return known ? number(value, zoneSoilNailMomentPerLength)
                     : QCoreApplication::translate("in2d::ZoneSoilNail", "Unavailable");
    };
    const auto range = [](const QString& from, const QString& to, int quantity) {
        return QCoreApplication::translate("in2d::ZoneSoilNail", "%1 to %2 %3")
            .arg(from, to, kfx::Units::label(quantity));
    };
    constexpr int length = 0;
    const QString text =
        QCoreApplication::translate("in2d::ZoneSoilNail", "Axial Force: %1\nShear Force: %2\nMoment: %3\n")
            .arg(range(number(f.axialStart, zoneSoilNailForcePerLength),
                       number(f.axialEnd, zoneSoilNailForcePerLength), zoneSoilNailForcePerLength),
                 range(number(f.shearStart, zoneSoilNailForcePerLength),
                       number(f.shearEnd, zoneSoilNailForcePerLength), zoneSoilNailForcePerLength),
                 range(momentText(f.momentStart, f.momentStartKnown),
                       momentText(f.momentEnd, f.momentEndKnown), zoneSoilNailMomentPerLength));
    return text + QStringLiteral("Line Coordinates: (%1, %2) to (%3, %4) %5")
                      .arg(number(p1.x(), length), number(p1.y(), length), number(p2.x(), length),
                           number(p2.y(), length), kfx::Units::label(length));
}

// The factor magnifies the joint movements for drawing: a displacement of 0.002 at a factor of 100
// shifts the end by 0.2. z stays as it is.
std::pair<geometry::Point, geometry::Point> ZoneSoilNail::deformedEnds(double factor) const {
    if (!site_ || !site_->isStraight())
        throw kfx::Exception("The geometry shape of the engineered element is not linear.", 7102);
    const auto moved = [this, factor](const geometry::Point& p, bool atEnd) {
        const auto [dx, dy] = site_->jointDisplacement(atEnd);
        return geometry::Point(p.x() + factor * dx, p.y() + factor * dy, p.z());
    };
    return {moved(startPoint(), false), moved(endPoint(), true)};
}

// The alternative needs both the flag and a bearing factor of at least 1e12; an element without a
// site or material gets the normal thickness.
double ZoneSoilNail::displayThickness(bool flag, double normal, double alternative) const {
    const MaterialSoilNail* material = site_ ? site_->soilNailMaterial() : nullptr;
    return flag && material && material->bearingFactor() >= 1e12 ? alternative : normal;
}

// For a type without a colour it returns false and leaves rgb untouched, so the caller must test
// the result before using the array.
bool ZoneSoilNail::diagramColour(int type, int rgb[3]) {
    static const int colours[3][3] = {{200, 102, 73}, {73, 102, 200}, {73, 200, 102}};
    const int index = type == AxialDiagram ? 0 : type == ShearDiagram ? 1 : type == MomentDiagram ? 2 : -1;
    if (index < 0)
        return false;
    for (int i = 0; i < 3; ++i)
        rgb[i] = colours[index][i];
    return true;
}

// Gives the vertex displacement variables of its own and ties the elements meeting there to them.
// The elements must already have variables from their constructor. Those without a site or soil
// nail material are left out, and if none remain the joint comes back empty before a matrix is
// asked for.
ElementJoint assembleElementJoint(const geometry::Point& vertex, const std::vector<ZoneSoilNail*>& elements) {
    // Keeps the material with the strength, because its factors go into the work equation along
    // with the value.
    struct Limit {
        MaterialSoilNail* material;
        double value;
    };
    std::vector<ZoneSoilNail*> listed;
    std::vector<Limit> tensionLimits, compressionLimits;
    // pinned lasts while every capacity met is 0, rigid while every one is unlimited. Any capacity
    // clears at least one of them, so they cannot both hold once an element is listed. Capacities
    // of 0 and 50 clear both and lead to a hinge.
    bool pinned = true, rigid = true, tension = false, compression = false;
    double hinge = zoneSoilNailUnlimited;
    for (ZoneSoilNail* element : elements) {
        MaterialSoilNail* m = element && element->site() ? element->site()->soilNailMaterial() : nullptr;
        if (!m)
            continue;
        listed.push_back(element);
        const double R = m->tensileLimit(), C = m->compLimit(), Mp = m->mp();
        // Two nails of one material would otherwise list the same limit twice and add duplicate
        // yield variables.
        const auto known = [m](const std::vector<Limit>& list) {
            return std::any_of(list.begin(), list.end(), [m](const Limit& l) { return l.material == m; });
        };
        if (Mp != 0.0)
            pinned = false;
        if (R < zoneSoilNailUnlimited) {
            tension = true;
            if (!known(tensionLimits))
                tensionLimits.push_back({m, R});
        }
        if (C < zoneSoilNailUnlimited) {
            compression = true;
            if (!known(compressionLimits))
                compressionLimits.push_back({m, C});
        }
        if (Mp < zoneSoilNailUnlimited)
            rigid = false;
        // The weakest nail sets the hinge strength for the whole joint: capacities of 30 and 50
        // give 30.
        hinge = std::min(hinge, Mp);
    }
    ElementJoint joint;
    if (listed.empty())
        return joint;
    // The elements of one joint belong to the zones of one project, prepared for one run.
    const SolveContext& context = listed.front()->solveContext();
    mpl::Matrix& matrix = matrixOrThrow(context);
    const std::vector<LoadCaseStrength> cases = context.loadCases();
    joint.x = freeVariable(matrix);
    joint.y = freeVariable(matrix);
    // A pinned joint gets no rotation variable, so its nails turn independently of one another.
    if (!pinned)
        joint.rotation = freeVariable(matrix);
    const auto row = [&matrix] { return matrix.addConstraint('E', 0.0, 0, true); };
    // Charges the variable in the work equation of each load case, passing over cases that have
    // none.
    const auto toWork = [&](mpl::Variable* v, double value, mpl::Factors* factors) {
        for (const LoadCaseStrength& c : cases)
            if (mpl::Constraint* work = context.workEquation(c.problem))
                matrix.addCoefficient(v, work, value, factors);
    };
    for (ZoneSoilNail* element : listed) {
        const geometry::Point centre = element->centre();
        const double dx = centre.x() - vertex.x(), dy = centre.y() - vertex.y();
        mpl::Constraint* hingeRow = nullptr;
        // A rigid joint is never pinned, so joint.rotation exists here. The row makes the element
        // turn by the same amount as the joint.
        if (rigid) {
            mpl::Constraint* link = row();
            matrix.addCoefficient(joint.rotation, link, -1.0);
            matrix.addCoefficient(element->rotation(), link, 1.0);
        } else if (!pinned) {
            // Sets joint rotation minus element rotation equal to a - b. Neither variable can be
            // negative and both are charged at the hinge strength, so a relative rotation of 0.01
            // at a strength of 50 costs 0.5 in either sense.
            hingeRow = row();
            mpl::Variable* a = matrix.addVariable(0.0, zoneSoilNailUnlimited, 0, true);
            mpl::Variable* b = matrix.addVariable(0.0, zoneSoilNailUnlimited, 0, true);
            matrix.addCoefficient(joint.rotation, hingeRow, -1.0);
            matrix.addCoefficient(element->rotation(), hingeRow, 1.0);
            matrix.addCoefficient(a, hingeRow, 1.0);
            matrix.addCoefficient(b, hingeRow, -1.0);
            toWork(a, hinge, nullptr);
            toWork(b, hinge, nullptr);
        }
        // Before any yielding, the two rows say joint.x = ux - dy * rotation and joint.y = uy + dx
        // * rotation, where ux and uy are the element's displacements. With the vertex at (0, 0)
        // and the centre at (2, 0), joint.y is uy + 2 * rotation.
        mpl::Constraint* X = row();
        matrix.addCoefficient(element->displacementX(), X, -1.0);
        if (dy != 0.0)
            matrix.addCoefficient(element->rotation(), X, dy);
        matrix.addCoefficient(joint.x, X, 1.0);
        mpl::Constraint* Y = row();
        matrix.addCoefficient(element->displacementY(), Y, -1.0);
        if (dx != 0.0)
            matrix.addCoefficient(element->rotation(), Y, -dx);
        matrix.addCoefficient(joint.y, Y, 1.0);
        // Stored so that endForces can read the duals after the solve. hingeRow is still null for
        // rigid and pinned joints.
        if (samePoint(element->startPoint(), vertex))
            element->setStartRows(X, Y, hingeRow);
        if (samePoint(element->endPoint(), vertex))
            element->setEndRows(X, Y, hingeRow);

        const geometry::Point s = element->startPoint(), e = element->endPoint();
        const double L = std::hypot(e.x() - s.x(), e.y() - s.y());
        // The unit vector from the vertex towards the centre, which lies half a length away. For a
        // nail from (0, 0) to (4, 0), ex is 2 * 2 / 4 = 1 at the start and -1 at the end.
        const double ex = L > 0.0 ? 2 * dx / L : 0.0, ey = L > 0.0 ? 2 * dy / L : 0.0;
        // Every element gets a variable for each distinct limit at the joint, not only for that of
        // its own material.
        if (tension)
            for (const Limit& l : tensionLimits) {
                mpl::Variable* v = matrix.addVariable(0.0, zoneSoilNailUnlimited, 0, true);
                matrix.addCoefficient(v, X, -ex);
                matrix.addCoefficient(v, Y, -ey);
                toWork(v, l.value, l.material->tensileLimitFactors());
            }
        if (compression)
            for (const Limit& l : compressionLimits) {
                // Enters the rows with signs opposite to the tension variables, so that
                // non-negative variables cover yielding both ways along the nail.
                mpl::Variable* v = matrix.addVariable(0.0, zoneSoilNailUnlimited, 0, true);
                matrix.addCoefficient(v, X, ex);
                matrix.addCoefficient(v, Y, ey);
                toWork(v, l.value, l.material->compLimitFactors());
            }
    }
    return joint;
}

} // namespace in2d
