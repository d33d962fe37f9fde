#pragma once

#include "geometry/Point.h"
#include "kfx/shapes/ShapeView.h"
#include "so/Base.h"

#include <vector>

class SoCone;
class SoCylinder;
class SoRotation;
class SoRotationXYZ;
class SoSeparator;
class SoTranslation;

namespace kfx {
class BaseLoad;
}

namespace so {

class ViewSettings;

/// The rotation angles (about x, then y, then z, as the nodes apply them) that turn the +y axis
/// onto the direction d. With zeroX, an x component of 0 (tolerant) leaves the y angle 0.
void axisAngles(double dx, double dy, double dz, bool zeroX, double& ax, double& ay, double& az);

/// The force an arrow of the load points along, in global axes: a load given in its straight
/// line's local axes is turned to global ones; one in local axes on no shape has none (0, 0, 0).
void drawnForce(const kfx::BaseLoad& load, double& fx, double& fy, double& fz);

/// Turns the rotation nodes (about x, y, z) onto the force and answers its unit vector, zero for
/// no force.
void turnOnto(SoRotationXYZ* const (&rotations)[3], double fx, double fy, double fz, double& ux, double& uy,
              double& uz);

/// The arrow sizes that follow the model size and the arrow settings (m).
struct ArrowSizes {
    double s = 0.0;      ///< the scale: arrowScale × model size × 0.175
    double head = 0.0;   ///< head height
    double radius = 0.0; ///< head radius
    double shaft = 0.0;  ///< shaft length
    double shaftRadius = 0.0;
    static ArrowSizes current(const ViewSettings& settings);
};

/// The arrow length (head and shaft) of the last point-load or attached-load arrow drawn.
double& lastArrowLength();

/// A view that sits at a point of its own rather than at its object's geometry; moving the point
/// redraws it. It is also the model's marker: its position and one mark per load case.
class Annotation : public so::Shape, public geometry::Point, public kfx::MarkerView {
public:
    explicit Annotation(kfx::Object* object);
    /// A copy at the origin with the other annotation's colours and scale.
    Annotation(const Annotation& other);
    ~Annotation() override;

    virtual Annotation* clone() const;
    void build() override { built_ = true; }
    void update() override;
    void changed() override { update(); }
    double scale() const { return scale_; }
    void setScale(double scale) { scale_ = scale; }
    void moveBy(double dx, double dy, double dz);
    void setUsedInCurrentLoadCase(bool used);
    bool isUsedInCurrentLoadCase() const;

    using so::Shape::setColor;
    // The model's requests.
    void setColor(int kind, const kfx::Color& color) override { Base::setColor(kind, color); }
    void setTranslation(const geometry::Point& at) override { setXYZ(at.x(), at.y(), at.z()); }
    geometry::Point translation() const override { return geometry::Point(x(), y(), z()); }
    bool isTaken(int loadCase) const override;
    void setTaken(int loadCase, bool taken) override;

protected:
    SoSeparator* annotationSeparator_ = nullptr;

private:
    double scale_ = 1.0;
    std::vector<bool> usedByLoadCase_;
};

/// The arrow of a load attached to the model: a cone head on a cylinder shaft along the force,
/// its tip at its position. The load owns one template that is never drawn; its copies stand
/// where the load acts, in the scene root's load group, and are owned by the shapes that place
/// them.
class Arrow : public Annotation, public kfx::LoadView {
public:
    /// The template of a load.
    explicit Arrow(kfx::Object* load);
    /// A copy of the source (drawn, with the source's colours).
    explicit Arrow(Arrow* source);
    ~Arrow() override;

    /// Every arrow, templates and copies.
    static std::vector<Arrow*>& allArrows();
    static double& largestMagnitude();
    static double& smallestMagnitude();
    static void updateAll();
    static void registerLoad(double fx, double fy, double fz);
    static void registerMagnitude(double magnitude);

    Annotation* clone() const override;
    void build() override;
    void update() override;
    void placeArrow();
    void select() override;
    void deselect() override;
    bool followsModelParent() const override { return source_ == nullptr; }
    Arrow* sourceArrow() const { return source_; }
    const std::vector<Arrow*>& copies() const { return copies_; }
    SoCone* cone() const { return cone_; }
    SoCylinder* cylinder() const { return cylinder_; }
    SoTranslation* headTranslation() const { return headTranslation_; }
    SoRotationXYZ* rotation(int axis) const { return rotations_[axis]; }

    // The model's request: a copy placed where the load acts.
    kfx::MarkerView* createMarker() override { return static_cast<Arrow*>(clone()); }
    /// The arrow length the load views last computed from the settings.
    double arrowLength() const override { return lastArrowLength(); }
    /// A shift node before the arrow's nodes carries it; its position stays.
    void setShownOffset(const geometry::Vector& by) override;
    /// The shift node; null until the first shift.
    SoTranslation* shownShift() const { return shownShift_; }

private:
    void construct();

    Arrow* source_ = nullptr;
    std::vector<Arrow*> copies_;
    /// A copy's place in the scene root's load group.
    GroupSlot loadSlot_;
    SoSeparator* arrowSeparator_ = nullptr;
    SoSeparator* headSeparator_ = nullptr;
    SoSeparator* shaftSeparator_ = nullptr;
    SoCone* cone_ = nullptr;
    SoCylinder* cylinder_ = nullptr;
    SoTranslation* headTranslation_ = nullptr;
    SoTranslation* shaftTranslation_ = nullptr;
    SoRotationXYZ* rotations_[3] = {};
    SoTranslation* shownShift_ = nullptr;
};

/// A support drawn as up to three cones whose tips meet at its position, one for each fixed
/// direction; it lives in the scene root's support group.
class Support : public Annotation {
public:
    explicit Support(kfx::Object* support);
    Support(const Support& other);
    ~Support() override;

    Annotation* clone() const override { return new Support(*this); }
    void build() override;
    void update() override;
    void placeCones();
    /// The view that picking a cone leads to.
    void setPickTarget(Base* view);
    bool followsModelParent() const override { return false; }
    SoCone* cone(int i) const { return cones_[i]; }

private:
    void construct();

    GroupSlot supportSlot_;
    SoSeparator* supportSeparator_ = nullptr;
    SoTranslation* position_ = nullptr;
    SoTranslation* coneTranslations_[3] = {};
    SoSeparator* coneSeparators_[3] = {};
    SoCone* cones_[3] = {};
    SoRotation* rotations_[3][3] = {};
};

} // namespace so
