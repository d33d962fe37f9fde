// A solid zone of the layout on a square grid of nodes, for the benchmarks of its candidate list.
#pragma once

#include "lo/Node.h"
#include "lo/PotentialConnection.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"
#include "ult/SolveRun.h"

#include <memory>
#include <vector>

namespace gridbench {

/// A zone whose candidates are plain potential connections.
class GridZone : public lo::Zone {
public:
    lo::PotentialConnection* createPotentialConnection(lo::Node* a, lo::Node* b) override {
        return new lo::PotentialConnection(a, b);
    }
};

/// A fresh run whose program has one current problem, joined by the zone.
inline std::unique_ptr<ult::SolveRun> freshRun(lo::Zone& zone) {
    auto run = std::make_unique<ult::SolveRun>(mpl::BrandClp);
    ult::Matrix& matrix = run->matrix();
    matrix.setCurrentProblem(matrix.addProblem());
    zone.setSolveRun(run.get());
    return run;
}

/// Width × width nodes at unit spacing, given to the zone; the caller keeps them.
inline std::vector<std::unique_ptr<lo::Node>> fillGrid(lo::Zone& zone, int width) {
    std::vector<std::unique_ptr<lo::Node>> nodes;
    for (int j = 0; j < width; ++j)
        for (int i = 0; i < width; ++i) {
            nodes.push_back(std::make_unique<lo::Node>(static_cast<ult::CalculationPoint*>(nullptr)));
            nodes.back()->setX(i);
            nodes.back()->setY(j);
            zone.addNode(nodes.back().get());
        }
    return nodes;
}

} // namespace gridbench
