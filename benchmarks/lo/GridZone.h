// A solid zone of the layout on a square grid of nodes, for the benchmarks of its candidate list.
#pragma once

#include "lo/Node.h"
#include "lo/PotentialConnection.h"
#include "lo/Zone.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"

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

/// A fresh matrix with one current problem; the previous run's objects are gone by now.
inline void freshMatrix() {
    ult::Matrix::destroy();
    ult::Matrix& matrix = *ult::Matrix::instance();
    matrix.setCurrentProblem(matrix.addProblem());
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
