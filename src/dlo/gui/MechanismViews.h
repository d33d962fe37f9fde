#pragma once

#include "dlo/ColouredGrid.h"

#include <memory>
#include <vector>

namespace so {
class ColouredGrid;
}

namespace dlo {

/// The contour plot's drawing in the scene root's four plot groups: each grid triangulated and
/// coloured on the hue scale. The window installs it as the contour display.
class SceneGroups : public ContourDisplay {
public:
    SceneGroups() = default;
    ~SceneGroups() override;
    SceneGroups(const SceneGroups&) = delete;
    SceneGroups& operator=(const SceneGroups&) = delete;

    void clearGroups() override;
    /// Indices outside 0 ... 3 draw nothing; nothing is drawn without a scene root.
    void addColouredGrid(const ColouredGrid& grid, int group) override;
    /// The grids drawn since the groups were last cleared.
    const std::vector<std::unique_ptr<so::ColouredGrid>>& grids() const { return grids_; }

private:
    std::vector<std::unique_ptr<so::ColouredGrid>> grids_;
};

} // namespace dlo
