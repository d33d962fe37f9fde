#pragma once

#include "eng/PhysicalDefinition.h"

namespace lo {

class PotentialConnection;

/// The definitions of a layout-optimisation zone: what a candidate member would violate under
/// the last solution, and the factor of the zone's adjacent distance.
class PhysicalDefinition : public eng::PhysicalDefinition {
public:
    PhysicalDefinition() = default;
    /// The violation ratio of the candidate (above 1 where it would carry more than its
    /// capacity). Called from many threads at once: must only read. 0 here.
    virtual double check(const PotentialConnection&) const { return 0.0; }
    /// The factor of the adjacent distance that the definition asks for; 1.0 here.
    virtual double localMultiplier() const { return 1.0; }
};

} // namespace lo
