/*
 * Ties a member's two end nodes to its block in the linear program and gives its geometry, text
 * records and display state. The parent zone supplies the variable layout, so without a zone the
 * LP lookups find nothing. The terms come from addLPTerms of the derived classes, which
 * resetLPTerms and replaceNode call to clear and renew coefficients. Coordinates are read from the
 * end nodes' calculation points at each call; only the temporary line keeps a copy.
 */
#include "lo/Connection.h"

#include "geometry/StraightLine.h"
#include "kfx/app/Settings.h"
#include "kfx/object/PEAttribute.h"
#include "lo/Node.h"
#include "lo/PotentialConnection.h"
#include "lo/SolutionLine.h"
#include "lo/Zone.h"
#include "mpl/Coefficient.h"
#include "ult/CalculationPoint.h"
#include "ult/Matrix.h"

#include <QCoreApplication>
#include <QSettings>

namespace lo {

KFX_DEFINE_OBJECT(Connection, eng::Connection)

namespace {
// Members are made again by every solve: they answer that their class is not registered and are
// written into no project file.
[[maybe_unused]] const bool membersNotRegistered = (Connection::classFlag() = false, true);
} // namespace

void Connection::describeAttributes(kfx::AttributeSet& lists) {
    // Read-only: the member's two ends and its length, ahead of what the derived members show.
    constexpr int lengthQuantity = 0;
    lists.pe.push_back(
        kfx::PEAttributePointerReadOnly<Connection, Node>::make(&Connection::startNode, "Start Node", "A00"));
    lists.pe.push_back(
        kfx::PEAttributePointerReadOnly<Connection, Node>::make(&Connection::endNode, "End Node", "A01"));
    lists.pe.push_back(new kfx::PEAttributeReadOnly<Connection, double>(
        &Connection::length, QCoreApplication::translate("lo::Connection", "Length (#L)"), "A02",
        QCoreApplication::translate("lo::Connection",
                                    "Straight-line distance between Start Node and End Node."),
        lengthQuantity));
}

Connection::Connection(Node* start, Node* end) : start_(start), end_(end) {}

Connection::Connection(const PotentialConnection& candidate)
    : start_(candidate.startNode()), end_(candidate.endNode()) {}

Connection::~Connection() = default;

// variable, constraint and removeLPVariables reach the block through this layout. It must match
// the one the block was made with, or positions would name the wrong components or run past the
// arrays.
const VariableLayout* Connection::layout() const {
    const Zone* z = zone();
    return z ? z->variableLayout(usesBoundaryLayout()) : nullptr;
}

mpl::Variable* Connection::variable(int code) const {
    const VariableLayout* l = layout();
    return l ? connectionVariable(block_, *l, code) : nullptr;
}

mpl::Constraint* Connection::constraint(int code) const {
    const VariableLayout* l = layout();
    return l ? connectionConstraint(block_, *l, code) : nullptr;
}

void Connection::resetLPTerms() {
    const Zone* z = zone();
    // The guard must live while addLPTerms runs: it holds each coefficient stored meanwhile at 0,
    // so the code that writes the terms also clears them.
    const mpl::CoefficientResetter guard(z ? z->program() : nullptr);
    addLPTerms();
}

void Connection::removeLPVariables() {
    if (const VariableLayout* l = layout())
        removeConnectionLPBlock(block_, *l, 1);
}

ult::CalculationPoint* Connection::startPoint() const {
    return start_ ? start_->calculationPoint() : nullptr;
}
ult::CalculationPoint* Connection::endPoint() const { return end_ ? end_->calculationPoint() : nullptr; }

// 0 when either end has no calculation point. endCoordinates, midPoint and intersection
// dereference both ends and need them set.
double Connection::length() const {
    const ult::CalculationPoint* a = startPoint();
    const ult::CalculationPoint* b = endPoint();
    return a && b ? a->distance(*b) : 0.0;
}

void Connection::endCoordinates(double& x1, double& y1, double& z1, double& x2, double& y2,
                                double& z2) const {
    const ult::CalculationPoint* a = startPoint();
    const ult::CalculationPoint* b = endPoint();
    x1 = a->x();
    y1 = a->y();
    z1 = a->z();
    x2 = b->x();
    y2 = b->y();
    z2 = b->z();
}

geometry::Vector Connection::direction() const {
    return geometry::Vector(static_cast<const geometry::Point*>(startPoint()),
                            static_cast<const geometry::Point*>(endPoint()));
}

geometry::Point Connection::midPoint() const {
    const ult::CalculationPoint* a = startPoint();
    const ult::CalculationPoint* b = endPoint();
    return geometry::Point((a->x() + b->x()) * 0.5, (a->y() + b->y()) * 0.5, (a->z() + b->z()) * 0.5);
}

Zone* Connection::zone() const {
    // With no parent noted yet and none set, both pointers are null and so is the answer. A parent
    // other than the noted one is cast afresh at each call and not stored.
    const kfx::Parent* p = parent();
    return p == zoneParent_ ? zone_ : dynamic_cast<Zone*>(const_cast<kfx::Parent*>(p));
}

void Connection::parentChanged(kfx::Parent* newParent) {
    // Filled from parent() before the base class reacts, so zone() already answers for the noted
    // parent while that runs.
    zoneParent_ = parent();
    zone_ = dynamic_cast<Zone*>(const_cast<kfx::Parent*>(zoneParent_));
    eng::Connection::parentChanged(newParent);
}

Intersection* Connection::intersection(const Connection& other) const {
    const geometry::Point& a1 = *startPoint();
    const geometry::Point& a2 = *endPoint();
    const geometry::Point& b1 = *other.startPoint();
    const geometry::Point& b2 = *other.endPoint();
    geometry::StraightLine l1(a1, a2);
    geometry::StraightLine l2(b1, b2);
    geometry::Point p(0.0, 0.0, 0.0);
    const bool meet = l1.intersection(l2, p);
    // The point must lie within both members, not just on their lines: (0,0)-(2,0) and
    // (3,-1)-(3,1) meet at (3,0), outside the first, so crosses is false though the point is still
    // returned.
    const bool crosses = meet && p.isBetween(a1, a2) && p.isBetween(b1, b2);
    return new Intersection(p, crosses);
}

bool Connection::replaceNode(Node* oldNode, Node* replacement) {
    const bool atStart = oldNode == start_;
    if (!atStart && oldNode != end_)
        return false;
    // Zeroing comes before the swap, while addLPTerms still sees the old node; afterwards it would
    // address the replacement, and the old node's coefficients would keep their values.
    resetLPTerms();
    (atStart ? start_ : end_) = replacement;
    addLPTerms();
    return true;
}

std::ostream& Connection::exportLPVariables(std::ostream& out) const {
    return out << "lo::Connection::exportLPVariables" << '\n';
}

void Connection::writeGsaBar(QTextStream& out) const {
    if (!isActive(false, false))
        return;
    // A member with key 7 between points 3 and 5 gives the fields EL_BAR, 7, 7, 1, 3, 5, 0 and
    // 0.000000; the ends are named by the keys of their points, not of their nodes.
    out << "EL_BAR\t" << key() << '\t' << key() << "\t1\t" << startPoint()->key() << '\t' << endPoint()->key()
        << "\t0\t0.000000\n";
}

void Connection::writeScriptLine(QTextStream& out) const {
    if (isActive(false, false))
        printLine(out);
}

void Connection::printLine(QTextStream& out) const {
    const ult::CalculationPoint* a = startPoint();
    const ult::CalculationPoint* b = endPoint();
    // Six significant digits, not six decimals: 1234.5678 is written as 1234.57.
    const auto g = [](double v) { return QString::number(v, 'g', 6); };
    out << "line\n"
        << g(a->x()) << ',' << g(a->y()) << ',' << g(a->z()) << '\n'
        << g(b->x()) << ',' << g(b->y()) << ',' << g(b->z()) << "\n\n";
}

namespace {
const QString colourKey = QStringLiteral("connectionColor");
constexpr unsigned defaultColour = 0x0000FFFFu;
} // namespace

kfx::Color Connection::color() {
    bool ok = false;
    unsigned packed =
        kfx::Settings::qSettings().value(kfx::Settings::key(colourKey), defaultColour).toUInt(&ok);
    // A stored value that does not read as an unsigned number gives the default, not the 0 that
    // toUInt returns, which would be a fully transparent black.
    if (!ok)
        packed = defaultColour;
    return kfx::Color(packed);
}

void Connection::setColor(const kfx::Color& c) {
    kfx::Settings::qSettings().setValue(kfx::Settings::key(colourKey), c.toHex());
}

void Connection::showLine() {
    if (line_)
        return;
    const ult::CalculationPoint* a = startPoint();
    const ult::CalculationPoint* b = endPoint();
    if (!a || !b)
        return;
    line_.emplace();
    line_->start = geometry::Point(a->x(), a->y(), SolutionLine::height);
    line_->end = geometry::Point(b->x(), b->y(), SolutionLine::height);
}

void Connection::deleteLine() { line_.reset(); }

SolutionLine* Connection::displayShape() const { return dynamic_cast<SolutionLine*>(displayShape_.get()); }

void Connection::setDisplayShape(SolutionLine* line) { displayShape_ = kfx::ObjectRef(line); }

void Connection::updateColor() {
    if (isActive(false, false))
        colorActive();
    else
        colorInactive();
}

} // namespace lo
