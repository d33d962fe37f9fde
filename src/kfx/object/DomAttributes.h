#pragma once

#include <QDomAttr>
#include <QDomNode>

#include <vector>

namespace kfx {

/// The attributes of a node, each once, in time linear in their number (`QDomNamedNodeMap::item`
/// walks the map from its start, so a loop over it takes the square), ordered by name: the map's own
/// order follows a hash seeded afresh in every process, and the file's order is not kept.
std::vector<QDomAttr> domAttributes(const QDomNode& node);
/// The same attributes in the map's own order, for a reader that the order makes no difference to.
std::vector<QDomAttr> domAttributesUnordered(const QDomNode& node);

} // namespace kfx
