#pragma once

#include "cg/DelaunayFace.h"

#include <QString>
#include <vector>

namespace cg {

class Node;
class PlaneFacet;

/// Delaunay triangulation of plane points, taken from the lower convex hull of the points lifted
/// onto the paraboloid z = x² + y² (computed by qhull). Faces are anticlockwise. The nodes belong
/// to the caller and must outlive the triangulation's use of them.
class DelaunayTriangulation {
public:
    DelaunayTriangulation();
    virtual ~DelaunayTriangulation();
    DelaunayTriangulation(const DelaunayTriangulation&) = delete;
    DelaunayTriangulation& operator=(const DelaunayTriangulation&) = delete;

    /// Appends a node; its index is its position. A null node throws std::invalid_argument.
    void addNode(Node* node);
    void reserve(int n);
    int numNodes() const { return static_cast<int>(nodes_.size()); }
    double x(int i) const;
    double y(int i) const;

    /// compute(), then, when filter is set, removeFacesOutside(shapes). Answers compute()'s result.
    bool triangulate(const std::vector<const PlaneFacet*>& shapes, bool filter);
    /// Replaces the faces by the triangulation of the nodes. Fewer than three nodes, or nodes all
    /// on one line, give no face and true. False when a node has a coordinate that is not a finite
    /// number or the hull computation failed; the faces are then empty and errorText() says why.
    bool compute();
    /// Keeps only the faces whose centroid lies strictly inside at least one of the facets.
    void removeFacesOutside(const std::vector<const PlaneFacet*>& shapes);

    const std::vector<DelaunayFace>& faces() const { return faces_; }
    /// The hull computation's message after a failed compute(); empty otherwise.
    const QString& errorText() const { return errorText_; }

    /// Fans a hull facet of count node indices, sorted by angle about their centroid, into
    /// triangles; fewer than three indices give nothing.
    void addFacet(int count, const int* indices);
    /// Appends the triangle anticlockwise with its circumscribed circle; collinear triangles and
    /// those with a radius of 1e6 or more are dropped.
    void addTriangle(int i0, int i1, int i2);

private:
    bool allCollinear() const;

    std::vector<DelaunayFace> faces_;
    std::vector<Node*> nodes_;
    QString errorText_;
};

} // namespace cg
