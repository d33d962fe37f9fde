#pragma once

#include "dlo/ColouredGrid.h"

#include <memory>
#include <vector>

namespace kfx {
class Project;
}
namespace so {
class ColouredGrid;
}

namespace dlo {

/// The contour plot's drawing in the four plot groups of a project's scene root: each grid
/// triangulated and coloured on the hue scale. The window installs it as the contour display.
class SceneGroups : public ContourDisplay {
public:
    /// Draws into the scene root of the project (not owned), while it has one.
    explicit SceneGroups(const kfx::Project* project) : project_(project) {}
    ~SceneGroups() override;
    SceneGroups(const SceneGroups&) = delete;
    SceneGroups& operator=(const SceneGroups&) = delete;

    void clearGroups() override;
    /// Indices outside 0 ... 3 draw nothing; nothing is drawn without a scene root.
    void addColouredGrid(const ColouredGrid& grid, int group) override;
    /// The grids drawn since the groups were last cleared.
    const std::vector<std::unique_ptr<so::ColouredGrid>>& grids() const { return grids_; }

private:
    const kfx::Project* project_ = nullptr;
    std::vector<std::unique_ptr<so::ColouredGrid>> grids_;
};

} // namespace dlo
