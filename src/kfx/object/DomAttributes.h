#pragma once

#include <QDomAttr>
#include <QDomNamedNodeMap>
#include <QDomNode>

#include <vector>

namespace kfx {

/// The attributes of a node, each once, in time linear in their number (`QDomNamedNodeMap::item`
/// walks the map from its start, so a loop over it takes the square), ordered by name: the map's own
/// order follows a hash seeded afresh in every process, and the file's order is not kept.
std::vector<QDomAttr> domAttributes(const QDomNode& node);
/// The same attributes in the map's own order, for a reader that the order makes no difference to.
std::vector<QDomAttr> domAttributesUnordered(const QDomNode& node);

/// Up to this many attributes the map's own walk costs less than the linear one.
constexpr int directAttributeWalk = 32;

/// Calls f with each attribute of a node in the map's own order, as domAttributesUnordered gives
/// them, without gathering them first when they are few.
template <class F> void forEachDomAttributeUnordered(const QDomNode& node, F&& f) {
    const QDomNamedNodeMap map = node.attributes();
    const int count = map.count();
    if (count <= directAttributeWalk || !node.isElement()) {
        for (int i = 0; i < count; ++i)
            f(map.item(i).toAttr());
        return;
    }
    for (const QDomAttr& attribute : domAttributesUnordered(node))
        f(attribute);
}

} // namespace kfx
