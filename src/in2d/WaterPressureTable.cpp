/*
 * Builds a water table from a row of user points: a closed polygon that runs from a top left
 * corner through the points to the right and back along the bottom, and a second polygon of the
 * user points alone. userPoints_ is the working list, while storedUserPoints_ serves reading and
 * writing; beforeWrite fills the container from the list, and afterRead does the reverse and
 * builds the polygon. A change of the set of points is followed by clear and createPolygon,
 * whereas moved points need only refreshDisplay. Without a holding project, the shared environment
 * stands in for the active state and the zones' box.
 */
#include "in2d/WaterPressureTable.h"

#include "in2d/Project.h"
#include "kfx/app/Application.h"
#include "kfx/app/Project.h"
#include "kfx/object/ObjectView.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/Point.h"
#include "kfx/shapes/Polygon.h"
#include "kfx/shapes/PolygonWaterTable.h"
#include "kfxcore/Compare.h"

#include <algorithm>
#include <cmath>

namespace in2d {

namespace {
const char* const waterPressureTableTag = "in2d_WaterPressureTable";
const char* const waterPressureTableQualifiedName = "in2d::WaterPressureTable";
// The distance in z by which a point is moved off the plane of the model, upwards when the table
// is drawn on top and downwards otherwise.
constexpr double depthOffset = 0.02;

/// The size of the model the table belongs to; 1 for an empty model or a table no project holds.
double characteristicLengthOf(const WaterPressureTable& table) {
    // The zones' extent, not the project's: the project's box holds the table's own polygon,
    // whose bottom lies this length below the zones, and each refresh moved it a little lower.
    if (const Project* holder = Project::holding(&table)) {
        const kfx::BoundingBox box = holder->zonesBoundingBox();
        if (!box.isEmpty()) {
            // The diagonal of the zones' box: 30 wide and 40 high gives 50.
            const double length = std::hypot(box.width(), box.height());
            if (length > 0.0)
                return length;
        }
    }
    // Reached when no project holds the table or its zones have no extent. The final 1 keeps sizes
    // that are multiplied by this length from shrinking to zero.
    const kfx::Project* project = Project::holding(&table);
    if (!project)
        project = table.owningProjectAs<kfx::Project>();
    const double length = project ? project->characteristicLength() : 0.0;
    return length > 0.0 ? length : 1.0;
}

bool samePosition(const geometry::Point& a, const geometry::Point& b) {
    return kfx::equal(a.x(), b.x()) && kfx::equal(a.y(), b.y()) && kfx::equal(a.z(), b.z());
}

geometry::Point positionOf(const kfx::Point* p) { return geometry::Point(p->x(), p->y(), p->z()); }
} // namespace

KFX_DEFINE_OBJECT(WaterPressureTable, kfx::Part)

void WaterPressureTable::describeAttributes(kfx::AttributeSet&) {}

WaterPressureTable::WaterPressureTable() {
    // The prototype constructor creates no container, so code that a prototype can reach has to
    // test this pointer for null.
    storedUserPoints_ = new ::Container<kfx::Point>(this, QStringLiteral("_userPoints"), false);
    levelContainers_.push_back(storedUserPoints_);
}

WaterPressureTable::WaterPressureTable(int prototype) : kfx::Part(prototype) {}

WaterPressureTable::~WaterPressureTable() {
    if (!storedUserPoints_)
        return;
    // letGo takes each working point out of the container as well, so what is left in it
    // afterwards was never in the working list and is not removed twice.
    clear();
    // Points read from a file that never reached the working list.
    std::vector<kfx::Point*> stored;
    for (unsigned int i = 0; i < storedUserPoints_->count(); ++i)
        stored.push_back(storedUserPoints_->at(i));
    storedUserPoints_->clear();
    for (kfx::Point* p : stored)
        if (p)
            p->remove();
    levelContainers_.clear();
    delete storedUserPoints_;
}

WaterPressureTable::Environment& WaterPressureTable::environment() {
    // One environment is shared by all tables and created on first use.
    static Environment env;
    return env;
}

bool WaterPressureTable::isActive() const {
    // The holding project decides. Without one the callback is asked, and without a callback the
    // table counts as active.
    if (const Project* project = Project::holding(this))
        return project->isWaterTableActive();
    return !environment().isWaterTableActive || environment().isWaterTableActive();
}

// ---- points ----

bool WaterPressureTable::isUserPoint(const kfx::Point* p) const {
    return std::find(userPoints_.begin(), userPoints_.end(), p) != userPoints_.end();
}

bool WaterPressureTable::hasUserPointAt(const geometry::Point& p) const {
    return std::any_of(userPoints_.begin(), userPoints_.end(),
                       [&](const kfx::Point* q) { return samePosition(positionOf(q), p); });
}

bool WaterPressureTable::isTopLevelLine(const kfx::Line* l) const {
    return std::find(topLevelLines_.begin(), topLevelLines_.end(), l) != topLevelLines_.end();
}

bool WaterPressureTable::isOwnPolygon(const kfx::Polygon* polygon) const {
    return polygon && polygon == static_cast<const kfx::Polygon*>(polygon_);
}

bool WaterPressureTable::isOwnShape(const kfx::Shape* shape) const {
    if (!shape)
        return false;
    const kfx::Polygon* own[] = {polygon_, userPolygon_};
    for (const kfx::Polygon* polygon : own) {
        if (!polygon)
            continue;
        if (shape == polygon)
            return true;
        if (const auto* point = dynamic_cast<const kfx::Point*>(shape);
            point && polygon->pointIndex(point) != -1)
            return true;
        if (const auto* line = dynamic_cast<const kfx::Line*>(shape); line && polygon->lineIndex(line) != -1)
            return true;
    }
    // The temporary lines belong to neither polygon and need this search of their own. A shape of
    // another type casts to null, which matches nothing, because the functions that fill these
    // lists refuse null.
    const auto* line = dynamic_cast<const kfx::Line*>(shape);
    return (line && isTopLevelLine(line)) ||
           std::find(tempTopLevelLines_.begin(), tempTopLevelLines_.end(), line) !=
               tempTopLevelLines_.end() ||
           isUserPoint(dynamic_cast<const kfx::Point*>(shape));
}

// Takes a point into the working list and holds it. Duplicates are refused so that each point is
// held once, matching the single release in letGo or removeUserPoint.
void WaterPressureTable::addUserPoint(kfx::Point* p) {
    if (!p || isUserPoint(p))
        return;
    userPoints_.push_back(p);
    p->hold();
    p->parent(this);
    markers_[p] = drawingMarker(false);
    p->setColor(userPointColor(), 1);
    p->setColor(userPointSelectionColor(), 2);
}

void WaterPressureTable::letGo(kfx::Point* p) {
    if (!p)
        return;
    // Repeats until the container has no further entry for the point, so that no pointer to it
    // stays behind there.
    while (storedUserPoints_ && storedUserPoints_->remove(p)) {
    }
    markers_.erase(p);
    p->release();
    p->remove();
}

void WaterPressureTable::addTempTopLevelLine(kfx::Line* l) {
    if (!l)
        return;
    tempTopLevelLines_.push_back(l);
    l->setColor(lineColor(), 1);
}

void WaterPressureTable::addTopLevelLine(kfx::Line* l) {
    if (!l)
        return;
    topLevelLines_.push_back(l);
    l->setColor(lineColor(), 1);
}

// Only the two ends are compared. Fewer than two points, or ends at the same x, count as
// ascending.
bool WaterPressureTable::isAscending() const {
    return userPoints_.size() < 2 || !(userPoints_.front()->x() > userPoints_.back()->x());
}

// "Before" follows the direction of the list: with points at x = 10, 5, 0, a point at 12 lies
// before the first, and one at -1 does not.
bool WaterPressureTable::isBeforeFirstPoint(const kfx::Point* p) const {
    if (userPoints_.empty() || !p)
        return false;
    const double first = userPoints_.front()->x();
    return isAscending() ? p->x() < first : p->x() > first;
}

// ---- building ----

void WaterPressureTable::createPolygon() {
    if (userPoints_.empty())
        return;
    // Points with the same x keep their given order, which preserves the direction of a vertical
    // step in the water line.
    std::stable_sort(userPoints_.begin(), userPoints_.end(),
                     [](const kfx::Point* a, const kfx::Point* b) { return a->x() < b->x(); });
    polygon_ = new kfx::PolygonWaterTable();
    polygon_->setPickable(false);
    polygon_->setWriteEnabled(false);
    polygon_->setInsideOutAllowed(false);
    addShape(polygon_);
    topLeft_ = new kfx::Point(0.0, 0.0, 0.0);
    topRight_ = new kfx::Point(0.0, 0.0, 0.0);
    bottomLeft_ = new kfx::Point(0.0, 0.0, 0.0);
    bottomRight_ = new kfx::Point(0.0, 0.0, 0.0);
    // The order matters: index 0 is the top left corner, the user points follow, and the last
    // three are top right, bottom right and bottom left. buildUserPolygon and collectTopLevelLines
    // find their parts by counting on it. The corners still lie at the origin here and are moved
    // by positionCorners.
    polygon_->addPoint(topLeft_);
    for (kfx::Point* p : userPoints_)
        polygon_->addPoint(p);
    polygon_->addPoint(topRight_);
    polygon_->addPoint(bottomRight_);
    polygon_->addPoint(bottomLeft_);
    // The offset must come before the corners are placed, because they take their z from the
    // outermost user points.
    applyDepthOffset();
    positionCorners();
    updateUserPointDisplay();
    buildUserPolygon();
    polygon_->close();
    // The provisional lines give way to the polygon's own, which are collected after close so that
    // the closing line is included in the count.
    deleteTempTopLevelLines();
    collectTopLevelLines();
    polygon_->setColor(polygonColor(), 1);
    // The region under the water line lies over the solids: a click inside it reaches the solid
    // beneath. The table is picked by its water line and its points.
    polygon_->setPickable(false);
    isBuilt_ = true;
    updateView();
}

void WaterPressureTable::positionCorners() {
    if (userPoints_.empty())
        return;
    const Project* project = Project::holding(this);
    const kfx::BoundingBox box = project                         ? project->zonesBoundingBox()
                                 : environment().zoneBoundingBox ? environment().zoneBoundingBox()
                                                                 : kfx::BoundingBox();
    // The water line runs past the zones by 5 % of their width on either side.
    const double margin = 0.05 * box.width();
    double minX = 1e30, maxX = -1e30, minY = 1e30;
    for (const kfx::Point* p : userPoints_) {
        minX = std::min(minX, p->x());
        maxX = std::max(maxX, p->x());
        minY = std::min(minY, p->y());
    }
    // The corners lie at the margin or at the outermost user point, whichever is farther out. With
    // zones from x = 0 to 100 the margin is 5 and the corners are at -5 and 105; a user point at
    // 120 moves the right one to 120.
    const double xLeft = std::min(minX, box.minX() - margin);
    const double xRight = std::max(box.maxX() + margin, maxX);
    // The bottom lies below both the zones and the lowest user point. With a characteristic length
    // of 100, zones down to y = 0 and user points above that, it is at -5.
    const double yBottom = std::min(minY, box.minY()) - 0.05 * characteristicLengthOf(*this);
    bottomLevel_ = yBottom;
    if (topLeft_ && topRight_ && bottomLeft_ && bottomRight_) {
        // Left and right are chosen by x, whichever way the list runs. Each top corner takes the
        // height of its end point, so the water line continues level to both sides.
        const kfx::Point* left = isAscending() ? userPoints_.front() : userPoints_.back();
        const kfx::Point* right = isAscending() ? userPoints_.back() : userPoints_.front();
        topLeft_->setXYZ(xLeft, left->y(), left->z());
        topRight_->setXYZ(xRight, right->y(), right->z());
        bottomLeft_->setXYZ(xLeft, yBottom, left->z());
        bottomRight_->setXYZ(xRight, yBottom, right->z());
    }
    if (polygon_)
        polygon_->update();
}

void WaterPressureTable::buildUserPolygon() {
    if (!polygon_)
        return;
    if (userPolygon_)
        userPolygon_->remove();
    userPolygon_ = new kfx::Polygon();
    // The index of the last user point, as four of the points are corners. Three user points make
    // seven in all, so indices 1 to 3 are taken.
    const int last = polygon_->numPoints() - 4;
    for (int i = 1; i <= last; ++i)
        userPolygon_->addPoint(polygon_->point(i));
    userPolygon_->close();
}

void WaterPressureTable::deleteTempTopLevelLines() {
    // The member list is emptied before the lines are removed, so anything that runs during remove
    // no longer finds them in it.
    std::vector<kfx::Line*> lines;
    lines.swap(tempTopLevelLines_);
    for (kfx::Line* l : lines)
        if (l)
            l->remove();
}

void WaterPressureTable::collectTopLevelLines() {
    // Leaves out the right side, the bottom and the left side, which come last. Three user points
    // give seven lines, of which the first four form the water line.
    const int count = polygon_->numLines() - 3;
    for (int i = 0; i < count; ++i)
        addTopLevelLine(polygon_->line(i));
}

void WaterPressureTable::clear() {
    // The parts go; the table's own drawing stays shown for the points to come.
    showParts(false);
    if (polygon_) {
        // While the flag is set, deselectView stops before it walks the polygon's points, which
        // are being taken apart here.
        inClear_ = true;
        // The user polygon shares the water lines: it goes first, so that the lines and corners
        // that nothing else uses go with the water polygon.
        if (userPolygon_)
            userPolygon_->remove();
        userPolygon_ = nullptr;
        polygon_->remove();
        inClear_ = false;
    } else if (userPolygon_) {
        userPolygon_->remove();
        userPolygon_ = nullptr;
    }
    // The table's hold on the user points lasts through the removal of the polygons and is given
    // back only now.
    std::vector<kfx::Point*> points;
    points.swap(userPoints_);
    for (kfx::Point* p : points)
        letGo(p);
    topLevelLines_.clear();
    deleteTempTopLevelLines();
    topLeft_ = topRight_ = bottomLeft_ = bottomRight_ = nullptr;
    polygon_ = nullptr;
    userPolygon_ = nullptr;
    isBuilt_ = false;
}

void WaterPressureTable::setPoints(const std::vector<geometry::Point>& points) {
    // An empty list leaves the present table as it is, whereas setCoordinates clears the table
    // even when it is given nothing.
    if (points.empty())
        return;
    clear();
    for (const geometry::Point& p : points)
        addUserPoint(new kfx::Point(p));
    createPolygon();
    setTopLevelLinesPickable(false);
}

void WaterPressureTable::setCoordinates(const std::vector<std::pair<double, double>>& xy) {
    clear();
    for (const auto& [x, y] : xy)
        addUserPoint(new kfx::Point(x, y, 0.0));
    createPolygon();
}

std::vector<std::pair<double, double>> WaterPressureTable::coordinates() const {
    std::vector<std::pair<double, double>> xy;
    for (const kfx::Point* p : userPoints_)
        xy.emplace_back(p->x(), p->y());
    return xy;
}

// Replaces every user point by a copy and builds the polygon anew. The copies must be made before
// clear, which lets go of the originals; pointers to the old points no longer refer to points of
// the table.
void WaterPressureTable::rebuild() {
    std::vector<kfx::Point*> copies;
    for (const kfx::Point* p : userPoints_)
        copies.push_back(new kfx::Point(p));
    clear();
    for (kfx::Point* p : copies)
        addUserPoint(p);
    createPolygon();
}

void WaterPressureTable::insertUserPoint(kfx::Point* p) {
    if (!p || isUserPoint(p))
        return;
    if (userPoints_.empty() || isBeforeFirstPoint(p)) {
        userPoints_.insert(userPoints_.begin(), p);
    } else {
        // The point goes ahead of the first one beyond it in the list's direction. Among 0, 10 and
        // 20, a new point at x = 10 lands after the existing 10; with none beyond it, it goes to
        // the end.
        const bool ascending = isAscending();
        auto at = std::find_if(userPoints_.begin(), userPoints_.end(), [&](const kfx::Point* q) {
            return ascending ? q->x() > p->x() : q->x() < p->x();
        });
        userPoints_.insert(at, p);
    }
    // The hold is needed although rebuild soon swaps the point for a copy, because clear releases
    // every point in the list. Afterwards the table contains the copy and not p.
    p->hold();
    p->parent(this);
    p->hideView();
    rebuild();
}

// Inserts without rebuilding, so the point is in the list but not in the polygon until the table
// is next built. A point before the first goes to the front whatever existing is; otherwise an
// unknown existing gives false and changes nothing. A point already in the list counts as success.
bool WaterPressureTable::insertUserPointAfter(kfx::Point* existing, kfx::Point* p) {
    if (!p)
        return false;
    if (isUserPoint(p))
        return true;
    if (isBeforeFirstPoint(p)) {
        userPoints_.insert(userPoints_.begin(), p);
    } else {
        auto at = std::find(userPoints_.begin(), userPoints_.end(), existing);
        if (at == userPoints_.end())
            return false;
        userPoints_.insert(at + 1, p);
    }
    p->hold();
    p->parent(this);
    markers_[p] = drawingMarker(true);
    p->setColor(userPointColor(), 1);
    p->setColor(userPointSelectionColor(), 2);
    updateView();
    return true;
}

// Takes the point, and the line if given, out of the table's lists and returns the hold. Unlike
// letGo it does not call remove on the shape, and the polygon is not rebuilt.
void WaterPressureTable::removeUserPoint(kfx::Point* p, kfx::Line* l) {
    auto at = std::find(userPoints_.begin(), userPoints_.end(), p);
    if (at == userPoints_.end())
        return;
    userPoints_.erase(at);
    while (storedUserPoints_ && storedUserPoints_->remove(p)) {
    }
    markers_.erase(p);
    p->release();
    if (l) {
        auto line = std::find(topLevelLines_.begin(), topLevelLines_.end(), l);
        if (line != topLevelLines_.end())
            topLevelLines_.erase(line);
    }
    deselectView();
}

// ---- analysis ----

std::vector<geometry::Point> WaterPressureTable::profile() const {
    // The result runs from left to right whatever the direction of the list. User points at x = 20
    // and 0 with corners at -5 and 25 give -5, 0, 20, 25. A corner at the same x as its end point
    // is left out, and without user points the result is empty.
    std::vector<geometry::Point> line;
    if (userPoints_.empty())
        return line;
    const bool ascending = isAscending();
    const kfx::Point* first = ascending ? userPoints_.front() : userPoints_.back();
    const kfx::Point* last = ascending ? userPoints_.back() : userPoints_.front();
    if (topLeft_ && topLeft_->x() < first->x())
        line.push_back(positionOf(topLeft_));
    if (ascending)
        for (const kfx::Point* p : userPoints_)
            line.push_back(positionOf(p));
    else
        for (auto it = userPoints_.rbegin(); it != userPoints_.rend(); ++it)
            line.push_back(positionOf(*it));
    if (topRight_ && topRight_->x() > last->x())
        line.push_back(positionOf(topRight_));
    return line;
}

bool WaterPressureTable::hasNearVerticalSegment() const {
    for (std::size_t i = 0; i + 1 < userPoints_.size(); ++i) {
        const kfx::Point* a = userPoints_[i];
        const kfx::Point* b = userPoints_[i + 1];
        // Taking the absolute value treats rising and falling segments alike, and the limit is 3°
        // from the vertical. A step of 1 in x and 20 in y is about 2.9° off and counts; 1 and 10
        // is about 5.7° off and does not. Coincident points give an angle of 0 and do not count.
        const double angle = std::atan2(b->y() - a->y(), b->x() - a->x());
        if (std::fabs(std::fabs(angle) - M_PI * 0.5) < M_PI * 3 / 180)
            return true;
    }
    return false;
}

kfx::Polygon* WaterPressureTable::distinctPolygon() const {
    if (!polygon_ || !isDefined())
        return nullptr;
    auto* result = new kfx::Polygon();
    result->madeFor(owningProject());
    std::vector<geometry::Point> kept;
    for (const kfx::Point* p : polygon_->points()) {
        // The depth is dropped so that points are compared by x and y alone. A corner that
        // coincides with its end user point then appears once.
        const geometry::Point flat(p->x(), p->y(), 0.0);
        if (std::any_of(kept.begin(), kept.end(),
                        [&](const geometry::Point& q) { return samePosition(q, flat); }))
            continue;
        kept.push_back(flat);
        result->addPoint(new kfx::Point(flat));
    }
    result->close();
    return result;
}

// ---- persistence ----

bool WaterPressureTable::beforeWrite() {
    // Filled afresh for each write, so points that have left the working list are not written and
    // the order is the current one.
    storedUserPoints_->clear();
    for (kfx::Point* p : userPoints_)
        storedUserPoints_->add(p);
    return true;
}

void WaterPressureTable::afterRead() {
    for (unsigned int i = 0; i < storedUserPoints_->count(); ++i)
        addUserPoint(storedUserPoints_->at(i));
    createPolygon();
    setTopLevelLinesPickable(false);
}

QDomElement WaterPressureTable::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    if (!isRegistered())
        return QDomElement();
    // The container must be up to date before the level is written, since the user points are
    // written from it.
    beforeWrite();
    const QDomElement below = Super::xmlElement(document, given, false);
    return kfx::level::write(*this, document, waterPressureTableTag, waterPressureTableQualifiedName,
                             staticXmlAttributes(), below, levelContainers_);
}

// The points read arrive in storedUserPoints_ only. The working list and the polygon follow in the
// PostRead pass.
bool WaterPressureTable::readXml(const QDomElement& element, bool reportUnknown) {
    return kfx::level::read(
        *this, element, reportUnknown, waterPressureTableTag, waterPressureTableQualifiedName,
        staticXmlAttributes(), levelValues_,
        [this](const QDomElement& lower) { return Super::readXml(lower, true); }, levelContainers_);
}

void WaterPressureTable::overrideOwnLevel(kfx::ReadContext& read) {
    overrideAttributes(read, *this, waterPressureTableQualifiedName);
}

KFX_DEFINE_LEVEL_APPLY(WaterPressureTable)
KFX_DEFINE_LEVEL_TREE(WaterPressureTable)

void WaterPressureTable::leaveTreePass(kfx::TreePass pass, kfx::ReadContext& read) {
    Super::leaveTreePass(pass, read);
    // Building sorts the points by x and measures their extent, so it waits for this pass and for
    // the base class to finish it.
    if (pass == kfx::TreePass::PostRead)
        afterRead();
}

// ---- display ----

kfx::Color WaterPressureTable::polygonColor() const {
    return isActive() ? kfx::Color(0, 255, 255, 50) : kfx::Color(200, 200, 200, 25);
}

kfx::Color WaterPressureTable::lineColor() const {
    return isActive() ? kfx::Color(0, 200, 255, 50) : kfx::Color(200, 200, 200, 25);
}

kfx::Color WaterPressureTable::userPointColor() const {
    return isActive() ? kfx::Color(0, 200, 255, 50) : kfx::Color(200, 200, 200, 25);
}

// Judged by the first point, the top left corner, alone. Without a polygon the answer is true, so
// there is nothing to move; a z of exactly 0 counts as not applied for either side.
bool WaterPressureTable::isDepthOffsetApplied() const {
    if (!polygon_ || polygon_->numPoints() == 0)
        return true;
    const double z = polygon_->point(0)->z();
    return environment().isWaterTableOnTop ? z > 0.0 : z < 0.0;
}

void WaterPressureTable::applyDepthOffset() {
    if (!polygon_ || isDepthOffsetApplied())
        return;
    const bool onTop = environment().isWaterTableOnTop;
    // Each point is tested by itself, so one that already lies on the wanted side, such as a user
    // point read back with its offset, is not shifted again.
    for (kfx::Point* p : polygon_->points()) {
        if (onTop && p->z() <= 0.0)
            p->translate(0.0, 0.0, depthOffset);
        else if (!onTop && p->z() >= 0.0)
            p->translate(0.0, 0.0, -depthOffset);
    }
}

void WaterPressureTable::activeStateChanged(bool) {
    // isBuilt_ is set at the end of createPolygon and reset by clear, so past this test polygon_
    // exists.
    if (!isBuilt_)
        return;
    polygon_->setColor(polygonColor(), 1);
    for (kfx::Line* l : topLevelLines_)
        l->setColor(lineColor(), 1);
    for (kfx::Point* p : userPoints_)
        p->setColor(userPointColor(), 1);
    updateView();
}

bool WaterPressureTable::takeEditedPoints(const std::vector<kfx::Point*>& moved) {
    for (const kfx::Point* p : moved)
        if (!isUserPoint(p))
            return false;
    // The water line runs through the user points in order along x, in one direction.
    int direction = 0;
    // Either direction is accepted, but not a reversal or two neighbours at the same x. If the
    // middle of 0, 5, 10 is dragged to 12, the steps are +12 and -2 and the edit is refused,
    // without any refresh.
    for (std::size_t i = 1; i < userPoints_.size(); ++i) {
        const double dx = userPoints_[i]->x() - userPoints_[i - 1]->x();
        const int step = dx > 0.0 ? 1 : (dx < 0.0 ? -1 : 0);
        if (step == 0 || (direction != 0 && step != direction))
            return false;
        direction = step;
    }
    refreshDisplay();
    return true;
}

// Adapts the existing polygon to moved points without replacing them. The offset comes before the
// corners, as in createPolygon; the user polygon is made anew.
void WaterPressureTable::refreshDisplay() {
    applyDepthOffset();
    positionCorners();
    updateUserPointDisplay();
    buildUserPolygon();
    updateView();
}

WaterPressureTable::Marker WaterPressureTable::drawingMarker(bool forceCylinder) const {
    Marker m;
    m.dot = environment().waterUserPointIsDot && !forceCylinder;
    // The sum passes through float, so the height carries single precision only.
    m.height = static_cast<double>(static_cast<float>(environment().pointDefaultHeight + 0.03));
    // This is the plain setting. updateUserPointDisplay later scales it by the model's size and
    // also resets the dot flag, so a forced cylinder lasts only until then.
    m.radius = environment().waterUserPointSize;
    return m;
}

WaterPressureTable::Marker WaterPressureTable::marker(const kfx::Point* p) const {
    const auto found = markers_.find(p);
    return found == markers_.end() ? Marker() : found->second;
}

void WaterPressureTable::updateUserPointDisplay() {
    // Worked out once for all points, since the length is derived from the zones' box. A setting
    // of 0.01 in a model of length 50 gives a radius of 0.5.
    const double radius = environment().waterUserPointSize * characteristicLengthOf(*this);
    for (const kfx::Point* p : userPoints_) {
        Marker& m = markers_[p];
        m.dot = environment().waterUserPointIsDot;
        m.radius = radius;
    }
}

double WaterPressureTable::topLevelLineWidth() const {
    return environment().lineWidth * characteristicLength();
}

double WaterPressureTable::characteristicLength() const { return characteristicLengthOf(*this); }

void WaterPressureTable::setTopLevelLinesPickable(bool pickable) {
    topLevelLinesPickable_ = pickable;
    updateView();
}

void WaterPressureTable::showParts(bool shown) {
    if (!polygon_)
        return;
    const auto apply = [shown](kfx::Object* object) {
        if (object)
            shown ? object->showView() : object->hideView();
    };
    apply(polygon_);
    // A closed polygon has as many lines as points, so one index serves both.
    for (int i = 0; i < polygon_->numPoints(); ++i) {
        apply(polygon_->point(i));
        apply(polygon_->line(i));
    }
}

void WaterPressureTable::showView() {
    // Without a polygon the call does nothing, not even to the table's own view.
    if (!polygon_)
        return;
    showParts(true);
    // The table's own drawing (the region, the water line and the markers) goes with its parts:
    // hiding the parts alone left the water drawn.
    if (kfx::ObjectView* own = currentView())
        own->show();
}

void WaterPressureTable::hideView() {
    if (!polygon_)
        return;
    showParts(false);
    if (kfx::ObjectView* own = currentView())
        own->hide();
}

void WaterPressureTable::selectView() {
    isSelected_ = true;
    Part::selectView();
    if (polygon_)
        if (kfx::ObjectView* view = polygon_->currentView())
            view->select();
}

void WaterPressureTable::deselectView() {
    Part::deselectView();
    if (!polygon_)
        return;
    if (polygon_->isSelected())
        if (kfx::ObjectView* view = polygon_->currentView())
            view->deselect();
    if (inClear_)
        return;
    for (kfx::Point* p : polygon_->points())
        if (p && p->isSelected())
            p->deselectView();
}

} // namespace in2d
