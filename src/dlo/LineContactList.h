#pragma once

#include "dlo/EndValues.h"
#include "geometry/Coordinate.h"
#include "geometry/DiscontinuitySolidPair.h"
#include "geometry/StraightLine.h"
#include "geometry/Transformation.h"
#include "kfx/part/Container.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace kfx {

class Part;
class Polygon;
class Shape;

/// One piece of a main-line contact between two crossings, or the whole contact when nothing
/// crosses it. Its end points are shared (node points or crossing points), never copies.
class LineContact : public geometry::StraightLine {
public:
    LineContact(geometry::Point* start, geometry::Point* end);
    ~LineContact() override;

    geometry::Point* startPoint() const { return firstPoint(); }
    geometry::Point* endPoint() const { return secondPoint(); }

    /// The contact this piece was cut from (null for a main-line contact itself).
    LineContact* mainLine = nullptr;
    /// The polygon on the left of the piece seen from the end at which it was first visited, and
    /// the one on its other side.
    Polygon* firstSolid = nullptr;
    Polygon* secondSolid = nullptr;
    /// The local system of the contact, set when a solid takes its displacement across it.
    std::unique_ptr<geometry::Coordinate> coordinate;
    /// The contact lies between two moving solids.
    bool linksMovingSolids = false;
};

/// The record of one end of one piece, kept in the link list of the point at that end.
class SolidPair : public DiscontinuitySolidPair {
public:
    using DiscontinuitySolidPair::DiscontinuitySolidPair;
    /// The polygon on the left of the piece when one leaves the point along it.
    Polygon* solid = nullptr;
};

/// Turns the main-line contacts (the active discontinuities) into a plane subdivision: cuts them
/// at their crossings, drops dangling pieces, orders the pieces around every point by direction,
/// walks every face into a polygon (face on the left of the walk: bounded faces anticlockwise,
/// the outline of each group clockwise) and records the polygons on both sides of each piece.
/// It writes into the link lists of the contacts' points, so no two lists may be built at once
/// over shared points.
class LineContactList {
public:
    /// Cuts and orders; the polygons are made by findPolygonAntiClockWise.
    explicit LineContactList(std::vector<std::unique_ptr<LineContact>> contacts);
    virtual ~LineContactList();
    LineContactList(const LineContactList&) = delete;
    LineContactList& operator=(const LineContactList&) = delete;

    /// Walks every face not yet walked into a new polygon.
    virtual void findPolygonAntiClockWise(Part* zone, Container<Shape>* solids);
    /// A new empty polygon, listed in polygons().
    virtual Polygon* createPolygon(Part* zone, Container<Shape>* solids);
    /// Walks the face that lies on the left of the pair's piece leaving p0.
    void createSolid(Polygon* polygon, geometry::Point* p0, SolidPair* pair);
    /// The polygons on both sides of every piece; each piece is added to its polygons.
    void assignSolids();
    /// Reports each piece that lacks one of its two polygons.
    void verifyLineContactSolids();
    /// One pruning pass over the points with a single piece; answers whether it removed any.
    bool removePair();
    /// Empties the link lists of the points: after the walks the records are no longer needed.
    void releasePointLinks();

    const std::vector<std::unique_ptr<LineContact>>& contacts() const { return contacts_; }
    const std::vector<std::unique_ptr<LineContact>>& segments() const { return segments_; }
    const std::vector<geometry::Point*>& points() const { return points_; }
    const std::vector<geometry::Point*>& crossingPoints() const { return crossingPoints_; }
    const std::vector<Polygon*>& polygons() const { return polygons_; }
    /// The records of a point in their order.
    static std::vector<SolidPair*> pairsOf(geometry::Point* point);

protected:
    /// Adds the piece to a polygon that records its contacts; nothing for a plain polygon.
    virtual void addToPolygon(Polygon* polygon, LineContact* segment);
    /// Lists a polygon made by a derived list.
    void listPolygon(Polygon* polygon) { polygons_.push_back(polygon); }

private:
    void collectPoints();
    void intersectContacts();
    void splitContacts();
    void createPairs();
    void pruneDanglingSegments();
    void removeUnconnectedPoints();
    void computePairAngles();
    void sortPairs();
    geometry::Point* findPoint(const geometry::Point& p) const;
    static geometry::Point* otherEnd(const geometry::Point* p, const LineContact* segment);
    SolidPair* nextPair(geometry::Point* current, const SolidPair* walked) const;

    std::vector<std::unique_ptr<LineContact>> contacts_;
    std::vector<std::unique_ptr<LineContact>> segments_;
    std::vector<geometry::Point*> points_;
    std::vector<geometry::Point*> crossingPoints_;
    std::vector<std::unique_ptr<geometry::Point>> ownedCrossings_;
    std::vector<std::unique_ptr<SolidPair>> pairs_;
    std::vector<Polygon*> polygons_;
    std::vector<std::unique_ptr<Polygon>> ownedPolygons_;
};

/// Two points coincide when x, y and z are each equal under the framework tolerance.
bool coincide(const geometry::Point& a, const geometry::Point& b);

} // namespace kfx

namespace ult {
class LoadCase;
}

namespace dlo {

class Discontinuity;
class Solid;
class Zone;

/// The main-line contact of one active discontinuity, with the discontinuity's three
/// transformations: its solved main-block jumps, its twin-block jumps and its forces.
class LineContact : public kfx::LineContact {
public:
    LineContact(geometry::Point* start, geometry::Point* end, const kfx::Transformation& first,
                const kfx::Transformation& second, const kfx::Transformation& third,
                Discontinuity* discontinuity);
    ~LineContact() override;

    const kfx::Transformation& firstTransformation() const { return first_; }
    const kfx::Transformation& secondTransformation() const { return second_; }
    const kfx::Transformation& thirdTransformation() const { return third_; }
    /// The forces across the discontinuity per unit width: shear (x), normal (y), moment (about z).
    const kfx::Transformation& forces() const { return third_; }
    Discontinuity* discontinuity() const { return discontinuity_; }

private:
    kfx::Transformation first_;
    kfx::Transformation second_;
    kfx::Transformation third_;
    Discontinuity* discontinuity_ = nullptr;
};

/// The line-contact list of a discontinuity zone: its anticlockwise faces are the moving solids
/// of the mechanism, its clockwise outlines the fixed ground; every solid takes its displacement
/// from a contact it shares with a solid already known, and the list draws them deformed.
class LineContactList : public kfx::LineContactList {
public:
    explicit LineContactList(std::vector<std::unique_ptr<LineContact>> contacts);
    ~LineContactList() override;

    /// Walks every face; the anticlockwise ones become solids of the zone.
    void findPolygonAntiClockWise(kfx::Part* zone, Container<kfx::Shape>* solids) override;
    /// A new solid of the zone, listed and added to the solids container.
    kfx::Polygon* createPolygon(kfx::Part* zone, Container<kfx::Shape>* solids) override;
    /// The clockwise polygons become fixed with a zero displacement.
    void fixOuterPolygons();
    /// Gives every solid its displacement, pass after pass, and raises the load case's largest
    /// displacement. The passes stop once every solid has one, or when a pass gives none a
    /// displacement (the rest keep a zero displacement).
    void propagateDisplacements(ult::LoadCase* loadCase);
    bool hasSolidWithoutDisplacement() const;
    /// The ends of the piece's edge in the solid's own vertex order; false when none matches.
    bool findStartPoint(kfx::LineContact& segment, Solid& solid);
    void createContactCoordinates(kfx::LineContact& segment, Solid& moving, Solid& known);
    /// The frames of the contact and the moving solid, then the displacement. False, with a
    /// diagnostic and nothing changed, when the piece has no main-line contact of a discontinuity.
    bool calculateDisplacement(kfx::LineContact& segment, Solid& moving, Solid& known);
    virtual void setSolidDisplacement(const LineContact& mainLine, Solid& moving, Solid& known);
    /// Removes the straight-through vertices of the anticlockwise solids.
    virtual void removeCollinearPoints();
    /// Draws every solid moved by its displacement times the display scale and the factor: each
    /// solid's placement (its picture) is carried, never its vertices, its frames or those of its
    /// contacts. Each call starts from the undisplaced mechanism, so it replaces the last picture.
    void deform(double factor, double displayScale);
    /// Carries the moving solid's placement, and the copies of the frames it carries, onto the
    /// already placed neighbour's side of the segment.
    virtual void deformSolid(kfx::LineContact& segment, Solid& moving, Solid& placed, double factor,
                             double displayScale);
    /// Mode exactly 0: the transformation in absolute terms; otherwise in the frame's axes.
    virtual void transformShape(const geometry::Coordinate& frame, Solid& solid, const kfx::Transformation& t,
                                double mode);
    virtual void transformCoordinate(const geometry::Coordinate& frame, geometry::Coordinate* target,
                                     const kfx::Transformation& t, double mode);

    /// The forces of a piece cut from a crossed contact (shear, normal and moment, in the
    /// direction of its whole contact); null for a piece that is its whole contact, or when the
    /// discontinuity cannot tell them.
    const kfx::Transformation* pieceForces(const kfx::LineContact* piece) const;

protected:
    void addToPolygon(kfx::Polygon* polygon, kfx::LineContact* segment) override;

private:
    /// One pass over the pieces; answers how many solids it reached.
    template <class Step> int pass(Step step);
    /// The dual values at a point where contacts were cut; false when none can be told.
    bool valuesAtCut(const geometry::Point* at, EndValues& values) const;
    /// Splits the forces of every crossed contact between its pieces.
    void sharePieceForces();

    /// The copy of a frame of the mechanism (a solid's or a contact's) that the picture being
    /// drawn carries; made from the frame on first use. Null for no frame.
    geometry::Coordinate* shownFrame(const geometry::Coordinate* frame);

    ult::LoadCase* loadCase_ = nullptr;
    std::unordered_map<const kfx::LineContact*, kfx::Transformation> pieceForces_;
    /// The copies of shownFrame, for one deform.
    std::unordered_map<const geometry::Coordinate*, geometry::Coordinate> shownFrames_;
};

} // namespace dlo
