#include "in2d/gui/WaterTableView.h"

#include "in2d/Project.h"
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
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTranslation.h>

#include <algorithm>
#include <cmath>
#include <typeindex>
#include <vector>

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

struct Corner {
    double x, y, z;
};

/// The polygon cut to the box (each side of the box in turn keeps what lies inside it).
std::vector<Corner> clippedToBox(const std::vector<Corner>& polygon, double minX, double maxX, double minY,
                                 double maxY) {
    std::vector<Corner> out = polygon;
    // Each edge of the box: the signed distance inside it and the crossing of a side.
    const auto clip = [&out](auto inside, auto cross) {
        const std::vector<Corner> in = out;
        out.clear();
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Corner& a = in[i];
            const Corner& b = in[(i + 1) % in.size()];
            const bool aIn = inside(a) >= 0.0, bIn = inside(b) >= 0.0;
            if (aIn)
                out.push_back(a);
            if (aIn != bIn) {
                const double t = inside(a) / (inside(a) - inside(b));
                out.push_back(cross(a, b, t));
            }
        }
    };
    const auto lerp = [](const Corner& a, const Corner& b, double t) {
        return Corner{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    };
    clip([minX](const Corner& c) { return c.x - minX; }, lerp);
    clip([maxX](const Corner& c) { return maxX - c.x; }, lerp);
    clip([minY](const Corner& c) { return c.y - minY; }, lerp);
    clip([maxY](const Corner& c) { return maxY - c.y; }, lerp);
    return out;
}

SoSeparator* polygonNode(const WaterPressureTable& table, bool selected) {
    auto* group = new SoSeparator;
    const kfx::PolygonWaterTable* polygon = table.polygon();
    // Never a pick target: a click inside the region reaches the solid beneath.
    group->addChild(pickStyle(false));
    group->addChild(material(table.polygonColor(), selected));
    // The region is concave wherever the water line bends down: tessellated, not drawn as a fan.
    auto* hints = new SoShapeHints;
    hints->faceType.setValue(SoShapeHints::UNKNOWN_FACE_TYPE);
    hints->vertexOrdering.setValue(SoShapeHints::UNKNOWN_ORDERING);
    group->addChild(hints);
    auto* coordinates = new SoCoordinate3;
    std::vector<Corner> corners;
    for (const kfx::Point* p : polygon->points())
        if (p)
            corners.push_back({p->x(), p->y(), p->z()});
    // The region reaches past the model so that a solve's cut crosses every solid; the water is
    // drawn where the model is.
    if (const Project* project = Project::holding(&table)) {
        const kfx::BoundingBox box = project->zonesBoundingBox();
        if (!box.isEmpty())
            corners = clippedToBox(corners, box.minX(), box.maxX(), box.minY(), box.maxY());
    }
    int n = 0;
    for (const Corner& c : corners)
        coordinates->point.set1Value(n++, static_cast<float>(c.x), static_cast<float>(c.y),
                                     static_cast<float>(c.z));
    group->addChild(coordinates);
    auto* face = new SoFaceSet;
    face->numVertices.setValue(n);
    group->addChild(face);
    return group;
}

/// Calls f(a, b) for the two ends of each top-level line of the water line that has both.
template <class F> void forEachWaterSegment(const WaterPressureTable& table, F&& f) {
    for (const kfx::Line* line : table.topLevelLines()) {
        const kfx::Point* a = line ? line->firstPoint() : nullptr;
        const kfx::Point* b = line ? line->lastPoint() : nullptr;
        if (a && b)
            f(*a, *b);
    }
}

/// The water line: a translucent band of the given width (model units) along each top-level
/// line, drawn as faces so that it is as translucent in a rendered picture as on screen; a plain
/// line where the width is not positive.
SoSeparator* waterLinesNode(const WaterPressureTable& table, double width) {
    auto* group = new SoSeparator;
    group->addChild(pickStyle(table.topLevelLinesPickable()));
    group->addChild(material(table.lineColor(), false));
    auto* coordinates = new SoCoordinate3;
    group->addChild(coordinates);
    int n = 0;
    int k = 0;
    const auto vertex = [&](const kfx::Point& p, double offsetX, double offsetY) {
        coordinates->point.set1Value(n++, static_cast<float>(p.x() + offsetX),
                                     static_cast<float>(p.y() + offsetY), static_cast<float>(p.z()));
    };
    SoNode* shape = nullptr;
    if (width > 0.0 && std::isfinite(width)) {
        auto* faces = new SoFaceSet;
        forEachWaterSegment(table, [&](const kfx::Point& a, const kfx::Point& b) {
            const double dx = b.x() - a.x(), dy = b.y() - a.y();
            const double length = std::hypot(dx, dy);
            if (!(length > 0.0))
                return;
            const double nx = -dy / length * width * 0.5, ny = dx / length * width * 0.5;
            vertex(a, -nx, -ny);
            vertex(b, -nx, -ny);
            vertex(b, nx, ny);
            vertex(a, nx, ny);
            faces->numVertices.set1Value(k++, 4);
        });
        shape = faces;
    } else {
        auto* lines = new SoLineSet;
        forEachWaterSegment(table, [&](const kfx::Point& a, const kfx::Point& b) {
            vertex(a, 0.0, 0.0);
            vertex(b, 0.0, 0.0);
            lines->numVertices.set1Value(k++, 2);
        });
        shape = lines;
    }
    group->addChild(shape);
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
        // The line's width is a share of the model's size: the window's "lineWidth" setting
        // times the characteristic length, as the table gives it.
        const double share =
            settings().number(QStringLiteral("lineWidth"), WaterPressureTable::environment().lineWidth);
        content_->addChild(waterLinesNode(table_, share * table_.characteristicLength()));
    }
    for (const kfx::Point* p : table_.userPoints())
        if (p)
            content_->addChild(markerNode(table_, *p));
    // Picking any of the drawing leads back to the table's view.
    for (int i = 0; i < content_->getNumChildren(); ++i) {
        auto* group = static_cast<SoSeparator*>(content_->getChild(i));
        for (int k = 0; k < group->getNumChildren(); ++k)
            leadPicksHere(group->getChild(k));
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

/// The region under a water line: never picked (a click inside it reaches the solid beneath),
/// and shown or hidden with the table as any polygon, but drawing nothing of its own. The region
/// reaches past the model so that a solve's cut crosses every solid; the table's view shades it
/// within the model, and drawn here as well it shaded the ground outside the model.
class WaterRegionView : public so::Polygon {
public:
    using so::Polygon::Polygon;
    void update() override {
        so::Polygon::update();
        setPickable(false);
        drawNothing();
    }
    void show() override {
        so::Polygon::show();
        drawNothing();
    }
    /// The sides and the bottom of the region run outside the model: they hang nowhere. The
    /// water line (the lines with a user point at an end) is drawn as it is.
    using so::Polygon::addChild;
    void addChild(so::Base* view) override {
        if (!outsideLine(view))
            so::Polygon::addChild(view);
    }
    void addChild(kfx::ObjectView* child) override {
        if (!outsideLine(dynamic_cast<so::Base*>(child)))
            so::Polygon::addChild(child);
    }

private:
    bool outsideLine(const so::Base* view) const {
        const auto* line = view ? dynamic_cast<const kfx::Line*>(view->object()) : nullptr;
        if (!line)
            return false;
        const WaterPressureTable* table = nullptr;
        for (const kfx::Parent* up = object() ? object()->parent() : nullptr; up && !table; up = up->parent())
            table = dynamic_cast<const WaterPressureTable*>(up);
        if (!table)
            return false;
        const auto& users = table->userPoints();
        const auto isUser = [&users](const kfx::Point* p) {
            return p && std::find(users.begin(), users.end(), p) != users.end();
        };
        return !isUser(line->firstPoint()) && !isUser(line->lastPoint());
    }

    /// The faces and edges go; the shown or hidden state stays the table's.
    void drawNothing() {
        if (SoDrawStyle* style = drawStyleNode())
            style->style.setValue(SoDrawStyle::INVISIBLE);
        if (faceSet())
            faceSet()->coordIndex.setNum(0);
        if (edgeLineSet())
            edgeLineSet()->coordIndex.setNum(0);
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
