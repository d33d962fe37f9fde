#include "lo/Zone.h"

#include "kfx/model/BaseSupport.h"
#include "kfx/model/Region.h"
#include "kfx/object/ApplicationServices.h"
#include "kfx/object/Registration.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/report/GreatestCommonDivisor.h"
#include "kfx/shapes/ConcaveHandler.h"
#include "kfx/shapes/Facet.h"
#include "kfx/shapes/Line.h"
#include "kfx/shapes/StraightLine.h"
#include "kfxcore/Compare.h"
#include "kfxcore/Diagnostic.h"
#include "kfxcore/Exception.h"
#include "lo/Connection.h"
#include "lo/LayoutDialogs.h"
#include "lo/Node.h"
#include "lo/PhysicalDefinition.h"
#include "lo/PotentialConnection.h"
#include "lo/Project.h"
#include "mpl/Matrix.h"
#include "ult/CalculationPoint.h"
#include "ult/SolveRun.h"
#include "ult/Solver.h"
#include "ult/Violator.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>
#include <numeric>
#include <omp.h>
#include <string>

namespace lo {

namespace {

/// The zero-length member message is shown once per run.
std::atomic<bool> zeroLengthShown{false};

const char* const factoryMessage =
    "You have constructed an lo::Zone object - use a derived Zone class instead!";

eng::Zone* asZone(kfx::Part* part) { return dynamic_cast<eng::Zone*>(part); }

std::vector<eng::Zone*> neighbours(const eng::Zone& zone) {
    std::vector<eng::Zone*> out;
    if (auto* bodies = zone.adjacentBodies())
        for (kfx::Part* part : bodies->elements())
            if (eng::Zone* z = asZone(part))
                out.push_back(z);
    return out;
}

bool isVoidZone(const eng::Zone& zone) {
    const int n = zone.numberOfPhysicalDefinitions();
    if (n == 0)
        return false;
    for (int i = 0; i < n; ++i) {
        const eng::PhysicalDefinition* d = zone.physicalDefinitionAt(static_cast<unsigned>(i));
        if (!d || !d->isVoid())
            return false;
    }
    return true;
}

/// Every adjacent zone is void (true without neighbours).
bool hasOnlyVoidNeighbours(const eng::Zone& zone) {
    for (const eng::Zone* z : neighbours(zone))
        if (!isVoidZone(*z))
            return false;
    return true;
}

int shapeDimension(const eng::Zone& zone) {
    if (zone.is0D())
        return 1;
    if (zone.is1D())
        return 2;
    if (zone.is2D())
        return 3;
    return 0;
}

} // namespace

KFX_DEFINE_OBJECT(Zone, ult::Zone)
ENG_DEFINE_XML_LEVEL(Zone, ult::Zone, "lo::Zone", levelValues_)

void Zone::describeAttributes(kfx::AttributeSet& lists) {
    const QString tag = QStringLiteral("lo_Zone");
    // The longest member (m), 1e30 for no limit, and a multiplier of the distance between
    // neighbouring nodes.
    lists.xml.push_back(
        (new kfx::XmlAttributeDirect<Zone, double>(&Zone::maxConnectionLength_, "maxConnectionLength", tag))
            ->ranged(kfx::ValueRange::above(0.0, kfx::ranges::unlimited)));
    lists.xml.push_back((new kfx::XmlAttributeDirect<Zone, double>(&Zone::adjacentDistanceLocalMultiplier_,
                                                                   "adjacentDistanceLocalMultiplier", tag))
                            ->ranged(kfx::ValueRange::above(0.0, 1e6)));
    auto* custom = new kfx::XmlAttributeDirect<Zone, bool>(&Zone::customFilled_, "customFilled", tag);
    custom->setDefault(kfx::Variant(false));
    lists.xml.push_back(custom);
}

Zone::Zone(int prototype) : ult::Zone(prototype), pcl_(std::make_unique<PCL>(this)) {}

void Zone::resetProcessState() { zeroLengthShown = false; }

Zone::Zone(kfx::Part* parent) : pcl_(std::make_unique<PCL>(this)) {
    if (parent)
        this->parent(parent);
    localMultiplierFromMaterials_ = options().localMultiplierFromMaterials;
    if (localMultiplierFromMaterials_ == 1)
        updateLocalMultiplier();
}

Zone::~Zone() {
    connections_.clear();
    clearExtraPoints();
    nodes_.clear();
    pcl_.reset();
    ownedCopies_.clear();
}

void Zone::showEditMaterialDialog(const kfx::Id& classId, int listKind, bool waterMode) {
    if (LayoutDialogs* dialogs = LayoutDialogs::of(services()))
        dialogs->editZoneEntries(*this, MaterialDialogRequest{&classId, listKind, waterMode});
}

std::vector<eng::PhysicalDefinition*> Zone::listedEntries(int listKind, bool waterMode) const {
    decltype(physicalDefinitions()) list = nullptr;
    switch (listKind) {
    case 0:
        list = physicalDefinitions();
        break;
    case 1:
        list = edge1PhysicalDefinitions();
        break;
    case 2:
        list = edge2PhysicalDefinitions();
        break;
    case 3:
        list = engineeredElements();
        break;
    default:
        break;
    }
    std::vector<eng::PhysicalDefinition*> found;
    for (unsigned int i = 0; list && i < list->count(); ++i) {
        eng::PhysicalDefinition* d = list->at(i);
        if (d && !d->isSpacer() && d->isWater() == waterMode &&
            std::find(found.begin(), found.end(), d) == found.end())
            found.push_back(d);
    }
    return found;
}

void Zone::assignEntry(eng::PhysicalDefinition* definition, int listKind, bool add) {
    if (!definition)
        return;
    switch (listKind) {
    case 0:
        add ? addPhysicalDefinition(definition) : removePhysicalDefinition(definition);
        break;
    case 1:
        add ? addEdge1PhysicalDefinition(definition) : removeEdge1PhysicalDefinition(definition);
        break;
    case 2:
        add ? addEdge2PhysicalDefinition(definition) : removeEdge2PhysicalDefinition(definition);
        break;
    case 3:
        add ? addEngineeredElement(definition) : removeEngineeredElement(definition);
        break;
    default:
        break;
    }
}

void Zone::copyFrom(const eng::Zone* source) {
    ult::Zone::copyFrom(source);
    if (auto* other = dynamic_cast<const Zone*>(source))
        customFilled_ = other->customFilled_;
}

void Zone::connectionsFailed() {
    if (ult::SolveRun* solve = run())
        solve->search().connectionsSucceeded = false;
}

bool Zone::usesConnectivityList() const {
    const ult::SolveRun* solve = run();
    return !solve || solve->search().useConnectivityList;
}

PCL* Zone::fullGroundStructure() const {
    if (usesConnectivityList())
        return pcl_.get();
    kfx::diagnostic("PCL should not be accessed when the solver set useConnectivityList to false",
                    "lo::Zone::fullGroundStructure", 286, __FILE__);
    return nullptr;
}

// ---------------------------------------------------------------- solve lifecycle

void Zone::prepareSolve(eng::SolveRun& run) {
    ult::Zone::prepareSolve(run);
    if (const auto* layout = dynamic_cast<const Project*>(solvedProject()))
        options_ = layout->zoneOptions();
    nodes_.clear();
    clearExtraPoints();
    ownedCopies_.clear();
    // Facets split where concave only when the geometry layer installed its concave handler.
    if (auto* r = dynamic_cast<kfx::Region*>(region()); r && kfx::ConcaveHandler::factory())
        r->prepareConcaveHandlers();
    auto interior = std::make_unique<VariableLayout>();
    interior->fill(variableComponents(false));
    auto boundary = std::make_unique<VariableLayout>();
    boundary->fill(variableComponents(true));
    interiorLayout_ = std::move(interior);
    boundaryLayout_ = std::move(boundary);
    fillFlag_ = needsFilling();
}

bool Zone::needsFillingFor(int dimension) const {
    switch (dimension) {
    case 1:
        return !hasOnlyVoidNeighbours(*this);
    case 2:
        if (isRigid() || hasOnlyVoidNeighbours(*this))
            return false;
        if (numberOfPhysicalDefinitions() == 0) {
            // By the neighbour's shape: its solve dimension is set only when its own preparation
            // comes, which may be after this zone's.
            for (const eng::Zone* z : neighbours(*this))
                if (z->is2D() && !z->isRigid())
                    return true;
            return false;
        }
        return true;
    case 3:
        return numberOfPhysicalDefinitions() > 0 && !isRigid() && !isVoid();
    default:
        return true;
    }
}

Node* Zone::addNode(kfx::Node* given) {
    auto* node = dynamic_cast<Node*>(given);
    if (!node)
        throw kfx::Exception("A zone takes only ground-structure nodes");
    ult::CalculationPoint* p = node->calculationPoint();
    addNodeConstraints(p);
    if (p && !p->parent())
        p->parent(this);
    node->setHomeZone(this);
    if (!node->parent())
        node->parent(this);
    nodes_.push_back(node);
    return node;
}

void Zone::addNodeConstraints(ult::CalculationPoint* point) {
    if (!point)
        return;
    if (ult::Matrix* matrix = program())
        point->setXTerms(*matrix, 3);
    else
        point->storeXTerms(3);
}

void Zone::adoptNodeCopy(std::unique_ptr<Node> copy) {
    if (!copy->parent())
        copy->parent(this);
    nodes_.push_back(copy.get());
    ownedCopies_.push_back(std::move(copy));
}

ult::CalculationPoint* Zone::addExtraCalculationPoint(std::unique_ptr<ult::CalculationPoint> point) {
    extraPointSet_.insert(point.get());
    extraPoints_.push_back(std::move(point));
    return extraPoints_.back().get();
}

void Zone::clearExtraPoints() {
    extraPoints_.clear();
    extraPointSet_.clear();
}

bool Zone::drawsChildView(const kfx::Object& child) const {
    return extraPointSet_.find(&child) == extraPointSet_.end();
}

void Zone::updateSolution() {
    mpl::Matrix* matrix = program();
    const int status = matrix ? matrix->status() : 0;
    const bool solved = status == mpl::Optimal || status == mpl::SlowProgress;
    const ult::Project* project = solvedProject();
    const ult::Solver* solver = project ? project->existingSolver() : nullptr;
    const bool adaptive = solver && solver->adaptiveProblemRefinement();
    // The solve loop marks the update after the last solve of a load case as final: only then do
    // the members leave lines in the load case.
    const bool keep = solver && solver->isFinalSolve();
    for (const std::unique_ptr<Connection>& c : connections_) {
        if (adaptive)
            c->deleteLine();
        const bool onBoundary = c->usesBoundaryLayout();
        // Asked once per member (the colour follows the same answer): every pass updates them all.
        const bool moving = c->isActive(false, false);
        const bool active = solved && moving;
        c->clearShape();
        if (keep) {
            if (active || onBoundary)
                c->showSolution();
        } else if (active) {
            c->showLine();
        }
        if (moving)
            c->colorActive();
        else
            c->colorInactive();
    }
}

void Zone::clearSolution() {
    ult::Zone::clearSolution();
    nodes_.clear();
    clearExtraPoints();
    connections_.clear();
    ownedCopies_.clear();
}

int Zone::numberOfConnections() const { return static_cast<int>(connections_.size()); }

int Zone::numberOfNodes() const {
    auto* r = dynamic_cast<const kfx::Region*>(region());
    return r ? static_cast<int>(r->numberOfPoints()) : 0;
}

int Zone::numberOfPotentialConnections() const { return pcl_->size(); }

// ---------------------------------------------------------------- filling

bool Zone::isEvolvingBoundary() const { return supportTypeCode() == 6; }

bool Zone::isVertexOnEvolvingBoundary() const {
    if (!is0D())
        return false;
    for (const eng::Zone* z : neighbours(*this))
        if (dynamic_cast<const Zone*>(z) && z->supportTypeCode() == 6)
            return true;
    return false;
}

bool Zone::isSolidOnEvolvingBoundary() const {
    const std::vector<kfx::Shape*> list = shapes();
    auto* facet = list.empty() ? nullptr : dynamic_cast<kfx::Facet*>(list.front());
    if (!facet)
        return false;
    for (int i = 0; i < facet->numLines(); ++i)
        if (kfx::Shape* line = facet->line(i))
            if (auto* z = dynamic_cast<const Zone*>(line->parent()); z && z->supportTypeCode() == 6)
                return true;
    return false;
}

bool Zone::isOnEvolvingBoundary() const {
    if (is0D())
        return isVertexOnEvolvingBoundary();
    if (is1D())
        return isEvolvingBoundary();
    if (is2D())
        return isSolidOnEvolvingBoundary();
    return false;
}

bool Zone::receivesNodes() const {
    const int code = shapeDimension(*this);
    return code == 0 ? true : needsFillingFor(code);
}

eng::Zone* Zone::adjacentSolid() const {
    if (!isEvolvingBoundary())
        return nullptr;
    for (eng::Zone* z : neighbours(*this))
        if (!z->isVoidSolid())
            return z;
    throw kfx::Exception("1D boundary should be adjacent to a polygon");
}

Node* Zone::createNodeCopy(Node* source, bool) {
    auto copy = std::make_unique<Node>(source->calculationPoint());
    copy->setRecords(*source->records());
    copy->setValue0(source->value0());
    copy->setValue1(source->value1());
    copy->setValue2(source->value2());
    copy->setSegments(source->segments());
    copy->setShared(true);
    copy->setHomeZone(this);
    return copy.release();
}

bool Zone::fill() {
    auto* r = dynamic_cast<kfx::Region*>(region());
    if (!r) {
        kfx::diagnostic(
            QStringLiteral("This Zone %1 does not have a region, you need to set the Zone parent to "
                           "create a region")
                .arg(reinterpret_cast<quintptr>(this), 0, 16),
            "lo::Zone::fill", 567, __FILE__);
        return false;
    }
    r->setResolutionMultiplier(resolutionMultiplier());
    if (isVoidSolid())
        return true;
    const bool evolving = isOnEvolvingBoundary();
    if (!fillFlag())
        return true;
    const bool result = customFilled_ ? r->fillFromConcaveHandler() : r->fillPoints(evolving);
    const bool shared = !neighbours(*this).empty();
    std::vector<Node*> own;
    for (kfx::Node* point : r->points().nodes()) {
        Node* node = addNode(point);
        node->setShared(shared);
        node->addedToZone(this);
        own.push_back(node);
    }

    std::map<const eng::Zone*, Node*> boundaryCopies;
    std::multimap<const eng::Zone*, Node*> evolvingCopies;
    for (eng::Zone* b : neighbours(*this)) {
        auto* boundary = dynamic_cast<Zone*>(b);
        if (b->dimension() != 2 || !boundary)
            continue;
        if (own.size() != 1) {
            kfx::diagnostic("0D zone should have only 1 point", "lo::Zone::fill", 623, __FILE__);
            throw kfx::Exception("0D zone found with more than 1 point.");
        }
        Node* src = own.front();
        const bool copyEvolving = evolving && boundary->isOnEvolvingBoundary();
        std::unique_ptr<Node> copy(createNodeCopy(src, copyEvolving));
        copy->zerodparent(src);
        if (copyEvolving)
            evolvingCopies.emplace(boundary->adjacentSolid(), copy.get());
        Node* raw = copy.get();
        boundary->adoptNodeCopy(std::move(copy));
        raw->addedToZone(this);
        boundaryCopies[b] = raw;
    }

    int count = 1;
    const int dim = dimension();
    for (eng::Zone* s : neighbours(*this)) {
        auto* solid = dynamic_cast<Zone*>(s);
        if (s->dimension() != 3 || s->isVoidSolid() || !solid)
            continue;
        if (dim == 1 || dim == 2)
            ++count;
        else
            kfx::diagnostic("NOT IMPLEMENTED", "lo::Zone::fill", 681, __FILE__);
        // The copies take the solid's side flags from their source: without them a connection from
        // a vertex or boundary node of a concave solid would pass through its notches.
        if (dim == 1 || dim == 2)
            flagOnSolidOutline(*solid, own);
        for (Node* src : own) {
            std::unique_ptr<Node> copy(createNodeCopy(src, false));
            if (dim == 1) {
                copy->zerodparent(src);
                if (evolving) {
                    const auto range = evolvingCopies.equal_range(s);
                    for (auto it = range.first; it != range.second; ++it)
                        copy->linkNode(it->second);
                }
                int matched = 0;
                for (const auto& [bk, dk] : boundaryCopies)
                    for (const eng::Zone* z : neighbours(*bk))
                        if (z == s) {
                            copy->onedparent(dk);
                            ++matched;
                        }
                if (matched != 2) {
                    kfx::diagnostic("Failed to find two matching 1D zones for a 0D node", "lo::Zone::fill",
                                    740, __FILE__);
                    throw kfx::Exception("Boundaries to solid exceed expected number.");
                }
            } else if (dim == 2) {
                copy->linkNode(src);
                copy->onedparent(src);
            }
            Node* raw = copy.get();
            solid->adoptNodeCopy(std::move(copy));
            raw->addedToZone(this);
        }
    }

    for (Node* node : own)
        if (ult::CalculationPoint* p = node->calculationPoint())
            p->setName(p->name() + QStringLiteral(" with %1 nodes").arg(count));
    return result;
}

void Zone::flagOnSolidOutline(Zone& solid, const std::vector<Node*>& own) {
    auto* solidRegion = dynamic_cast<kfx::Region*>(solid.region());
    kfx::ConcaveHandler* handler = solidRegion ? solidRegion->concaveHandler() : nullptr;
    if (!handler || own.empty())
        return;
    bool matched = false;
    if (dimension() == 1) {
        matched = handler->flagNode(*own.front());
    } else {
        auto* r = dynamic_cast<kfx::Region*>(region());
        const auto* line = r && !r->shapeEntries().empty()
                               ? dynamic_cast<kfx::Line*>(r->shapeEntries().front().shape)
                               : nullptr;
        if (line && line->firstPoint() && line->lastPoint()) {
            const kfx::Node a(geometry::Point(line->firstPoint()->x(), line->firstPoint()->y(), 0.0));
            const kfx::Node b(geometry::Point(line->lastPoint()->x(), line->lastPoint()->y(), 0.0));
            matched = handler->flagSegmentNodes(a, b, std::vector<kfx::Node*>(own.begin(), own.end()));
        }
    }
    if (!matched)
        kfx::diagnostic("No matching points", "lo::Zone::fill", dimension() == 1 ? 658 : 676, __FILE__);
}

Node* Zone::createNodeAt(const geometry::Point& point, std::unordered_map<QString, Node*>& index) {
    double v0 = 0.0, v1 = 0.0, v2 = 0.0;
    (void)v0;
    (void)v1;
    (void)v2;
    auto made = std::make_unique<Node>(static_cast<ult::CalculationPoint*>(nullptr));
    made->setX(point.x());
    made->setY(point.y());
    made->setZ(point.z());
    Node* node = made.get();
    ownedCopies_.push_back(std::move(made));
    addNode(node);
    index[point.hashKey()] = node;
    nodeAdded(node);
    return node;
}

// ---------------------------------------------------------------- potential connection list

namespace {

/// The direction bucket and squared length of the vector (dx, dy): Zone::directionBucket on the
/// differences of the coordinates, for callers that hold them as numbers.
inline void bucketOfVector(double dx, double dy, int& bucket, double& squared) {
    constexpr int nb = Zone::bucketCount;
    static const double scale = nb / (M_PI * 2000.0);
    squared = dx * dx + dy * dy;
    // The single-precision step decides which candidates exist; it is kept on purpose.
    const float v = static_cast<float>((std::atan2(dy, dx) + M_PI) * 1000.0 * scale + 0.5);
    bucket = static_cast<int>(v);
    if (bucket == nb)
        bucket = 0;
}

/// Zone::directionsApart on the vectors from `from` to p (ux, uy) and to q (vx, vy).
inline bool vectorsApart(double ux, double uy, double vx, double vy) {
    // Two directions in one bucket are less than a bucket's width (2 pi / 6283 rad) apart, also
    // across the bucket where the angle turns from -pi to pi. Four widths leave the rounding of the
    // angle and of these products far behind: directions found apart here never share a bucket.
    constexpr double width = 2.0 * M_PI / Zone::bucketCount;
    constexpr double apart = 16.0 * width * width;
    const double uu = ux * ux + uy * uy;
    const double vv = vx * vx + vy * vy;
    if (!(uu > 0.0) || !(vv > 0.0))
        return false;
    const double dot = ux * vx + uy * vy;
    const double cross = ux * vy - uy * vx;
    return dot <= 0.0 || cross * cross > apart * uu * vv;
}

/// A point of the plane as two numbers.
struct PlanePoint {
    double x;
    double y;
};

/// Of two nearby filled buckets of a node's direction map, the one whose member would pass
/// through the other bucket's node: each such bucket into marked (the caller's buffer). used holds
/// the filled buckets, ascending; at(bucket) gives a filled bucket's node, pi is the map's own.
template <class NodeAt>
void markPassingThrough(const std::vector<int>& used, const NodeAt& at, PlanePoint pi,
                        std::vector<int>& marked) {
    marked.clear();
    for (std::size_t k = 0; k + 1 < used.size(); ++k) {
        const int ba = used[k];
        const int bb = used[k + 1];
        if (bb - ba >= 10)
            continue;
        const PlanePoint a = at(ba);
        const PlanePoint b = at(bb);
        int b1, b2, b3, b4;
        double q1, q2, q3, q4;
        if (!vectorsApart(pi.x - a.x, pi.y - a.y, b.x - a.x, b.y - a.y)) {
            bucketOfVector(pi.x - a.x, pi.y - a.y, b1, q1);
            bucketOfVector(b.x - a.x, b.y - a.y, b2, q2);
            if (b1 == b2)
                marked.push_back(q1 > q2 ? ba : bb);
        }
        if (!vectorsApart(a.x - b.x, a.y - b.y, pi.x - b.x, pi.y - b.y)) {
            bucketOfVector(a.x - b.x, a.y - b.y, b3, q3);
            bucketOfVector(pi.x - b.x, pi.y - b.y, b4, q4);
            if (b3 == b4)
                marked.push_back(q3 > q4 ? ba : bb);
        }
    }
}

/// Zone::filterDirectionMap for the candidate list's own map: its squared distances alone
/// (negative: empty), nodeAt each filled bucket's node, xs and ys the nodes' coordinates.
void filterDirectionMapAt(double* squaredDistance, const std::vector<int>& used, const int* nodeAt,
                          const double* xs, const double* ys, PlanePoint pi, std::vector<int>& marked) {
    markPassingThrough(
        used,
        [&](int bucket) {
            const int j = nodeAt[bucket];
            return PlanePoint{xs[j], ys[j]};
        },
        pi, marked);
    for (int b : marked)
        squaredDistance[b] = -1.0;
}

} // namespace

void Zone::directionBucket(const geometry::Point& p, const geometry::Point& q, int& bucket, double& squared) {
    bucketOfVector(q.x() - p.x(), q.y() - p.y(), bucket, squared);
}

bool Zone::directionsApart(const geometry::Point& from, const geometry::Point& p, const geometry::Point& q) {
    return vectorsApart(p.x() - from.x(), p.y() - from.y(), q.x() - from.x(), q.y() - from.y());
}

void Zone::filterDirectionMap(DirectionMap& map, const geometry::Point& pi, bool filterLinks) {
    if (!filterLinks)
        return;
    std::vector<int> used;
    for (int b = 0; b < static_cast<int>(map.size()); ++b)
        if (map[static_cast<std::size_t>(b)].squaredDistance >= 0.0)
            used.push_back(b);
    std::vector<int> marked;
    markPassingThrough(
        used,
        [&](int bucket) {
            const geometry::Point& to = *map[static_cast<std::size_t>(bucket)].to;
            return PlanePoint{to.x(), to.y()};
        },
        PlanePoint{pi.x(), pi.y()}, marked);
    for (int b : marked)
        map[static_cast<std::size_t>(b)].squaredDistance = -1.0;
}

bool Zone::isInteriorNode(const Node& node) const {
    const ult::CalculationPoint* p = node.calculationPoint();
    const auto* home = p ? dynamic_cast<const eng::Zone*>(p->parent()) : nullptr;
    return home && home->dimension() == 3;
}

void Zone::createPotentialConnectionList() {
    // The list is made from this build's nodes: entries of an earlier build name nodes its fill
    // has since deleted, and so do the violations kept for them.
    pcl_->clear();
    violations_.clear();
    violationsKept_ = false;
    auto* r = dynamic_cast<kfx::Region*>(region());
    const long long n = r ? static_cast<long long>(r->numberOfPoints()) : 0;
    const std::size_t reserve = n > 1 ? static_cast<std::size_t>(n * (n - 1) / 2) : 0;
    if (pcl_->capacity() < reserve) {
        try {
            pcl_->reserve(reserve);
        } catch (const std::bad_alloc&) {
            kfx::diagnostic(
                QStringLiteral("Could not reserve space for %1 potential connections in memory.\a")
                    .arg(static_cast<double>(reserve)),
                "lo::Zone::createPotentialConnectionList", 911, __FILE__);
        } catch (const std::length_error&) {
            kfx::diagnostic(
                QStringLiteral("Could not reserve space for %1 potential connections in memory.\a")
                    .arg(static_cast<double>(reserve)),
                "lo::Zone::createPotentialConnectionList", 911, __FILE__);
        }
    }
    const bool gcdOn = options().useGCD;
    const bool filterLinks = options().filterLinks;
    const double m = resolutionMultiplier();
    const double fx = r && r->resX() != 0.0 ? m / r->resX() : 0.0;
    const double fy = r && r->resY() != 0.0 ? m / r->resY() : 0.0;
    const int c = static_cast<int>(nodes_.size());
    const bool sameBoundaryOnly = dimension() == 3 && !fillFlag();
    const bool noLengthLimit = kfx::greaterOrEqual(maxConnectionLength_, 1e30);
    const bool directionFilter = directionFilterFlag();
    if (c < 1)
        return;

    // The region's split outline, looked up once: each look-up measures the facet's bounding box
    // again, and the list asks it of every candidate of a solid.
    kfx::ConcaveHandler* const inside = dimension() == 3 && r ? r->concaveHandler() : nullptr;

    std::vector<char> interior(static_cast<std::size_t>(c));
    for (int i = 0; i < c; ++i)
        interior[static_cast<std::size_t>(i)] = isInteriorNode(*nodes_[static_cast<std::size_t>(i)]);
    // The nodes' plane coordinates, read once: every node's sweep reads every other node's, and
    // each read is a chain of calls.
    std::vector<double> xs(static_cast<std::size_t>(c));
    std::vector<double> ys(static_cast<std::size_t>(c));
    for (int i = 0; i < c; ++i) {
        const geometry::Point* p = nodes_[static_cast<std::size_t>(i)]->calculationPoint();
        xs[static_cast<std::size_t>(i)] = p->x();
        ys[static_cast<std::size_t>(i)] = p->y();
    }

    // A pair whose order decides who offers it is offered by its later node, when either node
    // finds the other nearest in its direction: nearness is not symmetric at the outline, and the
    // set kept must not depend on the order the outline was drawn in. pending[j] holds the
    // earlier nodes that found j nearest; each is offered once, when j's turn comes.
    std::vector<std::vector<int>> pending(static_cast<std::size_t>(c));

    const auto skip = [&](int i, int j) {
        Node* ni = nodes_[static_cast<std::size_t>(i)];
        Node* nj = nodes_[static_cast<std::size_t>(j)];
        if (nj == ni)
            return true;
        if (sameBoundaryOnly && !ni->onSameBoundary(*nj, nullptr))
            return true;
        if (!noLengthLimit &&
            !(maxConnectionLength_ > ni->calculationPoint()->distance(*nj->calculationPoint())))
            return true;
        return false;
    };
    // What one node finds, ahead of the offers: the pairs its first sweep offers at once (without
    // the direction filter, or by the grid filter), and, ascending, the other nodes that are
    // nearest in their direction from it. It reads the nodes only, so nodes are looked at in
    // parallel; the offers are then made in node order, as one sweep would make them.
    struct Found {
        std::vector<int> offered;
        std::vector<int> nearest;
    };
    struct Scratch {
        // The node's direction map: the squared distance of each bucket's nearest node (negative
        // for none) and that node. Kept apart, the distances read for every pair stay in the
        // nearest cache.
        std::vector<double> squaredDistance = std::vector<double>(bucketCount, -1.0);
        std::vector<int> nodeAt = std::vector<int>(bucketCount);
        // Each pair's direction bucket and squared length, worked out once for the node's map
        // and read again for its nearness (an arc tangent per pair).
        std::vector<int> bucketOf;
        std::vector<double> squaredOf;
        std::vector<char> skipped;
        // A bit per bucket the node's map filled, to empty them again for the next node and to
        // filter them in bucket order without walking every bucket.
        std::vector<std::uint64_t> touched = std::vector<std::uint64_t>((bucketCount + 63) / 64);
        std::vector<int> used;
        // The filter's buffer.
        std::vector<int> marked;
    };
    const auto look = [&](int i, Scratch& w, Found& found) {
        const double xi = xs[static_cast<std::size_t>(i)];
        const double yi = ys[static_cast<std::size_t>(i)];
        const bool interiorI = interior[static_cast<std::size_t>(i)];
        for (std::size_t word = 0; word < w.touched.size(); ++word) {
            for (std::uint64_t bits = w.touched[word]; bits != 0; bits &= bits - 1)
                w.squaredDistance[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))] = -1.0;
            w.touched[word] = 0;
        }
        for (int j = 0; j < c; ++j) {
            w.skipped[static_cast<std::size_t>(j)] = skip(i, j);
            if (w.skipped[static_cast<std::size_t>(j)])
                continue;
            const double dx = xs[static_cast<std::size_t>(j)] - xi;
            const double dy = ys[static_cast<std::size_t>(j)] - yi;
            const bool interiorJ = interior[static_cast<std::size_t>(j)];
            if (directionFilter) {
                if (gcdOn && interiorI && interiorJ) {
                    const int a = static_cast<int>(std::fabs(dx * fx) + 0.0001);
                    const int b = static_cast<int>(std::fabs(dy * fy) + 0.0001);
                    if (kfx::greatestCommonDivisor(a, b) == 1)
                        found.offered.push_back(j);
                } else {
                    int& bucket = w.bucketOf[static_cast<std::size_t>(j)];
                    double& q = w.squaredOf[static_cast<std::size_t>(j)];
                    bucketOfVector(dx, dy, bucket, q);
                    // Without branches: whether a pair is the nearest yet in its direction is a coin
                    // toss to the processor, and each wrong guess stalled the next arc tangents.
                    double& e = w.squaredDistance[static_cast<std::size_t>(bucket)];
                    int& at = w.nodeAt[static_cast<std::size_t>(bucket)];
                    const bool empty = e < 0.0;
                    const bool nearer = empty || e > q;
                    w.touched[static_cast<std::size_t>(bucket) / 64] |= std::uint64_t{empty} << (bucket % 64);
                    e = nearer ? q : e;
                    at = nearer ? j : at;
                }
            } else if (j < i) {
                found.offered.push_back(j);
            }
        }
        if (!directionFilter)
            return;
        if (filterLinks) {
            // The bits stay for the next node's emptying: read here without clearing them.
            w.used.clear();
            for (std::size_t word = 0; word < w.touched.size(); ++word)
                for (std::uint64_t bits = w.touched[word]; bits != 0; bits &= bits - 1) {
                    const auto b = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                    if (w.squaredDistance[b] >= 0.0)
                        w.used.push_back(static_cast<int>(b));
                }
            filterDirectionMapAt(w.squaredDistance.data(), w.used, w.nodeAt.data(), xs.data(), ys.data(),
                                 {xi, yi}, w.marked);
        }
        // Written in place and counted, without a branch per pair (see above).
        found.nearest.resize(static_cast<std::size_t>(c));
        std::size_t count = 0;
        for (int j = 0; j < c; ++j) {
            if (w.skipped[static_cast<std::size_t>(j)] ||
                (gcdOn && interiorI && interior[static_cast<std::size_t>(j)]))
                continue;
            const double q = w.squaredOf[static_cast<std::size_t>(j)];
            const double e =
                w.squaredDistance[static_cast<std::size_t>(w.bucketOf[static_cast<std::size_t>(j)])];
            // Equally near within rounding, whatever the model's size: the squared distances are
            // compared relative to their size. A bucket the link filter emptied stands for a
            // nearest distance of 0, met by the pairs within the framework's tolerance of it.
            found.nearest[count] = j;
            count += (e < 0.0 ? kfx::equal(q, 0.0) : std::fabs(q - e) <= 1e-9 * e) ? 1 : 0;
        }
        found.nearest.resize(count);
    };
    // Makes the offers of node i from what it found and what earlier nodes left pending for it.
    const auto offer = [&](int i, const Found& found) {
        Node* ni = nodes_[static_cast<std::size_t>(i)];
        for (int j : found.offered)
            addPotentialConnection(ni, nodes_[static_cast<std::size_t>(j)], inside);
        if (!directionFilter)
            return;
        const bool interiorI = interior[static_cast<std::size_t>(i)];
        std::vector<int> earlier = std::move(pending[static_cast<std::size_t>(i)]);
        // Both are ascending: walked together, each pair comes in the order of j.
        auto n = found.nearest.begin();
        auto p = earlier.begin();
        while (n != found.nearest.end() || p != earlier.end()) {
            const int j = p == earlier.end() || (n != found.nearest.end() && *n < *p) ? *n : *p;
            const bool isNearest = n != found.nearest.end() && *n == j;
            const bool fromEarlier = p != earlier.end() && *p == j;
            if (isNearest)
                ++n;
            if (fromEarlier)
                ++p;
            const bool interiorJ = interior[static_cast<std::size_t>(j)];
            if (!isNearest && (skip(i, j) || (gcdOn && interiorI && interiorJ)))
                continue;
            Node* nj = nodes_[static_cast<std::size_t>(j)];
            // With the gcd option on, a pair of an interior and an outline node is the outline
            // node's to offer; every other pair is the later node's.
            const bool byOrder = !gcdOn || (!interiorI && !interiorJ);
            if (!byOrder) {
                if (isNearest && !interiorI)
                    addPotentialConnection(ni, nj, inside);
            } else if (j < i) {
                addPotentialConnection(ni, nj, inside);
            } else if (isNearest) {
                pending[static_cast<std::size_t>(j)].push_back(i);
            }
        }
    };

    // Nodes are looked at a block at a time, so that what they found stays a bounded share of
    // the list it leads to. A block goes on the run's helper threads only where each gets enough
    // pairs to outweigh waking it, and on no more threads than the process has processors; a zone
    // whose pairs must share a boundary stays on one thread, as that test reads the zones' own
    // records.
    const int block =
        static_cast<int>(std::min<long long>(c, std::max<long long>(64, options_.pairsPerBlock / c)));
    const int wanted =
        sameBoundaryOnly ? 1
                         : std::max(1, std::min(searchThreads() > 0 ? searchThreads() : omp_get_max_threads(),
                                                omp_get_num_procs()));
    const int threads =
        std::clamp(static_cast<int>(static_cast<long long>(block) * c / std::max(1, options_.pairsPerThread)),
                   1, wanted);
    ult::SolveRun* solve = run();
    mpl::WorkTeam* team = solve && threads > 1 ? solve->team(threads) : nullptr;
    std::vector<Scratch> scratch(static_cast<std::size_t>(threads));
    for (Scratch& w : scratch) {
        w.bucketOf.resize(static_cast<std::size_t>(c));
        w.squaredOf.resize(static_cast<std::size_t>(c));
        w.skipped.resize(static_cast<std::size_t>(c));
    }
    std::vector<Found> found(static_cast<std::size_t>(block));
    for (int first = 0; first < c; first += block) {
        const int count = std::min(block, c - first);
        // The error of the lowest node wins, as a sweep in node order would have met it first.
        int errorAt = c;
        std::string errorText;
        std::mutex errorMutex;
        mpl::forChunks(team, count, 4, threads, [&](int worker, int begin, int end) {
            for (int k = begin; k < end; ++k) {
                Found& f = found[static_cast<std::size_t>(k)];
                f.offered.clear();
                f.nearest.clear();
                std::string failure;
                try {
                    look(first + k, scratch[static_cast<std::size_t>(worker)], f);
                    continue;
                } catch (const std::exception& error) {
                    failure = error.what();
                } catch (...) {
                    failure = "Could not generate the potential connections.";
                }
                const std::lock_guard<std::mutex> lock(errorMutex);
                if (first + k < errorAt) {
                    errorAt = first + k;
                    errorText = failure;
                }
            }
        });
        if (errorAt < c)
            throw kfx::Exception(errorText.c_str());
        for (int k = 0; k < count; ++k)
            offer(first + k, found[static_cast<std::size_t>(k)]);
    }
    // The concave connection test keeps its failures instead of throwing; report them here.
    if (kfx::ConcaveHandler* handler = r ? r->concaveHandler() : nullptr)
        if (std::optional<kfx::Exception> failure = handler->takeConnectionFailure())
            throw *failure;
}

bool Zone::addPotentialConnection(Node* a, Node* b, kfx::ConcaveHandler* inside) {
    if (inside && !inside->connectionInside(*a, *b) && !a->onSameBoundary(*b, this))
        return false;
    return pcl_->add(a, b);
}

double Zone::adjacentDistance() {
    if (is0DOr1D())
        return 1e30;
    auto* r = dynamic_cast<kfx::Region*>(region());
    const geometry::Vector res = r ? r->resolution() : geometry::Vector(0.0, 0.0, 0.0);
    const double l = std::sqrt(res.x() * res.x() + res.y() * res.y() + res.z() * res.z());
    if (localMultiplierFromMaterials_ != 0)
        updateLocalMultiplier();
    return l * 1.01 * adjacentDistanceLocalMultiplier_ / resolutionMultiplier();
}

double Zone::resolutionMultiplier() const {
    if (const auto* project = dynamic_cast<const Project*>(solvedProject()))
        return project->globalMultiplier();
    const kfx::BaseRegion* r = region();
    return r ? r->resolutionMultiplier() : 1.0;
}

void Zone::updateLocalMultiplier() {
    double k = 1.0;
    for (const PhysicalDefinition* d : layoutDefinitions())
        k = std::max(k, d->localMultiplier());
    adjacentDistanceLocalMultiplier_ = k;
}

std::vector<const PhysicalDefinition*> Zone::layoutDefinitions() const {
    std::vector<const PhysicalDefinition*> out;
    const int n = numberOfPhysicalDefinitions();
    for (int i = 0; i < n; ++i)
        if (auto* d = dynamic_cast<const PhysicalDefinition*>(physicalDefinitionAt(static_cast<unsigned>(i))))
            out.push_back(d);
    return out;
}

std::unique_ptr<CandidateScan> Zone::makeCandidateScan(const std::vector<const PhysicalDefinition*>&) const {
    return nullptr;
}

// ---------------------------------------------------------------- members

void Zone::createConnections() {
    if (usesConnectivityList()) {
        createPotentialConnectionList();
        createConnectionsFromPotentialConnectionList();
    } else {
        createConnectionsNotFromPotentialConnectionList();
    }
}

Connection* Zone::appendConnection(Connection* c, bool addTerms) {
    if (!c)
        throw kfx::Exception("Container should be used only with classes which have parent function");
    std::unique_ptr<Connection> owned(c);
    if (!c->parent())
        c->parent(this);
    connections_.push_back(std::move(owned));
    if (addTerms) {
        c->addLPTerms();
        connectionAppended(c);
    }
    return c;
}

void Zone::createConnectionsFromPotentialConnectionList() {
    connections_.clear();
    const double limit = options().adaptiveConnectionAdding ? adjacentDistance() : 1e30;
    // One object stands for each entry in turn; making a member clears the entry.
    const std::unique_ptr<PotentialConnection> probe = pcl_->makeProbe();
    const ult::SolveRun* solve = run();
    for (int i = 0; probe && i < pcl_->size(); ++i) {
        // A stopped solve ends here, with the members made so far and without the boundary check.
        if (solve && solve->isStopRequested())
            return;
        if (!pcl_->isWaiting(i) || !pcl_->endNode(i))
            continue;
        PotentialConnection* p = probe.get();
        pcl_->point(*p, i);
        try {
            if (!p->isWithinLength(limit))
                continue;
            appendConnection(createConnection(*p));
            p->clearNodes();
        } catch (const std::bad_alloc&) {
            const std::string text = "Job terminating as memory cannot store Connections bigger than " +
                                     std::to_string(connections_.size()) +
                                     " members. The analysis cannot go on with an incomplete set of members.";
            throw kfx::Exception(text.c_str());
        } catch (const std::exception& error) {
            // The cause is shown to the user; the solve ends with its own failure.
            if (kfx::ApplicationServices* app = services())
                app->reportException(error);
            throw kfx::Exception("Solver terminated due to error!");
        }
    }
    // A stopped solve is no fault of the boundary: its members were never all made.
    if (dimension() != 2 || (solve && solve->isStopRequested()))
        return;
    if (!connections_.empty()) {
        double sum = 0.0;
        for (const auto& c : connections_)
            sum += c->length();
        const std::vector<kfx::Shape*> list = shapes();
        auto* line = list.empty() ? nullptr : dynamic_cast<kfx::StraightLine*>(list.front());
        const double len = line ? line->length() : sum;
        if (directionFilter_ && kfx::notEqual(sum, len)) {
            connectionsFailed();
            throw kfx::Exception(
                QObject::tr("Could not generate any potential connections in %1. The boundary "
                            "geometry may be corrupted.")
                    .arg(name())
                    .toUtf8()
                    .constData(),
                11004);
        }
    } else if (!hasOnlyVoidNeighbours(*this)) {
        connectionsFailed();
        throw kfx::Exception("Could not generate any potential connections in one or more boundary objects.",
                             11003);
    }
}

bool Zone::createConnectionsNotFromPotentialConnectionList() {
    if (dimension() == 3 && !fillFlag())
        kfx::diagnostic(
            QStringLiteral("This zone %1 should not be filled, but boundaries will connect to each other "
                           "as useConnectivityList is not used and the code is not working yet in "
                           "createConnectionsNotFromPotentialConnectionList")
                .arg(reinterpret_cast<quintptr>(this), 0, 16),
            "lo::Zone::createConnectionsNotFromPotentialConnectionList", 829, __FILE__);
    connections_.clear();
    const double x = adjacentDistance();
    const ult::SolveRun* solve = run();
    for (std::size_t a = 0; a + 1 < nodes_.size(); ++a)
        for (std::size_t b = a + 1; b < nodes_.size(); ++b) {
            const double d = nodes_[a]->calculationPoint()->distance(*nodes_[b]->calculationPoint());
            if (!kfx::lessOrEqual(d, x))
                continue;
            if (solve && solve->isStopRequested())
                return true;
            if (Connection* c = createConnection(nodes_[a], nodes_[b]))
                appendConnection(c);
        }
    return false;
}

Connection* Zone::connectNodes(Node* a, Node* b, bool skipLP) {
    if (a == b) {
        if (!zeroLengthShown.exchange(true)) {
            const QString text =
                QStringLiteral("Zero length member was added, this could cause numerical error, "
                               "please send the file to support@corvane.example and restart the "
                               "application.");
            if (kfx::ApplicationServices* own = services())
                own->messageBox(text, 1);
        }
        return nullptr;
    }
    return appendConnection(createConnection(a, b), !skipLP);
}

void Zone::deactivateConnection(Connection* c) {
    mpl::Matrix* program = this->program();
    if (!c || !program)
        return;
    mpl::Matrix& m = *program;
    const int count = static_cast<int>(m.problems().size());
    int current = 0;
    for (int k = 0; k < count; ++k)
        if (m.problems()[static_cast<std::size_t>(k)] == m.currentProblem())
            current = k;
    for (int k = current; k < count; ++k)
        for (int code : VariableLayout::codes)
            if (mpl::Variable* v = c->variable(code))
                v->deactivate(m.problems()[static_cast<std::size_t>(k)]);
}

bool Zone::makesPotentialConnection(Node* a, Node* b) {
    return std::unique_ptr<PotentialConnection>(createPotentialConnection(a, b)) != nullptr;
}

Connection* Zone::createConnection(PotentialConnection&) {
    kfx::diagnostic(factoryMessage, "lo::Zone::createConnection", 1291, __FILE__);
    return nullptr;
}

Connection* Zone::createConnection(Node*, Node*) {
    kfx::diagnostic(factoryMessage, "lo::Zone::createConnection", 1284, __FILE__);
    return nullptr;
}

PotentialConnection* Zone::createPotentialConnection(Node*, Node*) {
    kfx::diagnostic(factoryMessage, "lo::Zone::createPotentialConnection", 1298, __FILE__);
    return nullptr;
}

// ---------------------------------------------------------------- violation search

int Zone::searchTeam(int candidates) const {
    const int wanted = std::max(1, searchThreads() > 0 ? searchThreads() : omp_get_max_threads());
    const int share = std::max(1, options_.candidatesPerThread);
    return std::clamp(candidates / share, 1, wanted);
}

void Zone::searchCandidates(double& m, const char* otherError) const {
    const int n = pcl_->size();
    const PCL& list = *pcl_;
    ult::SolveRun* solve = run();
    if (solve && solve->search().sameSolution && violationsKept_ &&
        violations_.size() == static_cast<std::size_t>(n)) {
        // The solution is the one of the previous search: its values hold for every entry that
        // still waits.
        double best = m;
        for (int i = 0; i < n; ++i) {
            double& v = violations_[static_cast<std::size_t>(i)];
            if (!list.isWaiting(i))
                v = 0.0;
            if (v > best)
                best = v;
        }
        m = best;
        return;
    }
    violationsKept_ = false;
    violations_.resize(static_cast<std::size_t>(n));
    const std::vector<const PhysicalDefinition*> definitions = layoutDefinitions();
    const PhysicalDefinition* const* defs = definitions.data();
    const std::size_t defCount = definitions.size();
    double* out = violations_.data();
    // The error of the highest index wins, so that the message does not depend on the threads.
    int errorIndex = -1;
    std::string errorText;
    double best = m;
    const int threads = searchTeam(n);
    const int chunk = std::clamp(n / (8 * threads), 1, 4096);
    // One candidate object per thread, pointed at entry after entry.
    std::vector<std::unique_ptr<PotentialConnection>> probes(static_cast<std::size_t>(threads));
    for (auto& probe : probes)
        probe = list.makeProbe();
    if (!probes.front()) {
        std::fill(violations_.begin(), violations_.end(), 0.0);
        violationsKept_ = true;
        return;
    }
    // What every candidate's check reads alike (kinds, materials, the duals at the nodes) is
    // resolved once here rather than for each candidate.
    const std::unique_ptr<const CandidateScan> scan = makeCandidateScan(definitions);
    // A stop asked during the scan ends it within a few thousand candidates: a Very Fine layout
    // holds millions, and the scan of one took longer than the user will wait for the button.
    std::atomic<bool> stopped{false};
    // Per worker: the largest violation it met (the largest of all is the same whoever met it).
    std::vector<double> largest(static_cast<std::size_t>(threads), best);
    std::mutex errorMutex;
    // The scan judges a run of entries at a time (their start nodes mostly shared); a run it
    // cannot judge whole, or whose check throws, is judged again entry by entry, where the
    // candidate objects take the entries the scan cannot judge and the errors are told apart.
    constexpr int runLength = 256;
    const auto scanChunk = [&](int worker, int begin, int end) {
        PotentialConnection& probe = *probes[static_cast<std::size_t>(worker)];
        double& top = largest[static_cast<std::size_t>(worker)];
        for (int first = begin; first < end; first += runLength) {
            const int last = std::min(end, first + runLength);
            if (solve && solve->isStopRequested())
                stopped.store(true, std::memory_order_relaxed);
            bool judged = false;
            if (scan && !stopped.load(std::memory_order_relaxed)) {
                try {
                    judged = scan->violations(list, first, last, out + first);
                } catch (...) {
                    judged = false;
                }
            }
            for (int i = first; !judged && i < last; ++i) {
                double v = 0.0;
                if (!stopped.load(std::memory_order_relaxed) && list.isWaiting(i)) {
                    const char* failure = nullptr;
                    std::string what;
                    try {
                        if (!scan || !scan->violation(list.startNode(i), list.endNode(i), v)) {
                            list.point(probe, i);
                            v = probe.violation(defs, defCount);
                        }
                    } catch (const std::exception& error) {
                        what = error.what();
                        failure = what.c_str();
                    } catch (...) {
                        failure = otherError;
                    }
                    if (failure) {
                        const std::lock_guard<std::mutex> lock(errorMutex);
                        if (i > errorIndex) {
                            errorIndex = i;
                            errorText = failure;
                        }
                    }
                }
                out[i] = v;
            }
            for (int i = first; i < last; ++i)
                if (out[i] > top)
                    top = out[i];
        }
    };
    mpl::forChunks(solve && threads > 1 ? solve->team(threads) : nullptr, n, chunk, threads, scanChunk);
    for (const double v : largest)
        best = std::max(best, v);
    if (errorIndex >= 0)
        throw kfx::Exception(errorText.c_str());
    // A scan cut short by a stop keeps nothing: the pass ends without reading it.
    violationsKept_ = !stopped.load();
    m = best;
}

double Zone::maxViolation() const {
    // Outside a run the search starts from no violation and keeps nothing.
    ult::SolveRun* solve = run();
    double m = solve ? solve->search().maxViolation : 1.0;
    if (usesConnectivityList() && dimension() == 3)
        searchCandidates(m, "Find max violation error!");
    const std::vector<const PhysicalDefinition*> definitions = layoutDefinitions();
    for (const auto& c : connections_) {
        const double v = c->violation(*this, definitions);
        if (v > m)
            m = v;
    }
    return solve ? solve->search().setMaxViolation(m) : m;
}

void Zone::updateViolationList() {
    ult::SolveRun* solve = run();
    if (!solve)
        return;
    ult::SearchState& state = solve->search();
    auto& violators = solve->violators();
    const double threshold = solve->threshold();
    double m = state.maxViolation;
    const int zoneKey = key();
    if (state.useConnectivityList) {
        const int n = pcl_->size();
        if (n > 0) {
            searchCandidates(m, "Update violation error!");
            for (int i = 0; i < n; ++i)
                if (violations_[static_cast<std::size_t>(i)] > threshold)
                    violators.push_back(std::make_unique<PCViolator>(*pcl_, i,
                                                                     violations_[static_cast<std::size_t>(i)],
                                                                     ult::Violator::TieKey{zoneKey, 0, i}));
        }
    } else {
        kfx::diagnostic(
            "Adaptive connection adding not yet programmed for problems which don't use a Potential "
            "Connection List (PCL)",
            "lo::Zone::updateViolationList", 0, __FILE__);
    }
    const std::vector<const PhysicalDefinition*> definitions = layoutDefinitions();
    for (std::size_t i = 0; i < connections_.size(); ++i) {
        Connection* c = connections_[i].get();
        const double v = c->violation(*this, definitions);
        if (v > m)
            m = v;
        if (v > threshold)
            violators.push_back(std::make_unique<CViolator>(
                c, v, ult::Violator::TieKey{zoneKey, 1, static_cast<std::int64_t>(i)}));
    }
    state.setMaxViolation(m);
}

// ---------------------------------------------------------------- crossing filter

bool Zone::splitCrossingConnections() {
    if (is0D() || is1D())
        return false;
    bool crossingFound = false;
    // The nodes by their points' keys, made at the first crossing: most filter passes find none,
    // and each key is a formatted text.
    std::unordered_map<QString, Node*> index;
    bool indexed = false;
    struct Candidate {
        Connection* member;
        std::map<double, Node*> splits;
    };
    std::vector<Candidate> candidates;
    for (const auto& c : connections_)
        if (c->isActive(false, true))
            candidates.push_back({c.get(), {}});
    const auto enter = [](std::map<double, Node*>& splits, double d, Node* f) {
        auto q = splits.lower_bound(d);
        if (q != splits.end() && q->second == f)
            return;
        if (q != splits.begin() && std::prev(q)->second == f)
            return;
        splits[d] = f;
    };
    const std::size_t k = candidates.size();
    for (std::size_t i = 0; i + 1 < k; ++i)
        for (std::size_t j = i + 1; j < k; ++j) {
            Connection& ci = *candidates[i].member;
            Connection& cj = *candidates[j].member;
            const geometry::Point& i1 = *ci.startPoint();
            const geometry::Point& i2 = *ci.endPoint();
            const geometry::Point& j1 = *cj.startPoint();
            const geometry::Point& j2 = *cj.endPoint();
            std::unique_ptr<Intersection> x(ci.intersection(cj));
            if (!x->crosses)
                continue;
            const geometry::Point p(x->x(), x->y(), x->z());
            Node* f = nullptr;
            const auto found = [&]() {
                if (f)
                    return f;
                if (!indexed) {
                    for (Node* node : nodes_)
                        index[node->calculationPoint()->hashKey()] = node;
                    indexed = true;
                }
                auto it = index.find(p.hashKey());
                f = it != index.end() ? it->second : createNodeAt(p, index);
                return f;
            };
            if (p != j1 && p != j2) {
                crossingFound = true;
                enter(candidates[j].splits, j1.distance(p), found());
            }
            if (p != i1 && p != i2) {
                crossingFound = true;
                enter(candidates[i].splits, i1.distance(p), found());
            }
        }
    for (Candidate& c : candidates) {
        if (c.splits.empty())
            continue;
        Node* n = c.member->startNode();
        for (const auto& [d, f] : c.splits) {
            connectNodes(n, f, false);
            n = f;
        }
        connectNodes(n, c.member->endNode(), false);
        deactivateConnection(c.member);
    }
    return crossingFound;
}

void Zone::applyFilter() {
    if (splitCrossingConnections())
        if (ult::SolveRun* solve = run())
            solve->search().filterChanged = true;
}

// ---------------------------------------------------------------- records

void Zone::printConnections(std::ostream& out) const {
    out << std::string(44, '-') << '\n';
    out << "Zone:" << objectIdText().toQString().toStdString() << '\n';
    for (const auto& c : connections_)
        c->exportLPVariables(out);
}

void Zone::writeGsaMembers(QTextStream& out) const {
    for (const auto& c : connections_)
        c->writeGsaBar(out);
}

void Zone::writeScriptLines(QTextStream& out) const {
    for (const auto& c : connections_)
        c->writeScriptLine(out);
}

} // namespace lo
