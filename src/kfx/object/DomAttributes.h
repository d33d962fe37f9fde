#pragma once

#include <QDomAttr>
#include <QDomNode>

#include <vector>

namespace kfx {

/// The attributes of a node, each once, in time linear in their number (`QDomNamedNodeMap::item`
/// walks the map from its start, so a loop over it takes the square). The order is the map's, which
/// carries no meaning: a caller that writes them out sorts them.
std::vector<QDomAttr> domAttributes(const QDomNode& node);

} // namespace kfx
