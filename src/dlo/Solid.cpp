/*
 * Represents one moving block of the mechanism as a polygon, works out the forces on its faces,
 * and draws or reports them. Contacts are recorded against the polygon's vertices, and
 * faceStresses turns those records into segments that the CSV table, the equilibrium report and
 * the stress diagrams all read. A face without a contact takes its forces from the zone's
 * cutForces instead. Movement is kept apart from the geometry: it accumulates in placement_ and
 * reaches the solid's view, the diagrams and the load arrows when showPlacement runs. Diagram
 * shapes and their records are parallel lists that must grow and shrink together.
 */
#include "dlo/Solid.h"

#include "dlo/Discontinuity.h"
#include "dlo/LineContactList.h"
#include "dlo/Project.h"
#include "dlo/Zone.h"
#include "eng/PhysicalDefinition.h"
#include "geometry/StraightLine.h"
#include "kfx/app/Settings.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/PointPosition.h"
#include "kfx/shapes/Quadrilateral.h"
#include "kfx/shapes/ShapeView.h"
#include "kfx/shapes/StraightLine.h"
#include "kfx/units/Units.h"
#include "kfxcore/Color.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "ult/LoadCase.h"
#include "ult/Project.h"

#include <QObject>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace dlo {

namespace {
// Quantity codes handed to kfx::Units, which picks the unit and its scale from them; a wrong code
// would convert a value as another kind of quantity.
constexpr int quantityLength = 0;
constexpr int quantityForcePerWidth = 7;
constexpr int quantityAngle = 10;
constexpr double radiansToDegrees = 180.0 / 3.14159265358979323846;

// Besides hiding rounding noise this turns -0.0 into 0.0, so that tables do not print "-0".
double zeroSmall(double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; }

/// Whether a sum of forces whose terms have the given total size is zero: within the framework's
/// tolerance for small forces, and within the same fraction of the terms' size for large ones (the
/// forces come from the duals of a program solved to that relative accuracy).
constexpr double balanceTolerance = 1e-6;
// With terms totalling 2,000,000 a residual of up to 2 passes; with terms totalling 0.5 the floor
// of 1 holds the limit at 1e-6.
bool isBalanced(double sum, double size) { return std::fabs(sum) <= balanceTolerance * std::max(1.0, size); }

/// The clockwise angle (degrees) of the segment from d to e.
double clockwiseAngle(const geometry::Point& d, const geometry::Point& e) {
    // atan2 measures anticlockwise, hence the minus sign: the segment from (0, 0) to (1, 1) gives
    // -45 and the one from (0, 0) to (1, -1) gives 45.
    return -std::atan2(e.y() - d.y(), e.x() - d.x()) * radiansToDegrees;
}

/// The parameter of q along the moved edge from its old end b0 towards its old start a0.
double edgeParameter(const geometry::Point& q, const geometry::Point& a0, const geometry::Point& b0) {
    // The first axis on which the ends differ is used, so that a vertical edge does not divide by
    // zero. For b0 = (0, 0), a0 = (4, 0) and q = (1, 0) the parameter is 0.25.
    if (kfx::notEqual(a0.x(), b0.x()))
        return (q.x() - b0.x()) / (a0.x() - b0.x());
    if (kfx::notEqual(a0.y(), b0.y()))
        return (q.y() - b0.y()) / (a0.y() - b0.y());
    if (kfx::notEqual(a0.z(), b0.z()))
        return (q.z() - b0.z()) / (a0.z() - b0.z());
    // An edge whose recorded ends coincide has no direction; 0 puts the point at the edge's end
    // vertex.
    return 0.0;
}
/// The selection colour of the settings ("selectColor", "r, g, b, a").
kfx::Color selectionColour() {
    const QVariant stored =
        kfx::Settings::qSettings().value(kfx::Settings::key(QStringLiteral("selectColor")));
    kfx::Color colour(250, 50, 250, 255);
    if (stored.isValid())
        kfx::Shape::parseColor(stored.toString(), colour);
    return colour;
}
} // namespace

KFX_DEFINE_OBJECT(Solid, kfx::Polygon)

void Solid::describeAttributes(kfx::AttributeSet&) {}

namespace {
// Solids are rebuilt after every solve and never written to a project file.
[[maybe_unused]] const bool notPersistent = (Solid::classFlag() = false, true);
} // namespace

// A null owner is accepted: the solid then gets no material, edge or selection colours here, but
// its view is still created.
Solid::Solid(Zone* owner) : kfx::Polygon() {
    if (owner) {
        // The solid shows the colours of its zone's materials, with white edges.
        if (const auto* definitions = owner->physicalDefinitions())
            for (eng::PhysicalDefinition* d : definitions->elements())
                if (d && d->color())
                    addColor(d->color(), -1, 0);
        setColor(kfx::Color(255, 255, 255, 255), 4);
        setColor(selectionColour(), 2);
    }
    createView();
}

Solid::Solid(int prototype) : kfx::Polygon(prototype) {}

bool Solid::drawsChildView(const kfx::Object& child) const {
    return !dynamic_cast<const kfx::Point*>(&child);
}

// Frees the load arrows this solid took and puts them back at their loads, then releases the
// corner positions of its diagrams. The quadrilaterals themselves are not deleted here; that is
// the work of removeDiagrams.
Solid::~Solid() {
    // The arrows stay with their loads; another solid may take them now.
    const int loadCase = kfx::currentLoadCaseIndex();
    // The links are weak, so an arrow that has gone since it was collected fails to lock and is
    // skipped.
    for (const kfx::MarkerLink& link : loadArrows_)
        if (const std::shared_ptr<kfx::MarkerView> arrow = link.lock()) {
            arrow->setTaken(loadCase, false);
            arrow->setShownOffset(geometry::Vector(0.0, 0.0, 0.0));
        }
    for (DiagramRecord& record : diagramRecords_)
        releasePositions(record.positions);
}

// Finds the polygon edge whose ends coincide with the contact's ends, in either direction, and
// stores that edge's vertices with the contact. The stored vertices follow the polygon's order
// even when the contact runs the other way, and faceStresses later finds contacts by these vertex
// pointers.
void Solid::add(kfx::LineContact* contact, const kfx::Transformation* pieceForces) {
    SolidContact record;
    record.lineContact = contact;
    if (pieceForces)
        record.pieceForces = *pieceForces;
    const int n = numPoints();
    for (int i = 0; i < n && contact; ++i) {
        kfx::Point* a = point(i);
        kfx::Point* b = point(i + 1 == n ? 0 : i + 1);
        const bool forward =
            kfx::coincide(*a, *contact->startPoint()) && kfx::coincide(*b, *contact->endPoint());
        const bool backward =
            kfx::coincide(*a, *contact->endPoint()) && kfx::coincide(*b, *contact->startPoint());
        if (forward || backward) {
            record.startVertex = a;
            record.endVertex = b;
            break;
        }
    }
    // A null contact, or one that matches no edge, ends up here. The record is still stored, but
    // its null vertices match no face, so it adds nothing to the sums in faceStresses.
    if (!record.startVertex)
        kfx::diagnostic("This solid has broken geometry!", "dlo::Solid::add", 138, __FILE__);
    else {
        // The coordinates are copied because the vertices may move afterwards; faceStresses
        // compares the two to see whether the contact has to be carried along.
        record.startPosition =
            geometry::Point(record.startVertex->x(), record.startVertex->y(), record.startVertex->z());
        record.endPosition =
            geometry::Point(record.endVertex->x(), record.endVertex->y(), record.endVertex->z());
    }
    contacts_.push_back(record);
}

// Takes a vertex out and joins its two faces into one. In a polygon A, B, C, D, removing B turns
// the contacts recorded on A-B and on B-C into contacts on A-C, so their forces still count.
void Solid::removePoint(kfx::Point* vertex) {
    const int n = numPoints();
    const int k = pointIndex(vertex);
    if (k >= 0 && n > 2) {
        kfx::Point* before = point(k == 0 ? n - 1 : k - 1);
        kfx::Point* after = point(k + 1 == n ? 0 : k + 1);
        // Where a neighbour stood when its contacts were recorded: the merged face is carried
        // along from the same outline as the faces it replaces.
        const auto recorded = [this](const kfx::Point* p) {
            for (const SolidContact& r : contacts_) {
                if (r.startVertex == p)
                    return r.startPosition;
                if (r.endVertex == p)
                    return r.endPosition;
            }
            return geometry::Point(p->x(), p->y(), p->z());
        };
        const geometry::Point beforeAt = recorded(before), afterAt = recorded(after);
        for (SolidContact& r : contacts_) {
            if (r.startVertex != vertex && r.endVertex != vertex)
                continue;
            r.startVertex = before;
            r.startPosition = beforeAt;
            r.endVertex = after;
            r.endPosition = afterAt;
        }
    }
    // The base class comes last: the neighbours above are found by index while the vertex is still
    // part of the polygon.
    kfx::Polygon::removePoint(vertex);
}

// Changes only the placement. The vertices stay where they are, so face forces and reports are
// unaffected, and nothing on screen follows until showPlacement.
void Solid::moveBy(const geometry::Vector& v) { placement_.setOrigin(placement_.origin() + v); }

void Solid::offsetPerpendicular(const geometry::Vector& direction, double distance) {
    if (distance == 0.0)
        return;
    placement_.offsetOrigin(direction, distance);
}

void Solid::rotateAbout(const geometry::Point& centre, const geometry::Vector& axis, double angle) {
    if (kfx::equal(angle, 0.0))
        return;
    placement_.rotate(centre, axis, angle);
}

// The shared pointer taken here is dropped before returning, so the raw pointers keep nothing
// alive; use them at once rather than storing them.
std::vector<kfx::MarkerView*> Solid::loadArrows() const {
    std::vector<kfx::MarkerView*> out;
    for (const kfx::MarkerLink& link : loadArrows_)
        if (const std::shared_ptr<kfx::MarkerView> arrow = link.lock())
            out.push_back(arrow.get());
    return out;
}

// Maps a point by the placement as origin plus the coordinates times the axes. With the x axis
// turned to (0, 1, 0), the y axis to (-1, 0, 0) and the origin at (5, 0, 0), the point (2, 0, 0)
// lands at (5, 2, 0).
geometry::Point Solid::placed(const geometry::Point& p) const {
    const geometry::Vector x = placement_.xAxis(), y = placement_.yAxis(), z = placement_.zAxis();
    const geometry::Point o = placement_.origin();
    return {o.x() + p.x() * x.x() + p.y() * y.x() + p.z() * z.x(),
            o.y() + p.x() * x.y() + p.y() * y.y() + p.z() * z.y(),
            o.z() + p.x() * x.z() + p.y() * y.z() + p.z() * z.z()};
}

// A diagram that belonged to a load case's list may have been deleted with it, so its pointer is
// passed on only while the list still contains it. A diagram without a list is taken as live.
std::vector<kfx::Quadrilateral*> Solid::liveDiagrams() const {
    std::vector<kfx::Quadrilateral*> out;
    for (std::size_t i = 0; i < diagramShapes_.size(); ++i) {
        const Container<kfx::Shape>* list = diagramRecords_[i].list;
        if (!list || list->contains(diagramShapes_[i]))
            out.push_back(diagramShapes_[i]);
    }
    return out;
}

void Solid::showPlacement() {
    if (auto* view = dynamic_cast<kfx::ShapeView*>(currentView()))
        view->setPlacement(placement_);
    for (kfx::Quadrilateral* quad : liveDiagrams())
        if (auto* view = dynamic_cast<kfx::ShapeView*>(quad->currentView()))
            view->setPlacement(placement_);
    for (const kfx::MarkerLink& link : loadArrows_)
        if (const std::shared_ptr<kfx::MarkerView> arrow = link.lock()) {
            // The offset is worked out afresh from the arrow's own position and the whole
            // placement, not added to the previous one. The arrow is shifted to where its point is
            // carried; its direction is not changed here.
            const geometry::Point at = arrow->translation();
            arrow->setShownOffset(placed(at) - at);
        }
}

namespace {
/// Whether the point lies on the segment from a to b (tolerant): on its line, with a parameter
/// from 0 to 1.
bool liesOnSegment(const geometry::StraightLine& segment, const geometry::Point& p) {
    geometry::Point foot;
    if (!segment.projectPoint(p, foot) || !kfx::equal(foot.distance(p), 0.0))
        return false;
    // Lying on the infinite line is not enough: on a segment from x = 0 to x = 10, a point at x =
    // 12 has t = 1.2 and is rejected, while both ends are accepted.
    double t = 0.0;
    return segment.parameterOf(foot, t) && kfx::greaterOrEqual(t, 0.0) && kfx::lessOrEqual(t, 1.0);
}
} // namespace

// Gathers the arrows of loads that act on this block, from the loaded boundaries of the zone's
// outline and from the zone's own load. The block is only a part of the zone, so each of its edges
// is tested against the outline. It relies on the zone's first shape being its polygon.
void Solid::collectLoadArrows() {
    if (!zone_)
        return;
    const std::vector<kfx::Shape*> shapes = zone_->shapes();
    auto* region = shapes.empty() ? nullptr : dynamic_cast<kfx::Polygon*>(shapes.front());
    if (!region)
        return;
    const int n = numPoints();
    for (kfx::Line* line : region->lines()) {
        auto* straight = dynamic_cast<kfx::StraightLine*>(line);
        const auto* owner = straight ? dynamic_cast<const eng::Zone*>(straight->parent()) : nullptr;
        if (!owner || !owner->hasNonZeroLoad() || !straight->firstPoint() || !straight->lastPoint())
            continue;
        const geometry::StraightLine segment(*straight->firstPoint(), *straight->lastPoint());
        for (int k = 0; k < n; ++k) {
            const kfx::Point* a = point(k);
            // Both ends must lie on the loaded line; an edge that merely touches it with one
            // corner takes no arrows. If blocks cover 0 to 4 and 4 to 10 of a line, each one asks
            // for the markers on its own stretch.
            const kfx::Point* b = point(k + 1 == n ? 0 : k + 1);
            if (a && b && liesOnSegment(segment, *a) && liesOnSegment(segment, *b))
                straight->takeMarkersOnSegment(*a, *b, loadArrows_);
        }
    }
    if (zone_->hasNonZeroLoad())
        region->collectNodesInSolid(*this, loadArrows_);
}

// Indices 0 to 25 give A to Z, 26 gives A2, 51 gives Z2 and 52 gives A3.
QString Solid::faceName(int index) {
    const QChar letter(65 + index % 26);
    if (index <= 25)
        return QString(letter);
    return QStringLiteral("%1%2").arg(letter).arg(index / 26 + 1);
}

kfx::ProjectContext* Solid::owningProject() const {
    // A solid that has no project of its own is answered for by its zone, which lets the report
    // and the diagrams find the load case.
    if (kfx::ProjectContext* own = kfx::Polygon::owningProject())
        return own;
    return zone_ ? zone_->owningProject() : nullptr;
}

// Sums the forces on the face from vertex i to vertex j and splits them into segments, one per
// contact recorded there. Each contact's forces are resolved along and across its own direction.
// With magnitudes set, the shear, normal and moment totals add absolute values, while horizontal
// and vertical stay signed. A missing vertex gives an empty result.
FaceStress Solid::faceStresses(int i, int j, bool magnitudes) const {
    FaceStress fs;
    const kfx::Point* vi = point(i);
    const kfx::Point* vj = point(j);
    if (!vi || !vj)
        return fs;
    fs.start = geometry::Point(vi->x(), vi->y(), vi->z());
    fs.end = geometry::Point(vj->x(), vj->y(), vj->z());
    fs.startX = fs.start.x();
    fs.startY = fs.start.y();
    fs.endX = fs.end.x();
    fs.endY = fs.end.y();
    fs.length = fs.start.distance(fs.end);
    bool taken = false;
    for (const SolidContact& record : contacts_) {
        const bool onFace = (record.startVertex == vi && record.endVertex == vj) ||
                            (record.startVertex == vj && record.endVertex == vi);
        if (!onFace || !record.lineContact)
            continue;
        const kfx::LineContact* lc = record.lineContact;
        const auto* whole = dynamic_cast<const LineContact*>(lc->mainLine);
        const double wholeLength = whole ? whole->length() : lc->length();
        // The contact may be a piece of a longer discontinuity whose forces are known only as a
        // whole: a piece 2 long out of 8 takes a share of 0.25. A main line without length gives a
        // share of 0.
        const double rho = wholeLength > 0.0 ? lc->length() / wholeLength : 0.0;
        const geometry::Point p = fs.start;
        const double v = p.distance(*lc->startPoint());
        const double w = p.distance(*lc->endPoint());
        // The key is the distance from the face's start to the nearer end of the contact, and d is
        // that nearer end. With distances of 3 to the contact's start and 1 to its end, the key is
        // 1 and the contact is read from end to start, so segments run along the face.
        const double key = w <= v ? w : v;
        geometry::Point d = v > w ? *lc->endPoint() : *lc->startPoint();
        geometry::Point e = v > w ? *lc->startPoint() : *lc->endPoint();
        double theta = clockwiseAngle(d, e);
        // A segment that points against the first one accepted is turned round, so that sine and
        // cosine have the same sign along the whole face.
        if (taken && std::fabs(std::fabs(fs.angle - theta) - 180.0) < 0.01) {
            std::swap(d, e);
            theta = clockwiseAngle(d, e);
        }
        FaceSegment seg;
        seg.from = d;
        seg.to = e;
        seg.fromOnFace = d;
        seg.toOnFace = e;
        const geometry::Point a(record.startVertex->x(), record.startVertex->y(), record.startVertex->z());
        const geometry::Point b(record.endVertex->x(), record.endVertex->y(), record.endVertex->z());
        // When a vertex has moved since the contact was recorded, the segment's ends keep their
        // fraction along the edge and are placed on the edge as it is now. Only the OnFace points
        // used for drawing change; the table's coordinates and angle keep the contact's own
        // position.
        if (!(a == record.startPosition) || !(b == record.endPosition)) {
            const auto carry = [&](const geometry::Point& q) {
                const double t = edgeParameter(q, record.startPosition, record.endPosition);
                return geometry::Point(b.x() + t * (a.x() - b.x()), b.y() + t * (a.y() - b.y()),
                                       b.z() + t * (a.z() - b.z()));
            };
            seg.fromOnFace = carry(d);
            seg.toOnFace = carry(e);
        }
        const double L = lc->length();
        seg.fromX = d.x();
        seg.fromY = d.y();
        seg.toX = e.x();
        seg.toY = e.y();
        seg.midX = 0.5 * (d.x() + e.x());
        seg.midY = 0.5 * (d.y() + e.y());
        seg.length = L;
        seg.angle = theta;
        seg.cosAngle = L > 0.0 ? (e.x() - d.x()) / L : 1.0;
        // The minus sign matches the clockwise angle. A contact without length is treated as
        // horizontal, cosine 1 and sine 0, to avoid a division by zero.
        seg.sinAngle = L > 0.0 ? -(e.y() - d.y()) / L : 0.0;
        // The first contact sets the direction of the whole face. Later ones are only compared
        // with it: a mismatch brings up the warning, but their forces are still added.
        if (!taken) {
            fs.angle = theta;
            fs.cosAngle = seg.cosAngle;
            fs.sinAngle = seg.sinAngle;
            taken = true;
        } else if (!kfx::equal(theta, fs.angle) || !kfx::equal(seg.sinAngle, fs.sinAngle) ||
                   !kfx::equal(seg.cosAngle, fs.cosAngle)) {
            if (kfx::ApplicationServices* services = this->services())
                services->messageBox(
                    QObject::tr("Warning: mismatch of solid edge angles detected when determining "
                                "stresses on solids. Corresponding output may be corrupt. Please "
                                "contact") +
                        QStringLiteral(" support@corvane.example") + QObject::tr(" for assistance."),
                    0);
        }
        // A piece of a crossed contact has its own forces; otherwise a share by length.
        kfx::Transformation forces(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        double share = rho;
        // Piece forces already belong to this piece alone, so the share becomes 1; scaling them by
        // length would count too little. With neither piece forces nor a main line, the forces
        // stay zero.
        if (record.pieceForces) {
            forces = *record.pieceForces;
            share = 1.0;
        } else if (whole) {
            forces = whole->forces();
        }
        const double S = forces.x() * share;
        // The stored normal force changes sign here: a y component of 12 with a share of 0.25
        // gives N = -3. addCutSegment flips its normal force too, so both sources follow one
        // convention.
        const double N = -forces.y() * share;
        const double M = forces.rotationZ() * share;
        // Segments of +3 and -2 total 5 with magnitudes and 1 without. diagramScale asks for
        // magnitudes so that opposite stresses on one face do not cancel and make the scale too
        // large.
        fs.normal += magnitudes ? std::fabs(N) : N;
        fs.shear += magnitudes ? std::fabs(S) : S;
        fs.moment += magnitudes ? std::fabs(M) : M;
        // Resolves the pair into global axes. On a face running in the direction of positive x
        // (cosine 1, sine 0) the normal force is wholly vertical and the shear wholly horizontal.
        const double fy = N * seg.cosAngle - S * seg.sinAngle;
        const double fx = S * seg.cosAngle + N * seg.sinAngle;
        fs.vertical += fy;
        fs.horizontal += fx;
        seg.shearStress = L > 0.0 ? S / L : 0.0;
        seg.normalStress = L > 0.0 ? N / L : 0.0;
        seg.shear = S;
        seg.normal = N;
        seg.moment = M;
        seg.horizontal = fx;
        seg.vertical = fy;
        // The zone's values are requested last because they are given the segment with its
        // geometry, forces and stresses already filled in. A contact without a discontinuity zone
        // leaves the list empty, which facesCsv allows for.
        if (whole && whole->discontinuity())
            if (const Zone* z = whole->discontinuity()->discontinuityZone())
                seg.values = z->faceValues({}, whole, seg);
        fs.segments.emplace(key, std::move(seg));
    }
    // The dual values are a fallback only: one contact on the face is enough to keep them out, so
    // no force is counted twice.
    if (!taken)
        addCutSegment(fs, magnitudes);
    return fs;
}

void Solid::addCutSegment(FaceStress& fs, bool magnitudes) const {
    // A face with no slip-line of the mechanism on it lies on the zone's outline (a support, a
    // loaded or free surface, another solid's side); what acts there comes from the dual values.
    double shear = 0.0, normal = 0.0, moment = 0.0;
    // When the zone cannot give the forces, the face keeps its zero totals and no segments, and so
    // has no row in the table and no bar in the diagram. A face of zero length stops here too,
    // which protects the divisions below.
    if (!zone_ || !(fs.length > 0.0) || !zone_->cutForces(fs.start, fs.end, shear, normal, moment))
        return;
    FaceSegment seg;
    seg.from = seg.fromOnFace = fs.start;
    seg.to = seg.toOnFace = fs.end;
    seg.fromX = fs.startX;
    seg.fromY = fs.startY;
    seg.toX = fs.endX;
    seg.toY = fs.endY;
    seg.midX = 0.5 * (fs.startX + fs.endX);
    seg.midY = 0.5 * (fs.startY + fs.endY);
    seg.length = fs.length;
    seg.angle = clockwiseAngle(fs.start, fs.end);
    seg.cosAngle = (fs.endX - fs.startX) / fs.length;
    seg.sinAngle = -(fs.endY - fs.startY) / fs.length;
    seg.shear = shear;
    seg.normal = -normal;
    seg.moment = moment;
    seg.shearStress = seg.shear / fs.length;
    seg.normalStress = seg.normal / fs.length;
    seg.horizontal = seg.shear * seg.cosAngle + seg.normal * seg.sinAngle;
    seg.vertical = seg.normal * seg.cosAngle - seg.shear * seg.sinAngle;
    fs.angle = seg.angle;
    fs.cosAngle = seg.cosAngle;
    fs.sinAngle = seg.sinAngle;
    // Magnitudes affect only the face's totals; the segment keeps its signs for the table and the
    // drawing.
    fs.shear = magnitudes ? std::fabs(seg.shear) : seg.shear;
    fs.normal = magnitudes ? std::fabs(seg.normal) : seg.normal;
    fs.moment = magnitudes ? std::fabs(seg.moment) : seg.moment;
    fs.horizontal = seg.horizontal;
    fs.vertical = seg.vertical;
    seg.values = zone_->faceValues({}, nullptr, seg);
    fs.segments.emplace(0.0, std::move(seg));
}

// Writes one row per segment, so a face with three contacts has three rows under the same letter
// and a face without segments has none. The header and the rows choose their columns by the same
// inTable flag and must stay in step.
QString Solid::facesCsv() const {
    QString out = kfx::Units::replaceTags(QStringLiteral(
        "Face, Angle (degrees clockwise from x-axis), Start Point x (#L), Start Point y (#L), End "
        "Point x (#L), End Point y (#L), Mid Point x (#L), Mid Point y (#L), Length (#L)"));
    std::vector<FaceColumn> columns;
    if (zone_)
        columns = zone_->faceColumns({});
    for (const FaceColumn& c : columns)
        if (c.inTable)
            out += QStringLiteral(", ") + c.name + QStringLiteral(" ") + c.unit;
    out += QStringLiteral("\n");
    // A file's numbers, in the C locale whatever the user's: a decimal comma would split a field.
    const auto length = [](double v) {
        return QString::number(kfx::Units::unscale(v, quantityLength), 'g', 6);
    };
    const int n = numPoints();
    for (int i = 0; i < n; ++i) {
        const FaceStress fs = faceStresses(i, i + 1 == n ? 0 : i + 1, false);
        for (const auto& [key, seg] : fs.segments) {
            out += QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9")
                       .arg(faceName(i), QString::number(zeroSmall(seg.angle), 'g', 6), length(seg.fromX),
                            length(seg.fromY), length(seg.toX), length(seg.toY), length(seg.midX),
                            length(seg.midY), length(seg.length));
            for (std::size_t k = 0; k < columns.size(); ++k)
                if (columns[k].inTable) {
                    // A contact whose zone gives fewer values leaves its fields empty, so that
                    // the row keeps to the header's columns.
                    if (k >= seg.values.size()) {
                        out += QStringLiteral(", ");
                        continue;
                    }
                    const FaceColumnValue& v = seg.values[k];
                    // A negative quantity marks a value without a unit, which is printed as it
                    // stands. Other values are rounded in their display unit first and then
                    // converted.
                    const double shown =
                        v.quantity >= 0 ? kfx::Units::roundInUnit(v.value, v.quantity, 5) : v.value;
                    const double display = v.quantity >= 0 ? kfx::Units::unscale(shown, v.quantity) : shown;
                    out += QStringLiteral(", ") + QString::number(zeroSmall(display), 'g', 6);
                }
            out += QStringLiteral("\n");
        }
    }
    return out;
}

// Fills the free-body report: forces on each face, self-weight, seismic forces and the two sums
// that should vanish. The sums are checked before they are offered. A direction that does not
// balance has its terms replaced by "unavailable" rather than shown with a residual.
void Solid::getReportData(SolidReportData& out) const {
    const int n = numPoints();
    double sumH = 0.0, sumV = 0.0;
    // The size of the terms of each sum, against which its residual is judged.
    double sizeH = 0.0, sizeV = 0.0;
    const auto force = [](double v) {
        return kfx::Units::formatQuantity(v, quantityForcePerWidth, 1.0, 'g', 6);
    };
    const auto coordinate = [](double v) {
        // Formats the coordinate in display units and reads it back, so that the face's angle
        // below comes from the same rounded figures as the report's points. Formatting and reading
        // must agree on the locale's decimal sign.
        const double read = QLocale().toDouble(kfx::Units::formatQuantity(v, quantityLength, 1.0, 'g', 6));
        return zeroSmall(read);
    };
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        // One naming of the faces everywhere: the face table's "A2" after "Z".
        out.faceNames << faceName(i);
        const double sx = coordinate(point(i)->x()), sy = coordinate(point(i)->y());
        const double ex = coordinate(point(j)->x()), ey = coordinate(point(j)->y());
        out.startPoints
            << QStringLiteral("(%1, %2)").arg(QString::number(sx, 'g', 3), QString::number(sy, 'g', 3));
        out.endPoints
            << QStringLiteral("(%1, %2)").arg(QString::number(ex, 'g', 3), QString::number(ey, 'g', 3));
        const FaceStress fs = faceStresses(i, j, false);
        // The components are made again from the face's totals and its single angle, so the terms
        // in the report follow from the shear, normal force and angle listed beside them.
        double fx = fs.sinAngle * fs.normal + fs.cosAngle * fs.shear;
        double fy = fs.cosAngle * fs.normal - fs.sinAngle * fs.shear;
        sumH += fx;
        sumV += fy;
        sizeH += std::fabs(fx);
        sizeV += std::fabs(fy);
        const double angle = zeroSmall(-std::atan2(ey - sy, ex - sx) * radiansToDegrees);
        out.shearForces << force(zeroSmall(fs.shear));
        out.normalForces << force(zeroSmall(fs.normal));
        out.horizontalTerms << force(zeroSmall(fx));
        out.verticalTerms << force(zeroSmall(fy));
        out.angles << kfx::Units::formatQuantity(angle, quantityAngle, 1.0, 'g', 6);
    }
    double W = 0.0, Q = 0.0, R = 0.0;
    if (zone_) {
        const double gamma = zone_->unitWeight();
        const double area = signedArea();
        // The solid's own project: a report of a project solved beside the one the window shows
        // gives this project's load case and accelerations.
        const Project* project = owningProjectAs<Project>();
        ult::LoadCase* lc = project ? project->currentLoadCase() : nullptr;
        const int index = project ? project->currentLoadCaseIndex() : kfx::currentLoadCaseIndex();
        double f = 1.0;
        // A negative index, an unprepared zone or an index past the prepared load cases leaves the
        // factor at 1, so the weight is used unfactored rather than read out of range.
        if (index >= 0 && zone_->isPrepared() && static_cast<std::size_t>(index) < zone_->preparedCount())
            f = zone_->selfWeightFactor(static_cast<std::size_t>(index));
        // The load case keeps the solve's negated optimum: the factor that scales the adequacy
        // weight and accelerations is its opposite. Taken as it stands it turned the adequacy weight
        // upwards, and no block with one balanced.
        const double lambda = lc ? -lc->adequacyFactor() : 0.0;
        // Upward is positive, so weight is negative for a positive area: a unit weight of 18, an
        // area of 2 and a factor of 1 give -36.
        W = zeroSmall(-gamma * area * f);
        if (project) {
            Q = project->seismicHorizAccel() * W * (project->seismicHorizAccelAdequacy() ? lambda : 1.0);
            R = project->seismicVertAccel() * W * (project->seismicVertAccelAdequacy() ? lambda : 1.0);
        }
        // The weight is scaled after Q and R have been formed from it, and those have adequacy
        // flags of their own. With W = -36, a horizontal acceleration of 0.1 and lambda = 1.5, W
        // becomes -54, while Q stays -3.6 unless its flag is set.
        if (zone_->adequacy())
            W *= lambda;
    }
    out.selfWeight = force(W);
    out.seismicHorizontal = force(Q);
    out.seismicVertical = force(R);
    const double H = zeroSmall(sumH + Q);
    const double V = zeroSmall(sumV + W + R);
    out.horizontalSum = force(H);
    out.verticalSum = force(V);
    const QString unavailable = QStringLiteral("unavailable");
    // The residual is judged against the sum of absolute terms, because large forces that cancel
    // leave a larger rounding error than small ones.
    if (!isBalanced(H, sizeH + std::fabs(Q))) {
        kfx::diagnostic("horizontal equilibrium not satisfied", "dlo::Solid::getReportData", __LINE__,
                        __FILE__);
        out.horizontalTerms.clear();
        // One entry per face is written back, so the list stays aligned with the face names. The
        // shear and normal forces are left as they were.
        for (int i = 0; i < n; ++i)
            out.horizontalTerms << unavailable;
        out.seismicHorizontal = unavailable;
        out.horizontalSum = unavailable;
    }
    // Self-weight acts only vertically, so it is withdrawn here and not when the horizontal sum
    // fails.
    if (!isBalanced(V, sizeV + std::fabs(W) + std::fabs(R))) {
        kfx::diagnostic("vertical equilibrium not satisfied", "dlo::Solid::getReportData", __LINE__,
                        __FILE__);
        out.verticalTerms.clear();
        for (int i = 0; i < n; ++i)
            out.verticalTerms << unavailable;
        out.seismicVertical = unavailable;
        out.selfWeight = unavailable;
        out.verticalSum = unavailable;
    }
}

// Makes a bar at the highest face-average stress a quarter as long as the solid's longest face:
// for a face of 8 and a stress of 50 the scale is 0.04, and the bar is 2 long. A segment stressed
// above its face's average can be drawn longer. The floor of 1e-4 avoids a division by zero on an
// unstressed solid.
double Solid::diagramScale(bool onClick) const {
    const int type = zone_ ? (onClick ? zone_->diagramAfterClick() : zone_->diagramAfterSolve()) : 0;
    const int n = numPoints();
    double intensity = 0.0;
    double longest = 0.0;
    for (int i = 0; i < n; ++i) {
        const int j = i + 1 == n ? 0 : i + 1;
        const FaceStress fs = faceStresses(i, j, true);
        const double len = point(i)->distance(*point(j));
        double value = 0.0;
        if (len > 0.0)
            value = type == 1 ? std::fabs(fs.normal / len) : type == 2 ? std::fabs(fs.shear / len) : 0.0;
        intensity = std::max(intensity, value);
        longest = std::max(longest, len);
    }
    return 0.25 * longest / std::max(intensity, 1e-4);
}

// Type 1 is the normal stress and type 2 the shear stress, as in diagramScale. For other types the
// colour is left untouched and the caller must not use it.
bool Solid::diagramColour(int type, kfx::Color& colour) {
    if (type == 1)
        colour = kfx::Color(73, 102, 200, 80);
    else if (type == 2)
        colour = kfx::Color(200, 102, 73, 80);
    else
        return false;
    return true;
}

namespace {
/// The text of a diagram quadrilateral: one line per column shown in the diagrams.
QString diagramText(const std::vector<FaceColumn>& columns, const FaceSegment& seg) {
    QStringList lines;
    // Stops at the shorter of the two lists, so a segment with no values gives an empty text.
    for (std::size_t k = 0; k < seg.values.size() && k < columns.size(); ++k) {
        if (!columns[k].inDiagram)
            continue;
        const FaceColumnValue& v = seg.values[k];
        const double shown = v.quantity >= 0 ? kfx::Units::roundInUnit(v.value, v.quantity, 5) : v.value;
        const double display = v.quantity >= 0 ? kfx::Units::unscale(shown, v.quantity) : shown;
        QString line = columns[k].name + QStringLiteral(": ") + QString::number(zeroSmall(display), 'g', 6);
        if (v.quantity >= 0)
            line += QStringLiteral(" ") + kfx::Units::label(v.quantity);
        lines << line;
    }
    return lines.join(QStringLiteral("\n"));
}

geometry::Vector unit(const geometry::Vector& v) {
    const double length = std::sqrt(v.x() * v.x() + v.y() * v.y() + v.z() * v.z());
    // A vector without length is returned unchanged instead of becoming NaN; in showDiagrams the
    // bar then has no offset and is skipped.
    return length > 0.0 ? geometry::Vector(v.x() / length, v.y() / length, v.z() / length) : v;
}
} // namespace

// Draws one bar for each face segment, with a height in proportion to its stress, and ties the bar
// to the face. The click and the solve each have their own diagram type and their own list in the
// current load case.
void Solid::showDiagrams(bool onClick) {
    if (!zone_)
        return;
    const int type = onClick ? zone_->diagramAfterClick() : zone_->diagramAfterSolve();
    // The zone is told the type even when it is 0, so that it also learns that no diagram is
    // shown.
    zone_->setDiagram(type);
    if (type == 0)
        return;
    const double scale = diagramScale(onClick);
    const auto* project = owningProjectAs<ult::Project>();
    ult::LoadCase* loadCase = project ? project->currentLoadCase() : nullptr;
    Container<kfx::Shape>* list =
        loadCase ? (onClick ? &loadCase->clickDiagrams() : &loadCase->solveDiagrams()) : nullptr;
    kfx::Color colour;
    const bool coloured = diagramColour(type, colour);
    const std::vector<FaceColumn> columns = zone_->faceColumns({});
    const int n = numPoints();
    for (int i = 0; i < n; ++i) {
        kfx::Point* vi = point(i);
        kfx::Point* vj = point(i + 1 == n ? 0 : i + 1);
        const FaceStress fs = faceStresses(i, i + 1 == n ? 0 : i + 1, false);
        const geometry::Vector f =
            unit(geometry::Vector(vj->x() - vi->x(), vj->y() - vi->y(), vj->z() - vi->z()));
        for (const auto& [key, seg] : fs.segments) {
            const double v = type == 1 ? -seg.normalStress : type == 2 ? seg.shearStress : 0.0;
            const geometry::Point& d = seg.fromOnFace;
            const geometry::Point& e = seg.toOnFace;
            const geometry::Vector u = unit(geometry::Vector(d.x() - e.x(), d.y() - e.y(), d.z() - e.z()));
            // c is 1 or -1 for a segment lying along the face and cancels its direction, so the
            // side of the bar depends on the stress alone. On a face along x with v = 50 and a
            // scale of 0.04, reading d to e gives u = (-1, 0), c = -1, k = -2 and an offset of (0,
            // 2); reading e to d gives the same offset.
            const double c = u.x() * f.x() + u.y() * f.y() + u.z() * f.z();
            // u turned a quarter turn anticlockwise about z.
            const double k = v * scale * c;
            const geometry::Vector o(-u.y() * k, u.x() * k, 0.0);
            // A bar this thin is left out before anything is created, so no shape is added without
            // its record.
            if (std::sqrt(o.x() * o.x() + o.y() * o.y()) <= 1e-4)
                continue;
            geometry::Point c0 = d, c1 = d, c2 = e, c3 = e;
            c1.translate(o);
            c2.translate(o);
            std::vector<geometry::Point*> corners{&c0, &c1, &c2, &c3};
            // Reorders the pointers, not the points, so the quadrilateral must be built from the
            // corners list and not from c0 to c3 directly.
            geometry::makeClockwise(corners);
            auto* quad = new kfx::Quadrilateral(*corners[0], *corners[1], *corners[2], *corners[3]);
            quad->setText(diagramText(columns, seg));
            // The matching record is added at the end of this same pass. Leaving the loop body in
            // between would shift the indices that liveDiagrams and removeDiagrams rely on.
            diagramShapes_.push_back(quad);
            DiagramRecord record;
            record.list = list;
            if (list)
                list->add(quad);
            quad->showView();
            // The corners are the bar's own outline, not points of the model: no marker stands at
            // them.
            for (int corner = 0; corner < 4; ++corner)
                if (kfx::Point* at = quad->corner(corner))
                    at->hideView();
            // Drawn on the face where the solid's picture stands.
            if (auto* view = dynamic_cast<kfx::ShapeView*>(quad->currentView()))
                view->setPlacement(placement_);
            quad->setParentShape(this);
            if (coloured) {
                quad->setColor(colour, 1);
                quad->setColor(colour, 4);
            }
            // The corners keep their place relative to the face when the solid moves.
            record.positions =
                std::make_unique<Container<kfx::PointPosition>>(this, QStringLiteral("diagram"), false);
            for (int corner = 0; corner < 4; ++corner)
                kfx::PointPosition::create(record.positions.get(), vi, vj, quad->corner(corner), quad, false,
                                           true);
            diagramRecords_.push_back(std::move(record));
        }
    }
}

void Solid::releasePositions(std::unique_ptr<Container<kfx::PointPosition>>& positions) {
    if (!positions)
        return;
    // The pointers are copied first because emptying the container would otherwise lose them. Each
    // position is then detached and deleted, and the container goes last.
    const std::vector<kfx::PointPosition*> held = positions->elements();
    while (positions->count() > 0)
        positions->remove(positions->at(0));
    for (kfx::PointPosition* p : held) {
        p->detach();
        delete p;
    }
    positions.reset();
}

void Solid::removeDiagrams() {
    for (std::size_t i = 0; i < diagramShapes_.size(); ++i) {
        kfx::Quadrilateral* quad = diagramShapes_[i];
        DiagramRecord& record = diagramRecords_[i];
        // The positions refer to the quadrilateral's corners, so they are released before it is
        // removed. They belong to this solid and are freed even when the load case has already
        // deleted the shape.
        releasePositions(record.positions);
        // A load case that dropped its diagrams has deleted them already: only a listed
        // quadrilateral is still ours to delete.
        if (!record.list || !record.list->contains(quad))
            continue;
        record.list->remove(quad);
        quad->remove();
    }
    // Both lists are cleared together, including entries that were skipped above, so no stale
    // pointer remains for showPlacement to test.
    diagramShapes_.clear();
    diagramRecords_.clear();
}

void Solid::selectView() {
    kfx::Polygon::selectView();
    // Stress diagrams appear on selection only in a locked, that is solved, project; otherwise
    // selecting just highlights the polygon.
    if (const Project* project = owningProjectAs<Project>(); project && project->isLocked())
        showDiagrams(true);
}

void Solid::deselectView() {
    kfx::Polygon::deselectView();
    removeDiagrams();
}

void Solid::update() {
    kfx::Polygon::update();
    // Refreshes the bars' corners from the face vertices they are tied to, after the polygon's own
    // update.
    for (DiagramRecord& record : diagramRecords_)
        kfx::PointPosition::updateAll(record.positions.get(), nullptr);
}

} // namespace dlo
