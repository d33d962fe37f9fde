/*
 * Ties a connection between two nodes to the linear program of its zone: it creates variable
 * blocks, writes compatibility coefficients and runs the zone's material definitions.
 * parentChanged() creates the blocks once a zone is found, and they must exist before terms are
 * added, since the terms look their variables up in them. End points may have twins; when both
 * ends share a twin zone, a second block, twin_, can hold separate variables for it.
 */
#include "dlo/Discontinuity.h"

#include "dlo/Node.h"
#include "dlo/Zone.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PotentialConnection.h"
#include "mpl/Matrix.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"

#include <algorithm>

namespace dlo {

KFX_DEFINE_OBJECT(Discontinuity, lo::Connection)

void Discontinuity::describeAttributes(kfx::AttributeSet&) {}

Discontinuity::Discontinuity(lo::Node* start, lo::Node* end) : lo::Connection(start, end) {}

Discontinuity::Discontinuity(const lo::PotentialConnection& candidate) : lo::Connection(candidate) {}

Discontinuity::Discontinuity() : lo::Connection(static_cast<lo::Node*>(nullptr), nullptr) {}

Discontinuity::~Discontinuity() = default;

// The cached zone counts only while the parent is the one seen by the last parentChanged();
// otherwise the zone is looked up anew. Null when there is no zone of this type.
Zone* Discontinuity::discontinuityZone() const {
    return parent() == zoneParent_ ? zone_ : dynamic_cast<Zone*>(zone());
}

bool Discontinuity::endValuesAlong(double, EndValues&) const { return false; }

bool Discontinuity::pieceForces(const geometry::Point&, const geometry::Point&, const EndValues&,
                                const EndValues&, kfx::Transformation&) const {
    return false;
}

void Discontinuity::parentChanged(kfx::Parent* newParent) {
    zoneParent_ = parent();
    zone_ = dynamic_cast<Zone*>(zone());
    // Blocks are made once, under the first zone that offers a layout; without one blocksMade_
    // stays false and the next parent change tries again.
    if (!blocksMade_ && discontinuityZone())
        createBlocks();
    lo::Connection::parentChanged(newParent);
}

ult::Matrix* Discontinuity::program() const {
    const Zone* zone = discontinuityZone();
    return zone ? zone->program() : nullptr;
}

void Discontinuity::createBlocks() {
    Zone* z = discontinuityZone();
    const bool twinShared = hasTwinZone();
    const lo::VariableLayout* main = z->variableLayout(twinShared);
    if (!main)
        return;
    blocksMade_ = true;
    // These boundaries get a main block only, even when the ends share a twin zone.
    if (isOnFreeBoundary() || z->symmetryAtSolve() || z->simpleAtSolve()) {
        // Free, symmetry and simple-support boundaries: the jumps carry no material rows.
        lo::createConnectionLPBlock(z->program(), lpBlock(), *main, 1);
        return;
    }
    if (twinShared && z->twinLayout())
        lo::createConnectionLPBlock(z->program(), twin_, *z->twinLayout(), 1);
    lo::createConnectionLPBlock(z->program(), lpBlock(), *main, 3);
}

// Type 1 pairs the ordinary end points and alone carries the loads and the zone's own free state;
// the twin passes reuse the context with both flags changed, so they must follow it. With a twin
// at the start only, types 1 and 3 run.
void Discontinuity::addLPTerms() {
    Zone* z = discontinuityZone();
    if (!z)
        return;
    PairingContext context;
    context.zone = z;
    context.free = z->freeAtSolve();
    context.symmetry = z->symmetryAtSolve();
    context.twinShared = hasTwinZone();
    context.sign = z->solidAboveSign();
    context.loads = true;
    addTermsOfType(1, context);
    context.free = true;
    context.loads = false;
    const ult::CalculationPoint* startTwin = startTwinPoint();
    const ult::CalculationPoint* endTwin = endTwinPoint();
    if (context.twinShared)
        addTermsOfType(2, context);
    if (startTwin)
        addTermsOfType(3, context);
    if (endTwin)
        addTermsOfType(4, context);
}

// Types 3 and 4 join a twin at one end to the ordinary point at the other and flag the twin end
// only, since type 1 already flags the ordinary one.
void Discontinuity::addTermsOfType(int type, PairingContext& context) {
    ult::CalculationPoint* first = nullptr;
    ult::CalculationPoint* second = nullptr;
    bool atFirst = false;
    bool atSecond = false;
    switch (type) {
    case 1:
        first = startPoint();
        second = endPoint();
        atFirst = atSecond = true;
        break;
    case 2:
        first = startTwinPoint();
        second = endTwinPoint();
        atFirst = atSecond = true;
        break;
    case 3:
        first = startTwinPoint();
        second = endPoint();
        atFirst = true;
        break;
    case 4:
        first = startPoint();
        second = endTwinPoint();
        atSecond = true;
        break;
    default:
        break;
    }
    addNodePairTerms(type, first, second, atFirst, atSecond, context);
}

void Discontinuity::addNodePairTerms(int, ult::CalculationPoint*, ult::CalculationPoint*, bool, bool,
                                     PairingContext&) {}

// Type 2 reads the twin block; the other types share the main block. twinShared must match the
// hasTwinZone() answer used in createBlocks(), because it selects the layout by which the block is
// read.
mpl::Variable* Discontinuity::pairingVariable(int type, int kind, bool twinShared) const {
    if (type == 2)
        return twinVariable(kind);
    const Zone* z = discontinuityZone();
    const lo::VariableLayout* l = z ? z->variableLayout(twinShared) : nullptr;
    return l ? lo::connectionVariable(const_cast<Discontinuity*>(this)->lpBlock(), *l, kind) : nullptr;
}

// Spreads the three variables over the rows of the end points, turned by the direction cosines c
// and s. For a horizontal line of length 2 (c = 1, s = 0), shear puts 1 in the first point's x row
// and −1 in the second's, normal does the same in the y rows, and rotation puts −1 in both y rows,
// with 1 and −1 in the rotation rows.
void Discontinuity::addCompatibilityTerms(int type, ult::CalculationPoint* first,
                                          ult::CalculationPoint* second, bool atFirst, bool atSecond,
                                          bool twinShared) {
    mpl::Matrix* program = this->program();
    if (!program)
        return;
    mpl::Matrix& m = *program;
    const double L = length();
    if (L <= 0.0)
        return;
    const geometry::Vector d = direction();
    const double c = d.x() / L;
    const double s = d.y() / L;
    mpl::Variable* shear = pairingVariable(type, 1, twinShared);
    mpl::Variable* normal = pairingVariable(type, 2, twinShared);
    mpl::Variable* rotation = pairingVariable(type, 32, twinShared);
    // Rows of a point: x (component 1), y (2) and rotation (4).
    const auto add = [&m](mpl::Variable* v, ult::CalculationPoint* p, int component, double value) {
        if (!v || !p)
            return;
        if (mpl::Constraint* row = p->constraint(component))
            m.addCoefficient(v, row, value);
    };
    if (atFirst) {
        add(shear, first, 1, c);
        add(shear, first, 2, s);
        add(normal, first, 1, -s);
        add(normal, first, 2, c);
        add(rotation, first, 1, 0.5 * L * s);
        add(rotation, first, 2, -0.5 * L * c);
        add(rotation, first, 4, 1.0);
    }
    // Shear, normal and the rotation row change sign at this end. The rotation's x and y terms do
    // not: the lever arm of half the length flips as well, and the two reversals cancel.
    if (atSecond) {
        add(shear, second, 1, -c);
        add(shear, second, 2, -s);
        add(normal, second, 1, s);
        add(normal, second, 2, -c);
        add(rotation, second, 1, 0.5 * L * s);
        add(rotation, second, 2, -0.5 * L * c);
        add(rotation, second, 4, -1.0);
    }
}

ult::CalculationPoint* Discontinuity::startTwinPoint() const { return twinPointOf(startNode()); }

ult::CalculationPoint* Discontinuity::endTwinPoint() const { return twinPointOf(endNode()); }

bool Discontinuity::isOnFreeBoundary() const {
    const Zone* z = discontinuityZone();
    return z && z->freeAtSolve();
}

bool Discontinuity::hasTwinZone() const {
    const Zone* z = discontinuityZone();
    return z && z->commonTwinZone(startNode(), endNode()) != nullptr;
}

mpl::Variable* Discontinuity::twinVariable(int kind) const {
    const Zone* z = discontinuityZone();
    if (!z || !z->twinLayout())
        return nullptr;
    return lo::connectionVariable(twin_, *z->twinLayout(), kind);
}

double Discontinuity::violation() const {
    const Zone* z = discontinuityZone();
    if (!z)
        return 1.0;
    return violation(*z, z->layoutDefinitions());
}

// The result starts at 1.0 and can only grow: checks of 0.8 and 1.3 give 1.3, while 0.8 alone
// gives 1.0. A missing zone or a symmetry boundary also answers 1.0.
double Discontinuity::violation(const lo::Zone& listing,
                                const std::vector<const lo::PhysicalDefinition*>& definitions) const {
    const Zone* z = discontinuityZone();
    if (!z)
        return 1.0;
    // Definitions of another zone than the discontinuity's own are not its checks.
    if (z != &listing)
        return violation();
    if (z->symmetryAtSolve())
        return 1.0;
    double value = 1.0;
    for (const lo::PhysicalDefinition* definition : definitions)
        value = std::max(
            value, const_cast<lo::PhysicalDefinition*>(definition)->check(*const_cast<Discontinuity*>(this)));
    return value;
}

void Discontinuity::updateMaterialTerms() {
    const Zone* z = discontinuityZone();
    if (!z || z->symmetryAtSolve())
        return;
    for (const lo::PhysicalDefinition* definition : z->layoutDefinitions())
        const_cast<lo::PhysicalDefinition*>(definition)->update(*this);
}

void Discontinuity::removeLPVariables() {
    const Zone* z = discontinuityZone();
    // The twin block is extra to the base class's own, so it is removed here, and only if it was
    // made.
    if (z && z->twinLayout() && twin_.variables)
        lo::removeConnectionLPBlock(twin_, *z->twinLayout(), 1);
    lo::Connection::removeLPVariables();
}

lo::Intersection* Discontinuity::intersection(const lo::Connection& other) const {
    if (!dynamic_cast<const Discontinuity*>(&other))
        return nullptr;
    // The base result is only copied and then freed; the new object passes to the caller.
    std::unique_ptr<lo::Intersection> plain(lo::Connection::intersection(other));
    auto* result = new Intersection(*plain);
    result->setNumbers(1.0, 2.0);
    return result;
}

void Discontinuity::linkCoincident(Discontinuity*, Discontinuity*) {}

} // namespace dlo
