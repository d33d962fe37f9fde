#pragma once

#include "dxf/polygon/Line.h"

#include <cstdint>
#include <vector>

namespace polygon {

/// The result of a neighbour search of the sweep: the ends of the line found (or, when found is
/// 0, of the line the search settled for).
struct Neighbour {
    std::int32_t found = 0;
    Point first;
    Point second;
};

/// The sweep's event order: left to right; at one x first ends, then crossings, then second
/// ends, and among events of one kind the higher first.
bool eventLess(const Node& a, const Node& b);
/// Every point where two of the lines cross, found by a sweep from left to right over their end
/// events; one node per point with every line through it.
std::vector<Node> crossingNodes(std::vector<Node> endpoints);
/// Crossings sorted and those at one point united.
std::vector<Node> mergeCrossings(std::vector<Node> crossings);

} // namespace polygon
