#pragma once

#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoNode.h>

#include <vector>

namespace viewertest {

/// How many of the nodes the scene holds (each found at most once).
inline int nodesInScene(SoNode* scene, const std::vector<SoGroup*>& nodes) {
    int found = 0;
    for (SoGroup* node : nodes) {
        SoSearchAction search;
        search.setNode(node);
        search.setSearchingAll(TRUE);
        search.apply(scene);
        found += search.getPath() != nullptr;
    }
    return found;
}

} // namespace viewertest
