#pragma once

#include "dlo/ColouredGrid.h"

#include <QImage>
#include <QPointF>
#include <memory>
#include <vector>

namespace kfx {
class Facet;
}

namespace so {
class ColouredGrid;
}

namespace dlo {

class Solid;

/// A picture of the facet alone, fitted into a size x size image with a tenth of it as margin and
/// filled with its default colour; each vertex's place in the image normalised to 0 ... 1 (x to the
/// right, y upwards).
QImage facetPicture(const kfx::Facet& facet, int size, std::vector<QPointF>* positions);

/// The face key image of the solid's report section (32-bit ARGB): the solid's picture with each
/// face's letter and the symbols of its normal force, shear force and moment.
QImage faceKeyImage(const Solid& solid);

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
