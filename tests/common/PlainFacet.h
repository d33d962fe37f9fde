#pragma once
// A facet with no form of its own, for tests of what the facet level itself does.

#include "kfx/shapes/Facet.h"

namespace vireo_test {

/// The facet level alone: the ordered points and lines, their links and the plane queries.
class PlainFacet : public kfx::Facet {
public:
    PlainFacet() = default;
};

} // namespace vireo_test
