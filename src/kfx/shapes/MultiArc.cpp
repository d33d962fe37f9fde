/*
 * Keeps a geometric chain in step with a list of model points by building it on copies of their
 * coordinates. rebuild hands the copies to the chain and notes the positions in builtFrom_; update
 * compares the points with that note and rebuilds when they differ. A rebuild drops the arc
 * wrappers, so a pointer got from arc must not be held across one. While a file is being read,
 * update leaves the chain alone, and the Update tree pass builds it instead.
 */
#include "kfx/shapes/MultiArc.h"

#include "kfx/object/PEAttribute.h"
#include "kfx/object/ReadingState.h"
#include "kfx/object/XmlAttrib.h"
#include "kfx/part/Part.h"
#include "kfx/shapes/SingleArc.h"
#include "kfxcore/Diagnostic.h"

#include <QDomDocument>

#include <algorithm>

namespace kfx {

namespace {
const QString multiClass = QStringLiteral("kfx::MultiArc");
const QString multiTag = QStringLiteral("kfx_MultiArc");
} // namespace

KFX_DEFINE_OBJECT(MultiArc, Curve)

void MultiArc::describeAttributes(AttributeSet& lists) {
    lists.pe.push_back(PEAttributePointerReadOnly<MultiArc, Point>::make(
        &MultiArc::firstPoint, "First Point", String(), "First point of this multi arch"));
    lists.pe.push_back(PEAttributePointerReadOnly<MultiArc, Point>::make(
        &MultiArc::lastPoint, "Last Point", String(), "Last point of this multi arch"));
    lists.pe.push_back(PEAttributePointerReadOnly<MultiArc, Object>::make(&Curve::selfObject, "Arc"));
    // The count follows from the points, so setArchs ignores the value it is given and a number
    // read from a file does not change the chain.
    lists.xml.push_back(
        XmlAttribute<MultiArc, unsigned int>::make(&MultiArc::archs, &MultiArc::setArchs, "Archs", multiTag)
            ->ranged(ValueRange()));
}

MultiArc::MultiArc()
    : points_(new Container<Point>(this, QStringLiteral("points"))),
      chain_(std::make_unique<geometry::MultiArc>()) {}

// Leaves points_ and chain_ null, which is why the methods below test them before use.
MultiArc::MultiArc(int prototype) : Curve(prototype) {}

MultiArc::~MultiArc() {
    arcs_.clear();
    releaseContainer(points_);
    delete points_;
}

void MultiArc::removeChild(Object* child) {
    if (points_)
        if (auto* p = dynamic_cast<Point*>(child))
            points_->remove(p);
    Curve::removeChild(child);
}

void MultiArc::rebuild() {
    if (!chain_ || !points_)
        return;
    // The wrappers were made from segments of the present chain, so they go before setPoints
    // replaces it.
    arcs_.clear();
    // The chain takes the copies; it frees those of its previous build itself.
    std::vector<geometry::Point*> copies;
    // The note is complete before the chain is built. If setPoints throws, update sees no
    // difference and does not try the same positions again until a point moves.
    builtFrom_.clear();
    for (Point* p : points_->elements())
        if (p) {
            copies.push_back(new geometry::Point(p->x(), p->y(), p->z()));
            builtFrom_.emplace_back(p->x(), p->y(), p->z());
        }
    chain_->setPoints(copies);
}

void MultiArc::update() {
    if (!ReadingState::isReading() && points_ && points_->count() >= 2) {
        std::vector<Point*> now;
        for (Point* p : points_->elements())
            if (p)
                now.push_back(p);
        // The comparison is exact, without a tolerance. For points built at (0,0,0) and (4,0,0),
        // moving the second to (4,0.5,0) gives equal sizes but a difference at i = 1, so the chain
        // is rebuilt. Unequal sizes end the loop before it starts, which keeps the index inside
        // builtFrom_.
        bool moved = now.size() != builtFrom_.size();
        for (std::size_t i = 0; !moved && i < now.size(); ++i)
            moved = now[i]->x() != builtFrom_[i].x() || now[i]->y() != builtFrom_[i].y() ||
                    now[i]->z() != builtFrom_[i].z();
        if (moved) {
            try {
                rebuild();
            } catch (const std::exception& e) {
                // A failed build is reported here, and Curve::update below still runs.
                diagnostic(e.what(), "kfx::MultiArc::update", __LINE__, "shape/MultiArc");
            }
        }
    }
    Curve::update();
}

// A point listed twice in the container is answered once, so a caller that moves each answered
// point does not move it twice.
std::vector<Point*> MultiArc::definingPoints() const {
    std::vector<Point*> points;
    if (points_)
        for (Point* p : points_->elements())
            if (p && std::find(points.begin(), points.end(), p) == points.end())
                points.push_back(p);
    return points;
}

void MultiArc::setPoints(const std::vector<geometry::Point*>& points) {
    if (!points_)
        return;
    arcs_.clear();
    // The loop below empties the container, so the list of old points is taken first.
    std::vector<Point*> old = points_->elements();
    while (points_->count() > 0)
        points_->remove(points_->at(0));
    // The points this multi-arc owned and nothing else uses go.
    for (Point* p : old)
        if (p && p->parent() == static_cast<Parent*>(this)) {
            p->clearParent();
            if (!p->isObserved())
                delete p;
            else
                passOnStillUsed(p);
        }
    // Only coordinates are taken over; the given points stay with the caller, and null entries are
    // skipped.
    for (const geometry::Point* g : points)
        if (g)
            points_->add(new Point(g->x(), g->y(), g->z()));
    // Unlike update, this lets an exception from the chain reach the caller, with the new points
    // already in place.
    rebuild();
}

void MultiArc::enterTreePass(TreePass pass, ReadContext& read) {
    if (pass == TreePass::Apply) {
        // The levels below take their values in forEachInTreePass, after this level.
        applyAttributes(read, *this, multiClass, multiValues_);
        return;
    }
    if (pass == TreePass::Override)
        overrideAttributes(read, *this, multiClass);
    Curve::enterTreePass(pass, read);
    // Builds without comparing positions, since update skips the chain during reading.
    if (pass == TreePass::Update && points_ && points_->count() >= 2)
        rebuild();
}

void MultiArc::forEachInTreePass(TreePass pass, const TreeVisit& visit) {
    if (pass == TreePass::Apply) {
        visit.level<Curve>(*this);
        visitChildren(visit);
        return;
    }
    Curve::forEachInTreePass(pass, visit);
    if (pass == TreePass::Override)
        visitChildren(visit);
}

void MultiArc::leaveTreePass(TreePass pass, ReadContext& read) {
    // Matches enterTreePass, which does not enter the Curve level in the Apply pass either.
    if (pass != TreePass::Apply)
        Curve::leaveTreePass(pass, read);
}

SingleArc* MultiArc::arc(unsigned int index) {
    if (!chain_)
        return nullptr;
    geometry::SingleArc* segment = chain_->arcAt(index);
    if (!dynamic_cast<Part*>(parent()) || !segment)
        return nullptr;
    // Wrappers are made on demand: asking an empty list for index 2 gives three slots, with 0 and
    // 1 null until they are asked for.
    if (arcs_.size() <= index)
        arcs_.resize(index + 1);
    if (!arcs_[index])
        arcs_[index] = std::make_unique<SingleArc>(segment);
    return arcs_[index].get();
}

unsigned int MultiArc::archs() const {
    if (!points_)
        return numberOfArcs();
    if (points_->count() < 2)
        return 0;
    geometry::MultiArc chain;
    std::vector<geometry::Point*> copies;
    for (Point* p : points_->elements())
        if (p)
            copies.push_back(new geometry::Point(p->x(), p->y(), p->z()));
    // The chain owns the copies from here on, whether or not it can be built on them.
    try {
        chain.setPoints(copies);
    } catch (const std::exception&) {
        // Points that no chain can be built on count as no arcs.
        return 0;
    }
    unsigned int n = 0;
    for (unsigned int i = 0; i < chain.numberOfArcs(); ++i)
        if (chain.arcAt(i))
            ++n;
    return n;
}

// Null slots are not counted, so this is no upper bound for the index of arc: with four slots and
// slot 1 null it answers 3, yet index 3 can still be used.
unsigned int MultiArc::numberOfArcs() const {
    if (!chain_)
        return 0;
    unsigned int n = 0;
    for (unsigned int i = 0; i < chain_->numberOfArcs(); ++i)
        if (chain_->arcAt(i))
            ++n;
    return n;
}

// Counts the points of the chain as last built, which can differ from the container's count.
int MultiArc::numPoints() const { return chain_ ? static_cast<int>(chain_->numberOfPoints()) : 0; }

Point* MultiArc::firstPoint() const { return points_ && points_->count() > 0 ? points_->at(0) : nullptr; }

Point* MultiArc::lastPoint() const {
    return points_ && points_->count() > 0 ? points_->at(points_->count() - 1) : nullptr;
}

// A given point is not stored, because the ends are read from the container; only a null outside
// reading has an effect.
void MultiArc::setFirstPoint(Point* point) {
    if (!point && !ReadingState::isReading())
        throw Exception(" NULL Input Point");
}

void MultiArc::setLastPoint(Point* point) {
    if (!point && !ReadingState::isReading())
        throw Exception(" NULL Input Point");
}

QDomElement MultiArc::xmlElement(QDomDocument& document, QDomNode& given, bool) {
    return nestedLevelElement(document, multiTag, multiClass, staticXmlAttributes(),
                              [&] { return Curve::xmlElement(document, given, false); });
}

bool MultiArc::readXml(const QDomElement& given, bool reportUnknown) {
    return readNestedLevel(given, reportUnknown, multiTag, multiClass, staticXmlAttributes(), multiValues_,
                           QString(),
                           [&](const QDomElement& below) { return Curve::readXml(below, reportUnknown); });
}

} // namespace kfx
