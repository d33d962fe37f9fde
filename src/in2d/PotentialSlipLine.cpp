#include "in2d/PotentialSlipLine.h"

#include "dlo/Zone.h"
#include "in2d/LineForces.h"
#include "in2d/Node.h"
#include "in2d/SolveContext.h"
#include "in2d/Zone.h"
#include "ult/CalculationPoint.h"

namespace in2d {

namespace {

EndDuals dualsAt(const lo::Node& node) {
    EndDuals d;
    for (const ult::CalculationPoint* p : {node.calculationPoint(), dlo::twinPointOf(&node)})
        if (p) {
            d.x += p->solvedX();
            d.y += p->solvedY();
            d.rotation += p->solvedZ();
        }
    return d;
}

} // namespace

geometry::Point PotentialSlipLine::startPosition() const {
    const lo::Node* n = startNode();
    return n ? geometry::Point(n->x(), n->y(), n->z()) : geometry::Point();
}

geometry::Point PotentialSlipLine::endPosition() const {
    const lo::Node* n = endNode();
    return n ? geometry::Point(n->x(), n->y(), n->z()) : geometry::Point();
}

eng::Zone* PotentialSlipLine::slipZone() const { return startNode() ? startNode()->zone() : nullptr; }

DualResultants PotentialSlipLine::dualResultants(bool materialCheck) const {
    DualResultants r;
    lineForces(r.shear, r.normal, r.moment, materialCheck);
    return r;
}

void PotentialSlipLine::lineForces(double& shear, double& normal, double& moment, bool materialCheck) const {
    const lo::Node* a = startNode();
    const lo::Node* b = endNode();
    if (!a) {
        shear = normal = moment = 0.0;
        return;
    }
    const auto* z = dynamic_cast<const Zone*>(a->zone());
    const SolveContext& project = z ? z->solveContext() : SolveContext::neutral();
    LineForceInput in;
    switch (project.rotationFlag()) {
    case 1:
        in.rotationAllowed = z && (z->dimension() == 2 || (b && z->commonTwinZone(a, b)));
        break;
    case 2:
    case 3:
        in.rotationAllowed = true;
        break;
    default:
        in.rotationAllowed = false;
        break;
    }
    const double l = length();
    if (!b || !a->calculationPoint() || !b->calculationPoint() || l == 0.0 || !z)
        return;
    in.start = dualsAt(*a);
    in.end = dualsAt(*b);
    in.length = l;
    in.c = directionX(a->calculationPoint());
    in.s = directionY(a->calculationPoint());
    in.rotationsActive = project.rotationsActive();
    in.zoneDimension = z->dimension();
    in.unitWeight = z->unitWeight();
    if (in.zoneDimension == 3 && in.unitWeight != 0.0) {
        const dlo::ColumnRecord column = z->columnIntegrals(*a, *b);
        in.columnArea = column[3];
        in.columnMomentX = column[4];
        in.columnMomentY = column[5];
    }
    const int current = project.currentLoadCase();
    in.selfWeightFactor = current >= 0 && static_cast<std::size_t>(current) < z->preparedCount()
                              ? z->selfWeightFactor(current)
                              : 1.0;
    in.adequacy = project.currentAdequacy();
    in.weightAdequacy = z->adequacy();
    in.seismicHorizontal = project.seismicHorizAccel();
    in.seismicVertical = project.seismicVertAccel();
    in.seismicHorizontalAdequacy = project.seismicHorizAccelAdequacy();
    in.seismicVerticalAdequacy = project.seismicVertAccelAdequacy();
    const auto* na = dynamic_cast<const Node*>(a);
    const auto* nb = dynamic_cast<const Node*>(b);
    double poreMoment = 0.0;
    in.hasPoreWater = na && nb && z->poreWaterResultant(*na, *nb, in.poreForce, poreMoment);
    in.materialCheck = materialCheck;
    in2d::lineForces(in, shear, normal, moment);
}

} // namespace in2d
