/*
 * Finds, creates, merges and splits the points, lines and facets of a project and looks after the
 * shapes these edits leave behind. An edit changes the shapes first, then calls a hook such as
 * lineSplit or pointsMerged, reports a text through the project's services and refreshes the shown
 * view. Shapes dropped by a merge are only deactivated and queued until deleteRemovedObjects runs.
 * Shapes that no parent owns wait in the orphan list until nothing observes them. Searches walk
 * the project's part tree afresh each time and see active shapes only.
 */
#include "kfx/geometry_management/GeometryManager.h"

#include "kfx/geometry_management/GeometryValidator.h"
#include "kfx/geometry_management/concaveHandler.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/List.h"
#include "kfx/part/Part.h"
#include "kfx/part/ProjectRoot.h"
#include "kfx/selection/Selection.h"
#include "kfx/shapes/ConstructionLine.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"

#include <algorithm>
#include <utility>

namespace kfx {

namespace {
// One pointer shared by all managers. It is returned by reference so that setView can assign it.
GeometryManager::View*& installedView() {
    static GeometryManager::View* view = nullptr;
    return view;
}

/// The object registered under the key it was named by is still the one seen then.
bool stillThere(const Object* object, const ObjectRef& named) {
    // The pointer is only compared, not followed, so the test also works when the object has
    // already been deleted. The key guards against a new object at the same address.
    return object && named.key() != 0 && named.get() == object;
}

template <class T> bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

// ---- deferred merges ----

void GeometryManager::DeferredMerge::apply(GeometryManager& manager) const {
    if (!newLine || !splitPoint)
        return;
    // The end point is read now rather than when the merge was put off, so an end replaced in the
    // meantime is respected. The line's own end is kept and splitPoint gives way.
    manager.mergePoints(newLine->lastPoint(), splitPoint);
    if (splitLine)
        splitLine->update();
}

// ---- instance and view ----

GeometryManager::GeometryManager() { concaveHandler::install(); }

GeometryManager::~GeometryManager() { releaseOrphans(); }

// Creates the manager on first request and ties it to this project before handing it out.
GeometryManager& ProjectRoot::geometryManager() {
    if (!geometryManager_) {
        geometryManager_ = newGeometryManager();
        geometryManager_->setProject(this);
    }
    return *geometryManager_;
}

namespace {
/// The keeper of the shapes of no project that something still uses.
GeometryManager& noProjectKeeper() {
    // Made on first use and destroyed at program end, when its destructor releases orphans once
    // more.
    static GeometryManager keeper;
    return keeper;
}
} // namespace

void GeometryManager::adoptOrphanOfNoProject(Shape* shape) {
    // Only shapes made outside every project (scratch shapes, the library's tests) come here.
    // Those it kept before that nothing uses any more go first: the list stays short.
    GeometryManager& keeper = noProjectKeeper();
    keeper.releaseOrphans();
    keeper.adoptOrphan(shape);
}

void GeometryManager::releaseOrphansOfNoProject() { noProjectKeeper().releaseOrphans(); }

// Passing null is allowed: shownView then falls back to its plain View object.
void GeometryManager::setView(View* view) { installedView() = view; }

GeometryManager::View* GeometryManager::view() { return installedView(); }

// Gives a usable view in every case, so callers need no null test. The installed view is chosen
// when there is no project or when the project draws views.
GeometryManager::View& GeometryManager::shownView() const {
    static View headless;
    // A project without views (the copy a solve splits) is edited as on the command line.
    return installedView() && (!project_ || project_->drawsViews()) ? *installedView() : headless;
}

// The text is dropped silently while reporting is off, or when there is no project or it has no
// services.
void GeometryManager::report(const QString& text) const {
    if (!reporting_)
        return;
    if (ProjectRoot* edited = project())
        if (ApplicationServices* services = edited->services())
            services->log(text);
}

void GeometryManager::clearSelection() const {
    if (project_)
        project_->selection().clear();
}

// Takes an object out of use without deleting it, so pointers held by the running edit stay valid
// until deleteRemovedObjects.
void GeometryManager::retire(Object* object) {
    if (!object)
        return;
    object->deactivate();
    // Each object is queued once. Pointer and key go into two lists that are read by the same
    // index, so both must grow together.
    if (!contains(removed_, object)) {
        removed_.push_back(object);
        removedKeys_.emplace_back(object);
    }
}

// Finds the nearest part above the object. The step limit ends the climb even if the parent chain
// should loop. A nearest part that is being destroyed gives null; the search does not go on to the
// part above it.
Part* GeometryManager::partOf(Object* object) {
    std::size_t steps = parentChainBound(object);
    for (Parent* up = object ? object->parent() : nullptr; up && steps > 0; up = up->parent(), --steps)
        if (auto* part = dynamic_cast<Part*>(up))
            return part->isDestroying() ? nullptr : part;
    return nullptr;
}

void GeometryManager::placeInPart(Facet* facet, Part* part) {
    if (!facet || !part || part->isDestroying())
        return;
    if (!facet->parent())
        part->addShape(facet);
    // The points and lines that only a facet holds join the part too, where the collections and
    // the other edits find them.
    const auto take = [part](Object* o) {
        // A point or line already held by something other than a facet keeps its parent.
        if (o && (!o->parent() || dynamic_cast<Facet*>(o->parent())))
            part->addShape(o);
    };
    // Walks a copy, so the loop stays valid even if addShape changes the facet's own list.
    for (Point* p : std::vector<Point*>(facet->points()))
        take(p);
    for (Line* l : std::vector<Line*>(facet->lines()))
        take(l);
}

// Objects that are neither point, line nor facet are ignored.
void GeometryManager::addObject(Object* object) {
    if (auto* p = dynamic_cast<Point*>(object))
        addPoint(p);
    else if (auto* l = dynamic_cast<Line*>(object))
        addLine(l);
    else if (auto* f = dynamic_cast<Facet*>(object))
        addFacet(f);
}

// ---- points and lines ----

Point* GeometryManager::findOrCreatePoint(double x, double y, double z) {
    if (Point* p = findPoint(x, y, z))
        return p;
    auto* point = new Point(x, y, z);
    point->madeFor(project_);
    addPoint(point);
    return point;
}

// Returns the first active point at the position in tree order. The excluded point lets a caller
// look for another point at the place of one it already has.
Point* GeometryManager::findPoint(double x, double y, double z, const Point* excluded) {
    const geometry::Point position(x, y, z);
    std::vector<Point*> points;
    collectPoints(points);
    for (Point* p : points)
        if (p != excluded && *p == position)
            return p;
    return nullptr;
}

// Gives the point no owner; it only has the view refresh its style. Placing it in a part is a
// separate step.
void GeometryManager::addPoint(Point* point) { shownView().updateObjectStyle(point); }

StraightLine* GeometryManager::createStraightLine(Point* first, Point* last) {
    auto* line = new StraightLine(first, last);
    line->madeFor(project_);
    addLine(line);
    return line;
}

void GeometryManager::addLine(Line* line) { shownView().updateObjectStyle(line); }

Polygon* GeometryManager::createPolygon(std::vector<Point*> points) {
    auto* polygon = new Polygon();
    polygon->madeFor(project_);
    for (Point* p : points)
        polygon->addPoint(p);
    // Closed before addFacet, which walks the lines of the finished outline.
    polygon->close();
    addFacet(polygon);
    points.clear();
    return polygon;
}

// Returns the number of the facet's lines, 0 for null.
int GeometryManager::addFacet(Facet* facet) {
    if (!facet)
        return 0;
    for (Line* line : std::vector<Line*>(facet->lines()))
        addLine(line);
    return static_cast<int>(facet->lines().size());
}

// Fits a point into the existing geometry with at most one merge or one split per call: first it
// looks for another point at the same position, then for a straight line passing through. The flag
// is only ever set to true, so callers can gather the outcome of several calls in one variable.
void GeometryManager::insertPoint(Point* point, bool& changed) {
    if (!point)
        return;
    std::vector<Point*> points;
    collectPoints(points);
    for (Point* q : points) {
        if (q == point || !(*q == *point))
            continue;
        // The inserted point survives and the one found is dropped. The search ends here even when
        // the merge is refused.
        if (mergePoints(point, q))
            changed = true;
        return;
    }
    std::vector<Line*> lines;
    collectLines(lines);
    for (Line* l : lines) {
        auto* line = dynamic_cast<StraightLine*>(l);
        // Lines that already end at the point are passed over, as are lines lacking an end and
        // lines that are not straight.
        if (!line || line->firstPoint() == point || line->lastPoint() == point || !line->firstPoint() ||
            !line->lastPoint())
            continue;
        if (point->isOnSegment(*line->firstPoint(), *line->lastPoint(), false)) {
            if (splitLineAt(line, point))
                changed = true;
            return;
        }
    }
}

void GeometryManager::insertLineEnds(StraightLine* line, bool& changed) {
    if (!line)
        return;
    insertPoint(line->firstPoint(), changed);
    // Read after the first insertion, which may already have merged points or split lines.
    insertPoint(line->lastPoint(), changed);
}

// Lets keep take over the role of drop. False means that the merge was refused: for null, for the
// same point twice, for different z, or by keep itself.
bool GeometryManager::mergePoints(Point* keep, Point* drop) {
    if (!keep || !drop || keep == drop)
        return false;
    // Compared exactly, so points at different heights are not merged however close they are.
    if (keep->z() != drop->z())
        return false;
    std::vector<Shape*> redundant;
    if (!keep->merge(drop, redundant))
        return false;
    // The hook runs before anything is retired, so it still finds the dropped point and the
    // redundant shapes as they were.
    pointsMerged(keep, drop, redundant);
    report(pointMergedText(drop, keep));
    // The view's selection is disconnected while shapes are retired. An early return before
    // connectSelection would leave it that way.
    shownView().disconnectSelection();
    retire(drop);
    for (Shape* s : redundant) {
        report(deletedText(s));
        s->deleteInternalPoints();
        retire(s);
    }
    shownView().connectSelection();
    return true;
}

// Shortens the line to end at the point and puts the remainder into a new line. It then settles
// ownership, records the split, calls the hook and removes lines that became duplicates.
bool GeometryManager::splitLineAt(StraightLine* line, Point* point) {
    if (!line || !point)
        return false;
    StraightLine* newLine = nullptr;
    Shape* duplicateOfNew = nullptr;
    Shape* duplicateOfShortened = nullptr;
    if (!line->splitAt(point, newLine, duplicateOfNew, duplicateOfShortened)) {
        ProjectRoot* project = this->project();
        // A project can silence this message; the result is false either way.
        if (!(project && project->suppressesSplitMessages()))
            report(QStringLiteral("Could not split"));
        return false;
    }
    // One owner for what the split made: the holder of the line takes the new line and, when it
    // has none, the point.
    if (Part* part = dynamic_cast<Part*>(line->parent())) {
        part->addShape(newLine);
        if (!point->parent())
            part->addShape(point);
    } else if (auto* holder = dynamic_cast<Facet*>(line->parent())) {
        holder->holdGeometry(newLine);
        holder->holdGeometry(point);
    } else {
        // A line held by neither part nor facet gives its new piece to the first facet that
        // observes it.
        for (Shape* s : newLine->observers()->elements())
            if (auto* facet = dynamic_cast<Facet*>(s)) {
                facet->holdGeometry(newLine);
                facet->holdGeometry(point);
                break;
            }
    }
    if (!newLine->parent())
        adoptOrphan(newLine);
    // An unobserved point is left to the caller, because the next releaseOrphans would delete it
    // from the list.
    if (!point->parent() && point->isObserved())
        adoptOrphan(point);
    // A line can be split repeatedly; each split adds an entry under the same key for piecesOf to
    // follow.
    splitHistory_.emplace(line, newLine);
    shownView().updateObjectStyle(newLine);
    line->update();
    newLine->update();
    auto* duplicate = dynamic_cast<Line*>(duplicateOfNew);
    // Called while the duplicates still exist, so the hook can look at the one it is given.
    lineSplit(line, point, newLine, duplicate);
    report(lineSplitText(line, newLine, point));
    // The copy of the new piece gives way to it, the copy of the shortened line to the line.
    for (const auto& [d, kept] :
         {std::pair<Shape*, Shape*>{duplicateOfNew, newLine}, {duplicateOfShortened, line}}) {
        if (!d)
            continue;
        // The duplicate is removed at once, not queued as in mergePoints, so the selection is
        // emptied first. Line pointers collected before a split may no longer be valid after it.
        clearSelection();
        duplicateRemoved(d, kept);
        report(deletedText(d));
        d->deleteInternalPoints();
        d->remove();
    }
    return true;
}

// Returns a separate list of the lines observing the shape, so a caller can edit shapes while
// walking it. Null gives an empty list.
std::vector<Shape*> GeometryManager::linesAt(Shape* shape) {
    std::vector<Shape*> out;
    if (!shape)
        return out;
    for (Shape* s : shape->observers()->elements())
        if (dynamic_cast<Line*>(s))
            out.push_back(s);
    return out;
}

// ---- change texts ----

QString GeometryManager::lineSplitText(Line* line, Line* newLine, Point* point) {
    return QStringLiteral("Line has been split into ") + line->name() + QStringLiteral(" and ") +
           newLine->name() + QStringLiteral(" by ") + point->name();
}

QString GeometryManager::deletedText(Object* object) {
    return object->name() + QStringLiteral(" has been deleted");
}

QString GeometryManager::pointMergedText(Point* dropped, Point* kept) {
    return dropped->name() + QStringLiteral(" has been merged into ") + kept->name();
}

QString GeometryManager::facetsMergedText(Facet* first, Facet* second, Line* line, Facet* merged) {
    return first->name() + QStringLiteral(" and ") + second->name() +
           QStringLiteral(" have been merged into ") + merged->name() + QStringLiteral(" by deleteing ") +
           line->name();
}

// Each piece brings its own trailing space: pieces F1 and F2 with splitter L3 give "Polygon has
// been split into F1 F2 by L3".
QString GeometryManager::facetSplitText(Facet* facet, Shape* splitter, std::vector<Facet*> pieces) {
    (void)facet;
    QString text = QStringLiteral("Polygon has been split into ");
    for (Facet* piece : pieces)
        text += piece->name() + QStringLiteral(" ");
    return text + QStringLiteral("by ") + splitter->name();
}

// ---- validation ----

void GeometryManager::validate() {
    GeometryValidator validator;
    runValidator(validator);
}

// The code -1 means that no defect was found. Any other code leaves as an exception carrying the
// validator's text and its warning flag.
void GeometryManager::runValidator(GeometryValidator& validator) {
    const int code = validator.validate(*this);
    if (code == -1)
        return;
    bool warning = false;
    const QString text = validator.message(code, warning);
    // Kept in a named variable so that the bytes are still alive while the exception is built from
    // constData().
    const QByteArray message = (QStringLiteral("Defective geometry encountered - ") + text).toUtf8();
    throw Exception(message.constData(), code, warning);
}

// ---- collections ----

void GeometryManager::collectFacets(std::vector<Facet*>& out, bool include) {
    if (ProjectRoot* project = this->project())
        for (Part* part : std::vector<Part*>(project->topLevelParts().elements()))
            collectFacetsOf(part, out, include);
}

// Appends to the list without clearing it, and adds nothing when there is no project.
void GeometryManager::collectPoints(std::vector<Point*>& out) {
    if (ProjectRoot* project = this->project())
        for (Part* part : std::vector<Part*>(project->topLevelParts().elements()))
            collectPointsOf(part, out);
}

void GeometryManager::collectLines(std::vector<Line*>& out) {
    if (ProjectRoot* project = this->project())
        for (Part* part : std::vector<Part*>(project->topLevelParts().elements()))
            collectLinesOf(part, out);
}

// Takes the part's own facets first, then descends into its sub-parts. Retired facets are inactive
// and therefore left out.
void GeometryManager::collectFacetsOf(Part* part, std::vector<Facet*>& out, bool include) {
    if (!part)
        return;
    if (Container<Shape>* facets = part->facetsContainer())
        for (Shape* s : facets->elements())
            if (auto* f = dynamic_cast<Facet*>(s); f && f->isActive())
                out.push_back(f);
    if (Container<Part>* parts = part->partsContainer())
        for (Part* sub : std::vector<Part*>(parts->elements()))
            collectFacetsOf(sub, out, include);
}

// Sees only what lies in the containers of parts. A point held by a facet alone is not found until
// placeInPart moves it.
void GeometryManager::collectPointsOf(Part* part, std::vector<Point*>& out) {
    if (!part)
        return;
    if (Container<Shape>* points = part->pointsContainer())
        for (Shape* s : points->elements())
            if (auto* p = dynamic_cast<Point*>(s); p && p->isActive())
                out.push_back(p);
    if (Container<Part>* parts = part->partsContainer())
        for (Part* sub : std::vector<Part*>(parts->elements()))
            collectPointsOf(sub, out);
}

void GeometryManager::collectLinesOf(Part* part, std::vector<Line*>& out) {
    if (!part)
        return;
    if (Container<Shape>* lines = part->linesContainer())
        for (Shape* s : lines->elements())
            if (auto* l = dynamic_cast<Line*>(s); l && l->isActive())
                out.push_back(l);
    if (Container<Part>* parts = part->partsContainer())
        for (Part* sub : std::vector<Part*>(parts->elements()))
            collectLinesOf(sub, out);
}

// ---- hooks ----

void GeometryManager::lineSplit(Line* line, Point* point, Line* newLine, Line* duplicate) {
    (void)line, (void)point, (void)duplicate;
    addLine(newLine);
}

// Nothing to do here, since mergePoints itself reports and retires.
void GeometryManager::pointsMerged(Point* kept, Point* dropped, std::vector<Shape*> redundant) {
    (void)kept, (void)dropped, (void)redundant;
}

void GeometryManager::concaveFacetSplit(Object* ignored, Facet* facet, Line* splitLine, Point* newPoint,
                                        Line* secondLine, Line* newLine) {
    (void)ignored;
    if (newPoint) {
        shownView().updateObjectStyle(newPoint);
        addPoint(newPoint);
    }
    addLine(newLine);
    // A line cut along the way passes through the same hook as in splitLineAt, with secondLine as
    // its new piece and no duplicate.
    if (splitLine)
        lineSplit(splitLine, newPoint, secondLine, nullptr);
    addFacet(facet);
}

void GeometryManager::facetSplit(Facet* facet, Shape* splitter, std::vector<Facet*> pieces) {
    (void)facet, (void)splitter;
    for (Facet* piece : pieces)
        addFacet(piece);
}

// ---- retired objects, split history, deferred merges ----

void GeometryManager::deleteRemovedObjects() {
    // The lists are moved out first, so anything retired during the removals lands in the emptied
    // members and waits for the next call.
    const std::vector<Object*> removed = std::move(removed_);
    const std::vector<ObjectRef> keys = std::move(removedKeys_);
    removed_.clear();
    removedKeys_.clear();
    // A retired shape that something still uses stays, inactive, with its owner; one that an
    // earlier removal took along is skipped.
    for (std::size_t i = 0; i < removed.size(); ++i)
        if (stillThere(removed[i], keys[i]))
            removed[i]->remove();
    // Comes after the removals, because a removed shape may have been the last one to observe an
    // orphan.
    releaseOrphans();
    shownView().updateMainExplorers();
}

// Follows the splits recursively. If A gave B, B gave C and A later gave D, the result for A holds
// B, C and D, with C directly after B; A itself is not included.
std::vector<Line*> GeometryManager::piecesOf(Line* line) const {
    std::vector<Line*> out;
    const auto range = splitHistory_.equal_range(line);
    for (auto it = range.first; it != range.second; ++it) {
        out.push_back(it->second);
        for (Line* piece : piecesOf(it->second))
            out.push_back(piece);
    }
    return out;
}

// Applies the newest merge first. Merges put off while this runs stay queued for the next call.
void GeometryManager::applyDeferredMerges() {
    const std::vector<DeferredMerge> merges = std::move(deferredMerges_);
    deferredMerges_.clear();
    for (auto it = merges.rbegin(); it != merges.rend(); ++it)
        it->apply(*this);
}

// ---- orphans ----

void GeometryManager::adoptOrphan(Shape* shape) {
    const ObjectRef named(shape);
    // A shape without a key could not be recognised later by stillThere, and one with a parent
    // already has an owner.
    if (!shape || named.key() == 0 || shape->parent())
        return;
    // The mutex is recursive, so a destructor run by releaseOrphans can come back here on the same
    // thread without blocking itself.
    const std::lock_guard<std::recursive_mutex> lock(orphansMutex_);
    // An entry counts as the same only if its key matches too; an old entry may hold the address
    // of a deleted shape.
    for (const auto& o : orphans_)
        if (o.first == shape && o.second.key() == named.key() && stillThere(shape, o.second))
            return;
    orphans_.emplace_back(shape, named);
}

// Deletes the orphans that nothing observes, or with all set also those still observed.
void GeometryManager::releaseOrphans(bool all) {
    const std::lock_guard<std::recursive_mutex> lock(orphansMutex_);
    // Lines before points: a line that goes lets go of its points.
    for (int pass = 0; pass < 2; ++pass) {
        bool more = true;
        // The search restarts after every removal, because deleting a shape can alter the list and
        // make the index meaningless. It ends once a full walk removes nothing.
        while (more) {
            more = false;
            for (std::size_t i = 0; i < orphans_.size(); ++i) {
                Shape* s = orphans_[i].first;
                // stillThere has to be asked first, since the shape may be gone and parent() would
                // then follow a dead pointer. A shape that has found a parent leaves the list
                // undeleted.
                if (!stillThere(s, orphans_[i].second) || s->parent()) {
                    orphans_.erase(orphans_.begin() + static_cast<std::ptrdiff_t>(i));
                    more = true;
                    break;
                }
                const bool isPoint = dynamic_cast<Point*>(s) != nullptr;
                // Pass 0 skips points and pass 1 skips everything else. Once a line between P and
                // Q is deleted in pass 0, P and Q can go in pass 1 if nothing else observes them.
                if ((pass == 0) == isPoint || (!all && s->isObserved()))
                    continue;
                // Erased before the delete, so code reached from the destructor does not meet an
                // entry for a dying shape.
                orphans_.erase(orphans_.begin() + static_cast<std::ptrdiff_t>(i));
                delete s;
                more = true;
                break;
            }
        }
    }
}

} // namespace kfx
