/*
 * Evaluates a linear field over one triangle by solving for barycentric weights; node coordinates
 * come from the triangulation passed in, which the stored indices must refer to.
 */
#include "cg/DelaunayFace.h"

#include "cg/DelaunayTriangulation.h"
#include "geometry/NMatrix.h"

namespace cg {

DelaunayFace::DelaunayFace(int n0, int n1, int n2, const geometry::Point& centre, double radius)
    : node0_(n0), node1_(n1), node2_(n2), centre_(centre), radius_(radius) {}

DelaunayFace::~DelaunayFace() = default;

double DelaunayFace::interpolate(const DelaunayTriangulation& triangulation, const geometry::Point& p,
                                 double f0, double f1, double f2) const {
    geometry::NMatrix a(3, 3), work(3, 4);
    const int nodes[3] = {node0_, node1_, node2_};
    // The weights must reproduce x and y and sum to 1; at the centroid each is 1/3, so values 3,
    // 6, 9 give 6.
    for (int j = 0; j < 3; ++j) {
        a.row(0)[j] = triangulation.x(nodes[j]);
        a.row(1)[j] = triangulation.y(nodes[j]);
        a.row(2)[j] = 1.0;
    }
    const double b[3] = {p.x(), p.y(), 1.0};
    double l[3] = {0.0, 0.0, 0.0};
    geometry::solveLinearSystem(l, work.table(), a.table(), b, 3, 1e-12);
    // Outside the triangle a weight turns negative, so the result extrapolates.
    return l[0] * f0 + l[1] * f1 + l[2] * f2;
}

bool DelaunayFace::operator==(const DelaunayFace& other) const {
    return node0_ == other.node0_ && node1_ == other.node1_ && node2_ == other.node2_ &&
           centre_ == other.centre_ && radius_ == other.radius_;
}

} // namespace cg
