#pragma once

#include "eng/Connection.h"
#include "geometry/Point.h"
#include "geometry/Vector.h"
#include "kfx/object/List.h"
#include "kfxcore/Color.h"
#include "lo/ConnectionLPBlock.h"

#include <QTextStream>
#include <optional>
#include <ostream>
#include <vector>

namespace kfx {
class FileWriter;
class Shape;
} // namespace kfx

namespace ult {
class CalculationPoint;
}

namespace lo {

class Node;
class Zone;
class PotentialConnection;
class PhysicalDefinition;
class SolutionLine;

/// The meeting point of two members and whether it lies on both.
class Intersection : public geometry::Point {
public:
    Intersection(const geometry::Point& p, bool crosses) : geometry::Point(p), crosses(crosses) {}
    bool crosses = false;
};

/// A member of the ground structure taken into the linear program: two end nodes and a block of
/// one free variable (and, when asked, one equality row) per displacement component. Abstract:
/// the analysis layers give the terms, the activity test and the display.
class Connection : public eng::Connection {
    KFX_OBJECT(Connection, eng::Connection)
public:
    Connection(Node* start, Node* end);
    explicit Connection(const PotentialConnection& candidate);
    ~Connection() override;
    Connection* create() const override { return nullptr; }

    // ---- LP block ----
    /// The variable or row of a component code in the layout of the parent zone; null when the
    /// code is not in use or the block was not made.
    mpl::Variable* variable(int code) const;
    mpl::Constraint* constraint(int code) const;
    ConnectionLPBlock& lpBlock() { return block_; }
    /// The parent zone's layout that this member's block uses.
    const VariableLayout* layout() const;

    virtual void addLPTerms() = 0;
    virtual bool isActive(bool first, bool second) const = 0;
    /// Runs addLPTerms with every coefficient it stores held at 0.
    virtual void resetLPTerms();
    virtual void updateLPTerms() {}
    /// Removes the block's variables from the matrix; the rows stay.
    virtual void removeLPVariables();
    virtual bool usesBoundaryLayout() const { return false; }

    // ---- geometry ----
    virtual Node* startNode() const { return start_; }
    virtual Node* endNode() const { return end_; }
    virtual ult::CalculationPoint* startPoint() const;
    virtual ult::CalculationPoint* endPoint() const;
    virtual double length() const;
    virtual void endCoordinates(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) const;
    virtual geometry::Vector direction() const;
    virtual geometry::Point midPoint() const;
    /// The parent as a ground-structure zone; null when it is none.
    virtual Zone* zone() const;
    /// Notes the parent's zone for zone(), then the object behaviour.
    void parentChanged(kfx::Parent* newParent) override;
    /// 1.0 here: no threshold of the violation search exceeds it.
    virtual double violation() const { return 1.0; }
    /// The same, asked by the zone that lists the member, with that zone's layout-optimisation
    /// definitions read once for all its members; here violation().
    virtual double violation(const Zone& listing, const std::vector<const PhysicalDefinition*>& definitions) const {
        (void)listing;
        (void)definitions;
        return violation();
    }
    /// A new intersection of the two members' lines, owned by the caller.
    virtual Intersection* intersection(const Connection& other) const;
    /// Moves an end from the old node to the replacement (the start when both match) and renews
    /// the terms; false when the node is neither end.
    virtual bool replaceNode(Node* oldNode, Node* replacement);
    virtual geometry::Vector displacementJump() const { return geometry::Vector(0.0, 0.0, 0.0); }
    /// The relative displacement across the member (global axes) and its jumps at the start and
    /// end nodes, as the mechanism of the last solve gives them; zero vectors here.
    virtual void displacementJumps(geometry::Vector& jump, geometry::Vector& atStart,
                                   geometry::Vector& atEnd) const {
        jump = atStart = atEnd = geometry::Vector(0.0, 0.0, 0.0);
    }
    virtual QString label() const { return QString(); }

    // ---- records ----
    /// The member's record in the LP-variable export.
    virtual std::ostream& exportLPVariables(std::ostream& out) const;
    /// "EL_BAR" record of an active member; nothing otherwise.
    void writeGsaBar(QTextStream& out) const;
    /// "line" record of an active member; nothing otherwise.
    void writeScriptLine(QTextStream& out) const;
    virtual void printLine(QTextStream& out) const;
    /// Draws an active member as a plain line (no slip) into a plot.
    virtual void plot(kfx::FileWriter& writer) const;

    // ---- solution display ----
    /// The colour of active members: the preference "connectionColor" (packed RGBA), blue until
    /// one is chosen.
    static kfx::Color color();
    static void setColor(const kfx::Color& colour);
    /// The member's own temporary line between solves (the model keeps it; no view shows it while
    /// a solve runs): its ends at SolutionLine::height, its colour and arc angle.
    struct Line {
        geometry::Point start;
        geometry::Point end;
        kfx::Color colour{0, 0, 0, 255};
        double arcAngle = 0.0;
    };
    /// Makes the temporary line between the ends' x and y unless the member has one.
    void showLine();
    /// Drops the temporary line.
    void deleteLine();
    const Line* line() const { return line_ ? &*line_ : nullptr; }
    Line* line() { return line_ ? &*line_ : nullptr; }
    /// Forgets the solution line (the load case that lists it keeps it).
    void clearShape() { displayShape_ = kfx::ObjectRef(); }
    /// The solution line shown last, while it exists; null after clearShape.
    SolutionLine* displayShape() const;
    void setDisplayShape(SolutionLine* line);
    /// Draws the member in its solved state: a solution line in the current load case; nothing
    /// here.
    virtual void showSolution() {}
    /// colorActive for a member active in the solution, colorInactive otherwise.
    virtual void updateColor();
    /// The appearance of an active or an inactive member; nothing here.
    virtual void colorActive() {}
    virtual void colorInactive() {}

private:
    Node* start_ = nullptr;
    Node* end_ = nullptr;
    ConnectionLPBlock block_;
    std::optional<Line> line_;
    kfx::ObjectRef displayShape_;
    // The parent at the last change of parent and its cast to a zone: zone() casts again only
    // when the parent is no longer that one.
    const kfx::Parent* zoneParent_ = nullptr;
    Zone* zone_ = nullptr;
};

} // namespace lo
