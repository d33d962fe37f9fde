#include "in2d/gui/WaterTableView.h"

#include "in2d/WaterPressureTable.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "so/Polygon.h"
#include "so/Registration.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>
#include <typeindex>

namespace in2d {

namespace {

SoMaterial* material(const kfx::Color& colour, bool selected) {
    auto* m = new SoMaterial;
    const kfx::Color shown = selected ? WaterPressureTable::userPointSelectionColor() : colour;
    m->diffuseColor.setValue(shown.red() / 255.0f, shown.green() / 255.0f, shown.blue() / 255.0f);
    m->transparency.setValue(1.0f - shown.alpha() / 255.0f);
    return m;
}

SoPickStyle* pickStyle(bool pickable) {
    auto* style = new SoPickStyle;
    style->style.setValue(pickable ? SoPickStyle::SHAPE : SoPickStyle::UNPICKABLE);
    return style;
}

SoSeparator* polygonNode(const WaterPressureTable& table, bool selected) {
    auto* group = new SoSeparator;
    const kfx::PolygonWaterTable* polygon = table.polygon();
    // Never a pick target: a click inside the region reaches the solid beneath.
    group->addChild(pickStyle(false));
    group->addChild(material(table.polygonColor(), selected));
    auto* coordinates = new SoCoordinate3;
    int n = 0;
    for (const kfx::Point* p : polygon->points())
        coordinates->point.set1Value(n++, static_cast<float>(p->x()), static_cast<float>(p->y()),
                                     static_cast<float>(p->z()));
    group->addChild(coordinates);
    // The region under a water line that bends is not convex: without the hint it was filled as a
    // fan from its first corner, over the water line as well.
    auto* hints = new SoShapeHints;
    hints->faceType.setValue(SoShapeHints::UNKNOWN_FACE_TYPE);
    group->addChild(hints);
    auto* face = new SoFaceSet;
    face->numVertices.setValue(n);
    group->addChild(face);
    return group;
}

SoSeparator* waterLinesNode(const WaterPressureTable& table, float width) {
    auto* group = new SoSeparator;
    group->addChild(pickStyle(table.topLevelLinesPickable()));
    group->addChild(material(table.lineColor(), false));
    auto* style = new SoDrawStyle;
    style->lineWidth.setValue(width);
    group->addChild(style);
    auto* coordinates = new SoCoordinate3;
    auto* lines = new SoLineSet;
    int n = 0;
    int k = 0;
    for (const kfx::Line* line : table.topLevelLines()) {
        const kfx::Point* a = line ? line->firstPoint() : nullptr;
        const kfx::Point* b = line ? line->lastPoint() : nullptr;
        if (!a || !b)
            continue;
        for (const kfx::Point* p : {a, b})
            coordinates->point.set1Value(n++, static_cast<float>(p->x()), static_cast<float>(p->y()),
                                         static_cast<float>(p->z()));
        lines->numVertices.set1Value(k++, 2);
    }
    group->addChild(coordinates);
    group->addChild(lines);
    return group;
}

SoSeparator* markerNode(const WaterPressureTable& table, const kfx::Point& point) {
    auto* group = new SoSeparator;
    group->addChild(pickStyle(table.isPickable()));
    group->addChild(material(table.userPointColor(), false));
    auto* at = new SoTranslation;
    at->translation.setValue(static_cast<float>(point.x()), static_cast<float>(point.y()),
                             static_cast<float>(point.z()));
    group->addChild(at);
    const WaterPressureTable::Marker marker = table.marker(&point);
    if (marker.dot) {
        auto* style = new SoDrawStyle;
        style->pointSize.setValue(5.0f);
        group->addChild(style);
        auto* origin = new SoCoordinate3;
        origin->point.setValue(0.0f, 0.0f, 0.0f);
        group->addChild(origin);
        group->addChild(new SoPointSet);
        return group;
    }
    // A cylinder standing out of the drawing plane.
    auto* turn = new SoRotationXYZ;
    turn->axis.setValue(SoRotationXYZ::X);
    turn->angle.setValue(static_cast<float>(M_PI / 2));
    group->addChild(turn);
    auto* cylinder = new SoCylinder;
    cylinder->radius.setValue(static_cast<float>(marker.radius));
    cylinder->height.setValue(static_cast<float>(marker.height));
    group->addChild(cylinder);
    return group;
}

} // namespace

WaterTableView::WaterTableView(WaterPressureTable& table) : so::Shape(&table), table_(table) {
    content_ = new SoSeparator;
    content_->ref();
    addChild(content_);
    build();
    init();
}

WaterTableView::~WaterTableView() {
    removeChild(content_);
    content_->removeAllChildren();
    content_->unref();
}

void WaterTableView::build() {
    built_ = true;
    update();
}

void WaterTableView::update() {
    if (reading())
        return;
    content_->removeAllChildren();
    if (table_.hasPolygon()) {
        content_->addChild(polygonNode(table_, selected_));
        // A width in pixels, as every line of the view: the table's width scales with the model
        // (2 × a 25 m model drew a band 50 pixels wide over the water line).
        const float width = settings().lineWidthLimits().clamp(WaterPressureTable::environment().lineWidth);
        content_->addChild(waterLinesNode(table_, width));
    }
    for (const kfx::Point* p : table_.userPoints())
        if (p)
            content_->addChild(markerNode(table_, *p));
    // Picking any of the drawing leads back to the table's view.
    for (int i = 0; i < content_->getNumChildren(); ++i) {
        auto* group = static_cast<SoSeparator*>(content_->getChild(i));
        for (int k = 0; k < group->getNumChildren(); ++k)
            group->getChild(k)->setUserData(static_cast<so::Base*>(this));
    }
}

void WaterTableView::select() {
    so::Shape::select();
    update();
}

void WaterTableView::deselect() {
    so::Shape::deselect();
    update();
}

namespace {

/// The region under a water line, drawn as any polygon but never picked: a click inside it
/// reaches the solid beneath. The table is picked by its water line and its points.
class WaterRegionView : public so::Polygon {
public:
    using so::Polygon::Polygon;
    void update() override {
        so::Polygon::update();
        setPickable(false);
    }
};

} // namespace

void registerViews() {
    so::registerViews();
    kfx::ViewFactory::registerView(std::type_index(typeid(WaterPressureTable)), [](kfx::Object& object) {
        return new WaterTableView(static_cast<WaterPressureTable&>(object));
    });
    kfx::ViewFactory::registerView(std::type_index(typeid(kfx::PolygonWaterTable)),
                                   [](kfx::Object& object) -> kfx::ObjectView* {
                                       auto* view = new WaterRegionView(&object);
                                       view->setPickable(false);
                                       return view;
                                   });
}

} // namespace in2d
