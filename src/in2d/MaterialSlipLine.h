#pragma once

#include "geometry/Point.h"

#include <memory>
#include <utility>

namespace eng {
class Connection;
class Zone;
} // namespace eng
namespace mpl {
class Constraint;
class Variable;
} // namespace mpl

namespace in2d {

/// Component codes of a slip-line's variables and equality rows.
enum ComponentCode : int { Shear = 1, Normal = 2, Rotation = 32 };

/// Shear T, normal force N and moment M on a slip-line implied by the current dual solution.
struct DualResultants {
    double shear = 0.0;
    double normal = 0.0;
    double moment = 0.0;
};

/// A straight slip-line of the plane model as the materials see it: its geometry and zone, its
/// equality rows, its plastic multipliers, its permitted arc angles and the dual resultants. The
/// slip-line member implements it beside its connection base; the materials reach it from the
/// connection they are given by a cross cast.
class MaterialSlipLine {
public:
    virtual ~MaterialSlipLine() = default;
    /// The distance between the two nodes (m).
    virtual double length() const = 0;
    virtual geometry::Point startPosition() const = 0;
    virtual geometry::Point endPosition() const = 0;
    geometry::Point midPosition() const;
    virtual eng::Zone* slipZone() const = 0;
    /// The dimension code of the zone set at solve preparation: 1 vertex, 2 boundary, 3 solid.
    virtual int zoneDimension() const = 0;
    /// The equality row of a component code, null when the zone's layout has no such code. Each
    /// row holds the slip-line's own free variable of that code at coefficient 1.
    virtual mpl::Constraint* constraint(int code) const = 0;
    /// A new plastic multiplier (bounds 0 and unlimited) at every call.
    virtual mpl::Variable* newPlasticMultiplier() = 0;
    /// The two non-negative arc-angle limit magnitudes: A on the negative side, B on the positive.
    virtual std::pair<double, double> arcAngleLimits() const = 0;
    /// (max(−π, −A), min(π, B)).
    std::pair<double, double> arcAngleRange() const;
    /// The resultants for the current load case (with or without the self-weight).
    virtual DualResultants dualResultants(bool selfWeight) const = 0;
    /// The slip-line's own free variable of a component code (the one its row holds at
    /// coefficient 1); null when it has none.
    virtual mpl::Variable* componentVariable(int code) const {
        (void)code;
        return nullptr;
    }
    /// The variable of a component code that carries the motion of the slip-line's solid along
    /// its outline against the model's fixed frame (its twin jump); null when it has none. An
    /// engineered element is tied to its solids through these, so that its motion is absolute.
    virtual mpl::Variable* frameVariable(int code) const {
        (void)code;
        return nullptr;
    }
    /// Whether the slip-line runs in the sense of its zone's boundary (true when unknown).
    virtual bool boundarySense() const { return true; }
    /// The slip-line linked to this one on the other side of an engineered element; null for an
    /// ordinary slip-line.
    virtual MaterialSlipLine* partner() const { return nullptr; }
};

/// A candidate slip-line of the adaptive refinement, as the materials see it.
class MaterialCandidate {
public:
    virtual ~MaterialCandidate() = default;
    /// The distance between the two nodes; 1e30 when a node is missing.
    virtual double length() const = 0;
    virtual geometry::Point startPosition() const = 0;
    virtual geometry::Point endPosition() const = 0;
    geometry::Point midPosition() const;
    virtual eng::Zone* slipZone() const = 0;
    /// The resultants on the candidate for the current load case; with porePressure, the pore
    /// water force is part of the normal resultant. All 0 when a node is missing.
    virtual DualResultants dualResultants(bool porePressure) const = 0;
};

/// The member as a slip-line of the plane model; null for any other member. The materials ask
/// it of each member they check or give terms to: the plane model's own slip-line class is
/// recognised by its type alone, without a cross cast.
MaterialSlipLine* slipLineOf(eng::Connection* connection);

/// What the materials read of a candidate slip-line: its length, the resultants on it with the
/// pore water force (as MaterialCandidate::dualResultants(true) gives them) and its end points.
struct CandidateFigures {
    /// An end point's coordinates: plain numbers, as the violation search fills them for every
    /// candidate.
    struct Position {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
    };
    double length = 0.0;
    DualResultants dual;
    Position start;
    Position end;
    /// The figures of a candidate object.
    static CandidateFigures of(const MaterialCandidate& candidate);
    /// Halfway between the end points, as MaterialCandidate::midPosition.
    Position midPosition() const;
};

/// A material's check of the candidates of a zone for one violation search, with what it reads
/// of the material and of the solve resolved once. For a candidate whose zone is set it gives
/// what the material's potentialViolation gives. Only reads: safe for concurrent calls.
class CandidateCheck {
public:
    virtual ~CandidateCheck() = default;
    virtual double violation(const CandidateFigures& candidate) const = 0;
    /// Whether violation reads the figures at all (false: the same value for every candidate).
    virtual bool readsFigures() const { return true; }
};

/// A check that gives the same value for every candidate.
std::unique_ptr<CandidateCheck> constantCandidateCheck(double value);

} // namespace in2d
