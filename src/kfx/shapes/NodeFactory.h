#pragma once

#include <QString>

#include <array>
#include <vector>

namespace kfx {

class Node;

/// The six-value record of a loading function that a node carries: three leading values, then
/// the resultant and the two moment balances of the load over the node's segment.
class LoadResultant {
public:
    LoadResultant() = default;
    /// Leading values 0, the resultant and the moments as given.
    LoadResultant(double resultant, double moment, double secondMoment)
        : values_{0.0, 0.0, 0.0, resultant, moment, secondMoment} {}
    void clear() { values_ = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}; }
    double operator[](std::size_t i) const { return values_.at(i); }
    double& operator[](std::size_t i) { return values_.at(i); }
    const std::array<double, 6>& values() const { return values_; }

private:
    std::array<double, 6> values_ = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

/// How the shapes get the nodes they place inside themselves: a project offers the factory of its
/// analysis layer's nodes (ProjectRoot::nodeFactory). This class itself makes plain nodes.
class NodeFactory {
public:
    virtual ~NodeFactory() = default;
    /// A new node; the caller owns it.
    virtual Node* createNode(bool flag, bool secondFlag);
    /// Gives the node its name; a plain node keeps none.
    virtual void setName(Node& node, const QString& name);
    /// Gives the node its load records; a plain node keeps their values as its segments.
    virtual void setLoads(Node& node, const std::vector<LoadResultant>& loads);
};

} // namespace kfx
