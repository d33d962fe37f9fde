#include "in2d/PotentialSlipLine.h"

#include "dlo/Zone.h"
#include "in2d/LineForces.h"
#include "in2d/Node.h"
#include "in2d/SolveContext.h"
#include "in2d/Zone.h"
#include "ult/CalculationPoint.h"

#include <algorithm>
#include <cmath>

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

/// What the forces on every segment of the zone share in the current solve.
LineForceInput zoneForceInput(const Zone& z, const SolveContext& project, bool materialCheck) {
    LineForceInput in;
    in.rotationAllowed = project.rotationFlag() == 2 || project.rotationFlag() == 3;
    in.rotationsActive = project.rotationsActive();
    in.zoneDimension = z.dimension();
    in.unitWeight = z.unitWeight();
    const int current = project.currentLoadCase();
    in.selfWeightFactor = current >= 0 && static_cast<std::size_t>(current) < z.preparedCount()
                              ? z.selfWeightFactor(static_cast<std::size_t>(current))
                              : 1.0;
    in.adequacy = project.currentAdequacy();
    in.weightAdequacy = z.adequacy();
    in.seismicHorizontal = project.seismicHorizAccel();
    in.seismicVertical = project.seismicVertAccel();
    in.seismicHorizontalAdequacy = project.seismicHorizAccelAdequacy();
    in.seismicVerticalAdequacy = project.seismicVertAccelAdequacy();
    in.materialCheck = materialCheck;
    return in;
}

/// Whether the segment between the nodes may carry a moment under the rotation flag.
bool slipLineRotationAllowed(int rotationFlag, const Zone& z, const lo::Node& a, const lo::Node& b) {
    switch (rotationFlag) {
    case 1:
        return z.dimension() == 2 || z.commonTwinZone(&a, &b);
    case 2:
    case 3:
        return true;
    default:
        return false;
    }
}

/// The forces on the segment from a to b of length l (not 0) with the zone's shared input and
/// the duals at its ends; dx and dy: b's point less a's. in is the caller's copy of the shared
/// input, completed here. listed: the segment's entry in the zone's candidate list, whose soil
/// column the zone keeps from scan to scan (dlo::Zone::listedColumnIntegrals); noEntry for another.
constexpr std::size_t noEntry = static_cast<std::size_t>(-1);
void segmentForces(LineForceInput& in, const Zone& z, const lo::Node& a, const lo::Node& b,
                   const EndDuals& start, const EndDuals& end, const Node* na, const Node* nb, double dx,
                   double dy, double l, double& shear, double& normal, double& moment,
                   std::size_t listed = noEntry) {
    in.start = start;
    in.end = end;
    in.length = l;
    in.c = dx / l;
    in.s = dy / l;
    if (in.zoneDimension == 3 && in.unitWeight != 0.0) {
        const dlo::ColumnRecord column =
            listed == noEntry ? z.columnIntegrals(a, b) : z.listedColumnIntegrals(listed, a, b);
        in.columnArea = column[3];
        in.columnMomentX = column[4];
        in.columnMomentY = column[5];
    }
    double poreMoment = 0.0;
    in.hasPoreWater = na && nb && z.poreWaterResultant(*na, *nb, in.poreForce, poreMoment);
    in2d::lineForces(in, shear, normal, moment);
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
    const double l = length();
    if (!b || !a->calculationPoint() || !b->calculationPoint() || l == 0.0 || !z)
        return;
    const SolveContext& project = z->solveContext();
    LineForceInput in = zoneForceInput(*z, project, materialCheck);
    in.rotationAllowed = slipLineRotationAllowed(project.rotationFlag(), *z, *a, *b);
    const ult::CalculationPoint& pa = *a->calculationPoint();
    const ult::CalculationPoint& pb = *b->calculationPoint();
    segmentForces(in, *z, *a, *b, dualsAt(*a), dualsAt(*b), dynamic_cast<const Node*>(a),
                  dynamic_cast<const Node*>(b), pb.x() - pa.x(), pb.y() - pa.y(), l, shear, normal, moment);
}

bool PotentialSlipLine::endDualsAlong(double t, EndDuals& duals) const {
    const lo::Node* a = startNode();
    const lo::Node* b = endNode();
    if (!a || !b)
        return false;
    const EndDuals start = dualsAt(*a);
    const EndDuals end = dualsAt(*b);
    duals.x = start.x + t * (end.x - start.x);
    duals.y = start.y + t * (end.y - start.y);
    duals.rotation = start.rotation + t * (end.rotation - start.rotation);
    return true;
}

bool PotentialSlipLine::pieceForces(const geometry::Point& from, const geometry::Point& to,
                                    const EndDuals& atFrom, const EndDuals& atTo, double& shear,
                                    double& normal, double& moment) const {
    const lo::Node* a = startNode();
    const lo::Node* b = endNode();
    const auto* z = a ? dynamic_cast<const Zone*>(a->zone()) : nullptr;
    const double l = from.distance(to);
    if (!b || !z || z->dimension() != 3 || !(l > 0.0))
        return false;
    const SolveContext& project = z->solveContext();
    LineForceInput in = zoneForceInput(*z, project, false);
    in.rotationAllowed = slipLineRotationAllowed(project.rotationFlag(), *z, *a, *b);
    in.start = atFrom;
    in.end = atTo;
    in.length = l;
    in.c = (to.x() - from.x()) / l;
    in.s = (to.y() - from.y()) / l;
    if (in.unitWeight != 0.0) {
        dlo::ColumnRecord column{};
        if (!z->columnIntegralsBetween(from, to, column))
            return false;
        in.columnArea = column[3];
        in.columnMomentX = column[4];
        in.columnMomentY = column[5];
    }
    in2d::lineForces(in, shear, normal, moment);
    return true;
}

// ---------------------------------------------------------------- scan

SlipLineScan::SlipLineScan(const Zone& zone, std::vector<std::unique_ptr<CandidateCheck>> checks)
    : zone_(zone), checks_(std::move(checks)) {
    const SolveContext& project = zone.solveContext();
    common_ = zoneForceInput(zone, project, true);
    rotationFlag_ = project.rotationFlag();
    for (const auto& check : checks_)
        readsFigures_ = readsFigures_ || (check && check->readsFigures());
    // Every scan of a solve weighs the same candidates: their soil columns are kept by the zone,
    // with room made here, before the scan's threads share the entries out.
    if (readsFigures_ && common_.zoneDimension == 3 && common_.unitWeight != 0.0 &&
        zone.usesConnectivityList())
        if (const lo::PCL* list = zone.fullGroundStructure())
            zone.keepListedColumns(static_cast<std::size_t>(list->size()));
    // The ends this scan can judge: the zone's own nodes, whose zone is this one.
    const auto& nodes = zone.nodes();
    ends_.reserve(nodes.size());
    std::size_t size = 16;
    while (size < 2 * nodes.size())
        size *= 2;
    slots_.assign(size, {nullptr, 0});
    std::vector<lo::Zone*> owners;
    for (const lo::Node* node : nodes) {
        if (!node || node->zone() != &zone)
            continue;
        auto& slot = slots_[slotOf(node)];
        if (slot.second != 0)
            continue; // a node listed twice keeps its first end
        End end;
        end.point = node->calculationPoint();
        end.node = dynamic_cast<const Node*>(node);
        end.position = {node->x(), node->y(), node->z()};
        if (readsFigures_)
            end.duals = dualsAt(*node);
        if (rotationFlag_ == 1)
            if (lo::Zone* owner = dlo::Zone::twinOwner(node)) {
                const auto found = std::find(owners.begin(), owners.end(), owner);
                end.twinOwner = static_cast<int>(found - owners.begin());
                if (found == owners.end())
                    owners.push_back(owner);
            }
        ends_.push_back(end);
        slot = {node, static_cast<std::uint32_t>(ends_.size())};
    }
    // Along edges, a segment carries a moment in a boundary, or between nodes whose twin owners
    // share a zone: the answer for each pair of owners.
    ownerCount_ = owners.size();
    sharedOwners_.resize(ownerCount_ * ownerCount_);
    for (std::size_t i = 0; i < ownerCount_; ++i)
        for (std::size_t j = 0; j < ownerCount_; ++j)
            sharedOwners_[i * ownerCount_ + j] =
                dlo::Zone::commonZoneOfTwinOwners(owners[i], owners[j]) != nullptr;
}

std::size_t SlipLineScan::slotOf(const lo::Node* node) const {
    const std::size_t mask = slots_.size() - 1;
    // Fibonacci hashing of the address: nodes are allocated apart by their size, so its low bits
    // alone would crowd the table.
    std::size_t s =
        static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(node) * 0x9E3779B97F4A7C15ULL) >> 32) &
        mask;
    while (slots_[s].second != 0 && slots_[s].first != node)
        s = (s + 1) & mask;
    return s;
}

const SlipLineScan::End* SlipLineScan::endOf(const lo::Node* node) const {
    const auto& slot = slots_[slotOf(node)];
    return slot.second != 0 ? &ends_[slot.second - 1] : nullptr;
}

bool SlipLineScan::rotationAllowed(const End& start, const End& end) const {
    if (rotationFlag_ != 1)
        return common_.rotationAllowed;
    if (common_.zoneDimension == 2)
        return true;
    if (start.twinOwner < 0 || end.twinOwner < 0)
        return false;
    return sharedOwners_[static_cast<std::size_t>(start.twinOwner) * ownerCount_ +
                         static_cast<std::size_t>(end.twinOwner)] != 0;
}

bool SlipLineScan::violation(const lo::Node* a, const lo::Node* b, double& value) const {
    if (!a || !b) {
        value = 0.0;
        return true;
    }
    const End* ea = endOf(a);
    const End* eb = endOf(b);
    if (!ea || !eb)
        return false;
    return judge(*ea, *eb, *a, *b, value, noEntry);
}

bool SlipLineScan::violations(const lo::PCL& list, int first, int last, double* values) const {
    // The list holds each node's pairs together: its start's end is looked up once a run.
    const lo::Node* start = nullptr;
    const End* atStart = nullptr;
    for (int i = first; i < last; ++i) {
        const lo::Node* a = list.startNode(i);
        const lo::Node* b = list.endNode(i);
        if (!a || !b) {
            values[i - first] = 0.0;
            continue;
        }
        if (a != start) {
            start = a;
            atStart = endOf(a);
        }
        const End* eb = endOf(b);
        if (!atStart || !eb || !judge(*atStart, *eb, *a, *b, values[i - first], static_cast<std::size_t>(i)))
            return false;
    }
    return true;
}

inline bool SlipLineScan::judge(const End& s, const End& e, const lo::Node& a, const lo::Node& b,
                                double& value, std::size_t entry) const {
    CandidateFigures figures;
    if (readsFigures_) {
        if (!s.point || !e.point)
            return false;
        // The ends' positions are their points' coordinates: Point::distance's arithmetic on
        // them, without its calls.
        const double dx = s.position.x - e.position.x;
        const double dy = s.position.y - e.position.y;
        const double dz = s.position.z - e.position.z;
        figures.length = std::sqrt(dx * dx + dy * dy + dz * dz);
        figures.start = s.position;
        figures.end = e.position;
        if (figures.length != 0.0) {
            LineForceInput in = common_;
            in.rotationAllowed = rotationAllowed(s, e);
            segmentForces(in, zone_, a, b, s.duals, e.duals, s.node, e.node, e.position.x - s.position.x,
                          e.position.y - s.position.y, figures.length, figures.dual.shear,
                          figures.dual.normal, figures.dual.moment, entry);
        }
    }
    double r = 0.0;
    for (const auto& check : checks_) {
        const double d = check ? check->violation(figures) : 0.0;
        if (d > r)
            r = d;
    }
    value = r;
    return true;
}

} // namespace in2d
