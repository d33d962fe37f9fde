#pragma once

#include "kfx/object/Variant.h"
#include "so/Base.h"

#include <QImage>

namespace geometry {
class Point;
}

namespace so {

/// The base of the views drawn as faces or as bodies of a thickness: a thickness value that
/// updates the view when assigned, a scale applied to it, and the facet colours.
class Facet : public Shape {
public:
    explicit Facet(kfx::Object* object);
    ~Facet() override;

    bool variantChanged(kfx::Variant& changed) override;
    /// facetDefaultColor and facetSelectColor; the edge colour is kept.
    void resetColors() override;
    /// Assigns the thickness (m), which redraws the view.
    void setThickness(double thickness) override;

    /// The thickness (m); 0 while undefined.
    virtual double thickness() const { return thickness_.toDouble(); }
    virtual kfx::Variant& thicknessVariant() { return thickness_; }
    /// The factor on the thickness; shown at the next update.
    virtual void setThicknessScale(const double& scale) { thicknessScale_ = scale; }
    virtual double thicknessScale() const { return thicknessScale_; }
    /// The view rendered into an image, the positions of the given points placed in it; a null
    /// image here.
    virtual QImage facetImage(int width, int height, geometry::Point* points = nullptr);

protected:
    /// A view left out of the scene (attached false) until the derived class calls
    /// attachToParent, as Base's.
    Facet(kfx::Object* object, bool attach);

private:
    kfx::Variant thickness_;
    double thicknessScale_ = 1.0;
};

} // namespace so
