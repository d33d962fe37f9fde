#pragma once

#include "geometry/Point.h"
#include "so/Base.h"

class SoCoordinate3;
class SoCoordinate4;
class SoComplexity;
class SoDrawStyle;
class SoLineSet;
class SoBaseColor;
class SoNurbsCurve;
class SoSeparator;

namespace kfx {
class CurveLine;
class MultiArc;
class SingleArc;
} // namespace kfx

namespace so {

/// The centre of the circular arc from p to q with the signed central angle (radians).
geometry::Point arcCentre(const geometry::Point& p, const geometry::Point& q, double angle);
/// Where the tangents at a and b of the circle about c of radius r meet; h is half the angle
/// between a and b seen from c.
geometry::Point arcTangentPoint(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c,
                                double r, double h);
/// Writes the exact arc through four points at equal angular steps as a rational quadratic NURBS
/// of three segments.
void fillArcNurbs(SoCoordinate4* controlPoints, SoNurbsCurve* curve, const geometry::Point& p0,
                  const geometry::Point& p1, const geometry::Point& p2, const geometry::Point& p3,
                  const geometry::Point& centre, double r, double angle);
/// The arc from start to end about the centre, anticlockwise.
void setArcByCentre(SoCoordinate4* controlPoints, SoNurbsCurve* curve, const geometry::Point& start,
                    const geometry::Point& end, const geometry::Point& centre);
/// The arc from p to q with a signed central angle: positive on the right of p to q, negative on
/// the left; above pi in size the major arc.
void setArcByAngle(SoCoordinate4* controlPoints, SoNurbsCurve* curve, const geometry::Point& p,
                   const geometry::Point& q, double angle);

/// The view of a model arc.
class SingleArc : public Shape {
public:
    explicit SingleArc(kfx::Object* arc);
    ~SingleArc() override;
    void build() override;
    void update() override;
    void resetColors() override;
    kfx::SingleArc* arc() const;
    SoCoordinate4* controlPoints() const { return controlPoints_; }
    SoNurbsCurve* curve() const { return curve_; }

private:
    SoDrawStyle* arcStyle_ = nullptr;
    SoSeparator* arcSeparator_ = nullptr;
    SoCoordinate4* controlPoints_ = nullptr;
    SoNurbsCurve* curve_ = nullptr;
};

/// The view of a chain of arcs: each arc is drawn by its own view.
class MultiArc : public Shape {
public:
    explicit MultiArc(kfx::Object* multiArc);
    void build() override;
    void update() override;
    void resetColors() override;
    kfx::MultiArc* multiArc() const;

private:
    SoSeparator* separator_ = nullptr;
};

/// The view of a curve line: one Bezier segment through its points (an exact circular arc for an
/// isosceles control triangle).
class CurveLine : public Shape {
public:
    explicit CurveLine(kfx::Object* curveLine);
    ~CurveLine() override;
    void build() override;
    void update() override;
    void resetColors() override;
    kfx::CurveLine* curveLine() const;
    SoCoordinate4* controlPoints() const { return controlPoints_; }
    SoNurbsCurve* curve() const { return curve_; }

private:
    SoComplexity* complexity_ = nullptr;
    SoCoordinate4* controlPoints_ = nullptr;
    SoNurbsCurve* curve_ = nullptr;
    SoDrawStyle* style_ = nullptr;
    SoSeparator* curveSeparator_ = nullptr;
};

/// A stand-alone drawing of a straight segment that can be bent into an arc; its creator adds its
/// separator to a group of its choice and owns it.
class Segment {
public:
    Segment(const geometry::Point& first, const geometry::Point& second);
    ~Segment();
    Segment(const Segment&) = delete;
    Segment& operator=(const Segment&) = delete;

    SoSeparator* separator() const { return separator_; }
    void setColor(float red, float green, float blue);
    void hide();
    void show();
    /// Replaces the straight segment by the arc of that central angle (nothing for 0).
    void makeArc(double angle);
    const geometry::Point& firstPoint() const { return first_; }
    const geometry::Point& secondPoint() const { return second_; }
    SoBaseColor* colour() const { return colour_; }

private:
    SoSeparator* separator_ = nullptr;
    SoDrawStyle* style_ = nullptr;
    SoCoordinate3* coordinates_ = nullptr;
    SoLineSet* lineSet_ = nullptr;
    SoBaseColor* colour_ = nullptr;
    geometry::Point first_;
    geometry::Point second_;
};

} // namespace so
