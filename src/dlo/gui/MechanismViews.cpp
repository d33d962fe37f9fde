/*
 * Turns contour samples into coloured grids under a project's scene root and owns those grids
 * until the groups are cleared.
 */
#include "dlo/gui/MechanismViews.h"

#include "kfx/app/Project.h"
#include "so/ColouredGrid.h"
#include "so/Project.h"

namespace dlo {

// Defaulted here, where so::ColouredGrid is a complete type, as the unique_ptrs in grids_ require.
SceneGroups::~SceneGroups() = default;

void SceneGroups::clearGroups() {
    if (so::Project* root = so::Project::of(project_))
        root->clearGroups();
    // Released after the groups are cleared, because the scene root was given raw pointers to
    // these grids.
    grids_.clear();
}

void SceneGroups::addColouredGrid(const ColouredGrid& grid, int index) {
    so::Project* root = so::Project::of(project_);
    if (!root || index < 0 || index > 3)
        return;
    std::vector<so::ValuePoint> values;
    for (const ContourSample& s : grid.samples())
        values.push_back({s.x, s.y, s.z, s.value});
    grids_.emplace_back(so::ColouredGrid::createFromValues(values, nullptr, {}, nullptr));
    root->addToPlotGroup(grids_.back().get(), index);
}

} // namespace dlo
