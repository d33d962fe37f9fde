#pragma once

#include "geometry/Point.h"
#include "geometry/Vector.h"
#include "kfx/shapes/ShapeView.h"

namespace kfx {
class BaseSupport;
}

namespace eng {

class Zone;

/// What a zone asks of the scene views of its shapes beyond colours: the support marks. The view
/// layer implements it on the views of points and lines; without it the zone draws nothing.
class ZoneShapeView : public kfx::ShapeView {
public:
    /// A point's view shows the support of its vertex zone.
    virtual void showSupport(const kfx::BaseSupport& support) { (void)support; }
    /// A line's view draws the support and water-boundary symbol (kind 0 to 3) of the boundary
    /// from p to q on the side of the normal; single when one solid lies next to it.
    virtual void showBoundarySymbol(const kfx::BaseSupport& support, int kind, const geometry::Point& p,
                                    const geometry::Point& q, const geometry::Vector& normal, bool single) {
        (void)support;
        (void)kind;
        (void)p;
        (void)q;
        (void)normal;
        (void)single;
    }
};

/// A drawing writer that takes support symbols (the plot export implements it).
class SupportSymbolWriter {
public:
    virtual ~SupportSymbolWriter() = default;
    virtual void writeSupportSymbol(const geometry::Point& p, const geometry::Point& q,
                                    const geometry::Vector& normal, const kfx::BaseSupport& support) = 0;
};

} // namespace eng
