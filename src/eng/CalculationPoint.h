#pragma once

#include "kfx/shapes/Point.h"

namespace eng {

/// A model point at which an analysis layer evaluates its problem (a ground-structure node sits
/// on each). It adds no data to the point, only its own class, so that the layers can tell
/// calculation points apart and create them by class name.
class CalculationPoint : public kfx::Point {
    KFX_OBJECT(CalculationPoint, kfx::Point)
public:
    /// A point at the origin.
    CalculationPoint() = default;
    CalculationPoint(const double& x, const double& y, const double& z) : kfx::Point(x, y, z) {}
    /// The prototype constructor.
    explicit CalculationPoint(int prototype) : kfx::Point(prototype) {}
    CalculationPoint* create() const override { return new CalculationPoint(); }

    /// "eng_CalculationPoint" carrying the attributes of a point.
    KFX_SHAPE_XML_OPERATIONS

    bool isCalculationPoint() const override { return true; }
    bool showIdAttribute() const override { return false; }

private:
    kfx::XmlValues levelValues_;
};

} // namespace eng
