/*
 * Turns clicks, typed coordinates and menu choices in the design viewer into vertices, lines,
 * polygons, rectangles and construction lines, or into a picked position. Switching a tool on goes
 * through startDrawing, which drops what was half drawn and records the tool in drawKind_; clicks
 * and typed points are then sent to that tool's handler. The vertex, line and polygon handlers get
 * their model point from pointForClick, where ortho and snapping apply, and the shapes of several
 * clicks gather theirs in drawnPoints_. pendingAction_ holds the undo step across these calls; the
 * splitting and polygon code ends it on success, and a failure cancels or reverts it.
 */
#include "kfx/app/Action.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/app/ShownProject.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "kfx/geometry_management/GeometryManager.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "ovk/BaseDesignViewer.h"
#include "ovk/NewPointCoordinats.h"
#include "ovk/RubberBand.h"

#include <Inventor/Qt/SoQtCursor.h>
#include <Inventor/nodes/SoSeparator.h>
#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <cmath>

namespace ovk {

namespace {
/// The index of the facet's edge the point lies on; -1 when on none.
int edgeOf(const kfx::Facet& facet, const geometry::Point& p) {
    // The first match wins, so a corner shared by edges 0 and 1 gives 0. Edges without both end
    // points are skipped.
    for (int i = 0; i < facet.numLines(); ++i) {
        const kfx::Line* line = facet.line(i);
        if (!line || !line->firstPoint() || !line->lastPoint())
            continue;
        if (p.isOnSegment(*line->firstPoint(), *line->lastPoint(), true))
            return i;
    }
    return -1;
}

/// Where the segment a-b meets the edge c-d, with the parameter along each.
bool crossing(const geometry::Point& a, const geometry::Point& b, const geometry::Point& c,
              const geometry::Point& d, double& s, double& t) {
    // Solves a + s(b-a) = c + t(d-c) by cross products. For a=(0,0), b=(4,0), c=(1,-1), d=(1,3)
    // the denominator is 16 and s = t = 4/16 = 0.25, the point (1,0). Only x and y are used.
    const double rx = b.x() - a.x(), ry = b.y() - a.y(), qx = d.x() - c.x(), qy = d.y() - c.y();
    const double denominator = rx * qy - ry * qx;
    // Parallel and collinear segments have a zero denominator and count as not crossing. A true
    // result speaks of the endless lines only; the caller must check that s and t lie between 0
    // and 1.
    if (std::fabs(denominator) < 1e-15)
        return false;
    const double wx = c.x() - a.x(), wy = c.y() - a.y();
    s = (wx * qy - wy * qx) / denominator;
    t = (wx * ry - wy * rx) / denominator;
    return true;
}
} // namespace

void BaseDesignViewer::addRubberLine(double x, double y, double z, bool infinite, int kind) {
    rubberLine_ = new LineSeparator(x, y, z, infinite, kind);
    rubberBandRoot_->addChild(rubberLine_);
}

void BaseDesignViewer::addRubberRectangle(double x, double y, double z) {
    rubberRectangle_ = new RectangleSeparator(x, y, z);
    rubberBandRoot_->addChild(rubberRectangle_);
}

// ---- switching drawing on and off ----

void BaseDesignViewer::drawMode(bool on) {
    if (on) {
        // Draw mode returns to the tool used last, and to the polygon tool when none has been used
        // yet.
        geometryManager().deleteRemovedObjects();
        if (lastDrawAction_) {
            if (!lastDrawAction_->isChecked())
                lastDrawAction_->setChecked(true);
        } else {
            polygonAction_->setChecked(true);
        }
        emit drawModeActivated();
        host().showStatusMessage(tr("Press ESC to exit draw mode and return to select mode."), 0);
    } else {
        if (lastDrawAction_ && lastDrawAction_->isChecked()) {
            // The signals are blocked so that putting the button up does not run the tool's own
            // switching code; the clean-up follows here instead.
            const QSignalBlocker block(lastDrawAction_);
            lastDrawAction_->setChecked(false);
        }
        // A shape left half drawn (another mode chosen, the Draw button put up) goes with the
        // mode: its first corner or end would stay in the model as a vertex of its own, outside
        // any undo step.
        cancelDrawing();
        dropDrawnPoint();
        hideSnapMarker();
        emit drawModeDeactivated();
        host().showStatusMessage(QString(), 0);
    }
}

// Common start of the tools. The order matters: the old shape is cancelled before a new undo step
// starts and before drawKind_ changes. A null undoText starts no step, which suits the
// construction lines, as they start theirs when the line is placed.
void BaseDesignViewer::startDrawing(QAction* action, int kind, const char* undoText) {
    cancelDrawing();
    drawnLines_.clear();
    if (undoText)
        kfx::DefaultAction::start(pendingAction_, tr(undoText));
    // Recorded before the Draw button and the mode are switched, because drawMode checks the
    // button of the tool noted here.
    lastDrawAction_ = action;
    // Checked through its group, which unchecks Select: with the group left out, Select stayed
    // checked beside Draw, so the return to Select at the end of a shape changed nothing, the
    // shape's button stayed down and the next press on it drew nothing.
    if (!drawAction_->isChecked())
        drawAction_->setChecked(true);
    setMode(Draw);
    currentMode_ = Draw;
    drawKind_ = kind;
    resetViewerCursor();
}

void BaseDesignViewer::drawPointMode(bool on) {
    if (on) {
        startDrawing(vertexAction_, Vertex, "Draw Point");
        drawnPoint_ = new kfx::Point(0.0, 0.0, 0.0);
    } else {
        host().editSelection();
        dropDrawnPoint();
    }
}

void BaseDesignViewer::dropDrawnPoint() {
    // Placed, the point belongs to the model; not placed, to the tool.
    if (drawnPoint_ && !drawnPoint_->parent() && !drawnPoint_->isObserved())
        delete drawnPoint_;
    drawnPoint_ = nullptr;
}

void BaseDesignViewer::drawLineMode(bool on) {
    if (on)
        startDrawing(lineAction_, Line, "Draw Line");
}

// The polygon is created empty and shown in the editor at once, then grows with each click.
// polygonKind_ is 3 for this free polygon and 2 for a rectangle; the click and menu code tells
// them apart by it.
void BaseDesignViewer::drawCustomPolygonMode(bool on) {
    if (!on)
        cancel();
    if (on) {
        startDrawing(polygonAction_, PolygonKind, "Draw Polygon");
        clearActionsSeparator();
        polygonKind_ = 3;
        drawnPolygon_ = new kfx::Polygon();
        host().editNewShape(drawnPolygon_, 4, 0);
    } else {
        host().editSelection();
        drawnPolygon_ = nullptr;
    }
}

void BaseDesignViewer::drawRectPolygonMode(bool on) {
    if (on) {
        startDrawing(drawRectangleAction_, PolygonKind, "Draw Rectangle");
        clearActionsSeparator();
        polygonKind_ = 2;
        drawnPolygon_ = new kfx::Polygon();
        host().editNewShape(drawnPolygon_, 2, 2);
    } else if (drawKind_ == PolygonKind && polygonKind_ == 2) {
        // Another tool chosen after the first corner: the corner and the provisional polygon go.
        // Chosen before this tool is put up, the other tool has dropped the rectangle already.
        cancelDrawing();
        host().editSelection();
    }
}

// constructionLineKind_ is 1 for horizontal, 0 for vertical and 2 for a line through two points.
// The first two need a single click, so their rubber line appears as soon as the tool starts; the
// third gets one after its first click.
void BaseDesignViewer::drawHConstructionLineMode(bool on) {
    if (!on)
        return;
    startDrawing(horizontalAction_, ConstructionLineKind, nullptr);
    constructionLineKind_ = 1;
    clearActionsSeparator();
    addRubberLine(0, 0, 0, true, 1);
    host().showConstructionLines(true);
}

void BaseDesignViewer::drawVConstructionLineMode(bool on) {
    if (!on)
        return;
    startDrawing(verticalAction_, ConstructionLineKind, nullptr);
    constructionLineKind_ = 0;
    clearActionsSeparator();
    addRubberLine(0, 0, 0, true, 0);
    host().showConstructionLines(true);
}

void BaseDesignViewer::drawCustomConstructionLineMode(bool on) {
    if (!on)
        return;
    startDrawing(customLineAction_, ConstructionLineKind, nullptr);
    clearActionsSeparator();
    constructionLineKind_ = 2;
    host().showConstructionLines(true);
}

void BaseDesignViewer::addPointPositionMode(QAction* sender) {
    positionChosen_ = false;
    startDrawing(sender, PointPosition, "Add Point Position");
    // Set after startDrawing, which resets the cursor and would undo it.
    setComponentCursor(SoQtCursor(SoQtCursor::CROSSHAIR));
}

void BaseDesignViewer::addLinePositionMode(QAction* sender) {
    positionChosen_ = false;
    startDrawing(sender, LinePosition, "Add Line Position");
    awaitingFirstLineEnd_ = true;
    setComponentCursor(SoQtCursor(SoQtCursor::CROSSHAIR));
}

// ---- clicks ----

void BaseDesignViewer::mouseLeftPressedDrawMode(QMouseEvent* event) {
    double wx = 0, wy = 0, wz = 0;
    // Without a world position under the pointer nothing can be placed, so the event is passed on.
    if (!worldPosition(event->pos(), wx, wy, wz)) {
        passOn(event);
        return;
    }
    // Handlers get the click twice: in device coordinates for the snap search and in world
    // coordinates for the placement.
    const QPoint device = devicePosition(event->pos());
    const int x = device.x(), y = device.y();
    switch (drawKind_) {
    case Vertex:
        mouseLeftPressedDrawPoint(x, y, wx, wy, wz);
        break;
    case Line:
        mouseLeftPressedDrawStraightLine(x, y, wx, wy, wz);
        break;
    case ConstructionLineKind:
        if (constructionLineKind_ == 2)
            mouseLeftPressedDrawCustomConstructionLine(wx, wy, wz);
        else
            createHVConstructionLine(wx, wy, wz);
        break;
    case PolygonKind:
        mouseLeftPressedDrawPolygon(x, y, wx, wy, wz);
        break;
    case PointPosition:
    case LinePosition: {
        // The position is snapped where the click is, as the pointer showed it.
        if (snapEnabled_) {
            snapPlacement(x, y, wx, wy, wz);
            hideSnapMarker();
        }
        const geometry::Point at = snapEnabled_ && currentSnap_ && currentSnap_->point
                                       ? geometry::Point(currentSnap_->point->x(), currentSnap_->point->y(),
                                                         currentSnap_->point->z())
                                       : geometry::Point(wx, wy, wz);
        currentSnap_ = nullptr;
        if (drawKind_ == PointPosition) {
            chosenPointPosition_ = at;
            // positionChosen_ was cleared when the tool started and is set before cancel(), so a
            // tool left after a click can be told from one that was given up.
            positionChosen_ = true;
            cancel();
        } else if (awaitingFirstLineEnd_) {
            // The first end only starts the rubber line. The second click completes chosenLine_
            // and sets awaitingFirstLineEnd_ again for the next use.
            chosenLine_.first = at;
            addRubberLine(at.x(), at.y(), at.z(), false, 2);
            awaitingFirstLineEnd_ = false;
        } else {
            clearActionsSeparator();
            chosenLine_.second = at;
            positionChosen_ = true;
            awaitingFirstLineEnd_ = true;
            cancel();
        }
        break;
    }
    default:
        break;
    }
}

// Finds or makes the model point for a click. wx, wy and wz go in as the clicked position and come
// out as the place really used, after ortho and snapping. With create false the result is null
// unless snapping finds a point. Typed points skip both ortho and snapping, so their coordinates
// are kept exactly.
kfx::Point* BaseDesignViewer::pointForClick(int x, int y, double& wx, double& wy, double& wz, bool snapOn,
                                            int mask, bool create) {
    kfx::Point* point = nullptr;
    if (!placingTypedPoint_) {
        // The snap search gets the position as clicked, while ortho changes wx, wy and wz. A snap
        // hit then overrides the ortho result, which stays only when nothing is snapped to.
        const double rawX = wx, rawY = wy, rawZ = wz;
        // Ortho needs an earlier point to align with. Rectangles are exempt, since their second
        // corner must differ from the first in both x and y.
        if (orthoEnabled_ && !drawnPoints_.empty() && !(drawKind_ == PolygonKind && polygonKind_ == 2))
            constrainOrtho(wx, wy, wz);
        if (snapOn) {
            snap(x, y, rawX, rawY, rawZ, mask, nullptr);
            hideSnapMarker();
            if (currentSnap_ && currentSnap_->point) {
                wx = currentSnap_->point->x();
                wy = currentSnap_->point->y();
                wz = currentSnap_->point->z();
                point = pointForSnap(wx, wy, wz, *currentSnap_);
                // A snapped point whose height, taken without sign, differs from snapLevel_ is not
                // used. The position drops to height 0, and a point is made there only if create
                // is set.
                if (point && std::fabs(point->z()) != snapLevel_) {
                    point = nullptr;
                    wz = 0.0;
                }
                if (restoreSnapLevel_) {
                    snapLevel_ = savedSnapLevel_;
                    restoreSnapLevel_ = false;
                }
                // The snap is used up by this click, so a later one cannot pick up a stale
                // candidate.
                currentSnap_ = nullptr;
            }
        }
    }
    if (!point && create)
        point = geometryManager().findOrCreatePoint(wx, wy, wz);
    // While a polygon is being drawn, the editors and the selection stay with it; otherwise the
    // new point is shown and becomes the whole selection. drawnPoint_ is overwritten even with
    // null.
    if (!drawnPolygon_) {
        drawnPoint_ = point;
        if (point) {
            host().showShape(point);
            kfx::shownSelection().clear();
            kfx::shownSelection().hasChanged();
            point->select();
        }
    }
    anchorPosition_ = geometry::Point(wx, wy, wz);
    return point;
}

// Kind 2 already has its model point; the other kinds find or create one at the snapped place.
// Only the vertex tool goes further and divides the lines under the point, which also settles its
// undo step: ended when the division worked, cancelled when no straight line was there or it
// failed.
kfx::Point* BaseDesignViewer::pointForSnap(double x, double y, double z, SnapCandidate& candidate) {
    kfx::GeometryManager& manager = geometryManager();
    kfx::Point* point = candidate.kind == 2 ? candidate.point : manager.findOrCreatePoint(x, y, z);
    if (drawKind_ != Vertex)
        return point;
    bool split = false;
    bool ran = false;
    if (candidate.kind == 4 && snappedLine_) {
        if (auto* line = dynamic_cast<kfx::StraightLine*>(snappedLine_)) {
            ran = true;
            split = manager.splitLineAt(line, point);
        }
    } else if (candidate.kind == 8) {
        auto* foot = dynamic_cast<PerpendicularPoint*>(candidate.point);
        if (auto* line = foot ? dynamic_cast<kfx::StraightLine*>(foot->line) : nullptr) {
            ran = true;
            split = manager.splitLineAt(line, point);
        }
    } else if (candidate.kind == 32) {
        if (auto* crossingPoint = dynamic_cast<IntersectionPoint*>(candidate.point)) {
            // Starts as true and turns false if either line fails. splitLineAt stands before the
            // && so that the second line is still divided after the first has failed. ran guards
            // the case where neither line is a StraightLine, which would otherwise pass as a
            // success.
            split = true;
            for (kfx::Line* l : {crossingPoint->firstLine, crossingPoint->secondLine})
                if (auto* line = dynamic_cast<kfx::StraightLine*>(l)) {
                    ran = true;
                    split = manager.splitLineAt(line, point) && split;
                }
        }
    }
    if (ran && split)
        kfx::DefaultAction::end(pendingAction_);
    else
        kfx::DefaultAction::cancel(pendingAction_);
    return point;
}

// Asks in order of what the user must put right first: a typed point, snapping switched off, the
// needed snap types switched off, and last a click that missed. A vertex needs bit 4 or 32, so
// with only 2 and 8 switched on the mask is 10 & 36 = 0 and the hint about the "Line" snap is
// given.
QString BaseDesignViewer::noPointReason(int kind, int mask) const {
    // Only what snapping finds takes a vertex or a line's end: nothing is made where the click is.
    const int wanted = kind == Vertex ? (4 | 32) : (2 | 4 | 8 | 16 | 32);
    if (placingTypedPoint_)
        return tr("A typed point places nothing here: this tool snaps to the model's edges.");
    if (kind == Vertex) {
        if (!snapEnabled_)
            return tr("A vertex is placed on a line by snapping: switch SNAP on (F3).");
        if (!(mask & wanted))
            return tr("A vertex is placed on a line by snapping: switch on the \"Line\" snap.");
        return tr("No vertex was placed: click on a line, or where two lines cross.");
    }
    if (!snapEnabled_)
        return tr("A line's ends are found on the edges by snapping: switch SNAP on (F3).");
    if (!(mask & wanted))
        return tr("A line's ends are found on the edges by snapping: switch on the \"Line\" snap.");
    return tr("A line's ends lie on the model's edges: click on an edge or a vertex.");
}

void BaseDesignViewer::mouseLeftPressedDrawPoint(int x, int y, double wx, double wy, double wz) {
    const int mask = snapTypes_ & (4 | 32);
    // The flag is up only during the point search and must come down again before anything else
    // runs.
    placingVertex() = true;
    kfx::Point* point = pointForClick(x, y, wx, wy, wz, snapEnabled_, mask, false);
    placingVertex() = false;
    if (point)
        forceRedraw();
    if (ctrlHeld) {
        // pointForSnap has already ended or cancelled the step of this vertex, so placing another
        // one with Ctrl held needs a new step.
        kfx::DefaultAction::start(pendingAction_, tr("Draw Another Point"));
    } else {
        // Put up as a click does, so the vertex drawing ends as well (the selection shown in the
        // editors), before the view goes back to selecting.
        if (vertexAction_ && vertexAction_->isChecked())
            vertexAction_->setChecked(false);
        setMode(Select);
    }
    // Said once the view is back to selecting, which clears the status bar.
    if (!point)
        host().showStatusMessage(noPointReason(Vertex, mask), ctrlHeld ? 0 : 5000);
}

// The first click places the start and returns null. The second joins the ends, reusing a line
// that already exists between them, and with splitSolids_ set divides the solid they cross. When
// free geometry is not allowed, ends must be snapped to the model, except for a free end inside a
// solid.
kfx::StraightLine* BaseDesignViewer::mouseLeftPressedDrawStraightLine(int x, int y, double wx, double wy,
                                                                      double wz, kfx::Point** clicked) {
    const bool create = createsFreeGeometry();
    // A line drawn into a solid (a soil nail from the face into the soil) ends where it is
    // clicked, or typed, when nothing is snapped to there. With snapping off the edges cannot be
    // found, and that is what a click says.
    const bool freeEnd =
        !create && splitSolids_ && (snapEnabled_ || placingTypedPoint_) && takesFreeLineEnd(wx, wy, wz);
    kfx::Point* point = pointForClick(x, y, wx, wy, wz, snapEnabled_, snapTypes_, create || freeEnd);
    if (!point) {
        host().showStatusMessage(noPointReason(Line, snapTypes_), 0);
        return nullptr;
    }
    if (clicked)
        *clicked = point;
    lastPosition_ = geometry::Point(wx, wy, wz);
    drawnPoints_.push_back(point);
    removeSnapHelpers();
    kfx::StraightLine* line = nullptr;
    if (drawnPoints_.size() == 1) {
        addRubberLine(point->x(), point->y(), point->z(), false, 2);
        return nullptr;
    }
    if (drawnPoints_.size() != 2) {
        kfx::diagnostic("Wrong number of points for drawn line.",
                        "ovk::BaseDesignViewer::mouseLeftPressedDrawStraightLine", 1263, "BaseDesignViewer");
        return nullptr;
    }
    kfx::Point* p0 = drawnPoints_[0];
    kfx::Point* p1 = drawnPoints_[1];
    line = kfx::StraightLine::commonLine(p0, p1);
    if (!line && create) {
        line = geometryManager().createStraightLine(p0, p1);
        drawnLines_.push_back(line);
    }
    clearActionsSeparator();
    if (continueLines_) {
        // In continued drawing the end of this line becomes the start of the next: after A and B,
        // only B stays in drawnPoints_ and the following click gives the line B to C.
        drawnPoints_.erase(drawnPoints_.begin());
        addRubberLine(p1->x(), p1->y(), p1->z(), false, 2);
    }
    forceRedraw();
    bool endsInside = false;
    if (splitSolids_) {
        // An empty reason means success, and splitSolid has then ended the undo step itself. Only
        // the failure is handled here.
        const QString reason = splitSolid(p0, p1, &endsInside);
        if (!reason.isEmpty()) {
            message(tr("Could not split") + QStringLiteral(" - ") + reason);
            kfx::shownSelection().clear();
            drawnPoints_.clear();
            // Ends that nothing else uses are taken out of the model again. drawnPoint_ may be one
            // of them and is cleared first, as dropDrawnPoint would otherwise touch a removed
            // point.
            for (kfx::Point* p : {p0, p1})
                if (p && !p->isObserved()) {
                    if (p == drawnPoint_)
                        drawnPoint_ = nullptr;
                    p->remove();
                }
            kfx::DefaultAction::cancel(pendingAction_);
        }
    }
    if (!create) {
        // Cleared before the mode changes, so that leaving draw mode finds no half-drawn line to
        // give up.
        drawnPoints_.clear();
        setMode(Select);
        forceRedraw();
    }
    // Said once the view is back to selecting, which clears the status bar.
    if (endsInside)
        host().showStatusMessage(tr("The line ends where it was placed, at a new vertex: the solid is "
                                    "divided along its direction as far as the solid's far edge."),
                                 8000);
    return line ? line : (endsInside ? kfx::StraightLine::commonLine(p0, p1) : nullptr);
}

bool BaseDesignViewer::takesFreeLineEnd(double wx, double wy, double wz) {
    // True inside a polygon facet or on its outline; facets of other types are ignored.
    const geometry::Point at(wx, wy, wz);
    std::vector<kfx::Facet*> facets;
    geometryManager().collectFacets(facets, true);
    for (kfx::Facet* f : facets)
        if (dynamic_cast<kfx::Polygon*>(f) && (f->contains(at) || edgeOf(*f, at) >= 0))
            return true;
    return false;
}

// Divides the polygon facet between two points on its outline and returns an empty text, or
// returns the reason for the refusal. The caller cancels the undo step on a refusal. A line with
// one end inside a solid is passed to splitSolidToInnerEnd when no facet has both ends on its
// outline.
QString BaseDesignViewer::splitSolid(kfx::Point* p0, kfx::Point* p1, bool* endsInside) {
    const QString general = tr("unexpected problem (try drawing the line in the opposite direction).");
    if (endsInside)
        *endsInside = false;
    if (!p0 || !p1)
        return general;
    kfx::GeometryManager& manager = geometryManager();
    std::vector<kfx::Facet*> facets;
    manager.collectFacets(facets, true);
    std::vector<kfx::Facet*> candidates;
    // The solid that holds an end strictly inside it, with the other end on its outline or not.
    kfx::Facet* holder = nullptr;
    kfx::Point* outer = nullptr;
    kfx::Point* inner = nullptr;
    for (kfx::Facet* f : facets) {
        if (!dynamic_cast<kfx::Polygon*>(f))
            continue;
        const int e0 = edgeOf(*f, *p0), e1 = edgeOf(*f, *p1);
        // Both ends must lie on different edges. For a square with corners (0,0) and (4,4), the
        // ends (0,2) and (4,2) qualify, while (0,1) and (0,3) share the left edge and do not.
        if (e0 >= 0 && e1 >= 0 && e0 != e1)
            candidates.push_back(f);
        if (!holder && e0 < 0 && f->contains(*p0)) {
            holder = f;
            inner = p0;
            // outer stays null when the other end is not on this solid's outline, for example when
            // both ends lie inside; splitSolidToInnerEnd then refuses the line.
            outer = e1 >= 0 ? p1 : nullptr;
        } else if (!holder && e1 < 0 && f->contains(*p1)) {
            holder = f;
            inner = p1;
            outer = e0 >= 0 ? p0 : nullptr;
        }
    }
    if (candidates.empty() && holder)
        return splitSolidToInnerEnd(holder, outer, inner, endsInside);
    if (candidates.empty())
        return tr("lines can only be used to split single solid domains.");
    const geometry::Point mid((p0->x() + p1->x()) / 2, (p0->y() + p1->y()) / 2, (p0->z() + p1->z()) / 2);
    kfx::Facet* solid = nullptr;
    if (candidates.size() == 1)
        solid = candidates[0];
    else if (candidates.size() == 2)
        solid = candidates[0]->contains(mid) ? candidates[0] : candidates[1];
    else
        return general;
    for (int i = 0; i < solid->numLines(); ++i) {
        const kfx::Line* edge = solid->line(i);
        if (!edge || !edge->firstPoint() || !edge->lastPoint())
            continue;
        double s = 0, t = 0;
        // s strictly between 0 and 1 leaves out the line's own ends, which lie on edges by design.
        // t excludes 0 but includes 1, so a corner is counted with the edge that ends there and
        // not again with the one that starts there.
        if (crossing(*p0, *p1, *edge->firstPoint(), *edge->lastPoint(), s, t) && kfx::compare(t, ">", 0.0) &&
            kfx::compare(t, "<=", 1.0) && kfx::compare(s, ">", 0.0) && kfx::compare(s, "<", 1.0))
            return tr("the line must not intersect the edges of the geometrical object.");
    }
    // With no edge crossed, the line lies wholly on one side of the outline, so testing its middle
    // is enough. This catches a line that spans the notch of a U-shaped solid.
    if (!solid->contains(mid))
        return tr("the line must not exist outside the geometrical object.");
    kfx::StraightLine* line = manager.createStraightLine(p0, p1);
    bool changed = false;
    manager.insertLineEnds(line, changed);
    // When the facet cannot be divided, the new line is removed again so that it does not stay
    // behind in the model.
    if (!manager.splitFacet(solid, line)) {
        line->remove();
        return general;
    }
    manager.deleteRemovedObjects();
    // A kfx::Exception from the validation does not undo the division: the step is ended and
    // success is reported all the same.
    try {
        manager.validate();
    } catch (const kfx::Exception&) {
    }
    kfx::DefaultAction::end(pendingAction_);
    forceRedraw();
    return {};
}

QString BaseDesignViewer::splitSolidToInnerEnd(kfx::Facet* solid, kfx::Point* outer, kfx::Point* inner,
                                               bool* endsInside) {
    if (!outer)
        return tr("a line that ends inside a solid starts on that solid's edge: place its other end "
                  "on the edge.");
    kfx::GeometryManager& manager = geometryManager();
    geometry::Point far;
    // far is not used afterwards; the call serves as the test whether the line from outer through
    // inner can reach the far side of the solid.
    if (!kfx::GeometryManager::farSideOfFacet(*solid, *outer, *inner, far))
        return tr("the line must not intersect the edges of the geometrical object.");
    if (!manager.splitFacetToInnerPoint(solid, outer, inner))
        return tr("unexpected problem (try drawing the line in the opposite direction).");
    manager.deleteRemovedObjects();
    try {
        manager.validate();
    } catch (const kfx::Exception&) {
    }
    // Set only after the division has worked; the caller then tells the user that the solid was
    // divided beyond the placed end.
    if (endsInside)
        *endsInside = true;
    kfx::DefaultAction::end(pendingAction_);
    forceRedraw();
    return {};
}

void BaseDesignViewer::createHVConstructionLine(double wx, double wy, double wz) {
    // Each line is an undo step of its own, because this tool starts none when it is switched on.
    kfx::DefaultAction::start(pendingAction_, tr("Draw Construction Line"));
    clearActionsSeparator();
    kfx::Project* p = project();
    if (!p)
        return;
    p->updateBoundingBox();
    const kfx::BoundingBox box = p->boundingBox();
    const bool horizontal = constructionLineKind_ == 1;
    // The line spans the model's bounding box. With x from -5 to 20, a horizontal line at y = 3
    // runs from (-5,3) to (20,3). Without a valid box it reaches 1 to each side: a click at (2,3)
    // gives (1,3) to (3,3).
    const double x0 = box.isValid() ? box.minX() : wx - 1, x1 = box.isValid() ? box.maxX() : wx + 1;
    const double y0 = box.isValid() ? box.minY() : wy - 1, y1 = box.isValid() ? box.maxY() : wy + 1;
    const geometry::Point a = horizontal ? geometry::Point(x0, wy, wz) : geometry::Point(wx, y0, wz);
    const geometry::Point b = horizontal ? geometry::Point(x1, wy, wz) : geometry::Point(wx, y1, wz);
    auto* line = new kfx::ConstructionLine(p, a, b, true);
    line->view();
    // The rubber line is put back and the mode is kept, so the next click places a further line.
    addRubberLine(0, 0, 0, true, constructionLineKind_);
    kfx::DefaultAction::end(pendingAction_);
}

void BaseDesignViewer::mouseLeftPressedDrawCustomConstructionLine(double wx, double wy, double wz) {
    // The undo step opens with the first point and is ended after the second, so the two clicks
    // make one step.
    if (drawnPoints_.empty())
        kfx::DefaultAction::start(pendingAction_, tr("Draw Construction Line"));
    if (snapEnabled_ && currentSnap_ && currentSnap_->point) {
        wx = currentSnap_->point->x();
        wy = currentSnap_->point->y();
        wz = currentSnap_->point->z();
    }
    auto* point = new kfx::Point(wx, wy, wz);
    lastPosition_ = geometry::Point(wx, wy, wz);
    drawnPoints_.push_back(point);
    if (drawnPoints_.size() == 1) {
        addRubberLine(wx, wy, wz, true, 2);
        return;
    }
    auto* line = new kfx::ConstructionLine(project(), *drawnPoints_[0], *drawnPoints_[1], true);
    line->view();
    removeSnapHelpers();
    // The two points only carried the coordinates and belong to the tool, so they are deleted once
    // the line exists. The list is emptied before the mode changes, which keeps deleted points out
    // of reach.
    for (kfx::Point* p : drawnPoints_)
        delete p;
    drawnPoints_.clear();
    clearActionsSeparator();
    setMode(Select);
    kfx::DefaultAction::end(pendingAction_);
}

// Replaces the second click of a custom construction line: the direction comes from an angle
// measured anticlockwise from the x axis, and the first point must have been placed.
void BaseDesignViewer::getAngle() {
    bool ok = false;
    const double degrees = QInputDialog::getDouble(getWidget(), tr("Set Angle"),
                                                   tr("set the angle (in degrees)"), 0, -360, 360, 5, &ok);
    if (!ok || drawnPoints_.empty())
        return;
    const double radians = M_PI * degrees / 180.0;
    kfx::Point* first = drawnPoints_[0];
    // The second point lies at distance 1 from the first. From (2,1) with 30 degrees it is about
    // (2.866, 1.5).
    const geometry::Point second(first->x() + std::cos(radians), first->y() + std::sin(radians), first->z());
    auto* line = new kfx::ConstructionLine(project(), *first, second, true);
    line->view();
    removeSnapHelpers();
    for (kfx::Point* p : drawnPoints_)
        if (!p->parent())
            delete p;
    drawnPoints_.clear();
    clearActionsSeparator();
    // The line set by its angle is one undo step, as one set by a second click is.
    kfx::DefaultAction::end(pendingAction_);
    setMode(Select);
}

void BaseDesignViewer::getHVCoordinate() {
    const bool horizontal = constructionLineKind_ == 1;
    bool ok = false;
    // The complete English sentence, such as "Set Y for horizontal construction line", is the key
    // for the translation. constData() points into a temporary, so the tr call must stay within
    // this one expression.
    const QString label = tr(QStringLiteral("Set %1 for %2 construction line")
                                 .arg(horizontal ? QStringLiteral("Y") : QStringLiteral("X"),
                                      horizontal ? QStringLiteral("horizontal") : QStringLiteral("vertical"))
                                 .toUtf8()
                                 .constData());
    const double value =
        QInputDialog::getDouble(getWidget(), tr("Set Coordinate"), label, 0, -1e30, 1e30, 5, &ok);
    if (!ok)
        return;
    if (horizontal)
        createHVConstructionLine(0, value, 0);
    else
        createHVConstructionLine(value, 0, 0);
}

void BaseDesignViewer::mouseLeftPressedDrawPolygon(int x, int y, double wx, double wy, double wz) {
    kfx::Point* point = pointForClick(x, y, wx, wy, wz, snapEnabled_, snapTypes_, true);
    if (!point || !drawnPolygon_)
        return;
    // A point clicked before is not added a second time; clicking the first one again is how a
    // free polygon is closed.
    const bool known = std::find(drawnPoints_.begin(), drawnPoints_.end(), point) != drawnPoints_.end();
    if (!known)
        drawnPolygon_->addPoint(point);
    host().refreshGeometryEditor();
    lastPosition_ = geometry::Point(wx, wy, wz);
    if (!known)
        drawnPoints_.push_back(point);
    removeSnapHelpers();
    if (polygonKind_ == 3) {
        addRubberLine(wx, wy, wz, false, 2);
        if (point == drawnPoints_.front() && drawnPoints_.size() > 1) {
            // Closing takes three different points. A, B, C, A finishes the polygon, while A, B, A
            // is ignored and the rubber line starts from B again.
            if (drawnPoints_.size() > 2)
                finish();
            else {
                clearActionsSeparator();
                kfx::Point* last = drawnPoints_.back();
                addRubberLine(last->x(), last->y(), last->z(), false, 2);
            }
        }
        return;
    }
    // Rectangle.
    if (drawnPoints_.size() == 1) {
        addRubberRectangle(wx, wy, wz);
        return;
    }
    kfx::Point* p0 = drawnPoints_[0];
    kfx::Point* p1 = drawnPoints_.size() > 1 ? drawnPoints_[1] : point;
    // Corners that share an x or y would enclose no area, so the attempt is dropped. drawnPoints_
    // is emptied before the corners are removed, so that cancel() does not meet them.
    if (p0 == p1 || kfx::compare(p0->x(), "==", p1->x()) || kfx::compare(p0->y(), "==", p1->y())) {
        drawnPoints_.clear();
        for (kfx::Point* p : {p0, p1})
            if (p && !p->isObserved())
                p->remove();
        clearActionsSeparator();
        cancel();
        return;
    }
    kfx::GeometryManager& manager = geometryManager();
    kfx::Point* b = manager.findOrCreatePoint(p1->x(), p0->y(), 0);
    kfx::Point* d = manager.findOrCreatePoint(p0->x(), p1->y(), 0);
    // The order runs round the outline. Corners (0,0) and (4,3) give (0,0), (4,0), (4,3), (0,3);
    // taking the two clicked corners one after the other would make the sides cross.
    drawnPoints_ = {p0, b, p1, d};
    // The provisional polygon holds just the two clicked corners, so a new one is filled in
    // outline order. The editor is turned back to the selection before the provisional one is
    // removed, as it was showing that one.
    kfx::Polygon* provisional = drawnPolygon_;
    drawnPolygon_ = new kfx::Polygon();
    host().showShape(drawnPolygon_);
    for (kfx::Point* p : drawnPoints_)
        drawnPolygon_->addPoint(p);
    provisional->close();
    host().editSelection();
    provisional->remove();
    createPolygon();
    drawnPoints_.clear();
    clearActionsSeparator();
    setMode(Select);
}

// Closes the drawn polygon, adds it to the model and settles the undo step. Returns true when the
// polygon stays. A refused check cancels the step, and exceptions other than code 1026 revert it.
bool BaseDesignViewer::createPolygon() {
    if (!drawnPolygon_)
        return false;
    kfx::Polygon* polygon = drawnPolygon_;
    polygon->close();
    kfx::GeometryManager& manager = geometryManager();
    // Let go before the model is changed: from here on the polygon belongs to the model and is no
    // longer a shape in progress.
    drawnPolygon_ = nullptr;
    bool accepted = false;
    try {
        manager.addFacet(polygon);
        bool changed = false;
        accepted = manager.checkPolygon(polygon, changed);
        if (accepted) {
            manager.validate();
            forceRedraw();
            kfx::DefaultAction::end(pendingAction_);
        } else {
            kfx::DefaultAction::cancel(pendingAction_);
        }
    } catch (const kfx::Exception& e) {
        // This code is reported to the user, but the polygon is kept and its undo step ended.
        if (e.code() == 1026) {
            message(QString::fromUtf8(e.what()).isEmpty() ? tr("Unknown exception")
                                                          : QString::fromUtf8(e.what()));
            forceRedraw();
            kfx::DefaultAction::end(pendingAction_);
            accepted = true;
        } else {
            message(
                tr("The polygon could not be created. Apologies for the inconvenience, but please try again"),
                1);
            kfx::DefaultAction::revert(pendingAction_);
            accepted = false;
        }
    } catch (const std::exception&) {
        message(tr("The polygon could not be created. Apologies for the inconvenience, but please try again"),
                1);
        kfx::DefaultAction::revert(pendingAction_);
        accepted = false;
    }
    return accepted;
}

void BaseDesignViewer::mouseRightPressedDrawMode(QMouseEvent* event) {
    double wx = 0, wy = 0, wz = 0;
    if (!worldPosition(event->pos(), wx, wy, wz)) {
        passOn(event);
        return;
    }
    // Read before the menu opens, because exec returns only after the chosen action has run, and
    // that may finish the shape or change the tool. The same flags then take the added entries out
    // again.
    const bool line = drawKind_ == Line;
    const bool custom = drawKind_ == ConstructionLineKind && constructionLineKind_ == 2;
    const bool hv = drawKind_ == ConstructionLineKind && constructionLineKind_ != 2;
    const bool freePolygon = drawKind_ == PolygonKind && polygonKind_ == 3;
    if (line && !drawnLines_.empty())
        drawContextMenu_->insertAction(cancelAction_, finishAction_);
    if (custom && !drawnPoints_.empty())
        drawContextMenu_->insertAction(cancelAction_, setAngleAction_);
    if (hv) {
        // Horizontal and vertical lines are set by one coordinate, so that entry takes the place
        // of the point entry while the menu is open; addPointAt does nothing for them.
        drawContextMenu_->removeAction(addPointAction_);
        setCoordinateAction_->setText(constructionLineKind_ == 1 ? tr("Set y coordinate")
                                                                 : tr("Set x coordinate"));
        drawContextMenu_->insertAction(cancelAction_, setCoordinateAction_);
    }
    if (freePolygon && drawnPoints_.size() > 2)
        drawContextMenu_->insertAction(cancelAction_, finishAction_);
    if (hasContextMenu(drawKind_))
        drawContextMenu_->exec(event->globalPos());
    if (drawKind_ == Vertex)
        drawContextMenu_->insertAction(cancelAction_, addPointAction_);
    // Also reached when the entry was not inserted; removing an action the menu does not hold has
    // no effect in Qt.
    if (line || freePolygon)
        drawContextMenu_->removeAction(finishAction_);
    if (custom)
        drawContextMenu_->removeAction(setAngleAction_);
    if (hv) {
        drawContextMenu_->removeAction(setCoordinateAction_);
        drawContextMenu_->insertAction(cancelAction_, addPointAction_);
    }
}

// Offers the place of the last press as the start value. The dialog works on point through its
// address, so point is declared before it, and the coordinates are used only if the dialog was
// accepted.
void BaseDesignViewer::addPoint() {
    double wx = 0, wy = 0, wz = 0;
    if (!worldPosition(widgetPressPosition_, wx, wy, wz))
        return;
    geometry::Point point(wx, wy, wz);
    Ui::NewPointCoordinats dialog(host().mainWindow());
    Ui::NewPointCoordinats::setDecimals(2);
    dialog.setPoint(&point);
    dialog.exec();
    if (dialog.isAccepted()) {
        const QPoint device = devicePosition(widgetPressPosition_);
        addPointAt(device.x(), device.y(), point.x(), point.y(), point.z());
    }
}

void BaseDesignViewer::addPointAt(int x, int y, double wx, double wy, double wz) {
    // Holds during the handler call only. It makes pointForClick keep the typed coordinates,
    // allows a free line end with snapping off, and selects the message for typed points in
    // noPointReason. A typed vertex therefore places nothing and gets that message.
    placingTypedPoint_ = true;
    switch (drawKind_) {
    case Vertex:
        mouseLeftPressedDrawPoint(x, y, wx, wy, wz);
        break;
    case Line:
        mouseLeftPressedDrawStraightLine(x, y, wx, wy, wz);
        break;
    case ConstructionLineKind:
        if (constructionLineKind_ == 2)
            mouseLeftPressedDrawCustomConstructionLine(wx, wy, wz);
        break;
    case PolygonKind:
        mouseLeftPressedDrawPolygon(x, y, wx, wy, wz);
        break;
    default:
        break;
    }
    placingTypedPoint_ = false;
}

} // namespace ovk
