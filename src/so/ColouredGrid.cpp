/*
 * Draws values over a plane area as triangles coloured at their corners, with contour lines above
 * them. Data comes in by two paths: scattered values are triangulated in setValues, while a
 * spatial function is sampled on its own mesh in plotFunction, which update uses for the model's
 * grid. Both end in addPolygon, which turns each value into a colour: a hue when no base colour is
 * given, else a shade of that base colour. Surface and contours hang under separate switches, so
 * that one can be hidden or emptied without the other. The value range kept in the view sets the
 * scale of shades, plotFunction's hues and contour levels, and must be set before a function is
 * drawn.
 */
#include "so/ColouredGrid.h"

#include "cg/CTDelaunay.h"
#include "cg/ContourLine.h"
#include "cg/DelaunayTriangulation.h"
#include "cg/PlaneFacet.h"
#include "kfx/app/Application.h"
#include "kfx/geometry_management/SpatialFunction.h"
#include "kfx/model/GridValues.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfxcore/Compare.h"
#include "so/Arcs.h"

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSwitch.h>

#include <algorithm>
#include <cmath>

namespace so {

namespace {
// Height of the coloured surface over the plane z = 0. The other layers are multiples of it, so
// that they don't coincide: contours at 1.1 times (0.0011), grid crosses at 10 times (0.01).
constexpr double plotZ = 0.001;

// Only a facet yields points; any other shape gives an empty list, and missing points of a facet
// are skipped.
std::vector<geometry::Point> outlinePoints(const kfx::Shape& shape) {
    std::vector<geometry::Point> points;
    if (const auto* facet = dynamic_cast<const kfx::Facet*>(&shape))
        for (int i = 0; i < facet->numPoints(); ++i)
            if (const kfx::Point* p = facet->point(i))
                points.emplace_back(p->x(), p->y(), p->z());
    return points;
}
} // namespace

// One setting shared by all grids, handed out by reference so that callers can change it. It is
// read while colours are computed, so a grid already drawn keeps its colours until it is drawn
// again.
bool& ColouredGrid::whiteAtZero() {
    static bool on = false;
    return on;
}

// Maps 0 to 1 onto hues from blue to red; values outside are clamped to the ends. The value must
// already be normalised by the caller.
void ColouredGrid::hueColor(double v, float& red, float& green, float& blue) {
    v = std::clamp(v, 0.0, 1.0);
    // The hue angle runs from 250 degrees down to 0, counted in sectors of 60: the whole part
    // picks the sector, the rest blends within it. For v = 0.5, h is 2.08, so sector 2 gives full
    // green with 0.08 blue; for v = 0, h is 4.17, which gives full blue with 0.17 red.
    const double h = (1.0 - v) * 250.0 / 60.0;
    const int s = static_cast<int>(h);
    const float t = static_cast<float>(h - s);
    switch (s) {
    case 0:
        red = 1, green = t, blue = 0;
        break;
    case 1:
        red = 1 - t, green = 1, blue = 0;
        break;
    case 2:
        red = 0, green = 1, blue = t;
        break;
    case 3:
        red = 0, green = 1 - t, blue = 1;
        break;
    case 4:
        red = t, green = 0, blue = 1;
        break;
    case 5:
        red = 1, green = 0, blue = 1 - t;
        break;
    default:
        red = green = blue = 0;
        break;
    }
}

// Takes the base colour in red, green and blue (0 to 255) and overwrites it with the shade. Hue
// and saturation stay; only the lightness moves.
void ColouredGrid::shadeColor(double x, int& red, int& green, int& blue) {
    double factor = x;
    if (kfx::compare(x, "==", 1.0))
        factor = 1.0;
    else if (kfx::compare(x, "==", 0.0))
        factor = 0.0;
    double h = 0, s = 0, l = 0;
    kfx::Color::rgbToHsl(red / 255.0, green / 255.0, blue / 255.0, h, s, l);
    const double l0 = whiteAtZero() ? 1.0 : 0.8;
    // A factor of 1 keeps the lightness of the base colour, 0 gives l0. With l = 0.5, l0 = 0.8 and
    // a factor of 0.5 the result is 0.65.
    l = (l - l0) * factor + l0;
    double r = 0, g = 0, b = 0;
    kfx::Color::hslToRgb(h, s, l, r, g, b);
    red = static_cast<int>(r * 255);
    green = static_cast<int>(g * 255);
    blue = static_cast<int>(b * 255);
}

// The object may be null: the create functions make grids that belong to no model object.
// gridSeparator_ has to exist before build, which hangs the surface and contour separators in it.
ColouredGrid::ColouredGrid(kfx::Object* object) : Shape(object) {
    gridSeparator_ = new SoSeparator;
    addChild(gridSeparator_);
    setName(QStringLiteral("ColouredGrid"));
    updateColor();
    build();
    init();
    rangeMin_ = rangeMax_ = 0.0;
}

// Each switch is emptied before its separator, because the separator holds the only reference this
// class arranges for the switch, which may be gone once it is taken out. The unref calls pair with
// the ref calls in build. The owner is reached through a plain pointer and must still be alive
// here; its list is cleared so that it keeps no pointer to this grid.
ColouredGrid::~ColouredGrid() {
    surfaceSwitch_->removeAllChildren();
    surfaceSeparator_->removeAllChildren();
    surfaceSeparator_->unref();
    contourSwitch_->removeAllChildren();
    contourSeparator_->removeAllChildren();
    contourSeparator_->unref();
    gridSeparator_->removeAllChildren();
    removeChild(gridSeparator_);
    contours_.clear();
    if (ownerShape_)
        ownerShape_->clearLinkedShapes();
}

// Null when the view has no object or one of another type; callers have to check.
kfx::GridValues* ColouredGrid::gridValues() const { return dynamic_cast<kfx::GridValues*>(object_); }

void ColouredGrid::build() {
    if (built_)
        return;
    built_ = true;
    surfaceSeparator_ = new SoSeparator;
    // Referenced by the view itself, so that the separators live until the destructor even when
    // taken out of their parent. The switches have no such reference and live through their
    // separators.
    surfaceSeparator_->ref();
    contourSeparator_ = new SoSeparator;
    contourSeparator_->ref();
    gridSeparator_->addChild(surfaceSeparator_);
    gridSeparator_->addChild(contourSeparator_);
    surfaceSwitch_ = new SoSwitch;
    surfaceSwitch_->whichChild.setValue(SO_SWITCH_ALL);
    contourSwitch_ = new SoSwitch;
    contourSwitch_->whichChild.setValue(SO_SWITCH_ALL);
    surfaceSeparator_->addChild(surfaceSwitch_);
    contourSeparator_->addChild(contourSwitch_);
    triangulation_ = std::make_unique<cg::DelaunayTriangulation>();
}

// Only the surface goes while the owner is selected; contour lines and grid crosses hang in the
// other switch and stay visible.
void ColouredGrid::ownerSelected() { surfaceSwitch_->whichChild.setValue(SO_SWITCH_NONE); }
void ColouredGrid::ownerDeselected() { surfaceSwitch_->whichChild.setValue(SO_SWITCH_ALL); }

// Expects the value in its own unit, not normalised, since it is scaled here by the stored range.
// When the range reaches below zero, each sign is scaled from zero to its own end: with a range of
// -20 to 40, both -10 and 20 give x = 0.5, and 0 gives the palest shade. Otherwise x runs linearly
// from minimum to maximum, and a range without width gives the full base colour.
void ColouredGrid::shadedColour(double value, const kfx::Color& base, float& r, float& g, float& b) const {
    double x = 0.0;
    if (rangeMin_ < 0.0)
        x = value < 0.0 ? value / rangeMin_ : (rangeMax_ != 0.0 ? value / rangeMax_ : 1.0);
    else
        x = rangeMax_ == rangeMin_ ? 1.0 : (value - rangeMin_) / (rangeMax_ - rangeMin_);
    int red = base.red(), green = base.green(), blue = base.blue();
    shadeColor(x, red, green, blue);
    // Swapping green and blue after shading tells negative values from positive ones of the same
    // strength.
    if (value < 0.0)
        std::swap(green, blue);
    r = red / 255.0f;
    g = green / 255.0f;
    b = blue / 255.0f;
}

// Adds one face to the surface without removing earlier ones. The base colour decides what the
// values mean: with it they are in their own unit, without it they are expected between 0 and 1.
// An empty list adds nothing and leaves the owner unlinked.
void ColouredGrid::addPolygon(const std::vector<ValuePoint>& points, Shape* owner,
                              const kfx::Color* baseColour) {
    const int n = static_cast<int>(points.size());
    if (n == 0)
        return;
    auto* polygon = new SoSeparator;
    auto* binding = new SoMaterialBinding;
    binding->value.setValue(SoMaterialBinding::PER_VERTEX_INDEXED);
    auto* material = new SoMaterial;
    auto* coordinates = new SoCoordinate3;
    for (int i = 0; i < n; ++i) {
        const ValuePoint& p = points[static_cast<std::size_t>(i)];
        coordinates->point.set1Value(i, static_cast<float>(p.x), static_cast<float>(p.y),
                                     static_cast<float>(p.z));
        float r = 0, g = 0, b = 0;
        if (baseColour)
            shadedColour(p.value, *baseColour, r, g, b);
        else
            hueColor(p.value, r, g, b);
        material->diffuseColor.set1Value(i, r, g, b);
    }
    auto* hints = new SoShapeHints;
    hints->vertexOrdering.setValue(SoShapeHints::COUNTERCLOCKWISE);
    hints->shapeType.setValue(SoShapeHints::SOLID);
    // A triangle is surely convex; a longer outline may not be, so no promise is made to the
    // renderer.
    hints->faceType.setValue(n == 3 ? SoShapeHints::CONVEX : SoShapeHints::UNKNOWN_FACE_TYPE);
    auto* faces = new SoIndexedFaceSet;
    // The face is listed twice, the second time backwards, so that it can be seen from both sides
    // although the hints declare a solid, whose back faces are culled. Three points give 0, 1, 2,
    // -1, 2, 1, 0, -1. The same list serves as material index, which ties colour i to point i.
    std::vector<int32_t> indices;
    for (int i = 0; i < n; ++i)
        indices.push_back(i);
    indices.push_back(-1);
    for (int i = n - 1; i >= 0; --i)
        indices.push_back(i);
    indices.push_back(-1);
    faces->coordIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
    faces->materialIndex.setValues(0, static_cast<int>(indices.size()), indices.data());
    if (owner)
        owner->leadPicksHere(faces);
    polygon->addChild(binding);
    polygon->addChild(material);
    polygon->addChild(coordinates);
    polygon->addChild(hints);
    polygon->addChild(faces);
    surfaceSwitch_->addChild(polygon);
    // This runs for each triangle of a mesh, so the search keeps the grid from being listed more
    // than once with its owner.
    if (owner) {
        ownerShape_ = owner;
        const std::vector<Shape*>& linked = owner->linkedShapes();
        if (std::find(linked.begin(), linked.end(), this) == linked.end())
            owner->addLinkedShape(this);
    }
}

void ColouredGrid::addTriangle(const ValuePoint& a, const ValuePoint& b, const ValuePoint& c, Shape* owner,
                               const kfx::Color* baseColour) {
    addPolygon({a, b, c}, owner, baseColour);
}

// Replaces the surface by a triangulation of the values, limited by the boundary shapes when there
// are some. Null boundary entries are skipped.
void ColouredGrid::setValues(const std::vector<ValuePoint>& values, Shape* owner,
                             const std::vector<kfx::Shape*>& boundary, const kfx::Color* baseColour) {
    surfaceSwitch_->removeAllChildren();
    nodes_.clear();
    triangulation_ = std::make_unique<cg::DelaunayTriangulation>();
    triangulation_->reserve(static_cast<int>(values.size()));
    double lo = 1e30, hi = -1e30;
    for (const ValuePoint& v : values) {
        lo = std::min(lo, v.value);
        hi = std::max(hi, v.value);
        // nodes_ owns the nodes and the triangulation gets plain pointers, so they must stay alive
        // while it is in use. The order matters too: faces refer to nodes by their index in this
        // list.
        nodes_.push_back(std::make_unique<Node>(geometry::Point(v.x, v.y, 0.0), v.value));
        triangulation_->addNode(nodes_.back().get());
    }
    std::vector<cg::PolygonFacet> facets;
    for (kfx::Shape* s : boundary)
        if (s)
            facets.emplace_back(outlinePoints(*s));
    // Pointers are taken only once facets is complete, because a growing vector would move its
    // elements and leave them dangling.
    std::vector<const cg::PlaneFacet*> shapes;
    for (const cg::PolygonFacet& f : facets)
        shapes.push_back(&f);
    bool ok = true;
    try {
        ok = triangulation_->triangulate(shapes, !shapes.empty());
    } catch (const std::exception& e) {
        // An exception with a description is reported here, and ok is then set so that the general
        // message below doesn't follow as a second one.
        if (kfx::Application* app = kfx::Application::instance())
            app->reportException(e);
        ok = true;
    } catch (...) {
        ok = false;
    }
    if (!ok && kfx::Application::instance())
        kfx::Application::instance()->messageBox(
            QStringLiteral("Could not generate mesh using Delaunay triangulation!"), 3);
    for (const cg::DelaunayFace& face : triangulation_->faces()) {
        ValuePoint corners[3];
        for (int k = 0; k < 3; ++k) {
            const Node& node = *nodes_[static_cast<std::size_t>(face.node(k))];
            double value = node.value();
            // Hues need values from 0 to 1: between 10 and 30, a value of 15 becomes 0.25. With a
            // base colour the value stays as it is for shadedColour, and equal values are left
            // alone to avoid a division by zero.
            if (!baseColour && hi != lo)
                value = (value - lo) / (hi - lo);
            corners[k] = ValuePoint{node.point().x(), node.point().y(), plotZ, value};
        }
        addTriangle(corners[0], corners[1], corners[2], owner, baseColour);
    }
}

// Draws the function over the polygon, replacing the earlier surface and contours. Anything else
// in the contour switch, such as the crosses of markGridPoints, goes too.
void ColouredGrid::plotFunction(kfx::Polygon& polygon, Shape* owner, const kfx::SpatialFunctionBase& function,
                                const kfx::Color* baseColour) {
    surfaceSwitch_->removeAllChildren();
    contourSwitch_->removeAllChildren();
    contours_.clear();
    cg::CTDelaunay mesh;
    double lo = 0.0, hi = 0.0;
    // Besides the range, this call fills the mesh that everything below reads, so it is needed
    // even when the range is fixed.
    function.valueRange(lo, hi, &polygon, &mesh);
    if (!rangeFixed_) {
        rangeMin_ = lo;
        rangeMax_ = hi;
    }
    // A constant function needs no mesh: the polygon is drawn as a single face and, as there are
    // no levels to separate, without contour lines.
    if (dynamic_cast<const kfx::SpatialFunctionConstant*>(&function)) {
        std::vector<ValuePoint> points;
        for (int i = 0; i < polygon.numPoints(); ++i)
            if (const kfx::Point* p = polygon.point(i))
                points.push_back({p->x(), p->y(), plotZ, function.scaledValue(*p)});
        addPolygon(points, owner, baseColour);
        return;
    }
    const int n = mesh.numVertices();
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = function.scaledValue(mesh.vertex(i));
    // Only the surface colours use normalised values. The contours below are traced on the values
    // as sampled, because their levels are in the unit of the range.
    const auto normalised = [&](double v) {
        return baseColour || rangeMax_ == rangeMin_ ? v : (v - rangeMin_) / (rangeMax_ - rangeMin_);
    };
    std::vector<int> face;
    for (int f = 0; f < mesh.numFaces(); ++f) {
        mesh.faceVertices(f, face);
        if (face.size() != 3)
            continue;
        ValuePoint corners[3];
        for (int k = 0; k < 3; ++k) {
            const geometry::Point p = mesh.vertex(face[static_cast<std::size_t>(k)]);
            corners[k] =
                ValuePoint{p.x(), p.y(), plotZ,
                           normalised(values[static_cast<std::size_t>(face[static_cast<std::size_t>(k)])])};
        }
        addTriangle(corners[0], corners[1], corners[2], owner, baseColour);
    }
    // Eleven levels, both ends of the range included: for 0 to 50 they are 0, 5, 10 and so on up
    // to 50.
    for (int k = 0; k <= 10; ++k) {
        const double level = rangeMin_ + k * (rangeMax_ - rangeMin_) / 10.0;
        cg::ContourLine line;
        mesh.contour(line, level, values);
        for (const auto& s : line.segments()) {
            geometry::Point a(s->firstPoint()->x(), s->firstPoint()->y(), plotZ * 1.1);
            geometry::Point b(s->secondPoint()->x(), s->secondPoint()->y(), plotZ * 1.1);
            auto segment = std::make_unique<Segment>(a, b);
            float r = 0, g = 0, bl = 0;
            // Contours are black unless there is a base colour, in which case they take the shade
            // that belongs to their level.
            if (baseColour)
                shadedColour(level, *baseColour, r, g, bl);
            segment->setColor(r, g, bl);
            contourSwitch_->addChild(segment->separator());
            // The segment is kept along with its scene node so that setContourColor can recolour
            // it later; the colour stored beside it remains the one it was drawn with.
            contours_.push_back(Contour{std::move(segment), r, g, bl});
        }
    }
}

void ColouredGrid::setContourColor(float red, float green, float blue) {
    for (Contour& c : contours_)
        c.segment->setColor(red, green, blue);
}

// Draws the model's grid anew. The surface is emptied before the grid is checked, so a grid that
// is missing or disabled shows no surface. This holds also for grids made by the create functions:
// they have no model object, so an update would clear their surface without redrawing it.
void ColouredGrid::update() {
    if (reading())
        return;
    if (!built_)
        build();
    kfx::GridValues* grid = gridValues();
    surfaceSwitch_->removeAllChildren();
    if (!grid || !grid->isEnabled())
        return;
    const double x0 = static_cast<float>(grid->xOrigin()), y0 = static_cast<float>(grid->yOrigin());
    const double dx = static_cast<float>(grid->dx()), dy = static_cast<float>(grid->dy());
    const int nx = grid->nx(), ny = grid->ny();
    std::unique_ptr<kfx::SpatialFunction> function = grid->createSpatialFunction();
    if (!function)
        return;
    // The outline runs through the outermost grid points, so it spans one interval fewer than
    // there are points: 5 points at a spacing of 2 give a width of 8.
    auto* outline = new kfx::Polygon();
    outline->addPoint(geometry::Point(x0, y0, 0));
    outline->addPoint(geometry::Point(x0 + (nx - 1) * dx, y0, 0));
    outline->addPoint(geometry::Point(x0 + (nx - 1) * dx, y0 + (ny - 1) * dy, 0));
    outline->addPoint(geometry::Point(x0, y0 + (ny - 1) * dy, 0));
    outline->close();
    // A fifth of the lesser spacing, so spacings of 2 and 3 give 0.4; the sign is dropped.
    function->setResolution(std::fabs(std::min(grid->dx(), grid->dy())) / 5.0);
    // The grid is its own owner here, so picks on the surface lead back to this view. Without a
    // base colour the surface is drawn in hues.
    plotFunction(*outline, this, *function, nullptr);
    outline->remove();
}

// Marks each grid point with a black cross. The crosses are added to the contour switch, where the
// next plotFunction removes them, so call this after update; calling it twice draws them twice.
void ColouredGrid::markGridPoints() {
    kfx::GridValues* grid = gridValues();
    if (!grid || !grid->isEnabled())
        return;
    const double x0 = grid->xOrigin(), y0 = grid->yOrigin();
    const float dx = static_cast<float>(grid->dx()), dy = static_cast<float>(grid->dy());
    // Half the length of a stroke: with spacings of 3 and 6 it is 0.5, so a cross is 1 wide and
    // neighbours don't touch.
    const double arm = std::min(dx, dy) / 6.0;
    auto* crosses = new SoSeparator;
    auto* colour = new SoBaseColor;
    colour->rgb.setValue(0, 0, 0);
    auto* style = new SoDrawStyle;
    style->lineWidth.setValue(2.0f);
    // Colour and line width go in first because they apply only to what follows them in the
    // separator.
    crosses->addChild(colour);
    crosses->addChild(style);
    const float z = static_cast<float>(plotZ * 10);
    const auto stroke = [&](double ax, double ay, double bx, double by) {
        auto* s = new SoSeparator;
        auto* c = new SoCoordinate3;
        c->point.set1Value(0, static_cast<float>(ax), static_cast<float>(ay), z);
        c->point.set1Value(1, static_cast<float>(bx), static_cast<float>(by), z);
        auto* l = new SoLineSet;
        l->numVertices.setValue(2);
        s->addChild(c);
        s->addChild(l);
        crosses->addChild(s);
    };
    for (int i = 0; i < grid->nx(); ++i)
        for (int j = 0; j < grid->ny(); ++j) {
            const double x = x0 + i * dx, y = y0 + j * dy;
            stroke(x + arm, y, x - arm, y);
            stroke(x, y + arm, x, y - arm);
        }
    contourSwitch_->addChild(crosses);
}

// The grid has no model object, and the owner lists it without owning it, so the caller has to
// keep the returned pointer.
ColouredGrid* ColouredGrid::createFromValues(const std::vector<ValuePoint>& values, Shape* owner,
                                             const std::vector<kfx::Shape*>& boundary,
                                             const kfx::Color* baseColour) {
    auto* grid = new ColouredGrid(nullptr);
    grid->setValues(values, owner, boundary, baseColour);
    return grid;
}

ColouredGrid* ColouredGrid::createForPolygon(kfx::Polygon& polygon, Shape* owner,
                                             const kfx::SpatialFunctionBase& function, double minimum,
                                             double maximum, const kfx::Color* baseColour) {
    auto* grid = new ColouredGrid(nullptr);
    // The range has to be fixed before plotting, or plotFunction would replace it by the
    // function's own. Several polygons given the same minimum and maximum thus share one colour
    // scale and the same contour levels.
    grid->rangeFixed_ = true;
    grid->rangeMin_ = minimum;
    grid->rangeMax_ = maximum;
    grid->plotFunction(polygon, owner, function, baseColour);
    return grid;
}

} // namespace so
