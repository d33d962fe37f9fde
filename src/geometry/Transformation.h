#pragma once

#include "geometry/Vector.h"

namespace kfx {

/// A displacement of a solid shape: the vector part is the translation, then the rotations
/// about the x, y and z axes (radians).
class Transformation : public geometry::Vector {
public:
    Transformation(const double& dx, const double& dy, const double& dz, const double& rx, const double& ry,
                   const double& rz)
        : geometry::Vector(dx, dy, dz), rx_(rx), ry_(ry), rz_(rz) {}
    Transformation(const Transformation&) = default;
    Transformation& operator=(const Transformation&) = default;
    ~Transformation() override;

    /// All six numbers multiplied by the factor (−1 gives the inverse displacement).
    Transformation operator*(double f) const {
        return {x() * f, y() * f, z() * f, rx_ * f, ry_ * f, rz_ * f};
    }
    double rotationX() const { return rx_; }
    double rotationY() const { return ry_; }
    double rotationZ() const { return rz_; }

private:
    double rx_;
    double ry_;
    double rz_;
};

} // namespace kfx
