#pragma once

#include "geometry/Curve.h"
#include "kfx/shapes/Line.h"

namespace kfx {

/// The base of the curved lines: a line whose shape is carried by a geometric curve that the
/// concrete class holds. Curve queries forward to it; the straight-line queries answer neutral
/// values. Curves move by translate with a vector only.
class Curve : public Line {
    KFX_OBJECT(Curve, Line)
public:
    Curve() = default;
    explicit Curve(int prototype) : Line(prototype) {}
    Curve* create() const override { return nullptr; }

    /// Writes the "kfx_Curve" level around the line level.
    QDomElement xmlElement(QDomDocument& document, QDomNode& given, bool useGiven) override;
    bool readXml(const QDomElement& element, bool reportUnknown) override;
    void enterTreePass(TreePass pass, ReadContext& read) override;
    /// Applying the values read ends with the registration of the curve with its end points.
    void leaveTreePass(TreePass pass, ReadContext& read) override;

    /// A curve registers nothing itself: the concrete curves do; this reports the call.
    void addObserver() override;
    void eraseObserver() override;
    geometry::Point centre() const override { return geometry::Point(0, 0, 0); }
    int numPoints() const override { return 2; }
    std::vector<Point*> definingPoints() const override { return {}; }
    /// Moves the geometric curve (its defining points) by the vector.
    void translate(const geometry::Vector& v) override;
    using Line::translate;
    /// Curves are not moved by transform.
    void transform(const double&, const double&, const double&, const double&, const double&, const double&,
                   const double&, const double&, const double&) override {}
    int check(const Line*, geometry::Point&) override { return 0; }
    bool isDefined() const override { return true; }
    int numIntervals() const override { return 2; }
    Point* point(const int&) const override { return nullptr; }
    double length() const override { return 0.0; }
    double geometryLength() const override;
    double radius() const override { return 0.0; }
    double theta() const override { return 0.0; }

    virtual Point* startPoint() { return nullptr; }
    virtual Point* endPoint() { return nullptr; }
    virtual Point* midPoint() { return nullptr; }
    using geometry::Line::divideIntoPoints;
    /// Appends (parameter, new point owned by the caller) pairs from the start to the end.
    virtual void divideIntoPoints(const unsigned& count, geometry::ParameterPoints& pairs);
    /// A new curve of the same kind at the distance, owned by the caller.
    virtual Curve* offset(const double& distance);
    virtual void setSpanAndRise(const double& span, const double& rise, const bool& keepStart);
    virtual geometry::Vector& startTangent(geometry::Vector& out);
    virtual geometry::Vector& endTangent(geometry::Vector& out);
    virtual double chordLength();
    virtual double rise();
    virtual geometry::Curve* geometricCurve() { return nullptr; }
    virtual const geometry::Curve* geometricCurve() const { return nullptr; }
    Object* selfObject() const { return const_cast<Curve*>(this); }

private:
    kfx::XmlValues curveValues_;
};

} // namespace kfx
