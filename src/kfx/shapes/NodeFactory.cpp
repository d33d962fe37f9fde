#include "kfx/shapes/NodeFactory.h"

#include "kfx/object/Node.h"

namespace kfx {

namespace {
NodeFactory* registered = nullptr;
} // namespace

Node* NodeFactory::createNode(bool, bool) { return new Node(); }

void NodeFactory::setName(Node&, const QString&) {}

void NodeFactory::setLoads(Node& node, const std::vector<LoadResultant>& loads) {
    std::vector<Node::Segment> segments;
    segments.reserve(loads.size());
    for (const LoadResultant& load : loads)
        segments.push_back(load.values());
    node.setSegments(std::move(segments));
}

NodeFactory& NodeFactory::current() {
    static NodeFactory plain;
    return registered ? *registered : plain;
}

void NodeFactory::setCurrent(NodeFactory* factory) { registered = factory; }

} // namespace kfx
