/*
 * Merges the boxes of the shapes of all selected objects into one box, which starts empty and
 * overwrites what the caller passed in. Points get a margin on each side in proportion to the
 * model's size. That margin is worked out at the first point met and reused for the others, so a
 * selection without points never asks for the project.
 */
#include "kfx/shapes/SelectionBox.h"

#include "geometry/BoundingBox.h"
#include "kfx/app/Settings.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Shape.h"

#include <algorithm>
#include <cmath>

namespace kfx {

void selectionBoundingBox(const Selection& selection, BoundingBox& box) {
    box = BoundingBox();
    double margin = 0.0;
    bool marginKnown = false;
    for (const Object* object : selection.objects())
        for (Shape* shape : object->shapes()) {
            if (!shape)
                continue;
            BoundingBox own = shape->boundingBox();
            if (dynamic_cast<const Point*>(shape)) {
                // The project and its settings come from the first point. Without settings the
                // point size is 2.0; without a project the diagonal, and with it the margin, stays
                // 0.
                if (!marginKnown) {
                    ProjectRoot* project = shape->owningProjectAs<ProjectRoot>();
                    Settings* settings = project ? project->settings() : nullptr;
                    const double pointSize = settings ? settings->pointSize() : 2.0;
                    double diagonal = 0.0;
                    if (project) {
                        const BoundingBox& model = project->boundingBox();
                        diagonal = std::sqrt(model.width() * model.width() + model.height() * model.height());
                    }
                    // A point size of 0.01 in a model 30 wide and 40 high gives a diagonal of 50
                    // and a margin of 0.5.
                    margin = pointSize * diagonal;
                    marginKnown = true;
                }
                // Widened in single precision, as the viewer's camera box is.
                const float m = static_cast<float>(margin);
                own = BoundingBox(static_cast<float>(own.minX()) - m, static_cast<float>(own.minY()) - m,
                                  static_cast<float>(own.minZ()) - m, static_cast<float>(own.maxX()) + m,
                                  static_cast<float>(own.maxY()) + m, static_cast<float>(own.maxZ()) + m);
            }
            // An empty box (minima 1e30, maxima -1e30) changes nothing in this merge.
            box.setMinX(std::min(box.minX(), own.minX()));
            box.setMinY(std::min(box.minY(), own.minY()));
            box.setMinZ(std::min(box.minZ(), own.minZ()));
            box.setMaxX(std::max(box.maxX(), own.maxX()));
            box.setMaxY(std::max(box.maxY(), own.maxY()));
            box.setMaxZ(std::max(box.maxZ(), own.maxZ()));
        }
}

} // namespace kfx
