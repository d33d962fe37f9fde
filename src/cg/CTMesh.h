#pragma once

#include "geometry/Point.h"

#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace cg {

class CTEdge;
class CTFace;

/// A vertex of the facet mesh (z = 0); its index is its position in the mesh's vertex list.
class CTVertex : public geometry::Point {
public:
    CTVertex(double x, double y, bool boundary, int index);
    ~CTVertex() override;

    bool isBoundary() const { return boundary_; }
    int index() const { return index_; }
    /// Half-edges that start here, rebuilt by CTMesh::linkHalfEdges.
    const std::vector<CTEdge*>& outgoing() const { return outgoing_; }

private:
    friend class CTMesh;
    bool boundary_;
    int index_;
    std::vector<CTEdge*> outgoing_;
};

/// A half-edge from one vertex to another, with the face on its left.
class CTEdge {
public:
    CTEdge(CTVertex* from, CTVertex* to);
    virtual ~CTEdge();

    CTVertex* from() const { return from_; }
    CTVertex* to() const { return to_; }
    CTEdge* twin() const { return twin_; }
    /// 1 for a lone half-edge or the first of a pair, 0 for the second of a pair.
    int primary() const { return primary_; }
    CTEdge* next() const { return next_; }
    CTEdge* previous() const { return previous_; }
    CTFace* face() const { return face_; }

    double length() const;
    /// The unit vector from start to end (NaN components for a zero-length edge).
    geometry::Vector unitDirection() const;
    /// (x0 + t (x1 - x0), y0 + t (y1 - y0), 0).
    geometry::Point pointAt(double t) const;
    /// True when the closed segments cross; false when they share a vertex or are nearly parallel.
    bool intersects(const CTEdge& other) const;

private:
    friend class CTMesh;
    CTVertex* from_;
    CTVertex* to_;
    CTEdge* twin_ = nullptr;
    int primary_ = 1;
    CTEdge* next_ = nullptr;
    CTEdge* previous_ = nullptr;
    CTFace* face_ = nullptr;
};

/// A face of the mesh: one of its half-edges and its position in the face list.
class CTFace {
public:
    CTFace(CTEdge* edge, int id);
    virtual ~CTFace();

    CTEdge* edge() const { return edge_; }
    int id() const { return id_; }
    /// The half-edges from edge() along next, in cycle order (anticlockwise).
    std::vector<CTEdge*> edges() const;
    int edgeCount() const { return static_cast<int>(edges().size()); }
    /// Winding test of the point over the face's half-edges; a point on a vertex is outside.
    bool contains(const geometry::Point& p) const;
    /// The diagonal's midpoint lies inside and it crosses none of the face's half-edges.
    bool isValidDiagonal(const CTEdge& diagonal) const;

private:
    friend class CTMesh;
    CTEdge* edge_;
    int id_;
    int size_ = 0;
};

/// Half-edge mesh of a plane facet, built by cutting its sides into pieces of about the element
/// size, laying a grid of interior points, joining vertices by a restricted Gabriel graph and
/// cutting every face of more than three sides by ear diagonals.
class CTMesh {
public:
    CTMesh();
    virtual ~CTMesh();
    CTMesh(const CTMesh&) = delete;
    CTMesh& operator=(const CTMesh&) = delete;

    /// Appends a boundary vertex unless the last vertex made is at (x, y, 0).
    void addBoundaryPoint(double x, double y);
    /// Meshes the boundary vertices added so far with element size h.
    void mesh(double h);

    int numVertices() const { return static_cast<int>(vertices_.size()); }
    const CTVertex& vertex(int i) const { return *vertices_.at(static_cast<std::size_t>(i)); }
    int numBoundaryVertices() const { return static_cast<int>(boundaryVertices_.size()); }
    int numFaces() const { return static_cast<int>(faces_.size()); }
    const CTFace& face(int i) const { return *faces_.at(static_cast<std::size_t>(i)); }
    int numHalfEdges() const { return static_cast<int>(halfEdges_.size()); }
    int numSidePieces() const { return static_cast<int>(sidePieces_.size()); }

    /// Winding test of a point over a list of edges: the summed angles seen across them exceed
    /// 0.1 in magnitude. A point on a vertex gives an undefined angle and counts as outside.
    static bool isInside(const geometry::Point& p, const std::vector<CTEdge*>& edges);

private:
    CTVertex* newVertex(double x, double y, bool boundary);
    void buildSides();
    void addInteriorPoints(double h);
    void cutSide(CTEdge* side, double h);
    void connectVertices(double d);
    void addEdgePair(CTVertex* p, CTVertex* q);
    void linkHalfEdges();
    void buildFaces();
    bool splitFace(CTFace* face);
    /// Whether a half-edge already joins the two vertices, in either direction.
    bool isJoined(const CTVertex* a, const CTVertex* b) const;

    std::vector<std::unique_ptr<CTVertex>> vertices_;
    std::vector<std::unique_ptr<CTFace>> faces_;
    std::vector<CTVertex*> cutVertices_;
    std::vector<CTVertex*> boundaryVertices_;
    std::vector<std::unique_ptr<CTEdge>> halfEdges_;
    std::vector<std::unique_ptr<CTEdge>> sides_;
    std::vector<std::unique_ptr<CTEdge>> sidePieces_;
    std::set<std::pair<int, int>> pieceEnds_;
    /// Vertex index pairs (smaller first) that a half-edge joins.
    std::set<std::pair<int, int>> joined_;
    int faceCounter_ = 0;
    int vertexCounter_ = 0;
};

} // namespace cg
