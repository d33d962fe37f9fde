#pragma once

#include "so/Base.h"

#include <memory>

class SoComplexity;
class SoCylinder;
class SoDrawStyle;
class SoPointSet;
class SoRotation;
class SoSeparator;
class SoSphere;
class SoTranslation;
class SoVertexProperty;

namespace kfx {
class Point;
}

namespace so {

class Support;

/// The view of a model point: a dot of 10 pixels, a sphere or a cylinder standing along z, and
/// optionally a support marker at the point.
class Point : public Shape {
public:
    enum MarkerKind { Dot = 0, Sphere = 1, Cylinder = 2, Unset = 3 };

    explicit Point(kfx::Object* point);
    ~Point() override;

    void build() override;
    void update() override;
    /// pointDefaultColor and pointSelectColor; the edge colour is kept.
    void resetColors() override;
    /// A support marker for the support object at the point (replacing the one before); picking
    /// it picks the point.
    void hatch(kfx::Object* support) override;
    /// A vertex the drawing hides shows in its select colour while it is picked.
    void select() override;
    void deselect() override;

    void showAsDot();
    void showAsSphere();
    void showAsCylinder();
    /// A radius of 1000 or more, or below 0, is taken as 0; once the radius is 0 the marker turns
    /// into a dot and further radii are not stored.
    void setRadius(double radius);
    void setHeight(double height);
    double radius() const { return radius_; }
    double height() const { return height_; }
    int markerKind() const { return markerKind_; }
    kfx::Point* point() const;
    Support* supportMarker() const { return supportMarker_.get(); }
    SoSeparator* markerSeparator() const { return markerSeparator_; }

private:
    void switchTo(int kind);
    void detachMarker();
    void attachMarker();

    int markerKind_ = Unset;
    SoSeparator* markerSeparator_ = nullptr;
    SoTranslation* translation_ = nullptr;
    SoRotation* rotation_ = nullptr;
    SoVertexProperty* vertexProperty_ = nullptr;
    SoPointSet* pointSet_ = nullptr;
    double radius_ = 0.1;
    double height_ = 0.11;
    SoSphere* sphere_ = nullptr;
    SoCylinder* cylinder_ = nullptr;
    std::unique_ptr<Support> supportMarker_;
};

} // namespace so
