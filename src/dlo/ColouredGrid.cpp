/*
 * Gathers contour values at calculation points and turns a list of such samples into triangles for
 * drawing. contourSamples() reads the duals from the constraint rows; the ColouredGrid constructor
 * does all the triangulating, so its getters only hand out finished results.
 */
#include "dlo/ColouredGrid.h"

#include "cg/DelaunayTriangulation.h"
#include "cg/Node.h"
#include "dlo/ProjectOperations.h"
#include "dlo/Zone.h"
#include "lo/Node.h"
#include "mpl/Constraint.h"
#include "ult/CalculationPoint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace dlo {

ColouredGrid::ColouredGrid(std::vector<ContourSample> samples) : samples_(std::move(samples)) {
    if (samples_.empty())
        return;
    const auto [low, high] = std::minmax_element(
        samples_.begin(), samples_.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
    // Set before triangulating, so the range is known even when compute() fails and leaves no
    // triangles.
    minimum_ = low->value;
    maximum_ = high->value;

    // The triangulation keeps bare pointers; the nodes are declared first and so destroyed after
    // it.
    std::vector<std::unique_ptr<cg::PointNode>> nodes;
    cg::DelaunayTriangulation triangulation;
    triangulation.reserve(static_cast<int>(samples_.size()));
    for (const ContourSample& s : samples_) {
        nodes.push_back(std::make_unique<cg::PointNode>(s.x, s.y, s.value));
        triangulation.addNode(nodes.back().get());
    }
    if (!triangulation.compute())
        return;
    // Nodes went in one per sample and in order, so a face's node index is also the sample index.
    for (const cg::DelaunayFace& face : triangulation.faces())
        triangles_.push_back({face.node(0), face.node(1), face.node(2)});
}

std::vector<ContourSample> contourSamples(const eng::Project& project, int component) {
    // Rows are addressed as 1, 2 and 4, so component 3 asks for row 4; code 0 skips the lookup and
    // leaves the value 0.
    const int code = component == 1 ? 1 : component == 2 ? 2 : component == 3 ? 4 : 0;
    std::vector<ContourSample> out;
    std::set<const ult::CalculationPoint*> seen;
    for (Zone* zone : discontinuityZones(project)) {
        if (!zone->is2D())
            continue;
        for (lo::Node* node : zone->nodes()) {
            const ult::CalculationPoint* point = node ? node->calculationPoint() : nullptr;
            // Copies of a node in neighbouring zones share their point: each point counts once.
            if (!point || !seen.insert(point).second)
                continue;
            ContourSample s;
            s.x = point->x();
            s.y = point->y();
            s.z = point->z();
            if (code != 0)
                if (const mpl::Constraint* row = point->constraint(code))
                    s.value = row->dual();
            out.push_back(s);
        }
    }
    return out;
}

} // namespace dlo
