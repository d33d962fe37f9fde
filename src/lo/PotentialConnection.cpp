#include "lo/PotentialConnection.h"

#include "kfx/core/Compare.h"
#include "kfx/core/Exception.h"
#include "lo/Connection.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"

#include <cmath>
#include <new>
#include <string>

namespace lo {

double PotentialConnection::violation(const Zone& zone) const {
    if (!start_ || !end_)
        return 0.0;
    const std::vector<const PhysicalDefinition*> definitions = zone.layoutDefinitions();
    return violation(definitions.data(), definitions.size());
}

double PotentialConnection::violation(const PhysicalDefinition* const* definitions, std::size_t count) const {
    if (!start_ || !end_)
        return 0.0;
    double r = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double d = definitions[i]->check(*this);
        if (d > r)
            r = d;
    }
    return r;
}

double PotentialConnection::length() const {
    if (!start_ || !end_)
        return 1e30;
    return start_->calculationPoint()->distance(*end_->calculationPoint());
}

bool PotentialConnection::isWithinLength(double limit) const {
    if (kfx::compare(length(), "<=", limit))
        return true;
    return start_->onSameBoundary(*end_, nullptr);
}

geometry::Point PotentialConnection::midPoint() const {
    const ult::CalculationPoint* a = start_->calculationPoint();
    const ult::CalculationPoint* b = end_->calculationPoint();
    return geometry::Point((a->x() + b->x()) * 0.5, (a->y() + b->y()) * 0.5, (a->z() + b->z()) * 0.5);
}

void PotentialConnection::coordinates(double& x1, double& y1, double& z1, double& x2, double& y2,
                                      double& z2) const {
    const ult::CalculationPoint* a = start_->calculationPoint();
    const ult::CalculationPoint* b = end_->calculationPoint();
    x1 = a->x();
    y1 = a->y();
    z1 = a->z();
    x2 = b->x();
    y2 = b->y();
    z2 = b->z();
}

double PotentialConnection::direction(const geometry::Point* end, bool yComponent) const {
    const ult::CalculationPoint* a = start_->calculationPoint();
    const ult::CalculationPoint* b = end_->calculationPoint();
    const double l = a->distance(*b);
    const double d = yComponent ? b->y() - a->y() : b->x() - a->x();
    if (!end)
        return std::fabs(d) / l;
    if (end == a)
        return d / l;
    if (end == b)
        return -d / l;
    return 0.0;
}

double PotentialConnection::directionX(const geometry::Point* end) const { return direction(end, false); }
double PotentialConnection::directionY(const geometry::Point* end) const { return direction(end, true); }

PCL::~PCL() = default;

PotentialConnection* PCL::add(Node* start, Node* end) {
    try {
        std::unique_ptr<PotentialConnection> p(zone_->createPotentialConnection(start, end));
        if (!p)
            return nullptr;
        entries_.push_back(std::move(p));
        return entries_.back().get();
    } catch (const std::bad_alloc&) {
        const std::string text = "Could not add new potential connection to memory (cannot store more than " +
                                 std::to_string(entries_.size()) +
                                 " potential connections). The analysis cannot go on with an incomplete set "
                                 "of potential connections.";
        throw kfx::Exception(text.c_str());
    }
}

void PCViolator::add() {
    if (!candidate_ || !candidate_->startNode())
        return;
    Zone* zone = candidate_->startNode()->zone();
    if (!zone)
        return;
    zone->appendConnection(zone->createConnection(*candidate_));
}

void CViolator::add() { candidate_->updateLPTerms(); }

} // namespace lo
