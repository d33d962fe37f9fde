/*
 * Draws a line as Coin nodes and registers that drawing, along with a facet view for polygons, in
 * the view factory. LineView keeps no copy of the geometry: update empties the node group and
 * rebuilds it from the line's current end points, the stored width and the selection state. The
 * colour and width setters store their value and then rebuild.
 */
#include "in2d/gui/ElementViews.h"

#include "dlo/gui/MechanismViews.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"

#include <Inventor/SoDB.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSwitch.h>

#include <cmath>
#include <typeindex>

namespace in2d {

LineView::LineView(kfx::Line& line) : line_(line) { update(); }

void LineView::update() {
    content()->removeAllChildren();
    const kfx::Point* a = line_.firstPoint();
    const kfx::Point* b = line_.lastPoint();
    // The old nodes are already gone here, so a line lacking an end point draws nothing.
    if (!a || !b)
        return;
    const kfx::Color& c = selected() ? selectColour_ : colour_;
    auto* material = new SoMaterial;
    material->diffuseColor.setValue(c.red() / 255.0f, c.green() / 255.0f, c.blue() / 255.0f);
    material->transparency.setValue(1.0f - c.alpha() / 255.0f);
    content()->addChild(material);
    auto* coordinates = new SoCoordinate3;
    const double dx = b->x() - a->x(), dy = b->y() - a->y();
    const double length = std::hypot(dx, dy);
    // The length test prevents a division by zero: coinciding ends fall through to the plain line.
    if (width_ > 0.0 && length > 0.0) {
        // Half the width on each side, square to the line.
        const double nx = -dy / length * width_ / 2, ny = dx / length * width_ / 2;
        // From (0, 0) to (4, 0) with width 0.2, nx is 0 and ny is 0.1, giving (0, 0.1), (0, -0.1),
        // (4, -0.1), (4, 0.1). The corners must go round the band in turn, or the face would cross
        // itself.
        const double corners[4][2] = {{a->x() + nx, a->y() + ny},
                                      {a->x() - nx, a->y() - ny},
                                      {b->x() - nx, b->y() - ny},
                                      {b->x() + nx, b->y() + ny}};
        for (int i = 0; i < 4; ++i)
            coordinates->point.set1Value(i, static_cast<float>(corners[i][0]),
                                         static_cast<float>(corners[i][1]), static_cast<float>(a->z()));
        content()->addChild(coordinates);
        auto* band = new SoFaceSet;
        band->numVertices.setValue(4);
        content()->addChild(band);
        return;
    }
    coordinates->point.set1Value(0, static_cast<float>(a->x()), static_cast<float>(a->y()),
                                 static_cast<float>(a->z()));
    coordinates->point.set1Value(1, static_cast<float>(b->x()), static_cast<float>(b->y()),
                                 static_cast<float>(b->z()));
    content()->addChild(coordinates);
    auto* line = new SoLineSet;
    line->numVertices.setValue(2);
    content()->addChild(line);
}

// Kind 1 is the normal colour and 2 the selection colour; another kind changes nothing and skips
// the rebuild.
void LineView::setColor(int kind, const kfx::Color& color) {
    if (kind == 1)
        colour_ = color;
    else if (kind == 2)
        selectColour_ = color;
    else
        return;
    update();
}

void LineView::setLineWidth(double width) {
    width_ = width;
    update();
}

void registerElementViews() {
    // Coin must be initialised before a view creates its first node.
    if (!SoDB::isInitialized())
        SoDB::init();
    kfx::ViewFactory::registerView(std::type_index(typeid(kfx::StraightLine)), [](kfx::Object& object) {
        return new LineView(static_cast<kfx::Line&>(object));
    });
    kfx::ViewFactory::registerView(std::type_index(typeid(kfx::Polygon)), [](kfx::Object& object) {
        return new dlo::FacetView(static_cast<kfx::Facet&>(object));
    });
}

} // namespace in2d
