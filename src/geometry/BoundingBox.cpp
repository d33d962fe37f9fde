/*
 * Grows a box by comparing each limit on its own, and tests its state. The inverted limits of the
 * empty box make the first addition work without a special case.
 */
#include "geometry/BoundingBox.h"

#include "kfxcore/Compare.h"

namespace kfx {

namespace {
// Two independent tests, not an else-if: the first value added to an empty box must set both
// limits, so 5 gives lo = hi = 5. A NaN fails both tests and changes nothing.
void extend(double& lo, double& hi, double v) {
    if (v < lo)
        lo = v;
    if (v > hi)
        hi = v;
}
} // namespace

void BoundingBox::addPoint(const geometry::Point& p) {
    extend(minX_, maxX_, p.x());
    extend(minY_, maxY_, p.y());
    extend(minZ_, maxZ_, p.z());
}

void BoundingBox::addBox(const BoundingBox& o) {
    if (o.minX_ < minX_)
        minX_ = o.minX_;
    if (o.minY_ < minY_)
        minY_ = o.minY_;
    if (o.minZ_ < minZ_)
        minZ_ = o.minZ_;
    if (o.maxX_ > maxX_)
        maxX_ = o.maxX_;
    if (o.maxY_ > maxY_)
        maxY_ = o.maxY_;
    if (o.maxZ_ > maxZ_)
        maxZ_ = o.maxZ_;
}

void BoundingBox::addBall(const geometry::Point& centre, const double& radius) {
    const double c[3] = {centre.x(), centre.y(), centre.z()};
    double* lo[3] = {&minX_, &minY_, &minZ_};
    double* hi[3] = {&maxX_, &maxY_, &maxZ_};
    for (int i = 0; i < 3; ++i) {
        if (c[i] - radius < *lo[i])
            *lo[i] = c[i] - radius;
        if (c[i] + radius > *hi[i])
            *hi[i] = c[i] + radius;
    }
}

bool BoundingBox::isEmpty() const {
    return minX_ == 1e30 && minY_ == 1e30 && minZ_ == 1e30 && maxX_ == -1e30 && maxY_ == -1e30 &&
           maxZ_ == -1e30;
}

// An empty box is not valid, since its limits sit at ±1e30. The order of minimum and maximum is
// not checked.
bool BoundingBox::isValid() const {
    return isFinite(minX_) && isFinite(minY_) && isFinite(minZ_) && isFinite(maxX_) && isFinite(maxY_) &&
           isFinite(maxZ_);
}

} // namespace kfx
