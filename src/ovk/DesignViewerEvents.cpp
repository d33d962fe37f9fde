/*
 * Turns mouse and key events on the design view into selecting, drawing, dragging and deleting
 * shapes of the model. processEvent hands each event to a handler, which projects the pointer onto
 * the working plane for world coordinates and uses device pixels for the pick ray. snap gathers
 * candidates in snapCandidates_ and leaves the winner in currentSnap_, a raw pointer into that
 * list that lasts only until the next snap. A drag runs from startDrag through dragStep to
 * finishDrag or cancelDrag; they share dragTarget_, movedPoints_, the start position and the
 * pending undo action, so their order matters.
 */
#include "geometry/Transformation.h"
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/geometry_management/GeometryValidator.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/BaseSelection.h"
#include "ovk/ConstructionGrid.h"
#include "ovk/RubberBand.h"
#include "so/Base.h"
#include "so/ViewSettings.h"

#include <Inventor/SoPath.h>
#include <Inventor/SoPickedPoint.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/nodes/SoOrthographicCamera.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ovk {

namespace {
// Straight distance in all three coordinates; p is dereferenced unchecked, so it must not be null.
double distance(const kfx::Point* p, double x, double y, double z) {
    return std::sqrt((p->x() - x) * (p->x() - x) + (p->y() - y) * (p->y() - y) + (p->z() - z) * (p->z() - z));
}

/// The foot of the perpendicular from (x, y, z) on the infinite line through a and b, with the
/// parameter along a-b and the distance; false for a degenerate line.
bool foot(const kfx::Point* a, const kfx::Point* b, double x, double y, double z, geometry::Point& f,
          double& t, double& d) {
    // A missing end gives false, which is why callers may pass firstPoint() and lastPoint()
    // without testing them.
    if (!a || !b)
        return false;
    const double dx = b->x() - a->x(), dy = b->y() - a->y(), dz = b->z() - a->z();
    const double l2 = dx * dx + dy * dy + dz * dz;
    // The negated comparison also turns away a length that is not a number. On false, f, t and d
    // keep their old values.
    if (!(l2 > 0.0))
        return false;
    // With a = (0, 0, 0), b = (10, 0, 0) and the position (4, 3, 0), t is 40 / 100 = 0.4, the foot
    // is (4, 0, 0) and d is 3. t is not clamped: a caller that wants only the piece between the
    // ends must test it against 0 and 1.
    t = ((x - a->x()) * dx + (y - a->y()) * dy + (z - a->z()) * dz) / l2;
    f = geometry::Point(a->x() + t * dx, a->y() + t * dy, a->z() + t * dz);
    d = std::sqrt((f.x() - x) * (f.x() - x) + (f.y() - y) * (f.y() - y) + (f.z() - z) * (f.z() - z));
    return true;
}

// Compares addresses, not coordinates: two points at the same place count as different.
bool contains(const std::vector<kfx::Point*>& list, const kfx::Point* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}
} // namespace

// Qt gives mouse positions in logical pixels, while picking works in device pixels. At a ratio of
// 1.5 the position (101, 40) becomes (151, 60), the fraction being cut off.
QPoint BaseDesignViewer::devicePosition(const QPoint& widget) const {
    const double r = getGLWidget() ? getGLWidget()->devicePixelRatioF() : 1.0;
    return QPoint(static_cast<int>(widget.x() * r), static_cast<int>(widget.y() * r));
}

// Leaves x, y and z untouched when the pointer does not project onto the plane, so the result must
// be tested before they are used.
bool BaseDesignViewer::worldPosition(const QPoint& widget, double& x, double& y, double& z) const {
    SbVec3d p;
    if (!projectToPlane(widget, p))
        return false;
    x = p[0];
    y = p[1];
    z = p[2];
    return true;
}

// ---- snapping ----

double BaseDesignViewer::viewScale() const {
    // The snap tolerances are multiplied by this value, so their reach in the world grows as the
    // view zooms out and stays about the same on the screen. Without a camera it is 1.
    SoCamera* c = getCamera();
    if (!c)
        return 1.0;
    // An orthographic camera shows a fixed height wherever it stands, so the height counts: 40
    // gives 5.
    if (c->isOfType(SoOrthographicCamera::getClassTypeId()))
        return static_cast<SoOrthographicCamera*>(c)->height.getValue() * 0.125;
    // For another camera the distance from the ground plane counts instead: 20 gives 5. The
    // absolute value makes it work from below the plane too.
    const SbVec3f p = c->position.getValue();
    return std::fabs(groundPlane().getDistance(p)) * 0.25;
}

// The points already placed for the shape being drawn are no snap targets, or the pointer would
// stick to the corner just set.
std::vector<kfx::Point*> BaseDesignViewer::snapExclusions() const {
    std::vector<kfx::Point*> excluded = drawnPoints_;
    // With three or more points placed, the first one is released again, so that the outline can
    // be closed by snapping back to it.
    if (drawKind_ == PolygonKind && polygonKind_ == 3 && drawnPoints_.size() > 2)
        excluded.erase(excluded.begin());
    return excluded;
}

// Bits of mask: 2 for vertices, 4 for the foot on a line, 8 for the foot of a perpendicular from
// the last position, 16 for the grid and 32 for crossings with construction lines. The same
// numbers serve as the kind of a candidate. currentSnap_ is null afterwards if nothing was in
// reach.
void BaseDesignViewer::snap(int x, int y, double wx, double wy, double wz, int mask, kfx::Point* excluded) {
    // This destroys the candidates of the last call, so currentSnap_, which points at one of them,
    // has to be reset with it.
    snapCandidates_.clear();
    currentSnap_ = nullptr;
    snapPosition_ = geometry::Point(wx, wy, wz);
    const double tol = viewScale() * snapSensitivity_;
    std::vector<kfx::Point*> points;
    std::vector<kfx::Line*> lines, construction;
    std::vector<kfx::Facet*> facets;
    // The ray is deliberately wide, 100 pixels; the distance tests below, in world units, do the
    // real narrowing.
    classifyPicked(pickAt(x, y, 100.0f, true), points, lines, construction, facets, excluded);
    // The first drawn point is offered even if the ray missed it, for closing an outline. Where
    // closing does not apply, snapExclusions still takes it out in the ranking below.
    if (drawnPoints_.size() > 2 && !contains(points, drawnPoints_.front()))
        points.push_back(drawnPoints_.front());
    const auto add = [this](kfx::Point* p, int kind) {
        auto candidate = std::make_unique<SnapCandidate>();
        candidate->point = p;
        candidate->kind = kind;
        snapCandidates_.push_back(std::move(candidate));
    };
    if (mask & 2)
        for (kfx::Point* p : points)
            if (distance(p, wx, wy, wz) <= tol)
                add(p, 2);
    if (mask & 32) {
        // Must run before the loop, which reads its result. It may also add candidates of kind 2
        // itself, for crossings where a vertex already stands.
        findIntersectionPoints(construction, lines);
        for (const auto& p : intersectionPoints_)
            if (distance(p.get(), wx, wy, wz) <= tol)
                add(p.get(), 32);
    }
    // gridSnap returns false when a vertex occupies the grid node; it has then added that vertex
    // itself, so the node is not offered a second time.
    if ((mask & 16) && gridSnap(wx, wy, wz))
        add(gridSnapPoint_.get(), 16);
    if ((mask & 4) && lineSnap(wx, wy, wz, lines, construction))
        add(lineSnapPoint_.get(), 4);
    // A perpendicular needs a point to start from, so at least one must have been placed.
    if ((mask & 8) && !drawnPoints_.empty() && mode() != Select) {
        findPerpendicularPoints(lines, construction);
        // The feet move to a list that is not emptied here. findPerpendicularPoints passes over
        // lines it has already handled, so the feet found on earlier moves must be kept to be
        // offered again on this one.
        for (auto& p : perpendicularPoints_)
            snapHelperPoints_.push_back(std::move(p));
        perpendicularPoints_.clear();
        for (const auto& p : snapHelperPoints_)
            if (distance(p.get(), wx, wy, wz) <= tol)
                add(p.get(), 8);
    }
    // Ranking: the kind of the lower priority number wins, then the nearer.
    const std::vector<kfx::Point*> exclusions = snapExclusions();
    for (const auto& c : snapCandidates_) {
        if (contains(exclusions, c->point))
            continue;
        // Both comparisons below are strict, so of two candidates with equal priority and equal
        // distance the one added first stays.
        if (!currentSnap_) {
            currentSnap_ = c.get();
        } else if (SnapCandidate::priority(c->kind) < SnapCandidate::priority(currentSnap_->kind)) {
            currentSnap_ = c.get();
        } else if (SnapCandidate::priority(c->kind) == SnapCandidate::priority(currentSnap_->kind) &&
                   distance(c->point, wx, wy, wz) < distance(currentSnap_->point, wx, wy, wz)) {
            currentSnap_ = c.get();
        }
    }
}

// Runs the usual snap first and then searches the whole model for vertices and lines, replacing
// the result where something better lies in reach.
void BaseDesignViewer::snapPlacement(int x, int y, double wx, double wy, double wz) {
    snap(x, y, wx, wy, wz, snapTypes_, nullptr);
    // A load acts on the ground the model draws: its vertices and lines are offered even where
    // their views were not met by the pick (a vertex is drawn smaller than the pick reaches).
    const double tol = viewScale() * snapSensitivity_;
    // Unlike add in snap, this makes the candidate the current snap at once, without ranking, so
    // the caller must already have decided that it wins.
    const auto offer = [this](kfx::Point* p, int kind) {
        auto candidate = std::make_unique<SnapCandidate>();
        candidate->point = p;
        candidate->kind = kind;
        // The raw pointer is taken before the move below empties the local one; the candidate
        // itself stays where it is in memory.
        currentSnap_ = candidate.get();
        snapCandidates_.push_back(std::move(candidate));
    };
    kfx::GeometryManager& manager = geometryManager();
    // A vertex within reach replaces a snap of another kind, such as a grid node, whatever their
    // distances; only a picked vertex that is as near or nearer holds its place.
    if (snapTypes_ & 2) {
        std::vector<kfx::Point*> points;
        manager.collectPoints(points);
        kfx::Point* nearest = nullptr;
        for (kfx::Point* p : points)
            if (p && distance(p, wx, wy, wz) <= tol &&
                (!nearest || distance(p, wx, wy, wz) < distance(nearest, wx, wy, wz)))
                nearest = p;
        // A vertex picked already and nearer stays the snap.
        const bool pickedNearer = currentSnap_ && currentSnap_->point && currentSnap_->kind == 2 && nearest &&
                                  distance(currentSnap_->point, wx, wy, wz) <= distance(nearest, wx, wy, wz);
        if (nearest && !pickedNearer)
            offer(nearest, 2);
    }
    // Else the nearest edge within reach, which may be nearer than the one the pick met first.
    const bool onLine = currentSnap_ && currentSnap_->point && currentSnap_->kind == 4;
    if ((!currentSnap_ || !currentSnap_->point || onLine) && (snapTypes_ & 4)) {
        std::vector<kfx::Line*> lines;
        manager.collectLines(lines);
        // Without a line snap the limit is half the tolerance, the same as in lineSnap. With one,
        // only an edge at least as near can replace it.
        double best = onLine ? distance(currentSnap_->point, wx, wy, wz) : 0.5 * tol;
        bool found = false;
        geometry::Point nearest;
        for (kfx::Line* l : lines) {
            geometry::Point f;
            double t = 0, d = 0;
            if (l && foot(l->firstPoint(), l->lastPoint(), wx, wy, wz, f, t, d) && d <= best &&
                kfx::compare(t, ">=", 0.0) && kfx::compare(t, "<=", 1.0)) {
                best = d;
                found = true;
                nearest = f;
            }
        }
        if (found) {
            // lineSnapPoint_ is the very point a line snap from the pick refers to, so moving it
            // also moves that candidate. That is why its distance was read into best before the
            // search.
            lineSnapPoint_->setXYZ(nearest.x(), nearest.y(), nearest.z());
            offer(lineSnapPoint_.get(), 4);
        }
    }
}

// Crossings are computed in x and y only. Construction lines count as infinite, while model lines
// count only between their ends.
void BaseDesignViewer::findIntersectionPoints(const std::vector<kfx::Line*>& construction,
                                              const std::vector<kfx::Line*>& lines) {
    // Frees the points of the last call, to which candidates hold raw pointers; snap therefore
    // clears its candidates before it comes here.
    intersectionPoints_.clear();
    const double tol = viewScale() * snapSensitivity_;
    // During a drag the dragged vertex is handed to findPointAt as excluded, so that it is not
    // taken for a vertex already standing on a crossing it was moved to.
    const kfx::Point* excluded = mode() != Draw ? dynamic_cast<kfx::Point*>(dragTarget_) : nullptr;
    const std::vector<kfx::Point*> exclusions = snapExclusions();
    // While a vertex is being placed, crossings of two construction lines are passed over; those
    // with model lines are still found below.
    if (!placingVertex()) {
        for (std::size_t i = 0; i < construction.size(); ++i)
            for (std::size_t j = i + 1; j < construction.size(); ++j) {
                const kfx::Line* c = construction[i];
                const kfx::Line* d = construction[j];
                if (!c->firstPoint() || !c->lastPoint() || !d->firstPoint() || !d->lastPoint())
                    continue;
                const double rx = c->lastPoint()->x() - c->firstPoint()->x(),
                             ry = c->lastPoint()->y() - c->firstPoint()->y();
                const double qx = d->lastPoint()->x() - d->firstPoint()->x(),
                             qy = d->lastPoint()->y() - d->firstPoint()->y();
                // The cross product of the two directions; it is zero for parallel lines, which
                // have no single crossing, and the test below keeps it from being divided by.
                const double denominator = rx * qy - ry * qx;
                if (std::fabs(denominator) < 1e-15)
                    continue;
                const double wx = d->firstPoint()->x() - c->firstPoint()->x(),
                             wy = d->firstPoint()->y() - c->firstPoint()->y();
                // For c from (0, 0) to (10, 0) and d from (4, -2) to (4, 2) the denominator is 40,
                // s is 16 / 40 = 0.4 and the crossing is (4, 0). s is not limited, so a crossing
                // beyond the drawn ends counts.
                const double s = (wx * qy - wy * qx) / denominator;
                const geometry::Point m(c->firstPoint()->x() + s * rx, c->firstPoint()->y() + s * ry, 0.0);
                kfx::Point* existing = geometryManager().findPointAt(m.x(), m.y(), m.z(), excluded);
                if (existing) {
                    // A vertex standing on the crossing is offered in its place, as kind 2, so
                    // that the snap leads to the existing vertex and not to a second point on top
                    // of it.
                    if (!contains(exclusions, existing)) {
                        auto candidate = std::make_unique<SnapCandidate>();
                        candidate->point = existing;
                        candidate->kind = 2;
                        // Measured from the pointer, as every candidate is (from the crossing,
                        // the vertex on it is always near).
                        if (distance(existing, snapPosition_.x(), snapPosition_.y(), snapPosition_.z()) <=
                            tol)
                            snapCandidates_.push_back(std::move(candidate));
                    }
                } else {
                    auto p = std::make_unique<IntersectionPoint>(m);
                    p->firstLine = construction[i];
                    p->secondLine = construction[j];
                    intersectionPoints_.push_back(std::move(p));
                }
            }
    }
    // The second pass crosses construction lines with model lines. No search for an existing
    // vertex is made here.
    for (kfx::Line* c : construction)
        for (kfx::Line* l : lines) {
            if (!c->firstPoint() || !c->lastPoint() || !l->firstPoint() || !l->lastPoint())
                continue;
            const double rx = l->lastPoint()->x() - l->firstPoint()->x(),
                         ry = l->lastPoint()->y() - l->firstPoint()->y();
            const double qx = c->lastPoint()->x() - c->firstPoint()->x(),
                         qy = c->lastPoint()->y() - c->firstPoint()->y();
            const double denominator = rx * qy - ry * qx;
            if (std::fabs(denominator) < 1e-15)
                continue;
            const double wx = c->firstPoint()->x() - l->firstPoint()->x(),
                         wy = c->firstPoint()->y() - l->firstPoint()->y();
            // t runs along the model line, not the construction line, so that it can be tested
            // against that line's ends.
            const double t = (wx * qy - wy * qx) / denominator;
            // The ends themselves are left out by the strict comparisons: a vertex stands there,
            // and it is offered as a point.
            if (kfx::compare(t, ">", 0.0) && kfx::compare(t, "<", 1.0)) {
                // The height is that of the line's first point; it is not interpolated along the
                // line.
                auto p = std::make_unique<IntersectionPoint>(geometry::Point(
                    l->firstPoint()->x() + t * rx, l->firstPoint()->y() + t * ry, l->firstPoint()->z()));
                p->firstLine = c;
                p->secondLine = l;
                intersectionPoints_.push_back(std::move(p));
            }
        }
}

void BaseDesignViewer::findPerpendicularPoints(const std::vector<kfx::Line*>& lines,
                                               const std::vector<kfx::Line*>& construction) {
    perpendicularPoints_.clear();
    // The perpendicular starts at the last position, not at the pointer, so a foot does not depend
    // on where the pointer is now.
    const geometry::Point& r = lastPosition_;
    // Lines that already gave a foot are passed over, as snap keeps their feet. A line that gave
    // none is not recorded and is tried again on the next call.
    const auto used = [this](kfx::Line* l) {
        return std::find(perpendicularLines_.begin(), perpendicularLines_.end(), l) !=
               perpendicularLines_.end();
    };
    for (kfx::Line* c : construction) {
        if (used(c))
            continue;
        geometry::Point f;
        double t = 0, d = 0;
        // A construction line is infinite, so t is not tested. A distance of zero means that the
        // start lies on the line, where there is no perpendicular to draw.
        if (foot(c->firstPoint(), c->lastPoint(), r.x(), r.y(), r.z(), f, t, d) &&
            !kfx::compare(d, "==", 0.0)) {
            auto p = std::make_unique<PerpendicularPoint>(f.x(), f.y(), f.z());
            p->line = c;
            perpendicularPoints_.push_back(std::move(p));
            perpendicularLines_.push_back(c);
        }
    }
    for (kfx::Line* l : lines) {
        if (used(l))
            continue;
        geometry::Point f;
        double t = 0, d = 0;
        // On a model line the foot must also lie between the ends, ends included.
        if (foot(l->firstPoint(), l->lastPoint(), r.x(), r.y(), r.z(), f, t, d) &&
            !kfx::compare(d, "==", 0.0) && kfx::compare(t, ">=", 0.0) && kfx::compare(t, "<=", 1.0)) {
            auto p = std::make_unique<PerpendicularPoint>(f.x(), f.y(), f.z());
            p->line = l;
            perpendicularPoints_.push_back(std::move(p));
            perpendicularLines_.push_back(l);
        }
    }
}

bool BaseDesignViewer::gridSnap(double wx, double wy, double wz) {
    (void)wz;
    // A hidden grid does not snap, even when its bit is set in the mask.
    const ConstructionGrid& grid = *constructionGrid_;
    if (!grid.showGrid())
        return false;
    double bx = 0, by = 0;
    // Both axes must find a grid value. bx and by are used only after both calls succeeded.
    if (!snapToGrid(wx, grid.effectiveXSpacing(), grid.xIntervals(), bx) ||
        !snapToGrid(wy, grid.effectiveYSpacing(), grid.yIntervals(), by))
        return false;
    gridSnapPoint_->setXYZ(bx, by, 0.0);
    const double tol = viewScale() * snapSensitivity_;
    // Both heights are taken as zero, so the height of the pointer has no say in whether the node
    // is in reach.
    if (distance(gridSnapPoint_.get(), wx, wy, 0.0) > tol)
        return false;
    const kfx::Point* excluded = mode() != Draw ? dynamic_cast<kfx::Point*>(dragTarget_) : nullptr;
    // The candidate for the vertex is added here and false returned, so that the caller does not
    // add the bare node too. This makes the method usable only inside snap, after the candidates
    // were cleared.
    if (kfx::Point* existing = geometryManager().findPointAt(bx, by, 0.0, excluded)) {
        auto candidate = std::make_unique<SnapCandidate>();
        candidate->point = existing;
        candidate->kind = 2;
        snapCandidates_.push_back(std::move(candidate));
        return false;
    }
    return true;
}

// Takes the first line in reach in the order of the lists, not the nearest, and model lines before
// construction lines. The foot goes into the shared lineSnapPoint_.
bool BaseDesignViewer::lineSnap(double wx, double wy, double wz, const std::vector<kfx::Line*>& lines,
                                const std::vector<kfx::Line*>& construction) {
    // Reset first, because finishDrag splits the line it finds here. It is set for a model line
    // only, so a snap to a construction line leads to no split.
    snappedLine_ = nullptr;
    // Half the reach of a vertex, so that close to a corner the corner is met before the line is.
    const double tol = 0.5 * viewScale() * snapSensitivity_;
    for (kfx::Line* l : lines) {
        geometry::Point f;
        double t = 0, d = 0;
        if (foot(l->firstPoint(), l->lastPoint(), wx, wy, wz, f, t, d) && d <= tol &&
            kfx::compare(t, ">=", 0.0) && kfx::compare(t, "<=", 1.0)) {
            lineSnapPoint_->setXYZ(f.x(), f.y(), f.z());
            snappedLine_ = l;
            return true;
        }
    }
    if (drawKind_ != Vertex)
        for (kfx::Line* c : construction) {
            geometry::Point f;
            double t = 0, d = 0;
            if (foot(c->firstPoint(), c->lastPoint(), wx, wy, wz, f, t, d) && d <= tol) {
                lineSnapPoint_->setXYZ(f.x(), f.y(), lineSnapPoint_->z());
                return true;
            }
        }
    return false;
}

// Only one marker is shown at a time, hence the former one is hidden first, even if the new
// candidate turns out to have none.
void BaseDesignViewer::showSnapMarker(const SnapCandidate& candidate) {
    hideSnapMarker();
    SnapMarker* m = marker(candidate.kind);
    if (!m || !candidate.point)
        return;
    SbVec3f screen;
    viewVolume().projectToScreen(SbVec3f(static_cast<float>(candidate.point->x()),
                                         static_cast<float>(candidate.point->y()),
                                         static_cast<float>(candidate.point->z())),
                                 screen);
    // The projection gives 0 to 1 across the view, while the marker is placed from -1 to 1: 0.75
    // becomes 0.5.
    m->showAt(2 * screen[0] - 1, 2 * screen[1] - 1);
    shownMarker_ = m;
}

void BaseDesignViewer::hideSnapMarker() {
    if (shownMarker_)
        shownMarker_->hideMarker();
    shownMarker_ = nullptr;
}

void BaseDesignViewer::constrainOrtho(double& x, double& y, double& z) const {
    (void)z;
    // Only x and y are changed, relative to the anchor. The namespace has to be written out,
    // because inside the class the plain name finds this member and not the free function.
    ovk::constrainOrtho(anchorPosition_.x(), anchorPosition_.y(), x, y);
}

void BaseDesignViewer::setOrthoEnabled(const bool& on) {
    orthoEnabled_ = on;
    if (!selectionOrder().isEmpty() || mode() == Draw || dragTarget_) {
        // A made-up move at the last pointer position applies the new setting at once, without
        // waiting for the mouse to move. It holds no button, so mouseMoveEvent does not treat it
        // as a drag.
        QMouseEvent move(QEvent::MouseMove, widgetMovePosition_, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        mouseMoveEvent(&move);
    }
}

void BaseDesignViewer::setSnapEnabled(const bool& on) {
    snapEnabled_ = on;
    hideSnapMarker();
    if (!selectionOrder().isEmpty() || mode() == Draw || dragTarget_) {
        // Here the move carries the left button, unlike in setOrthoEnabled, so in Select mode it
        // goes the way of a drag step.
        QMouseEvent move(QEvent::MouseMove, widgetMovePosition_, Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        mouseMoveEvent(&move);
    }
}

// ---- picking ----

SoPickedPointList BaseDesignViewer::pickAt(int x, int y, float radius, bool pickAll) {
    const SbVec2s size = getGLSize();
    // At least 1 in each direction, so that a view without any size does not cause a division by
    // zero below.
    const float w = std::max<short>(1, size[0]), h = std::max<short>(1, size[1]);
    SoRayPickAction pick(getViewportRegion());
    // The pick wants 0 to 1 from the lower left corner, while pixels count from the top: at a
    // height of 400, y = 100 becomes 0.75.
    pick.setNormalizedPoint(SbVec2f(x / w, (h - y) / h));
    pick.setRadius(radius);
    pick.setPickAll(pickAll ? TRUE : FALSE);
    pick.apply(cameraBranch());
    // Returned by value, because the action that holds the list ends with this method.
    return pick.getPickedPointList();
}

void BaseDesignViewer::classifyPicked(const SoPickedPointList& picked, std::vector<kfx::Point*>& points,
                                      std::vector<kfx::Line*>& lines, std::vector<kfx::Line*>& construction,
                                      std::vector<kfx::Facet*>& facets, kfx::Shape* excluded) const {
    // True for a shape that observes the excluded one, such as a line ending in a dragged vertex.
    // Such lines move with the vertex, so snapping to them would make it chase itself.
    const auto owners = [excluded](kfx::Shape* shape) {
        if (!excluded || !excluded->observers())
            return false;
        return excluded->observers()->contains(shape);
    };
    // Sorts the hits by type. Each list keeps the order of the pick and holds a shape once, even
    // if the ray met several parts of it; hits without a shape behind them are passed over.
    for (int i = 0; i < picked.getLength(); ++i) {
        const SoPath* path = picked[i]->getPath();
        so::Base* view = path ? so::viewOf(path->getTail()) : nullptr;
        auto* shape = view ? dynamic_cast<kfx::Shape*>(view->object()) : nullptr;
        if (!shape)
            continue;
        if (auto* p = dynamic_cast<kfx::Point*>(shape)) {
            if (p != excluded && !contains(points, p))
                points.push_back(p);
        } else if (auto* c = dynamic_cast<kfx::ConstructionLine*>(shape)) {
            if (!owners(c) && std::find(construction.begin(), construction.end(), c) == construction.end())
                construction.push_back(c);
        } else if (auto* l = dynamic_cast<kfx::StraightLine*>(shape)) {
            if (!owners(l) && std::find(lines.begin(), lines.end(), l) == lines.end())
                lines.push_back(l);
        } else if (auto* f = dynamic_cast<kfx::Facet*>(shape)) {
            if (!owners(f) && std::find(facets.begin(), facets.end(), f) == facets.end())
                facets.push_back(f);
        }
    }
}

// Returns the first hit that may be picked, or null if there is none or the pointer misses the
// plane. The narrow radius of 2 pixels asks for a fairly exact hit.
kfx::Shape* BaseDesignViewer::pickObject(const QPoint& position) {
    double wx = 0, wy = 0, wz = 0;
    if (!worldPosition(position, wx, wy, wz))
        return nullptr;
    const QPoint d = devicePosition(position);
    const SoPickedPointList picked = pickAt(d.x(), d.y(), 2.0f, true);
    for (int i = 0; i < picked.getLength(); ++i) {
        const SoPath* path = picked[i]->getPath();
        so::Base* view = path ? so::viewOf(path->getTail()) : nullptr;
        auto* shape = view ? dynamic_cast<kfx::Shape*>(view->object()) : nullptr;
        // The model keeps its pickable flag on polygons; other shapes are always pickable.
        const auto* polygon = dynamic_cast<const kfx::Polygon*>(shape);
        if (shape && (!polygon || polygon->isPickable()))
            return shape;
    }
    return nullptr;
}

void BaseDesignViewer::highlightUnderCursor(int x, int y, double wx, double wy, double wz) {
    if (!project())
        return;
    // Cleared first, so that a pointer over nothing leaves no target behind. Hovering and dragging
    // share this field.
    dragTarget_ = nullptr;
    // A vertex under the pointer wins over the lines and faces drawn through it.
    if (!project()->isLocked())
        if (kfx::Point* vertex = vertexNear(x, y)) {
            dragTarget_ = vertex;
            return;
        }
    std::vector<kfx::Point*> points;
    std::vector<kfx::Line*> lines, construction;
    std::vector<kfx::Facet*> facets;
    classifyPicked(pickAt(x, y, 10.0f, true), points, lines, construction, facets, nullptr);
    // Comes into play in a locked project, or when no drawn vertex is close enough on the screen.
    // The nearest is then chosen by world distance.
    if (!points.empty()) {
        kfx::Point* best = points.front();
        for (kfx::Point* p : points)
            if (distance(p, wx, wy, wz) < distance(best, wx, wy, wz))
                best = p;
        dragTarget_ = best;
        return;
    }
    std::vector<kfx::Shape*> rest;
    const auto append = [&rest](const auto& list) { rest.insert(rest.end(), list.begin(), list.end()); };
    // In a locked project faces come before lines. Otherwise lines come first, so that an edge can
    // be grabbed although the face it borders was hit as well.
    if (project()->isLocked()) {
        append(facets);
        append(lines);
        append(construction);
    } else {
        append(lines);
        append(construction);
        append(facets);
    }
    if (!rest.empty())
        dragTarget_ = rest.front();
}

// Returns the drawn vertex closest to (x, y) on the screen, or null if none is within reach. The
// distance is taken in pixels, so depth and zoom play no part.
kfx::Point* BaseDesignViewer::vertexNear(int x, int y) {
    // Device pixels within which a click on a vertex is taken as meant for it.
    constexpr double reach = 6.0;
    std::vector<kfx::Point*> points;
    std::vector<kfx::Line*> lines, construction;
    std::vector<kfx::Facet*> facets;
    classifyPicked(pickAt(x, y, 10.0f, true), points, lines, construction, facets, nullptr);
    // The ends of the lines hit are added, since the ray may meet a line close to its end and
    // still miss the vertex.
    for (kfx::Line* l : lines)
        for (kfx::Point* p : {l->firstPoint(), l->lastPoint()})
            if (p && !contains(points, p))
                points.push_back(p);
    for (kfx::Facet* f : facets)
        for (int i = 0; i < f->numPoints(); ++i)
            if (kfx::Point* p = f->point(i); p && !contains(points, p))
                points.push_back(p);
    // The ray meets a line drawn as a thin tube only on its own pixels, and a face with no
    // material is not drawn at all: a click beside the corner of a solid just drawn picks nothing.
    // So every vertex of the model is measured too.
    geometryManager().collectPoints(points);
    const SbVec2s size = getGLSize();
    const double w = std::max<short>(1, size[0]), h = std::max<short>(1, size[1]);
    const SbViewVolume volume = viewVolume();
    kfx::Point* best = nullptr;
    double nearest = reach;
    // A point listed twice does no harm, as only the smallest distance counts.
    for (kfx::Point* p : points) {
        // A corner of a line or face that is drawn, though the vertex itself may not be.
        if (!p->hasView())
            continue;
        SbVec3f screen;
        volume.projectToScreen(
            SbVec3f(static_cast<float>(p->x()), static_cast<float>(p->y()), static_cast<float>(p->z())),
            screen);
        // The projection counts from the lower left corner, so y is flipped. In a view of 800 by
        // 600, (0.5, 0.25) is the pixel (400, 450), and a click at (403, 454) is 5 away and within
        // reach.
        const double d = std::hypot(screen[0] * w - x, (1.0 - screen[1]) * h - y);
        // A vertex at exactly the reach still counts, and of two at the same distance the later
        // one wins.
        if (d <= nearest) {
            nearest = d;
            best = p;
        }
    }
    return best;
}

void BaseDesignViewer::updateHover(int x, int y, double wx, double wy, double wz) {
    // Kept because highlightUnderCursor overwrites the target. The new shape is told of the
    // pointer before the old one is; over empty space only the old one hears of it.
    kfx::Shape* old = dragTarget_;
    highlightUnderCursor(x, y, wx, wy, wz);
    if (dragTarget_ && dragTarget_ != old)
        hoverEnter(dragTarget_);
    if (dragTarget_ == old)
        return;
    if (old)
        hoverLeave(old);
}

void BaseDesignViewer::setTrackEnabled(const bool& on) { kfx::shownSelection().setTrack(on); }

void BaseDesignViewer::setHoverEnabled(const bool& on) {
    hoverEnabled_ = on;
    if (on) {
        currentMode_ = Select;
        // Read before the click action is triggered below, since that may change the lasso type.
        // Switching hovering off uses it to return to the rectangle.
        rectangleRemembered_ = lassoType() == 2;
        if (clickAction)
            clickAction->trigger();
    } else {
        if (rectangleRemembered_ && rectangleAction)
            rectangleAction->trigger();
        rectangleRemembered_ = false;
    }
}

// ---- events ----

void BaseDesignViewer::processEvent(QEvent* event) {
    // Without a project the event is dropped and does not reach the base class either.
    if (!project())
        return;
    // While a solve changes the model the view is only looked at: the wheel zooms, the keys that
    // move the camera move it, and nothing is picked.
    if (host().modelBusy()) {
        static const int cameraKeys[] = {Qt::Key_Asterisk, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Home,
                                         Qt::Key_Left,     Qt::Key_Up,   Qt::Key_Right, Qt::Key_Down};
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        if (event->type() == QEvent::Wheel ||
            (key && key->modifiers() == Qt::NoModifier &&
             std::find(std::begin(cameraKeys), std::end(cameraKeys), key->key()) != std::end(cameraKeys)))
            BaseViewer::processEvent(event);
        // Events that do not move the camera end here, so clicks and editing keys have no effect
        // until the model is free again.
        return;
    }
    // The handlers called here decide themselves whether the base class also sees the event.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePressEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent*>(event));
        break;
    case QEvent::KeyPress:
        keyPressEvent(static_cast<QKeyEvent*>(event));
        break;
    default:
        BaseViewer::processEvent(event);
        break;
    }
}

void BaseDesignViewer::mousePressEvent(QMouseEvent* event) {
    widgetPressPosition_ = event->pos();
    // Remembered for the release: the press may finish the shape and return the view to Select,
    // and the release could then not tell that it belongs to drawing.
    pressDrew_ = event->button() == Qt::LeftButton && mode() == Draw;
    pressedUnselected_ = false;
    if (event->button() == Qt::LeftButton) {
        if (mode() == Select) {
            BaseViewer::processEvent(event);
            if (hoverEnabled_ && dragTarget_)
                clickHovered(dragTarget_);
            // A lasso and a drag both use the left button, so a drag starts only when no lasso is
            // chosen.
            if (lassoType() == 0 && dragEnabled_)
                startDrag(event);
        } else if (mode() == Draw) {
            mouseLeftPressedDrawMode(event);
        } else {
            BaseViewer::processEvent(event);
        }
    } else if (event->button() == Qt::RightButton) {
        if (mode() == Draw)
            mouseRightPressedDrawMode(event);
        else
            BaseViewer::processEvent(event);
    } else if (event->button() == Qt::MiddleButton) {
        // While drawing, a middle press is dropped.
        if (mode() != Draw)
            BaseViewer::processEvent(event);
    }
}

void BaseDesignViewer::mouseMoveEvent(QMouseEvent* event) {
    // Kept in widget coordinates, so that switching ortho or snap can repeat the move at this
    // place.
    widgetMovePosition_ = event->pos();
    double wx = 0, wy = 0, wz = 0;
    if (!worldPosition(event->pos(), wx, wy, wz)) {
        BaseViewer::processEvent(event);
        return;
    }
    const QPoint d = devicePosition(event->pos());
    const int x = d.x(), y = d.y();
    // An exact comparison: with a second button held too, this is no drag.
    if (event->buttons() == Qt::LeftButton && mode() == Select) {
        if (project()->isLocked()) {
            BaseViewer::processEvent(event);
            return;
        }
        // The undo bracket is opened at the first move, before dragStep changes any point, and
        // stays open until the release. moveStarted_ tells the release and cancelDrag that there
        // is something to close.
        if (!pendingAction_) {
            kfx::DefaultAction::start(pendingAction_, tr("Move"));
            moveStarted_ = pendingAction_ != nullptr;
        }
        BaseViewer::processEvent(event);
        if (lassoType() == 0 && dragEnabled_)
            dragStep(x, y, wx, wy, wz);
        if (pressedUnselected_ &&
            (event->pos() - widgetPressPosition_).manhattanLength() >= QApplication::startDragDistance()) {
            // Said once per press: the drag moves nothing however far it goes.
            pressedUnselected_ = false;
            host().showStatusMessage(
                tr("Only what is selected can be dragged: click it to select it, then drag."), 5000);
        }
        return;
    }
    if (event->button() == Qt::RightButton) {
        BaseViewer::processEvent(event);
        return;
    }
    if (mode() == Select) {
        if (hoverEnabled_)
            updateHover(x, y, wx, wy, wz);
        updateCursorPosition(event->pos());
        BaseViewer::processEvent(event);
        return;
    }
    if (mode() != Draw) {
        BaseViewer::processEvent(event);
        return;
    }
    updateCursorPosition(event->pos());
    // Snapping starts from the pointer itself, not from the position ortho has bent, so a snap
    // point off the axis can still be reached and then overrides ortho.
    const double rawX = wx, rawY = wy, rawZ = wz;
    const auto ortho = [&]() {
        // Left out for the rectangle: its second click is the opposite corner, and bringing that
        // onto an axis through the first would leave it without an area.
        if (orthoEnabled_ && !drawnPoints_.empty() && !(drawKind_ == PolygonKind && polygonKind_ == 2))
            constrainOrtho(wx, wy, wz);
    };
    const auto snapWith = [&](int mask) {
        if (!snapEnabled_)
            return;
        hideSnapMarker();
        snap(x, y, rawX, rawY, rawZ, mask, nullptr);
        if (currentSnap_ && currentSnap_->point) {
            showSnapMarker(*currentSnap_);
            wx = currentSnap_->point->x();
            wy = currentSnap_->point->y();
            wz = currentSnap_->point->z();
        }
    };
    switch (drawKind_) {
    case Vertex:
        ortho();
        // Set only around the snap: it tells findIntersectionPoints to pass over crossings of two
        // construction lines.
        placingVertex() = true;
        // Of the enabled snaps only those on lines and crossings are asked for when placing a
        // vertex.
        snapWith(snapTypes_ & (4 | 32));
        placingVertex() = false;
        break;
    case Line:
        ortho();
        snapWith(snapTypes_);
        if (!drawnPoints_.empty() && rubberLine_)
            rubberLine_->setEndPoint(wx, wy, wz);
        break;
    case ConstructionLineKind:
        // Only kind 2 is guided by ortho and snap; for the others the rubber line follows the bare
        // pointer.
        if (constructionLineKind_ == 2) {
            ortho();
            snapWith(snapTypes_);
            if (!drawnPoints_.empty() && rubberLine_)
                rubberLine_->setEndPoint(wx, wy, wz);
        } else if (rubberLine_) {
            rubberLine_->setEndPoint(wx, wy, wz);
        }
        break;
    case PolygonKind:
        ortho();
        snapWith(snapTypes_);
        if (!drawnPoints_.empty()) {
            if (polygonKind_ == 3 && rubberLine_)
                rubberLine_->setEndPoint(wx, wy, wz);
            else if (polygonKind_ == 2 && rubberRectangle_)
                rubberRectangle_->setEndPoint(wx, wy, wz);
        }
        break;
    case PointPosition:
    case LinePosition:
        ortho();
        if (snapEnabled_) {
            hideSnapMarker();
            // Here the search starts from the position after ortho, not from the raw one as in
            // snapWith.
            snapPlacement(x, y, wx, wy, wz);
            if (currentSnap_ && currentSnap_->point) {
                showSnapMarker(*currentSnap_);
                wx = currentSnap_->point->x();
                wy = currentSnap_->point->y();
                wz = currentSnap_->point->z();
            }
        }
        if (drawKind_ == LinePosition && rubberLine_)
            rubberLine_->setEndPoint(wx, wy, wz);
        break;
    default:
        break;
    }
}

void BaseDesignViewer::mouseReleaseEvent(QMouseEvent* event) {
    // With hovering on, the press started no drag and the release has nothing to finish, so the
    // base class handles it alone.
    if (hoverEnabled_) {
        BaseViewer::processEvent(event);
        return;
    }
    if (snapEnabled_ && currentSnap_)
        hideSnapMarker();
    double wx = 0, wy = 0, wz = 0;
    if (!worldPosition(event->pos(), wx, wy, wz)) {
        BaseViewer::processEvent(event);
        return;
    }
    // dragStep sets the flag, so a press and release with no step between them is a click.
    const bool click = !dragMoved_;
    const bool leftInSelect = event->button() == Qt::LeftButton && mode() == Select;
    // The hint is given when exactly one point has been placed and the pointer went at least the
    // drag distance since the press, which suggests that the user tried to draw by dragging.
    if (pressDrew_ && event->button() == Qt::LeftButton && mode() == Draw && drawnPoints_.size() == 1 &&
        (event->pos() - widgetPressPosition_).manhattanLength() >= QApplication::startDragDistance()) {
        // The press placed the first corner or end; the release is no second click.
        if (drawKind_ == PolygonKind && polygonKind_ == 2)
            host().showStatusMessage(
                tr("A rectangle takes two clicks, not a drag: click the opposite corner."), 0);
        else if (drawKind_ == Line)
            host().showStatusMessage(tr("A line takes two clicks, not a drag: click where the line ends."),
                                     0);
    }
    // A vertex drawn under the click is what the click means, though the ray meets the lines
    // and faces through it first.
    // The release of the click that ended a shape (the view is back to selecting by then) is
    // not a click on the corner it placed.
    const bool drew = std::exchange(pressDrew_, false);
    kfx::Point* vertex = nullptr;
    if (click && leftInSelect && !drew && lassoType() == 0 && !ctrlHeld && project() &&
        !project()->isLocked()) {
        const QPoint d = devicePosition(event->pos());
        vertex = vertexNear(d.x(), d.y());
    }
    // After a drag the base class is not given the release, so it is not taken for a click that
    // would change the selection.
    if (click)
        BaseViewer::processEvent(event);
    dragMoved_ = false;
    // Follows the base class, whose pick it replaces. A vertex that is selected by now is left as
    // it is.
    if (vertex && !vertex->isSelected())
        selectInsteadOfPick(vertex);
    // Also reached when the target was only clicked. finishDrag then finds no shift and records no
    // move.
    if (leftInSelect && lassoType() == 0 && dragTarget_) {
        finishDrag();
    } else if (leftInSelect && moveStarted_) {
        // Nothing was dragged (the press found nothing it may move): the bracket is closed.
        kfx::DefaultAction::cancel(pendingAction_);
        moveStarted_ = false;
    }
}

void BaseDesignViewer::selectInsteadOfPick(kfx::Point* vertex) {
    auto* view = dynamic_cast<so::Base*>(vertex->view());
    if (!view)
        return;
    // Both the viewer's selection and the shared one are emptied, so that the vertex replaces
    // whatever the pick has just selected.
    deselectAll();
    kfx::shownSelection().clear();
    // Through the view, as a pick selects: a vertex that is not drawn has no path in the scene.
    if (view->selectObject() == 0)
        addToSelectionOrder(vertex);
    selectViewNode(view);
    kfx::shownSelection().hasChanged();
    selectionFinished();
}

void BaseDesignViewer::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        if (mode() == Draw) {
            positionChosen_ = false;
            cancel();
        } else {
            // Only while the button that started the drag is held.
            if (mode() == Select && dragTarget_ && mouseDown_ && !hoverEnabled_)
                cancelDrag();
            BaseViewer::processEvent(event);
        }
        break;
    case Qt::Key_Delete:
        // The host has the first say: the shapes chosen in the view are deleted only if it had
        // nothing to delete. The order is emptied in both cases, as its shapes may be gone.
        if (!host().deleteSelected())
            deleteSelection();
        selectionOrder().clear();
        break;
    case Qt::Key_Control:
        selectionNode()->policy.setValue(SoSelection::SHIFT);
        // While this is set, mouseReleaseEvent does not look for a vertex, whose selection would
        // throw away the shapes already collected.
        ctrlHeld = true;
        break;
    default:
        BaseViewer::processEvent(event);
        break;
    }
}

// ---- dragging ----

bool BaseDesignViewer::canDrag(kfx::Shape* shape) const {
    // Nothing can be dragged in a locked project. Otherwise a shape must be selected only if
    // dragSelectedOnly_ asks for it.
    kfx::Project* p = project();
    if (!p || p->isLocked())
        return false;
    // A shape picked for its zone is marked selected while the selection holds the zone.
    return !dragSelectedOnly_ || (shape && (shape->isSelected() || kfx::shownSelection().contains(shape)));
}

void BaseDesignViewer::startDrag(QMouseEvent* event) {
    // Done before pointers to shapes are stored in dragTarget_ and movedPoints_, so that none of
    // them refers to an object freed here.
    geometryManager().deleteRemovedObjects();
    double wx = 0, wy = 0, wz = 0;
    if (!worldPosition(event->pos(), wx, wy, wz)) {
        BaseViewer::processEvent(event);
        return;
    }
    // All begin at the pointer but part ways later: dragStart_ stays for undoing and recording the
    // move, anchorPosition_ is the centre for ortho, and the other two follow the steps.
    lastPosition_ = dragStart_ = anchorPosition_ = orthoPosition_ = geometry::Point(wx, wy, wz);
    const QPoint d = devicePosition(event->pos());
    highlightUnderCursor(d.x(), d.y(), wx, wy, wz);
    if (!dragTarget_)
        return;
    if (!canDrag(dragTarget_)) {
        // Lets mouseMoveEvent explain why nothing moves. In a locked project selecting would not
        // help, so no hint is prepared.
        pressedUnselected_ = project() && !project()->isLocked();
        dragTarget_ = nullptr;
        return;
    }
    // Needs the target settled but looks only at the selection; the test on a single moved vertex
    // below relies on it.
    collectMovedPoints();
    dragStarted();
    // For a vertex the drag is counted from the vertex itself: it may be grabbed a few pixels off,
    // and that gap must not become part of the move.
    if (auto* p = dynamic_cast<kfx::Point*>(dragTarget_))
        lastPosition_ = dragStart_ = anchorPosition_ = orthoPosition_ =
            geometry::Point(p->x(), p->y(), p->z());
    // The edges are noted as they lie at the press, because the lines themselves turn with the
    // vertex during the drag. This is done only when the vertex moves alone, as otherwise the
    // other ends may move too.
    ownLines_.clear();
    auto* vertex = dynamic_cast<kfx::Point*>(dragTarget_);
    if (vertex && movedPoints_.size() == 1 && movedPoints_.count(vertex) && vertex->observers())
        for (kfx::Shape* shape : vertex->observers()->elements())
            if (auto* line = dynamic_cast<kfx::StraightLine*>(shape);
                line && line->firstPoint() && line->lastPoint()) {
                const kfx::Point* other =
                    line->firstPoint() == vertex ? line->lastPoint() : line->firstPoint();
                ownLines_.emplace_back(geometry::Point(vertex->x(), vertex->y(), 0.0),
                                       geometry::Point(other->x(), other->y(), 0.0));
            }
}

// Finds the nearest of the noted edges within the tolerance. sx and sy are written only when one
// is found.
bool BaseDesignViewer::snapToOwnLine(double wx, double wy, double& sx, double& sy) const {
    const double tol = viewScale() * snapSensitivity_;
    double best = tol;
    bool found = false;
    for (const auto& [a, b] : ownLines_) {
        const double ux = b.x() - a.x(), uy = b.y() - a.y();
        const double length2 = ux * ux + uy * uy;
        // An edge without length in plan has no direction, and the division below would fail.
        if (length2 <= 0.0)
            continue;
        // For an edge from (0, 5) to (10, 5) and the pointer at (3, 5.2), t is 0.3 and the result
        // is (3, 5). t is not limited, so the vertex may slide beyond either end of the edge.
        const double t = ((wx - a.x()) * ux + (wy - a.y()) * uy) / length2;
        // Along an axis the other coordinate is the line's own, not a sum that rounds.
        const double px = ux == 0.0 ? a.x() : a.x() + t * ux;
        const double py = uy == 0.0 ? a.y() : a.y() + t * uy;
        const double d = std::hypot(wx - px, wy - py);
        if (d <= best) {
            best = d;
            sx = px;
            sy = py;
            found = true;
        }
    }
    return found;
}

void BaseDesignViewer::collectMovedPoints() {
    // A set, so that a corner shared by two selected shapes is moved once per step and not twice.
    movedPoints_.clear();
    for (kfx::Shape* shape : selectionOrder()) {
        if (auto* p = dynamic_cast<kfx::Point*>(shape)) {
            movedPoints_.insert(p);
        } else if (auto* l = dynamic_cast<kfx::Line*>(shape)) {
            if (l->firstPoint())
                movedPoints_.insert(l->firstPoint());
            if (l->lastPoint())
                movedPoints_.insert(l->lastPoint());
        } else if (auto* f = dynamic_cast<kfx::Facet*>(shape)) {
            for (int i = 0; i < f->numPoints(); ++i)
                if (f->point(i))
                    movedPoints_.insert(f->point(i));
        }
    }
}

void BaseDesignViewer::moveMovedPoints(double dx, double dy) {
    // The points are moved in the plane only; their height stays. Lines and faces are not moved
    // themselves, but through their points.
    for (kfx::Point* p : movedPoints_)
        p->translate(dx, dy, 0.0);
}

void BaseDesignViewer::dragStep(int x, int y, double wx, double wy, double wz) {
    if (!dragTarget_)
        return;
    kfx::Project* p = project();
    if (p && p->isLocked()) {
        bool unlocked = false;
        if (p->askToUnlock(unlocked) || !unlocked)
            return;
        // What the drag took was of the solved copy, which the unlock set aside: the drag moves
        // the same shape and points of the model as drawn.
        if (kfx::Application* application = kfx::Application::instance()) {
            // Both the target and the moved points are exchanged. A point without a counterpart in
            // the drawn model is left out, and without a target the step ends before anything
            // moves.
            dragTarget_ = application->drawnObjectOf(dragTarget_);
            std::set<kfx::Point*> points;
            for (kfx::Point* point : movedPoints_)
                if (kfx::Point* drawn = application->drawnObjectOf(point))
                    points.insert(drawn);
            movedPoints_.swap(points);
        }
        if (!dragTarget_)
            return;
    }
    const double rawX = wx, rawY = wy, rawZ = wz;
    bool set = false;
    double dx = 0, dy = 0;
    // The step is the difference between two positions already brought onto an axis, not between
    // two raw pointer positions.
    if (orthoEnabled_) {
        constrainOrtho(wx, wy, wz);
        dx = wx - orthoPosition_.x();
        dy = wy - orthoPosition_.y();
        orthoPosition_ = lastPosition_ = geometry::Point(wx, wy, wz);
        set = true;
    }
    if (snapEnabled_) {
        hideSnapMarker();
        // Only a vertex snaps. A dragged line or face follows the pointer or ortho.
        if (auto* dragged = dynamic_cast<kfx::Point*>(dragTarget_)) {
            // The perpendicular snap, 8, is left out, as it belongs to drawing. The dragged vertex
            // is passed as excluded, so that neither it nor its own lines are offered.
            snap(x, y, rawX, rawY, rawZ, snapTypes_ & (2 | 4 | 16 | 32), dragged);
            double sx = 0, sy = 0;
            if (currentSnap_ && currentSnap_->point) {
                showSnapMarker(*currentSnap_);
                // Measured from where the vertex is now, not from the last pointer position, so it
                // lands exactly on the snap point. This replaces a step already worked out for
                // ortho.
                dx = currentSnap_->point->x() - dragged->x();
                dy = currentSnap_->point->y() - dragged->y();
                orthoPosition_ = lastPosition_ = geometry::Point(
                    currentSnap_->point->x(), currentSnap_->point->y(), currentSnap_->point->z());
                set = true;
            } else if (!orthoEnabled_ && (snapTypes_ & 4) && snapToOwnLine(rawX, rawY, sx, sy)) {
                // Along its own edge: a flat crest stays flat.
                dx = sx - dragged->x();
                dy = sy - dragged->y();
                orthoPosition_ = lastPosition_ = geometry::Point(sx, sy, dragged->z());
                set = true;
            }
        }
    }
    // A free step: from a last position of (2, 3) to (2.5, 3) the points move by (0.5, 0).
    // lastPosition_ is renewed in every case above as well, or the next step would count part of
    // the way twice.
    if (!set) {
        dx = wx - lastPosition_.x();
        dy = wy - lastPosition_.y();
        lastPosition_ = orthoPosition_ = geometry::Point(wx, wy, wz);
    }
    moveMovedPoints(dx, dy);
    // From now on the release ends a drag and is no longer a click.
    dragMoved_ = true;
}

void BaseDesignViewer::restoreDraggedPoints() {
    if (!dragTarget_)
        return;
    geometry::Point reference = orthoEnabled_ ? orthoPosition_ : lastPosition_;
    auto* point = dynamic_cast<kfx::Point*>(dragTarget_);
    // A vertex moved alone knows its true position, which is more reliable than the one noted in
    // the last step.
    if (point && movedPoints_.size() == 1)
        reference = geometry::Point(point->x(), point->y(), point->z());
    // From a start at (2, 3) and a present position of (5, 7) the points go back by (-3, -4).
    moveMovedPoints(dragStart_.x() - reference.x(), dragStart_.y() - reference.y());
}

// Records the whole drag as one shift from its start. Returns false if the points ended where they
// began, so that the caller leaves no empty undo step.
bool BaseDesignViewer::pushMoveAction() {
    geometry::Point reference = lastPosition_;
    auto* point = dynamic_cast<kfx::Point*>(dragTarget_);
    if (point && movedPoints_.size() == 1)
        reference = geometry::Point(point->x(), point->y(), point->z());
    const double tx = reference.x() - dragStart_.x(), ty = reference.y() - dragStart_.y(),
                 tz = reference.z() - dragStart_.z();
    if (kfx::compare(tx, "==", 0.0) && kfx::compare(ty, "==", 0.0) && kfx::compare(tz, "==", 0.0))
        return false;
    std::vector<kfx::Shape*> shapes(movedPoints_.begin(), movedPoints_.end());
    // The points already stand at their new places; the action gets the total shift and not the
    // single steps.
    new kfx::MoveAction(shapes, kfx::Transformation(tx, ty, tz, 0, 0, 0));
    return true;
}

void BaseDesignViewer::finishDrag() {
    kfx::GeometryManager& manager = geometryManager();
    kfx::GeometryValidator validator;
    bool changed = false;
    moveStarted_ = false;
    // Checked before anything is merged or split, while a plain shift back still restores the old
    // state.
    if (!validator.checkSolids(manager) || !manager.checkOverlapping(false, changed)) {
        // The points are back where they were: nothing is left pending.
        restoreDraggedPoints();
        dragFinished();
        dragTarget_ = nullptr;
        kfx::DefaultAction::cancel(pendingAction_);
        forceRedraw();
        return;
    }
    auto* point = dynamic_cast<kfx::Point*>(dragTarget_);
    if (point && point->observers() && point->observers()->count() > 0 &&
        dynamic_cast<kfx::ConstructionLine*>(point->observers()->at(0))) {
        // A construction line's end is no model edit: nothing is recorded.
        kfx::DefaultAction::cancel(pendingAction_);
        dragTarget_ = nullptr;
        return;
    }
    bool topology = false;
    if (point && snapEnabled_ && currentSnap_) {
        // Dropped on another vertex, the two become one. The comparison keeps a vertex from being
        // merged with itself.
        if (currentSnap_->kind == 2 && currentSnap_->point && currentSnap_->point != point) {
            topology = manager.mergePoints(currentSnap_->point, point);
            manager.deleteRemovedObjects();
        } else if (currentSnap_->kind == 4 && snappedLine_) {
            // Dropped on a model line, the vertex becomes part of it by splitting the line in two
            // there.
            if (auto* line = dynamic_cast<kfx::StraightLine*>(snappedLine_))
                topology = manager.splitLineAt(line, point);
        }
    }
    // The snap has been used up; left in place, it could be applied once more by a later release.
    currentSnap_ = nullptr;
    bool resolved = false;
    manager.checkOverlapping(true, resolved);
    dragFinished();
    updateView();
    if (!topology && !resolved) {
        // The move is its own undo step: the snapshot taken for it is not needed.
        if (pushMoveAction())
            kfx::DefaultAction::endRecorded(pendingAction_);
        else
            kfx::DefaultAction::cancel(pendingAction_);
    } else {
        // A merge, a split or a resolved overlap is more than a shift of points, so the snapshot
        // is kept as the undo step.
        kfx::DefaultAction::end(pendingAction_);
    }
    dragTarget_ = nullptr;
    forceRedraw();
}

void BaseDesignViewer::cancelDrag() {
    // Must come before the target is cleared, since without a target nothing is moved back.
    restoreDraggedPoints();
    hideSnapMarker();
    currentSnap_ = nullptr;
    dragFinished();
    dragTarget_ = nullptr;
    dragMoved_ = false;
    // The bracket is opened only at the first move, so Escape straight after the press finds none
    // to cancel.
    if (moveStarted_)
        kfx::DefaultAction::cancel(pendingAction_);
    moveStarted_ = false;
    updateView();
    forceRedraw();
}

// ---- deleting ----

void BaseDesignViewer::deleteSelection() {
    kfx::Project* p = project();
    if (!p || p->isLocked())
        return;
    // Taken before the undo step starts: starting it may clear the viewer's selection order.
    const QList<kfx::Shape*> chosen = selectionOrder();
    kfx::DefaultAction::start(pendingAction_, tr("Delete"));
    // targets are the shapes to delete, in the order faces, lines, points; parts are the corners
    // and edges belonging to the chosen faces and lines.
    std::vector<kfx::Shape*> targets, parts;
    for (kfx::Shape* s : chosen)
        if (auto* f = dynamic_cast<kfx::Facet*>(s)) {
            targets.push_back(f);
            for (int i = 0; i < f->numPoints(); ++i)
                parts.push_back(f->point(i));
            for (int i = 0; i < f->numLines(); ++i)
                parts.push_back(f->line(i));
        }
    for (kfx::Shape* s : chosen)
        if (auto* l = dynamic_cast<kfx::Line*>(s)) {
            targets.push_back(l);
            parts.push_back(l->firstPoint());
            parts.push_back(l->lastPoint());
        }
    for (kfx::Shape* s : chosen)
        if (dynamic_cast<kfx::Point*>(s))
            targets.push_back(s);
    // Emptied before the first deletion, so that no selection still refers to a shape that is then
    // freed. The work goes on with the copy taken above.
    kfx::shownSelection().clear();
    selectionOrder().clear();
    // What belongs to a larger chosen shape is not deleted by itself: with a face and one of its
    // corners selected, only the face remains a target.
    for (kfx::Shape* part : parts)
        targets.erase(std::remove(targets.begin(), targets.end(), part), targets.end());
    if (targets.empty()) {
        kfx::DefaultAction::cancel(pendingAction_);
        updateView();
        return;
    }
    kfx::GeometryManager& manager = geometryManager();
    bool removedAny = false;
    while (!targets.empty()) {
        kfx::Shape* shape = targets.front();
        if (!manager.deleteShape(shape)) {
            message(tr("Could not delete ") + shape->name());
            // If the very first deletion fails, nothing has changed and the undo step is dropped.
            // If a later one fails, the loop ends, and what was already deleted is still checked
            // and recorded below.
            if (!removedAny) {
                kfx::DefaultAction::cancel(pendingAction_);
                updateView();
                return;
            }
            break;
        }
        removedAny = true;
        targets.erase(targets.begin());
        // Deleting one shape may take others with it. They have to leave the targets before they
        // are freed on the next line, or the loop would go on to use them.
        for (kfx::Object* gone : manager.removedObjects())
            targets.erase(std::remove(targets.begin(), targets.end(), gone), targets.end());
        manager.deleteRemovedObjects();
    }
    kfx::GeometryValidator validator;
    // A result of -1 means that no error was found; with another result the whole deletion is
    // taken back, not only the last shape.
    if (validator.validate(manager) != -1) {
        message(tr("Could not delete object(s) as this would result in an illegal geometry."));
        kfx::DefaultAction::revert(pendingAction_);
    }
    kfx::DefaultAction::end(pendingAction_);
    // A revert reads the project back from its snapshot: the manager of the project shown now.
    try {
        // An exception here is swallowed, so that the view is still brought up to date below.
        geometryManager().validate();
    } catch (const std::exception&) {
    }
    updateView();
    forceRedraw();
}

} // namespace ovk
