/*
 * Multiplies and transposes 3 × 3 matrices by value: each result is built apart from the operands,
 * so they stay unchanged and a matrix may be multiplied by itself.
 */
#include "geometry/Matrix.h"

namespace geometry {

Matrix::~Matrix() = default;

Matrix Matrix::operator*(const Matrix& o) const {
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0.0;
            for (int k = 0; k < 3; ++k)
                s += at(i, k) * o.at(k, j);
            r[3 * i + j] = s;
        }
    return {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]};
}

Vector Matrix::operator*(const Vector& v) const {
    double r[3];
    for (int i = 0; i < 3; ++i) {
        double s = 0.0;
        for (int j = 0; j < 3; ++j)
            s += at(i, j) * v[j];
        r[i] = s;
    }
    return {r[0], r[1], r[2]};
}

// Entries are listed column by column, so m_[3], at (1, 0) here, lands at (0, 1).
Matrix Matrix::transpose() const { return {m_[0], m_[3], m_[6], m_[1], m_[4], m_[7], m_[2], m_[5], m_[8]}; }

} // namespace geometry
