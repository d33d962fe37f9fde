#pragma once

#include "geometry/Vector.h"

namespace geometry {

/// A 3 × 3 matrix value, entries row by row; built once and never changed.
class Matrix {
public:
    Matrix(const double& m11, const double& m12, const double& m13, const double& m21, const double& m22,
           const double& m23, const double& m31, const double& m32, const double& m33)
        : m_{m11, m12, m13, m21, m22, m23, m31, m32, m33} {}
    virtual ~Matrix();

    /// Entry at row i, column j (0-based).
    double at(int i, int j) const { return m_[3 * i + j]; }
    Matrix operator*(const Matrix& o) const;
    Vector operator*(const Vector& v) const;
    Matrix transpose() const;

private:
    double m_[9];
};

} // namespace geometry
