#pragma once

#include "geometry/Point.h"
#include "geometry/Vector.h"

#include <QString>
#include <map>
#include <tuple>
#include <vector>

namespace kfx {
class Point;
class StraightLine;
} // namespace kfx

namespace lo {

class Connection;
class Node;
class Project;
class Zone;

/// One step of geometry evolution: the evolving boundaries of the project move by the jumps of
/// the last solve's mechanism, new points are inserted where a moved boundary bends, and the
/// outline is repaired. The step is planned in full before the model is touched, so that every
/// failure the plan can meet leaves the model as it was; when an edit or the validation fails
/// later, the model is put back as it was before the step.
class GeometryEvolution {
public:
    /// Shortest displacement that moves anything, and shortest difference between two that counts.
    static constexpr double shortest = 0.001;
    /// Distance from a node at which a new boundary point is inserted.
    static constexpr double insertDistance = 0.0001;
    /// Cosine below which a displacement points away along the boundary.
    static constexpr double awayCosine = -0.99;

    explicit GeometryEvolution(Project& project);

    /// Registers the connections of the solids along every evolving boundary, times timeStep.
    void collect(double timeStep);
    /// Registers one connection lying along an evolving boundary line.
    void addConnection(const Connection& connection, kfx::StraightLine* line, double timeStep);
    /// Works out every insertion and movement without changing the model.
    void plan();
    /// Inserts the planned points and moves them, then repairs the outline and validates it. On
    /// a failure the edits made are undone before the exception leaves.
    void apply();

    std::size_t recordCount() const { return records_.size(); }
    /// The planned moves, in order: the point (null for a point still to be inserted) and its
    /// displacement.
    struct Move {
        kfx::Point* point = nullptr;
        int record = -1; ///< the node next to which a new point goes, when point is null
        int edge = -1;
        bool moves = true; ///< false: a point is inserted and stays
        geometry::Vector displacement;
    };
    const std::vector<Move>& moves() const { return moves_; }

private:
    struct Edge {
        kfx::StraightLine* line = nullptr;
        geometry::Vector displacement;
        int neighbour = -1;
        bool empty() const { return !line && neighbour < 0; }
    };
    struct Record {
        const void* identity = nullptr; ///< the node's point object
        geometry::Point position;
        Edge edges[2];
    };

    int recordOf(const Node* node);
    void addEdge(int record, int neighbour, kfx::StraightLine* line, const geometry::Vector& displacement);
    void computeMovement(int record);
    void moveAlongEdge(int record, int edge, bool loneVertexEdge);
    void planSplit(int record, int edge, bool moves, const geometry::Vector& displacement);
    void planPointMove(kfx::Point* point, const geometry::Vector& displacement);
    /// The new point next to the node on the edge's side, with its zone, split into the line.
    kfx::Point* splitAt(const Record& record, const Edge& edge);

    Project& project_;
    std::vector<Record> records_;
    std::map<std::tuple<double, double, double>, kfx::Point*> vertices_;
    std::vector<Move> moves_;
    /// Points the plan inserts on each line, to refuse two at one place.
    std::multimap<kfx::StraightLine*, geometry::Point> plannedSplits_;
};

/// The external boundaries of the project linked into one chain in outline order, loops formed by
/// a crossing cut off, and the geometry validated.
class BoundaryRepair {
public:
    struct Record {
        Zone* zone = nullptr;
        kfx::StraightLine* line = nullptr;
        kfx::Point* start = nullptr;
        kfx::Point* end = nullptr;
        bool removed = false;
    };

    explicit BoundaryRepair(Project& project) : project_(project) {}
    /// Builds the chain; kfx::Exception "There is/are %1 external boundaries unlinked!" when some
    /// external boundary cannot be linked.
    void chainExternalBoundaries();
    /// Appends the record when it continues the chain, reversed when needed.
    bool appendToChain(Record record);
    /// Cuts off every loop of the chain at its crossing, then validates the geometry.
    void fixBoundaryOverlaps();
    const std::vector<Record>& chain() const { return chain_; }
    /// With keep set, the shapes that merges take out of the model stay (inactive) until the
    /// caller deletes them: an edit that may still be undone keeps them.
    void setKeepRemoved(bool keep) { keepRemoved_ = keep; }

private:
    Project& project_;
    std::vector<Record> chain_;
    bool keepRemoved_ = false;
};

} // namespace lo
