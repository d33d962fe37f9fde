#pragma once

#include "cg/CTMesh.h"

#include <memory>
#include <vector>

namespace cg {

class ContourLine;
class PlaneFacet;

/// Meshes a plane facet into triangles of about a given element size and draws contour lines of
/// a field given at the mesh's vertices. The vertex count grows with the square of the facet's
/// extent over the element size: keep the element size large against the facet.
class CTDelaunay {
public:
    CTDelaunay();
    virtual ~CTDelaunay();
    CTDelaunay(const CTDelaunay&) = delete;
    CTDelaunay& operator=(const CTDelaunay&) = delete;

    /// Replaces the mesh by one of the facet with element size h (metres). False, with an empty
    /// mesh, when h is not a positive finite number, when h is so small against the facet that the
    /// mesh would exceed maxVertices, or when the facet has fewer than three distinct points or no
    /// area.
    bool mesh(const PlaneFacet& facet, double h);

    int numVertices() const;
    /// The point (x, y, 0) of vertex i. Vertex and face queries throw std::out_of_range for an
    /// index outside the mesh, or before the first mesh().
    geometry::Point vertex(int i) const;
    int numFaces() const;
    /// Clears the list and fills it with face i's vertex indices, anticlockwise. Faces of other
    /// than three vertices may occur; callers drawing triangles skip them.
    void faceVertices(int i, std::vector<int>& indices) const;
    /// The mesh of the last mesh() call, or null.
    const CTMesh* currentMesh() const { return mesh_.get(); }

    /// Fills the line with the segments along which the piecewise linear field, given by one value
    /// per vertex (indexed by vertex index), takes the level. Null values with a mesh of vertices
    /// throw std::invalid_argument.
    void contour(ContourLine& line, double level, const double* values) const;
    /// As above; fewer values than vertices throw std::invalid_argument.
    void contour(ContourLine& line, double level, const std::vector<double>& values) const;

    /// Upper bound on the vertices of one mesh.
    static constexpr int maxVertices = 20000;

private:
    const CTMesh& requireMesh() const;

    std::unique_ptr<CTMesh> mesh_;
};

} // namespace cg
