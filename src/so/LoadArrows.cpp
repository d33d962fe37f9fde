/*
 * Builds and refreshes the arrows that stand for loads in the plane model: a band of arrows along
 * the outline of a line load or a loaded facet, and one solid arrow for a point load. Both views
 * work alike: the constructor creates a separator and calls update(), which leaves early while
 * reading, makes the nodes through build() on its first real run, then rewrites coordinates and
 * sizes from the load's current force. The band's positions come from offsetOutline() and
 * divisionPoints(), which work on plain points and touch no scene nodes. Arrow directions come
 * from planeForce(), with tips towards the loaded place and tails against the force.
 */
#include "so/LoadArrows.h"

#include "eng/FreeLoad.h"
#include "eng/Load.h"
#include "eng/PressureLoad.h"
#include "eng/Zone.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "so/Annotation.h"
#include "so/Project.h"

#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCone.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoRotationXYZ.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

namespace so {

namespace {
// A bare vector with three components; the turning and side tests below use only x and y.
struct P2 {
    double x, y, z;
};
P2 sub(const geometry::Point& a, const geometry::Point& b) {
    return {a.x() - b.x(), a.y() - b.y(), a.z() - b.z()};
}
double len(const P2& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
// A zero vector stays zero instead of dividing by zero, so callers can test the length of the
// result to detect coinciding points.
P2 unit(const P2& v) {
    const double l = len(v);
    return l > 0.0 ? P2{v.x / l, v.y / l, v.z / l} : P2{0, 0, 0};
}
// Turns the vector a quarter anticlockwise in the x-y plane and keeps z: (1, 0) becomes (0, 1).
P2 quarter(const P2& v) { return {-v.y, v.x, v.z}; }
// A zero vector stays zero whatever d is; a negative d reverses the direction.
P2 withLength(const P2& v, double d) {
    const P2 u = unit(v);
    return {u.x * d, u.y * d, u.z * d};
}
/// The force a free load (point, line or pressure load) draws, in the plane of the model. Such a
/// load holds its downward value as its Z force; down in the plane model is -y.
P2 planeForce(const kfx::BaseLoad& load) { return {load.FX(), load.FY() + load.FZ(), 0.0}; }
// Brings an angle into the range above -pi up to and including pi, so that a difference of two
// headings has a usable sign: 1.5 pi becomes -0.5 pi.
double wrap(double a) {
    while (a <= -M_PI)
        a += 2 * M_PI;
    while (a > M_PI)
        a -= 2 * M_PI;
    return a;
}
// Takes the sign of the shoelace area in x and y. An empty outline or one without area, such as a
// segment walked there and back, counts as not anticlockwise.
bool anticlockwise(const std::vector<geometry::Point>& pts) {
    double area = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const geometry::Point& a = pts[i];
        const geometry::Point& b = pts[(i + 1) % pts.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area * 0.5 > 0.0;
}
geometry::Point plus(const geometry::Point& p, double s, const P2& v) {
    return geometry::Point(p.x() + s * v.x, p.y() + s * v.y, p.z() + s * v.z);
}
SbVec3f vec(const geometry::Point& p) {
    return SbVec3f(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
}
// setValues() lengthens the field when needed but never shortens it, so setNum() must follow to
// drop indices left from a longer earlier list. An empty list thus clears the set.
void setIndices(SoIndexedLineSet* set, const std::vector<int32_t>& v) {
    set->coordIndex.setValues(0, static_cast<int>(v.size()), v.data());
    set->coordIndex.setNum(static_cast<int>(v.size()));
}
void setIndices(SoIndexedFaceSet* set, const std::vector<int32_t>& v) {
    set->coordIndex.setValues(0, static_cast<int>(v.size()), v.data());
    set->coordIndex.setNum(static_cast<int>(v.size()));
}
} // namespace

// Moves each corner so that the sides shift by d towards the inside for a positive d, whichever
// way the outline runs. The result has as many points as the input and in the same order, which
// lets callers keep using the corner indices.
std::vector<geometry::Point> offsetOutline(const std::vector<geometry::Point>& points, double d) {
    if (d == 0.0)
        return points;
    const std::size_t n = points.size();
    const bool anti = anticlockwise(points);
    std::vector<geometry::Point> out;
    for (std::size_t i = 0; i < n; ++i) {
        const geometry::Point& r = points[i];
        geometry::Point prev = points[i == 0 ? n - 1 : i - 1];
        geometry::Point next = points[i + 1 == n ? 0 : i + 1];
        // Swapping the neighbours makes the walk clockwise in both cases, so the inside lies to
        // the right and one set of sign rules is enough.
        if (anti)
            std::swap(prev, next);
        const P2 b = unit(sub(prev, r));
        const P2 a = unit(sub(next, r));
        P2 v{0, 0, 0};
        // A zero length means that the corner coincides with that neighbour. The one remaining
        // side then gives the direction, at right angles to it; if both neighbours coincide, the
        // corner does not move.
        const bool bZero = len(b) == 0.0, aZero = len(a) == 0.0;
        const double cross = a.x * b.y - a.y * b.x;
        if (bZero) {
            v = withLength(quarter({-a.x, -a.y, -a.z}), d);
        } else if (aZero || std::fabs(cross) < 1e-12) {
            // Here the corner has no usable bisector: the two sides are in line, or the next point
            // is a duplicate. The corner moves square to the side from the previous point.
            v = withLength(quarter(b), d);
        } else {
            // The corner moves along the bisector, and h is the sine of the angle between bisector
            // and side, so d / h puts the moved sides exactly d away. For the corner (0, 0) of a
            // square with sides along +x and +y, h is 0.707, the length is 1.414 d and the move is
            // (d, d).
            const P2 sum{a.x + b.x, a.y + b.y, a.z + b.z};
            const P2 us = unit(sum);
            const double h = std::fabs(us.x * b.y - us.y * b.x);
            v = withLength(sum, h > 0.0 ? d / h : d);
            // Heading in minus heading out, on the clockwise walk: positive at a convex corner,
            // negative at a reentrant one. There the bisector points out of the outline and has to
            // be reversed.
            const double turn = wrap(std::atan2(r.y() - prev.y(), r.x() - prev.x()) -
                                     std::atan2(next.y() - r.y(), next.x() - r.x()));
            if (turn < 0)
                v = {-v.x, -v.y, -v.z};
        }
        out.push_back(plus(r, 1.0, v));
    }
    return out;
}

// Gives the inner points that cut the segment into equal parts; the ends themselves are left out.
// A segment without length, or a spacing that is zero, negative or not a number, gives an empty
// list.
std::vector<geometry::Point> divisionPoints(const geometry::Point& p, const geometry::Point& q,
                                            double spacing) {
    std::vector<geometry::Point> out;
    const P2 d = sub(q, p);
    const double b = len(d);
    if (!(spacing > 0.0) || !(b > 0.0))
        return out;
    // Rounds the number of parts up, except when the excess is below about a hundredth of a part.
    // A length of 1 with spacing 0.3 gives floor(3.33 + 0.99) = 4 parts of 0.25, hence points at
    // 0.25, 0.5 and 0.75. A single part gives no points.
    const double e = std::floor(b / spacing + 0.99);
    // Bounds the count before it is converted to int and used as a loop limit, for a spacing that
    // is tiny against the segment.
    if (!(e >= 1.0) || e > 1e6)
        return out;
    const double l = b / e;
    // The margin of 0.05 part keeps rounding from letting the last division through as a point on
    // q. The vector d is not of unit length, so the factor is a fraction of the whole segment.
    for (int m = 1; m <= static_cast<int>(e) && b - 0.05 * l > m * l; ++m)
        out.push_back(plus(p, m * l / b, d));
    return out;
}

// ---- ArrowFacet ----

ArrowFacet::ArrowFacet(kfx::Object* load) : Shape(load) {
    // Made here and not in build(), so that the separator exists even when update() returns early
    // because of reading.
    arrowSeparator_ = new SoSeparator;
    addChild(arrowSeparator_);
    setName(QStringLiteral("ArrowFacet"));
    // The bounding box is refreshed before the characteristic length is read, since the arrow
    // spacing is a tenth of that length and the first update() needs it.
    findLoadedShape();
    if (kfx::Application* app = kfx::Application::instance())
        if (kfx::Project* project = app->project())
            project->updateBoundingBox();
    arrowSpacing_ = 0.1 * so::Project::shownCharacteristicLength();
    // The colours have to be set before update(): the build() it triggers replaces the default
    // colour for a line load.
    Shape::setColor(kfx::Color(172, 75, 92, 255), Default);
    Shape::setColor(kfx::Color(255, 0, 255, 255), Select);
    update();
    detachFromParent();
    setDrawStyle(Filled);
}

ArrowFacet::~ArrowFacet() {
    // Null as long as build() has not run.
    if (lineSeparator_)
        lineSeparator_->removeAllChildren();
    arrowSeparator_->removeAllChildren();
    removeChild(arrowSeparator_);
}

// A line load is its own geometry. For the other loads the first shape of the affected zone is
// used if it is a facet; otherwise both pointers stay null and update() searches again next time.
void ArrowFacet::findLoadedShape() {
    if (auto* line = dynamic_cast<eng::LineLoad*>(object_)) {
        lineLoad_ = line;
        return;
    }
    eng::Zone* zone = nullptr;
    if (auto* attached = dynamic_cast<eng::AttachedLoad*>(object_))
        zone = attached->affectedZone();
    else if (auto* pressure = dynamic_cast<eng::PressureLoad*>(object_))
        zone = pressure->affectedZone();
    if (zone)
        loadedFacet_ = dynamic_cast<kfx::Facet*>(zone->firstShape());
}

void ArrowFacet::build() {
    if (built_)
        return;
    // Set before anything else because build() ends with update(), which calls build() while the
    // flag is false; setting it later would recurse without end.
    built_ = true;
    hints_ = new SoShapeHints;
    // Unknown ordering keeps Inventor from culling back faces, so the flat heads show whichever
    // way their corners run.
    hints_->vertexOrdering.setValue(SoShapeHints::UNKNOWN_ORDERING);
    hints_->shapeType.setValue(SoShapeHints::SOLID);
    hints_->faceType.setValue(SoShapeHints::UNKNOWN_FACE_TYPE);
    arrowCoordinates_ = new SoCoordinate3;
    lineSeparator_ = new SoSeparator;
    lineStyle_ = new SoDrawStyle;
    lineStyle_->lineWidth.setValue(3.0f);
    arrowSeparator_->addChild(hints_);
    arrowSeparator_->addChild(arrowCoordinates_);
    arrowSeparator_->addChild(lineSeparator_);
    // The same coordinate node hangs in both separators, so one write in update() serves the band,
    // the shafts and the heads.
    lineSeparator_->addChild(arrowCoordinates_);
    lineSeparator_->addChild(lineStyle_);
    // The fixed colour equals the default set in the constructor (172 / 255 = 0.675) and comes
    // ahead of the lines and heads, so these keep it when the shape's colour changes. A line load
    // has no such node and takes a default colour of its own.
    if (!lineLoad_) {
        auto* fixed = new SoBaseColor;
        fixed->rgb.setValue(0.675f, 0.294f, 0.361f);
        lineSeparator_->addChild(fixed);
    } else {
        Shape::setColor(kfx::Color(92, 132, 54, 255), Default);
    }
    bandEdges_ = new SoIndexedLineSet;
    shafts_ = new SoIndexedLineSet;
    heads_ = new SoIndexedFaceSet;
    if (object_)
        lineSeparator_->addChild(bandEdges_);
    lineSeparator_->addChild(shafts_);
    lineSeparator_->addChild(heads_);
    // Picks on the arrows are led to the view of the loaded facet if it has one, otherwise to this
    // view. The triangular handle below always leads to this view, so the load itself can still be
    // reached.
    Base* target = this;
    if (object_ && loadedFacet_)
        if (auto* facetView = dynamic_cast<Base*>(loadedFacet_->view()))
            target = facetView;
    for (SoNode* n : std::initializer_list<SoNode*>{bandEdges_, shafts_, heads_})
        target->leadPicksHere(n);
    if (loadedFacet_) {
        handleSeparator_ = new SoSeparator;
        handleStyle_ = new SoDrawStyle;
        handleStyle_->lineWidth.setValue(3.0f);
        handleCoordinates_ = new SoCoordinate3;
        handleFace_ = new SoIndexedFaceSet;
        const int32_t face[] = {0, 1, 2, -1};
        handleFace_->coordIndex.setValues(0, 4, face);
        leadPicksHere(handleFace_);
        handleSeparator_->addChild(handleStyle_);
        handleSeparator_->addChild(colorNode());
        handleSeparator_->addChild(handleCoordinates_);
        handleSeparator_->addChild(handleFace_);
        arrowSeparator_->addChild(handleSeparator_);
    }
    update();
}

// Recomputes the whole drawing from the load, the facet or end points and the current arrow sizes.
// The first call that gets past the reading test runs build(), whose closing update() fills the
// nodes before this call goes on and fills them again.
void ArrowFacet::update() {
    if (reading())
        return;
    if (!lineLoad_ && !loadedFacet_)
        findLoadedShape();
    if (!built_)
        build();
    const auto* load = dynamic_cast<const kfx::BaseLoad*>(object_);
    if (!load)
        return;
    // The arrows stand against the force: their tips touch the outline.
    const P2 F = planeForce(*load);
    P2 N{-F.x, -F.y, -F.z};
    // Written as a negated test so that a force that is not a number ends here too.
    if (!(len(N) > 0.0)) {
        // No direction: nothing to draw.
        arrowCoordinates_->point.setNum(0);
        setIndices(bandEdges_, {});
        setIndices(shafts_, {});
        setIndices(heads_, {});
        return;
    }
    // N is the unit vector from tip to tail. A load with only FZ = -10 gives F = (0, -10, 0) and N
    // = (0, 1, 0), so the arrows stand above the side and point down.
    N = unit(N);
    const ArrowSizes a = ArrowSizes::current(settings());
    // l is the distance from tip to tail, h from tip to the base of the head, and r half the width
    // of the head.
    const double l = a.shaft + a.head, h = a.head, r = a.radius;
    const Project* root = sceneRoot();
    // m is the size of one pixel in model units, or an estimate from the model's size when there
    // is no scene root. It scales the inset of the outline and the legs of the handle.
    const double m = root ? root->pixelSize() : so::Project::shownCharacteristicLength() / 400;
    std::vector<geometry::Point> outline;
    bool orientation = false;
    if (lineLoad_) {
        const kfx::Point* p1 = lineLoad_->point1();
        const kfx::Point* p2 = lineLoad_->point2();
        // Without both end points the nodes keep what they held before.
        if (!p1 || !p2)
            return;
        const geometry::Point a1(p1->x(), p1->y(), p1->z()), a2(p2->x(), p2->y(), p2->z());
        // Doubling each end turns the segment into a closed outline: the duplicates move to
        // opposite sides, giving an anticlockwise rectangle 0.00002 wide. It then has an upper and
        // a lower side, and the test for pressed sides works as for a facet.
        outline = offsetOutline({a1, a1, a2, a2}, 0.00001);
    } else if (loadedFacet_) {
        std::vector<geometry::Point> corners;
        for (int i = 0; i < loadedFacet_->numPoints(); ++i)
            if (const kfx::Point* p = loadedFacet_->point(i))
                corners.emplace_back(p->x(), p->y(), p->z());
        // Two pixels inwards, so that the band's foot does not coincide with the facet's own
        // boundary.
        outline = offsetOutline(corners, 2 * m);
        orientation = loadedFacet_->isAntiClockwise();
    }
    const int n = static_cast<int>(outline.size());
    if (n == 0)
        return;
    // A view made while its project was still being read measured a model of no size.
    if (!(arrowSpacing_ > 0.0))
        arrowSpacing_ = 0.1 * so::Project::shownCharacteristicLength();
    // The first n vertices are the outline, the next n the same corners moved by l along N, in the
    // same order; the arrows' vertices are appended after them. The outline is stored reversed
    // unless the facet is anticlockwise, so its indices must go through vertexOf().
    std::vector<SbVec3f> vertices(static_cast<std::size_t>(2 * n));
    for (int k = 0; k < n; ++k) {
        const geometry::Point& q = outline[static_cast<std::size_t>(orientation ? k : n - 1 - k)];
        vertices[static_cast<std::size_t>(k)] = vec(q);
        vertices[static_cast<std::size_t>(n + k)] = vec(plus(q, l, N));
    }
    // The band and the arrows stand on the sides the force presses on from outside: the top of a
    // loaded solid, the upper side of a line load's segment (all sides when none does).
    const auto corner = [&](int i) { return outline[static_cast<std::size_t>((i % n + n) % n)]; };
    const bool outlineAnticlockwise = anticlockwise(outline);
    std::vector<bool> pressed(static_cast<std::size_t>(n), false);
    bool anyPressed = false;
    for (int i = 0; i < n; ++i) {
        const P2 e = sub(corner(i + 1), corner(i));
        // The side turned by a quarter to the right for an anticlockwise outline and to the left
        // otherwise, which points outwards in both cases.
        const P2 outward = outlineAnticlockwise ? P2{e.y, -e.x, 0.0} : P2{-e.y, e.x, 0.0};
        // The limit scales with both lengths, so it depends on the angle alone. Sides parallel to
        // the force do not count as pressed: for a horizontal line load under a downward force
        // only the upper side remains, not the two tiny ends.
        const bool p = outward.x * F.x + outward.y * F.y < -1e-9 * len(e) * len(F);
        pressed[static_cast<std::size_t>(i)] = p;
        anyPressed = anyPressed || p;
    }
    if (!anyPressed)
        pressed.assign(pressed.size(), true);
    // Turns an outline index, which may run past the end, into its place among the first n
    // vertices. With n = 4 and the reversed order, corner 3 is vertex 0 and corner 4 wraps to
    // corner 0, vertex 3.
    const auto vertexOf = [&](int i) {
        i = (i % n + n) % n;
        return orientation ? i : n - 1 - i;
    };
    std::vector<int32_t> band;
    // The -1 ends each polyline, so every segment stands alone.
    const auto seg = [&band](int i, int j) { band.insert(band.end(), {i, j, -1}); };
    for (int i = 0; i < n; ++i) {
        if (!pressed[static_cast<std::size_t>(i)])
            continue;
        const int p = vertexOf(i), q = vertexOf(i + 1);
        // Four segments frame the band of one side: its foot, its upper edge at the tails, and the
        // two uprights. Neighbouring pressed sides both draw the upright they share.
        seg(p, q);
        seg(n + p, n + q);
        seg(p, n + p);
        seg(q, n + q);
    }
    std::vector<int32_t> shafts, heads;
    for (int i = 0; i < n; ++i) {
        if (!pressed[static_cast<std::size_t>(i)])
            continue;
        const geometry::Point& from = outline[static_cast<std::size_t>(i)];
        const geometry::Point& to = outline[static_cast<std::size_t>((i + 1) % n)];
        // The head spreads along the side and not square to the force, so it leans on a slanted
        // side but stays parallel to it.
        const P2 e = withLength(sub(from, to), r);
        for (const geometry::Point& X : divisionPoints(from, to, arrowSpacing_)) {
            // Has to be read before the five vertices are added: tail, head base, one shoulder,
            // tip, other shoulder. With a four-cornered outline the first arrow starts at 8, its
            // shaft is 8-9 and its head 10-11-12.
            const int base = static_cast<int>(vertices.size());
            const geometry::Point headBase = plus(X, h, N);
            vertices.push_back(vec(plus(X, l, N)));
            vertices.push_back(vec(headBase));
            vertices.push_back(vec(plus(headBase, 1.0, e)));
            vertices.push_back(vec(X));
            vertices.push_back(vec(plus(headBase, -1.0, e)));
            shafts.insert(shafts.end(), {base, base + 1, -1});
            heads.insert(heads.end(), {base + 2, base + 3, base + 4, -1});
        }
    }
    arrowCoordinates_->point.setValues(0, static_cast<int>(vertices.size()), vertices.data());
    // Cuts off vertices left over from an earlier update with more arrows.
    arrowCoordinates_->point.setNum(static_cast<int>(vertices.size()));
    setIndices(bandEdges_, band);
    setIndices(shafts_, shafts);
    setIndices(heads_, heads);
    // The handle is a small triangle at one corner of the facet itself, not of the inset outline.
    // Its nodes exist only if the facet was known when build() ran.
    if (loadedFacet_ && handleCoordinates_) {
        std::vector<geometry::Point> corners;
        for (int i = 0; i < loadedFacet_->numPoints(); ++i)
            if (const kfx::Point* p = loadedFacet_->point(i))
                corners.emplace_back(p->x(), p->y(), p->z());
        const int c = static_cast<int>(corners.size());
        if (c >= 2) {
            // Picks the corner furthest to the right, and the higher one when x is equal. At such
            // an extreme corner the two neighbouring sides open towards the inside, so the
            // triangle lies on the facet's side.
            int w = 0;
            for (int i = 1; i < c; ++i) {
                const geometry::Point& p = corners[static_cast<std::size_t>(i)];
                const geometry::Point& best = corners[static_cast<std::size_t>(w)];
                if (kfx::compare(p.x(), ">", best.x()) ||
                    (kfx::compare(p.x(), "==", best.x()) && p.y() > best.y()))
                    w = i;
            }
            const geometry::Point& W = corners[static_cast<std::size_t>(w)];
            const geometry::Point& A = corners[static_cast<std::size_t>((w + c - 1) % c)];
            const geometry::Point& B = corners[static_cast<std::size_t>((w + 1) % c)];
            const P2 av = withLength(sub(A, W), 4 * m), bv = withLength(sub(B, W), 4 * m);
            // Exchanging the legs by orientation keeps the triangle's corners in anticlockwise
            // order for both directions of the facet.
            const geometry::Point first = plus(W, 1.0, orientation ? av : bv);
            const geometry::Point last = plus(W, 1.0, orientation ? bv : av);
            // Lifts the handle in z, not along N, so it stays over its corner in the plane while
            // lying above the band.
            const double lift = l + 0.0001;
            const geometry::Point pts[3] = {first, W, last};
            for (int i = 0; i < 3; ++i)
                handleCoordinates_->point.set1Value(
                    i, vec(geometry::Point(pts[i].x(), pts[i].y(), pts[i].z() + lift)));
        }
    }
    kfx::Object* owner = object_->selectionOwner();
    // If the load's selection owner is currently selected, the selected look is applied again
    // after the redraw. Without an owner the selection is null and nothing happens.
    if (const kfx::Selection* selection = owner ? kfx::Selection::holding(*owner) : nullptr;
        selection && selection->contains(owner))
        select();
}

// ---- ArrowPoint ----

ArrowPoint::ArrowPoint(kfx::Object* load) : Shape(load) {
    arrowSeparator_ = new SoSeparator;
    addChild(arrowSeparator_);
    setName(QStringLiteral("ArrowPoint"));
    update();
    detachFromParent();
    setDrawStyle(Filled);
    Shape::setColor(kfx::Color(191, 82, 186, 255), Default);
    Shape::setColor(kfx::Color(255, 0, 255, 255), Select);
}

ArrowPoint::~ArrowPoint() {
    // These four are null until build() has run.
    for (SoSeparator* s : {crossSeparator_, tipSeparator_, headSeparator_, shaftSeparator_})
        if (s)
            s->removeAllChildren();
    arrowSeparator_->removeAllChildren();
    removeChild(arrowSeparator_);
}

// Makes the nodes and their order only; the sizes given here are provisional, and update() must
// follow to set sizes, places and directions.
void ArrowPoint::build() {
    if (built_)
        return;
    built_ = true;
    // Full complexity gives the round shapes their finest subdivision. The node has to be the
    // first child, since it acts only on what comes after it.
    auto* complexity = new SoComplexity;
    complexity->value.setValue(1.0f);
    headSeparator_ = new SoSeparator;
    tipSeparator_ = new SoSeparator;
    crossSeparator_ = new SoSeparator;
    shaftSeparator_ = new SoSeparator;
    headCone_ = new SoCone;
    headCone_->bottomRadius.setValue(2);
    headCone_->height.setValue(3);
    tipCone_ = new SoCone;
    crossCoordinates_ = new SoCoordinate3;
    crossFace_ = new SoIndexedFaceSet;
    std::vector<int32_t> cross;
    for (int i = 0; i < 12; ++i)
        cross.push_back(i);
    // The twelve corners form one polygon, closed by the -1.
    cross.push_back(-1);
    setIndices(crossFace_, cross);
    shaft_ = new SoCylinder;
    // Only the side surface is drawn, without the end discs.
    shaft_->parts.setValue(SoCylinder::SIDES);
    headTranslation_ = new SoTranslation;
    tipTranslation_ = new SoTranslation;
    crossTranslation_ = new SoTranslation;
    shaftTranslation_ = new SoTranslation;
    // Axis values 0, 1 and 2 are x, y and z. The same three nodes hang in the head, shaft and tip
    // groups, so setting them once turns all three together.
    for (int i = 0; i < 3; ++i) {
        rotations_[i] = new SoRotationXYZ;
        rotations_[i]->axis.setValue(i);
    }
    for (SoNode* n : std::initializer_list<SoNode*>{headCone_, tipCone_, shaft_, crossFace_})
        leadPicksHere(n);
    auto* darkColour = new SoBaseColor;
    darkColour->rgb.setValue(0.3f, 0.22f, 0.3f);
    auto* hints = new SoShapeHints;
    hints->vertexOrdering.setValue(SoShapeHints::COUNTERCLOCKWISE);
    // The cross is not convex; with the default face type Inventor would fill it as a convex
    // polygon and close its notches.
    hints->faceType.setValue(SoShapeHints::UNKNOWN_FACE_TYPE);
    arrowSeparator_->addChild(complexity);
    arrowSeparator_->addChild(tipSeparator_);
    arrowSeparator_->addChild(crossSeparator_);
    arrowSeparator_->addChild(headSeparator_);
    arrowSeparator_->addChild(shaftSeparator_);
    const auto rotated = [this](SoSeparator* s, SoTranslation* t) {
        // The translation comes before the rotations, so each part turns about its own centre and
        // the translation stays in model axes.
        s->addChild(t);
        for (SoRotationXYZ* r : rotations_)
            s->addChild(r);
    };
    rotated(headSeparator_, headTranslation_);
    headSeparator_->addChild(headCone_);
    rotated(shaftSeparator_, shaftTranslation_);
    shaftSeparator_->addChild(shaft_);
    rotated(tipSeparator_, tipTranslation_);
    tipSeparator_->addChild(darkColour);
    tipSeparator_->addChild(tipCone_);
    // No rotations here: the cross moves with the arrow but stays parallel to the x-y plane
    // whatever the force's direction.
    crossSeparator_->addChild(crossTranslation_);
    crossSeparator_->addChild(darkColour);
    crossSeparator_->addChild(hints);
    crossSeparator_->addChild(crossCoordinates_);
    crossSeparator_->addChild(crossFace_);
}

void ArrowPoint::update() {
    if (reading())
        return;
    if (!built_)
        build();
    const auto* load = dynamic_cast<const eng::PointLoad*>(object_);
    const auto* base = dynamic_cast<const kfx::BaseLoad*>(object_);
    if (!base)
        return;
    // A load without force is hidden by shrinking its cones and shaft to nothing. The nodes stay
    // in place, and the next update with a force sets every one of these sizes again.
    if (kfx::compare(base->FX(), "==", 0.0) && kfx::compare(base->FY(), "==", 0.0) &&
        kfx::compare(base->FZ(), "==", 0.0)) {
        for (SoCone* c : {headCone_, tipCone_}) {
            c->bottomRadius.setValue(0);
            c->height.setValue(0);
        }
        shaft_->radius.setValue(0);
        shaft_->height.setValue(0);
        return;
    }
    const ArrowSizes a = ArrowSizes::current(settings());
    shaft_->radius.setValue(static_cast<float>(a.shaftRadius));
    headCone_->bottomRadius.setValue(static_cast<float>(a.radius));
    headCone_->height.setValue(static_cast<float>(a.head));
    shaft_->height.setValue(static_cast<float>(a.shaft));
    // The dark tip has a tenth of both sizes of the head and so the same slope; it covers the
    // foremost part of the head.
    tipCone_->bottomRadius.setValue(0.1f * headCone_->bottomRadius.getValue());
    tipCone_->height.setValue(0.1f * headCone_->height.getValue());
    const double h = headCone_->height.getValue(), c = shaft_->height.getValue();
    lastArrowLength() = h + c;
    // Without a point the arrow is drawn at the origin.
    const kfx::Point* P = load ? load->point() : nullptr;
    const double px = P ? P->x() : 0.0, py = P ? P->y() : 0.0, pz = P ? P->z() : 0.0;
    const P2 F = planeForce(*base);
    double fx = F.x, fy = F.y, fz = F.z, ux = 0, uy = 0, uz = 0;
    // Sets the shared rotations for the force's direction and yields in ux, uy, uz the direction
    // that the placing below steps back along.
    turnOnto(rotations_, fx, fy, fz, ux, uy, uz);
    const auto at = [&](SoTranslation* t, double back) {
        t->translation.setValue(static_cast<float>(px - back * ux), static_cast<float>(py - back * uy),
                                static_cast<float>(pz - back * uz));
    };
    // Inventor centres cones and cylinders on their origin, so each part is set back by half its
    // own length from the loaded point. With a head of 3 and a downward direction (0, -1, 0), the
    // head's centre lies at py + 1.5 and its tip on the point.
    at(headTranslation_, h / 2);
    // The factor 0.999 pushes the small cone slightly forward, so its surface lies just outside
    // the head's instead of coinciding with it.
    at(tipTranslation_, tipCone_->height.getValue() * 0.5 * 0.999);
    at(crossTranslation_, h);
    // The shaft reaches from h to h + c behind the point, starting where the head ends.
    at(shaftTranslation_, h + c / 2);
    // The arms reach 0.99 of the head's radius and are a tenth as wide as they are long from tip
    // to tip. For a radius of 2 that is N = 1.98 and O = 0.198, and the arm corners lie at about
    // 1.99, still within the head's base circle.
    const float N = 0.99f * headCone_->bottomRadius.getValue(), O = 0.1f * N;
    // Listed anticlockwise, as the shape hints of this group declare; another order would turn the
    // face's front away.
    const float pts[12][2] = {{-O, -N}, {O, -N}, {O, -O}, {N, -O}, {N, O},   {O, O},
                              {O, N},   {-O, N}, {-O, O}, {-N, O}, {-N, -O}, {-O, -O}};
    for (int i = 0; i < 12; ++i)
        crossCoordinates_->point.set1Value(i, pts[i][0], pts[i][1], 0.0001f);
}

} // namespace so
