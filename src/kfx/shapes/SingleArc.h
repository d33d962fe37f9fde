#pragma once

#include "geometry/SingleArc.h"
#include "kfx/shapes/Curve.h"

#include <memory>

namespace kfx {

/// One circular arc through three model points: first, last and a middle point on the arc. The
/// geometric arc derives centre, plane vector, start vector and angle. The file keeps the
/// centre and plane vector as texts and the three points by key (the points the arc made or
/// read are written inside its element).
class SingleArc : public Curve {
    KFX_OBJECT(SingleArc, Curve)
public:
    /// Outside a file read: three new points at the origin (the arc stays undefined).
    SingleArc();
    /// Wraps a geometric arc that another object keeps (not owned).
    explicit SingleArc(geometry::SingleArc* arc);
    /// An arc through new points copying the three given ones.
    SingleArc(const geometry::Point& first, const geometry::Point& last, const geometry::Point& middle);
    explicit SingleArc(int prototype);
    ~SingleArc() override;
    SingleArc* create() const override { return new SingleArc(); }

    KFX_SHAPE_XML_OPERATIONS
    // In the update after a read, once every point has its place (enterTreePass): an arc that its
    // points do not define is reported (it is kept as read, and its plane and centre are not
    // written).
    /// Applying the values read, the arc's points first, then its own level and those below.
    void forEachInTreePass(TreePass pass, const TreeVisit& visit) override;
    void leaveTreePass(TreePass pass, ReadContext& read) override;
    void forgetShape(kfx::Shape* gone) override;
    /// Puts the replacement in the old point's place among the arc's three points (a merge);
    /// an arc that the replacement would make invalid keeps its points.
    void replacePoint(Point* old, Point* replacement) override;
    /// Follows its points first: an arc one of whose points was moved (a point it shares with
    /// another shape, or edited) is derived again through its three points.
    void update() override;

    /// The box of the arc itself: its end points and the points of its circle furthest along
    /// each axis that it passes through (its crown included).
    BoundingBox boundingBox() const override;
    void transform(const double&, const double&, const double&, const double&, const double&, const double&,
                   const double&, const double&, const double&) override;
    /// The first, last and middle points: moving a selection moves all three, so the arc keeps
    /// its shape.
    std::vector<Point*> definingPoints() const override;
    bool copyInto(Line*) override { return false; }
    void setFirstPoint(Point* point) override;
    void setLastPoint(Point* point) override;
    Point* firstPoint() const override;
    Point* lastPoint() const override;
    /// The chord; geometryLength is the arc length.
    double length() const override;
    double geometryLength() const override;
    double radius() const override;
    void addObserver() override;
    void eraseObserver() override;

    // The straight-line queries an arc does not answer: each reports itself and answers a
    // neutral value.
    Point* point(const int& index) const override;
    double theta() const override;
    geometry::Vector tangent(const int& end) const override;
    double findX(const double& y) const override;
    double findY(const double& x) const override;
    double findZ(const double& x) const override;
    double cosX(const geometry::Point* end) const override;
    double cosY(const geometry::Point* end) const override;
    double cosZ(const geometry::Point* end) const override;
    using Line::distance;
    double distance(const double& x, const double& y, const double& z) const override;
    double distance(const double& x1, const double& y1, const double& z1, const double& x2, const double& y2,
                    const double& z2) const override;
    using Line::parallel;
    bool parallel(const double& x1, const double& y1, const double& z1, const double& x2, const double& y2,
                  const double& z2) const override;
    bool overlap(const Line* other) const override;
    int check(const Line* other, geometry::Point& out) override;
    bool findContact(Line* a, Line* b) override;

    Point* startPoint() override { return firstPoint(); }
    Point* endPoint() override { return lastPoint(); }
    /// Re-places the middle point at half the angle and answers it.
    Point* midPoint() override;
    double chordLength() override;
    double rise() override;
    geometry::Curve* geometricCurve() override { return arc_; }
    const geometry::Curve* geometricCurve() const override { return arc_; }
    geometry::SingleArc* arc() const { return arc_; }

    virtual void setAngle(const double& angle);
    virtual double angle() const;

    /// Sets the arc through the points (note the order: the end comes first).
    void setPoints(Point* last, Point* first, Point* middle);
    /// The centre as a model point kept by the arc.
    Point* centrePoint();
    /// The middle point (re-placed on a valid arc); null when it is no model point.
    Point* middlePoint() const;
    /// The middle point as it is stored, without re-placing it.
    Point* storedMiddle() const;
    void setMiddlePoint(Point* point);
    QString centreText() const;
    void setCentreText(const QString& text);
    QString planVectorText() const;
    void setPlanVectorText(const QString& text);
    QString startVectorText() const;
    void setStartVectorText(const QString& text);
    double riseValue() const;
    double chordValue() const;

private:
    void followPoints();
    /// Forgets the plane, centre and angle of an arc that its points do not define, keeping the
    /// points: the arc is then what a file naming only its points reads as.
    void dropDefinition();

    kfx::XmlValues arcValues_;
    geometry::SingleArc* arc_ = nullptr;
    bool ownsArc_ = false;
    /// Set while the arc waits for the check that follows a read.
    bool readPending_ = false;
    std::unique_ptr<Point> centre_;
};

} // namespace kfx
