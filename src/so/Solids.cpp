/*
 * Draws solids and thick facets as Coin shapes, each under a separator of its own. build() creates
 * the nodes once, guarded by built_, and update() copies the model's current points and sizes into
 * them, building first if needed and doing nothing while the model is being read. Facets with
 * straight edges share FacetBody, which turns n corners into 2n points on both sides of the face;
 * the index tables below depend on that point order. Outlines are drawn by adding the same face
 * set a second time in line style.
 */
#include "so/Solids.h"

#include "kfx/shapes/Circle.h"
#include "kfx/shapes/Cylinder.h"
#include "kfx/shapes/Hexahedron.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/Sphere.h"
#include "kfx/shapes/Triangle.h"
#include "so/ViewSettings.h"

#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCylinder.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPackedColor.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoSphere.h>
#include <Inventor/nodes/SoTranslation.h>

#include <cmath>

namespace so {

namespace {
// Points 0 to 3 form one end and 4 to 7 the other, with k + 4 opposite k; -1 closes a face. Six
// faces of five entries make 30. The first, 1 2 6 5, is the side standing on edge 1-2.
const int32_t boxFaces[30] = {1, 2, 6, 5, -1, 1, 5, 4, 0, -1, 0, 4, 7, 3, -1,
                              7, 6, 2, 3, -1, 3, 2, 1, 0, -1, 4, 5, 6, 7, -1};
// One rectangle, its four points given in order round the edge.
const int32_t collapsedFace[5] = {0, 1, 2, 3, -1};
// Points 0 to 2 form one end and 3 to 5 the other. Three sides of five entries and two ends of
// four make 23.
const int32_t prismFaces[23] = {0, 3, 5, 2, -1, 1, 2, 5, 4, -1, 0, 1, 4, 3, -1, 0, 2, 1, -1, 3, 4, 5, -1};

// setValues() overwrites but does not shorten the field. When a box with 30 entries collapses to
// 5, setNum() drops the 25 old ones.
void setFaces(SoIndexedFaceSet* faces, const int32_t* values, int n) {
    faces->coordIndex.setValues(0, n, values);
    faces->coordIndex.setNum(n);
}

// The style is returned already referenced, so that it survives hideEdges(); the owner must unref
// it in its destructor.
SoDrawStyle* edgeDrawStyle(const ViewSettings& settings) {
    auto* style = new SoDrawStyle;
    style->style.setValue(SoDrawStyle::LINES);
    style->lineWidth.setValue(static_cast<float>(settings.number(QStringLiteral("lineWidth"), 2.0)));
    style->pointSize.setValue(static_cast<float>(settings.number(QStringLiteral("pointSize"), 2.0)));
    style->ref();
    return style;
}

// The style and colour act only on what follows them in the separator, so the faces drawn earlier
// stay filled and this second pass draws their outline.
void appendOutline(SoSeparator* s, SoDrawStyle* style, SoNode* colour, SoIndexedFaceSet* faces) {
    s->addChild(style);
    s->addChild(colour);
    s->addChild(faces);
}

/// Takes out the three nodes appendOutline put last.
void removeOutline(SoSeparator* s) {
    // Counts from the end, so nothing may be appended to the separator after the outline while it
    // is shown.
    for (int i = 0; i < 3 && s->getNumChildren() > 0; ++i)
        s->removeChild(s->getNumChildren() - 1);
}

SbVec3f toVec(const geometry::Point& p) {
    return SbVec3f(static_cast<float>(p.x()), static_cast<float>(p.y()), static_cast<float>(p.z()));
}

// The start every solid's view shares: its separator under the root group, the name "solid", its
// nodes built, hidden when solids are not shown. The separator is set before the view builds.
void startSolidView(Shape& view, SoSeparator*& separator) {
    // The parameter refers to the view's own member, so build(), called below, already finds the
    // separator there.
    separator = new SoSeparator;
    view.addChild(separator);
    view.setName(QStringLiteral("solid"));
    view.updateColor();
    // Called while the view's constructor runs, when the virtual call reaches the override of that
    // class.
    view.build();
    if (!view.settings().flag(QStringLiteral("viewSolids"), true))
        view.hide();
    view.init();
}

void endSolidView(Shape& view, SoSeparator* separator) {
    // Detaches the shape nodes first; those without another reference are deleted here.
    separator->removeAllChildren();
    view.removeChild(separator);
}
} // namespace

// ---- FacetBody ----

FacetBody::FacetBody(kfx::Object* facet, int corners) : Facet(facet), corners_(corners) {
    // build() is left to the constructors of the concrete facets, since a virtual call from here
    // would not reach their overrides.
    solidSeparator_ = new SoSeparator;
    addChild(solidSeparator_);
    edgeStyle_ = edgeDrawStyle(settings());
    setName(QStringLiteral("solid"));
    // The starting thickness is no change to draw: the concrete view builds after this part.
    thicknessVariant().setObserver(nullptr);
    thicknessVariant() = kfx::Variant(settings().number(QStringLiteral("solidThickness"), 0.5));
    thicknessVariant().setObserver(this);
    updateColor();
}

FacetBody::~FacetBody() {
    solidSeparator_->removeAllChildren();
    removeChild(solidSeparator_);
    edgeStyle_->unref();
    // Still null if build() did not run.
    if (faceSet_)
        faceSet_->unref();
}

// Makes empty nodes only. The face indices and coordinates come from the concrete facet, and the
// extra reference on the face set belongs to this view.
void FacetBody::build() {
    if (built_)
        return;
    built_ = true;
    faceSet_ = new SoIndexedFaceSet;
    leadPicksHere(faceSet_);
    faceSet_->ref();
    coordinates_ = new SoCoordinate3;
    solidSeparator_->addChild(coordinates_);
    solidSeparator_->addChild(faceSet_);
}

// The transform has to precede the coordinates and faces it moves. Inserting at the front also
// keeps the outline nodes last, where removeOutline() expects them.
bool FacetBody::insertPlacementNode(SoMatrixTransform* node) {
    solidSeparator_->insertChild(node, 0);
    return true;
}

// Before build() there is no face set to outline, so the call is then ignored and edgesShown_
// stays false.
void FacetBody::showEdges() {
    if (edgesShown_ || !built_)
        return;
    appendOutline(solidSeparator_, edgeStyle_, edgeColorNode(), faceSet_);
    edgesShown_ = true;
}

void FacetBody::hideEdges() {
    if (!edgesShown_)
        return;
    removeOutline(solidSeparator_);
    edgesShown_ = false;
}

// Writes each corner moved by -h along its normal to index k and by +h to index n + k, where h is
// half the thickness. For four corners at z = 0 and h = 0.25, points 0 to 3 lie at z = -0.25 and
// points 4 to 7 at z = 0.25.
void FacetBody::writeBody(const std::vector<geometry::Point>& corners, double h) {
    const int n = static_cast<int>(corners.size());
    // When each z is exactly 0 the normal is (0, 0, 1), whichever way round the corners run.
    bool flat = true;
    for (const geometry::Point& p : corners)
        flat = flat && p.z() == 0.0;
    coordinates_->point.setNum(2 * n);
    for (int k = 0; k < n; ++k) {
        const geometry::Point& p = corners[static_cast<std::size_t>(k)];
        double nx = 0.0, ny = 0.0, nz = 1.0;
        if (!flat) {
            // The normal is the cross product of the edges to the next and the previous corner,
            // taken per corner so that a warped face works too. Corner (0, 0) with next (1, 0) and
            // previous (0, 1) gives +z. Adding n before the modulo keeps the index positive: for k
            // = 0 and n = 4 the previous corner is 3.
            const geometry::Point& next = corners[static_cast<std::size_t>((k + 1) % n)];
            const geometry::Point& prev = corners[static_cast<std::size_t>((k + n - 1) % n)];
            const double ax = next.x() - p.x(), ay = next.y() - p.y(), az = next.z() - p.z();
            const double bx = prev.x() - p.x(), by = prev.y() - p.y(), bz = prev.z() - p.z();
            nx = ay * bz - az * by;
            ny = az * bx - ax * bz;
            nz = ax * by - ay * bx;
            const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
            if (l > 0.0) {
                nx /= l;
                ny /= l;
                nz /= l;
            } else {
                // Both edges lie on one line, or a neighbour coincides with the corner. There is
                // no direction to move in, so both points stay on the corner.
                nx = ny = nz = 0.0;
            }
        }
        coordinates_->point.set1Value(k,
                                      toVec(geometry::Point(p.x() - h * nx, p.y() - h * ny, p.z() - h * nz)));
        coordinates_->point.set1Value(n + k,
                                      toVec(geometry::Point(p.x() + h * nx, p.y() + h * ny, p.z() + h * nz)));
    }
}

// ---- Quadrilateral ----

Quadrilateral::Quadrilateral(kfx::Object* quadrilateral) : FacetBody(quadrilateral, 4) {
    // Creates the nodes without coordinates; update() fills them in.
    build();
    showEdges();
    if (!settings().flag(QStringLiteral("viewFacets"), true))
        hide();
    init();
}

kfx::Quadrilateral* Quadrilateral::quadrilateral() const {
    return dynamic_cast<kfx::Quadrilateral*>(object_);
}

bool Quadrilateral::hasAllPoints() const {
    const kfx::Quadrilateral* q = quadrilateral();
    if (!q)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!q->corner(i))
            return false;
    return true;
}

void Quadrilateral::update() {
    if (reading())
        return;
    if (!built_)
        build();
    // With a corner missing, the last drawn shape stays as it is.
    if (!hasAllPoints())
        return;
    const kfx::Quadrilateral* q = quadrilateral();
    std::vector<geometry::Point> corners;
    bool flat = true;
    for (int i = 0; i < 4; ++i) {
        const kfx::Point* p = q->corner(i);
        corners.emplace_back(p->x(), p->y(), p->z());
        flat = flat && p->z() == 0.0;
    }
    const double h = thickness() * 0.5 * thicknessScale();
    // A quadrilateral whose corners have closed up in pairs stands on its segment.
    if (flat && q->isLine()) {
        // The rectangle runs from corner 1 to corner 3 and from +h to -h. With corners at (0, 0)
        // and (2, 0) and h = 0.25 the points are (0, 0, 0.25), (0, 0, -0.25), (2, 0, -0.25) and
        // (2, 0, 0.25).
        setFaces(faceSet_, collapsedFace, 5);
        coordinates_->point.setNum(4);
        const geometry::Point& p1 = corners[1];
        const geometry::Point& p3 = corners[3];
        coordinates_->point.set1Value(0, toVec(geometry::Point(p1.x(), p1.y(), h)));
        coordinates_->point.set1Value(1, toVec(geometry::Point(p1.x(), p1.y(), -h)));
        coordinates_->point.set1Value(2, toVec(geometry::Point(p3.x(), p3.y(), -h)));
        coordinates_->point.set1Value(3, toVec(geometry::Point(p3.x(), p3.y(), h)));
        return;
    }
    // Set on each update, because an earlier one may have left the collapsed face in place.
    setFaces(faceSet_, boxFaces, 30);
    writeBody(corners, h);
}

// ---- Triangle ----

Triangle::Triangle(kfx::Object* triangle) : FacetBody(triangle, 3) {
    build();
    showEdges();
    if (!settings().flag(QStringLiteral("viewFacets"), true))
        hide();
    init();
}

kfx::Triangle* Triangle::triangle() const { return dynamic_cast<kfx::Triangle*>(object_); }

void Triangle::build() {
    if (built_)
        return;
    FacetBody::build();
    // A triangle has no collapsed form, so its indices are written once. FacetBody::build() has
    // set built_ by now, so update() does not call back into build().
    setFaces(faceSet_, prismFaces, 23);
    update();
}

void Triangle::update() {
    if (reading())
        return;
    if (!built_)
        build();
    const kfx::Triangle* t = triangle();
    if (!t)
        return;
    std::vector<geometry::Point> corners;
    for (int i = 0; i < 3; ++i) {
        const kfx::Point* p = t->cornerAt(i);
        // Returns before anything is written, so a missing corner leaves the old prism untouched.
        if (!p)
            return;
        corners.emplace_back(p->x(), p->y(), p->z());
    }
    writeBody(corners, static_cast<float>(thickness() * thicknessScale() * 0.5));
}

// ---- Circle ----

Circle::Circle(kfx::Object* circle) : Facet(circle) { startSolidView(*this, solidSeparator_); }

Circle::~Circle() { endSolidView(*this, solidSeparator_); }

kfx::Circle* Circle::circle() const { return dynamic_cast<kfx::Circle*>(object_); }

void Circle::build() {
    if (built_)
        return;
    built_ = true;
    translation_ = new SoTranslation;
    rotation_ = new SoRotation;
    // SoCylinder's axis is y; a quarter turn about x lays it along z, across the disc. The
    // translation stands before the rotation in the separator, so the centre itself is not turned.
    rotation_->rotation.setValue(SbVec3f(1, 0, 0), static_cast<float>(M_PI * 0.5));
    cylinder_ = new SoCylinder;
    leadPicksHere(cylinder_);
    if (const kfx::Circle* c = circle())
        cylinder_->radius.setValue(static_cast<float>(c->radius()));
    // A provisional height, which remains if update() returns early because the model is being
    // read.
    cylinder_->height.setValue(1.0f);
    solidSeparator_->addChild(translation_);
    solidSeparator_->addChild(rotation_);
    solidSeparator_->addChild(cylinder_);
    update();
}

void Circle::update() {
    if (reading())
        return;
    if (!built_)
        build();
    const kfx::Circle* c = circle();
    if (!c)
        return;
    if (const kfx::Point* centre = c->centroidPoint())
        translation_->translation.setValue(toVec(*centre));
    cylinder_->radius.setValue(static_cast<float>(c->radius()));
    // SoCylinder is centred on its origin, so the full thickness reaches half to each side, as for
    // the other facets.
    cylinder_->height.setValue(static_cast<float>(thickness() * thicknessScale()));
}

// ---- Sphere ----

Sphere::Sphere(kfx::Object* sphere) : Shape(sphere) { startSolidView(*this, solidSeparator_); }

Sphere::~Sphere() { endSolidView(*this, solidSeparator_); }

kfx::Sphere* Sphere::sphere() const { return dynamic_cast<kfx::Sphere*>(object_); }

// Sets the radius but not the position, which update() takes from the centre point.
void Sphere::build() {
    if (built_)
        return;
    built_ = true;
    translation_ = new SoTranslation;
    sphere_ = new SoSphere;
    leadPicksHere(sphere_);
    if (const kfx::Sphere* s = sphere())
        sphere_->radius.setValue(static_cast<float>(s->radius()));
    solidSeparator_->addChild(translation_);
    solidSeparator_->addChild(sphere_);
}

void Sphere::update() {
    if (reading())
        return;
    if (!built_)
        build();
    const kfx::Sphere* s = sphere();
    if (!s)
        return;
    if (const kfx::Point* centre = s->centroidPoint())
        translation_->translation.setValue(toVec(*centre));
    sphere_->radius.setValue(static_cast<float>(s->radius()));
}

// ---- Cylinder ----

Cylinder::Cylinder(kfx::Object* cylinder) : Shape(cylinder) { startSolidView(*this, solidSeparator_); }

Cylinder::~Cylinder() { endSolidView(*this, solidSeparator_); }

kfx::Cylinder* Cylinder::cylinder() const { return dynamic_cast<kfx::Cylinder*>(object_); }

void Cylinder::build() {
    if (built_)
        return;
    built_ = true;
    translation_ = new SoTranslation;
    rotation_ = new SoRotation;
    // About a quarter turn, which brings the cylinder's y axis onto z.
    rotation_->rotation.setValue(SbVec3f(1, 0, 0), 1.57f);
    cylinder_ = new SoCylinder;
    leadPicksHere(cylinder_);
    solidSeparator_->addChild(translation_);
    solidSeparator_->addChild(rotation_);
    solidSeparator_->addChild(cylinder_);
    update();
}

void Cylinder::update() {
    if (reading())
        return;
    if (!built_)
        build();
    const kfx::Cylinder* c = cylinder();
    if (!c)
        return;
    if (const kfx::Point* centre = c->centroidPoint())
        translation_->translation.setValue(toVec(*centre));
    cylinder_->radius.setValue(static_cast<float>(c->radius()));
    // The model's own height is used here, not the thickness, and half of it lies on each side of
    // the centre point.
    cylinder_->height.setValue(static_cast<float>(c->height()));
}

// ---- Hexahedron ----

Hexahedron::Hexahedron(kfx::Object* hexahedron) : Shape(hexahedron) {
    edgeStyle_ = edgeDrawStyle(settings());
    startSolidView(*this, solidSeparator_);
}

Hexahedron::~Hexahedron() {
    // The separator lets go of the nodes first; the style and face set then lose the view's own
    // references.
    endSolidView(*this, solidSeparator_);
    edgeStyle_->unref();
    if (faceSet_)
        faceSet_->unref();
}

kfx::Hexahedron* Hexahedron::hexahedron() const { return dynamic_cast<kfx::Hexahedron*>(object_); }

void Hexahedron::build() {
    if (built_)
        return;
    built_ = true;
    faceSet_ = new SoIndexedFaceSet;
    // The indices stay the same for the life of the view; only the eight coordinates change.
    setFaces(faceSet_, boxFaces, 30);
    leadPicksHere(faceSet_);
    faceSet_->ref();
    coordinates_ = new SoCoordinate3;
    solidSeparator_->addChild(coordinates_);
    solidSeparator_->addChild(faceSet_);
    update();
}

void Hexahedron::update() {
    if (reading())
        return;
    if (!built_)
        build();
    const kfx::Hexahedron* h = hexahedron();
    if (!h)
        return;
    // The model's corners must come in the order of boxFaces. A missing corner keeps its previous
    // coordinates while the others move.
    for (int k = 0; k < 8; ++k)
        if (const kfx::Point* p = h->corner(k))
            coordinates_->point.set1Value(k, toVec(*p));
}

// Needs no check of built_, because the constructor has already built the face set through
// startSolidView().
void Hexahedron::showEdges() {
    if (edgesShown_)
        return;
    appendOutline(solidSeparator_, edgeStyle_, edgeColorNode(), faceSet_);
    edgesShown_ = true;
}

void Hexahedron::hideEdges() {
    if (!edgesShown_)
        return;
    removeOutline(solidSeparator_);
    edgesShown_ = false;
}

} // namespace so
