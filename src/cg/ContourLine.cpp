/*
 * Keeps a growing list of owned segments; clear() empties it but leaves the level as set.
 */
#include "cg/ContourLine.h"

namespace cg {

ContourLine::ContourLine() = default;

ContourLine::~ContourLine() = default;

void ContourLine::clear() { segments_.clear(); }

void ContourLine::addSegment(const geometry::Point& a, const geometry::Point& b) {
    segments_.push_back(std::make_unique<geometry::StraightLine>(a, b));
}

} // namespace cg
