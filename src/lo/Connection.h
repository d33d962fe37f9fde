#pragma once

#include "eng/Connection.h"
#include "geometry/Point.h"
#include "geometry/Vector.h"
#include "lo/ConnectionLPBlock.h"

#include <QTextStream>
#include <ostream>
#include <vector>

namespace kfx {
class FileWriter;
}

namespace ult {
class CalculationPoint;
}

namespace lo {

class Node;
class Zone;
class PotentialConnection;
class PhysicalDefinition;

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

private:
    Node* start_ = nullptr;
    Node* end_ = nullptr;
    ConnectionLPBlock block_;
    // The parent at the last change of parent and its cast to a zone: zone() casts again only
    // when the parent is no longer that one.
    const kfx::Parent* zoneParent_ = nullptr;
    Zone* zone_ = nullptr;
};

} // namespace lo
